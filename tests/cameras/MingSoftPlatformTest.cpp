// The MingSoft platform client: its stored version, its login and tree against the simulated
// MingSoft server, searches, PTZ, and stream descriptors sent to the simulated processor.
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/MingSoftStreamLine.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// Gives the permission bits alone, without the file type. A file that cannot be examined gives 0,
// so a missing file fails a comparison with 0600 instead of passing unnoticed.
mode_t FileModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// N is deduced from the array, so the size cannot disagree with the field. Copying at most N - 1
// characters over zeros keeps the terminator; a longer text is cut silently.
template <size_t N>
void Put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

}  // namespace

// The simulator's MingSoft server, and for the descriptors a processor with an IP decoder card
// in slot 5.
class mingsoft_platform : public ::testing::Test {
protected:
    // Runs in a fixed order: the timeouts are set before a test can log in, the old log folder is
    // saved before it is replaced, and the server is started before its port is copied into
    // m_data. A test therefore begins with valid login data but not yet logged in.
    void SetUp() override
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        // Half a second bounds the wait for a reply, which keeps the silent-server case of the
        // failed logins short.
        t.nReplyMs = 500;
        mingsoft::SetTimeouts(t);
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
        // Points the platform at a login file inside the temporary folder. The file does not exist
        // until a test writes it or SetVersion creates it.
        m_platform.m_strConfigFile = m_folder.File(QStringLiteral("Config/TopPlant.ini"));
        ASSERT_TRUE(m_server.Start(testsupport::SimScenario(QStringLiteral("mingsoft-basic.json"))));
        Put(m_data.szUser, "ms-op");
        Put(m_data.szPassword, "ms-secret");
        Put(m_data.szIp, "127.0.0.1");
        Put(m_data.szMac, "00:11:22:33:44:55");
        m_data.nPort = m_server.Port();
    }

    // The handle, the platform login, the connection, the timeouts and the log folder outlive the
    // fixture object, so each is put back here; otherwise the next test would start with this
    // one's state.
    void TearDown() override
    {
        // The handle is nonzero only after ConnectProcessor has succeeded, so tests that never
        // call it skip the device library's shutdown.
        if (g_lDeviceHandle != 0)
            HT_Uninitialize();
        g_lDeviceHandle = 0;
        theApp.g_PlatformLogin = tagPlatformLogin();
        mingsoft::Disconnect();
        mingsoft::SetTimeouts(clientsdk::Timeouts());
        *GetLogDir() = m_savedLogDir;
    }

    void ConnectProcessor()
    {
        HT_Initialize();
        ASSERT_TRUE(m_processor.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_processor.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        tagPlatformLogin& login = theApp.g_PlatformLogin;
        SetFixedText(login.szIP, QStringLiteral("10.1.2.3"));
        login.nPort = 9000;
        SetFixedText(login.szUserName, QStringLiteral("ms-op"));
        SetFixedText(login.szPassword, QStringLiteral("ms-secret"));
    }

    // Asks the simulator which PTZ calls it has received since its start or since the last
    // "mingsoft ptz clear", in the order of their arrival.
    QJsonArray PtzRecords()
    {
        return m_server.Control(QStringLiteral("mingsoft ptz")).value(QStringLiteral("calls")).toArray();
    }

    // Joins every file in the log folder, so a check for a text that must be absent covers the
    // whole log without knowing the file names.
    QByteArray Log() const
    {
        QByteArray all;
        for (const QString& name : QDir(m_folder.Path() + QStringLiteral("Log")).entryList(QDir::Files))
            all += m_folder.Read(QStringLiteral("Log/") + name);
        return all;
    }

    // Declared first and therefore destroyed last: the folder with the login file and the logs
    // outlasts the simulators and the platform object.
    testsupport::TempFolder m_folder;
    QString m_savedLogDir;
    testsupport::SimProcess m_server;
    testsupport::SimProcess m_processor;
    CMingSoftPlatform m_platform;
    tagMingSoftLoginData m_data{};
};

