// The frame services that other parts of the program reach: the local camera platform's tree built
// again (also by the camera page's refresh button), and an input's name put back from the store.
#include "link/ConnectFixture.h"

#include "app/SignalSourceStore.h"
#include "cameras/FindCameraDlg.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"

#include <QPushButton>

namespace {

class frameServicesWiring : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        ASSERT_TRUE(m_frame->CreateNavigationBar());
    }
    void TearDown() override
    {
        CLocalPlatform::GetInstance()->DeleteGroup(kGroupId);
        SetMainWindow(nullptr);
        ConnectTest::TearDown();
    }

    // Whether a group of that name is in the frame's camera tree.
    bool TreeShows(const QString& name) const
    {
        return !m_frame->m_pCameraTree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    }

    static constexpr int kGroupId = 9001;
};

}  // namespace

TEST_F(frameServicesWiring, AGroupAddedToTheLocalPlatformShowsAfterTheTreeIsBuiltAgain)
{
    ASSERT_TRUE(m_frame->m_pCameraTree && m_frame->m_pCameraTree->IsCreated());
    CLocalPlatform& platform = *CLocalPlatform::GetInstance();
    ASSERT_EQ(platform.AddGroup(0, kGroupId, QStringLiteral("东门")), 1);
    EXPECT_FALSE(TreeShows(QStringLiteral("东门")));
    m_frame->RebuildCameraPlatformTree();
    EXPECT_TRUE(TreeShows(QStringLiteral("东门")));

    // Renamed; the camera page's refresh button (1909) builds the tree again too.
    ASSERT_EQ(platform.AddGroup(0, kGroupId, QStringLiteral("北门")), 1);
    EXPECT_FALSE(TreeShows(QStringLiteral("北门")));
    m_frame->m_wndNavigationBar.m_wndFindCamera.RefreshButton()->click();
    EXPECT_TRUE(TreeShows(QStringLiteral("北门")));
    EXPECT_FALSE(TreeShows(QStringLiteral("东门")));
}

TEST_F(frameServicesWiring, AnInputsNameComesBackFromListOneInTheLanguageAndItsChannelNameIsEmptied)
{
    // Controller 2 is the current one; the names come from list 1 all the same.
    UseControllers({{.nId = 1}, {.nId = 2}}, 2);
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n"
                               "<Controller id=\"1\" name=\"A\"><SignalSourceListName>"
                               "<channel id=\"3\"><main>Desk PC</main></channel></SignalSourceListName></Controller>\r\n"
                               "<Controller id=\"2\" name=\"B\"><SignalSourceListName>"
                               "<channel id=\"3\"><main>Lobby</main></channel></SignalSourceListName></Controller>\r\n"
                               "</ROOT>\r\n"));
    CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    ASSERT_EQ(store.LoadSourceNames(m_folder.File(QStringLiteral("Controllers/Config/SpM_Name.xml"))), 1);
    const int language = GetLanguageIndex();
    const struct {
        int language, slot;
        QString name;
    } cases[] = {
        {0, 3, QStringLiteral("Desk PC")},
        {0, 5, QStringLiteral("信号源5")},
        {2, 5, QStringLiteral("SignalSource5")},
    };
    for (const auto& c : cases) {
        SetLanguageIndex(c.language);
        QString name, channel = QStringLiteral("old channel");
        EXPECT_EQ(m_frame->ResetChannelName(c.slot, &name, &channel), 1) << c.slot;
        EXPECT_EQ(name, c.name);
        EXPECT_TRUE(channel.isEmpty());
    }
    SetLanguageIndex(language);
}
