/*
 * Builds the right-click menu for a point on the wall, handing the caller a freshly made menu to
 * own, or null when nothing is to be shown. The current panel's mode and what lies under the point
 * choose between the window, mixed-matrix output, panel and screen menus. Most builders fill a
 * menu from a fixed table and then delete or disable what the processor, user, card or lock state
 * rules out; the screen menu is instead put together from the protocol's record. Each item carries
 * its command number as action data, which is how later steps find it again. Nothing here carries
 * out a command.
 */
#include "wall/editing/WallContextMenus.h"

#include "display/walls/MitsubishiWallControl.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/editing/WallMenuContext.h"
#include "wall/view/ExampleView.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <algorithm>
#include <iterator>

using namespace wallmenu;

namespace {

// Kinds of the windows of IP decoder cards: 14 from a source, 11 once a camera is set.
constexpr int kCameraCardKind = 11;
constexpr int kDecoderCardKind = 14;
// A decoder card input of this type shows at most four pictures.
constexpr int kFourPictureCardType = 11;
// The outside video platform whose decoder streams the window menu can stop.
constexpr int kMingSoftPlatform = 2;
// The output card that crops black edges.
constexpr int kCroppingOutputCard = 7;
constexpr int kSystemUser = 3;
// The input code of a screen without a status record.
constexpr int kNoInput = 255;

// One table row: the command number, which is also the key of its resource string, and the
// fallback label. A separator row has id 0 and a null text, so the id must be tested before the
// text is used.
struct MenuItem {
    unsigned id;
    const char* text;
};

// The window menu's items after the decoder-card submenu; 0 is a separator.
constexpr MenuItem kWindowItems[] = {
    {kStopIpCardStream, QT_TRANSLATE_NOOP("CWallContextMenus", "停止IP卡视频流")},
    {kWindowTop, QT_TRANSLATE_NOOP("CWallContextMenus", "置顶")},
    {kWindowBottom, QT_TRANSLATE_NOOP("CWallContextMenus", "置底")},
    {0, nullptr},
    {kEchoOff, QT_TRANSLATE_NOOP("CWallContextMenus", "停止窗口回显")},
    {kEchoOn, QT_TRANSLATE_NOOP("CWallContextMenus", "开始窗口回显")},
    {0, nullptr},
    {kWindowProperties, QT_TRANSLATE_NOOP("CWallContextMenus", "属性")},
    {kWindowName, QT_TRANSLATE_NOOP("CWallContextMenus", "设置窗口名称")},
    {kFullScreen, QT_TRANSLATE_NOOP("CWallContextMenus", "全屏")},
    {kMaximizeInUnit, QT_TRANSLATE_NOOP("CWallContextMenus", "单元内最大化")},
    {kRestoreWindow, QT_TRANSLATE_NOOP("CWallContextMenus", "还原")},
    {kCloseWindow, QT_TRANSLATE_NOOP("CWallContextMenus", "关闭")},
    {kWindowLock, QT_TRANSLATE_NOOP("CWallContextMenus", "锁定")},
    {0, nullptr},
    {kCloseAllWindows, QT_TRANSLATE_NOOP("CWallContextMenus", "关闭所有窗口")},
    {kCloseCamera, QT_TRANSLATE_NOOP("CWallContextMenus", "关闭摄像头")},
    {kOpenAudioChannels, QT_TRANSLATE_NOOP("CWallContextMenus", "打开声音通道")},
};
// These labels are not marked for translation, so without a resource string they normally appear
// as written here.
constexpr MenuItem kIpCardModes[] = {
    {kIpCardMode1, "1-Mode"},
    {kIpCardMode2, "2-Mode"},
    {kIpCardMode4, "4-Mode"},
    {kIpCardMode9, "9-Mode"},
};
// The full set for an output; MixOutputMenu takes the crop item and the two audio items away again
// where the output does not support them.
constexpr MenuItem kOutputItems[] = {
    {kSetOutputResolution, QT_TRANSLATE_NOOP("CWallContextMenus", "设置分辨率")},
    {kSetPhysicalChannel, QT_TRANSLATE_NOOP("CWallContextMenus", "设置物理通道")},
    {kCropBlackEdge, QT_TRANSLATE_NOOP("CWallContextMenus", "剪切黑边")},
    {kOpenOutputAudio, QT_TRANSLATE_NOOP("CWallContextMenus", "打开音频输出")},
    {kCloseOutputAudio, QT_TRANSLATE_NOOP("CWallContextMenus", "关闭音频输出")},
};
constexpr MenuItem kPanelItems[] = {
    {kSyncMode, QT_TRANSLATE_NOOP("CWallContextMenus", "同步模式")},
    {kSetScreenName, QT_TRANSLATE_NOOP("CWallContextMenus", "设置名称")},
    {kSetWallName, QT_TRANSLATE_NOOP("CWallContextMenus", "设置屏幕墙名称")},
};
// A window that stays where it is offers none of these.
constexpr unsigned kLockedRemovals[] = {kWindowProperties, kFullScreen,  kMaximizeInUnit, kRestoreWindow,
                                        kCloseWindow,      kWindowTop,   kWindowBottom};
// Protocols whose screens take channel properties.
constexpr int kAdjustableProtocols[] = {21, 23, 27, 29, 5, 17, 37, 47};
// This number is also in kAdjustableProtocols, so such a screen is offered both saving the channel
// state and adjusting the channel.
constexpr int kSaveStateProtocol = 5;
constexpr int kSceneProtocol = 31;
// The window commands of an outside display-wall controller.
constexpr MenuItem kOutsideWindowItems[] = {
    {kOpenOutsideWindow, QT_TRANSLATE_NOOP("CWallContextMenus", "开窗口")},
    {kAdjustOutsideWindow, QT_TRANSLATE_NOOP("CWallContextMenus", "调整窗口")},
    {kCloseOutsideWindow, QT_TRANSLATE_NOOP("CWallContextMenus", "关窗口")},
};

// Deleting a QAction also takes it out of its menu. Deleting null does nothing, so an id that is
// absent or already removed may be passed again; WindowMenu relies on that where its conditions
// overlap.
void RemoveItem(QMenu& menu, unsigned id)
{
    delete CWallContextMenus::FindAction(menu, id);
}

}  // namespace

