// Windows the program took from the processor without opening them, under the operator's hand:
// one read at the connect, the processor's own window an open it refused falls to, and one of a
// scene called from the scene list. Each is clicked on its body, where it fills its cells, then
// restored from its window menu, by its caption's Restore button and by a double-click: it stays
// in the view where the processor has it, and nothing moves on the processor.
#include "ProgramFixture.h"

#include "scenes/ScenesBar.h"
#include "sources/SignalSourceTree.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/view/DeviceWindowRect.h"

#include <QMenu>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>

namespace pointertest {
namespace restoreafterclicktest {

// The demo wall's window over screens 1 and 2, and the window number the next open takes.
constexpr int kReadWindow = 0;
constexpr int kAdopted = 3;
// Screen 5 in wall pixels, where another station opened window 3 behind the program's back.
constexpr int kScreen5[4] = {1920, 1080, 3839, 2159};
constexpr int kWeatherMap = 3;
constexpr int kSceneId = 1;

// Where the wall has a window: wall pixels, placement lines and their fractions, view pixels.
struct Placement {
    CRect wall;
    tagCellSpan span;
    float frac[4] = {};
    CRect view;
    bool operator==(const Placement& o) const
    {
        return wall == o.wall && span == o.span && std::equal(std::begin(frac), std::end(frac), std::begin(o.frac)) &&
               view == o.view;
    }
};

std::ostream& operator<<(std::ostream& out, const CRect& rc)
{
    return out << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    return out << "wall " << p.wall << " lines " << p.span.nLeftLine << "," << p.span.nRightLine << ","
               << p.span.nTopLine << "," << p.span.nBottomLine << " fractions " << p.frac[0] << "," << p.frac[1] << ","
               << p.frac[2] << "," << p.frac[3] << " view " << p.view;
}

Placement PlacementOf(const tagWallWindow& w)
{
    Placement p{w.rcWall, w.span, {}, w.rcWindow};
    std::copy(std::begin(w.fFrac), std::end(w.fFrac), std::begin(p.frac));
    return p;
}

class restoreAfterClick : public ProgramFixture {
protected:
    const tagWallWindow* Find(int pos) const { return Wall().m_wall.FindWindow(pos, 0); }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }

