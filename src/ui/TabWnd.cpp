/*
 * RecalcLayout splits the widget between the page area and the row of tabs, and stores one
 * rectangle per tab index in m_tabRects. Painting, hit testing and GetTabRect all read those
 * rectangles, so what is drawn and what can be clicked stay in step. A change of size or location
 * therefore has to run RecalcLayout. A tab outside the row keeps a null rectangle, which the
 * readers take as not there.
 */
#include "ui/TabWnd.h"

#include "ui/UiPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kTabPadding = 8;
constexpr int kMinTabWidth = 32;
constexpr int kRowIndent = 2;
}  // namespace

CTabWnd::CTabWnd(QWidget* parent, Location location) : CBaseTabWnd(parent), m_location(location)
{
}

void CTabWnd::SetLocation(Location location)
{
    m_location = location;
    RecalcLayout();
}

QRect CTabWnd::GetTabRect(int nTab) const
{
    return (nTab >= 0 && nTab < m_tabRects.size()) ? m_tabRects[nTab] : QRect();
}

QRect CTabWnd::RowRect() const
{
    // A null rectangle stands for no row at all; RecalcLayout then gives the pages the whole
    // widget, and paintEvent stops after the background.
    if (!AreTabsShown())
        return QRect();
    return m_location == Location::Top ? QRect(0, 0, width(), kTabHeight)
                                       : QRect(0, height() - kTabHeight, width(), kTabHeight);
}

void CTabWnd::RecalcLayout()
{
    const QRect row = RowRect();
    if (row.isNull())
        GetPageArea()->setGeometry(rect());
    else if (m_location == Location::Top)
        GetPageArea()->setGeometry(0, kTabHeight, width(), qMax(0, height() - kTabHeight));
    else
        GetPageArea()->setGeometry(0, 0, width(), qMax(0, height() - kTabHeight));

    // Starts with a null rectangle for each tab, so stale positions vanish and the list matches
    // the tab count even when no row is shown.
    m_tabRects = QList<QRect>(GetTabsNum());
    if (!row.isNull()) {
        const QFontMetrics metrics(font());
        // The 4 pixels are the gap between image and label, the same gap paintEvent leaves.
        const int imageWidth = GetImageList().IsEmpty() ? 0 : GetImageList().GetImageSize().width() + 4;
        QList<int> widths;
        int total = 0;
        for (int i = 0; i < GetTabsNum(); ++i) {
            int w = 0;
            if (IsTabInRow(i)) {
                const bool hasImage = !GetImageList().GetImage(GetTabImage(i)).isNull();
                w = metrics.horizontalAdvance(GetTabLabel(i)) + 2 * kTabPadding + (hasImage ? imageWidth : 0);
                total += w;
            }
            widths.append(w);
        }
        // Too many tabs for the row: all of them shrink alike and their labels are elided.
        const int room = row.width() - 2 * kRowIndent;
        // Example: tabs that want 400 pixels in a room of 300 get scale 0.75, so one of 100
        // becomes 75. One of 40 would become 30 and is held at kMinTabWidth, 32.
        const double scale = (total > room && total > 0) ? double(room) / total : 1.0;
        int x = kRowIndent;
        for (int i = 0; i < GetTabsNum(); ++i) {
            // Zero marks a tab outside the row; one inside has at least its padding, 16 pixels.
            if (widths[i] == 0)
                continue;
            const int w = qMax(kMinTabWidth, int(widths[i] * scale));
            // The tab touches the page side of the row and leaves 2 pixels free on the outer side:
            // above it for a top row, below it for a bottom one.
            m_tabRects[i] = m_location == Location::Top ? QRect(x, row.top() + 2, w, row.height() - 2)
                                                        : QRect(x, row.top(), w, row.height() - 2);
            x += w;
        }
    }
    CBaseTabWnd::RecalcLayout();
}

QSize CTabWnd::sizeHint() const
{
    return QSize(300, 200);
}

