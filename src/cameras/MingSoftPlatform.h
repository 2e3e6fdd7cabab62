#pragma once
// The client of the MingSoft video platform (outside-platform kind 2): its login, the resource
// tree of the last successful login, searches in it, the stream descriptors that put its cameras
// on IP decoder cards, and PTZ.
//
// Everything runs on the user-interface thread except Ptz, which the PTZ worker calls while a
// login may replace the tree: one lock guards the login record and the tree; Ptz copies what it
// needs under it and calls the library outside it, so a slow server never holds up a login.

#include "devices/mingsoft/MingSoftRes.h"

struct tagPlatformLogin;

#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CMingSoftPlatform {
public:
    static CMingSoftPlatform* GetInstance();

    // Logs in with data and fetches the tree in the form of the stored version. 1 when the tree
    // came; otherwise 0 and the previous tree stays.
    int Login(tagMingSoftLoginData& data);
    // Login with the server address, port, user, password and MAC text of the platform login
    // block, which serve the MingSoft server too; 0 without asking when a text does not fit.
    int LoginWith(const tagPlatformLogin& login);
    // Stores the version (2 for 2.9, 1 for 2.8) and writes its text (VersionText) alone. The
    // platform dialog's OK does not: its caller writes the version with the login, in one write.
    void SetVersion(int version);
    // The stored text of a version: "2.9" for 2, "2.8" for any other.
    static QString VersionText(int version);
    // 2 when the stored version text (default "2.9") holds "2.9", else 1; kept in nVersion.
    int ReadVersion();
    void ClearResourceTree();

    // Searches go depth-first: a group's cameras, then its sub-groups. The outputs are written
    // only when something is found (a null output is skipped).
    // The camera of that id in a group of that id at any depth (group 0: in any group).
    int FindCamera(int group, int camera, tagPlatformCamera* out, std::string* groupName, int* groupId);
    // The first camera named exactly cameraName; groupName does not restrict the search.
    int FindCameraByName(const QString& groupName, const QString& cameraName, int* groupId, tagPlatformCamera* out);
    // Appends every camera whose name holds text (case counts); returns 0.
    int FindCamerasByText(const QString& text, std::vector<tagPlatformCamera>* out);
    // Always 1.
    int SetCameraSlot(int camera, int slot);

    // Puts the camera on picture channel of decoder card card: the descriptor of the platform
    // login, text1, the camera number and text2. The processor library's result; 0 and nothing
    // sent when a field would not read back alike.
    int BuildStreamLine(int card, int channel, const QString& text1, int cameraNumber, const QString& text2);
    // The same descriptor into *line without sending it; 0 (line untouched) when a field would not
    // read back alike. The line holds the password: the caller wipes it after use.
    int MakeStreamLine(const QString& text1, int cameraNumber, const QString& text2, std::string* line);
    // 1 with the user, password and camera texts of a descriptor; 0 with the outputs untouched.
    int ParseStreamLine(const QString& line, QString* user, QString* password, QString* text1, QString* text2);
    // Stops the channel: the descriptor's scheme and host alone.
    int StopDecoderStream(int card, int channel);
    // Moves a camera of the tree by the library's PTZ calls; commands without a code (4 to 7 and
    // any other) and unknown cameras send nothing. Always 0.
    int Ptz(int group, int camera, int command, int speed, int stop);

    // Config\TopPlant.ini of the program folder, set at start-up.
    QString m_strConfigFile;
    int nVersion = 2;
    tagMingSoftLoginData LoginData{};
    s_cuclient Resources;
    std::map<int, int> mapCameraSlot;
    // The camera each decoder picture shows: (card << 16) + picture -> (group << 16) + camera.
    std::map<int, int> mapChannelCamera;

private:
    const tagPlatformCamera* FindLocked(int group, int camera, const tagMingSoftResGroup** in) const;

    mutable std::mutex m_lock;  // LoginData and Resources
};

// The library's code of a PTZ command (0 "TU" ... 13 "IC"); null for a command without one.
const char* MingSoftPtzCode(int command);
