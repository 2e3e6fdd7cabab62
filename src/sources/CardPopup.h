#pragma once
// What the card panel's popups share: no caption, a light-blue surface that drags the window from
// any point, and a card painted at the left with the connector of its type.

#include "sources/CardPorts.h"

#include <QColor>
#include <QDialog>
#include <QPoint>

#include <vector>

class CCardPopup : public QDialog {
    Q_OBJECT
public:
    static QColor Background() { return QColor(177, 217, 235); }

    explicit CCardPopup(QWidget* parent);

protected:
    // The connectors drawn on the card, at (22, 110) and further down.
    virtual std::vector<CardPicture> Connectors() const = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_ptGrab;  // where the surface was taken, relative to the window
};
