#pragma once
// The program's tooltip: every bar's tooltip is one of these (start-up registers it for every
// kind). It shows exactly what the bars' tooltip shows under the parameters registered with it.

#include "ui/ToolTipCtrl.h"

class CRibbonTooltipCtrl : public CToolTipCtrl {
    Q_OBJECT
public:
    CRibbonTooltipCtrl() : CToolTipCtrl(nullptr) {}

    QSize GetIconSize() override { return CToolTipCtrl::GetIconSize(); }
    bool OnDrawIcon(QPainter* dc, const QRect& rect) override { return CToolTipCtrl::OnDrawIcon(dc, rect); }
};
