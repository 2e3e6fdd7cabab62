// The mixed-matrix dialog's source list in the operator's hands: a click on a mode radio makes the
// mode current, opening and closing an input follow its chosen radio, and what a drag released
// over the wall view and a double click hand to the view; its pictures, the picture a drag shows,
// the input commands and the other ways of filling it.
#include "SourceTreeFixture.h"
#include "app/OperatorNotice.h"
#include "frame/wall/FrameWallView.h"

#include "frame/sources/ViewSourceWall.h"
#include "platform/Profile.h"
#include "settings/NVPParaAdjust.h"
#include "sources/MixMatrixChanMap.h"
#include "sources/MonitorTree.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SourceTreeContext.h"
#include "sources/VGAtoYpbpr.h"
#include "sources/VgaChannelSetting.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/HitTestFixture.h"
#include "wall/view/WallPaintContext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTreeWidgetItemIterator>

#include <optional>

#include <tuple>

using sourcetest::Mode;
using sourcetest::Record;

namespace {

using Request = std::tuple<int, int, QString, int, QString, int>;

// A wall that records what the tree hands it instead of acting on it. Drops and source changes go
// to separate lists, so a test can tell which way a request came. Each is stored as channel,
// source type, source name, bShowModeName, mode name and mode; the fourth value is kept as a
// number because a double click passes more than 0 or 1 in it.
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
    // Builds the tree and the wall as shown widgets, because the tests click and release at real
    // pixel positions. The context is set before the tree is made and filled, and the inputs
    // appear in the order 3, 9, 2.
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
        // Names are looked up in ctx when the tree asks for them, so the fixture has to outlive
        // the call that uses this function.
        content.nameOf = [this](int channel, QString* name) { return ctx.SourceName(1, 0, channel, name); };
        ASSERT_EQ(tree.CreateTree(&host, CSignalSourceMixMatrixTree::kControlId), 1);
        tree.FillInputs(content);
        host.resize(250, 400);
        tree.resize(250, 400);
        // A mode inside a closed input has no visible rectangle, so ClickOn could not hit it
        // without this.
        tree.expandAll();
        host.show();
        for (int panel = 0; panel < 4; ++panel)
            wallContext.panelConfig[panel] = walltest::PlainConfig(4, 2, 1);
        wall.SetPaintContext(&paint);
        wall.setGeometry(400, 0, 800, 500);
        wall.show();
        // Lets the pending show and layout events run, so that the positions the tests compute are
        // the final ones.
        QCoreApplication::processEvents();
    }
    // Takes the fixture's paint context away from the wall before the members are destroyed.
    void TearDown() override { wall.SetPaintContext(nullptr); }

    // Finds a node by its item data. An input carries its channel number and a mode carries
    // channel * 256 + mode, so mode 6 of input 3 is 774. A missing node fails the test and gives
    // null.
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
    // Sends a real mouse click through the viewport, so the tree's own event handling runs and not
    // just a handler called by hand.
    void ClickOn(quint32 data)
    {
        QTreeWidgetItem* item = Item(data);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    }
    // Gives -1 when no mode was ever recorded for the channel, which keeps that apart from a
    // recorded mode 0. The count is asked first because indexing the map would insert an entry.
    int Current(int channel) { return ctx.currentModes[0].count(channel) ? ctx.currentModes[0][channel] : -1; }
    // A screen position over the wall, as the drag methods take global coordinates.
    QPoint OnWall() { return wall.viewport()->mapToGlobal(QPoint(200, 150)); }

    // Members are destroyed in reverse order, so the contexts declared first outlive the wall and
    // the tree that point to them.
    CSourceTreeContext ctx;
    CWallViewContext wallContext;
    CWallPaintContext paint;
    GestureRecordingWall wall{nullptr, &wallContext};
    CViewSourceWall sourceWall{&wall};
    QWidget host;
    // The tree is made a child of host but is itself a member. Declared after host, it is
    // destroyed first and leaves the parent's child list; the other way round, host would try to
    // delete it.
    CSignalSourceMixMatrixTree tree;
};

