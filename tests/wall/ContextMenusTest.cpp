// The wall's context menus: which one a right click gets, the items each keeps, greys and checks,
// the screen menu rebuilt from the panel's protocol, and the chosen command reaching the view's
// own command map.
#include "HitTestFixture.h"

#include "ui/CommandRouter.h"
#include "wall/editing/WallContextMenus.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace walltest;
using namespace wallmenu;

namespace {

class contextMenus : public HitTestFixture {
protected:
    void SetUp() override
    {
        HitTestFixture::SetUp();
        view.SetMenuContext(&menus);
        menus.bPreviewRunning = 1;
        menus.bScreenControl = 1;
    }

    std::unique_ptr<QMenu> MenuAt(const CPoint& pt) const { return CWallContextMenus(view, menus).MenuAt(pt); }

    // A selected window covering screens 1 and 2, of that kind and input.
    tagWallWindow& AddCardWindow(int kind, int source, int locked = 0)
    {
        tagWallWindow& w = AddWindow({Cell(1).left, Cell(1).top, Cell(2).right, Cell(2).bottom});
        w.nKind = kind;
        w.nSource = source;
        w.bLocked = locked;
        return w;
    }

    static bool Has(const QMenu& menu, unsigned id) { return CWallContextMenus::FindAction(menu, id) != nullptr; }
    static bool Checked(const QMenu& menu, unsigned id)
    {
        const QAction* a = CWallContextMenus::FindAction(menu, id);
        return a && a->isChecked();
    }
    static bool Enabled(const QMenu& menu, unsigned id)
    {
        const QAction* a = CWallContextMenus::FindAction(menu, id);
        return a && a->isEnabled();
    }
    // The top level of the menu: ids, 0 for a separator, -1 for a submenu.
    static std::vector<int> Layout(const QMenu& menu)
    {
        std::vector<int> out;
        for (const QAction* a : menu.actions())
            out.push_back(a->isSeparator() ? 0 : a->menu() ? -1 : a->data().toInt());
        return out;
    }
    static std::vector<unsigned> CheckedIds(const QMenu& menu)
    {
        std::vector<unsigned> out;
        for (const QAction* a : menu.actions()) {
            if (a->isChecked())
                out.push_back(a->data().toUInt());
        }
        return out;
    }
    // The decoder-card modes the window menu offers, as 1, 2, 4, 9.
    static std::vector<int> Modes(const QMenu& menu)
    {
        std::vector<int> out;
        const std::pair<unsigned, int> modes[] = {
            {kIpCardMode1, 1}, {kIpCardMode2, 2}, {kIpCardMode4, 4}, {kIpCardMode9, 9}};
        for (const auto& [id, mode] : modes) {
            if (Checked(menu, id))
                out.push_back(mode);
        }
        return out;
    }

    // Panel 0 as a display-panel wall: screens 1..8 showing DVI, protocol 9 chosen.
    void UseDisplayPanelWall()
    {
        context.panelMode[0] = 1;
        FillScreens();
        menus.groupProtocols[0] = 9;
        // DVI with pass-through, HDMI, VGA, one input not offered and one of no code.
        Protocol(9).vecInputs = {{2, 1, 1}, {4, 1, 0}, {7, 1, 0}, {12, 0, 0}, {30, 1, 1}};
    }

    // Screens 1..8, none selected, all showing DVI without routes.
    void FillScreens() { FillDisplayScreens(2); }

    tagScreenProtocol& Protocol(int id) { return menus.protocols[id]; }
    void Select(int s, bool byBand = false)
    {
        auto it = view.m_layout.displayScreens[0].begin();
        std::advance(it, s - 1);
        (byBand ? it->bSelected2 : it->bSelected) = 1;
    }
    tagScreenStatus& Status(int s) { return context.screens[0][s - 1]; }

