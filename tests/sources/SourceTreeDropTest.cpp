// Inputs of the signal-source tree reaching the wall: what a drag released over the wall view and
// a double-click hand to the view, which gestures are refused, and on the mixed matrix the
// switch the simulated processor makes; one real drag through the frame opens a window on the
// simulator.
#include "SourceTreeFixture.h"
#include "frame/wall/FrameWallView.h"

#include "devices/contrl/Contrl.h"
#include "frame/sources/ViewSourceWall.h"
#include "link/ConnectFixture.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "wall/SendDropFixture.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

#include <memory>
#include <optional>
#include <tuple>

using namespace sourcetest;

namespace {

// What a request carries, comparable.
using Request = std::tuple<int, int, QString, int, QString, int>;

Request Of(const tagDropRequest& r)
{
    return {r.nChannel, r.nSourceType, r.strSourceName, r.bShowModeName, r.strModeName, r.nMode};
}

// A wall view that records the drops and source changes handed to it.
class DropRecordingWall : public CFrameWallView {
public:
    using CFrameWallView::CFrameWallView;
    std::vector<Request> drops;
    std::vector<CPoint> dropPoints;
    std::vector<Request> changes;

    int DropSourceOnWall(tagDropRequest request, const CPoint& pt) override
    {
        drops.push_back(Of(request));
        dropPoints.push_back(pt);
        return 0;
    }
    int ChangeWindowSource(tagDropRequest request) override
    {
        changes.push_back(Of(request));
        return 0;
    }
};

// The tree at the screen's left and a wall view to its right, both shown: one panel of 4 x 2
// screens whose cells are 200 view pixels from (100, 50). The wall rectangle runs 3 pixels past
// the last column, a strip on no screen.
class TreeAndWall : public SourceTreeTest {
protected:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 50;
    static constexpr int kCell = 200;

    void SetUp() override
    {
        SourceTreeTest::SetUp();
        ctx.pWall = &sourceWall;
        for (int panel = 0; panel < 4; ++panel)
            wallContext.panelConfig[panel] = walltest::PlainConfig(4, 2, 1);
        wall.SetCommandContext(&commands);
        wall.SetPaintContext(&paint);
        host.setGeometry(0, 0, 320, 600);
        tree.setGeometry(0, 0, 320, 600);
        host.show();
        wall.setGeometry(500, 0, 1000, 600);
        wall.show();
        QCoreApplication::processEvents();
        tagPanelGeometry& geo = wall.m_wall.geometry[0];
        geo.nCols = 4;
        geo.nRows = 2;
        geo.rcWall = {kLeft, kTop, kLeft + 4 * kCell + 3, kTop + 2 * kCell};
        wall.m_wall.RebuildGrid(0);
    }

    void TearDown() override
    {
        m_link.reset();
        SourceTreeTest::TearDown();
    }

    // A point of the wall view, on the screen.
    QPoint Global(const CPoint& view) const { return wall.viewport()->mapToGlobal(QPoint(view.x, view.y)); }
    static CPoint Centre(int screen)
    {
        return {kLeft + ((screen - 1) % 4) * kCell + kCell / 2, kTop + ((screen - 1) / 4) * kCell + kCell / 2};
    }
    static CRect Cell(int screen)
    {
        const int c = (screen - 1) % 4;
        const int r = (screen - 1) / 4;
        return {kLeft + c * kCell, kTop + r * kCell, kLeft + (c + 1) * kCell, kTop + (r + 1) * kCell};
    }

    // The operator presses on the node and drags it to a point of the screen. Whether the drag
    // began.
    bool DragTo(QTreeWidgetItem* item, const QPoint& global)
    {
        Click(item);
        const bool began = tree.OnBeginDrag(item, tree.viewport()->mapToGlobal(tree.GetLabelRect(item).center()));
        tree.OnDragMove(global);
        tree.OnLButtonUp(global);
        return began;
    }

    // The node whose packed id is `data`; fails the test when there is none.
    QTreeWidgetItem* ItemOf(uint32_t data)
    {
        EXPECT_TRUE(tree.SelectItemByData(data)) << std::hex << data;
        return tree.SelectedItem();
    }

