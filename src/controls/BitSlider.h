#pragma once
// A slider painted from pictures: the track before the thumb from one strip (the lead), the track
// after it from another (the tail), and a thumb window (CBitWnd) showing the cells of a third,
// centred on the handle of the slider below it. It paints this way only once it has the thumb and
// both track strips; until then it is an ordinary slider.
//
// The wheel does nothing to it. User-interface thread only.

#include <QSlider>

class CBitmapStrip;
class CBitWnd;

class CBitSlider : public QSlider {
    Q_OBJECT
public:
    explicit CBitSlider(QWidget* parent = nullptr);
    ~CBitSlider() override;

    // Strips made from two bitmap resources (owned), the slider sized to the lead picture.
    void SetBitmaps(uint tailId, uint leadId);
    // The caller's strips (not owned), the slider sized to the lead's cell; nothing without both.
    void SetBitmaps(CBitmapStrip* tail, CBitmapStrip* lead);
    // The thumb window from a bitmap resource cut into cells (owned), or from the caller's strip;
    // only when there is no thumb yet and the id (the strip) is given.
    void SetThumb(uint id, int cellWidth, int cellHeight);
    void SetThumb(CBitmapStrip* strip);

    CBitWnd* Thumb() const { return m_pThumb; }
    const CBitmapStrip* LeadStrip() const { return pStripLead; }
    const CBitmapStrip* TailStrip() const { return pStripTail; }
    // Where the thumb window sits across the slider (0: at the start).
    int m_nThumbCrossOffset = 0;

    // Where the thumb window goes: centred on the slider's handle along it, at the cross offset.
    QRect ThumbWindowRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void DeleteOwnStrips();
    void MakeThumb(CBitmapStrip* strip, bool bOwn);
    bool CanPaintPictures() const;
    // The track: the lead up to the thumb window's far edge (its near edge during a drag), then
    // the tail.
    void PaintTrack(QPainter& painter, bool bDuringMove) const;

    CBitWnd* m_pThumb = nullptr;
    CBitmapStrip* pStripLead = nullptr;
    CBitmapStrip* pStripTail = nullptr;
    bool bOwnStrips = false;
    bool m_bMovePaint = false;
};