    CWallMenuContext menus;
};

// ---- Window menu ----------------------------------------------------------------------------

TEST_F(contextMenus, LockedDecoderWindowKeepsOnlyWhatLeavesItInPlace)
{
    AddCardWindow(11, 5, 1);
    menus.inputCardTypes[5] = 11;
    const auto menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Checked(*menu, kWindowLock));
    for (unsigned gone : {kIpCardMode9, kCloseWindow, kWindowProperties, kFullScreen, kMaximizeInUnit,
                          kRestoreWindow, kWindowTop, kWindowBottom, kCloseCamera, kStopIpCardStream})
        EXPECT_FALSE(Has(*menu, gone)) << gone;
    for (unsigned kept : {kEchoOff, kEchoOn, kWindowName, kCloseAllWindows})
        EXPECT_TRUE(Enabled(*menu, kept)) << kept;
    EXPECT_EQ(Modes(*menu), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(menu->actions().front()->menu()->title(), QStringLiteral("IP解码卡模式"));
    EXPECT_EQ(CWallContextMenus::FindAction(*menu, kWindowLock)->text(), QStringLiteral("锁定"));
}

TEST_F(contextMenus, UserAndProcessorTypeTrimTheWindowMenu)
{
    struct Case {
        const char* what;
        int processor;
        int user;
        bool fullScreen;
        bool closeAll;
        bool maximizeEnabled;
    };
    const Case cases[] = {
        {"administrator, type 4", 4, 0, true, true, true},
        {"system user", 4, 3, false, false, true},
        {"type 2 greys maximise in unit", 2, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.m_wall.windows[0].clear();
        context.nProcessorType = c.processor;
        const std::vector<std::vector<int>> everyScreen{{1, 2, 3, 4, 5, 6, 7, 8}};
        LogIn(c.user, 0, c.user == 3 ? everyScreen : std::vector<std::vector<int>>{});
        AddCardWindow(1, 3);
        const auto menu = MenuAt(Centre(2));
        ASSERT_TRUE(menu);
        EXPECT_EQ(Has(*menu, kFullScreen), c.fullScreen);
        EXPECT_EQ(Has(*menu, kCloseAllWindows), c.closeAll);
        EXPECT_TRUE(Has(*menu, kMaximizeInUnit));
        EXPECT_EQ(Enabled(*menu, kMaximizeInUnit), c.maximizeEnabled);
        EXPECT_FALSE(Checked(*menu, kWindowLock));
        // A window of no decoder card has neither the modes nor the stream item.
        EXPECT_NE(Layout(*menu).front(), -1);
        EXPECT_FALSE(Has(*menu, kIpCardMode1));
    }
}

TEST_F(contextMenus, EchoItemsFollowThePreviewAndTheEchoSwitch)
{
    struct Case {
        int preview;
        int echo;
        bool enabled;
        bool offChecked;
        bool onChecked;
    };
    const Case cases[] = {
        {0, 0, false, false, false},
        {0, 1, false, false, false},
        {1, 0, true, true, false},
        {1, 1, true, false, true},
    };
    AddCardWindow(1, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preview " << c.preview << " echo " << c.echo);
        menus.bPreviewRunning = c.preview;
        menus.bWindowEcho = c.echo;
        const auto menu = MenuAt(Centre(1));
        ASSERT_TRUE(menu);
        EXPECT_EQ(Enabled(*menu, kEchoOff), c.enabled);
        EXPECT_EQ(Enabled(*menu, kEchoOn), c.enabled);
        EXPECT_EQ(Checked(*menu, kEchoOff), c.offChecked);
        EXPECT_EQ(Checked(*menu, kEchoOn), c.onChecked);
    }
}

TEST_F(contextMenus, DecoderCardModesFollowTheInputType)
{
    struct Case {
        const char* what;
        int kind;
        int inputType;  // 0: the input is not in the slot-card map
        int platform;
        std::vector<int> modes;
        bool stopStream;
    };
    const Case cases[] = {
        {"four-picture card", 11, 11, 0, {1, 2, 4}, false},
        {"nine-picture card", 14, 14, 0, {1, 2, 4, 9}, false},
        {"input not in the map", 14, 0, 0, {1, 2, 4, 9}, false},
        {"MingSoft platform", 14, 14, 2, {1, 2, 4, 9}, true},
        {"MEbell platform", 11, 14, 3, {1, 2, 4, 9}, false},
        {"plain window on MingSoft", 1, 0, 2, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.m_wall.windows[0].clear();
        menus.inputCardTypes.clear();
        if (c.inputType)
            menus.inputCardTypes[7] = c.inputType;
        menus.nOutsidePlatformKind = c.platform;
        AddCardWindow(c.kind, 7);
        const auto menu = MenuAt(Centre(1));
        ASSERT_TRUE(menu);
        EXPECT_EQ(Modes(*menu), c.modes);
        EXPECT_EQ(Has(*menu, kStopIpCardStream), c.stopStream);
    }
}

// ---- Choice of the menu ---------------------------------------------------------------------

TEST_F(contextMenus, TheTopMostWindowUnderTheCursorDecides)
{
    AddWindow(Cell(1), 0, 1);
    AddWindow({Cell(1).left + 50, Cell(1).top + 50, Cell(2).right, Cell(1).bottom}, 0, 0);
    // Under the unselected window lying on the selected one: nothing.
    EXPECT_FALSE(MenuAt({Cell(1).left + 120, Cell(1).top + 120}));
    // Where only the selected one lies: its window menu.
    auto menu = MenuAt({Cell(1).left + 10, Cell(1).top + 10});
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Has(*menu, kWindowLock));
    // The empty wall gives the panel menu; off the wall nothing shows.
    menu = MenuAt(Centre(6));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{int(kSyncMode), int(kSetScreenName), int(kSetWallName)}));
    EXPECT_FALSE(MenuAt({kLeft - 5, kTop + 10}));
    // Design mode chooses the same way; the output-channel mode shows nothing.
    context.panelMode[0] = 4;
    EXPECT_TRUE(MenuAt(Centre(6)));
    context.panelMode[0] = 2;
    EXPECT_FALSE(MenuAt(Centre(6)));
}

