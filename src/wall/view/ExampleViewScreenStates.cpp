// The power state the wall view shows for the screens of a display-panel wall.
#include "wall/view/ExampleView.h"

void CExampleView::SetSelectedScreensState(int panel, int screen, int value)
{
    if (panel < 0 || panel >= 4)
        return;
    for (tagDisplayScreen& entry : m_layout.displayScreens[panel]) {
        const bool selected = entry.bSelected || entry.bSelected2;
        if (screen == -1 || (screen == 0 && selected)) {
            entry.nPower = value;
            entry.status.nPower = value;
            Context().SetScreenPower(panel, entry.nNumber - 1, value);
        } else if (screen > 0 && selected && entry.nNumber == screen) {
            entry.nPower = value;
            entry.status.nPower = value;
            Context().SetScreenPower(panel, screen - 1, value);
            break;
        }
    }
    // Every state of the panel follows, also of screens the view does not lay out.
    if (screen == -1) {
        tagScreenStatus status;
        for (int index = 0; Context().ScreenStatus(panel, index, status); ++index)
            Context().SetScreenPower(panel, index, value);
    }
    InvalidateView();
}
