/*
 * Carries window commands from the wall's records to the processor and judges its answers.
 * Placement helpers convert between screens, wall pixels and pixels with gaps; the record builders
 * then pack a window for either the network SDK or the processor library, and the senders pick the
 * road, log a refusal and report a taken command. What an open sent is kept in a small record,
 * which is later compared with the processor's window list to decide whether a failure notice
 * still holds.
 */
#include "wall/commands/DeviceCalls.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallHelpers.h"

#include <algorithm>
#include <climits>

namespace wallcmd {

// The pointer goes straight into the panel's vector, so it is valid only until that list is
// replaced or grows.
tagWallWindow* WindowAt(CWallPanels& wall, int panel, int index)
{
    if (!CWallPanels::IsPanel(panel) || index < 0 || index >= static_cast<int>(wall.windows[panel].size()))
        return nullptr;
    return &wall.windows[panel][index];
}

tagPanelConfig ConvertedConfig(tagPanelConfig cfg, int processorType)
{
    if (processorType != 4)
        return cfg;
    return WindowPlacementConfig(cfg);
}

bool PlatformMode()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

ScreenGroup GroupShownOn(const CWallPanels& wall, int panel, int processorType)
{
    return processorType == 2 ? wall.GroupShown(panel) : ScreenGroup::OwnGroupOf(panel);
}

ScreenGroup CommandGroup(const CWallPanels& wall, int panel, int processorType)
{
    return GroupShownOn(wall, panel, processorType);
}

ScreenGroup CommandGroup(const CWallPanels& wall, const tagWallWindow&, int panel, int processorType)
{
    return CommandGroup(wall, panel, processorType);
}

// Entries are matched by window number within the group, and the first match decides.
void ApplyGroupLock(tagWallWindow& item, ScreenGroup group)
{
    const CLockWinTable& locks = theApp.m_LockWinTable;
    const int count = locks.GetCount(group);
    for (int n = 0; n < count; ++n) {
        LockPair pair;
        if (locks.GetAt(group, n, &pair) && pair.nWindowKey == item.nPos) {
            item.bLocked = pair.nStatus;
            return;
        }
    }
}

tagWINCONTEXT WindowContext(const tagWallWindow& item, int group, const CRect& rect)
{
    tagWINCONTEXT ctx;
    ctx.nInput = item.nSource;
    ctx.nGroup = group;
    ctx.nWindowId = item.nPos;
    ctx.nSrcX = item.rcSourceCut[0];
    ctx.nSrcWidth = item.rcSourceCut[1];
    ctx.nSrcY = item.rcSourceCut[2];
    ctx.nSrcHeight = item.rcSourceCut[3];
    ctx.nLeft = rect.left;
    ctx.nTop = rect.top;
    ctx.nRight = rect.right;
    ctx.nBottom = rect.bottom;
    return ctx;
}

// Each edge is converted by itself: left and right with the unit width and horizontal gap, top and
// bottom with the unit height and vertical gap.
CRect WithGaps(const CRect& rcWall, const tagPanelConfig& cfg)
{
    return {AddGapsToCoord(cfg.nUnitWidth, cfg.nGapH, rcWall.left), AddGapsToCoord(cfg.nUnitHeight, cfg.nGapV, rcWall.top),
            AddGapsToCoord(cfg.nUnitWidth, cfg.nGapH, rcWall.right),
            AddGapsToCoord(cfg.nUnitHeight, cfg.nGapV, rcWall.bottom)};
}

// rcWindow and cells must be in the same coordinates. With cells from 0 to 200 and a window from
// 50 to 150, the horizontal fractions become 0.25 and 0.75.
void SetFracInCells(tagWallWindow& window, const CRect& cells)
{
    const float cw = static_cast<float>(cells.Width());
    const float ch = static_cast<float>(cells.Height());
    // Leaves the old fractions in place rather than dividing by zero.
    if (cw <= 0 || ch <= 0)
        return;
    window.fFrac[0] = static_cast<float>(window.rcWindow.left - cells.left) / cw;
    window.fFrac[1] = window.fFrac[0] + static_cast<float>(window.rcWindow.Width()) / cw;
    window.fFrac[2] = static_cast<float>(window.rcWindow.top - cells.top) / ch;
    window.fFrac[3] = static_cast<float>(window.rcWindow.bottom - cells.top) / ch;
}

// With a unit width of 1920, columns 1 to 2 give left 1920 and right 1920 * 3 - 1 = 5759, the last
// pixel column of screen 2. out is written only on success.
bool ScreensToWall(int c0, int r0, int c1, int r1, const tagPanelConfig& cfg, CRect& out)
{
    if (c0 > c1 || r0 > r1)
        return false;
    const long long left = static_cast<long long>(cfg.nUnitWidth) * c0;
    // 1LL widens the sum before it is made, so c1 at INT_MAX does not overflow; the range is
    // checked below, before the values are narrowed to int.
    const long long right = static_cast<long long>(cfg.nUnitWidth) * (c1 + 1LL) - 1;
    const long long top = static_cast<long long>(cfg.nUnitHeight) * r0;
    const long long bottom = static_cast<long long>(cfg.nUnitHeight) * (r1 + 1LL) - 1;
    for (const long long v : {left, right, top, bottom}) {
        if (v < INT_MIN || v > INT_MAX)
            return false;
    }
    out.SetRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
    return true;
}

DeviceRectFault ListedWindowPlace(int processorType, const tagPanelConfig& listed, const tagPanelConfig& shown,
                                  CRect& rc, CRect& wall)
{
    // All conversion is done on copies, so a fault at a later step leaves the caller's rc and wall
    // as they were.
    CRect place = rc;
    // The simulated matrix lists pixels of its screens without gaps; the others count the gaps.
    DeviceRectFault fault = processorType == 2 ? DeviceRectToScreens(listed, place) : DeviceRectToWall(listed, place);
    // Type 5 takes two steps: the gaps are removed first, and the resulting wall pixels are then
    // turned into screens. The second step works on the first one's result, so it runs only if
    // that succeeded.
    if (fault == DeviceRectFault::None && processorType == 5)
        fault = DeviceRectToScreens(listed, place);
    if (fault != DeviceRectFault::None)
        return fault;
    CRect onWall = place;
    // For the matrices place now holds screen indexes, which are scaled by the unit size of the
    // panel shown, not of the group listed. For the other types place is already the wall
    // rectangle.
    if ((processorType == 2 || processorType == 5) &&
        !ScreensToWall(place.left, place.top, place.right, place.bottom, shown, onWall))
        return DeviceRectFault::NoWall;
    rc = place;
    wall = onWall;
    return DeviceRectFault::None;
}

// The first record with this slot wins; 0 therefore also comes back for a listed input whose card
// type is 0.
int KindOfInput(IWallCommandContext& commands, int input)
{
    for (const tagSourceRecord& record : commands.SourceList(0)) {
        if (record.nSlotId == input)
            return record.nCardType;
    }
    return 0;
}

tagWINCONTEXT ReopenContext(const tagWallWindow& item, int group, int processorType, const tagPanelConfig& cfg)
{
    if (processorType == 4)
        return WindowContext(item, group, WithGaps(item.rcWall, cfg));
    // unitSpan is passed on as screen indexes, so for type 2 the context's edges are not pixels.
    if (processorType == 2)
        return WindowContext(item, group, CRect(item.unitSpan[0], item.unitSpan[1], item.unitSpan[2], item.unitSpan[3]));
    return WindowContext(item, group, item.rcWall);
}

// The channel is the input passed in, not item.nSource, so a window can be asked onto another card
// before its own record is changed.
ClientSDK::_source_ SdkSource(const tagWallWindow& item, int input)
{
    ClientSDK::_source_ source;
    source.nChannel = input;
    source.nCutX = item.rcSourceCut[0];
    source.nCutWidth = item.rcSourceCut[1];
    source.nCutY = item.rcSourceCut[2];
    source.nCutHeight = item.rcSourceCut[3];
    return source;
}

ClientSDK::_windows_ SdkWindow(const tagWallWindow& item, const CRect& rect)
{
    ClientSDK::_windows_ windows;
    windows.nPos = item.nPos;
    windows.nLeft = rect.left;
    windows.nRight = rect.right;
    windows.nTop = rect.top;
    windows.nBottom = rect.bottom;
    return windows;
}

// item supplies the number, input and cut, while the place comes only from rect; item itself is
// not changed, so keeping or restoring the old place is up to the caller.
bool SendWindowRect(const tagWallWindow& item, int panel, int panelMode, const CRect& rect, const char* what)
{
    if (PlatformMode()) {
        const ClientSDK::_source_ source = SdkSource(item, item.nSource);
        const ClientSDK::_windows_ windows = SdkWindow(item, rect);
        const int result =
            ClientSDK::client_modify_window(g_nClientSdkHandle, theApp.g_strControlIID, panel, source, windows);
        // The SDK call reports success as 0, the opposite of the library call below, where a true
        // result means success.
        if (result != 0) {
            WriteLog(GetLogDir(), 0, "%s: 平台未改变屏组%d的窗口%d, 代码=%d", what, panel + 1, item.nPos, result);
            return false;
        }
        NotifyWindowCommandTaken(panel);
        return true;
    }
    // The mode is tested only on the library road; in platform mode the rectangle is sent whatever
    // panelMode is.
    if (panelMode != 0)
        return false;
    const tagWINCONTEXT ctx = WindowContext(item, panel, rect);
    if (Counted(panel, HT_MoveWindowEx(g_lDeviceHandle, &ctx))) {
        NotifyWindowCommandTaken(panel);
        return true;
    }
    WriteLog(GetLogDir(), 0, "%s: 处理器未改变屏组%d的窗口%d", what, panel + 1, item.nPos);
    return false;
}

bool SendWindowScreens(const tagWallWindow& item, int panel, const char* what)
{
    // The caller must have put the new span into unitSpan before the call, since no rectangle is
    // passed.
    const CRect screens{item.unitSpan[0], item.unitSpan[1], item.unitSpan[2], item.unitSpan[3]};
    const tagWINCONTEXT ctx = WindowContext(item, panel, screens);
    if (Counted(panel, HT_MoveWindowEx(g_lDeviceHandle, &ctx))) {
        NotifyWindowCommandTaken(panel);
        return true;
    }
    WriteLog(GetLogDir(), 0, "%s: 处理器未改变屏组%d的窗口%d", what, panel + 1, item.nPos);
    return false;
}

bool SendWindowPlace(const tagWallWindow& item, int panel, int processorType, int panelMode, const CRect& wall,
                     const tagPanelConfig& cfg, const char* what)
{
    // Decided before any mode is looked at; wall and cfg play no part for type 2.
    if (processorType == 2)
        return SendWindowScreens(item, panel, what);
    // This has to come before SendWindowRect, which answers false when the mode sends nothing; the
    // caller would take that for a failure and put the window back.
    if (processorType != 4 || (!PlatformMode() && panelMode != 0))
        return true;  // nothing was asked of the processor
    return SendWindowRect(item, panel, panelMode, WithGaps(wall, cfg), what);
}

FailureCause LastFailureCause()
{
    // The library's record of its last call says nothing about an SDK call, so every failure in
    // platform mode counts as a refusal.
    if (PlatformMode())
        return FailureCause::Refused;
    return contrl::LastCallUnanswered(g_lDeviceHandle) ? FailureCause::NoAnswer : FailureCause::Refused;
}

// items is replaced only by a valid list and keeps its old content on failure. An empty list is a
// success.
bool ReadWindowList(long handle, int group, std::vector<tagWINDOWITEM>* items)
{
    tagWINCONTEXTLIST* list = nullptr;
    if (!HT_QueryWindowList(handle, group, &list) || !list)
        return false;
    // A positive count without an item array is rejected, as is a negative count, before either is
    // used as a copy range.
    const bool valid = list->nCount >= 0 && (list->nCount == 0 || list->pItems);
    if (valid)
        items->assign(list->pItems, list->pItems + list->nCount);
    // The list is released whether valid or not, and only after its items were copied out.
    HT_DestroyWindowList(&list);
    // A new window refused for this list's read can be numbered now.
    if (valid)
        NotifyWindowListRead(group);
    return valid;
}

tagSentWindow SentWindow(const tagWINCONTEXT& ctx, int kind, int processorType, const tagPanelConfig& record)
{
    tagSentWindow sent;
    sent.nInput = ctx.nInput;
    // The card kind is tested before the processor type, so a decoder card's window gets this form
    // on all types, and its rectangle is not kept.
    if (kind == 11 || kind == 14) {
        sent.form = SentWindowForm::DecoderCard;
        return sent;
    }
    if (processorType == 0 || processorType == 5)
        return SentSourceChange(ctx.nInput);
    // For other types the default record is returned, without even the input set above.
    if (processorType != 2 && processorType != 4)
        return {};
    sent.form = processorType == 2 ? SentWindowForm::Screens : SentWindowForm::WallPixels;
    sent.nLeft = ctx.nLeft;
    sent.nTop = ctx.nTop;
    sent.nRight = ctx.nRight;
    sent.nBottom = ctx.nBottom;
    // The edges are screen indexes here, so the screen size is kept with them; ListedAsSent needs
    // it to compare with a list given in pixels.
    if (processorType == 2) {
        sent.nScreenWidth = record.nUnitWidth;
        sent.nScreenHeight = record.nUnitHeight;
    }
    return sent;
}

tagSentWindow SentSourceChange(int input)
{
    tagSentWindow sent;
    sent.form = SentWindowForm::SourceChange;
    sent.nInput = input;
    return sent;
}

namespace {

// Whether the listed window shows the input and the rectangle an open sent.
bool ListedAsSent(const tagWINDOWITEM& item, const tagSentWindow& sent)
{
    if (item.nSourceCard != sent.nInput)
        return false;
    // Widened so that scaling screen indexes to pixels cannot overflow an int.
    long long left = sent.nLeft, top = sent.nTop, right = sent.nRight, bottom = sent.nBottom;
    if (sent.form == SentWindowForm::Screens) {
        // The simulated matrix lists whole screens in the pixels of its screens, without gaps.
        const long long w = sent.nScreenWidth, h = sent.nScreenHeight;
        // Without a known screen size the indexes cannot be turned into pixels, so the window
        // counts as not matching.
        if (w <= 0 || h <= 0)
            return false;
        left *= w;
        top *= h;
        // The right edge is inclusive. On screens of 1024 x 768, column 1 and rows 0 to 1 become
        // left 1024, right 2047, top 0, bottom 1535.
        right = (right + 1) * w - 1;
        bottom = (bottom + 1) * h - 1;
    }
    return item.nLeft == left && item.nTop == top && item.nRight == right && item.nBottom == bottom;
}

}  // namespace

// Reads the notice's arguments as group number from 1, window number and command kind. True needs
// positive proof from the list; a malformed argument, another group or a kind the list cannot
// decide gives false, so the notice stands.
bool WindowListShowsDone(const tagOperatorNotice& notice, int group, const std::vector<tagWINDOWITEM>& items)
{
    if (notice.failure != DeviceFailure::WindowCommand || notice.args.size() < 3
        || notice.args[0] != QString::number(group + 1))
        return false;
    bool ok = false;
    const int kind = notice.args[2].toInt(&ok);
    if (!ok)
        return false;
    // Handled before the window number is parsed, as closing all concerns no single window and
    // args[1] need not be a number.
    if (kind == static_cast<int>(WindowCommandKind::CloseAll))
        return items.empty();
    const int window = notice.args[1].toInt(&ok);
    if (!ok)
        return false;
    // Combines the window number with a further test, so Close and Open share one search; with the
    // test any, the number alone decides.
    const auto listed = [&](const auto& shows) {
        return std::any_of(items.begin(), items.end(),
                           [&](const tagWINDOWITEM& item) { return item.nWindowId == window && shows(item); });
    };
    const auto any = [](const tagWINDOWITEM&) { return true; };
    if (kind == static_cast<int>(WindowCommandKind::Close))
        return !listed(any);
    if (kind != static_cast<int>(WindowCommandKind::Open))
        return false;
    const tagSentWindow& sent = notice.sent;
    switch (sent.form) {
    // The number being listed is enough here, whatever the cause and whichever input the list
    // shows.
    case SentWindowForm::SourceChange:
        return listed(any);
    case SentWindowForm::WallPixels:
    case SentWindowForm::Screens:
        // After a refusal even an identical rectangle is not taken as proof; only an unanswered
        // open is compared with the list.
        return notice.cause == FailureCause::NoAnswer
               && listed([&](const tagWINDOWITEM& item) { return ListedAsSent(item, sent); });
    case SentWindowForm::None:
    case SentWindowForm::DecoderCard:
        return false;
    }
    return false;
}

}  // namespace wallcmd
