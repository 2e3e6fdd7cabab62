#pragma once
// The audio that follows the video: for the current controller, which audio input belongs to each
// video input and which audio output to each wall window (Controllers\Config\ChannelMatrixMap.xml,
// one file for all controllers).

#include <QString>

#include <map>
#include <vector>

class CAudioVideoSyncMap {
public:
    static CAudioVideoSyncMap* GetInstance();

    // Reads the map of controller controllerId from the file; 1 when it was read, 0 when not (the
    // map then stays as it was). So far only the input side and the device kind are taken in.
    int Load(int controllerId, QString path);

    // Whether audio follows the video input: an input record of it is enabled.
    int IsInputEnabled(int videoInput) const;
    int IsMatrixMode() const { return m_bMatrixMode; }

    // The device audio output bound to a wall window; 0 when the window has none.
    int GetDeviceOutputOfWindow(int windowId, int* out) const;
    void SetDeviceOutputOfWindow(int windowId, int output) { m_mapWindowOutputs[windowId] = output; }

    // Closes the audio output that follows the video output `output` (a closed window). The audio
    // matrices and cards are not linked to the map yet, so there is no output to close: 0.
    int CloseSyncedAudio(int inputId, int mainChannel, int output);
    // Saves (save 1) or calls the scene of the audio bound to the video. The audio matrices and
    // cards are not linked to the map yet, so nothing follows: 0.
    int SyncScene(int save, int sceneId);
    // Switches the audio bound to the input's picture (main 0) or quarter (1..4) to the audio
    // output of the window; the switch is logged. The audio matrices and cards are not linked to
    // the map yet, so nothing is switched: 0.
    int SwitchSyncedAudio(int inputId, int mainChannel, int window);

    QString GetPath() const { return m_strPath; }
    int GetControllerId() const { return m_nControllerId; }

private:
    CAudioVideoSyncMap() = default;

    // The audio bound to one video input (main 0) or to one quarter picture of it (main 1..4).
    struct tagAVSyncInputChannel {
        int enable = 0;
        int id = 0;
        int main = 0;
        int device_id = 0;
        int device_input = 0;
    };

    QString m_strPath;
    int m_nControllerId = 0;
    int m_bMatrixMode = 0;
    std::vector<tagAVSyncInputChannel> m_vecInputs;
    std::map<int, int> m_mapWindowOutputs;
};
