#include "display/adjust/MyStatic.h"

#include "app/Language.h"
#include "controls/ControlResources.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The caption's left part of the plate ends where the arrow pair begins.
constexpr int kArrowPairWidth = 120;

}  // namespace

CMyStatic::CMyStatic(QWidget* parent) : QWidget(parent)
{
}

void CMyStatic::SetImage(uint nBitmapId)
{
    m_image = QPixmap::fromImage(LoadBitmapResource(nBitmapId));
    update();
}

void CMyStatic::SetCaption(const QString& caption)
{
    m_strCaption = caption;
    update();
}

QPoint CMyStatic::CaptionPosition(int w, int h, int tw, int th)
{
    return QPoint(std::max(0, (w - tw - kArrowPairWidth) / 2), (h - th) / 2 - 4);
}

void CMyStatic::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
    // English captions are longer; they get the smaller letters. The height is that of the whole
    // line (ascent and descent), as a font asked for by its cell height is made.
    const int height = GetLanguageIndex() == 2 ? 20 : 25;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(height);
    while (font.pixelSize() > 1 && QFontMetrics(font).height() > height)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const QPoint at = CaptionPosition(m_image.width(), m_image.height(), metrics.horizontalAdvance(m_strCaption),
                                      metrics.height());
    painter.drawText(at.x(), at.y() + metrics.ascent(), m_strCaption);
}