CWallContextMenus::CWallContextMenus(const CExampleView& view, const IWallMenuContext& context)
    : m_view(view), m_context(context)
{
}

// Searches depth first and returns the first action with this command, or null. An entry that
// opens a submenu is only descended into and never matched itself. Separators are passed over
// because their empty data would read as 0.
QAction* CWallContextMenus::FindAction(const QMenu& menu, unsigned command)
{
    for (QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu()) {
            if (QAction* found = FindAction(*sub, command))
                return found;
        } else if (!action->isSeparator() && action->data().toUInt() == command) {
            return action;
        }
    }
    return nullptr;
}

// The resource string of the command wins; an empty one falls back to the translation of the
// built-in text. The context name must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup
// misses and the Chinese source text is shown.
QString CWallContextMenus::ItemText(unsigned id, const char* chinese) const
{
    const QString text = m_context.ResourceString(id);
    return text.isEmpty() ? QCoreApplication::translate("CWallContextMenus", chinese) : text;
}

// Index 1 picks the traditional text, anything above 1 the English one, and 0 or a negative index
// the simplified one. The literals are read as UTF-8.
QString CWallContextMenus::ScreenText(const char* simplified, const char* traditional, const char* english) const
{
    const int language = m_context.LanguageIndex();
    return QString::fromUtf8(language > 1 ? english : language == 1 ? traditional : simplified);
}

// The menu owns the action. The id must be stored as its data, since FindAction and RemoveItem
// have no other way to recognise an item.
QAction* CWallContextMenus::AddItem(QMenu& menu, unsigned id, const QString& text) const
{
    QAction* action = menu.addAction(text);
    action->setData(id);
    return action;
}

// ---- Choice of the menu ---------------------------------------------------------------------