TEST_F(contextMenus, NothingWhereTheOperatorMayNotAct)
{
    AddCardWindow(1, 3);
    LogIn(1);  // a plain user acts nowhere
    EXPECT_FALSE(MenuAt(Centre(1)));
    EXPECT_FALSE(MenuAt(Centre(6)));
    LogIn(3, 0, {{5, 6}});
    EXPECT_FALSE(MenuAt(Centre(1)));
    EXPECT_TRUE(MenuAt(Centre(6)));
}

TEST_F(contextMenus, MixedMatrixGivesTheOutputMenuOfTheBottomMostSelectedWindow)
{
    context.nProcessorType = 5;
    tagWallWindow& bottom = AddWindow(Cell(1), 0, 1);
    bottom.nPos = 40;
    AddWindow(Cell(1), 0, 0);  // unselected, on top
    menus.audioOutputs[40] = 3;
    // The screen's logical output 1 is shown by physical output 9, a cropping card.
    tagMixOutput record;
    record.nLogical = 1;
    record.nPhysical = 9;
    menus.logicalOutputs[0][1] = record;
    menus.outputCardTypes[9] = 7;
    auto menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{int(kSetOutputResolution), int(kSetPhysicalChannel), int(kCropBlackEdge),
                                               int(kOpenOutputAudio), int(kCloseOutputAudio)}));
    EXPECT_FALSE(Has(*menu, kWindowLock));

    // Without bound audio and with the screen's own output not a cropping card.
    menus.audioOutputs.clear();
    menus.logicalOutputs[0].clear();
    menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{int(kSetOutputResolution), int(kSetPhysicalChannel)}));
    menus.outputCardTypes[1] = 7;
    EXPECT_TRUE(Has(*MenuAt(Centre(1)), kCropBlackEdge));

    // No selected window holds the point: nothing; the empty wall's panel menu has no wall name.
    view.m_wall.windows[0].front().bSelected = 0;
    EXPECT_FALSE(MenuAt(Centre(1)));
    menu = MenuAt(Centre(6));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(Has(*menu, kSetWallName));
    menus.bScreenControl = 0;
    EXPECT_EQ(Layout(*MenuAt(Centre(6))), (std::vector<int>{int(kSyncMode)}));
}

