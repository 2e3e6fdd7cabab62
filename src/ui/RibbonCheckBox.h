#pragma once
// A check box on a ribbon panel: a box and its text on one row. A click sends the id; the box
// shows what the id's update handler says (SetCheck).

#include "ui/RibbonElement.h"

class CRibbonCheckBox : public CRibbonElement {
    Q_OBJECT
public:
    CRibbonCheckBox(uint id, const QString& text);

    QSize GetLayoutSize(bool bCompact) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bPressed = false;
    bool m_bHot = false;
};
