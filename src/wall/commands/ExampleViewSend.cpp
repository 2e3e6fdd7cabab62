// A new window of the wall view becoming a window on the processor: its number, its colours, its
// place in the panel's list and in wall pixels, and the open by the rules of the processor type.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/commands/WallCommandContext.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <set>

namespace {

constexpr int kMinDrawnWidth = 30;
constexpr int kMinDrawnHeight = 20;
constexpr int kNumbersPerPanel = 256;
constexpr int kPanelNumberStep = 200;
constexpr int kMixWindowBase = 10000;
constexpr int kMixWindowLimit = 65535;
constexpr std::uint32_t kCaptionColour = 0xFF6464;

void LogRefused(const char* what, int panel, int nPos, int input)
{
    WriteLog(GetLogDir(), 0,
             QStringLiteral("Window %1 of group %2 (input %3): %4").arg(nPos).arg(panel + 1).arg(input).arg(QString::fromUtf8(what))
                 .toUtf8()
                 .constData());
}

}  // namespace

void CExampleView::SetCommandContext(IWallCommandContext* context)
{
    m_commands = context;
}

IWallCommandContext& CExampleView::CommandContext()
{
    if (!m_commands)
        m_commands = m_defaults.commands.get();
    return *m_commands;
}

int CExampleView::AllocWindowNumber(int kind, int panel, std::set<int> taken) const
{
    if (!CWallPanels::IsPanel(panel))
        return -1;
    const std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    for (const tagWallWindow& w : windows) {
        if (kind != 5 || w.nKind == 5)
            taken.insert(w.nPos);
    }
    if (kind == 5) {
        const int count = static_cast<int>(windows.size() + taken.size());
        for (int k = 0; k <= count; ++k) {
            const int candidate = kMixWindowBase + 2 * k;
            if (!taken.count(candidate))
                return candidate >= kMixWindowLimit ? kMixWindowBase : candidate;
        }
        return kMixWindowBase;
    }
    const int first = kPanelNumberStep * panel;
    for (int n = first; n < first + kNumbersPerPanel; ++n) {
        if (!taken.count(n))
            return n;
    }
    return -1;
}

void CExampleView::TellWindowListUnread(int panel, int input)
{
    // The group named is the one whose read failed, as that read's own notice names it (on the
    // matrices panel 0 shows the group a scene was called on).
    if (m_context->ProcessorType() == 2 && m_nGroupsTheProcessorHas == 0) {
        NotifyProcessorNotRead(input);
        return;
    }
    // A number read the lists of every group: the one that could not be read is named.
    if (CWallPanels::IsPanel(m_nUnreadAtOpen)) {
        NotifyWindowListUnread(m_nUnreadAtOpen, panel, input);
        return;
    }
    // Else the group the wall waited for, or the group it draws, whichever wall its mark is on.
    const int drawn = m_wall.GroupDrawn(panel).Index();
    std::optional<tagUnreadGroup> unread = CWallChanges::Get().Unread(panel);
    if (!unread)
        unread = CWallChanges::Get().UnreadGroup(drawn);
    NotifyWindowListUnread(unread ? unread->nGroup : drawn, panel, input);
}

void CExampleView::MakeWindowColorRGB(int index, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b)
{
    r = static_cast<std::uint8_t>((20 * index + 128) % 255);
    g = static_cast<std::uint8_t>((5 * index + 128) % 255);
    b = static_cast<std::uint8_t>((5 * index + 100) % 255);
    constexpr int kThreshold = 70;
    if (r <= kThreshold && g <= kThreshold && b <= kThreshold) {
        const auto random = [this] { return m_random ? m_random() : std::rand(); };
        r = static_cast<std::uint8_t>((random() + 128) % 255);
        g = static_cast<std::uint8_t>((random() + 128) % 255);
        b = static_cast<std::uint8_t>((random() + 100) % 255);
    }
}