// ---- Screen menu of a display-panel wall ----------------------------------------------------


TEST_F(contextMenus, ScreenInputItemsAreCheckedOnlyForOneCommonInput)
{
    UseDisplayPanelWall();
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::map<int, int> inputs;  // screen -> input code besides DVI
        std::vector<unsigned> checked;
    };
    const Case cases[] = {
        {"nothing selected", {}, {}, {33085}},
        {"two screens, different inputs", {1, 2}, {{2, 4}}, {}},
        {"all on one input, the cursor's screen on another", {2, 3}, {{1, 7}, {2, 4}, {3, 4}}, {33084}},
        {"one screen selected", {5}, {{5, 4}}, {33085}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillScreens();
        for (int s : c.selected)
            Select(s, s % 2 == 0);
        for (const auto& [s, input] : c.inputs)
            Status(s).nInput = input;
        const auto menu = MenuAt(Centre(1));
        ASSERT_TRUE(menu);
        EXPECT_EQ(CheckedIds(*menu), c.checked);
        // The inputs offered, in the protocol's order; the pass-through of DVI only when routed.
        EXPECT_EQ(Layout(*menu), (std::vector<int>{33085, 33091, 33084}));
        EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("DVI"));
    }
}

TEST_F(contextMenus, ScreenProtocolAddsItsOwnItems)
{
    UseDisplayPanelWall();
    struct Case {
        int protocol;
        int language;
        std::vector<int> extra;
        QString lastText;
    };
    const Case cases[] = {
        {5, 0, {int(kSaveChannelState), int(kAdjustChannelProp)}, QStringLiteral("调整通道属性")},
        {5, 2, {int(kSaveChannelState), int(kAdjustChannelProp)}, QStringLiteral("Adjust Channel Prop")},
        {47, 1, {int(kAdjustChannelProp)}, QStringLiteral("調整通道屬性")},
        {31, 2, {int(kCallSaveScenes)}, QStringLiteral("Call&Save Scenes")},
        {28, 0, {int(kOpenOutsideWindow), int(kAdjustOutsideWindow), int(kCloseOutsideWindow)}, QStringLiteral("关窗口")},
        {7, 0, {}, QStringLiteral("VGA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.protocol);
        menus.groupProtocols[0] = c.protocol;
        menus.nLanguage = c.language;
        Protocol(c.protocol).vecInputs = Protocol(9).vecInputs;
        const auto menu = MenuAt(Centre(3));
        ASSERT_TRUE(menu);
        std::vector<int> expected{33085, 33091, 33084};
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Layout(*menu), expected);
        EXPECT_EQ(menu->actions().back()->text(), c.lastText);
    }
}

TEST_F(contextMenus, ScreenPassThroughAndPowerItemsWithTheirSeparators)
{
    UseDisplayPanelWall();
    // DVI is routed (second route value): the pass-through follows the inputs behind a separator.
    Status(1).nRoute[1] = 4;
    Protocol(9).PowerOnOffPerScrID = 1;
    auto menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{33085, 33091, 33084, 0, int(kPassThrough), 0, int(kScreenPowerOn),
                                               int(kScreenPowerOff)}));
    EXPECT_EQ(CWallContextMenus::FindAction(*menu, kPassThrough)->text(), QStringLiteral("矩阵通道切换"));
    menus.languageTexts[QStringLiteral("IDS_BACKGROUND_MENU_PASSTHROUGH_MATRIX")] = QStringLiteral("Pass through");
    EXPECT_EQ(CWallContextMenus::FindAction(*MenuAt(Centre(1)), kPassThrough)->text(), QStringLiteral("Pass through"));

    // With no input offered the pass-through comes first, without a separator; the power items
    // always have one.
    for (tagScreenInput& input : Protocol(9).vecInputs)
        input.bSwitchable = 0;
    menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{int(kPassThrough), 0, int(kScreenPowerOn), int(kScreenPowerOff)}));
    Status(1).nRoute[1] = -1;
    menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_EQ(Layout(*menu), (std::vector<int>{0, int(kScreenPowerOn), int(kScreenPowerOff)}));
    // A route of another class than the input's, or an input without pass-through, gives none.
    Status(1).nRoute[0] = 2;
    Status(2).nInput = 4;
    Status(2).nRoute[1] = 3;
    EXPECT_EQ(Layout(*MenuAt(Centre(1))), (std::vector<int>{0, int(kScreenPowerOn), int(kScreenPowerOff)}));
    EXPECT_EQ(Layout(*MenuAt(Centre(2))), (std::vector<int>{0, int(kScreenPowerOn), int(kScreenPowerOff)}));
    // Nothing at all: no menu.
    Protocol(9).PowerOnOffPerScrID = 0;
    EXPECT_FALSE(MenuAt(Centre(1)));
}

