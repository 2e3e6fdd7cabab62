#include "cameras/ImageDisplayEx.h"

#include "app/Colorref.h"
#include "app/ControlId.h"
#include "cameras/Input64Image.h"
#include "cameras/JpegFrameCache.h"
#include "controls/MatrixStatic.h"
#include "devices/cximage/CxImage.h"
#include "ui/DragImage.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kGround(0xF0, 0xF0, 0xF0);
// The caption's number: black on the caption's light grey, and on a highlighted thumbnail amber
// on dark brown. Both pairs keep a contrast above 4.5:1 (WCAG AA), so the number reads at a
// glance; the strip's orange on brown did not.
const QColor kCaptionDigits(0x00, 0x00, 0x00);
constexpr COLORREF kHighlightDigits = 0x00C8FF;  // RGB 255, 200, 0
constexpr COLORREF kHighlightGround = 0x001E67;  // RGB 103, 30, 0
// The drag picture's frame (RGB 255, 255, 0).
const QColor kDragFrame(0xFF, 0xFF, 0x00);
constexpr int kDragFrameWidth = 2;

int s_frameTimeoutMs = CImageDisplayEx::kFrameTimeoutMs;

}  // namespace

void CImageDisplayEx::SetFrameTimeout(int ms)
{
    s_frameTimeoutMs = ms > 0 ? ms : kFrameTimeoutMs;
}

int CImageDisplayEx::FrameTimeout()
{
    return s_frameTimeoutMs;
}

CImageDisplayEx::CImageDisplayEx(QWidget* parent) : QWidget(parent)
{
    SetDlgCtrlID(this, IDD);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(nWidth, nHeight);
    // The caption: one line of 18 characters scrolling left, the channel number as its window text.
    m_pCaption = new CMatrixStatic(this);
    SetDlgCtrlID(m_pCaption, kCaptionId);
    m_pCaption->SetColumns(18);
    m_pCaption->SetLines(1);
    m_pCaption->SetSizeMode(1);
    m_pCaption->SetColors(0x000000, kHighlightDigits, kHighlightGround);
    // The number does not take the desktop's text colour, which may be pale.
    QPalette digits = m_pCaption->palette();
    digits.setColor(QPalette::WindowText, kCaptionDigits);
    m_pCaption->setPalette(digits);
    m_pCaption->SetText(QStringLiteral("Scroll Left .."));
    m_pCaption->SetPadding(true, 33);
    m_pCaption->StartScroll(150, 0);
    m_pCaption->setText(QString::number(nChannel));
    // Clicks on the caption belong to the thumbnail (drag, double click).
    m_pCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The number stands whole in its caption line: a font no higher than the line less its margins.
    QFont captionFont = m_pCaption->font();
    captionFont.setPixelSize(std::min(QFontInfo(captionFont).pixelSize(), kCaptionHeight - 3));
    m_pCaption->setFont(captionFont);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &CImageDisplayEx::OnFrameTimer);
}

CImageDisplayEx::~CImageDisplayEx() = default;

void CImageDisplayEx::SetChannel(int channel)
{
    nChannel = channel;
    m_frame = QImage();  // a frame of the input shown before
}

bool CImageDisplayEx::DrawFromCache(QPainter& painter) const
{
    if (nChannel < 1 || nChannel > CJpegFrameCache::kMaxChannel)
        return false;
    const int w = width();
    const int h = height() - kCaptionHeight;
    if (w <= 0 || h <= 0)
        return false;
    return g_JpegFrameCache.WithFrame(nChannel, [&](const CxImage& image, const CRect& part) {
        image.Stretch(&painter, 0, 0, w, h, part.left, part.top, part.Width(), part.Height());
    });
}

void CImageDisplayEx::DrawFrame(int part, const CxImage& image)
{
    if (EnlargedView.isVisible() && EnlargedView.bShown) {
        EnlargedView.DrawFrame(part, image);
        return;
    }
    PaintFrame(part, image);
}

