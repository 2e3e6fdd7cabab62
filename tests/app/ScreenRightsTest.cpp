// System users' screen rights: the permission check, the grids of the platform-user dialog and
// their marking by drag, storing one wall, and the rights file across a restart.
#include "LoginFixture.h"

#include "app/Helpers.h"
#include "app/PlantformUserManagement.h"
#include "app/PlantformUserManagerWnd.h"
#include "app/UserRights.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using logintest::User;

namespace {

std::vector<int> Numbers(const CPlantformUserManagerWnd& grid)
{
    std::vector<int> numbers;
    for (const auto& cell : grid.Cells())
        numbers.push_back(cell.nScreen);
    return numbers;
}

// An unknown screen number records a failure but does not stop the test; the caller goes on with
// the point (0, 0).
QPoint CentreOf(const CPlantformUserManagerWnd& grid, int screen)
{
    for (const auto& cell : grid.Cells())
        if (cell.nScreen == screen)
            return QPoint((cell.rc.left + cell.rc.right) / 2, (cell.rc.top + cell.rc.bottom) / 2);
    ADD_FAILURE() << "no screen " << screen;
    return {};
}

// Presses at the centre of one cell and releases at the centre of another. The move in between is
// sent explicitly, as a drag by hand would produce it.
void Drag(CPlantformUserManagerWnd& grid, int from, int to)
{
    QTest::mousePress(&grid, Qt::LeftButton, {}, CentreOf(grid, from));
    QTest::mouseMove(&grid, CentreOf(grid, to));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, CentreOf(grid, to));
}

std::vector<int> Marked(const CPlantformUserManagerWnd& grid)
{
    std::vector<int> screens;
    grid.GetMarkedScreens(screens);
    return screens;
}

// The rights live in a singleton that outlasts each test, so they are cleared before and after.
// The global wall count is put back too, because one test changes it.
class ScreenRightsTest : public logintest::LoginTest {
protected:
    ScreenRightsTest() { CUserRights::GetInstance().Clear(); }
    ~ScreenRightsTest() override
    {
        CUserRights::GetInstance().Clear();
        g_nWallCount = m_wallCount;
    }

    // Gives every wall the same grid. The helper takes rows first, while tagRightsWall takes
    // columns first, so the two are swapped here.
    static RightsWalls Walls(int rows, int cols)
    {
        RightsWalls walls;
        for (tagRightsWall& wall : walls)
            wall = tagRightsWall{cols, rows, 1};
        return walls;
    }

    // Initialised before the test body runs, so it holds the count from before any change the test
    // makes.
    int m_wallCount = g_nWallCount;
};

using screenrights = ScreenRightsTest;