    // The splicing processor's inputs: 3 (two cut modes beyond the quarters), 7 (of type 13), 4
    // (a quad card with a quarter and a mode) and 9 in group "Desk" with one mode.
    void Splicing()
    {
        UseProcessor(4);
        ctx.sourceNames = {{3, "Camera 3"}, {7, "Audio 7"}, {4, "Quad 4"}, {9, "PC 9"}};
        ctx.sources[0] = {Record(3, 2), Record(7, 13), Record(4, 9), Record(9, 4)};
        ctx.cutModes[0][3].vecModes = {Mode(5, u"Left half"), Mode(6, u"Right half")};
        ctx.cutModes[0][4].vecModes = {Mode(2, u"Q2"), Mode(5, u"Centre")};
        ctx.cutModes[0][9].vecModes = {Mode(5, u"Left")};
        ctx.groups[1] = Group("Desk", {9});
        tree.FillTreeInputs();
        tree.expandAll();
    }

    // The mixed matrix against the simulator's Korvath 500: mix ids 7 (processor input 2) and 8
    // (input 3) named, the never-placed input 13 named by its running number 9. Screens 1..3
    // show outputs 1..3, screen 4 an output the processor does not have, screen 5 none; one
    // window per screen, numbered by its screen.
    void MixMatrix()
    {
        UseProcessor(5);
        ctx.sources[0] = {Record(2, 2), Record(3, 2), Record(13, 13)};
        ctx.mixRecords = {Mix(7, 2), Mix(8, 3)};
        ctx.mixNames = {{7, "Mix 7"}, {8, "Mix 8"}, {9, "Audio"}};
        for (int screen = 1; screen <= 3; ++screen)
            ctx.logicalOutputs[screen] = paint.logicalOutputs[screen] = Mix(screen, screen);
        ctx.logicalOutputs[4] = paint.logicalOutputs[4] = Mix(4, 99);
        paint.outputRecords2 = {{7, Mix(7, 2)}, {8, Mix(8, 3)}};
        commands.sources[0] = ctx.sources[0];
        for (int screen = 1; screen <= 8; ++screen) {
            tagWallWindow w;
            w.nPos = screen;
            w.rcWindow = Cell(screen);
            wall.m_wall.windows[0].push_back(w);
        }
        tree.FillTreeMixMatrix();

        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-korvath.json")));
        contrl::Timeouts t;
        t.nConnectMs = 2000;
        t.nSendMs = 1000;
        t.nReceiveMs = 1000;
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port(), t);
        ASSERT_TRUE(m_link->Connected());
        ctx.lDeviceHandle = m_link->Handle();
    }

    void UseProcessor(int type)
    {
        ctx.nProcessorType = type;
        wallContext.nProcessorType = type;
    }

    // The input the simulated processor shows on an output; 0 when it shows none.
    int InputOn(int output) const
    {
        tagSWITCH_CHANNEL channel;
        channel.nOutput = output;
        return KORVATHS_500_QueryInputOutputMap(ctx.lDeviceHandle, &channel) ? channel.nInput : 0;
    }
    std::vector<int> Outputs() const { return {InputOn(1), InputOn(2), InputOn(3)}; }

    static constexpr uint32_t kMix7 = 7 | 2 << 10 | 2 << 16;
    static constexpr uint32_t kNeverPlaced = 9 | 13 << 10 | 13 << 16;

    CWallViewContext wallContext;
    CWallPaintContext paint;
    walltest::RecordingDevice device;
    CWallCommandContext commands{&device};
    DropRecordingWall wall{nullptr, &wallContext};
    CViewSourceWall sourceWall{&wall};
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
};

class sourceTreeDrop : public TreeAndWall {};
class sourceTreeDoubleClick : public TreeAndWall {};
class sourceTreeMixSwitch : public TreeAndWall {};

}  // namespace

// ---- Splicing processors -------------------------------------------------------------------