TEST_F(mix_source_tree, AClickedModeBecomesCurrentAndClosingResetsIt)
{
    ClickOn(3 * 256 + 6);
    EXPECT_EQ(Current(3), 6);
    // Closing the input resets its mode; opening it again takes the chosen radio's.
    Item(3)->setExpanded(false);
    // Closing records mode 0, not "none", while the radio of mode 6 stays chosen. That is why
    // opening the input brings back 6.
    EXPECT_EQ(Current(3), 0);
    Item(3)->setExpanded(true);
    EXPECT_EQ(Current(3), 6);

    // Processors other than 2 and 4 keep their modes on a click.
    ctx.nProcessorType = 5;
    // Under type 5 the click on mode 5 leaves the recorded mode at 6.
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
        // Emptied for each case, so that the size check below counts the drops of this drag alone.
        wall.drops.clear();
        ASSERT_TRUE(tree.OnBeginDrag(Item(c.item)));
        tree.OnLButtonUp(OnWall());
        EXPECT_FALSE(tree.IsDragging());
        ASSERT_EQ(wall.drops.size(), 1u) << c.item;
        EXPECT_EQ(wall.drops[0], c.drop) << c.item;
    }
    // Dragging mode 5 of input 3 also made it the current mode, without any click on its radio.
    EXPECT_EQ(Current(3), 5);

    // Type 5 finds the screen only; type 3 starts no drag.
    wall.drops.clear();
    ctx.nProcessorType = 5;
    // Under type 5 the drag does begin, so the empty drop list comes from the release. Under type
    // 3 the begin itself is refused.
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
    // The wall is 800 by 400 pixels in 4 columns and 2 rows, which makes cells of 200 by 200. The
    // window at {100, 50, 300, 250} fills the first of them. The grid is rebuilt after the
    // geometry is set, since it depends on it.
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

    // The double click works on the current item; the point passed to it is empty and does not
    // choose the node.
    tree.setCurrentItem(Item(9 * 256 + 2));
    tree.OnLButtonDblClk(QPoint());
    tree.setCurrentItem(Item(2));
    tree.OnLButtonDblClk(QPoint());
    ASSERT_EQ(wall.changes.size(), 2u);
    // For a mode, the fourth value carries the node's item data, here 9 * 256 + 2 = 2306, and the
    // mode name stays empty. A drag of a mode does the reverse: it passes 0 there and fills in the
    // name. For an input both ways pass 0 and no name.
    EXPECT_EQ(wall.changes[0], Request(9, 9, QStringLiteral("Quad"), 9 * 256 + 2, QString(), 2));
    EXPECT_EQ(wall.changes[1], Request(2, 2, QStringLiteral("DVI"), 0, QString(), 0));
    // As with a drag, the mode handed over becomes the input's current one.
    EXPECT_EQ(Current(9), 2);

    // The window is still selected and the item still current, so the login is the only thing that
    // differs from the double click before.
    walltest::LogInOperator(wallContext, wall, 1, 0, {});
    tree.OnLButtonDblClk(QPoint());
    EXPECT_EQ(wall.changes.size(), 2u) << "a user who may not act changes nothing";
}

// ---- Pictures ----------------------------------------------------------------------------------

class mixTreePictures : public mix_source_tree {};

