// The wall timing a scene keeps: read from the simulated processor into the scene file, and sent
// back from it exactly as stored, or not at all when the stored text is not a timing.
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneStore.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the round trip of a wall timing between a simulated processor and a scene file. SetUp
// connects to the simulator; SaveBackground then reads a group's timing into that group's
// RawResolution key, and ReplayBackground sends the stored text back as raw data. The tests look
// at both ends: Stored reads the file, and the simulator reports the bytes that arrived. The
// simulator has to run before its port is read, and the library is initialised before the connect.
class sceneBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        contrl::SetTimeouts(testsupport::ProcessorLink::ShortTimeouts());
        HT_Initialize();
        m_store.SetFolder(m_folder.Path() + "Layouts\\");
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
        tagIPPort address;
        std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
        address.nPort = m_sim.Port();
        ASSERT_NE(HT_Connect(&address, &m_handle, 1), 0);
    }
    void TearDown() override
    {
        // The timeouts and the profile cache belong to the process, not to this fixture, so they
        // are put back for the tests that follow.
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
        platform::DropProfileCache();
    }

    QString Stored(int id, int group) const
    {
        return platform::GetPrivateProfileString("background", QStringLiteral("RawResolution%1").arg(group), "",
                                                 m_store.ScenePath(id));
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    CSceneStore m_store;
    long m_handle = -1;
};

}  // namespace

TEST_F(sceneBackground, AStoredTimingReachesTheProcessorByteForByteAndReadsBack)
{
    ASSERT_EQ(m_store.SaveBackground(m_handle, 4, 1, 6), 1);
    const QString group1 = Stored(6, 1);
    EXPECT_EQ(group1, "<sset,1,806,1344,3,768,24,1024,136,6,60,1,0,0>");
    EXPECT_EQ(m_store.SaveBackground(m_handle, 4, 2, 6), 0) << "group 2 has no timing";
    EXPECT_EQ(Stored(6, 2), "");

    // The same timing for group 0, replayed from the file: group 0 takes group 1's timing.
    const QString text = "<sset,0,806,1344,3,768,24,1024,136,6,60,1,0,0>";
    ASSERT_TRUE(platform::WritePrivateProfileString("background", "RawResolution0", text, m_store.ScenePath(6)));
    EXPECT_EQ(m_store.ReplayBackground(m_handle, 0, 6), 1);
    // The simulator reports raw data as upper-case hex, so the expected text is converted the same
    // way; a byte added, lost or changed on the way would show.
    EXPECT_EQ(m_sim.RawData(), QStringList{QString::fromLatin1(text.toLatin1().toHex().toUpper())});
    ASSERT_EQ(m_store.SaveBackground(m_handle, 4, 0, 6), 1);
    EXPECT_EQ(Stored(6, 0), text);
}

TEST_F(sceneBackground, OnlyAWellFormedTimingIsSent)
{
    // An accepted text is exactly one sset tag holding thirteen integers. The refused rows break
    // this with a tail, a prefix, too few numbers, twelve or fourteen of them, one too large for
    // 32 bits, capitals, or no text. The last row is parsed and written anew: -1 passes and 0012
    // leaves as 12.
    const struct {
        const char* stored;
        const char* sent;  // null: nothing
    } cases[] = {
        {"<sset,1>;x", nullptr},
        {"<sset,0,1,2,3,4,5,6,7,8,9,10,11,12>;reboot", nullptr},
        {"x<sset,0,1,2,3,4,5,6,7,8,9,10,11,12>", nullptr},
        {"<sset,0,1,2,3,4,5,6,7,8,9,10,11>", nullptr},
        {"<sset,0,1,2,3,4,5,6,7,8,9,10,11,12,13>", nullptr},
        {"<sset,0,1,2,3,4,5,6,7,8,9,10,11,99999999999>", nullptr},
        {"<SSET,0,1,2,3,4,5,6,7,8,9,10,11,12>", nullptr},
        {"", nullptr},
        {"<sset,0,-1,2,3,4,5,6,7,8,9,10,11,0012>", "<sset,0,-1,2,3,4,5,6,7,8,9,10,11,12>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(m_sim.ResetCalls());
        ASSERT_TRUE(platform::WritePrivateProfileString("background", "RawResolution3", c.stored, m_store.ScenePath(2)));
        EXPECT_EQ(m_store.ReplayBackground(m_handle, 3, 2), c.sent ? 1 : 0);
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SendRawData")), c.sent ? 1 : 0);
        if (c.sent)
            EXPECT_EQ(m_sim.RawData().last(), QString::fromLatin1(QByteArray(c.sent).toHex().toUpper()));
    }
    EXPECT_EQ(m_store.ReplayBackground(m_handle, 1, 33), 0) << "no scene file";
}
