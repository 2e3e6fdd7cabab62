// The virtual wall: its grid, the block the operator presses or drags, and the right-button menu
// of the group protocol's input commands.
#include "app/Globals.h"
#include "display/ScreenCtrlSettings.h"
#include "display/walls/VirWall.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include <array>
#include <optional>
#include <vector>

namespace {

// The defaulted equality lets a whole list of commands be compared in one EXPECT_EQ, so an extra,
// missing or reordered command fails as surely as a wrong value.
struct Sent {
    int protocol, a, b, value;
    friend bool operator==(const Sent&, const Sent&) = default;
};

// The screen operation dialog as the wall sees it: its parent, which sends the menu's commands.
class RecordingHost : public QWidget, public IScreenCommandSender {
public:
    // Grows across presses. A test that looks at one choice has to clear it first.
    std::vector<Sent> sent;
    int SendScreenCommand(int protocol, int a, int b, int value) override
    {
        sent.push_back({protocol, a, b, value});
        return 1;
    }
};

class SelectionOwner : public IWallSelectionOwner {
public:
    // One finished gesture counts once, however many mouse moves it had: the tests expect 1 after
    // a click and 2 after the drag that follows it.
    int calls = 0;
    void OnWallSelection() override { ++calls; }
};

class virtualWall : public ::testing::Test {
protected:
    // Both saved values are taken in the initializer list, before the body switches to panel 2.
    // Group 2 is used throughout because the wall works for the current panel's group.
    virtualWall() : m_savedPanel(g_nPanel), m_savedProtocol(Settings().GetGroupProtocol(2))
    {
        g_nPanel = 2;
        // Parented to the host, which is where the wall finds its command sender; the fixture does
        // not delete it.
        wall = new CVirWall(&host);
        wall->Create(QString(), QRect(0, 0, 400, 300), &host, CVirWall::kControlId);
        host.resize(400, 300);
        host.show();
    }
    ~virtualWall() override
    {
        // The settings are one shared instance and g_nPanel is global, so whatever a test leaves
        // there would reach the tests after it.
        Settings().SetGroupProtocol(2, m_savedProtocol);
        g_nPanel = m_savedPanel;
    }
    static CScreenCtrlSettings& Settings() { return *CScreenCtrlSettings::GetInstance(); }

    // Gives the wall a client area of exactly width x height.
    void SetClientSize(int width, int height)
    {
        // The frame takes its share of the widget's size, so it is added on top: with margins of 1
        // on each side, a 400 x 300 client needs a 402 x 302 widget.
        const QMargins frame = wall->contentsMargins();
        wall->resize(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
    }
    // Rows and columns count from 1. A cell outside the grid throws, which ends the test as failed
    // instead of letting it press at a made-up point.
    const display::tagScreenCell& Cell(int row, int col) const
    {
        for (const display::tagScreenCell& cell : wall->GetScreens()) {
            if (cell.nRow == row && cell.nCol == col)
                return cell;
        }
        throw std::runtime_error("no such cell");
    }
    QPoint Centre(int row, int col) const
    {
        // The rectangle is already in the wall's own coordinates, offset of the client area
        // included, so the point can go straight to QTest.
        const CRect& rc = Cell(row, col).rcScreen;
        return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    std::array<int, 4> Block() const
    {
        // Row, column, row count, column count. Starting from -1 tells outputs the wall never
        // wrote from the empty block, which is four zeros.
        std::array<int, 4> block{-1, -1, -1, -1};
        wall->GetSelectedBlock(block[0], block[1], block[2], block[3]);
        return block;
    }
    // A right press with the menu answered by choosing item `choose` (none: the menu is closed).
    // The labels the menu showed, or nothing when no menu was shown.
    std::optional<std::vector<QString>> RightClick(std::optional<int> choose)
    {
        // Needs a grid with a cell (1,1), since that is where the press goes. The value stays
        // unset unless the wall calls the runner during the press.
        std::optional<std::vector<QString>> shown;
        wall->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
            // Set before the labels are read, so a menu without entries would still count as
            // shown.
            shown.emplace();
            for (QAction* action : menu.actions())
                shown->push_back(action->text());
            // An index past the last item yields a null action, the same answer as a closed menu.
            return choose ? menu.actions().value(*choose) : nullptr;
        });
        QTest::mousePress(wall, Qt::RightButton, {}, Centre(1, 1));
        QTest::mouseRelease(wall, Qt::RightButton, {}, Centre(1, 1));
        return shown;
    }