// Tells whether one picture of the strip is fully transparent. Picture n covers the 32 pixels from
// x = n * 32, so picture 8 starts at 256. The cell is converted to a format with alpha first, so
// that the alpha of each pixel can be read.
bool MixTreeCellIsBlank(const QImage& strip, int index)
{
    const QImage cell = strip.copy(index * 32, 0, 32, 16).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (qAlpha(cell.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Inputs and radios take bitmap 316's pictures, which the monitor tree shares.
TEST_F(mixTreePictures, InputsAndRadiosShowTheirPicturesOfTheSharedStrip)
{
    const QImage strip = DrawMonitorTreeBitmap();
    // The size has to be right before the cells are looked at: a copy from beyond the image's edge
    // is transparent too and would pass as a blank cell.
    ASSERT_EQ(strip.size(), QSize(kMonitorTreeBitmapImages * 32, 16));
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 37, 38, 39, 40, 41, 59,
                      60, 93, 94, 95, 96, CMonitorTree::kImageGroup, CMonitorTree::kImageMatrix,
                      CMonitorTree::kImageInput, CMonitorTree::kImageRoot})
        EXPECT_FALSE(MixTreeCellIsBlank(strip, index)) << index;
    // These are the first and last cells of the three gaps between the drawn pictures checked
    // above: 20 to 36, 42 to 58 and 61 to 92.
    for (int index : {20, 36, 42, 58, 61, 92})
        EXPECT_TRUE(MixTreeCellIsBlank(strip, index)) << index;
    // With and without signal are told apart.
    EXPECT_NE(strip.copy(8 * 32, 0, 32, 16), strip.copy(18 * 32, 0, 32, 16));

    // Input 4 (type 4) with signal, input 6 without; input 9 lists its quarters, quarter 2's bit
    // set in its mask.
    ctx.sources[0] = {Record(4, 4, 1), Record(6, 4, 0), Record(9, 9, 1, 0x2)};
    ctx.sourceNames[4] = QStringLiteral("HDMI");
    ctx.sourceNames[6] = QStringLiteral("HDMI 2");
    // This fill takes the inputs and names from the context just changed, not from the content
    // SetUp passed in. The quarters of input 9 still come from the cut modes set there.
    tree.FillTree(0);
    const struct {
        quint32 data;
        int image;
    } cases[] = {{4, 8}, {6, 18}, {9, 7}, {9 * 256 + 1, 93}, {9 * 256 + 2, 95}};
    // Signal decides between pictures 8 and 18 for two inputs of the same type. With mask 0x2 only
    // the second bit is set, so quarter 1 gets 93 and quarter 2 gets 95.
    for (const auto& c : cases) {
        QTreeWidgetItem* item = Item(c.data);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(item), c.image) << c.data;
    }
    EXPECT_EQ(tree.GetImageList().GetCount(), kMonitorTreeBitmapImages);
    EXPECT_FALSE(Item(4)->icon(0).isNull());
}

// The channel map dialog makes its list with CreateTree: over its client area, at most 250 wide.
TEST_F(mixTreePictures, TheChannelMapDialogMakesItsListNarrowWithItsId)
{
    class MapContext : public IMixMatrixChanMapContext {
    public:
        explicit MapContext(const CSourceTreeContext& source) : m_source(source) {}
        std::vector<tagSourceRecord> Sources() const override { return m_source.sources[0]; }
        std::vector<tagMixOutput> LogPhyMap() const override { return {}; }
        // Hands the caller a new context of its own under type 5. No cut modes are copied into it.
        std::unique_ptr<ISourceTreeContext> MakeSourceTreeContext() override
        {
            auto made = std::make_unique<CSourceTreeContext>();
            made->nProcessorType = 5;
            made->sources[0] = m_source.sources[0];
            made->sourceNames = m_source.sourceNames;
            return made;
        }

    private:
        // Only a reference is held, so the fixture's context must outlive the dialog's context.
        const CSourceTreeContext& m_source;
    };
    MapContext context(ctx);
    CMixMatrixChanMap dialog(context);
    // At 900 pixels the dialog is wider than kMaxWidth, so the width check below tests the limit
    // and not just the size of the client area.
    dialog.resize(900, 420);
    CSignalSourceMixMatrixTree* list = dialog.Tree();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CSignalSourceMixMatrixTree::kControlId), list);
    EXPECT_LE(list->width(), CSignalSourceMixMatrixTree::kMaxWidth);
    EXPECT_EQ(list->topLevelItemCount(), 3);
    EXPECT_FALSE(list->GetImageList().IsEmpty());
}

// ---- The drag's picture and the mixed matrix's release ---------------------------------------

class mixTreeDrag : public mix_source_tree {};