    // Where the wall places window `pos` from the rectangle the processor lists for it.
    Placement OnProcessor(int pos)
    {
        const QJsonArray r = m_sim.Window(pos)[QStringLiteral("rect")].toArray();
        tagWallWindow item;
        item.rcWall = {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
        EXPECT_EQ(DeviceRectToWall(m_frame->m_PanelConfig[0], item.rcWall), DeviceRectFault::None);
        EXPECT_EQ(Wall().m_wall.PlaceFromWallRect(item, 0), 1);
        return PlacementOf(item);
    }

    // The middle of the window's body, on the screen: clear of its caption and its handles.
    QPoint Body(int pos) const
    {
        const CRect& rc = Find(pos)->rcWindow;
        return WallGlobal({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    // The window menu opened on the window's body and its Restore item clicked.
    void RestoreFromMenu(int pos)
    {
        QMenu* menu = RightClickForMenu(Body(pos), kWaitMs);
        ASSERT_NE(menu, nullptr)
            << "no window menu";
        QAction* restore = CWallContextMenus::FindAction(*menu, wallmenu::kRestoreWindow);
        ASSERT_NE(restore, nullptr);
        ASSERT_TRUE(restore->isEnabled());
        m_pointer.Click(menu->mapToGlobal(menu->actionGeometry(restore).center()));
    }

    // Each road on window `pos`: a click on its body fills it; the Restore sends the processor the
    // place it has, which stays, and the wall keeps the window there.
    void ClickAndRestoreOnEveryRoad(int pos)
    {
        struct Road {
            const char* name;
            std::function<void()> restore;
        };
        const Road roads[] = {
            {"the window menu's Restore", [&] { RestoreFromMenu(pos); }},
            {"the caption's Restore button",
             [&] {
                 const CRect& button = Find(pos)->rcBtnRestore;
                 m_pointer.Click(WallGlobal({(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
             }},
            {"a double-click", [&] { m_pointer.DoubleClick(Body(pos)); }},
        };
        for (const Road& road : roads) {
            SCOPED_TRACE(::testing::Message() << "window " << pos << ", restored by " << road.name);
            ASSERT_NE(Find(pos), nullptr);
            const Placement placed = OnProcessor(pos);
            const QJsonArray listed = m_sim.Windows(0);
            ASSERT_EQ(PlacementOf(*Find(pos)), placed) << "the wall has the window elsewhere than the processor";

            m_pointer.Click(Body(pos));
            ASSERT_EQ(Find(pos)->bFillGridFlag, 1) << "the click did not fill the window's cells";
            const int moves = Moves();
            road.restore();

            EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no restore sent";
            EXPECT_EQ(m_sim.Windows(0), listed);
            ASSERT_NE(Find(pos), nullptr) << "the window left the wall";
            EXPECT_EQ(PlacementOf(*Find(pos)), placed);
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        }
    }

    // Window `pos` opened on the processor as another station would open it: the program is not
    // told (the call goes round the wall, on the program's own link).
    void OpenBehindTheProgram(int pos, int input, const int rect[4])
    {
        tagWINCONTEXT own;
        own.nInput = input;
        own.nWindowId = pos;
        own.nLeft = rect[0];
        own.nTop = rect[1];
        own.nRight = rect[2];
        own.nBottom = rect[3];
        ASSERT_TRUE(HT_OpenWindow(g_lDeviceHandle, &own));
    }

    // The Lobby camera dragged from the source tree onto the empty screen 6.
    void DropLobbyCameraOnScreen6()
    {
        CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
        const QList<QTreeWidgetItem*> found =
            tree.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << "no Lobby camera in the source tree";
        const QPoint from = ItemCentre(tree, found.first());
        m_pointer.MoveTo(from, 4);
        m_pointer.Press();
        m_pointer.MoveTo(from + QPoint(40, 0), 8);
        ASSERT_TRUE(tree.IsDragging());
        m_pointer.MoveTo(ScreenCentre(6), 30);
        m_pointer.Release();
    }

    // The scene's row of the scene list double-clicked.
    void CallSceneFromTheList(int scene)
    {
        ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kScenesPage));
        CScenesBar& bar = m_frame->m_wndNavigationBar.m_wndScenesBar;
        int row = 0;
        while (row < bar.RowCount() && bar.RowSceneId(row) != scene)
            ++row;
        ASSERT_LT(row, bar.RowCount()) << "no row of scene " << scene;
        m_pointer.DoubleClick(ItemCentre(bar, bar.topLevelItem(row)));
    }
};

TEST_F(restoreAfterClick, AWindowTakenFromTheProcessorStaysWhereTheProcessorHasIt)
{
    {
        SCOPED_TRACE("read at the connect");
        ClickAndRestoreOnEveryRoad(kReadWindow);
    }
    {
        SCOPED_TRACE("the processor's own window a refused open falls to");
        ASSERT_NO_FATAL_FAILURE(OpenBehindTheProgram(kAdopted, kWeatherMap, kScreen5));
        ASSERT_EQ(Find(kAdopted), nullptr);
        // The open of that number is refused, and so are the move and the source change after it.
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_MoveWindowEx")));
        ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ChangeWindowSignalSource")));
        ASSERT_NO_FATAL_FAILURE(DropLobbyCameraOnScreen6());
        ASSERT_NE(Find(kAdopted), nullptr) << "the processor's window was not taken";
        ASSERT_EQ(Find(kAdopted)->rcWall, (CRect{kScreen5[0], kScreen5[1], kScreen5[2], kScreen5[3]}));
        ASSERT_EQ(m_sim.Window(kAdopted)[QStringLiteral("card")].toInt(), kWeatherMap);
        ClickAndRestoreOnEveryRoad(kAdopted);
    }
    {
        SCOPED_TRACE("of a scene called from the scene list");
        // The wall as it stands, kept as the scene by the processor and by the program.
        ASSERT_EQ(m_frame->SaveSceneToDevice(kSceneId, QStringLiteral("four"), nullptr, 1), 1);
        ASSERT_EQ(m_frame->SaveGroupScene(0, kSceneId, QStringLiteral("four"), 4), 1);
        const std::size_t windows = Wall().m_wall.windows[0].size();
        ASSERT_TRUE(m_sim.ResetCalls());
        ASSERT_NO_FATAL_FAILURE(CallSceneFromTheList(kSceneId));
        const int calls =
            m_sim.CallCount(QStringLiteral("HT_CallSceneByScrGroupID")) + m_sim.CallCount(QStringLiteral("HT_CallScene"));
        ASSERT_EQ(calls, 1) << "the scene was not called";
        ASSERT_EQ(Wall().m_wall.windows[0].size(), windows);
        ClickAndRestoreOnEveryRoad(kReadWindow);
    }
}

}  // namespace restoreafterclicktest
}  // namespace pointertest
