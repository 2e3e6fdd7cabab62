// The mixed-matrix dialog's source list in the operator's hands: a click on a mode radio makes the
// mode current, opening and closing an input follow its chosen radio, and what a drag released
// over the wall view and a double click hand to the view.
#include "SourceTreeFixture.h"
#include "frame/wall/FrameWallView.h"

#include "frame/sources/ViewSourceWall.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SourceTreeContext.h"
#include "wall/HitTestFixture.h"
#include "wall/view/WallPaintContext.h"

#include <QCoreApplication>
#include <QTreeWidgetItemIterator>

#include <tuple>

using sourcetest::Mode;
using sourcetest::Record;

namespace {

using Request = std::tuple<int, int, QString, int, QString, int>;

class GestureRecordingWall : public CFrameWallView {
public:
    using CFrameWallView::CFrameWallView;
    std::vector<Request> drops;
    std::vector<Request> changes;

    int DropSourceOnWall(tagDropRequest r, const CPoint&) override
    {
        drops.emplace_back(r.nChannel, r.nSourceType, r.strSourceName, r.bShowModeName, r.strModeName, r.nMode);
        return 0;
    }
    int ChangeWindowSource(tagDropRequest r) override
    {
        changes.emplace_back(r.nChannel, r.nSourceType, r.strSourceName, r.bShowModeName, r.strModeName, r.nMode);
        return 0;
    }
};

// Input 3 (a VGA input, type 1) lists its modes 5 and 6; input 9 (type 9) its quarters 1 and 2;
// input 2 (type 2) none.
class mix_source_tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx.nProcessorType = 4;
        ctx.sources[0] = {Record(3, 1), Record(9, 9), Record(2, 2)};
        ctx.cutModes[0][3].vecModes = {Mode(5, u"Left"), Mode(6, u"Right")};
        ctx.cutModes[0][9].vecModes = {Mode(1, u"Q1"), Mode(2, u"Q2")};
        ctx.sourceNames = {{3, QStringLiteral("VGA")}, {9, QStringLiteral("Quad")}, {2, QStringLiteral("DVI")}};
        ctx.pWall = &sourceWall;
        tree.SetContext(&ctx);
        tagSourceTreeContent content;
        content.sources = ctx.sources[0];
        content.pModes = &ctx.cutModes[0];
        content.nameOf = [this](int channel, QString* name) { return ctx.SourceName(1, 0, channel, name); };
        ASSERT_EQ(tree.CreateTree(&host, CSignalSourceMixMatrixTree::kControlId), 1);
        tree.FillInputs(content);
        host.resize(250, 400);
        tree.resize(250, 400);
        tree.expandAll();
        host.show();
        for (int panel = 0; panel < 4; ++panel)
            wallContext.panelConfig[panel] = walltest::PlainConfig(4, 2, 1);
        wall.SetPaintContext(&paint);
        wall.setGeometry(400, 0, 800, 500);
        wall.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { wall.SetPaintContext(nullptr); }

    QTreeWidgetItem* Item(quint32 data)
    {
        QTreeWidgetItemIterator it(&tree);
        for (; *it; ++it) {
            if (CTreeOptionsCtrl::GetItemData(*it) == data)
                return *it;
        }
        ADD_FAILURE() << std::hex << data;
        return nullptr;
    }
    void ClickOn(quint32 data)
    {
        QTreeWidgetItem* item = Item(data);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }
    int Current(int channel) { return ctx.currentModes[0].count(channel) ? ctx.currentModes[0][channel] : -1; }
    QPoint OnWall() { return wall.viewport()->mapToGlobal(QPoint(200, 150)); }

    CSourceTreeContext ctx;
    CWallViewContext wallContext;
    CWallPaintContext paint;
    GestureRecordingWall wall{nullptr, &wallContext};
    CViewSourceWall sourceWall{&wall};
    QWidget host;
    CSignalSourceMixMatrixTree tree;
};

