#include "cameras/ImageDisplayEx.h"

#include "cameras/JpegFrameCache.h"
#include "devices/cximage/CxImage.h"

#include <QPainter>

namespace {

const QColor kGround(0xF0, 0xF0, 0xF0);
const QColor kCaptionText(0x00, 0x00, 0x00);
const QColor kCaptionHighlight(0xFF, 0x3C, 0x00);
const QColor kCaptionGround(0x67, 0x1E, 0x00);

}  // namespace

CImageDisplayEx::CImageDisplayEx(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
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

void CImageDisplayEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    DrawFromCache(painter);
    const QRect caption(0, height() - kCaptionHeight, width(), kCaptionHeight);
    if (bHighlight)
        painter.fillRect(caption, kCaptionGround);
    painter.setPen(bHighlight ? kCaptionHighlight : kCaptionText);
    painter.drawText(caption, Qt::AlignCenter, QString::number(nChannel));
}
