#pragma once
// The thumb of a bitmap slider: a small window showing one cell of its strip, cell 0 normally,
// cell 1 under the mouse (with two cells or more) and cell 2 while pressed (with three or more).
// Its release tells the slider its control id. Forwarding the mouse, it passes moves, presses and
// releases on to the slider below it (in the slider's coordinates), so dragging the thumb drags
// the slider's handle.
//
// User-interface thread only.

#include <QWidget>

#include <memory>

class CBitmapStrip;

class CBitWnd : public QWidget {
    Q_OBJECT
public:
    explicit CBitWnd(QWidget* parent = nullptr);
    ~CBitWnd() override;

    // The strip it shows; the window moves to (0, 0) at the cell size. Owned: deleted with the
    // window or the next strip.
    void SetStrip(CBitmapStrip* strip, bool bOwn);
    const CBitmapStrip* Strip() const { return pStrip; }
    uint GetControlId() const { return m_nControlId; }
    void SetControlId(uint id) { m_nControlId = id; }

    int nState = 0;  // the cell shown: 0 normal, 1 hover, 2 pressed
    bool bForwardMouse = false;

signals:
    // The thumb was released: its control id, as the parent is told.
    void command(uint controlId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetState(int state);
    int CellCount() const;
    // The event, at the point the slider sees it, to the slider.
    void Forward(QMouseEvent* event);

    CBitmapStrip* pStrip = nullptr;
    bool bTracking = false;
    bool bOwnStrip = false;
    uint m_nControlId = 0;
};