TEST_F(mix_source_tree, AClickedModeBecomesCurrentAndClosingResetsIt)
{
    ClickOn(3 * 256 + 6);
    EXPECT_EQ(Current(3), 6);
    // Closing the input resets its mode; opening it again takes the chosen radio's.
    Item(3)->setExpanded(false);
    EXPECT_EQ(Current(3), 0);
    Item(3)->setExpanded(true);
    EXPECT_EQ(Current(3), 6);

    // Processors other than 2 and 4 keep their modes on a click.
    ctx.nProcessorType = 5;
    ClickOn(3 * 256 + 5);
    EXPECT_EQ(Current(3), 6);
}

// A mode dragged to the wall drops its input in that mode, an input its whole picture; the mode
// names come from the context.
TEST_F(mix_source_tree, ADragHandsTheInputOrModeToTheWall)
{
    struct Case {
        quint32 item;
        Request drop;
    };
    const Case cases[] = {
        {3 * 256 + 5, {3, 1, QStringLiteral("VGA"), 0, QStringLiteral("Left"), 5}},
        {2, {2, 2, QStringLiteral("DVI"), 0, QString(), 0}},
        {9, {9, 9, QStringLiteral("Quad"), 0, QString(), 0}},
    };
    for (const Case& c : cases) {
        wall.drops.clear();
        ASSERT_TRUE(tree.OnBeginDrag(Item(c.item)));
        tree.OnLButtonUp(OnWall());
        EXPECT_FALSE(tree.IsDragging());
        ASSERT_EQ(wall.drops.size(), 1u) << c.item;
        EXPECT_EQ(wall.drops[0], c.drop) << c.item;
    }
    EXPECT_EQ(Current(3), 5);

    // Type 5 finds the screen only; type 3 starts no drag.
    wall.drops.clear();
    ctx.nProcessorType = 5;
    ASSERT_TRUE(tree.OnBeginDrag(Item(2)));
    tree.OnLButtonUp(OnWall());
    ctx.nProcessorType = 3;
    EXPECT_FALSE(tree.OnBeginDrag(Item(2)));
    EXPECT_TRUE(wall.drops.empty());
    // A release with no drag under way drops nothing.
    ctx.nProcessorType = 4;
    tree.OnLButtonUp(OnWall());
    EXPECT_TRUE(wall.drops.empty());
}

// A double click changes the selected window's source, only where the operator may act.
TEST_F(mix_source_tree, ADoubleClickChangesTheSelectedWindow)
{
    tagPanelGeometry& geo = wall.m_wall.geometry[0];
    geo.nCols = 4;
    geo.nRows = 2;
    geo.rcWall = {100, 50, 900, 450};
    wall.m_wall.RebuildGrid(0);
    tagWallWindow window;
    window.nPos = 1;
    window.rcWindow = {100, 50, 300, 250};
    window.bSelected = 1;
    wall.m_wall.windows[0].push_back(window);
    walltest::LogInOperator(wallContext, wall, 0, 0, {});

    tree.setCurrentItem(Item(9 * 256 + 2));
    tree.OnLButtonDblClk(QPoint());
    tree.setCurrentItem(Item(2));
    tree.OnLButtonDblClk(QPoint());
    ASSERT_EQ(wall.changes.size(), 2u);
    EXPECT_EQ(wall.changes[0], Request(9, 9, QStringLiteral("Quad"), 9 * 256 + 2, QString(), 2));
    EXPECT_EQ(wall.changes[1], Request(2, 2, QStringLiteral("DVI"), 0, QString(), 0));
    EXPECT_EQ(Current(9), 2);

    walltest::LogInOperator(wallContext, wall, 1, 0, {});
    tree.OnLButtonDblClk(QPoint());
    EXPECT_EQ(wall.changes.size(), 2u) << "a user who may not act changes nothing";
}

}  // namespace
