/*
 * Keeps the login and resource tree of a video platform, and turns cameras into stream lines for
 * decoder cards and into PTZ calls. Login fetches into a local record and moves it into Resources
 * only on success. The searches share Walk and differ only in the visitor they pass, whose result
 * says whether to stop. Stream lines take their credentials from the application's platform login
 * block, while Ptz uses LoginData and Resources. m_strConfigFile must be set before a login,
 * because the stored version picks the fetch call.
 */
#include "cameras/MingSoftPlatform.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/PlatformLogin.h"
#include "app/TessalyApp.h"
#include "cameras/MingSoftStreamLine.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <algorithm>
#include <cstring>
#include <exception>

namespace {

const QString kSection = QStringLiteral("MingSoft");
const QString kVersionKey = QStringLiteral("VERSION");

// strnlen stops at the field's size, so a field without a terminator is not read past.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// Depth-first: a group's own cameras, then its sub-groups.
template <class Visit>
bool Walk(const tagMingSoftResGroup& group, Visit& visit)
{
    // A visitor that returns true ends the walk at every level at once; false lets it go on to the
    // next camera.
    for (const tagPlatformCamera& camera : group.vecCameras)
        if (visit(group, camera))
            return true;
    for (const tagMingSoftResGroup& child : group.vecChildren)
        if (Walk(child, visit))
            return true;
    return false;
}

// The line in a decoder card's record; a record of the processor library must hold its
// terminator, so the line is at most 1023 bytes, as the descriptor always is.
int SendCardLine(int card, int channel, const std::string& line)
{
    tagIPSLOTCARD_URL record;
    record.nSlot = card;
    record.nChannel = channel;
    std::memcpy(record.szUrl, line.data(), std::min(line.size(), sizeof(record.szUrl) - 1));
    // The result is held back until the record is wiped, as the call still needs the text.
    const int result = HT_SetIPSlotCardURL(g_lDeviceHandle, &record);
    // The line carries the platform password: it does not stay in memory longer than needed.
    std::fill(std::begin(record.szUrl), std::end(record.szUrl), '\0');
    return result;
}

}  // namespace

// The texts are literals, so the caller frees nothing. Null lets Ptz return before it takes the
// lock or calls the library.
const char* MingSoftPtzCode(int command)
{
    switch (command) {
    case 0: return "TU";
    case 1: return "TD";
    case 2: return "PL";
    case 3: return "PR";
    case 8: return "FN";
    case 9: return "FR";
    case 10: return "ZIN";
    case 11: return "ZOUT";
    case 12: return "IO";
    case 13: return "IC";
    default: return nullptr;
    }
}

CMingSoftPlatform* CMingSoftPlatform::GetInstance()
{
    // Built on the first call; the language makes that first call thread-safe, which matters
    // because the PTZ worker uses the object too.
    static CMingSoftPlatform platform;
    return &platform;
}

// LoginData takes the new values before the fetch, so after a failed login it holds the new login
// while Resources still holds the previous tree. The lock is held only for the two short
// assignments, not during the fetch, so Ptz need not wait for the server.
int CMingSoftPlatform::Login(tagMingSoftLoginData& data)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        LoginData = data;
    }
    // The library must have the login before the fetch, since neither fetch call takes it as an
    // argument.
    SetZozeDudiZezudeConfig(data);
    s_cuclient record;
    int fetched = 0;
    try {
        // The version is read from the settings file at every login, so a changed version takes
        // effect at the next one.
        fetched = ReadVersion() == 2 ? GetMingSoftRes(record) : GetMingSoftRes2_8(record);
    } catch (const std::exception& e) {
        WriteLog(GetLogDir(), 0, "铭软资源树读取失败: %s", e.what());
        return 0;
    }
    // The password stays out of the log.
    WriteLog(GetLogDir(), 0, "连接铭软服务器：IP=%s,PORT=%d,user=%s,pass=%s ",
             platform::AnsiToUtf8(FieldText(data.szIp)).c_str(), data.nPort,
             platform::AnsiToUtf8(FieldText(data.szUser)).c_str(), "***");
    // Returning before the move leaves the previous tree in place.
    if (!fetched)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    Resources = std::move(record);
    return 1;
}

