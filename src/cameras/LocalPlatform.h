#pragma once
// The local camera platform: its tree of camera groups, kept in the camera list file, the address
// of its service, and the decoder cards' pictures with the cameras they show.

#include "devices/localplatform/LocalPlatformServices.h"

#include <QString>

#include <map>
#include <memory>
#include <mutex>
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

// One IP decoder card: the stream URL each of its nine channels shows, its own address and how
// many channels it shows (pictures). A fixed-size record, copied whole to and from the card table.
struct tagIpDecoderCard {
    static constexpr int kChannels = 9;
    static constexpr int kUrlChars = 256;
    wchar_t szChannelUrl[kChannels][kUrlChars] = {};  // NUL-terminated; empty: the channel shows nothing
    wchar_t szCardIp[34] = {};                        // "%d.%d.%d.%d"
    int nPictureCount = 0;                            // 0 until the link learns it
};

// One entry of a URL exchange with a card: the channel and its URL in the ANSI code page.
struct tagDecoderChannelUrl {
    int nChannel = 0;
    std::string strUrl;
};

// A channel a wall window already shows, with the URL it was given.
struct tagDecoderChannelRef {
    int nCard = 0;
    int nChannel = 0;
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

    // ---- The local platform service ----
    // Each returns 0 and does nothing else while the service library or the call's entry is
    // missing (SetServiceConfig still stores its record).

    // Logs in, then reads the service's forwarding settings into *out; 1 when the service
    // answered, else 0 with *out untouched.
    int GetServiceConfig(tagLocalServiceConfig* out);
    // Stores the five forwarding fields (the service's own address and port stay those of the
    // settings file), then sends them; 1 when the service took them.
    int SetServiceConfig(tagLocalServiceConfig config);
    // The service's own result.
    int StartService();
    int StopService();
    int RestartService();
    // Logs in to the service at the settings file's address as [setting] "user" and "password"
    // of that file say; without them no login is tried (logged). The result is not looked at.
    void ServiceLogin();
    // Logs in, then the service's device tree. A root id of 0: no tree came (the library is
    // missing, or the service gave none); a tree the service gave has a negative root id.
    LOCALPLATFORM_SDK::_plant_group FetchDeviceList();
    // Keeps the tree and replaces mapCameras by its devices (the group tree stays). A tree deeper
    // than the service library reads is refused whole: nothing changes.
    void LoadDeviceTree(const LOCALPLATFORM_SDK::_plant_group& tree);

    // ---- PTZ of network cameras ----
    // The network-camera library is loaded by the PTZ pad (CDevNetLibrary); without it nothing is
    // sent. PtzByDevNet runs on the PTZ worker while the user-interface thread edits the
    // cameras: both hold the camera lock, never across a call of a camera.

    // Steers the camera (group << 16) + camera: a login per camera id, kept and reused; a command
    // refused on a kept login drops it, so the next one logs in again. Always 0.
    int PtzByDevNet(int group, int camera, int command, int speed, int stop);
    // Logs out every kept login in key order; the cache is empty afterwards in every case.
    void LogoutAllDevNet();

    // ---- Decoder cards ----
    // The card table is written by the link's per-card workers while the user-interface thread
    // reads it, so every operation on it holds one lock. Channel keys are (card << 16) + channel.

    // A new card is stored whole; of a known card only the address is replaced.
    void SetCard(int card, const tagIpDecoderCard& record);
    // Sets the picture count of a known card and its first `count` channel texts (at most nine,
    // each cut to 255 characters). Always 1, an unknown card left alone.
    int SetCardUrls(int card, int count, const std::wstring urls[]);
    // A copy of the card's record; 1 when the card is known.
    int GetCardRecord(int card, tagIpDecoderCard* out) const;
    // The text of one channel; 0 for an unknown card, a channel outside 0..8 or a URL of 256
    // characters or more, which the record cannot hold.
    int SetChannelUrlText(int card, int channel, const QString& url);
    // The card's picture count; 1 when it is 0 or less or the card is unknown.
    int GetChannelCount(int card) const;
    // Sets the picture count of a known card; always 1.
    int SetChannelCount(int card, int count);
    // A copy of the whole card table.
    std::map<int, tagIpDecoderCard> CopyCards() const;
    // Forgets every card (the upper platform's URLs are read into an empty table).
    void ClearCards();

    // Records the camera a channel shows; always 1.
    int SetChannelCamera(int card, int channel, int cameraId);
    // Forgets the cameras of channels firstChannel..9 of the card; always 1.
    int ClearCardChannels(int card, int firstChannel);
    // Forgets which camera every channel shows.
    void ClearChannelCameras();
    // Gives a channel already recorded as showing a camera another one; 0, with nothing
    // recorded, for a channel the map does not hold.
    int ReplaceChannelCamera(int card, int channel, int cameraId);
    // The camera a channel shows, as mapCameras holds it now; 1 when both are known.
    int GetChannelCamera(int card, int channel, tagCameraInfo& out) const;
    // The first channel in key order recorded as showing the camera; 1 when found.
    int FindChannelOfCamera(int cameraId, int* card, int* channel) const;