TEST_F(mixTreeDrag, ThePictureFollowsThePointerAndAReleaseOverTheTreeStillDrops)
{
    QTreeWidgetItem* dvi = Item(2);
    // The label's centre is turned into a screen position, because the drag compares and moves in
    // global coordinates.
    const QPoint from = tree.viewport()->mapToGlobal(tree.GetLabelRect(dvi).center());
    ASSERT_TRUE(tree.OnBeginDrag(dvi, from));
    ASSERT_NE(tree.DragImage(), nullptr);
    EXPECT_TRUE(tree.DragImage()->isVisible());
    // The picture's corner stays 4 pixels left of and above the pointer, at the start and after
    // each move.
    EXPECT_EQ(tree.DragImage()->pos(), from - QPoint(4, 4));
    tree.OnDragMove(OnWall());
    EXPECT_EQ(tree.DragImage()->pos(), OnWall() - QPoint(4, 4));
    // Over a node of the tree the dragged node shows as drop target.
    const QPoint overTree = tree.viewport()->mapToGlobal(tree.GetLabelRect(Item(3)).center());
    tree.OnDragMove(overTree);
    // The mark is on the dragged node, although the pointer is over input 3.
    EXPECT_NE(dvi->background(0).style(), Qt::NoBrush);

    // The release point lies over the tree and not over the wall, and the drop is still handed on.
    // The picture and the mark must both be gone afterwards.
    tree.OnLButtonUp(overTree);
    EXPECT_EQ(tree.DragImage(), nullptr);
    EXPECT_EQ(dvi->background(0).style(), Qt::NoBrush);
    ASSERT_EQ(wall.drops.size(), 1u);
    EXPECT_EQ(wall.drops[0], Request(2, 2, QStringLiteral("DVI"), 0, QString(), 0));

    // A type without a drag of its own shows no picture.
    ctx.nProcessorType = 3;
    // A refused begin must not leave a picture behind, as no release would follow to remove it.
    EXPECT_FALSE(tree.OnBeginDrag(dvi, from));
    EXPECT_EQ(tree.DragImage(), nullptr);
}

// On the mixed matrix a release only finds the screen under the pointer: no drop, no switch.
TEST_F(mixTreeDrag, AMixedMatrixReleaseFindsTheScreenAndChangesNothing)
{
    // A simulated processor is connected so that a switch command, if one were sent, would show in
    // its call count.
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-korvath.json")));
    testsupport::ProcessorLink link(sim.TcpPort("processor"));
    ASSERT_TRUE(link.Connected());
    tagPanelGeometry& geo = wall.m_wall.geometry[0];
    geo.nCols = 4;
    geo.nRows = 2;
    geo.rcWall = {100, 50, 900, 450};
    wall.m_wall.RebuildGrid(0);
    ctx.nProcessorType = 5;
    ctx.mixRecords = {sourcetest::Mix(2, 2)};
    tagMixOutput output;
    output.nLogical = 2;
    output.nPhysical = 1;
    // All eight screens are given the same output, so whichever screen the hit test finds has one,
    // and a missing output cannot be why nothing is switched.
    for (int screen = 1; screen <= 8; ++screen)
        ctx.logicalOutputs[screen] = output;

    // Viewport point (150, 100) lies in the first cell, which spans 100 to 300 across and 50 to
    // 250 down, hence screen 1. Point (20, 20) further below is left of and above the wall, so it
    // finds no screen.
    const QPoint cell = wall.viewport()->mapToGlobal(QPoint(150, 100));
    int screen = 0;
    int second = -1;
    ASSERT_EQ(tree.HitTestWallScreen(cell, 0, &screen, &second), 1);
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(second, 0);
    const QPoint outside = wall.viewport()->mapToGlobal(QPoint(20, 20));
    EXPECT_EQ(tree.HitTestWallScreen(outside, 0, &screen, &second), 0);

    // Cleared after the setup, so that the count at the end covers the two releases alone.
    ASSERT_TRUE(sim.ResetCalls());
    // Each release that changed nothing tells why.
    std::vector<int> told;
    // The handler is global and refers to the local list, so the previous one is put back before
    // the test ends. Other notices are ignored, and a notice marked as succeeded is recorded as
    // -1, which would break the comparison.
    const OperatorNoticeHandler previous =
        SetOperatorNoticeHandler([&told](const tagOperatorNotice& notice, bool bSucceeded) {
            if (notice.failure == DeviceFailure::DropOpenedNothing)
                told.push_back(bSucceeded ? -1 : notice.args.value(0).toInt());
        });
    for (const QPoint& at : {cell, outside}) {
        ASSERT_TRUE(tree.OnBeginDrag(Item(2), at));
        tree.OnLButtonUp(at);
        EXPECT_EQ(tree.DragImage(), nullptr);
    }
    SetOperatorNoticeHandler(previous);
    const int notByDrop = static_cast<int>(DropOutcome::NotByDrop);
    // One entry for each release: the one over a screen and the one outside the wall give the same
    // reason.
    EXPECT_EQ(told, (std::vector<int>{notByDrop, notByDrop})) << "a release that changed nothing was not told";
    EXPECT_TRUE(wall.drops.empty());
    EXPECT_EQ(sim.CallCount(QStringLiteral("KORVATHS_500_SwithChannel")), 0);
}