// A drag released over the wall view hands the view the selected input with its names and mode,
// at the view point under the release; the input's current mode becomes the mode. The root and
// groups never drag; an input of type 13 drags (its drop tells why it opens nothing), and it, a
// release over the tree, off the wall view or by an operator of type 1 hands nothing.
TEST_F(sourceTreeDrop, WhatTheWallViewReceives)
{
    Splicing();
    struct Case {
        const char* name;
        uint32_t node;
        std::optional<CPoint> wallPoint;  // none: released over the tree's last node
        int userType;
        bool began;
        std::optional<Request> dropped;
        int currentModeOf3;  // -1: not looked at
    };
    const CPoint onScreen2 = Centre(2);
    const Case cases[] = {
        {"cut mode 5", 0x0305, onScreen2, 0, true, Request{3, 2, "Camera 3", 0, "Left half", 5}, 5},
        {"the input itself", 0x0300, onScreen2, 0, true, Request{3, 2, "Camera 3", 0, "", 0}, 0},
        {"a quarter", 0x0402, onScreen2, 0, true, Request{4, 9, "Quad 4", 0, "Q2", 2}, -1},
        {"a mode of a grouped input carries the group", 0x010905, onScreen2, 0, true,
         Request{9, 4, "PC 9", 0, "Left", 5}, -1},
        {"root", CSignalSourceTree::kRootBase + 1, onScreen2, 0, false, std::nullopt, -1},
        {"group", CSignalSourceTree::kGroupBase + 1, onScreen2, 0, false, std::nullopt, -1},
        {"type 13", 0x0700, onScreen2, 0, true, std::nullopt, -1},
        {"released over the tree", 0x0305, std::nullopt, 0, true, std::nullopt, 5},
        {"a user of type 1", 0x0306, onScreen2, 1, true, std::nullopt, 6},
        {"off the wall view's viewport", 0x0305, CPoint{-40, 100}, 0, true, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall.drops.clear();
        ctx.currentModes[0].clear();
        ctx.nLoginUserType = c.userType;
        QTreeWidgetItem* item = ItemOf(c.node);
        ASSERT_NE(item, nullptr);
        const QPoint at = c.wallPoint ? Global(*c.wallPoint)
                                      : tree.viewport()->mapToGlobal(tree.GetLabelRect(tree.RootItem()->child(0)).center());
        EXPECT_EQ(DragTo(item, at), c.began);
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_EQ(tree.DragImage(), nullptr);
        if (c.dropped) {
            ASSERT_EQ(wall.drops.size(), 1u);
            EXPECT_EQ(wall.drops[0], *c.dropped);
            EXPECT_EQ(wall.dropPoints[0], onScreen2);
        } else {
            EXPECT_TRUE(wall.drops.empty());
        }
        if (c.currentModeOf3 >= 0) {
            EXPECT_EQ(ctx.currentModes[0][3], c.currentModeOf3);
        }
    }

    // Without a wall view nothing is dropped and nothing breaks.
    ctx.pWall = nullptr;
    wall.drops.clear();
    EXPECT_TRUE(DragTo(ItemOf(0x0305), Global(onScreen2)));
    EXPECT_TRUE(wall.drops.empty());
}

// While a drag runs its image follows the cursor with the cursor at (4, 4) of it, and the mouse
// stays with the tree's viewport (the scroll area itself would drop the release) until the
// release.
TEST_F(sourceTreeDrop, TheDragImageFollowsTheCursor)
{
    Splicing();
    QTreeWidgetItem* item = ItemOf(0x0305);
    ASSERT_TRUE(tree.OnBeginDrag(item, tree.viewport()->mapToGlobal(tree.GetLabelRect(item).center())));
    EXPECT_TRUE(tree.IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), tree.viewport());
    const QPoint to = Global(Centre(6));
    tree.OnDragMove(to);
    ASSERT_NE(tree.DragImage(), nullptr);
    EXPECT_TRUE(tree.DragImage()->isVisible());
    EXPECT_EQ(tree.DragImage()->pos(), to - QPoint(4, 4));
    tree.OnLButtonUp(to);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(tree.IsDragging());
}