int CMingSoftPlatform::LoginWith(const tagPlatformLogin& login)
{
    tagMingSoftLoginData data{};
    const auto put = [](char (&field)[64], const char16_t* text) {
        const std::string ansi = platform::ToAnsi(QString::fromUtf16(text));
        // The size is counted in ANSI bytes after conversion, not in characters, and the
        // terminator needs one more: 63 bytes fit a field of 64, and 64 are refused.
        if (ansi.size() >= sizeof(field))
            return false;
        std::memcpy(field, ansi.c_str(), ansi.size() + 1);
        return true;
    };
    // A text cut to its field would log in as someone else, or at another address.
    if (!put(data.szIp, login.szIP) || !put(data.szUser, login.szUserName) || !put(data.szPassword, login.szPassword) ||
        !put(data.szMac, login.szLocalMac)) {
        WriteLog(GetLogDir(), 0, "铭软服务器的登录信息过长，未登录");
        return 0;
    }
    data.nPort = login.nPort;
    const int result = Login(data);
    // Wipes this local copy once Login is done with it; LoginData has its own copy.
    std::memset(data.szPassword, 0, sizeof(data.szPassword));
    return result;
}

void CMingSoftPlatform::SetVersion(int version)
{
    // The member changes even when the write fails, but ReadVersion sets it again from the file at
    // the next login.
    nVersion = version;
    if (!WriteTopPlantString(m_strConfigFile, kSection, kVersionKey, VersionText(version)))
        WriteLog(GetLogDir(), 0, "无法保存铭软平台版本");
}

QString CMingSoftPlatform::VersionText(int version)
{
    return version == 2 ? QStringLiteral("2.9") : QStringLiteral("2.8");
}

int CMingSoftPlatform::ReadVersion()
{
    const QString text = platform::GetPrivateProfileString(kSection, kVersionKey, QStringLiteral("2.9"), m_strConfigFile, 128);
    // A missing key reads as the default "2.9" and gives 2; a text such as "2.8" gives 1.
    nVersion = text.contains(QLatin1String("2.9")) ? 2 : 1;
    return nVersion;
}

// Only the root's cameras and sub-groups go; the server address and port in Resources and the
// login record stay.
void CMingSoftPlatform::ClearResourceTree()
{
    std::lock_guard<std::mutex> guard(m_lock);
    Resources.RootGroup.vecCameras.clear();
    Resources.RootGroup.vecChildren.clear();
}

// The caller must hold m_lock, and keep it for as long as it uses the returned pointer or *in,
// because both point into Resources, which a login replaces. It cannot take the lock itself: the
// mutex is not recursive. *in is written only when a camera is found.
const tagPlatformCamera* CMingSoftPlatform::FindLocked(int group, int camera, const tagMingSoftResGroup** in) const
{
    const tagPlatformCamera* found = nullptr;
    auto visit = [&](const tagMingSoftResGroup& g, const tagPlatformCamera& c) {
        // With group 7 and camera 12, a camera 12 in group 3 is passed over; with group 0 the
        // first camera 12 of the walk is taken.
        if ((group != 0 && g.nGroupId != group) || c.nId != camera)
            return false;
        found = &c;
        *in = &g;
        return true;
    };
    Walk(Resources.RootGroup, visit);
    return found;
}

int CMingSoftPlatform::FindCamera(int group, int camera, tagPlatformCamera* out, std::string* groupName, int* groupId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const tagMingSoftResGroup* in = nullptr;
    const tagPlatformCamera* found = FindLocked(group, camera, &in);
    if (!found)
        return 0;
    // The results are copied while the lock is held, so the caller never keeps a pointer into the
    // tree.
    if (out)
        *out = *found;
    if (groupName)
        *groupName = in->strName;
    if (groupId)
        *groupId = in->nGroupId;
    return 1;
}

// Names are stored as ANSI and converted for the comparison. When several cameras share a name,
// the first in walk order wins.
int CMingSoftPlatform::FindCameraByName(const QString&, const QString& cameraName, int* groupId, tagPlatformCamera* out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto visit = [&](const tagMingSoftResGroup& g, const tagPlatformCamera& c) {
        if (platform::FromAnsi(c.strName) != cameraName)
            return false;
        if (groupId)
            *groupId = g.nGroupId;
        if (out)
            *out = c;
        return true;
    };
    return Walk(Resources.RootGroup, visit) ? 1 : 0;
}

int CMingSoftPlatform::FindCamerasByText(const QString& text, std::vector<tagPlatformCamera>* out)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto visit = [&](const tagMingSoftResGroup&, const tagPlatformCamera& c) {
        if (out && platform::FromAnsi(c.strName).contains(text, Qt::CaseSensitive))
            out->push_back(c);
        // Returning false even after a match keeps the walk going, so all matches are collected.
        // What *out held before stays in front of them.
        return false;
    };
    Walk(Resources.RootGroup, visit);
    return 0;
}