std::uint32_t CExampleView::MakeWindowColor(int index)
{
    int r = (20 * index + 128) % 255;
    int g = (5 * index + 128) % 255;
    int b = (5 * index + 100) % 255;
    constexpr int kThreshold = 50;
    if (r <= kThreshold && g <= kThreshold && b <= kThreshold) {
        const auto random = [this] { return m_random ? m_random() : std::rand(); };
        r = (random() + 128) % 255;
        g = (random() + 128) % 255;
        b = (random() + 100) % 255;
    }
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

void CExampleView::AddToViewOnly(tagWallWindow item)
{
    const int panel = item.nGroup;
    if (!CWallPanels::IsPanel(panel))
        return;
    AddToGroupList(item, m_wall.GroupDrawn(panel));
}

void CExampleView::AddToGroupList(tagWallWindow item, ScreenGroup group)
{
    if (!CWallPanels::IsPanel(item.nGroup) || !group.IsValid())
        return;
    std::vector<tagWallWindow>& windows = m_wall.WindowsOf(group);
    // The callers placed the item where the processor has it (span, fractions and rcWindow from
    // its wall rectangle): that is where a Restore after a fill or a Full Screen brings it back.
    item.SavePlacement();
    item.UpdateCaptionRects();
    const auto same = std::find_if(windows.begin(), windows.end(),
                                   [&item](const tagWallWindow& w) { return w.nPos == item.nPos; });
    if (same != windows.end())
        windows.erase(same);
    windows.push_back(item);
    InvalidateView();
}

void CExampleView::ColourListedWindow(tagWallWindow& item)
{
    if (!CWallPanels::IsPanel(item.nGroup))
        return;
    item.clrFill = MakeWindowColor(static_cast<int>(m_wall.windows[item.nGroup].size()));
    item.clrCaption = kCaptionColour;
}

tagWallWindow& CExampleView::AppendNewWindow(tagWallWindow& item, int panel, std::uint32_t fill)
{
    item.clrFill = fill;
    item.clrCaption = kCaptionColour;
    item.SetName(QStringLiteral("Win-%1").arg(item.nPos));
    item.bSelected = 1;
    item.bFillGridFlag = 0;
    item.bMaximumFlag = 0;
    std::vector<tagWallWindow>& windows = m_wall.windows[panel];
    for (tagWallWindow& w : windows)
        w.bSelected = 0;
    windows.push_back(item);
    m_nAppendedWindow = item.nPos;
    InvalidateView();
    return windows.back();
}

bool CExampleView::IsDrawnTooSmall(const CRect& rc)
{
    return rc.Width() < kMinDrawnWidth || rc.Height() < kMinDrawnHeight;
}

int CExampleView::SendWindowToDevice(tagWallWindow item, int bDrawn, int bUnitSize, int nCutMode, int nReserved)
{
    if (!bDrawn && !bUnitSize) {
        // A window the processor already shows: only the view learns of it.
        AddToViewOnly(item);
        return CWallPanels::IsPanel(item.nGroup) ? 1 : 0;
    }
    item.bSelected = 0;
    const bool tooSmall = bDrawn && IsDrawnTooSmall(item.rcWindow);
    switch (m_context->ProcessorType()) {
    case 0:
    case 4:
    case 5: {
        if (tooSmall)
            return 0;
        const int result = AddAndOpenWindow(item, 0, bUnitSize ? 1 : 0, nReserved);
        InvalidateView();
        return result;
    }
    case 2: {
        if (tooSmall)
            return 0;
        const int result = bDrawn ? AddAndOpenSimMatrixWindow(item, 0, 0, nCutMode, nReserved, nullptr)
                                  : AddAndOpenSimMatrixWindow(item, 0, 1, 0, nReserved, nullptr);
        InvalidateView();
        return result;
    }
    default:
        return 0;
    }
}

tagWallWindow* CExampleView::AddNewWindowToPanel(tagWallWindow& item, int panel, int bFromList)
{
    if (item.nPos == -1) {
        // A window of a design reaches the processor only at Apply, which empties the group
        // first: it takes a number its design leaves free, with no read of the processor's list.
        const bool design = !bFromList && m_context->PanelMode(panel) == 4;
        item.nPos = design ? AllocWindowNumber(item.nKind, panel) : NewWindowNumber(item.nKind, panel);
        if (item.nPos == kWindowListUnread) {
            TellWindowListUnread(panel, item.nSource);
            return nullptr;
        }
        if (item.nPos < 0) {
            // Every number of the panel is taken: a second window of a number would be
            // indistinguishable on the processor.
            LogRefused("no free window number, not opened", panel, item.nPos, item.nSource);
            return nullptr;
        }
    }
    std::uint8_t r = 0, g = 0, b = 0;
    MakeWindowColorRGB(static_cast<int>(m_wall.windows[panel].size()), r, g, b);
    const std::uint32_t fill = r | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
    tagWallWindow& window = AppendNewWindow(item, panel, fill);

    tagCellSpan found;
    const CRect cell = m_wall.CellSpanOfWindow(window, found, panel);
    window.rcGridCell = cell;
    if (!bFromList) {
        window.span = found;
        wallcmd::SetFracInCells(window, cell);
    }
    window.SavePlacement();
    window.UpdateCaptionRects();
    window.ResetEdgeSnaps();
    return &window;
}

bool CExampleView::NewWindowWallRect(const tagWallWindow& window, int cfgPanel, int bUnitSize, CRect* out) const
{
    const int current = m_context->CurrentPanel();
    const tagPanelConfig cfg = wallcmd::ConvertedConfig(m_context->PanelConfig(cfgPanel), m_context->ProcessorType());
    const int s = cfg.nLogSub;
    const tagPanelGeometry& geo = m_wall.geometry[CWallPanels::IsPanel(current) ? current : 0];
    const tagPanelGrid& grid = geo.gridPlacement;
    const int sw = grid.vecVert.size() > 1 ? grid.vecVert[1].x1 - grid.vecVert[0].x1 : 0;
    const int sh = grid.vecHorz.size() > 1 ? grid.vecHorz[1].y1 - grid.vecHorz[0].y1 : 0;
    if (s <= 0 || (!bUnitSize && (sw <= 0 || sh <= 0)) || cfg.nUnitWidth <= 0 || cfg.nUnitHeight <= 0)
        return false;
    CRect wall;
    if (bUnitSize) {
        wall.left = cfg.nUnitWidth * window.span.nLeftLine / s;
        wall.top = cfg.nUnitHeight * window.span.nTopLine / s;
        wall.right = wall.left + cfg.nUnitWidth - 1;
        wall.bottom = wall.top + cfg.nUnitHeight - 1;
    } else {
        const long long L = geo.rcWall.left;
        const long long T = geo.rcWall.top;
        wall.left = static_cast<int>((window.rcWindow.left - L) * cfg.nUnitWidth / (s * sw));
        wall.right = static_cast<int>((window.rcWindow.right - L) * cfg.nUnitWidth / (s * sw)) - 1;
        wall.top = static_cast<int>((window.rcWindow.top - T) * cfg.nUnitHeight / (s * sh));
        wall.bottom = static_cast<int>((window.rcWindow.bottom - T) * cfg.nUnitHeight / (s * sh)) - 1;
    }
    *out = wall;
    return true;
}

int CExampleView::AddAndOpenWindow(tagWallWindow item, int bFromList, int bUnitSize, int)
{
    const int type = m_context->ProcessorType();
    const int panel = bFromList ? item.nGroup : m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 1;
    tagWallWindow* added = AddNewWindowToPanel(item, panel, bFromList);
    if (!added)
        return 0;
    tagWallWindow& window = *added;
    const int nPos = window.nPos;

    IWallCommandContext& commands = CommandContext();
    if (bFromList) {
        if (type != 5) {
            bool listed = false;
            for (const tagSourceRecord& record : commands.SourceList(commands.SourceListIndex()))
                listed = listed || record.nSlotId == window.nSource;
            if (listed && commands.KnowsSourceName(window.nSource)) {
                window.SetSourceText(QString());
                if (window.nKind != 11 && window.nKind != 14)
                    window.nCellCamera[0] = -1;
            }
        }
        return 1;
    }

    // The wall rectangle in wall pixels, from the placement grid of the current panel.
    const int current = m_context->CurrentPanel();
    CRect wall;
    if (!NewWindowWallRect(window, current, bUnitSize, &wall)) {
        LogRefused("no wall geometry, not opened", current, nPos, window.nSource);
        return 1;
    }
    window.rcWall = wall;
    window.rcWallSaved = wall;

    if (m_context->PanelMode(current) == 4)
        return 1;  // Design mode: the wall is laid out without the processor.
    if (window.nKind == kNeverPlacedCardType) {
        LogRefused("source of a type never placed, not opened", current, nPos, window.nSource);
        return 1;
    }
    const int source = window.nSource;
    const int cutMode = window.nCutMode;
    // Types 0 and 5 open nothing (no call, so no cause): they change the output's source.
    FailureCause cause = FailureCause::Unknown;
    tagSentWindow sent;
    int result = OpenNewWindowOnDevice(window, cause, &sent);
    // After an open nobody answered nothing more is asked: the reconnect's re-read brings the rest.
    if (!result && cause != FailureCause::NoAnswer) {
        tagSIGNAL_INNER_DEPA change;
        change.nWindowId = nPos;
        change.nInput = source;
        result = commands.Device().ChangeWindowSignalSource(change);
        if (!result) {
            cause = wallcmd::LastFailureCause();
            LogRefused("source change not taken after the open", current, nPos, source);
        }
    }
    if (result) {
        commands.UpdateWindowSource(source, nPos);
        commands.SwitchFollowAudio(source, cutMode, nPos);
        NotifyWindowCommandTaken(current);
        return 1;
    }
    if (type == 0 || type == 5)
        return KeepRefusedCell(current, nPos, cause) ? 1 : 0;
    return DropRefusedWindow(current, nPos, cause, sent) ? 1 : 0;
}

bool CExampleView::KeepRefusedCell(int panel, int nPos, FailureCause cause)
{
    // A refused output is the processor's whatever it shows: the cell stays, with the input the
    // processor reads back for it (one read). After no answer, or when that read fails, what the
    // output shows is not known, and the cell leaves the wall again as a window that did not open.
    const tagWallWindow* cell = m_wall.FindWindow(nPos, panel);
    const tagSentWindow sent = wallcmd::SentSourceChange(cell ? cell->nSource : 0);
    if (cell && cause == FailureCause::Refused) {
        const int asked = cell->nSource;
        tagWINCONTEXT shown;
        shown.nGroup = panel;
        shown.nWindowId = nPos;
        if (CommandContext().Device().ReadWindow(shown)) {
            NotifyWindowCommandFailed(WindowCommandKind::Open, panel, nPos, cause, sent);
            tagWallWindow* window = m_wall.FindWindow(nPos, panel);
            if (!window)
                return false;
            window->nSource = shown.nInput;
            window->nKind = wallcmd::KindOfInput(CommandContext(), shown.nInput);
            InvalidateView();
            return true;
        }
        LogRefused("input of the refused cell not read back, the cell leaves the wall", panel, nPos, asked);
    }
    return DropRefusedWindow(panel, nPos, cause, sent);
}

int CExampleView::OpenWindowOnDevice(int nPos, int*)
{
    FailureCause cause = FailureCause::Unknown;
    return OpenNewWindowOnDevice(nPos, cause);
}

int CExampleView::OpenNewWindowOnDevice(int nPos, FailureCause& cause, tagSentWindow* sent)
{
    cause = FailureCause::Unknown;
    tagWallWindow* window = m_wall.FindWindow(nPos, m_context->CurrentPanel());
    return window ? OpenNewWindowOnDevice(*window, cause, sent) : 0;
}

int CExampleView::OpenNewWindowOnDevice(tagWallWindow& entry, FailureCause& cause, tagSentWindow* sent)
{
    cause = FailureCause::Unknown;
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return 0;
    // Only a window of the current panel's list is opened here.
    const std::vector<tagWallWindow>& list = m_wall.windows[panel];
    if (list.empty() || &entry < list.data() || &entry >= list.data() + list.size())
        return 0;
    tagWallWindow* window = &entry;
    const int nPos = window->nPos;
    const int type = m_context->ProcessorType();
    if (type != 2 && type != 4)
        return 0;  // These processors show an input by changing a window's source.
    IWallCommandContext& commands = CommandContext();
    const auto refuse = [&](const char* why) {
        LogRefused(why, panel, nPos, window->nSource);
        return 0;
    };
    if (window->nSource <= 0)
        return refuse("no input, not opened");

    // The cut of the input's current mode, or the window's own for a negative mode.
    int cut[4] = {window->rcSourceCut[0], window->rcSourceCut[1], window->rcSourceCut[2], window->rcSourceCut[3]};
    if (window->nCutMode >= 0) {
        const tagSourceModes* modes = commands.FindSourceModes(window->nSource);
        if (!modes)
            return refuse("input without cut modes, not opened");
        const int current = modes->nCurMode;
        std::fill(std::begin(cut), std::end(cut), 0);
        if (current != 0) {
            const tagCutMode* mode = modes->Find(current);
            if (!mode)
                return refuse("current cut mode of the input unknown, not opened");
            mode->CopyTo(cut);
        }
        if (type == 4)
            window->nCutMode = current;
    }

    IWindowDevice& device = commands.Device();
    if (type == 2) {
        const int* screens = window->unitSpan;
        tagWINCONTEXT context = wallcmd::WindowContext(*window, wallcmd::CommandGroup(m_wall, *window, panel, type).Index(),
                                                       CRect(screens[0], screens[1], screens[2], screens[3]));
        context.nSrcX = cut[0];
        context.nSrcWidth = cut[1];
        context.nSrcY = cut[2];
        context.nSrcHeight = cut[3];
        if (sent)
            *sent = wallcmd::SentWindow(context, window->nKind, type, m_context->PanelConfig(panel));
        const int result = device.OpenWindow(context);
        if (result)
            return result;
        cause = wallcmd::LastFailureCause();
        return refuse("open not taken");
    }

    const tagPanelConfig cfg = wallcmd::ConvertedConfig(m_context->PanelConfig(panel), type);
    const CRect& wall = window->rcWall;
    if (cfg.nUnitWidth <= 0 || cfg.nUnitHeight <= 0 || wall.right < wall.left || wall.bottom < wall.top)
        return refuse("no wall rectangle, not opened");
    std::copy(std::begin(cut), std::end(cut), std::begin(window->rcSourceCut));
    window->SaveDeviceBlock();
    const tagWINCONTEXT context = wallcmd::WindowContext(*window, panel, wallcmd::WithGaps(wall, cfg));
    if (sent)
        *sent = wallcmd::SentWindow(context, window->nKind, type, m_context->PanelConfig(panel));
    // The processor refuses an open of a number it still shows (a window it kept after the
    // view lost it): then the open is tried again and the window moved into place instead. A
    // call nobody answered is not followed by another.
    const auto answeredNo = [](int r) { return !r && wallcmd::LastFailureCause() == FailureCause::Refused; };
    int result = device.OpenWindow(context);
    if (answeredNo(result))
        result = device.OpenWindow(context);
    if (answeredNo(result))
        result = device.MoveWindowEx(context);
    if (result)
        return result;
    cause = wallcmd::LastFailureCause();  // of the last call made
    return refuse("open and move not taken");
}

int CExampleView::AddAndOpenSimMatrixWindow(tagWallWindow item, int bFromList, int bUnitSize, int nCutMode, int,
                                            IWallFrame*)
{
    const int group = item.nGroup;
    if (!CWallPanels::IsPanel(group))
        return 0;
    const tagPanelConfig cfg = m_context->PanelConfig(group);
    if (item.nPos == -1) {
        item.nPos = NewWindowNumber(item.nKind, m_context->CurrentPanel());
        if (item.nPos == kWindowListUnread) {
            TellWindowListUnread(m_context->CurrentPanel(), item.nSource);
            return 0;
        }
        if (item.nPos < 0) {
            LogRefused("no free window number, not opened", group, item.nPos, item.nSource);
            return 0;
        }
    }
    const int nPos = item.nPos;
    // Opened in the group the panel shows, whose list its number was taken from.
    const int shown = wallcmd::GroupShownOn(m_wall, group, m_context->ProcessorType()).Index();
    const tagWallWindow original = item;
    // The entry appended is the one filled and opened, whatever else carries its number.
    tagWallWindow& window = AppendNewWindow(item, group, MakeWindowColor(static_cast<int>(m_wall.windows[group].size())));

    tagCellSpan screens;
    m_wall.ScreenSpanOfWindowEx(window, screens, group);
    const int c0 = screens.nLeftLine, c1 = screens.nRightLine, r0 = screens.nTopLine, r1 = screens.nBottomLine;
    const CRect wall(c0 * cfg.nUnitWidth, r0 * cfg.nUnitHeight, c1 * cfg.nUnitWidth - 1, r1 * cfg.nUnitHeight - 1);
    window.rcWall = wall;
    IWallCommandContext& commands = CommandContext();
    if (!bFromList) {
        if (nCutMode == 0) {
            std::fill(std::begin(window.rcSourceCut), std::end(window.rcSourceCut), 0);
        } else if (const tagSourceModes* modes = commands.FindSourceModes(window.nSource)) {
            if (const tagCutMode* mode = modes->Find(nCutMode))
                mode->CopyTo(window.rcSourceCut);
        }
        window.unitSpan[0] = c0;
        window.unitSpan[1] = r0;
        window.unitSpan[2] = c1 - 1;
        window.unitSpan[3] = r1 - 1;
        window.SaveDeviceBlock();
    } else {
        window.TakeDeviceBlock(original);
    }
    const int s = cfg.nLogSub;
    window.span.Set(s * c0, s * c1, s * r0, s * r1);
    const float whole[4] = {0, 1, 0, 1};
    std::copy(std::begin(whole), std::end(whole), std::begin(window.fFrac));
    window.UpdateCaptionRects();
    if (bFromList || bUnitSize) {
        window.span = original.span;
        std::copy(std::begin(original.fFrac), std::end(original.fFrac), std::begin(window.fFrac));
    } else {
        window.ResetEdgeSnaps();
    }
    if (bFromList)
        return 1;

    window.rcWallSaved = wall;
    if (window.nKind == kNeverPlacedCardType) {
        LogRefused("source of a type never placed, not opened", group, nPos, window.nSource);
        return 0;
    }
    const int source = window.nSource;
    FailureCause cause = FailureCause::Unknown;
    tagSentWindow sent;
    if (!OpenNewWindowOnDevice(window, cause, &sent))
        return DropRefusedWindow(group, nPos, cause, sent) ? 1 : 0;
    NotifyWindowCommandTaken(shown);
    commands.SwitchFollowAudio(source, 0, nPos);
    if (tagWallWindow* opened = m_wall.FindWindow(nPos, group); opened && commands.KnowsSourceName(source))
        opened->SetSourceText(QString());
    return 1;
}

int CExampleView::SendDecoderWindowToDevice(tagWallWindow item, int bUnitSize)
{
    // 0 when the processor did not open it: the window has left the wall again.
    switch (m_context->ProcessorType()) {
    case 2: {
        const int opened = AddAndOpenDecoderWindow(item, bUnitSize);
        InvalidateView();
        return opened ? 1 : 0;
    }
    case 0:
    case 4:
    case 5: {
        const int opened = AddAndOpenDecoderWindow(item, 1);
        InvalidateView();
        return opened ? 1 : 0;
    }
    default:
        return 0;
    }
}

int CExampleView::AddAndOpenDecoderWindow(tagWallWindow item, int bUnitSize)
{
    const int panel = item.nGroup;
    if (!CWallPanels::IsPanel(panel))
        return 0;
    item.bSelected = 0;
    const CRect callerWall = item.rcWall;
    tagWallWindow* added = AddNewWindowToPanel(item, panel, 1);
    if (!added)
        return 0;
    tagWallWindow& window = *added;
    const int nPos = window.nPos;
    CRect wall;
    if (NewWindowWallRect(window, panel, bUnitSize, &wall)) {
        window.rcWall = wall;
        window.rcWallSaved = wall;
    }
    // The processor is given the rectangle the caller worked out; the view keeps its own.
    item.rcWall = callerWall;
    item.nPos = nPos;
    const int type = m_context->ProcessorType();
    if (type != 2 && type != 4)
        return 1;  // these processors open nothing: the view shows the window
    FailureCause cause = FailureCause::Unknown;
    if (const int opened = OpenDecoderWindowOnDevice(item, &cause)) {
        NotifyWindowCommandTaken(wallcmd::CommandGroup(m_wall, item, panel, type).Index());
        return opened;
    }
    // A window the processor keeps under that number is its own, not the one asked for.
    tagSentWindow sent;
    sent.form = SentWindowForm::DecoderCard;
    sent.nInput = item.nSource;
    DropRefusedWindow(panel, nPos, cause, sent);
    return 0;
}

int CExampleView::OpenDecoderWindowOnDevice(tagWallWindow item, FailureCause* cause)
{
    FailureCause unused = FailureCause::Unknown;
    FailureCause& failed = cause ? *cause : unused;
    failed = FailureCause::Unknown;
    const int type = m_context->ProcessorType();
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel) || (type != 2 && type != 4))
        return 0;
    CRect rect;
    if (type == 2) {
        const tagPanelConfig cfg = MakePanelConfig(m_context->PanelConfig(panel));
        if (cfg.nUnitWidth <= 0 || cfg.nUnitHeight <= 0) {
            LogRefused("no unit size, decoder window not opened", panel, item.nPos, item.nSource);
            return 0;
        }
        const CRect gaps = wallcmd::WithGaps(item.rcWall, cfg);
        rect = {gaps.left / cfg.nUnitWidth, gaps.top / cfg.nUnitHeight, gaps.right / cfg.nUnitWidth,
                gaps.bottom / cfg.nUnitHeight};
    } else {
        rect = wallcmd::WithGaps(item.rcWall, wallcmd::ConvertedConfig(m_context->PanelConfig(panel), type));
    }
    const tagWINCONTEXT context = wallcmd::WindowContext(item, wallcmd::CommandGroup(m_wall, item, panel, type).Index(), rect);
    IWallCommandContext& commands = CommandContext();
    const int opened = commands.Device().OpenWindow(context);
    if (opened) {
        commands.SwitchFollowAudio(item.nSource, 0, item.nPos);
        return opened;
    }
    // A number the processor still shows refuses the open: the window is moved into place. An
    // open nobody answered is not followed by another call.
    failed = wallcmd::LastFailureCause();
    if (failed == FailureCause::NoAnswer) {
        LogRefused("decoder window open unanswered", panel, item.nPos, item.nSource);
        return 0;
    }
    const int moved = commands.Device().MoveWindowEx(context);
    if (!moved) {
        failed = wallcmd::LastFailureCause();
        LogRefused("decoder window open and move not taken", panel, item.nPos, item.nSource);
    }
    return moved;
}
