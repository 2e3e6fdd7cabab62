// The wall view in the running program: its context read from the main frame, the globals and
// the user rights, and the stored labels of the monitor banks.
#include "ViewFixture.h"
#include "frame/wall/FrameWallView.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "frame/wall/FrameWallContext.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <iterator>

using namespace walltest;

namespace {

// The globals and the login the frame-backed context reads, put back when a test ends.
class viewContext : public ::testing::Test {
protected:
    // The two int members save their globals through their initialisers, but an array cannot be
    // initialised from another, so the user name is copied here. Both happen before the test body
    // runs.
    viewContext()
    {
        std::copy(std::begin(theApp.g_szLoginUserName), std::end(theApp.g_szLoginUserName), m_szUser);
    }
    // A failed ASSERT leaves the test body before its own SetMainWindow(nullptr), so the frame
    // pointer is cleared here as well.
    ~viewContext() override
    {
        SetMainWindow(nullptr);
        g_nProcessorType = m_nProcessorType;
        g_nPanel = m_nPanel;
        std::copy(std::begin(m_szUser), std::end(m_szUser), theApp.g_szLoginUserName);
        // CUserRights is shared by the whole process; entries left in it would answer in later
        // tests.
        CUserRights::GetInstance().Clear();
    }

    int m_nProcessorType = g_nProcessorType;
    int m_nPanel = g_nPanel;
    char16_t m_szUser[kUserNameChars] = {};
};

using viewMonitors = ViewFixture;

TEST_F(viewContext, FrameAndGlobalsAnswerForTheView)
{
    CMainFrame frame;
    frame.m_PanelConfig[1] = PlainConfig(5, 4, 2);
    tagUserRegion area;
    area.nColTo = 2;
    area.strUserName = "Desk";
    frame.m_vecUserAreas = {area};
    tagScreenColorEntry entry;
    entry.nScreen = 1;
    entry.nReserved = 0x00FF00;
    // The order matters: value 0 is read back as the input, values 1 to 4 as the four routes and
    // value 5 as the power state, so nRoute[3] is 3 and nPower is 1.
    const int values[6] = {7, 2, -1, -1, 3, 1};
    std::copy(std::begin(values), std::end(values), entry.nValues);
    // Panel 2 gets a single entry, so index 0 answers below while index 1, and any index of panel
    // 5, is refused.
    frame.m_vecScreenColors[2] = {entry};
    SetMainWindow(&frame);
    g_nProcessorType = 2;
    g_nPanel = 1;
    SetFixedText(theApp.g_szLoginUserName, QStringLiteral("值班员"));
    // The rights are stored under the ANSI form of the name while the login holds 16-bit
    // characters. A name outside ASCII shows that the lookup converts between the two.
    CUserRights::GetInstance().SetUserScreens(WideToAnsi(QStringLiteral("值班员")), 3, 1, {4, 2});

    // No context is passed in, so the view uses its own, which reads the frame and the globals.
    CFrameWallView view;
    const IWallViewContext& ctx = view.Context();
    EXPECT_EQ(2, ctx.ProcessorType());
    EXPECT_EQ(1, ctx.CurrentPanel());
    EXPECT_EQ(PlainConfig(5, 4, 2), ctx.PanelConfig(1));
    EXPECT_EQ(tagPanelConfig{}, ctx.PanelConfig(4));
    ASSERT_EQ(1u, ctx.UserAreas().size());
    EXPECT_EQ("Desk", ctx.UserAreas()[0].strUserName);

    tagScreenStatus status;
    ASSERT_TRUE(ctx.ScreenStatus(2, 0, status));
    EXPECT_EQ(1, status.nScreen);
    EXPECT_EQ(0x00FF00u, status.clrFill);
    EXPECT_EQ(7, status.nInput);
    EXPECT_EQ(2, status.nRoute[0]);
    EXPECT_EQ(3, status.nRoute[3]);
    EXPECT_EQ(1, status.nPower);
    EXPECT_FALSE(ctx.ScreenStatus(2, 1, status));
    EXPECT_FALSE(ctx.ScreenStatus(5, 0, status));

    tagUserScreenRights rights;
    ASSERT_TRUE(ctx.FindLoginUserRights(rights));
    // The third argument of SetUserScreens, 1, is the index in vecScreens, and the list keeps its
    // order 4, 2 instead of being sorted.
    EXPECT_EQ((std::vector<int>{4, 2}), rights.vecScreens[1]);

    view.Context().SetCurrentPanel(3);
    EXPECT_EQ(3, g_nPanel);

    // Without a main frame the frame's tables are empty.
    SetMainWindow(nullptr);
    // The same ctx reference now gives empty answers, so the context looks up the main window at
    // each call and keeps no copy of its tables.
    EXPECT_EQ(tagPanelConfig{}, ctx.PanelConfig(1));
    EXPECT_TRUE(ctx.UserAreas().empty());
    EXPECT_FALSE(ctx.ScreenStatus(2, 0, status));
    SetFixedText(theApp.g_szLoginUserName, QStringLiteral("访客"));
    EXPECT_FALSE(ctx.FindLoginUserRights(rights));
}

// Types 0 and 2 may control a screen without an entry, types 1 and 4 are refused even where the
// list has the screen, and type 3 depends on the list stored for its name and panel.
TEST_F(viewContext, RightsAnswerByUserType)
{
    CUserRights& rights = CUserRights::GetInstance();
    rights.SetUserScreens("op", 3, 0, {2, 5});
    rights.SetUserScreens("op", 3, 0, {5});  // the same entry: its list is replaced
    struct Case {
        int type;
        const char* name;
        int screen;
        int allowed;
    };
    const Case cases[] = {
        {0, "anyone", 9, 1}, {2, "anyone", 9, 1}, {1, "op", 5, 0}, {3, "op", 5, 1},
        {3, "op", 2, 0},     {3, "other", 5, 0},  {4, "op", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.name << ", screen " << c.screen);
        EXPECT_EQ(c.allowed, rights.CanControl(0, c.screen, c.name, c.type));
    }
    // The entry was stored for panel 0, so it grants nothing on panel 4.
    EXPECT_EQ(0, rights.CanControl(4, 5, "op", 3));
}

TEST_F(viewMonitors, BanksTakeTheirStoredChannelsWhenBuilt)
{
    testsupport::TempFolder folder;
    folder.Write("SpM_Name.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT><IndependMatrixList>"
                 "<LeftMatrixArrayList><LeftMatrixArray id=\"1\">"
                 "<channel id=\"2\" Name=\"Desk 2\" input=\"7\" output=\"9\" RelevantMatixIndex=\"3\" "
                 "Description=\"\" />"
                 "</LeftMatrixArray></LeftMatrixArrayList>"
                 "</IndependMatrixList></ROOT>\r\n");
    // The names must be loaded before BuildGroupGeometry, because the monitors take their labels
    // while the banks are built.
    ASSERT_EQ(1, CSignalSourceStore::GetInstance().LoadSourceNames(folder.File("SpM_Name.xml")));
    AddBanks(context.panelConfig[0], 1, 2, 1, 2);

    view.BuildGroupGeometry(0, 1);
    ASSERT_EQ(2u, view.m_wall.bank1[0].monitors.size());
    // Channel ids count from 1, so id 2 in the file belongs to the monitor at index 1.
    const tagMonitorProp& second = view.m_wall.bank1[0].monitors[1];
    EXPECT_EQ("Desk 2", second.Label());
    EXPECT_EQ(7, second.nInput);
    EXPECT_EQ(9, second.nOutput);
    EXPECT_EQ(3, second.nMatrix);
    // The right bank of panel 0 has nothing stored under that name.
    EXPECT_NE("Desk 2", view.m_wall.bank2[0].monitors[1].Label());
}

}  // namespace
