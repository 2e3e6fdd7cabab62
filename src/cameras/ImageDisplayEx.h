#pragma once
// One thumbnail of a preview strip: the newest picture of its input from the frame cache over a
// light grey ground, and the input's number in a caption line along the bottom. A thumbnail of
// channel 0 shows only the ground. It is dragged onto the wall to open its input there, or within
// its strip to reorder the strip, and double-clicked to open the enlarged view; a click moves
// nothing.
//
// Everything here runs on the user-interface thread: the render thread only decodes frames into
// the cache, and a frame reaches DrawFrame through the strip's repaint, with the picture looked up
// under g_csFrameDraw.

#include "cameras/JpegFrameCache.h"
#include "cameras/JpegImageShow.h"
#include "controls/DragCapture.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class CMatrixStatic;
class CxImage;
class QLabel;

class CImageDisplayEx : public QWidget {
    Q_OBJECT
public:
    enum { IDD = 471 };
    static constexpr int kCaptionId = 1395;
    static constexpr int kCaptionHeight = 15;
    // The timer that returns a thumbnail showing a quadrant frame to the cache.
    static constexpr int kFrameTimer = 10;
    static constexpr int kFrameTimeoutMs = 10000;

    explicit CImageDisplayEx(QWidget* parent = nullptr);
    ~CImageDisplayEx() override;

    void SetChannel(int channel);
    int GetChannel() const { return nChannel; }
    void SetHighlight(bool highlight) { bHighlight = highlight; }
    bool IsHighlighted() const { return bHighlight; }

    // Draws the channel's cached picture over the area above the caption; false when the cache
    // holds none.
    bool DrawFromCache(QPainter& painter) const;
    // A frame of the thumbnail's input: part 0 the whole picture, 1..4 the quadrant showing it.
    // It goes to the enlarged view while that is shown, else into the thumbnail.
    void DrawFrame(int part, const CxImage& image);
    // Draws the frame into the thumbnail: part 0 whole, parts 1..4 their quadrant, which stays
    // until the frame timer returns the thumbnail to the cache.
    void PaintFrame(int part, const CxImage& image);

    // Tests: the frame time-out of the thumbnails and the enlarged views (0 restores 10 s).
    static void SetFrameTimeout(int ms);
    static int FrameTimeout();

    CJpegImageShow EnlargedView;
    int nChannel = 1;
    int nWidth = 200;
    int nHeight = 150;
    CMatrixStatic* m_pCaption = nullptr;
    int bDragging = 0;
    int bViewOpen = 0;
    bool bHighlight = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnFrameTimer();
    // The drag picture: the thumbnail 2 pixels narrower and lower, framed in yellow.
    QPixmap DragPicture();
    // The drag: begun at a screen point once the pointer has moved the drag distance from the
    // press, it runs until the button is released anywhere (outside the strip onto the wall,
    // inside it onto another thumbnail's place), Escape or the program losing the pointer.
    void BeginDrag(const QPoint& global);
    void EndDrag();
    void OnDrop(const QPoint& global);

    QImage m_frame;  // the frame drawn last, until the frame timer; null: draw from the cache
    QTimer m_frameTimer;
    std::unique_ptr<QLabel> m_pDragImage;
    QPoint m_dragHotSpot;  // where the press was, and where the cursor holds the drag picture
    bool m_bPressed = false;
    CDragCapture m_capture;
};
