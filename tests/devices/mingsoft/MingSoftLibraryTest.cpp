// The MingSoft library against the simulator's MingSoft server: the two fetches, PTZ calls, and
// failures that leave the caller's record as it was.
#include "devices/mingsoft/MingSoftRes.h"
#include "platform/CodePage.h"
#include "support/SimProcess.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace ClientSDK;

namespace {

// Copies at most N - 1 bytes into a zeroed field, so the text is always terminated: "abcdef" in a
// field of four becomes "abc". The cut counts bytes and not characters.
template <size_t N>
void Put(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Goes depth first: a group's own cameras come before those of its children, in the order of the
// lists. The tests compare the result with a fixed list, so this order matters. The names are
// turned from the ANSI code page into UTF-8 to match the literals.
std::vector<std::string> CameraNames(const tagMingSoftResGroup& g)
{
    std::vector<std::string> names;
    for (const tagPlatformCamera& c : g.vecCameras)
        names.push_back(platform::AnsiToUtf8(c.strName));
    for (const tagMingSoftResGroup& child : g.vecChildren)
        for (const std::string& n : CameraNames(child))
            names.push_back(n);
    return names;
}

}  // namespace

class library : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time-outs, login data and link are kept by the library and outlive the fixture, so SetUp
        // sets the first two anew and TearDown drops the link and puts the default time-outs back.
        // The reply limit of 500 ms keeps the silent-server cases short.
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        t.nReplyMs = 500;
        mingsoft::SetTimeouts(t);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("mingsoft-basic.json"))));
        Configure("ms-op", "ms-secret");
    }

    void TearDown() override
    {
        mingsoft::Disconnect();
        mingsoft::SetTimeouts(clientsdk::Timeouts());
    }

    // The fetches take no address or account of their own and use what is stored here. The port is
    // known only from the running simulator, so this comes after Start.
    void Configure(const std::string& user, const std::string& password)
    {
        tagMingSoftLoginData data{};
        Put(data.szUser, platform::Utf8ToAnsi(user));
        Put(data.szPassword, platform::Utf8ToAnsi(password));
        Put(data.szIp, "127.0.0.1");
        Put(data.szMac, "00:11:22:33:44:55");
        data.nPort = m_sim.Port();
        SetZozeDudiZezudeConfig(data);
    }

    QJsonArray PtzRecords() { return m_sim.Control(QStringLiteral("mingsoft ptz")).value(QStringLiteral("calls")).toArray(); }

    // Only the camera's id and name vary; command, speed, user and MAC are fixed, so that a
    // differing result comes from the camera or from the state of the link.
    int Control(int id, const char* name)
    {
        return MingSoftPTZControl("127.0.0.1", m_sim.Port(), name, id, "PL", 5, "ms-op", "00-11-22-33-44-55");
    }

    testsupport::SimProcess m_sim;
};

TEST_F(library, EachFetchReadsItsFormAndNamesTheServerItCameFrom)
{
    s_cuclient form29, form28;
    ASSERT_EQ(GetMingSoftRes(form29), 1);
    ASSERT_EQ(GetMingSoftRes2_8(form28), 1);
    EXPECT_EQ(form29.nForm, 29);
    EXPECT_EQ(form28.nForm, 28);
    // The two forms differ on the wire, but the caller gets the same cameras in the same order
    // from both.
    for (const s_cuclient* c : {&form29, &form28}) {
        EXPECT_EQ(c->strServerAddr, "127.0.0.1");
        EXPECT_EQ(c->nServerPort, m_sim.Port());
        EXPECT_EQ(CameraNames(c->RootGroup),
                  (std::vector<std::string>{"门厅", "East gate", "Inner", "West yard", "Deep gate"}));
    }
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login")), 1) << "both fetches went on one login";
}