std::unique_ptr<QMenu> CWallContextMenus::MenuAt(const CPoint& pt) const
{
    const IWallViewContext& context = m_view.Context();
    const int panel = context.CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    const CRect& wall = m_view.m_wall.geometry[panel].rcWall;
    // Modes 0 and 4 show windows, so a window or the bare wall is looked for; mode 1 shows
    // screens. Any other mode has no menu.
    switch (context.PanelMode(panel)) {
    case 0:
    case 4: {
        if (!m_view.CanOperateAt(pt.x, pt.y))
            return nullptr;
        // The top-most window under the cursor decides, even over a selected one beneath it.
        const std::vector<tagWallWindow>& windows = m_view.m_wall.windows[panel];
        // The list runs from the bottom-most window to the top-most, so the search goes backwards
        // to meet the top one first.
        const auto top = std::find_if(windows.rbegin(), windows.rend(),
                                      [&](const tagWallWindow& w) { return w.rcWindow.PtInRect(pt) != 0; });
        if (top != windows.rend()) {
            if (context.ProcessorType() == 5)
                return MixOutputMenu(panel, pt);
            // An unselected top window gives no menu at all, not the panel menu of the wall behind
            // it.
            return top->bSelected ? WindowMenu(*top) : nullptr;
        }
        return wall.PtInRect(pt) ? PanelMenu() : nullptr;
    }
    case 1:
        // The screen menu switches and powers screens: only where the operator may act.
        if (!wall.PtInRect(pt) || !m_view.CanOperateAt(pt.x, pt.y))
            return nullptr;
        return ScreenMenu(panel, pt);
    default:
        return nullptr;
    }
}

// ---- Window menu ----------------------------------------------------------------------------

std::unique_ptr<QMenu> CWallContextMenus::WindowMenu(const tagWallWindow& window) const
{
    // The order of the steps matters: the full menu is built first, items are then looked up and
    // adjusted through unchecked pointers, and the removals for a locked window come last.
    auto menu = std::make_unique<QMenu>();
    QMenu* modes = menu->addMenu(ItemText(kIpCardModeMenuText, QT_TRANSLATE_NOOP("CWallContextMenus", "IP解码卡模式")));
    // The four modes keep the check marks they are made with.
    for (const MenuItem& item : kIpCardModes) {
        QAction* action = AddItem(*modes, item.id, ItemText(item.id, item.text));
        action->setCheckable(true);
        action->setChecked(true);
    }
    for (const MenuItem& item : kWindowItems) {
        if (item.id == 0)
            menu->addSeparator();
        else
            AddItem(*menu, item.id, ItemText(item.id, item.text));
    }

    const IWallViewContext& context = m_view.Context();
    if (context.LoginUserType() == kSystemUser) {
        RemoveItem(*menu, kCloseAllWindows);
        RemoveItem(*menu, kFullScreen);
    }
    // Only disabled here, so the item stays visible. The lookup must precede the locked removals,
    // which delete this item and would leave a null pointer to call through.
    if (context.ProcessorType() == 2)
        FindAction(*menu, kMaximizeInUnit)->setEnabled(false);

    RemoveItem(*menu, kCloseCamera);

    QAction* echoOff = FindAction(*menu, kEchoOff);
    QAction* echoOn = FindAction(*menu, kEchoOn);
    echoOff->setCheckable(true);
    echoOn->setCheckable(true);
    // Without a running preview both echo items are grey and unchecked. With one, exactly one of
    // them is checked: an echo value of 1 checks the start item and clears the stop item.
    if (!m_context.PreviewRunning()) {
        echoOff->setEnabled(false);
        echoOn->setEnabled(false);
    } else {
        const bool echo = m_context.WindowEcho() != 0;
        echoOn->setChecked(echo);
        echoOff->setChecked(!echo);
    }

    if (m_context.OutsidePlatformKind() != kMingSoftPlatform)
        RemoveItem(*menu, kStopIpCardStream);

    // The stream item therefore survives only when both tests pass: the platform matches and the
    // window belongs to a decoder card. A window of kind 11 or 14 whose card type is not found
    // keeps all four modes.
    if (window.nKind != kCameraCardKind && window.nKind != kDecoderCardKind) {
        // Deleting the submenu takes its entry and the four mode actions with it, so the pointer
        // must not be used after this and later searches no longer meet it.
        delete modes;
        RemoveItem(*menu, kStopIpCardStream);
    } else if (int type = 0; m_context.FindInputCardType(window.nSource, type) && type == kFourPictureCardType) {
        RemoveItem(*menu, kIpCardMode9);
    }

    QAction* lock = FindAction(*menu, kWindowLock);
    lock->setCheckable(true);
    lock->setChecked(window.bLocked != 0);
    // Full screen may already be gone for a system user; removing it a second time is harmless.
    // The lock item itself stays, so the window can be unlocked.
    if (window.bLocked) {
        for (unsigned id : kLockedRemovals)
            RemoveItem(*menu, id);
    }
    return menu;
}