    RecordingHost host;
    CVirWall* wall = nullptr;
    int m_savedPanel;
    int m_savedProtocol;
};

TEST_F(virtualWall, TheFittedGridDividesTheClientArea)
{
    // Edges from the client's top left; the division follows the multiplication, so sizes the
    // counts do not divide still end exactly on the client's far edges.
    struct Case {
        int width, height, rows, columns;
        // One edge more than there are columns or rows: cell n lies between edges n - 1 and n.
        std::vector<int> colEdges, rowEdges;
    };
    // For 1000 wide in 3 columns the edges are 1000/3 = 333, 2000/3 = 666 and 3000/3 = 1000.
    // Dividing first would give 333 * 3 = 999 and leave a strip at the right uncovered.
    const Case cases[] = {
        {400, 300, 3, 4, {0, 100, 200, 300, 400}, {0, 100, 200, 300}},
        {1000, 601, 3, 3, {0, 333, 666, 1000}, {0, 200, 400, 601}},
        {7, 5, 2, 3, {0, 2, 4, 7}, {0, 2, 5}},
        {250, 80, 1, 1, {0, 250}, {0, 80}},
    };
    for (const Case& c : cases) {
        // Sized before the build, because a fitted grid is computed from the client area.
        SetClientSize(c.width, c.height);
        EXPECT_EQ(1, wall->BuildScreens(c.rows, c.columns, true));
        const CRect client = wall->ClientRect();
        ASSERT_EQ(c.width, client.Width());
        ASSERT_EQ(static_cast<size_t>(c.rows * c.columns), wall->GetScreens().size());
        // The ids run from 1 without gaps in the order of the list.
        int expectedId = 1;
        for (const display::tagScreenCell& cell : wall->GetScreens()) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " cell " << cell.nRow << "," << cell.nCol);
            EXPECT_EQ(expectedId++, cell.nScreenId);
            EXPECT_EQ(client.left + c.colEdges[cell.nCol - 1], cell.rcScreen.left);
            EXPECT_EQ(client.left + c.colEdges[cell.nCol], cell.rcScreen.right);
            EXPECT_EQ(client.top + c.rowEdges[cell.nRow - 1], cell.rcScreen.top);
            EXPECT_EQ(client.top + c.rowEdges[cell.nRow], cell.rcScreen.bottom);
            EXPECT_FALSE(cell.IsChosen());
            EXPECT_EQ(1, cell.span.nCols);
            EXPECT_EQ(1, cell.span.nRows);
        }
    }

    // Unfitted, the cells are 100 x 80 whatever the window's size.
    wall->BuildScreens(2, 2, false);
    const CRect client = wall->ClientRect();
    EXPECT_EQ((CRect{client.left + 100, client.top + 80, client.left + 200, client.top + 160}), Cell(2, 2).rcScreen);
}

