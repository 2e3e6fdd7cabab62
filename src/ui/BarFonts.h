#pragma once
// The fonts the bars share: the regular font of the ribbon, the status bar, the caption bars,
// the tab windows, the navigation bar and the docking panes (their elements take it from them),
// and the font of menus. The interface language sets both. User-interface thread only.

#include <QFont>

// Applies to the bars that exist and to every bar made later.
void SetBarsRegularFont(const QFont& font);
QFont GetBarsRegularFont();
void SetMenuFont(const QFont& font);
QFont GetMenuFont();