// ---- Mixed-matrix output menu ---------------------------------------------------------------

std::unique_ptr<QMenu> CWallContextMenus::MixOutputMenu(int panel, const CPoint& pt) const
{
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    const std::vector<tagWallWindow>& windows = m_view.m_wall.windows[panel];
    // Any selected window holding the point will do, searched from the bottom-most up, so one
    // lying under an unselected window is found too. MenuAt has only established that some window
    // is there.
    const auto window = std::find_if(windows.begin(), windows.end(), [&](const tagWallWindow& w) {
        return w.bSelected && w.rcWindow.PtInRect(pt);
    });
    if (window == windows.end())
        return nullptr;

    auto menu = std::make_unique<QMenu>();
    for (const MenuItem& item : kOutputItems)
        AddItem(*menu, item.id, ItemText(item.id, item.text));

    // Only whether the window has a device output matters here; the number returned is not used.
    if (int audio = 0; !m_context.DeviceOutputOfWindow(window->nPos, audio)) {
        RemoveItem(*menu, kOpenOutputAudio);
        RemoveItem(*menu, kCloseOutputAudio);
    }

    // The card is looked up by physical output. If screen 3 has a record with physical output 7,
    // card 7 is asked about; without a record the screen number 3 stands in, and off every screen
    // the lookup gets -1.
    int output = -1;
    if (int row = 0, col = 0, screen = 0; m_view.HitTestScreen(pt.x, pt.y, row, col, screen)) {
        output = screen;
        if (tagMixOutput record; m_context.FindLogicalOutput(panel, screen, record))
            output = record.nPhysical;
    }
    if (m_context.OutputCardType(output) != kCroppingOutputCard)
        RemoveItem(*menu, kCropBlackEdge);
    return menu;
}

// ---- Panel menu -----------------------------------------------------------------------------

std::unique_ptr<QMenu> CWallContextMenus::PanelMenu() const
{
    auto menu = std::make_unique<QMenu>();
    for (const MenuItem& item : kPanelItems)
        AddItem(*menu, item.id, ItemText(item.id, item.text));
    // Both removals can apply together; the sync mode item is left in every case, so this menu is
    // never empty.
    if (m_view.Context().ProcessorType() == 5)
        RemoveItem(*menu, kSetWallName);
    if (!m_context.ScreenControl())
        RemoveItem(*menu, kSetScreenName);
    return menu;
}

// ---- Screen menu of a display-panel wall ----------------------------------------------------

