#pragma once
// A caption bar: a strip across the frame under the ribbon. Its owner draws what it shows
// through the paint hook and answers the mouse through the mouse hooks; the bar itself paints
// the background and the border. In message-bar mode it takes the colours of a notice and has a
// close box at the right that hides it.

#include <QWidget>

class CCaptionBar : public QWidget {
    Q_OBJECT
public:
    // Room for a row of 32-pixel images with a line of border.
    static constexpr int kDefaultHeight = 34;
    // Width kept free at the right for the close box of a message bar.
    static constexpr int kCloseBoxSpace = 25;

    explicit CCaptionBar(QWidget* parent = nullptr);

    // Sets the bar up as its frame creates it: the parent it is shown in, its id, its height
    // (-1 for the default one, which grows with a large font) and whether it is a message bar.
    // False only without a parent.
    bool Create(QWidget* parent, uint id, int nHeight = -1, bool bIsMessageBarMode = false);

    uint GetID() const { return m_nID; }
    void SetID(uint id) { m_nID = id; }
    bool IsMessageBarMode() const { return m_bMessageBarMode; }
    void SetMessageBarMode(bool bMessageBarMode);
    // A flat border is a single line under the bar; otherwise the bar has a raised edge.
    void SetFlatBorder(bool bFlat = true);
    bool IsFlatBorder() const { return m_bFlatBorder; }
    int GetBarHeight() const;

    // The close box of a message bar, in widget coordinates; empty on a plain bar.
    QRect GetCloseBoxRect() const;
    // Inside the border, in widget coordinates: where the owner draws.
    QRect GetClientRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The operator closed the message bar with its close box (the bar is hidden already).
    void closed();

protected:
    // Drawn over the finished bar with the bar's font, its text colour and no background
    // fill. The default draws nothing; update() repaints it.
    virtual void OnDrawAfter(QPainter& painter, const QRect& rectClient);
    // Mouse hooks, in widget coordinates, called before the bar's own handling (the close box).
    // Moves arrive with and without a pressed button; every press of the left button arrives,
    // the second one of a double click included.
    virtual void OnMouseMove(const QPoint& point);
    virtual void OnLButtonDown(const QPoint& point);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnMouseLeave();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetCloseHot(bool bHot);

    uint m_nID = 0;
    int m_nHeight = -1;
    bool m_bMessageBarMode = false;
    bool m_bFlatBorder = false;
    bool m_bCloseHot = false;
    bool m_bClosePressed = false;
};
