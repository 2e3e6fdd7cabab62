/*
 * Holds the rules behind wall commands as plain functions: a time gap test, a numbering of output
 * slots, and a two-step rescaling of a window. RelativeEdges turns pixel edges into fractions of
 * the old output, and PlaceOnOutput turns those fractions into pixels of the new one.
 */
#include "frame/WallCommandRules.h"

#include <cmath>
#include <cstdio>

int g_bDesignApplied = 0;
// A float near 86400 still resolves steps of 1/128 s, fine enough for gaps of half a second.
float g_fLastNewWindowTime = 0;

namespace wallrules {

bool AcceptNewWindow(double now, double last, bool bNetworkController)
{
    const double gap = std::fabs(now - last);
    return bNetworkController ? gap > 0.5 : gap > 1.2;
}

std::map<int, tagOUTPUTSOURCE> DefaultOutputCards(const tagPanelConfig (&panels)[4])
{
    int count = 0;
    for (const tagPanelConfig& panel : panels) {
        // Both sizes are tested, since two negative ones would multiply to a positive count.
        // Enabled panels of 2x2 and 3x1 give 7, so slots 1 to 7.
        if (panel.bEnabled && panel.nCols > 0 && panel.nRows > 0)
            count += panel.nCols * panel.nRows;
    }
    std::map<int, tagOUTPUTSOURCE> cards;
    for (int slot = 1; slot <= count; ++slot) {
        tagOUTPUTSOURCE card;
        card.nSlotId = slot;
        std::snprintf(card.szName, sizeof(card.szName), "SIG");
        card.nCardType = 2;
        cards[slot] = card;
    }
    return cards;
}

bool RelativeEdges(int left, int top, int right, int bottom, int width, int height, tagRelativeEdges* out)
{
    if (width <= 0 || height <= 0)
        return false;
    out->left = static_cast<double>(left) / width;
    // The + 1 makes the inclusive edge exclusive: pixels 0 to 959 of 1920 become 0.0 to 0.5.
    out->right = static_cast<double>(right + 1) / width;
    out->top = static_cast<double>(top) / height;
    out->bottom = static_cast<double>(bottom + 1) / height;
    return true;
}

void PlaceOnOutput(const tagRelativeEdges& e, int W, int H, tagWINCONTEXT* c)
{
    c->nLeft = static_cast<int>(std::trunc(W * e.left));
    // The - 1 goes back to an inclusive edge: 0.5 on a width of 3840 gives 1919.
    c->nRight = static_cast<int>(std::trunc(W * e.right - 1));
    c->nTop = static_cast<int>(std::trunc(H * e.top));
    c->nBottom = static_cast<int>(std::trunc(H * e.bottom - 1));
    if (c->nLeft < 0)
        c->nLeft = 0;
    if (c->nTop < 0)
        c->nTop = 0;
    if (c->nRight >= W || c->nRight < 1)
        c->nRight = W - 1;
    if (c->nBottom >= H || c->nBottom < 1)
        c->nBottom = H - 1;
}

}  // namespace wallrules