void CImageDisplayEx::PaintFrame(int part, const CxImage& image)
{
    CRect source;
    if (!image.IsValid() || nWidth <= 1 ||
        !PreviewPartRect(part, static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight()), &source))
        return;
    const int h = nHeight > 20 ? nHeight - kCaptionHeight : nHeight;
    if (h <= 1)
        return;
    QImage frame(nWidth, h, QImage::Format_RGB32);
    frame.fill(kGround);
    QPainter painter(&frame);
    if (part == 0)
        image.Draw(&painter, 0, 0, nWidth - 1, h - 1);
    else
        image.Stretch(&painter, 0, 0, nWidth - 1, h - 1, source.left, source.top, source.right - source.left,
                      source.bottom - source.top);
    painter.end();
    m_frame = frame;
    if (part != 0)
        m_frameTimer.start(s_frameTimeoutMs);
    update();
}

void CImageDisplayEx::OnFrameTimer()
{
    m_frame = QImage();
    update();
}

void CImageDisplayEx::paintEvent(QPaintEvent*)
{
    m_pCaption->setText(QString::number(nChannel));
    m_pCaption->SetHighlight(bHighlight ? 1 : 0);
    // The whole thumbnail is drawn off screen and copied at once, so it never flickers.
    QImage buffer(size(), QImage::Format_RGB32);
    buffer.fill(kGround);
    QPainter off(&buffer);
    if (!m_frame.isNull())
        off.drawImage(0, 0, m_frame);
    else
        DrawFromCache(off);
    off.end();
    QPainter painter(this);
    painter.drawImage(0, 0, buffer);
}

void CImageDisplayEx::resizeEvent(QResizeEvent* event)
{
    nWidth = width();
    nHeight = height();
    m_pCaption->setGeometry(0, height() - kCaptionHeight, width(), kCaptionHeight);
    QWidget::resizeEvent(event);
}

void CImageDisplayEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    EnlargedView.nChannel = nChannel;
    bViewOpen = 1;
    EnlargedView.exec();
    bViewOpen = 0;
}

QPixmap CImageDisplayEx::DragPicture()
{
    QPixmap picture = grab(QRect(0, 0, std::max(1, width() - 2), std::max(1, height() - 2)));
    QPainter painter(&picture);
    painter.setPen(QPen(kDragFrame, kDragFrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(1, 1), QPoint(picture.width() - 1, picture.height() - 1)));
    return picture;
}

void CImageDisplayEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The drag begins once the pointer has moved the drag distance with the button held: a
    // click moves nothing.
    m_bPressed = true;
    m_dragHotSpot = event->position().toPoint();
}

void CImageDisplayEx::mouseMoveEvent(QMouseEvent* event)
{
    if (bDragging || !m_bPressed || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_dragHotSpot).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bPressed = false;
    BeginDrag(event->globalPosition().toPoint());
}

void CImageDisplayEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_bPressed = false;
}

void CImageDisplayEx::BeginDrag(const QPoint& global)
{
    // The drag picture floats over the desktop and follows the cursor.
    m_pDragImage = ShowDragImage(DragPicture(), global - m_dragHotSpot);
    bDragging = 1;
    m_capture.Begin(this, {[this](const QPoint& at) {
                               if (m_pDragImage)
                                   m_pDragImage->move(at - m_dragHotSpot);
                           },
                           [this](const QPoint& at) { OnDrop(at); }, [this] { EndDrag(); }});
}

void CImageDisplayEx::EndDrag()
{
    bDragging = 0;
    m_capture.End();
    m_pDragImage.reset();
}

void CImageDisplayEx::OnDrop(const QPoint& global)
{
    EndDrag();
    auto* strip = qobject_cast<CInput64Image*>(parentWidget());
    if (!strip)
        return;
    if (!QRect(strip->mapToGlobal(QPoint(0, 0)), strip->size()).contains(global)) {
        strip->DropOnWall(nChannel, global);
        return;
    }
    // Over the strip only where no other window covers it.
    if (CDragCapture::ShowsAt(strip, global))
        strip->MoveThumbnail(nChannel, global.x(), global.y());
}