TEST_F(library, AFetchThatFailsLeavesTheRecordUntouched)
{
    // Each spoil step breaks one thing, either on the simulator or in the stored login data, just
    // before the fetch.
    struct Case {
        const char* name;
        std::function<void()> spoil;
    } const cases[] = {
        {"refused", [&] { m_sim.Refuse(QStringLiteral("GetMingSoftRes")); }},
        {"no tree in the answer", [&] { m_sim.Command(QStringLiteral("mingsoft garbage 1")); }},
        {"half an answer", [&] { m_sim.Short(QStringLiteral("GetMingSoftRes")); }},
        {"a damaged answer", [&] { m_sim.Garble(QStringLiteral("GetMingSoftRes")); }},
        {"a silent server", [&] { m_sim.Silence(); }},
        {"a wrong password", [&] { Configure("ms-op", "wrong"); }},
        {"an account without the right", [&] { Configure("值班员", "口令=,甲"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        s_cuclient record;
        record.strServerAddr = "untouched";
        // The account without the right is tried with the 2.8 fetch, all other cases with
        // GetMingSoftRes, which is also the call that the simulator is told to refuse, shorten or
        // garble.
        EXPECT_EQ(c.name == std::string("an account without the right") ? GetMingSoftRes2_8(record)
                                                                          : GetMingSoftRes(record),
                  0);
        EXPECT_EQ(record.strServerAddr, "untouched");
        EXPECT_TRUE(record.RootGroup.vecCameras.empty());
        // Clear undoes the simulator's faults and Configure the changed account; both are needed,
        // since a case may have spoiled either. The same record is then filled, which shows that a
        // failure leaves no broken link behind.
        m_sim.Clear();
        Configure("ms-op", "ms-secret");
        ASSERT_EQ(GetMingSoftRes(record), 1) << "the next fetch works again";
    }
}

TEST_F(library, PtzCallsAreRecordedByTheServerAsSent)
{
    EXPECT_EQ(MingSoftPTZEnable("127.0.0.1", m_sim.Port(), "East gate", 7, 1, "ms-op", "00-11-22-33-44-55"), 0);
    EXPECT_EQ(Control(7, "East gate"), 0);
    EXPECT_EQ(MingSoftPTZStop("127.0.0.1", m_sim.Port(), "East gate", 7, "PL", "ms-op", "00-11-22-33-44-55"), 0);
    // Id and name must belong together. The server refuses this call but still records it, hence
    // four records below.
    EXPECT_EQ(Control(7, "West yard"), CLIENT_BAD_ARGUMENT) << "no camera 7 of that name";
    const QJsonArray calls = PtzRecords();
    ASSERT_EQ(calls.size(), 4);
    // User and MAC are those passed with the call: the record has the MAC with dashes, while
    // Configure stored it with colons.
    EXPECT_EQ(calls[0].toObject(), (QJsonObject{{"call", "MingSoftPTZEnable"}, {"camera", "East gate"}, {"id", 7},
                                                {"on", 1}, {"user", "ms-op"}, {"mac", "00-11-22-33-44-55"}}));
    EXPECT_EQ(calls[1].toObject().value("speed").toInt(), 5);
    EXPECT_EQ(calls[2].toObject().value("command").toString(), QStringLiteral("PL"));
    EXPECT_EQ(calls[3].toObject().value("camera").toString(), QStringLiteral("West yard"));
    // A null address and port 0 are refused as bad arguments and not as network errors.
    EXPECT_EQ(MingSoftPTZEnable(nullptr, m_sim.Port(), "East gate", 7, 1, "ms-op", "m"), CLIENT_BAD_ARGUMENT);
    EXPECT_EQ(MingSoftPTZEnable("127.0.0.1", 0, "East gate", 7, 1, "ms-op", "m"), CLIENT_BAD_ARGUMENT);
}

TEST_F(library, AKeptLinkTheServerClosedIsReplacedAndASilentOneIsNot)
{
    ASSERT_EQ(Control(7, "East gate"), 0);
    ASSERT_TRUE(m_sim.Drop());
    // The first command left its link open, so this one meets a closed link, logs in again and is
    // sent a second time. The login count goes from 1 to 2.
    EXPECT_EQ(Control(7, "East gate"), 0) << "the command goes once more on a fresh login";
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login")), 2);

    ASSERT_TRUE(m_sim.Silence());
    // After a time-out the server may already have carried out the command, so sending it again
    // could move the camera twice. The caller gets the error instead, and the login count stays at
    // 2.
    EXPECT_EQ(Control(7, "East gate"), CLIENT_NETWORK_ERROR);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_login")), 2) << "a time-out is not repeated";
    ASSERT_TRUE(m_sim.Resume());
    EXPECT_EQ(Control(7, "East gate"), 0);
}
