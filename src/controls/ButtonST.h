#pragma once
// A push button that shows a picture instead of a text: the picture of "in" while the mouse is
// over the button or away from it without an "out" picture, else "out". One colour of each
// picture is transparent. Pictures are bitmap resources (controls/ControlResources.h) or
// pictures the owner draws.

#include "app/Colorref.h"

#include <QPixmap>
#include <QPushButton>

class CButtonST : public QPushButton {
    Q_OBJECT
public:
    explicit CButtonST(QWidget* parent = nullptr);

    // The bitmap resources; 0 as out bitmap: none. A resource that does not load leaves that
    // picture empty. Always true.
    bool SetBitmapsById(uint nBitmapIn, COLORREF crTransIn, uint nBitmapOut, COLORREF crTransOut);
    // Pictures drawn by the owner, with their transparent colours.
    void SetBitmaps(const QPixmap& in, COLORREF crTransIn, const QPixmap& out, COLORREF crTransOut);

    bool HasBitmap() const { return !m_bmIn.isNull(); }
    // The picture shown now, with its transparent colour cleared.
    QPixmap CurrentBitmap() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    static QPixmap Masked(const QPixmap& picture, COLORREF crTrans);

    QPixmap m_bmIn;
    QPixmap m_bmOut;
    bool m_bHover = false;
};