// On a processor that neither splices nor mixes, a drag only looks the input up: it shows no
// image, captures nothing and drops nothing.
TEST_F(sourceTreeDrop, OtherProcessorsOnlyLookTheInputUp)
{
    Splicing();
    UseProcessor(1);
    ctx.sources[0] = {Record(3, 2), Record(8, 8, 0, 5)};
    ctx.sourceNames[8] = QStringLiteral("Video 8");
    tree.FillTreeInputs();
    struct Case {
        uint32_t node;
        int channel, type, mode, image;
    };
    const Case cases[] = {{0x0300, 3, 2, 0, 1}, {0x0800, 8, 8, 5, 3 + 7}};
    for (const Case& c : cases) {
        wall.drops.clear();
        EXPECT_FALSE(DragTo(ItemOf(c.node), Global(Centre(2))));
        const auto& drag = tree.DraggedInput();
        EXPECT_EQ(std::make_tuple(drag.nChannel, drag.nType, drag.nMode, drag.nImage),
                  std::make_tuple(c.channel, c.type, c.mode, c.image));
        EXPECT_TRUE(wall.drops.empty());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

// The program's own path: after a connect, the operator drags an input with the mouse from the
// frame's source tree onto a screen of the frame's wall view, and the simulated processor opens
// a window of it there.
TEST_F(sourceTreeDrop, ARealDragOpensTheWindowOnTheSimulator)
{
    // The frame connected to a simulated processor, as the wall's mouse tests have it.
    class FrameOnSimulator : public ConnectViewTest {
    public:
        ~FrameOnSimulator() override
        {
            if (m_bBegun)
                TearDown();
        }
        void TestBody() override {}
        void Begin()
        {
            m_bBegun = true;
            SetUp();
        }
        CMainFrame& Frame() { return *m_frame; }
        CExampleView& View() { return *m_view; }
        testsupport::SimProcess& Sim() { return m_sim; }
        testsupport::TempFolder& Folder() { return m_folder; }
        void Play(const QByteArray& scenario)
        {
            LoadScenario(scenario);
            UseSimController(4);
        }
        int ConnectNow() { return Connect(); }

    private:
        bool m_bBegun = false;
    } session;
    host.hide();
    wall.hide();
    session.Begin();
    session.Play(R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1},
                       {"slot": 2, "name": "DVI-2", "type": 2, "valid": 1, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                         "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                         "hPolarity": 1, "vPolarity": 1},
          "windows": []}]}})");
    ASSERT_TRUE(session.Folder().Write(QStringLiteral("Controllers/Config/SpM_Name.xml"),
                                       R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT><Controller id="1" name="Hall A"><SignalSourceListName>
<channel id="1"><main>Desk PC</main></channel><channel id="2"><main>Lobby camera</main></channel>
</SignalSourceListName></Controller></ROOT>
)"));
    CMainFrame& frame = session.Frame();
    CExampleView& view = session.View();
    ASSERT_EQ(frame.LoadOutputChannelsAndNames(1), 1);
    ASSERT_TRUE(frame.m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), &frame, QRect(0, 0, 280, 600), 32975));
    frame.show();
    QCoreApplication::processEvents();
    // The wall view to the right of the tree, wherever the frame put the tree.
    CSignalSourceTree& source = frame.m_wndNavigationBar.m_wndSourceTree;
    view.setGeometry(source.mapToGlobal(QPoint(source.width(), 0)).x() + 100, 0, 1280, 800);
    view.show();
    QCoreApplication::processEvents();
    view.OnInitialUpdate();
    frame.InitialUpdateFrame();
    ASSERT_EQ(session.ConnectNow(), 1);

    ASSERT_TRUE(source.SelectItemByData(0x0200));
    QTreeWidgetItem* item = source.SelectedItem();
    source.scrollToItem(item);
    const QPoint from = source.GetLabelRect(item).center();
    const CRect rcWall = view.m_wall.geometry[0].rcWall;
    const CPoint scroll = view.GetScrollPosition();
    const QPoint onWall(rcWall.left - scroll.x + 40, rcWall.top - scroll.y + 40);

    QTest::mousePress(source.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(source.viewport(), from + QPoint(30, 0));
    ASSERT_TRUE(source.IsDragging());
    // The tree holds the mouse: the moves and the release over the wall view reach it.
    const QPoint over = source.viewport()->mapFromGlobal(view.viewport()->mapToGlobal(onWall));
    QTest::mouseMove(source.viewport(), over);
    QTest::mouseRelease(source.viewport(), Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_FALSE(source.IsDragging());

    const QJsonArray windows = session.Sim().Windows(0);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().toObject().value("card").toInt(), 2);
    EXPECT_EQ(view.m_wall.windows[0].size(), 1u);
}

// ---- Double-click --------------------------------------------------------------------------