// ---- Input commands ----------------------------------------------------------------------------

class mixTreeCommands : public mix_source_tree {
protected:
    // The base class builds the tree first, then come the prompt texts the commands look up by
    // number. The processor link is made last, since its port is known only once the simulation
    // has started.
    void SetUp() override
    {
        mix_source_tree::SetUp();
        ctx.strings[1031] = QStringLiteral("当前通道不是VGA信号源!!");
        ctx.strings[1033] = QStringLiteral("当前通道不是DVI信号源!!");
        ctx.strings[1034] = QStringLiteral("更新通道的EDIT信息成功!!");
        appDir.emplace(folder.Path());
        ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-korvath.json")));
        link = std::make_unique<testsupport::ProcessorLink>(sim.TcpPort("processor"));
        ASSERT_TRUE(link->Connected());
    }
    void Select(quint32 data) { tree.setCurrentItem(Item(data)); }

    // The order of these members matters when they go: the link is closed before the simulation
    // ends, and the application folder is switched back before the temporary folder is removed.
    testsupport::TempFolder folder;
    std::optional<testsupport::ScopedAppDir> appDir;
    testsupport::SimProcess sim;
    std::unique_ptr<testsupport::ProcessorLink> link;
    testsupport::PromptRecorder prompts{true};
};

// What each command does to the selected input, by its source type and the processor type: the
// dialog it opens (with what it shows of the input) or the prompt it gives; "" for nothing.
TEST_F(mixTreeCommands, EachCommandByTheInputsTypeAndTheProcessor)
{
    ctx.sources[0].push_back(Record(5, 3));
    ctx.sources[0].push_back(Record(7, 10));
    ctx.sourceNames[5] = QStringLiteral("SDI");
    ctx.sourceNames[7] = QStringLiteral("Video");
    // The two added inputs appear only after a new fill; without it Item would not find 5 and 7.
    tree.FillTree(0);
    // A command on a mode acts on the mode's input, so 3 * 256 + 6 opens the same dialog as input
    // 3. A wrong source type brings a prompt for some commands and silence for others: 33120 does
    // nothing for input 2, and nothing for input 9 under type 4.
    const struct {
        int command;
        quint32 item;
        int processor;
        QString result;
    } cases[] = {
        {33067, 3, 5, QStringLiteral("CVGAtoYpbpr ID: 3")},
        {33067, 3 * 256 + 6, 5, QStringLiteral("CVGAtoYpbpr ID: 3")},
        {33067, 2, 5, QStringLiteral("当前通道不是VGA信号源!!")},
        {33010, 3, 4, QStringLiteral("CVgaChannelSetting")},
        {33010, 9, 4, QStringLiteral("当前通道不是VGA信号源!!")},
        {33029, 5, 5, QStringLiteral("当前通道不是DVI信号源!!")},
        {33120, 9, 5, QStringLiteral("CNVPParaAdjust 9")},
        {33120, 7, 5, QStringLiteral("CNVPParaAdjust 7")},
        {33120, 9, 4, QString()},
        {33120, 2, 5, QString()},
        {33021, 3, 5, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on " << c.item << " under type " << c.processor);
        ctx.nProcessorType = c.processor;
        // Earlier prompts are dropped, or they would be joined into this case's result.
        prompts.Forget();
        QString opened;
        testsupport::ModalScript script;
        // Accepts whichever dialog opens, notes its class and what it shows of the input, and
        // rejects it so that OnCommand can return. If none opens, the text stays empty and the
        // prompts are compared instead.
        script.Then<QDialog>([&](QDialog* d) {
            opened = QString::fromLatin1(d->metaObject()->className());
            if (auto* ypbpr = qobject_cast<CVGAtoYpbpr*>(d))
                opened += QLatin1Char(' ') + ypbpr->findChild<QLabel*>(QStringLiteral("id1509"))->text();
            if (auto* video = qobject_cast<CNVPParaAdjust*>(d))
                opened += QStringLiteral(" %1").arg(video->nChannel);
            d->reject();
        });
        Select(c.item);
        tree.OnCommand(c.command);
        const QString result = !opened.isEmpty() ? opened : prompts.Texts().join(QLatin1Char('|'));
        EXPECT_EQ(result, c.result);
    }
    // Without a selection nothing runs.
    tree.setCurrentItem(nullptr);
    prompts.Forget();
    tree.OnCommand(33067);
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// The EDID file the operator picks lands on the simulated processor's input.
TEST_F(mixTreeCommands, TheEdidUpdateWritesTheFileToTheInput)
{
    // One line of the dump: a row label, a bar and 16 bytes. Sixteen such lines follow the three
    // heading lines, which makes 256 bytes. Only these bytes may reach the input, so the heading
    // and the labels have to be skipped.
    const QByteArray row = "00 | 00 FF FF FF FF FF FF 00 4C 2D 10 70 01 02 03 04\n";
    QByteArray text = "EDID BYTES:\n0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n------------\n";
    for (int i = 0; i < 16; ++i)
        text += row;
    ASSERT_TRUE(folder.Write("edid/panel.dat", text));
    ctx.nProcessorType = 5;
    ctx.sources[0] = {Record(1, 2)};
    ctx.sourceNames = {{1, QStringLiteral("HDMI-1")}};
    tree.FillTree(0);

    // The cancelled round comes first, because once a file has been written the input would report
    // it as present in either case.
    for (const bool bChoose : {false, true}) {
        testsupport::ModalScript script;
        script.Then<QFileDialog>([&](QFileDialog* d) {
            if (!bChoose) {
                d->reject();
                return;
            }
            d->selectFile(folder.File(QStringLiteral("edid/panel.dat")));
            // QFileDialog makes accept protected, while it is public in QDialog, so the call goes
            // through the base class and still reaches the override.
            static_cast<QDialog*>(d)->accept();
        });
        Select(1);
        tree.OnCommand(CSignalSourceMixMatrixTree::ID_EDID_UPDATE);
        EXPECT_EQ(script.Done(), 1);
        // A cancelled file dialog writes nothing.
        EXPECT_EQ(sim.Edid(1).value(QStringLiteral("present")).toBool(), bChoose);
    }
    // The 16 bytes of one line repeated 16 times, as 512 upper-case hexadecimal digits.
    EXPECT_EQ(sim.Edid(1).value(QStringLiteral("edid")).toString(),
              QString::fromLatin1(QByteArray::fromHex("00FFFFFFFFFFFF004C2D107001020304").repeated(16).toHex().toUpper()));
    // A single prompt for both rounds: the cancelled one reports nothing.
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("更新通道的EDIT信息成功!!")});
}