TEST_F(mingsoft_platform, TheVersionComesFromTheLoginFile)
{
    // A missing file and a missing VERSION key both read as version 2. A text containing 2.9, even
    // inside "V2.9 build 7", also gives 2, while the other stored numbers, 2.8 and 3.0, give 1.
    struct Case {
        const char* file;  // null: no file
        int version;
    } const cases[] = {
        {nullptr, 2}, {"[MingSoft]\r\nEnable=1\r\n", 2}, {"[MingSoft]\r\nVERSION=2.9\r\n", 2},
        {"[MingSoft]\r\nVERSION=V2.9 build 7\r\n", 2}, {"[MingSoft]\r\nVERSION=2.8\r\n", 1},
        {"[MingSoft]\r\nVERSION=3.0\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        QFile::remove(m_platform.m_strConfigFile);
        if (c.file)
            ASSERT_TRUE(m_folder.Write(QStringLiteral("Config/TopPlant.ini"), c.file));
        // The file was changed directly, not through the profile functions, so their cache must be
        // dropped or ReadVersion could answer from the previous case. Setting nVersion to 0
        // afterwards proves that ReadVersion stores its result as well as returning it.
        platform::DropProfileCache();
        m_platform.nVersion = 0;
        EXPECT_EQ(m_platform.ReadVersion(), c.version);
        EXPECT_EQ(m_platform.nVersion, c.version);
    }
}

TEST_F(mingsoft_platform, SetVersionWritesTwoNineOnlyForTwoAndKeepsTheFileOwnerOnly)
{
    m_platform.SetVersion(1);
    EXPECT_EQ(FileModeOf(m_platform.m_strConfigFile), 0600u) << "a new login file is the owner's alone";

    ASSERT_TRUE(m_folder.Write(QStringLiteral("Config/TopPlant.ini"), "[TOPPLANT]\r\nPassword=secret\r\n"));
    // Fixes the starting mode whatever the helper created, so the checks in the loop show that
    // SetVersion keeps 0600 when it rewrites an existing file.
    ASSERT_EQ(::chmod(m_platform.m_strConfigFile.toLocal8Bit().constData(), 0600), 0);
    platform::DropProfileCache();
    struct Case {
        int version;
        const char* text;
    } const cases[] = {{3, "2.8"}, {2, "2.9"}, {1, "2.8"}, {0, "2.8"}};
    // nVersion keeps the number as given, but the file knows two texts only. Version 3 stays 3 in
    // memory and is written as "2.8", which ReadVersion would read back as 1.
    for (const Case& c : cases) {
        m_platform.SetVersion(c.version);
        EXPECT_EQ(m_platform.nVersion, c.version);
        EXPECT_EQ(platform::GetPrivateProfileString("MingSoft", "VERSION", "", m_platform.m_strConfigFile, 128),
                  QLatin1String(c.text))
            << c.version;
        EXPECT_EQ(FileModeOf(m_platform.m_strConfigFile), 0600u) << c.version;
    }
    // The section written before the loop must survive four rewrites, since the login file is
    // shared with settings other than the version.
    EXPECT_EQ(platform::GetPrivateProfileString("TOPPLANT", "Password", "", m_platform.m_strConfigFile, 128),
              QStringLiteral("secret"));
}

TEST_F(mingsoft_platform, EachPtzCommandHasItsCodeOrNone)
{
    const std::map<int, const char*> codes = {{0, "TU"},  {1, "TD"},  {2, "PL"},    {3, "PR"},  {8, "FN"},
                                              {9, "FR"},  {10, "ZIN"}, {11, "ZOUT"}, {12, "IO"}, {13, "IC"}};
    // Runs one step past both ends, -1 and 14, and through the gap 4 to 7. A command without a
    // code must give a null pointer, which Ptz relies on to send nothing.
    for (int command = -1; command <= 14; ++command) {
        const auto it = codes.find(command);
        const char* code = MingSoftPtzCode(command);
        if (it == codes.end())
            EXPECT_EQ(code, nullptr) << command;
        else
            EXPECT_STREQ(code, it->second) << command;
    }
}

TEST_F(mingsoft_platform, ADescriptorReadsBackOnlyWhenEveryFieldIsOneWordWithinItsLimit)
{
    // The fields stand in the order in which they are sent: address, port, user, password, first
    // text, number, second text. The descriptor puts the head before them and a TAB between them,
    // so a field containing a TAB would move everything after it.
    const tagMingSoftStream good{"10.1.2.3", 9000, "ms-op", "ms-secret", "east-7", 107, "c-7"};
    std::string line;
    ASSERT_TRUE(BuildMingSoftStream(good, &line));
    EXPECT_EQ(line, "rtp://mingsoft.tessaly\t10.1.2.3\t9000\tms-op\tms-secret\teast-7\t107\tc-7");

    struct Case {
        const char* name;
        std::function<void(tagMingSoftStream&)> change;
        bool built;
    } const cases[] = {
        {"Chinese texts in the code page", [](auto& f) { f.strUser = platform::ToAnsi(QStringLiteral("值班员")); }, true},
        {"a negative camera number", [](auto& f) { f.nNumber = -3; }, true},
        {"a TAB", [](auto& f) { f.strText1 = "east\t7"; }, false},
        {"a blank", [](auto& f) { f.strUser = "ms op"; }, false},
        {"a line break", [](auto& f) { f.strText2 = "c-7\n"; }, false},
        {"an empty password", [](auto& f) { f.strPassword.clear(); }, false},
        {"a user of 63 characters", [](auto& f) { f.strUser.assign(63, 'u'); }, true},
        {"a user of 64 characters", [](auto& f) { f.strUser.assign(64, 'u'); }, false},
        {"a password of 64 characters", [](auto& f) { f.strPassword.assign(64, 'p'); }, false},
        {"a second text of 127 characters", [](auto& f) { f.strText2.assign(127, 't'); }, true},
        {"a second text of 128 characters", [](auto& f) { f.strText2.assign(128, 't'); }, false},
        {"an address by name", [](auto& f) { f.strAddress = "m_platform.local"; }, false},
        {"an address of five numbers", [](auto& f) { f.strAddress = "10.1.2.3.4"; }, false},
        {"a port past 65535", [](auto& f) { f.nPort = 70000; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagMingSoftStream fields = good;
        c.change(fields);
        // The marker shows that a refused build leaves the caller's string alone. A successful one
        // is parsed again and must equal the input in all fields, which also covers the limits,
        // such as 63 characters accepted for the user and 64 refused.
        std::string built = "untouched";
        EXPECT_EQ(BuildMingSoftStream(fields, &built), c.built);
        tagMingSoftStream back;
        if (c.built) {
            ASSERT_TRUE(ParseMingSoftStream(built, &back));
            EXPECT_EQ(back, fields);
        } else {
            EXPECT_EQ(built, "untouched");
        }
    }
}

TEST_F(mingsoft_platform, AMalformedDescriptorParsesToNothing)
{
    const QString head = QString::fromLatin1(kMingSoftStreamHead);
    QString user = "u", password = "p", text1 = "t1", text2 = "t2";
    ASSERT_EQ(m_platform.ParseStreamLine(head + "\t10.1.2.3\t9000\t值班员\tpw\t东门\t5\tc", &user, &password, &text1, &text2), 1);
    EXPECT_EQ((QStringList{user, password, text1, text2}), (QStringList{"值班员", "pw", "东门", "c"}));
    // The refused lines are, in turn: the head alone, one field too few, an address of three
    // numbers, another head, a number that is not numeric, and one field too many.
    for (const QString& line : {head, head + "\t10.1.2.3\t9000\tu\tp\tt\t5", head + "\t10.1.2\t9000\tu\tp\tt\t5\tc",
                                QStringLiteral("rtp://other\t10.1.2.3\t9000\tu\tp\tt\t5\tc"),
                                head + "\t10.1.2.3\t9000\tu\tp\tt\tfive\tc", head + "\t10.1.2.3\t9000\tu\tp\tt\t5\tc\tmore"}) {
        QString u = "untouched";
        EXPECT_EQ(m_platform.ParseStreamLine(line, &u, &password, &text1, &text2), 0) << line.toStdString();
        EXPECT_EQ(u, QStringLiteral("untouched"));
    }
}

TEST_F(mingsoft_platform, LoginReadsTheFormOfTheStoredVersion)
{
    // No login file exists yet, so the version reads as 2 and the tree arrives in form 29. After
    // SetVersion(1) the same server and login data give form 28.
    ASSERT_EQ(m_platform.Login(m_data), 1);
    EXPECT_EQ(m_platform.Resources.nForm, 29);
    EXPECT_EQ(m_platform.Resources.strServerAddr, "127.0.0.1");
    EXPECT_EQ(m_platform.Resources.nServerPort, m_server.Port());
    EXPECT_STREQ(m_platform.LoginData.szMac, "00:11:22:33:44:55");

    m_platform.SetVersion(1);
    ASSERT_EQ(m_platform.Login(m_data), 1);
    EXPECT_EQ(m_platform.Resources.nForm, 28);
    ASSERT_EQ(m_platform.Resources.RootGroup.vecChildren.size(), 2u);
    EXPECT_EQ(m_platform.Resources.RootGroup.vecChildren[0].vecChildren[0].strName, "East inner");

    const QByteArray log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("连接铭软服务器：IP=127.0.0.1,PORT=%1,user=ms-op,pass=*** ")
                                 .arg(m_server.Port())
                                 .toUtf8()));
    EXPECT_FALSE(log.contains("ms-secret")) << "the password stays out of the log";
}

TEST_F(mingsoft_platform, AFailedLoginKeepsThePreviousTree)
{
    ASSERT_EQ(m_platform.Login(m_data), 1);
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } const cases[] = {
        {"a refused fetch", [&] { m_server.Refuse(QStringLiteral("GetMingSoftRes")); }},
        {"an answer that is no tree", [&] { m_server.Command(QStringLiteral("mingsoft garbage")); }},
        {"a silent server", [&] { m_server.Silence(); }},
        {"a wrong password", [&] { Put(m_data.szPassword, "wrong"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case breaks one thing, and the end of the loop repairs it: Clear() resets the
        // simulator, while the password lives in m_data and has to be put back separately. The
        // tree from the first login must still answer after every failure.
        c.spoil();
        EXPECT_EQ(m_platform.Login(m_data), 0);
        tagPlatformCamera camera;
        EXPECT_EQ(m_platform.FindCamera(300, 7, &camera, nullptr, nullptr), 1);
        EXPECT_EQ(m_platform.Resources.nForm, 29);
        m_server.Clear();
        Put(m_data.szPassword, "ms-secret");
    }
    // Clearing on purpose does empty the tree: even group 0, which searches everywhere, no longer
    // finds camera 1.
    m_platform.ClearResourceTree();
    tagPlatformCamera camera;
    EXPECT_EQ(m_platform.FindCamera(0, 1, &camera, nullptr, nullptr), 0);
}

TEST_F(mingsoft_platform, FindCameraLooksIntoGroupsOfThatIdAtAnyDepth)
{
    ASSERT_EQ(m_platform.Login(m_data), 1);
    // Group 0 means the whole tree, and the output then names the group that really holds the
    // camera: 0/8 reports group 300. Two groups at different depths carry id 300, so 300/9 is
    // found in "Deep east" although "East inner" has the same id. On a miss no output is changed.
    struct Case {
        int group, camera;
        const char* name;       // null: not found
        const char* groupName;
        int groupId;
    } const cases[] = {
        {0, 1, "门厅", "MingSoft", 0},         {0, 8, "Inner", "East inner", 300},
        {400, 8, "West yard", "West", 400},    {300, 8, "Inner", "East inner", 300},
        {300, 9, "Deep gate", "Deep east", 300}, {300, 1, nullptr, nullptr, 0},
        {500, 9, nullptr, nullptr, 0},         {0, 99, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.camera);
        tagPlatformCamera camera;
        camera.strName = "untouched";
        std::string groupName = "untouched";
        int groupId = -1;
        EXPECT_EQ(m_platform.FindCamera(c.group, c.camera, &camera, &groupName, &groupId), c.name ? 1 : 0);
        EXPECT_EQ(platform::FromAnsi(camera.strName), QString::fromUtf8(c.name ? c.name : "untouched"));
        EXPECT_EQ(groupName, c.groupName ? c.groupName : "untouched");
        EXPECT_EQ(groupId, c.name ? c.groupId : -1);
    }

    int groupId = -1;
    tagPlatformCamera camera;
    // The first argument has no influence on the search: a group name that does not exist still
    // finds the camera, and the group id comes back through the pointer.
    EXPECT_EQ(m_platform.FindCameraByName(QStringLiteral("ignored"), QStringLiteral("门厅"), &groupId, &camera), 1);
    EXPECT_EQ(groupId, 0);
    EXPECT_EQ(m_platform.FindCameraByName(QString(), QStringLiteral("门"), &groupId, &camera), 0) << "exact names only";
    std::vector<tagPlatformCamera> found;
    // The return value is 0 although two cameras match, so callers have to look at the vector and
    // not at the result.
    EXPECT_EQ(m_platform.FindCamerasByText(QStringLiteral("gate"), &found), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].strName, "East gate");
    EXPECT_EQ(found[1].strName, "Deep gate");
    m_platform.FindCamerasByText(QStringLiteral("Gate"), &found);
    EXPECT_EQ(found.size(), 2u) << "case counts";
}

TEST_F(mingsoft_platform, OnePtzRunsEnableControlStopAndEnableOff)
{
    ASSERT_EQ(m_platform.Login(m_data), 1);
    // Command 2 has the code "PL", so one call produces four records: enable on, control with
    // speed 5, stop, enable off. The result is 0 here and also when nothing is sent, so the
    // simulator's records are the evidence.
    EXPECT_EQ(m_platform.Ptz(300, 7, 2, 5, 0), 0);
    const QJsonObject who{{"camera", "East gate"}, {"id", 7}, {"user", "ms-op"}, {"mac", "00-11-22-33-44-55"}};
    // Adds the fields common to all four records. The MAC was set with colons and is expected with
    // dashes. The insertion order does not matter when JSON objects are compared.
    auto with = [&who](QJsonObject o) {
        for (auto it = who.begin(); it != who.end(); ++it)
            o.insert(it.key(), it.value());
        return o;
    };
    EXPECT_EQ(PtzRecords(), (QJsonArray{with({{"call", "MingSoftPTZEnable"}, {"on", 1}}),
                                       with({{"call", "MingSoftPTZControl"}, {"command", "PL"}, {"speed", 5}}),
                                       with({{"call", "MingSoftPTZStop"}, {"command", "PL"}}),
                                       with({{"call", "MingSoftPTZEnable"}, {"on", 0}})}));

    // Removes the four records above, so the final isEmpty() speaks only for the commands without
    // a code and the cameras that are not found. Not even the enable call may go out for these.
    ASSERT_TRUE(m_server.Command(QStringLiteral("mingsoft ptz clear")));
    for (int command : {4, 5, 6, 7, 14, -1})
        EXPECT_EQ(m_platform.Ptz(300, 7, command, 5, 0), 0);
    EXPECT_EQ(m_platform.Ptz(300, 1, 2, 5, 0), 0) << "camera 1 is in no group 300";
    EXPECT_EQ(m_platform.Ptz(0, 99, 2, 5, 1), 0);
    EXPECT_TRUE(PtzRecords().isEmpty());
}

TEST_F(mingsoft_platform, TheDescriptorReachesTheCardAndStopLeavesSchemeAndHost)
{
    ConnectProcessor();
    ASSERT_NE(m_platform.BuildStreamLine(5, 2, QStringLiteral("east-7"), 107, QStringLiteral("c-7")), 0);
    const QString line = m_processor.Url(5, 2).value(QStringLiteral("url")).toString();
    EXPECT_EQ(line, QStringLiteral("rtp://mingsoft.tessaly\t10.1.2.3\t9000\tms-op\tms-secret\teast-7\t107\tc-7"));
    QString user, password, text1, text2;
    ASSERT_EQ(m_platform.ParseStreamLine(line, &user, &password, &text1, &text2), 1);
    EXPECT_EQ((QStringList{user, password, text1, text2}), (QStringList{"ms-op", "ms-secret", "east-7", "c-7"}));

    // Stopping does not empty the card's URL but sets it to the bare head, which ParseStreamLine
    // refuses because no fields follow.
    ASSERT_NE(m_platform.StopDecoderStream(5, 2), 0);
    EXPECT_EQ(m_processor.Url(5, 2).value(QStringLiteral("url")).toString(), QStringLiteral("rtp://mingsoft.tessaly"));
    EXPECT_EQ(m_platform.BuildStreamLine(7, 0, QStringLiteral("x"), 1, QStringLiteral("y")), 0)
        << "the processor has no card in slot 7";
}

TEST_F(mingsoft_platform, ADescriptorThatWouldShiftTheCardsFieldsIsNotSent)
{
    ConnectProcessor();
    // Taken before the loop, because a result of 0 alone would not tell a descriptor refused
    // beforehand from one the processor rejected. An unchanged count proves that nothing was sent.
    const int sends = m_processor.CallCount(QStringLiteral("HT_SetIPSlotCardURL"));
    struct Case {
        const char* name;
        QString text1, text2;
        const char* user;
    } const cases[] = {
        {"a TAB in a camera text", "east\t7", "c-7", "ms-op"},
        {"a blank in a camera text", "east 7", "c-7", "ms-op"},
        {"an empty camera text", "east-7", "", "ms-op"},
        {"a second text of 128 characters", "east-7", QString(128, 'x'), "ms-op"},
        {"a blank in the login user", "east-7", "c-7", "ms op"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, since the user comes from the global login and not from an
        // argument of BuildStreamLine.
        SetFixedText(theApp.g_PlatformLogin.szUserName, QString::fromUtf8(c.user));
        EXPECT_EQ(m_platform.BuildStreamLine(5, 3, c.text1, 107, c.text2), 0);
    }
    EXPECT_EQ(m_processor.CallCount(QStringLiteral("HT_SetIPSlotCardURL")), sends);
    EXPECT_FALSE(Log().contains("ms-secret")) << "a refused descriptor is not logged";
}

// The PTZ worker steers while the user-interface thread logs in again and again.
TEST_F(mingsoft_platform, PtzWhileLoginsReplaceTheTree)
{
    // The first login must finish before the worker starts, so that its first lookup already finds
    // camera 7 in group 300.
    ASSERT_EQ(m_platform.Login(m_data), 1);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!done)
            m_platform.Ptz(300, 7, 0, 1, 0);
    });
    // EXPECT is used so that a failed login does not leave the function: returning while the
    // thread is still joinable would end the whole program.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_platform.Login(m_data), 1);
    done = true;
    // Waiting here lets the last Ptz finish its four calls before the records are read. A count
    // that is no multiple of 4 would mean a sequence was broken off, and another camera name would
    // mean a lookup in a half-replaced tree.
    worker.join();
    const QJsonArray calls = PtzRecords();
    ASSERT_EQ(calls.size() % 4, 0);
    for (qsizetype i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].toObject().value("camera").toString(), QStringLiteral("East gate"));
}