// A double-click on a node's label hands the view the source change of its selected window: an
// input the whole picture, a quarter both names, a mode beyond the quarters the input's name
// only (and becomes its current mode), a grouped input no names. Modes of grouped inputs, the
// root, groups and inputs of type 13 change nothing; nor does a double-click beside the label
// or by an operator of type 1.
TEST_F(sourceTreeDoubleClick, WhatTheSelectedWindowTakes)
{
    Splicing();
    ctx.cutModes[0][3].vecModes.push_back(Mode(1, u"Q1"));
    tree.FillTreeInputs();
    tree.expandAll();
    enum Where { kLabel, kIcon, kRightOfLabel };
    struct Case {
        const char* name;
        uint32_t node;
        Where where;
        int userType;
        std::optional<Request> changed;
        int currentModeOf3;  // -1: not looked at
    };
    const Case cases[] = {
        {"an input", 0x0300, kLabel, 0, Request{3, 2, "Camera 3", 0, "", 0}, 0},
        {"a mode beyond the quarters", 0x0306, kLabel, 0, Request{3, 2, "Camera 3", 6, "", 6}, 6},
        {"a quarter", 0x0402, kLabel, 0, Request{4, 9, "Quad 4", 2, "Q2", 2}, -1},
        {"a grouped input", 0x0900, kLabel, 0, Request{9, 4, "", 0, "", 0}, -1},
        {"a mode of a grouped input", 0x010905, kLabel, 0, std::nullopt, -1},
        {"type 13", 0x0700, kLabel, 0, std::nullopt, -1},
        {"root", CSignalSourceTree::kRootBase + 1, kLabel, 0, std::nullopt, -1},
        {"group", CSignalSourceTree::kGroupBase + 1, kLabel, 0, std::nullopt, -1},
        {"on the icon", 0x0306, kIcon, 0, std::nullopt, -1},
        {"right of the label", 0x0306, kRightOfLabel, 0, std::nullopt, -1},
        {"a user of type 1", 0x0300, kLabel, 1, std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wall.changes.clear();
        ctx.currentModes[0][3] = -1;
        wallContext.nLoginUserType = c.userType;
        QTreeWidgetItem* item = ItemOf(c.node);
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        const QRect label = tree.GetLabelRect(item);
        QPoint at = label.center();
        if (c.where == kIcon)
            at = QPoint(tree.visualItemRect(item).left() + 8, label.center().y());
        else if (c.where == kRightOfLabel)
            at = QPoint(label.right() + 20, label.center().y());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (c.changed) {
            ASSERT_EQ(wall.changes.size(), 1u);
            EXPECT_EQ(wall.changes[0], *c.changed);
            EXPECT_EQ(g_nLastSourceId, c.node);
        } else {
            EXPECT_TRUE(wall.changes.empty());
        }
        if (c.currentModeOf3 >= 0) {
            EXPECT_EQ(ctx.currentModes[0][3], c.currentModeOf3);
        }
    }

    // Without a wall view nothing changes and nothing breaks.
    ctx.pWall = nullptr;
    wall.changes.clear();
    tree.OnLButtonDblClk(tree.GetLabelRect(ItemOf(0x0300)).center());
    EXPECT_TRUE(wall.changes.empty());
}

// ---- The mixed matrix ----------------------------------------------------------------------

// A drop on a screen switches the mix input to the screen's output on the processor; the
// screen's window takes the signal and the kind of its input, no window stays selected, and the
// audio follows. Off the
// screens, on a screen without an output, by a user of type 1 or with a source of type 13
// nothing is switched; an output the processor refuses changes nothing on the wall.
TEST_F(sourceTreeDrop, OnTheMixedMatrixTheProcessorSwitchesTheScreensOutput)
{
    ASSERT_NO_FATAL_FAILURE(MixMatrix());
    const std::vector<int> before = Outputs();
    ASSERT_EQ(before, (std::vector<int>{1, 2, 3}));
    struct Case {
        const char* name;
        uint32_t node;
        CPoint at;
        int userType;
        std::vector<int> outputs;     // inputs on outputs 1..3 afterwards
        int signalOnScreen;           // nSignalId of the window taken, 0: none
        int screen;
    };
    const Case cases[] = {
        {"the strip right of the last screen", kMix7, {kLeft + 4 * kCell + 1, kTop + 10}, 0, before, 0, 0},
        {"left of the panel", kMix7, {kLeft - 30, kTop + 10}, 0, before, 0, 0},
        {"a screen without an output", kMix7, Centre(5), 0, before, 0, 5},
        {"an output the processor does not have", kMix7, Centre(4), 0, before, 0, 4},
        {"a user of type 1", kMix7, Centre(2), 1, before, 0, 2},
        {"a source of type 13", kNeverPlaced, Centre(2), 0, before, 0, 2},
        {"screen 2", kMix7, Centre(2), 0, {1, 7, 3}, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.nLoginUserType = c.userType;
        commands.audioSwitches.clear();
        QTreeWidgetItem* item = ItemOf(c.node);
        ASSERT_NE(item, nullptr);
        DragTo(item, Global(c.at));
        EXPECT_EQ(Outputs(), c.outputs);
        if (c.signalOnScreen) {
            const tagWallWindow& taken = wall.m_wall.windows[0][c.screen - 1];
            EXPECT_EQ(taken.nSignalId, c.signalOnScreen);
            EXPECT_EQ(taken.nKind, 2) << "the kind of processor input 2";
            EXPECT_EQ(taken.bSelected, 0);
            ASSERT_EQ(commands.audioSwitches.size(), 1u);
            EXPECT_EQ(std::make_tuple(commands.audioSwitches[0].nInput, commands.audioSwitches[0].nPos), std::make_tuple(7, 2));
        } else {
            if (c.screen) {
                EXPECT_EQ(wall.m_wall.windows[0][c.screen - 1].nSignalId, 0);
            }
            EXPECT_TRUE(commands.audioSwitches.empty());
        }
    }
}

// A double-click switches the source to the output of the selected window's screen; without a
// selected window nothing is switched.
TEST_F(sourceTreeDoubleClick, OnTheMixedMatrixTheSelectedWindowsOutputSwitches)
{
    ASSERT_NO_FATAL_FAILURE(MixMatrix());
    QTreeWidgetItem* item = ItemOf(kMix7);
    ASSERT_NE(item, nullptr);
    const QPoint label = tree.GetLabelRect(item).center();
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, label);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 2, 3}));

    wall.m_wall.windows[0][2].bSelected = 1;
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, label);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 2, 7}));
    EXPECT_EQ(wall.m_wall.windows[0][2].nSignalId, 7);
    EXPECT_EQ(wall.m_wall.windows[0][2].nSource, 2);
}

