#pragma once
// The process-wide registry of the MEbell platform (outside-platform kind 3): its camera and
// address lists as the two web services last sent them, the AEBELL list, the decoder channel of
// each window per wall, the windows opened on the processors by scene and remote calls, and
// which MEbell camera plays on each decoder channel.
//
// The PTZ worker calls PreparePtz while a fetch may refill the lists, and the remote and alarm
// threads reach the decoder channels, the window numbers and the picture cameras: the operations
// take one lock over every list, and a fetch builds its new lists outside it and swaps them in.

#include "devices/mebell/address/MEbellAddress.h"
#include "devices/mebell/carema/MEBellCarema.h"

#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A camera code with the decoder card that plays it.
struct tagAebellEntry {
    char szText[128] = {};
    int nCard = 0;  // slot id of the decoder card
};

// What a fetch of the MEbell lists needs of the frame's web-service record: its switch and the
// two services' URLs with the user id and the root name they are asked with.
struct tagMebellServices {
    int bEnable = 0;
    QString strCameraUrl;
    QString strUserId;
    QString strAddressUrl;
    QString strRootName;
};

// The decoder channel of one window; -1 once released.
struct tagWindowChannel {
    int nKey = 0;  // window key
    int nChannel = -1;
};

class CWindowRegistry {
public:
    static CWindowRegistry* GetInstance();

    // ---- MEbell lists ----

    // Asks both services for their lists: the camera list is taken when its service accepts,
    // the address list when its service accepts; 1 when the address service accepted, else 0
    // with both lists as they were.
    int SetWebServices(const char* cameraUrl, const char* userId, const char* addressUrl, const char* rootName);
    // The fetch the frame makes: 0 with nothing asked when the switch is off; otherwise the four
    // texts in the ANSI code page to SetWebServices, and after a fetch that succeeded the MEbell
    // camera tree is rebuilt (rebuildTree) and 1 comes back.
    int FetchLists(const tagMebellServices& services, const std::function<void()>& rebuildTree);
    // 1 and a copy of the first camera of that exact name (code); 0 with out untouched.
    int FindMebellCameraByName(const std::string& name, tgaViewCamera* out) const;
    int FindMebellCameraByCode(const std::string& code, tgaViewCamera* out) const;
    // 1 and a copy of the first camera with that key; 0 with out untouched.
    int FindMebellCameraById(int id, tgaViewCamera* out) const;
    // The card of the camera code in the AEBELL list; 1 when the list does not hold the code.
    int AebellCardOf(const std::string& code) const;
    // Appends every camera whose name holds text (bytes, case counts; an empty text: every
    // camera); 1 when out holds any camera afterwards.
    int FindMebellCamerasByText(const std::string& text, std::vector<tgaViewCamera>* out) const;
    // The AEBELL list: one entry per MEbell camera with its code and card.
    void FillAebellList(int card);

    // ---- Decoder channels of MEbell cameras ----

    // Records the camera of a decoder channel; returns 0 whether it inserted or replaced.
    int SetChannelCamera(int card, int channel, int camera);
    // 1 and the camera of the channel when it has an entry.
    int GetMebellChannelCamera(int card, int channel, int* camera) const;
    // Marks channel 0 of the card as showing no camera (-1), inserting the entry; 1.
    int ResetChannelCamera(int card, const QString& text);
    // Releases the decoder channel of a window key on a wall: the first entry of the key gets
    // -1, and when it still held a channel, so does every entry of the key. A wall outside 0..3
    // changes nothing.
    void ReleaseDecoderChannel(int key, int wall);
    // A MEbell camera dropped on picture `picture` of the decoder card of `input` (its address
    // cardIp) is not opened: what the card would need is unknown. Sends nothing; 0.
    int OpenMebellCamera(int input, const char* cardIp, int picture, tgaViewCamera camera);
    // Finds the camera of that key for a PTZ command and sends nothing: MEbell cameras cannot be
    // steered. Nonzero when the camera is listed.
    int PreparePtz(int camera, int command, int speed, int stop);

    // ---- Windows opened on the processors ----

    std::vector<int> WindowNumbers() const;
    // A window a remote request opened on the processor, for the remote close to find.
    void AddWindowNumber(int number);
    // Erases the first entry of that number; false when there is none.
    bool EraseWindowNumber(int number);
    void ClearWindowNumbers();

    std::vector<tgaViewCamera> vecMebellCameras;
    std::vector<tgaMEBellAddress> vecMebellAddresses;
    std::vector<tagAebellEntry> vecAebellList;
    std::vector<tagWindowChannel> vecWallChannels[4];
    std::vector<int> vecOpenWindows;
    // (card << 16) + channel -> MEbell camera key, -1 for none.
    std::map<int, int> mapChannelCamera;

private:
    mutable std::mutex m_lock;  // every list, for the operations above
};
