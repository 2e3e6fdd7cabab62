#pragma once
// A vertical line between two columns of a panel.

#include "ui/RibbonElement.h"

class CRibbonSeparator : public CRibbonElement {
    Q_OBJECT
public:
    CRibbonSeparator();

    bool IsLarge() const override { return true; }
    QSize GetLayoutSize(bool bCompact) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