// ---- The menu's mixed-matrix switches ----------------------------------------------------------

TEST_F(sourceTreeMixSwitch, OneToOnePutsEveryInputOnItsOwnOutput)
{
    ASSERT_NO_FATAL_FAILURE(MixMatrix());
    for (int output = 1; output <= 3; ++output) {
        tagSWITCH_CHANNEL channel;
        channel.nOutput = output;
        channel.nInput = 5;
        ASSERT_TRUE(KORVATHS_500_SwithChannel(ctx.lDeviceHandle, &channel));
    }
    // Mix 9 has no output on the processor: its switch is refused and nothing else changes.
    ctx.mixRecords = {Mix(3, 3), Mix(1, 2), Mix(9, 2), Mix(2, 2)};
    ctx.mixNames = {{1, "One"}, {2, "Two"}, {3, "Three"}, {9, "Nine"}};
    tree.FillTreeMixMatrix();
    tree.OnCommand(CSignalSourceTree::ID_ONE_TO_ONE);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 2, 3}));
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(wall.m_wall.windows[0][n - 1].nSignalId, n) << n;
    EXPECT_EQ(wall.m_wall.windows[0][8 - 1].nSignalId, 0);

    // A mix id without a record switches nothing.
    EXPECT_EQ(tree.SwitchMixInputToOutput(42, 1), 0);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 2, 3}));
}

TEST_F(sourceTreeMixSwitch, OneToAllSwitchesTheSelectedInputToOutputZeroAndReloadsTheWall)
{
    ASSERT_NO_FATAL_FAILURE(MixMatrix());
    ASSERT_TRUE(tree.SelectItemByData(kMix7));
    // Without a logical output 0 the processor refuses output 0: nothing switches.
    tree.OnCommand(CSignalSourceTree::ID_ONE_TO_ALL);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 2, 3}));

    ctx.calls.clear();
    ctx.logicalOutputs[0] = Mix(0, 2);
    tree.OnCommand(CSignalSourceTree::ID_ONE_TO_ALL);
    EXPECT_EQ(Outputs(), (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(ctx.calls, (std::vector<QString>{"ReloadGroupWindows", "Repaint"}));
}