// ---- The other fills ---------------------------------------------------------------------------

class mixTreeOtherFills : public mix_source_tree {};

// Numbered inputs as many as the controllers' setting.ini says, within what a channel holds.
TEST_F(mixTreeOtherFills, NumberedInputsFromTheCardCount)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    ctx.strings[CSignalSourceMixMatrixTree::kCardInputString] = QStringLiteral("信号源");
    const struct {
        const char* file;  // null: no file
        // A missing file and a missing key both give 10 inputs. A count that is too large is cut
        // to 255, while text and negative numbers give none.
        int count;
    } cases[] = {{"[MEDIACARDS]\nCOUNT=3\n", 3}, {nullptr, 10}, {"[MEDIACARDS]\n", 10},
                 {"[MEDIACARDS]\nCOUNT=100000\n", 255}, {"[MEDIACARDS]\nCOUNT=many\n", 0},
                 {"[MEDIACARDS]\nCOUNT=-4\n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // The file of the previous case is removed, as the case without a file would otherwise
        // find it.
        QFile::remove(folder.File("Controllers/Config/setting.ini"));
        if (c.file)
            ASSERT_TRUE(folder.Write("Controllers/Config/setting.ini", c.file));
        // Profile values are cached, so without this a case could still see the count of the file
        // before it.
        platform::DropProfileCache();
        tree.FillFromCardCount();
        // Stops here on a wrong count, because the loop below would then ask for items that do not
        // exist.
        ASSERT_EQ(tree.topLevelItemCount(), c.count);
        for (int n = 1; n <= c.count; ++n) {
            const QTreeWidgetItem* item = tree.topLevelItem(n - 1);
            EXPECT_EQ(item->text(0), QStringLiteral("信号源 %1").arg(n));
            EXPECT_EQ(CTreeOptionsCtrl::GetItemData(item), static_cast<quint32>(n));
            EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(item), 0);
        }
    }
}

