// The frame's list of the outside platform's camera groups, rebuilt when the camera platform is
// refreshed: from the MingSoft server's tree after a login that brought one, kept when the login
// is refused, and empty for the kinds whose cameras do not reach a card through the list.
#include "link/ConnectFixture.h"

#include "app/FixedText.h"
#include "cameras/MingSoftPlatform.h"
#include "devices/mingsoft/MingSoftRes.h"

#include <string>
#include <tuple>
#include <vector>

namespace outsidecameragroups {

// Refreshes the camera platform against a simulated MingSoft server and compares the frame's group
// list with the tree the scenario holds. SetUp starts the simulator and points the global login at
// it; a test then refreshes, changes a single login field and refreshes again. The login record,
// the connection and the resource tree are global, so TearDown resets them before the base fixture
// ends.
class outsideCameraGroups : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        mingsoft::SetTimeouts(Timeouts());
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("mingsoft-basic.json"))));
        CMingSoftPlatform::GetInstance()->m_strConfigFile = m_folder.File(QStringLiteral("Config/TopPlant.ini"));
        tagPlatformLogin& login = theApp.g_PlatformLogin;
        SetFixedText(login.szIP, QStringLiteral("127.0.0.1"));
        // The port is known only once the simulator has started, so Start has to come first.
        login.nPort = m_sim.Port();
        SetFixedText(login.szUserName, QStringLiteral("ms-op"));
        SetFixedText(login.szPassword, QStringLiteral("ms-secret"));
        SetFixedText(login.szLocalMac, QStringLiteral("00:11:22:33:44:55"));
        login.n3PartyPlatformEnable = 1;
        login.n3PartyPlatformKind = 2;
    }
    void TearDown() override
    {
        CMingSoftPlatform::GetInstance()->ClearResourceTree();
        mingsoft::Disconnect();
        mingsoft::SetTimeouts(clientsdk::Timeouts());
        theApp.g_PlatformLogin = m_savedLogin;
        ConnectTest::TearDown();
    }
    // Short limits, 2 seconds to connect and 1 for a reply, so that a missing answer fails the
    // test soon.
    static clientsdk::Timeouts Timeouts()
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        t.nReplyMs = 1000;
        return t;
    }

    // Each group as (id, name, its cameras as "id:resource").
    using Groups = std::vector<std::tuple<int, std::string, std::vector<std::string>>>;
    // Flattens the list into standard types that compare as a whole, order included.
    Groups Listed() const
    {
        Groups out;
        for (const tagOutsideCameraGroup& g : m_frame->m_listOutsideGroups) {
            std::vector<std::string> cameras;
            for (const tagOutsideCamera& c : g.listCameras) {
                EXPECT_TRUE(c.strStream.empty()) << "MingSoft cameras reach a card through the descriptor";
                cameras.push_back(std::to_string(c.nId) + ":" + c.strResource);
            }
            out.emplace_back(g.nId, g.strName, cameras);
        }
        return out;
    }

    tagPlatformLogin m_savedLogin = theApp.g_PlatformLogin;
};

TEST_F(outsideCameraGroups, AMingSoftRefreshListsEveryGroupOfTheTreeAndARefusedLoginKeepsThem)
{
    // Neither number is a key: 300 stands for three groups, and camera 8 is in two groups with
    // different resources. A group without cameras is listed too.
    const Groups tree = {
        {300, "East", {"7:east-7"}},   {300, "East inner", {"8:inner-8"}}, {400, "West", {"8:west-8"}},
        {500, "West deep", {}},        {300, "Deep east", {"9:deep-9"}},
    };
    m_frame->RefreshCameraPlatform();
    EXPECT_EQ(Listed(), tree);

    SetFixedText(theApp.g_PlatformLogin.szPassword, QStringLiteral("wrong"));
    m_frame->RefreshCameraPlatform();
    EXPECT_EQ(Listed(), tree);
}

TEST_F(outsideCameraGroups, KindsOneAndThreeLeaveTheListEmpty)
{
    for (int kind : {1, 3}) {
        // Each round fills the list with kind 2 first, so that finding it empty afterwards proves
        // it was cleared and not just left unfilled.
        theApp.g_PlatformLogin.n3PartyPlatformKind = 2;
        m_frame->RefreshCameraPlatform();
        ASSERT_FALSE(m_frame->m_listOutsideGroups.empty());
        theApp.g_PlatformLogin.n3PartyPlatformKind = kind;
        m_frame->RefreshCameraPlatform();
        EXPECT_TRUE(m_frame->m_listOutsideGroups.empty()) << kind;
    }
}

}  // namespace outsidecameragroups
