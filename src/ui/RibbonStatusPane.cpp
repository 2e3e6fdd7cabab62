#include "ui/RibbonStatusPane.h"

#include "ui/FittedText.h"
#include "ui/UiPalette.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

// Room the pane keeps free on each side of its text.
constexpr int kStatusPaneTextInset = 6;

// The glyphs that reach highest and lowest in a line: accents, descenders, the underscore,
// brackets and a Chinese character (drawn from another font when the pane's has none).
const QString kStatusPaneInkProbe = QStringLiteral("\u00C5\u00C7gjpqy_|()[]\u56FD");

// The pane's height: its row, or more when the font's line, centred in the pane as it is drawn,
// would lose the top of its accents or the bottom of its descenders and underscores.
int LineHeight(const QFontMetrics& fm)
{
    const QRect ink = fm.tightBoundingRect(kStatusPaneInkProbe);
    for (int height = CRibbonElement::kRowHeight;; ++height) {
        const qreal baseline = (height - fm.height()) / 2.0 + fm.ascent();
        if (baseline + ink.top() >= 0 && baseline + ink.bottom() + 1 <= height)
            return height;
    }
}

// Shortens the parts of text in their middle, one after the other, until it fits room pixels or
// the parts can give no more (each keeps a few characters about its ellipsis).
QString ShortenParts(QString text, const QStringList& parts, const QFontMetrics& fm, int room)
{
    const int least = fm.horizontalAdvance(QStringLiteral("/abc\u2026xyz"));
    for (const QString& part : parts) {
        int at = part.isEmpty() ? -1 : static_cast<int>(text.indexOf(part));
        if (at < 0)
            continue;
        QString shown = part;
        // The room the part is given shrinks at every step: a line of several fonts (Chinese
        // among Latin letters) is not always as wide as its pieces together.
        int target = fm.horizontalAdvance(part);
        for (int over = fm.horizontalAdvance(text) - room; over > 0 && target > least;
             over = fm.horizontalAdvance(text) - room) {
            target = std::max(least, std::min(target - 4, fm.horizontalAdvance(shown) - over));
            const QString shorter = fm.elidedText(part, Qt::ElideMiddle, target);
            text.replace(at, shown.size(), shorter);
            shown = shorter;
        }
    }
    return text;
}

}  // namespace

CRibbonStatusPane::CRibbonStatusPane(uint id, const QString& text, bool bIsStatic, const QString& almostLargeText)
    : CRibbonElement(id, text), m_strAlmostLarge(almostLargeText), m_bIsStatic(bIsStatic)
{
}

void CRibbonStatusPane::SetAlmostLargeText(const QString& text)
{
    m_strAlmostLarge = text;
    RequestLayout();
}

QSize CRibbonStatusPane::GetLayoutSize(bool) const
{
    const QFontMetrics fm = fontMetrics();
    const int text = qMax(fm.horizontalAdvance(DisplayText()), fm.horizontalAdvance(m_strAlmostLarge));
    return QSize(text + 2 * kStatusPaneTextInset, LineHeight(fm));
}

QSize CRibbonStatusPane::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonStatusPane::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.setPen(isEnabled() ? colours.clrStatusText : colours.clrTextDisabled);
    painter.drawText(rect().adjusted(kStatusPaneTextInset, 0, -kStatusPaneTextInset, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     ShownText());
}

void CRibbonStatusPane::SetShortenableParts(const QStringList& parts)
{
    m_shortenable = parts;
    update();
}

QString CRibbonStatusPane::ShownText() const
{
    const QString text = DisplayText();
    if (text.isEmpty())
        return text;
    const QFontMetrics fm = fontMetrics();
    const int room = width() - 2 * kStatusPaneTextInset;
    return FittedText(ShortenParts(text, m_shortenable, fm, room), fm, room);
}

int CRibbonStatusPane::GetToolTipLeastWidth() const
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int half = shown ? shown->geometry().width() / 2 : width();
    return std::min(width(), half);
}

void CRibbonStatusPane::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bIsStatic && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        NotifyCommand(GetID());
    else
        CRibbonElement::mouseReleaseEvent(event);
}