TEST_F(mixTreeOtherFills, LimitedModesOnlyOnTypesTwoAndThree)
{
    ctx.cutModes[0][2].vecModes = {Mode(5, u"A"), Mode(6, u"B"), Mode(7, u"C"), Mode(8, u"D"), Mode(9, u"E")};
    tagSourceTreeContent content;
    content.sources = {Record(2, 2)};
    content.pModes = &ctx.cutModes[0];
    content.nameOf = [](int, QString* name) {
        *name = QStringLiteral("DVI");
        return true;
    };
    // Five modes are available, but types 2 and 3 list only the first three, with item data 517,
    // 518 and 519. Types 4 and 5 list none.
    for (const auto& [processor, modes] : {std::pair{2, 3}, {3, 3}, {4, 0}, {5, 0}}) {
        // The type in the content decides here; the context's own type stays 4 throughout.
        content.nProcessorType = processor;
        // Filling again replaces the input and the modes added in the previous round, so each type
        // starts from one input without children.
        tree.FillInputs(content);
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        tree.AddModeItemsLimited(tree.topLevelItem(0), content.sources[0], 5, content);
        ASSERT_EQ(tree.topLevelItem(0)->childCount(), modes) << processor;
        for (int i = 0; i < modes; ++i)
            EXPECT_EQ(CTreeOptionsCtrl::GetItemData(tree.topLevelItem(0)->child(i)), 2u * 256 + 5 + i);
    }
}

// Relabelling takes each input's name in the language; an unnamed input keeps its text.
TEST_F(mixTreeOtherFills, RelabelledInTheLanguageGiven)
{
    class LanguageNames : public CSourceTreeContext {
    public:
        bool SourceName(int, int language, int channel, QString* name) const override
        {
            // Input 9 has no name in this context, so relabelling has nothing to put in place of
            // its text.
            if (channel == 9)
                return false;
            *name = (language == 2 ? QStringLiteral("SignalSource%1") : QStringLiteral("信号源%1")).arg(channel);
            return true;
        }
    } names;
    names.sources[0] = ctx.sources[0];
    tree.SetContext(&names);
    // The first fill names all three inputs, input 9 included, so there is an old text for it to
    // keep.
    tree.FillInputs([&] {
        tagSourceTreeContent content;
        content.sources = names.sources[0];
        content.nameOf = [](int channel, QString* name) {
            *name = QStringLiteral("信号源%1").arg(channel);
            return true;
        };
        return content;
    }());
    tree.RelabelInputs(2);
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    // The order is that of the source list: 3, 9, 2. Only the middle one still has the text of the
    // first fill.
    EXPECT_EQ(texts, (QStringList{"SignalSource3", "信号源9", "SignalSource2"}));
    // The local context ends with this test while the tree lives on in the fixture, so the tree is
    // pointed back at the fixture's context first.
    tree.SetContext(&ctx);
}

}  // namespace