TEST_F(screenrights, CanControlByUserType)
{
    CUserRights& rights = CUserRights::GetInstance();
    rights.SetUserScreens("sys", 3, 1, {2, 5});
    struct Case {
        int type;
        const char* name;
        int panel;
        int screen;
        int allowed;
    };
    // Types 0 and 2 may control any screen and types 1 and 1949 none, whatever the name. Type 3 is
    // looked up by name, wall and screen: "sys" holds screens 2 and 5 of wall 1, so screen 3, wall
    // 0, another name and "SYS" in capitals are all refused. Type 7 is refused although the name
    // has rights.
    const Case cases[] = {
        {0, "anyone", 0, 1, 1},  {2, "anyone", 3, 9, 1},   {1, "anyone", 0, 1, 0}, {1949, "anyone", 0, 1, 0},
        {3, "sys", 1, 5, 1},     {3, "sys", 1, 3, 0},      {3, "sys", 0, 5, 0},    {3, "other", 1, 5, 0},
        {3, "SYS", 1, 5, 0},     {7, "sys", 1, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rights.CanControl(c.panel, c.screen, c.name, c.type), c.allowed)
            << "type " << c.type << " " << c.name << " wall " << c.panel << " screen " << c.screen;
}

TEST_F(screenrights, GridsNumberRowByRowAndADragMarksTheRectangle)
{
    CPlantformUserManagement dialog(Walls(2, 3));
    CPlantformUserManagerWnd& grid = *dialog.Grid(0);
    EXPECT_EQ(Numbers(grid), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(grid.Cells().back().nRow, 2);
    EXPECT_EQ(grid.Cells().back().nCol, 3);

    // Screen 2 is row 1, column 2 and screen 6 is row 2, column 3, so the rectangle covers columns
    // 2 and 3 of both rows. Screen 4 lies between them by number but in column 1, and stays
    // unmarked.
    Drag(grid, 2, 6);
    EXPECT_EQ(Marked(grid), (std::vector<int>{2, 3, 5, 6}));
    Drag(grid, 6, 1);  // backwards too
    EXPECT_EQ(Marked(grid), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A plain click is a drag within one cell: it replaces the six marks with that single screen.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, CentreOf(grid, 4));
    EXPECT_EQ(Marked(grid), std::vector<int>{4});
    EXPECT_EQ(grid.m_bDragging, 0);
}

TEST_F(screenrights, StoringAWallLeavesTheOthers)
{
    theApp.m_arrUsers = {User(0, "Admin", "pw"), User(1, "zoe", "pw", kUserTypeSystem), User(2, "amy", "pw", kUserTypeSystem)};
    CUserRights& rights = CUserRights::GetInstance();
    // Each wall gets a different screen, wall 0 screen 1 up to wall 3 screen 4, so a mix-up
    // between walls would show in the checks below.
    for (int wall = 0; wall < 4; ++wall)
        rights.SetUserScreens("zoe", 3, wall, {wall + 1});

    CPlantformUserManagement dialog(Walls(2, 3));
    // Three users exist, but only the two of the system type are listed.
    ASSERT_EQ(dialog.UserCombo()->count(), 2);
    EXPECT_EQ(dialog.UserCombo()->itemText(0), "amy") << "the list is sorted";
    dialog.UserCombo()->setCurrentIndex(1);
    dialog.WallButton(1)->click();
    EXPECT_EQ(dialog.CurrentWall(), 1);
    EXPECT_EQ(Marked(*dialog.Grid(1)), std::vector<int>{2}) << "the user's marks of the wall shown";

    // The drag replaces the stored mark 2 of wall 1 with 4 and 5. Apply must then write that wall
    // alone.
    Drag(*dialog.Grid(1), 4, 5);
    dialog.ApplyButton()->click();
    tagUserScreenRights zoe;
    ASSERT_EQ(rights.FindUser("zoe", &zoe), 1);
    EXPECT_EQ(zoe.vecScreens[0], std::vector<int>{1});
    EXPECT_EQ(zoe.vecScreens[1], (std::vector<int>{4, 5}));
    EXPECT_EQ(zoe.vecScreens[2], std::vector<int>{3});
    EXPECT_EQ(zoe.vecScreens[3], std::vector<int>{4});
    EXPECT_EQ(zoe.nPower, 3);
}

TEST_F(screenrights, ANameWithoutRightsKeepsTheMarksAndApplyStoresThemForIt)
{
    theApp.m_arrUsers = {User(1, "zoe", "pw", kUserTypeSystem), User(2, "amy", "pw", kUserTypeSystem)};
    CUserRights& rights = CUserRights::GetInstance();
    rights.SetUserScreens("zoe", 3, 0, {1, 6});
    CPlantformUserManagement dialog(Walls(2, 3));
    dialog.UserCombo()->setCurrentIndex(dialog.UserCombo()->findText("zoe"));
    dialog.ShowUserRights();
    dialog.UserCombo()->setCurrentIndex(dialog.UserCombo()->findText("amy"));
    dialog.ShowUserRights();
    // amy has no stored rights yet, so choosing her leaves zoe's marks standing in the grid.
    EXPECT_EQ(Marked(*dialog.Grid(0)), (std::vector<int>{1, 6}));
    // OK stores the marks shown for the user now chosen, which gives amy an entry of her own.
    dialog.OkButton()->click();
    tagUserScreenRights amy;
    ASSERT_EQ(rights.FindUser("amy", &amy), 1);
    EXPECT_EQ(amy.vecScreens[0], (std::vector<int>{1, 6}));
}

TEST_F(screenrights, RightsComeBackAfterARestartAndADamagedFileIsKept)
{
    const QString path = CUserRights::DefaultPath();
    CUserRights& rights = CUserRights::GetInstance();
    rights.Load(path);
    const std::string name = WideToAnsi(QString::fromUtf8("值班员"));
    ASSERT_TRUE(rights.SetUserScreens(name, 3, 2, {7, 8}));
    ASSERT_TRUE(rights.SetUserScreens(name, 3, 0, {1}));
    // Setting the same wall again replaces its list, so 7 and 8 give way to 9 while wall 0 keeps
    // its screen.
    ASSERT_TRUE(rights.SetUserScreens(name, 3, 2, {9}));
    EXPECT_TRUE(m_folder.Read("Controllers/Config/UserRights.xml").contains("值班员")) << "names are UTF-8 in the file";

    // Clearing and loading again plays the restart. Clear empties only the memory; the file still
    // holds the rights.
    rights.Clear();
    rights.Load(path);
    tagUserScreenRights back;
    ASSERT_EQ(rights.FindUser(name, &back), 1);
    EXPECT_EQ(back.nPower, 3);
    EXPECT_EQ(back.vecScreens[0], std::vector<int>{1});
    EXPECT_EQ(back.vecScreens[2], std::vector<int>{9});
    EXPECT_EQ(rights.CanControl(2, 9, name, 3), 1);

    // The elements are never closed, so this is not well-formed XML.
    const QByteArray damaged = "<ROOT><user name=\"x\" power=\"3\"><panel id=\"0\">";
    ASSERT_TRUE(m_folder.Write("Controllers/Config/UserRights.xml", damaged));
    rights.Load(path);
    EXPECT_EQ(rights.FindUser(name, nullptr), 0);
    // With a damaged file loaded, the change is reported as not stored, yet it counts in memory.
    // The file must keep its bytes exactly, so that its content is not lost to an overwrite.
    EXPECT_FALSE(rights.SetUserScreens(name, 3, 0, {2}));
    EXPECT_EQ(rights.CanControl(0, 2, name, 3), 1) << "still in effect for the run";
    EXPECT_EQ(m_folder.Read("Controllers/Config/UserRights.xml"), damaged);
}

TEST_F(screenrights, GeometryFollowsTheLargestWallAndAnEmptyConfigurationOpens)
{
    g_nWallCount = 4;
    RightsWalls walls = Walls(2, 4);
    // Five columns and one row, with the last member 0, which leaves this wall's button disabled.
    // It still counts for the geometry: its five columns set the cell width for every wall.
    walls[1] = tagRightsWall{5, 1, 0};
    CPlantformUserManagement dialog(walls);
    EXPECT_EQ(dialog.width(), 1040);
    // cmax 5, rmax 2: grids 1040 * 2 / 5 * 4 / 5 = 332 high, cells 1000 / 5 = 200 wide and 332 / 2 = 166 high.
    const auto& first = dialog.Grid(0)->Cells().front();
    EXPECT_EQ(first.rc.Width(), 200);
    EXPECT_EQ(first.rc.Height(), 166);
    // Five cells of 200 and 2 pixels more, 1002 in all.
    EXPECT_EQ(dialog.Grid(1)->width(), 5 * 200 + 2);
    EXPECT_TRUE(dialog.WallButton(0)->isEnabled());
    EXPECT_FALSE(dialog.WallButton(1)->isEnabled());

    // Walls without cells must still give a dialog that opens, although the sizes are worked out
    // by dividing by column and row counts.
    CPlantformUserManagement empty(RightsWalls{});
    EXPECT_GT(empty.height(), 0);
    EXPECT_TRUE(empty.Grid(0)->Cells().empty());
    // Nothing is checked afterwards: the test passes if applying with no cells simply returns.
    empty.ApplyButton()->click();
}

}  // namespace