TEST_F(virtualWall, APressChoosesOneScreenAndADragChoosesTheBlock)
{
    SelectionOwner owner;
    wall->SetOwner(&owner);
    SetClientSize(400, 300);
    wall->BuildScreens(3, 4, true);

    QTest::mousePress(wall, Qt::LeftButton, {}, Centre(2, 3));
    QTest::mouseRelease(wall, Qt::LeftButton, {}, Centre(2, 3));
    EXPECT_EQ((std::array<int, 4>{2, 3, 1, 1}), Block());
    EXPECT_EQ(2, Cell(2, 3).nEndRow);
    EXPECT_EQ(3, Cell(2, 3).nEndCol);
    EXPECT_EQ(1, owner.calls);

    QTest::mousePress(wall, Qt::LeftButton, {}, Centre(1, 1));
    QTest::mouseMove(wall, Centre(3, 4));  // beyond the end, then back: the block follows the pointer
    QTest::mouseMove(wall, Centre(2, 3));
    QTest::mouseRelease(wall, Qt::LeftButton, {}, Centre(2, 3));
    EXPECT_EQ((std::array<int, 4>{1, 1, 2, 3}), Block());
    // The block is 2 rows by 3 columns, hence 6. The move to (3,4) had covered all 12 cells, so
    // the others must have been released again on the way back.
    int chosen = 0;
    for (const display::tagScreenCell& cell : wall->GetScreens())
        chosen += cell.IsChosen() ? 1 : 0;
    EXPECT_EQ(6, chosen);
    // The cell the drag began at carries the block's last row and column.
    EXPECT_EQ(2, Cell(1, 1).nEndRow);
    EXPECT_EQ(3, Cell(1, 1).nEndCol);
    EXPECT_EQ(2, owner.calls);

    // A new press starts over: each cell stands for itself again.
    QTest::mousePress(wall, Qt::LeftButton, {}, Centre(3, 4));
    // Checked before the release: the press itself undoes the old block.
    EXPECT_EQ(1, Cell(1, 1).nEndRow);
    EXPECT_EQ(1, Cell(1, 1).nEndCol);
    EXPECT_EQ((std::array<int, 4>{3, 4, 1, 1}), Block());
    QTest::mouseRelease(wall, Qt::LeftButton, {}, Centre(3, 4));
}

TEST_F(virtualWall, NothingChosenIsTheEmptyBlock)
{
    SetClientSize(400, 300);
    wall->BuildScreens(2, 2, true);
    EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), Block());

    // A press outside every cell of an unfitted grid chooses nothing, and a drag from it marks
    // no block.
    wall->BuildScreens(1, 1, false);
    // The only cell is 100 x 80, so this point is inside the client area but on no cell. The drag
    // then ends on the cell, which must not be enough to choose it.
    QTest::mousePress(wall, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(wall, Centre(1, 1));
    QTest::mouseRelease(wall, Qt::LeftButton, {}, Centre(1, 1));
    EXPECT_EQ((std::array<int, 4>{0, 0, 0, 0}), Block());

    // A block marked by the host is chosen as well.
    wall->BuildScreens(4, 4, true);
    // Rows 2 to 3 and columns 3 to 4, in the same argument order that GetSelectedBlock reports.
    wall->MarkScreens(2, 3, 2, 2);
    EXPECT_EQ((std::array<int, 4>{2, 3, 2, 2}), Block());
}

