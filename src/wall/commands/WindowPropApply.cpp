#include "wall/commands/WindowPropApply.h"

#include "app/Globals.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "wall/commands/DeviceCalls.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallPanels.h"
#include "wall/view/WallViewContext.h"

#include <algorithm>

namespace wallcmd {

namespace {

// The item as it would stand with the new cut: what the device is sent.
tagWallWindow WithCut(const tagWallWindow& item, const int (&cut)[4])
{
    tagWallWindow moved = item;
    std::copy(std::begin(cut), std::end(cut), std::begin(moved.rcSourceCut));
    return moved;
}

// The item keeps its cut twice: as shown and in the saved device block.
void StoreCut(tagWallWindow& item, const int (&cut)[4])
{
    std::copy(std::begin(cut), std::end(cut), std::begin(item.rcSourceCut));
    std::copy(std::begin(cut), std::end(cut), std::begin(item.devSaved));
}

}  // namespace

bool RectOnWall(const CRect& entered, const tagPanelConfig& cfg, CRect* onWall)
{
    const CRect r = WithGaps(entered, cfg);
    const long long width = 1LL * cfg.nCols * cfg.nUnitWidth + 1LL * (cfg.nCols - 1) * cfg.nGapH;
    const long long height = 1LL * cfg.nRows * cfg.nUnitHeight + 1LL * (cfg.nRows - 1) * cfg.nGapV;
    // An empty rectangle (a width or height below 1, as unreadable entries give) is no window.
    if (r.left < 0 || r.top < 0 || r.right >= width || r.bottom >= height || r.right < r.left || r.bottom < r.top)
        return false;
    if (onWall)
        *onWall = r;
    return true;
}

PropApplied ApplyWindowProperties(CWallPanels& wall, const IWallViewContext& context, int panel, int nPos,
                                  const tagWindowPropEntry& entry, CRect* designRect)
{
    const int mode = context.PanelMode(panel);
    const int type = context.ProcessorType();
    // A window named is the one the dialog was opened for: whatever is selected now may be
    // another one.
    tagWallWindow* item = nullptr;
    if (CWallPanels::IsPanel(panel))
        item = nPos >= 0 ? wall.FindWindow(nPos, panel) : wall.FirstSelected(panel);
    if (nPos >= 0 && !item && (mode == 4 || (mode == 0 && (type == 2 || type == 4))))
        return PropApplied::Gone;
    if (mode == 4) {
        CRect converted;
        if (!RectOnWall(entry.rect, context.PanelConfig(panel), &converted))
            return PropApplied::Refused;
        if (designRect)
            *designRect = converted;
        return PropApplied::Applied;
    }
    if (mode != 0 || (type != 2 && type != 4) || !item)
        return PropApplied::Nothing;
    const tagWallWindow moved = WithCut(*item, entry.cut);
    if (type == 2) {
        // The splicing matrix keeps the window where it is, on its screens: only the cut changes.
        const CRect screens{item->unitSpan[0], item->unitSpan[1], item->unitSpan[2], item->unitSpan[3]};
        const int group = CommandGroup(wall, *item, panel, type).Index();
        const tagWINCONTEXT ctx = WindowContext(moved, group, screens);
        if (!Counted(group, HT_MoveWindowEx(g_lDeviceHandle, &ctx))) {
            WriteLog(GetLogDir(), 0, "窗口属性: 处理器未改变屏组%d的窗口%d", group + 1, item->nPos);
            return PropApplied::Refused;
        }
        NotifyWindowCommandTaken(group);
        StoreCut(*item, entry.cut);
        return PropApplied::Applied;
    }
    CRect converted;
    if (!RectOnWall(entry.rect, context.PanelConfig(panel), &converted))
        return PropApplied::Refused;
    if (!SendWindowRect(moved, panel, mode, converted, "窗口属性"))
        return PropApplied::Refused;
    StoreCut(*item, entry.cut);
    item->rcWall = entry.rect;
    item->rcWallSaved = entry.rect;
    return PropApplied::Applied;
}

}  // namespace wallcmd
