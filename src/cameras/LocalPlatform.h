#pragma once
// The local camera platform: its tree of camera groups, kept in the camera list file, the address
// of its service, and the decoder cards' pictures with the cameras they show.

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CXmlMarkup;

// A camera of the local platform (the fields in the order the program has always kept them).
struct tagCameraInfo {
    int nCameraId = 0;
    int nPtz = 0;  // 0: a fixed camera; otherwise it can be steered (pan, tilt, zoom)
    std::wstring strName;
    std::wstring strUrl;     // the stream URL
    std::wstring strSubUrl;  // the sub-stream URL; empty when the camera has none
    std::wstring strGuid;
    int nAcceptMode = 0;  // how the camera is logged in to for PTZ
    std::wstring strIp;
    std::wstring strPort;  // decimal text
    std::wstring strUser;
    std::wstring strPassword;
    int nChannel = 0;  // the channel inside the camera device
    int nStatus = 0;   // on-line state the camera tree shows
};

// A group of the camera tree.
struct tagCameraGroup {
    int nGroupId = 0;  // the root is 0
    std::wstring strName;
    std::map<int, tagCameraInfo> mapCameras;  // by nCameraId
    std::vector<tagCameraGroup> vecChildren;  // in file order
};

// The settings of the local platform's service.
struct tagLocalServiceConfig {
    int nEnable = 0;
    QString strUser;         // of the forwarding device
    QString strPassword;     // of the forwarding device
    QString strForwardIp;    // of the forwarding device
    int nForwardPort = 0;    // of the forwarding device
    QString strServiceIp;    // from the service settings file
    int nServicePort = 12345;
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
    CLocalPlatform();
    ~CLocalPlatform();
    CLocalPlatform(CLocalPlatform&&) noexcept;
    CLocalPlatform& operator=(CLocalPlatform&&) noexcept;

    static CLocalPlatform* GetInstance();

    // ---- The camera list file and the service settings ----

    // Replaces the group tree and the cameras by those of the camera list file. 0, with an empty
    // tree, when the file is missing or empty (the next save creates it), or when it cannot be
    // read as a camera list: such a file is moved aside whole first, so that no save overwrites
    // it. 1 when the list was read. The path is remembered for SaveCameraList.
    int LoadCameraList(const QString& path);
    // Writes the group tree to the remembered path (owner-only: the file holds the cameras'
    // passwords); 1 when written. A failed save leaves the old file whole and the tree as it is.
    int SaveCameraList();
    // [setting] "ip" and "port" (12345 when absent) of the service settings file.
    void LoadServiceSettings(const QString& iniPath);
    void SetRootName(const QString& name);
    QString GetRootName() const;

    // ---- Groups and cameras ----
    // A group is searched depth-first, a node before its children. A camera lives twice: in
    // mapCameras under its key (its id, for cameras from the file) and in its group's map.

    // Renames the child groupId of the group parentId, or adds it; 1 when the parent was found.
    int AddGroup(int parentId, int groupId, const QString& name);
    // The largest group id plus 1 (1 when there is none above 0).
    int NextGroupId() const;
    // The largest camera key plus 1 (1 without cameras).
    int NextCameraId() const;
    // Sets the camera in the group's map only; 1 when the group was found.
    int AddCameraToGroup(int groupId, const tagCameraInfo& camera);
    // Sets mapCameras[cameraId] and the camera in the group.
    void UpdateCamera(int cameraId, const tagCameraInfo& camera, int groupId);
    // 0 when cameraId is no key of mapCameras; else removes it there and from the group.
    int DeleteCamera(int groupId, int cameraId);
    // Removes a group below the root with its subtree (whose cameras stay in mapCameras); the
    // children of a node are all looked at before the first child's subtree. 1 when found.
    int DeleteGroup(int groupId);
    // The camera under the key (group << 16) + camera; 1 and *out when present.
    int GetCamera(int group, int camera, tagCameraInfo& out) const;
    int GetCameraById(int cameraId, tagCameraInfo& out) const;
    // The first camera in key order whose URL is exactly url; 1 when found.
    int FindCameraByUrl(const QString& url, tagCameraInfo& out) const;
    void CopyCameraMap(std::map<int, tagCameraInfo>& out) const;
    void ClearCameras();

    // ---- Decoder cards ----

    // Pictures of a decoder card input as the platform lists them; 0 when it lists none.
    int GetChannelCount(int card) const;
    void SetChannelCount(int card, int count);
    // The camera shown in a picture of a card input; 1 when the platform has one.
    int GetChannelCamera(int channel, int picture, tagCameraInfo& out) const;
    void SetChannelCamera(int channel, int picture, const tagCameraInfo& camera);
    // The picture regions of an input, in picture order; empty for an input without any.
    const std::vector<tagPictureRegion>& GetRegions(int input) const;
    void SetRegions(int input, std::vector<tagPictureRegion> regions);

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

    // The members of the platform, as the program names them.
    QString strCameraListPath;  // where the camera list last came from; saves go there
    int nListId = 0;            // the list's ID attribute; nothing sets it
    std::map<int, tagCameraInfo> mapCameras;  // every camera, by (group << 16) + camera
    tagCameraGroup RootGroup;                 // id 0, named after the list
    tagLocalServiceConfig ServiceConfig;
    QString strServiceIniPath;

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
    // The camera list file could neither be read nor moved aside: saving would destroy it.
    bool m_bListFileKept = false;
    // The document the camera list is written in. Every edit of the tree writes the whole list
    // again; the document keeps the room of the last one, so a save grows no text.
    std::unique_ptr<CXmlMarkup> m_pListDocument;
    std::map<int, tagCameraInfo> m_mapChannelCameras;  // input << 16 | picture
    std::map<int, std::vector<tagPictureRegion>> m_mapRegions;
};