TEST_F(virtualWall, EachProtocolsMenuSendsItsInputCommands)
{
    struct Item {
        const char* label;
        std::optional<std::array<int, 3>> bytes;  // none: shown, sends nothing
    };
    struct Case {
        int protocol;
        // In the menu's order, as the position is also the index chosen below.
        std::vector<Item> items;
    };
    // The same label sends different values under different protocols: "S-VIDEO" is 48, 9, 0 for
    // protocol 3 but 32, 1, 0 for protocol 7. Items without bytes still hold their place, so in
    // protocol 3 "RGB" is index 3 and "DVI" index 4.
    const Case cases[] = {
        {1,
         {{"AV1", {{32, 1, 0}}},
          {"AV2", {{33, 1, 0}}},
          {"S-Video", {{34, 1, 0}}},
          {"YPBPR", {{35, 1, 0}}},
          {"VGA", {{36, 1, 0}}},
          {"DVI", {{37, 1, 0}}}}},
        {2,
         {{"AV1", {{1, 12, 0}}},
          {"S-Video", {{1, 4, 0}}},
          {"RGB/VGA2", std::nullopt},
          {"DVI", {{1, 24, 0}}},
          {"VGA", std::nullopt}}},
        {3,
         {{"VIDEO", {{48, 0, 0}}},
          {"VIDEO2", {{48, 1, 0}}},
          {"S-VIDEO", {{48, 9, 0}}},
          {"RGB", std::nullopt},
          {"DVI", {{48, 14, 0}}},
          {"VGA", {{48, 12, 0}}},
          {"YPBPR", {{48, 11, 0}}}}},
        {6,
         {{"BNC", {{73, 78, 49}}},
          {"VGA", {{73, 78, 50}}},
          {"DVI", {{73, 78, 51}}},
          {"VIDEO", {{73, 78, 52}}},
          {"YPBPR", {{73, 78, 53}}}}},
        {7,
         {{"VIDEO", {{32, 0, 0}}},
          {"S-VIDEO", {{32, 1, 0}}},
          {"RGB/VGA2", {{32, 4, 0}}},
          {"DVI", {{32, 3, 0}}},
          {"VGA", {{32, 2, 0}}}}},
        {8,
         {{"AV1", {{48, 0, 0}}},
          {"AV2", {{48, 1, 0}}},
          {"S-VIDEO", {{48, 9, 0}}},
          {"YPBPR", {{48, 11, 0}}},
          {"VGA", {{48, 12, 0}}},
          {"RGB", {{48, 13, 0}}},
          {"DVI", {{48, 14, 0}}}}},
        {9,
         {{"VGA", {{161, 1, 1}}}, {"VGA2", {{161, 1, 3}}}, {"DVI", {{161, 1, 2}}}, {"AV2", {{161, 1, 4}}}}},
    };
    SetClientSize(400, 300);
    wall->BuildScreens(2, 2, true);
    wall->bPopupMenu = true;
    for (const Case& c : cases) {
        // The grid is not rebuilt after the change; the wall has to look the protocol up when the
        // button is pressed.
        Settings().SetGroupProtocol(2, c.protocol);
        std::vector<QString> labels;
        for (const Item& item : c.items)
            labels.push_back(QString::fromLatin1(item.label));
        for (size_t k = 0; k < c.items.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << " item " << c.items[k].label);
            host.sent.clear();
            // Compared with an optional, so a press that shows no menu fails here too.
            EXPECT_EQ(labels, RightClick(static_cast<int>(k)));
            if (c.items[k].bytes) {
                const auto& bytes = *c.items[k].bytes;
                EXPECT_EQ((std::vector<Sent>{{c.protocol, bytes[0], bytes[1], bytes[2]}}), host.sent);
            } else {
                EXPECT_TRUE(host.sent.empty());
            }
        }
        // Closing the menu sends nothing.
        host.sent.clear();
        RightClick(std::nullopt);
        EXPECT_TRUE(host.sent.empty());
    }
}

TEST_F(virtualWall, NoMenuWithoutInputCommandsOrWhenSwitchedOff)
{
    SetClientSize(400, 300);
    wall->BuildScreens(2, 2, true);
    wall->bPopupMenu = true;
    for (const int protocol : {0, 4, 5, 10, 28}) {
        Settings().SetGroupProtocol(2, protocol);
        EXPECT_FALSE(RightClick(0).has_value()) << "protocol " << protocol;
    }
    // Protocol 1 does have a menu, so only the switch can be what holds it back.
    Settings().SetGroupProtocol(2, 1);
    wall->bPopupMenu = false;
    EXPECT_FALSE(RightClick(0).has_value());
    // Never cleared in this test, so it covers every press above.
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(virtualWall, TheCommandTakesTheProtocolTheGroupHasWhenChosen)
{
    SetClientSize(400, 300);
    wall->BuildScreens(2, 2, true);
    wall->bPopupMenu = true;
    Settings().SetGroupProtocol(2, 6);
    // The group changes its protocol while the menu is open: "VIDEO" now sends protocol 7's
    // command.
    wall->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        // Index 3 is "VIDEO" in the menu built for protocol 6. In protocol 7 index 3 would be
        // "DVI" (32, 3, 0), so the expected 32, 0, 0 shows that the label decides and not the
        // position.
        Settings().SetGroupProtocol(2, 7);
        return menu.actions().value(3);
    });
    QTest::mousePress(wall, Qt::RightButton, {}, Centre(1, 1));
    EXPECT_EQ((std::vector<Sent>{{7, 32, 0, 0}}), host.sent);
}

}  // namespace