QSize CTabWnd::minimumSizeHint() const
{
    return QSize(kMinTabWidth * 2, kTabHeight + 20);
}

int CTabWnd::HitTab(const QPoint& point) const
{
    // A null rectangle contains no point, so tabs outside the row cannot be hit.
    for (int i = 0; i < m_tabRects.size(); ++i) {
        if (m_tabRects[i].contains(point))
            return i;
    }
    return -1;
}

void CTabWnd::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.fillRect(rect(), colours.clrPaneBack);
    const QRect row = RowRect();
    if (row.isNull())
        return;
    CUiPalette::FillVertical(painter, row, colours.clrBarTop, colours.clrBarBottom);
    painter.setPen(colours.clrTabBorder);
    // The border line runs along the side of the row that meets the page. It is drawn before the
    // tabs so that the active one can paint over it.
    const int edge = m_location == Location::Top ? row.bottom() : row.top();
    painter.drawLine(0, edge, width(), edge);

    // Switched on only now, so that the straight border line above is drawn without smoothing. The
    // half-pixel inset below puts one-pixel outlines on pixel centres, which keeps their straight
    // sides sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_tabRects.size(); ++i) {
        const QRect tab = m_tabRects[i];
        if (tab.isNull())
            continue;
        const bool active = i == GetActiveTab();
        // The active tab opens onto its page: no line between them.
        const QRectF r = QRectF(tab).adjusted(0.5, 0.5, -0.5, -0.5);
        // The outline is left open on the page side and reaches one pixel beyond r there. Filling
        // closes the shape by itself, so the active tab's fill covers the border line while no
        // stroke is drawn across the opening.
        QPainterPath path;
        if (m_location == Location::Top) {
            path.moveTo(r.left(), r.bottom() + 1);
            path.lineTo(r.left(), r.top() + 3);
            path.quadTo(r.topLeft(), QPointF(r.left() + 3, r.top()));
            path.lineTo(r.right() - 3, r.top());
            path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
            path.lineTo(r.right(), r.bottom() + 1);
        } else {
            path.moveTo(r.left(), r.top() - 1);
            path.lineTo(r.left(), r.bottom() - 3);
            path.quadTo(r.bottomLeft(), QPointF(r.left() + 3, r.bottom()));
            path.lineTo(r.right() - 3, r.bottom());
            path.quadTo(r.bottomRight(), QPointF(r.right(), r.bottom() - 3));
            path.lineTo(r.right(), r.top() - 1);
        }
        if (active) {
            painter.setPen(colours.clrTabBorder);
            painter.setBrush(colours.clrTabActiveFill);
            painter.drawPath(path);
        } else if (i == GetHotTab()) {
            painter.setPen(colours.clrHotBorder);
            painter.setBrush(colours.clrHotFill);
            painter.drawPath(path);
        } else if (i + 1 < m_tabRects.size() && i + 1 != GetActiveTab()) {
            painter.setPen(colours.clrTabBorder);
            painter.drawLine(QPointF(r.right(), r.top() + 4), QPointF(r.right(), r.bottom() - 4));
        }

        // The right side gives up only half the padding, so an unshrunk tab has 4 pixels more than
        // its label was measured to need.
        QRect content = tab.adjusted(kTabPadding, 0, -kTabPadding / 2, 0);
        const QPixmap image = GetImageList().GetImage(GetTabImage(i));
        // In a tab too narrow for it the image is left out, and the label gets the whole content
        // width.
        if (!image.isNull() && content.width() > image.width()) {
            painter.drawPixmap(content.left(), content.center().y() - image.height() / 2 + 1, image);
            content.setLeft(content.left() + image.width() + 4);
        }
        const bool onHot = i == GetHotTab() && !active;
        painter.setPen(onHot ? colours.clrText : colours.clrTabText);
        painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(GetTabLabel(i), Qt::ElideRight, content.width()));
    }
}

void CTabWnd::resizeEvent(QResizeEvent* event)
{
    CBaseTabWnd::resizeEvent(event);
    RecalcLayout();
}
