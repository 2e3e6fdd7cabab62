/*
 * Keeps both fonts in QApplication's table of fonts by widget class, so no state lives here.
 */
#include "ui/BarFonts.h"

#include <QApplication>

namespace {

// The bars' own classes; everything inside them inherits their font.
const char* const kBarClasses[] = {"CRibbonBar",     "CRibbonStatusBar", "CCaptionBar",
                                   "CBaseTabWnd",    "CNavigationBar",   "CDockingPane"};

}  // namespace

void SetBarsRegularFont(const QFont& font)
{
    for (const char* name : kBarClasses)
        QApplication::setFont(font, name);
}

QFont GetBarsRegularFont()
{
    // One class speaks for all six, since the setter gives them the same font.
    return QApplication::font(kBarClasses[0]);
}

void SetMenuFont(const QFont& font)
{
    QApplication::setFont(font, "QMenu");
}

QFont GetMenuFont()
{
    return QApplication::font("QMenu");
}
