#pragma once
// The local camera platform: its camera list and the address of its service.

#include <QString>

#include <map>
#include <string>
#include <vector>

// A camera of the local platform.
struct tagCameraInfo {
    int nId = 0;
    std::wstring strName;
    std::wstring strUrl;  // the stream URL
};

// Where one picture of a decoder card's input lies, in the input's pixels.
struct tagPictureRegion {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

class CLocalPlatform {
public:
    static CLocalPlatform* GetInstance();

    // Takes the camera list from the file; 1 when the file was read, else 0. The groups and
    // cameras it holds are not read yet: the file is only found and taken in.
    int LoadCameraList(const QString& path);
    // [setting] "ip" and "port" (12345 when absent) of the platform's service.
    void LoadServiceSettings(const QString& iniPath);

    // Pictures of a decoder card input as the platform lists them; 0 when it lists none.
    int GetChannelCount(int card) const;
    void SetChannelCount(int card, int count);
    // The camera shown in a picture of a card input; 1 when the platform has one.
    int GetChannelCamera(int channel, int picture, tagCameraInfo& out) const;
    void SetChannelCamera(int channel, int picture, const tagCameraInfo& camera);
    // The picture regions of an input, in picture order; empty for an input without any.
    const std::vector<tagPictureRegion>& GetRegions(int input) const;
    void SetRegions(int input, std::vector<tagPictureRegion> regions);

    // The file the camera list last came from, and how many times a list was loaded.
    QString m_strCameraListFile;
    int m_nCameraListLoads = 0;
    QString m_strServiceIP;
    int m_nServicePort = 12345;

private:
    std::map<int, int> m_mapChannelCounts;
    std::map<int, tagCameraInfo> m_mapChannelCameras;  // input << 16 | picture
    std::map<int, std::vector<tagPictureRegion>> m_mapRegions;
};