TEST_F(contextMenus, ScreenBadInputGivesNoMenuOrNoItem)
{
    UseDisplayPanelWall();
    Status(1).nRoute[1] = 4;
    // A screen without a state is treated as showing input 255: nothing checked, no pass-through.
    context.screens[0].erase(context.screens[0].begin());
    auto menu = MenuAt(Centre(1));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(CheckedIds(*menu).empty());
    EXPECT_FALSE(Has(*menu, kPassThrough));
    // Codes outside 0..21 give no item.
    Protocol(9).vecInputs = {{-1, 1, 1}, {22, 1, 0}, {255, 1, 1}};
    EXPECT_FALSE(MenuAt(Centre(2)));
    // A protocol the table does not hold, a point off the wall, an operator who may not act there.
    menus.groupProtocols[0] = 44;
    EXPECT_FALSE(MenuAt(Centre(2)));
    menus.groupProtocols[0] = 9;
    Protocol(9).PowerOnOffPerScrID = 1;
    EXPECT_TRUE(MenuAt(Centre(2)));
    EXPECT_FALSE(MenuAt({kLeft + 4 * kCell + 3, kTop + 10}));
    LogIn(3, 0, {{1}});
    EXPECT_TRUE(MenuAt(Centre(1)));
    EXPECT_FALSE(MenuAt(Centre(2)));
}

TEST_F(contextMenus, ChosenCommandReachesTheViewNotTheFrame)
{
    UseDisplayPanelWall();
    Protocol(9).vecInputs.push_back({12, 1, 0});  // CVBS, whose id is also a frame command
    std::vector<uint> viewCommands;
    std::vector<uint> frameCommands;
    // In place of the view's own handlers, which would act on the screens.
    view.ViewCommands().RemoveAllHandlers();
    view.ViewCommands().AddCommandRange(33000, 33300, [&](uint id) { viewCommands.push_back(id); });
    // The frame's command table, target of the widgets the view lies in.
    QWidget frame;
    CCommandRouter frameRouter;
    frameRouter.AddCommandRange(33100, 33105, [&](uint id) { frameCommands.push_back(id); });
    frameRouter.AddTarget(&frame);
    view.setParent(&frame);
    view.resize(1000, 600);
    frame.show();

    const QPoint click(Centre(3).x, Centre(3).y);
    view.SetCursorSource([&] { return view.viewport()->mapToGlobal(click); });
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    const QAction* cvbs = CWallContextMenus::FindAction(*menu, 33101);
    ASSERT_TRUE(cvbs);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(const_cast<QAction*>(cvbs)).center());
    EXPECT_TRUE(viewCommands.empty());  // not yet: after the handler returned
    QTRY_COMPARE(viewCommands, std::vector<uint>{33101});
    EXPECT_TRUE(frameCommands.empty());
    EXPECT_FALSE(QApplication::activePopupWidget());

    view.setParent(nullptr);
}

}  // namespace