    // URL lookups compare exactly; cards in key order, channels from 0 among the card's pictures.
    // The first channel whose text is url; 1 when found.
    int FindChannelByUrl(const QString& url, int* card, int* channel) const;
    // The first channel no entry of inUse holds (same card, channel and the channel's current
    // text); 1 when found. With none free, the first card and channel 0 with 0.
    int FindUnusedChannel(int unused, const std::vector<tagDecoderChannelRef>& inUse, int* card,
                          int* channel) const;
    // The same, a channel counting as used when a camera of mapCameras has its text as URL.
    int FindUnusedChannelByCameras(int* card, int* channel) const;
    // The first index below count whose text on the card is url; 1 when found.
    int FindChannelIndexOfUrl(int card, int count, const QString& url, int* index) const;
    // Whether a card shows the camera's URL among its pictures; *slot and *sub name the card as
    // (key >> 16) & 0xffff and key & 0xffff (of the last card looked at). 1 when found.
    int FindCameraChannel(int cameraId, int* slot, int* sub) const;
    // Where a picture lies on the card's output (horizontal start, width, vertical start,
    // height): a camera whose URL the card shows takes that picture's place; two pictures are the
    // upper and lower halves, other counts a square grid. The output size is asked of the
    // processor; when it does not answer, the card's last known size (1920 x 1080 at first).
    // 0 when the card is unknown.
    int GetChannelRect(int card, int index, int cameraId, int out[4]) const;

    // Sends each entry's URL to its channel over the card's own TCP channel; 1 once a reply of
    // the card held "ok" or "OK". 0, with nothing sent, for an unknown card and for an entry whose
    // URL could end the card's command early or slip in another (it holds '<', '>', NUL, CR or
    // LF, or is 256 bytes or longer) or whose channel is outside 0..8.
    int SendChannelUrls(int card, const std::vector<tagDecoderChannelUrl>& entries);
    // The reply of the card to a read of each channel 0..count-1, unchanged up to its first NUL;
    // empty for an unknown or unreachable card.
    std::vector<tagDecoderChannelUrl> ReadChannelUrls(int card, int count);

    // The picture regions of an input, in picture order; empty for an input without any.
    const std::vector<tagPictureRegion>& GetRegions(int input) const;
    void SetRegions(int input, std::vector<tagPictureRegion> regions);
    void ClearRegions();

    // The members of the platform, as the program names them.
    QString strCameraListPath;  // where the camera list last came from; saves go there
    int nListId = 0;            // the list's ID attribute; nothing sets it
    std::map<int, tagCameraInfo> mapCameras;  // every camera, by (group << 16) + camera; edits under the camera lock
    LOCALPLATFORM_SDK::_plant_group DeviceTree;  // the device tree last taken from the service
    tagCameraGroup RootGroup;                 // id 0, named after the list
    tagLocalServiceConfig ServiceConfig;
    std::map<int, tagIpDecoderCard> mapDecoderCards;  // by the card's slot id; under the card lock
    std::map<int, int> mapChannelCamera;              // channel key -> camera id; under the card lock
    QString strServiceIniPath;
    std::map<int, int> mapDevNetLogin;  // camera id -> login handle of the camera; under the camera lock

private:
    struct ServiceLibrary;
    // The card's text of channel i as a QString; i must be 0..8.
    static QString ChannelText(const tagIpDecoderCard& card, int i);
    // The first channel among the card's first n texts that equals url, or -1.
    static int IndexOfUrl(const tagIpDecoderCard& card, int n, const QString& url);
    // The first channel of any card for which used(card, channel, text) is false; the fallback of
    // the searches for a free channel. Called under the card lock.
    template <class Used>
    int FindFreeChannel(Used used, int* card, int* channel) const;

    // One lock over mapDecoderCards, mapChannelCamera and the output sizes (held by pointer so
    // the platform stays movable).
    std::unique_ptr<std::mutex> m_pCardLock = std::make_unique<std::mutex>();
    // One lock over the edits of mapCameras and over mapDevNetLogin: the PTZ worker reads the
    // one and changes the other while the user-interface thread edits both.
    std::unique_ptr<std::mutex> m_pCameraLock = std::make_unique<std::mutex>();
    // The service library and its entries; null entries where it has none.
    std::unique_ptr<ServiceLibrary> m_pService;
    // The last output size the processor gave for a card.
    mutable std::map<int, std::pair<int, int>> m_mapOutputSizes;
    // The camera list file could neither be read nor moved aside: saving would destroy it.
    bool m_bListFileKept = false;
    // The document the camera list is written in. Every edit of the tree writes the whole list
    // again; the document keeps the room of the last one, so a save grows no text.
    std::unique_ptr<CXmlMarkup> m_pListDocument;
    std::map<int, std::vector<tagPictureRegion>> m_mapRegions;
};
