#pragma once
// The local camera platform: its camera list and the address of its service.

#include <QString>

#include <map>
#include <string>
#include <vector>

// A camera of the local platform.
struct tagCameraInfo {
    int nId = 0;
    int nPtz = 0;  // 1: the camera can be steered (pan, tilt, zoom)
    std::wstring strName;
    std::wstring strUrl;     // the stream URL
    std::wstring strSubUrl;  // the sub-stream URL; empty when the camera has none
};

// A picture of a decoder card that a wall window already shows, with the URL it shows.
struct tagDecoderPictureUrl {
    int nCard = 0;
    int nPicture = 0;
    QString strUrl;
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

    // ---- Cameras and the decoder cards' pictures ----

    // The camera of an id in a group; 1 and *out when the platform knows it.
    int GetCamera(int group, int cameraId, tagCameraInfo& out) const;
    // Adds or replaces the camera of its id in the group.
    void SetCamera(int group, const tagCameraInfo& camera);
    // The first camera of that id in any group; null when none has it.
    const tagCameraInfo* FindCameraById(int cameraId) const;
    // The URL text a picture of a decoder card shows; 1 when the card is known.
    int SetChannelUrlText(int card, int picture, const QString& url);
    // The picture of a decoder card (among its listed pictures) that shows the URL; 1 when found.
    int FindChannelByUrl(const QString& url, int* card, int* picture) const;
    // The first picture of a card not shown by a window of `inUse` (same card, picture and URL);
    // 1 when found. When none is free, the first card and picture 0 with 0 (and 0 without cards).
    int FindUnusedChannel(const std::vector<tagDecoderPictureUrl>& inUse, int* card, int* picture, int cameraId) const;
    // Where a picture lies on the card's output (horizontal start, width, vertical start,
    // height): a camera whose URL the card shows takes that picture's place; two pictures are the
    // upper and lower halves, other counts a square grid. 0 when the card is unknown.
    int GetChannelRect(int card, int picture, int cameraId, int out[4]) const;
    // The size of a card's output (1920 x 1080 until the card reports another).
    void SetCardOutputSize(int card, int width, int height);

    // The file the camera list last came from, and how many times a list was loaded.
    QString m_strCameraListFile;
    int m_nCameraListLoads = 0;
    QString m_strServiceIP;
    int m_nServicePort = 12345;

private:
    static constexpr int kMaxPictures = 9;
    // A decoder card input: how many pictures it shows and the URL of each.
    struct tagDecoderCard {
        int nPictureCount = 0;
        int nWidth = 1920;
        int nHeight = 1080;
        QString strUrls[kMaxPictures];
    };
    tagDecoderCard& Card(int card);
    int IndexOfUrl(const tagDecoderCard& card, const QString& url) const;

    std::map<int, tagDecoderCard> m_mapCards;          // card (input) -> pictures
    std::map<int, tagCameraInfo> m_mapCameras;         // group << 16 | camera id
    std::map<int, tagCameraInfo> m_mapChannelCameras;  // input << 16 | picture
    std::map<int, std::vector<tagPictureRegion>> m_mapRegions;
};
