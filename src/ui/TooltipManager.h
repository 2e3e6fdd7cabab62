#pragma once
// The bars' tooltips: which tooltip class each kind of bar shows, with which parameters, and the
// one tooltip shown at a time. A bar asks for its kind's tooltip on the help event; the tooltip
// goes when the mouse leaves the bar, presses, turns the wheel or types, and when another shows.
// A kind nobody registered shows the base tooltip with its default look.
//
// User-interface thread only.

#include "ui/ToolTipCtrl.h"

#include <QPixmap>
#include <QPointer>

#include <functional>

class CTooltipManager {
public:
    // Tooltip kinds, one bit each: a registration covers every kind of its mask.
    enum : unsigned {
        kTooltipDefault = 0x0001,
        kTooltipToolbar = 0x0002,
        kTooltipTab = 0x0004,
        kTooltipRibbon = 0x0008,
        kTooltipStatusBar = 0x0010,
        kTooltipAll = 0xFFFF,
    };
    using Creator = std::function<CToolTipCtrl*()>;

    // Every kind of the mask shows tooltips made by creator (null: the base class), with the
    // parameters (null: the defaults).
    static void SetTooltipParams(unsigned kindMask, Creator creator, const CToolTipParams* params);
    // Forgets every registration.
    static void Reset();

    // A new tooltip of the kind's class with its parameters; the caller owns it.
    static CToolTipCtrl* CreateToolTip(unsigned kind);
    // Shows the kind's tooltip for owner near the global point, hiding the one shown before.
    // Nothing is shown (and the shown one goes) when title and description are both empty. Its
    // texts wrap no narrower than leastWrapWidth pixels (CToolTipCtrl::SetLeastWrapWidth).
    static CToolTipCtrl* ShowToolTip(unsigned kind, QWidget* owner, const QPoint& global, const QString& title,
                                     const QString& description, const QPixmap& icon = QPixmap(),
                                     int leastWrapWidth = 0);
    static void HideToolTip();
    // The tooltip shown now; null when none is.
    static CToolTipCtrl* GetShownToolTip();
};