std::unique_ptr<QMenu> CWallContextMenus::ScreenMenu(int panel, const CPoint& pt) const
{
    if (!CWallPanels::IsPanel(panel))
        return nullptr;
    const int protocolId = m_context.GroupProtocol(panel);

    // The screen under the point; in a gap between screens there is none, and so no state.
    tagScreenStatus status;
    // Stays false both in a gap and for a screen without a status record; the input then counts as
    // kNoInput and the pass-through item is not offered.
    bool hasStatus = false;
    if (int row = 0, col = 0, screen = 0; m_view.HitTestScreen(pt.x, pt.y, row, col, screen))
        hasStatus = m_view.FindScreenStatus(panel, screen, status);

    // Whether the selected screens show different inputs.
    bool mixed = false;
    // The first selected screen with a status sets the input the others are compared with. Inputs
    // 3, 3 and 5 end the loop as mixed at the third screen. Screens without a status are skipped
    // and cannot make the selection mixed.
    bool first = true;
    int common = 0;
    for (const tagDisplayScreen& entry : m_view.m_layout.displayScreens[panel]) {
        tagScreenStatus selected;
        if ((!entry.bSelected && !entry.bSelected2) || !m_view.FindScreenStatus(panel, entry.nNumber, selected))
            continue;
        if (first) {
            common = selected.nInput;
            first = false;
        } else if (selected.nInput != common) {
            mixed = true;
            break;
        }
    }

    const int input = hasStatus ? status.nInput : kNoInput;
    tagScreenProtocol protocol;
    // Every item below depends on the protocol record, so an unknown protocol means no menu.
    if (!m_context.FindScreenProtocol(protocolId, protocol))
        return nullptr;

    const auto entry = std::find_if(protocol.vecInputs.begin(), protocol.vecInputs.end(),
                                    [&](const tagScreenInput& i) { return i.nInput == input; });
    // An input the protocol does not list counts as not linked to the matrix.
    const int passThrough = entry != protocol.vecInputs.end() ? entry->bMatrixLinked : 0;
    int unused = 0;
    // With equal inputs this is 1 and the input in use gets its check mark. With mixed inputs the
    // count of selected screens takes its place, and any count but 1 suppresses the mark, since
    // one input would not speak for all of them.
    const int check = mixed ? m_view.CountSelectedScreens(panel, &unused) : 1;

    auto menu = std::make_unique<QMenu>();
    for (const tagScreenInput& offered : protocol.vecInputs) {
        // An input needs both the protocol's switchable flag and a menu entry of its own; without
        // the entry there is no command or label to add.
        const tagScreenInputItem* item = ScreenInputItem(offered.nInput);
        if (!offered.bSwitchable || !item)
            continue;
        QAction* action = AddItem(*menu, item->nCommand, QString::fromLatin1(item->szText));
        action->setCheckable(true);
        action->setChecked(offered.nInput == input && check == 1);
    }

    if (protocolId == kSaveStateProtocol)
        AddItem(*menu, kSaveChannelState, ScreenText("保存通道状态", "保存通道狀態", "SaveStatus"));
    // Separate from the test above, so protocol 5 gets both items. Protocol 31 is not in the
    // adjustable list and reaches the scene branch.
    if (std::find(std::begin(kAdjustableProtocols), std::end(kAdjustableProtocols), protocolId) !=
        std::end(kAdjustableProtocols))
        AddItem(*menu, kAdjustChannelProp, ScreenText("调整通道属性", "調整通道屬性", "Adjust Channel Prop"));
    else if (protocolId == kSceneProtocol)
        AddItem(*menu, kCallSaveScenes, ScreenText("保存调取场景", "保存調取場景", "Call&Save Scenes"));
    if (protocolId == CMitsubishiWallControl::kScreenProtocol) {
        for (const MenuItem& item : kOutsideWindowItems)
            AddItem(*menu, item.id, ItemText(item.id, item.text));
    }

    const int route = ScreenRouteIndex(input);
    // The route index is checked before it is used as a subscript, as an input without a route
    // gives a negative one. If the index is 1, the item appears only when nRoute[1] is not -1 and
    // the input is linked to the matrix.
    if (hasStatus && route >= 0 && status.nRoute[route] != -1 && passThrough) {
        if (!menu->actions().isEmpty())
            menu->addSeparator();
        // No language file holds the keyed label, so the item would carry none: it keeps the
        // menu's own text instead.
        QString label = m_context.LanguageText(QStringLiteral("IDS_BACKGROUND_MENU_PASSTHROUGH_MATRIX"));
        if (label.isEmpty())
            label = ItemText(kPassThrough, QT_TRANSLATE_NOOP("CWallContextMenus", "矩阵通道切换"));
        AddItem(*menu, kPassThrough, label);
    }

    if (protocol.PowerOnOffPerScrID) {
        menu->addSeparator();
        AddItem(*menu, kScreenPowerOn, QStringLiteral("PowerOn"));
        AddItem(*menu, kScreenPowerOff, QStringLiteral("PowerOff"));
    }
    // A protocol may offer no switchable input and no extra command; null then spares the caller
    // an empty popup.
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}
