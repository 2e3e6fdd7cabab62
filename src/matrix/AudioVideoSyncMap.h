#pragma once
// The audio that follows the video: for the current controller, which audio input belongs to each
// video input and which audio output to each wall window (Controllers\Config\ChannelMatrixMap.xml,
// one file for all controllers).

#include <QString>

#include <map>

class CAudioVideoSyncMap {
public:
    static CAudioVideoSyncMap* GetInstance();

    // Reads the map of controller controllerId from the file; 1 when it was read, 0 when not (the
    // map then stays as it was).
    int Load(int controllerId, QString path);

    // The device audio output bound to a wall window; 0 when the window has none.
    int GetDeviceOutputOfWindow(int windowId, int* out) const;
    void SetDeviceOutputOfWindow(int windowId, int output) { m_mapWindowOutputs[windowId] = output; }

    // Closes the audio output that follows the video output `output` (a closed window). The audio
    // matrices and cards are not linked to the map yet, so there is no output to close: 0.
    int CloseSyncedAudio(int inputId, int mainChannel, int output);

    QString GetPath() const { return m_strPath; }
    int GetControllerId() const { return m_nControllerId; }

private:
    CAudioVideoSyncMap() = default;

    QString m_strPath;
    int m_nControllerId = 0;
    std::map<int, int> m_mapWindowOutputs;
};
