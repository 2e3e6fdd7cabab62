#pragma once
// The arithmetic of the frame's wall commands, apart from the frame: the rate limit of the
// new-window command, the output slots assumed without a processor, and the edges of a window
// carried over to a new output resolution.

#include "app/PanelConfig.h"
#include "devices/contrl/ContrlTypes.h"

#include <map>

// Set once a design of a screen group went to the processor; entering design mode clears it.
extern int g_bDesignApplied;
// Seconds of the day of the last new-window command that was taken (the rate limit's mark).
extern float g_fLastNewWindowTime;

namespace wallrules {

// Whether a new-window command at `now` (seconds of the day) may run after the one taken at
// `last`: more than half a second later on a network controller, more than 1.2 s on a serial
// one (either way round: the clock may have passed midnight or been set back).
bool AcceptNewWindow(double now, double last, bool bNetworkController);

// Without a processor every screen of an enabled panel counts as one output slot: slots 1..n,
// each named "SIG" with card type 2.
std::map<int, tagOUTPUTSOURCE> DefaultOutputCards(const tagPanelConfig (&panels)[4]);

// A window's edges relative to the old output size (right and bottom exclusive).
struct tagRelativeEdges {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};
// The edges of a window of wall pixels (right and bottom inclusive) relative to an output of
// width x height; false when either is not positive.
bool RelativeEdges(int left, int top, int right, int bottom, int width, int height, tagRelativeEdges* out);
// The window's new rectangle on an output of W x H from its relative edges, inside the output:
// a negative left or top becomes 0, a right or bottom past the output or below 1 the last pixel.
void PlaceOnOutput(const tagRelativeEdges& edges, int W, int H, tagWINCONTEXT* pContext);

}  // namespace wallrules
