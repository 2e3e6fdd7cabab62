#pragma once
// What the window-properties dialog does with the operator's entries: the window it was opened
// for, found by its number, gets the new cut (and, on the splicing processor, the new rectangle)
// on the device and then in its item; in design mode the rectangle is only converted for the
// opener. Kept apart from the dialog so it runs without a screen.

#include "app/PanelConfig.h"
#include "app/Rect.h"

class CWallPanels;
class IWallViewContext;

namespace wallcmd {

// The entries: the cut (horizontal start, width, vertical start, height) and the rectangle in
// wall pixels without the gaps between screens (right and bottom inclusive).
struct tagWindowPropEntry {
    int cut[4] = {};
    CRect rect;
};

enum class PropApplied {
    Nothing,   // no selected window, or a processor type or panel mode the dialog leaves alone
    Gone,      // the window is no longer on the panel (a rebuild took it): nothing is sent or kept
    Applied,   // the device took it and the item holds it (design mode: `designRect` is set)
    Refused,   // outside the wall, or the device refused; the item is unchanged
};

// The rectangle with the gaps between screens added back, as the processor counts pixels; false
// when it leaves the wall of `cfg` or is empty.
bool RectOnWall(const CRect& entered, const tagPanelConfig& cfg, CRect* onWall);

// Applies the entries to window nPos of the panel (-1: its first selected window, none there
// doing nothing), by the panel's mode and the processor type. In design mode (panel mode 4) nothing is sent and no item changes: the converted rectangle goes
// to `designRect` for the opener.
PropApplied ApplyWindowProperties(CWallPanels& wall, const IWallViewContext& context, int panel, int nPos,
                                  const tagWindowPropEntry& entry, CRect* designRect);

}  // namespace wallcmd