int CMingSoftPlatform::SetCameraSlot(int camera, int slot)
{
    // A later slot for the same camera replaces the earlier one.
    mapCameraSlot[camera] = slot;
    return 1;
}

// The credentials come from the application's login block and not from LoginData, so a change in
// that block shows in the next line without a new login.
int CMingSoftPlatform::MakeStreamLine(const QString& text1, int cameraNumber, const QString& text2, std::string* line)
{
    const tagPlatformLogin& login = theApp.g_PlatformLogin;
    tagMingSoftStream fields;
    fields.strAddress = platform::ToAnsi(FixedText(login.szIP));
    fields.nPort = login.nPort;
    fields.strUser = platform::ToAnsi(FixedText(login.szUserName));
    fields.strPassword = platform::ToAnsi(FixedText(login.szPassword));
    fields.strText1 = platform::ToAnsi(text1);
    fields.nNumber = cameraNumber;
    fields.strText2 = platform::ToAnsi(text2);
    const bool built = BuildMingSoftStream(fields, line);
    // The separate password copy is wiped whether or not the line was built.
    std::fill(fields.strPassword.begin(), fields.strPassword.end(), '\0');
    return built ? 1 : 0;
}

int CMingSoftPlatform::BuildStreamLine(int card, int channel, const QString& text1, int cameraNumber, const QString& text2)
{
    std::string line;
    if (!MakeStreamLine(text1, cameraNumber, text2, &line)) {
        // The descriptor itself holds the password: only where it went is logged.
        WriteLog(GetLogDir(), 0, "铭软摄像机的流描述含空白、控制字符、空字段或超长字段，未发送到解码卡 %d 通道 %d", card,
                 channel);
        return 0;
    }
    const int result = SendCardLine(card, channel, line);
    // The line holds the password, so it is overwritten once the card has been sent its record.
    std::fill(line.begin(), line.end(), '\0');
    return result;
}

// The four output pointers are written without a check and must not be null. The address, port and
// camera number are parsed too but not handed back.
int CMingSoftPlatform::ParseStreamLine(const QString& line, QString* user, QString* password, QString* text1,
                                       QString* text2)
{
    tagMingSoftStream fields;
    if (!ParseMingSoftStream(platform::ToAnsi(line), &fields))
        return 0;
    *user = platform::FromAnsi(fields.strUser);
    *password = platform::FromAnsi(fields.strPassword);
    *text1 = platform::FromAnsi(fields.strText1);
    *text2 = platform::FromAnsi(fields.strText2);
    return 1;
}

int CMingSoftPlatform::StopDecoderStream(int card, int channel)
{
    // The head alone carries no login, so there is no line to wipe here.
    return SendCardLine(card, channel, kMingSoftStreamHead);
}

int CMingSoftPlatform::Ptz(int group, int camera, int command, int speed, int)
{
    // The library moves a camera for the whole sequence whatever the stop flag: a press and a
    // release each run it.
    const char* code = MingSoftPtzCode(command);
    if (!code)
        return 0;
    // Copies of what the library calls need: after the lock is released a login may replace the
    // tree, and a pointer to the camera would no longer hold.
    std::string server, name, user, mac;
    int port = 0, id = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const tagMingSoftResGroup* in = nullptr;
        const tagPlatformCamera* found = FindLocked(group, camera, &in);
        if (!found)
            return 0;
        server = Resources.strServerAddr;
        port = Resources.nServerPort;
        name = found->strName;
        id = found->nId;
        user = FieldText(LoginData.szUser);
        mac = FieldText(LoginData.szMac);
    }
    // The library is given the MAC with dashes: "00:1A" becomes "00-1A". Only the local copy
    // changes.
    std::replace(mac.begin(), mac.end(), ':', '-');
    // The four calls belong together in this order: enable with 1, move, stop with the same code,
    // then enable with 0 to give control back. Their results are not looked at.
    MingSoftPTZEnable(server.c_str(), port, name.c_str(), id, 1, user.c_str(), mac.c_str());
    MingSoftPTZControl(server.c_str(), port, name.c_str(), id, code, speed, user.c_str(), mac.c_str());
    MingSoftPTZStop(server.c_str(), port, name.c_str(), id, code, user.c_str(), mac.c_str());
    MingSoftPTZEnable(server.c_str(), port, name.c_str(), id, 0, user.c_str(), mac.c_str());
    return 0;
}
