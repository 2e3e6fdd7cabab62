/*
 * Arranges the tab window as a title strip, the page area and a stack of page buttons, and shows a
 * page either at once or by sliding it up. RecalcLayout fills two lists parallel to the tab
 * indices, the button rectangles and the small flags; hit testing, tooltips and painting read only
 * those, so they hold the state of the last layout. ShowPage starts a slide and FinishAnimation
 * completes it, whether the slide ran out or something cut it short. The two sliding indices are
 * -1 whenever no slide is pending.
 */
#include "ui/NavigationTabWnd.h"

#include "ui/TooltipManager.h"
#include "ui/UiPalette.h"

#include <QHelpEvent>
#include <QPainter>

namespace {
bool& AnimationSwitch()
{
    // One switch shared by all tab windows of this class; ShowPage reads it at each switch, so
    // changing it leaves a running slide alone.
    static bool bEnabled = false;
    return bEnabled;
}
}  // namespace

CNavigationTabWnd::CNavigationTabWnd(QWidget* parent) : CBaseTabWnd(parent), m_fontButtons(font())
{
    m_animation.setDuration(kAnimationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    // The page starts one area height below its place and rises to 0: in an area 200 high, a value
    // of 0.25 puts it at y = 150. Only its position changes here, so its size must be right before
    // the slide starts. A page that was removed or detached meanwhile is left alone.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (QWidget* page = GetTabWnd(m_nSlidingTo); page && !IsTabDetached(m_nSlidingTo)) {
            const QRect area = GetPageArea()->rect();
            page->move(0, qRound((1.0 - value.toDouble()) * area.height()));
        }
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { FinishAnimation(true); });
}

void CNavigationTabWnd::EnableAnimation(bool bEnable)
{
    AnimationSwitch() = bEnable;
}

bool CNavigationTabWnd::IsAnimationEnabled()
{
    return AnimationSwitch();
}

void CNavigationTabWnd::SetButtonsFont(const QFont& font, bool bRedraw)
{
    m_fontButtons = font;
    // Until this is set, painting uses the widget's current font() and not the copy taken in the
    // constructor, so later changes of the widget font still reach the buttons.
    m_bCustomFont = true;
    if (bRedraw)
        RecalcLayout();
}

QRect CNavigationTabWnd::GetButtonRect(int nTab) const
{
    return (nTab >= 0 && nTab < m_buttonRects.size()) ? m_buttonRects[nTab] : QRect();
}

bool CNavigationTabWnd::IsSmallButton(int nTab) const
{
    return nTab >= 0 && nTab < m_smallButtons.size() && m_smallButtons[nTab];
}

// Lays out from the bottom up: the small row if one is needed, the large buttons above it, then
// the page in what is left under the title. Both lists are rebuilt to the full tab count, so a
// page without a button keeps an empty rectangle and its index stays valid.
void CNavigationTabWnd::RecalcLayout()
{
    m_buttonRects = QList<QRect>(GetTabsNum());
    m_smallButtons = QList<bool>(GetTabsNum(), false);
    m_rectHeader = QRect();
    m_rectSmallRow = QRect();
    // Without tabs the page takes the whole widget. The rectangles stay empty, so no button can be
    // hit and painting stops after the background.
    if (!AreTabsShown()) {
        GetPageArea()->setGeometry(rect());
        CBaseTabWnd::RecalcLayout();
        return;
    }

    QList<int> pages;
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (IsTabInRow(i))
            pages.append(i);
    }
    const int count = static_cast<int>(pages.size());
    const int w = width();
    const int h = height();
    m_rectHeader = QRect(0, 0, w, kHeaderHeight);

    // Example with 5 pages and a height of 200: 26 + 60 + 5 * 30 = 236 does not fit, so (200 - 26
    // - 60 - 26) / 30 = 2 buttons stay large and the last 3 pages go to the small row. In a very
    // low window the quotient turns negative and is raised to 0.
    int large = count;
    if (kHeaderHeight + kMinPageHeight + count * kButtonHeight > h)
        large = qBound(0, (h - kHeaderHeight - kMinPageHeight - kSmallButtonSize) / kButtonHeight, count - 1);
    int bottom = h;
    if (large < count) {
        m_rectSmallRow = QRect(0, h - kSmallButtonSize, w, kSmallButtonSize);
        bottom = m_rectSmallRow.top();
        // The small buttons line up from the right, in page order.
        int x = w - 4 - (count - large) * kSmallButtonSize;
        for (int k = large; k < count; ++k) {
            m_buttonRects[pages[k]] = QRect(x, m_rectSmallRow.top() + 1, kSmallButtonSize, kSmallButtonSize - 2);
            m_smallButtons[pages[k]] = true;
            x += kSmallButtonSize;
        }
    }
    // In the same example the small row starts at 174, so the large buttons start at 174 - 60 =
    // 114.
    const int top = bottom - large * kButtonHeight;
    for (int k = 0; k < large; ++k)
        m_buttonRects[pages[k]] = QRect(0, top + k * kButtonHeight, w, kButtonHeight);
    // One pixel is left free between page and buttons for the line paintEvent draws there: with
    // top = 114 the page is 114 - 26 - 1 = 87 high. In a window too low for that, the height is
    // held at 0.
    GetPageArea()->setGeometry(0, kHeaderHeight, w, qMax(0, top - kHeaderHeight - 1));
    CBaseTabWnd::RecalcLayout();
}

QSize CNavigationTabWnd::sizeHint() const
{
    return QSize(280, 280);
}

QSize CNavigationTabWnd::minimumSizeHint() const
{
    // Gives 78 x 72: a title strip, a small row and 20 pixels of page. At that height RecalcLayout
    // makes no button large.
    return QSize(kSmallButtonSize * 3, kHeaderHeight + kSmallButtonSize + 20);
}

// Pages without a button have an empty rectangle, which contains no point, so they are never hit.
int CNavigationTabWnd::HitTab(const QPoint& point) const
{
    for (int i = 0; i < m_buttonRects.size(); ++i) {
        if (m_buttonRects[i].contains(point))
            return i;
    }
    return -1;
}

// Shows nActive in place of nPrevious. A slide runs only for a switch with notice, between two
// existing pages, in a visible window whose page area has some height; otherwise the base class
// switches at once and pageChanged follows directly.
void CNavigationTabWnd::ShowPage(int nPrevious, int nActive, bool bNotify)
{
    // A slide still running is completed first, so its pageChanged comes before that of the new
    // switch and the indices are free again.
    FinishAnimation(bNotify);
    QWidget* previous = IsTabDetached(nPrevious) ? nullptr : GetTabWnd(nPrevious);
    QWidget* next = GetTabWnd(nActive);
    const QRect area = GetPageArea()->rect();
    if (IsAnimationEnabled() && bNotify && previous && next && previous != next && isVisible() &&
        area.height() > 0) {
        // The indices must be set before start(), as the handler of valueChanged reads them.
        m_nSlidingFrom = nPrevious;
        m_nSlidingTo = nActive;
        // The page gets its full size but starts just below the visible area. The previous page
        // stays visible behind it until FinishAnimation hides it.
        next->setGeometry(area.translated(0, area.height()));
        next->show();
        next->raise();
        m_animation.start();
        return;
    }
    CBaseTabWnd::ShowPage(nPrevious, nActive, bNotify);
    if (bNotify && nActive >= 0)
        emit pageChanged(nActive);
}

// Reached both from the animation's end and from code that cuts a slide short. Without a pending
// slide it does nothing, so repeated calls emit pageChanged only once.
void CNavigationTabWnd::FinishAnimation(bool bNotify)
{
    if (m_nSlidingTo < 0)
        return;
    m_animation.stop();
    const int from = m_nSlidingFrom;
    const int to = m_nSlidingTo;
    // Cleared before the signal, so a slot that switches pages again finds no slide pending.
    m_nSlidingFrom = m_nSlidingTo = -1;
    // After a quick switch back, the page that was left may be the active one again; it must then
    // stay visible.
    if (QWidget* previous = GetTabWnd(from); previous && !IsTabDetached(from) && from != GetActiveTab())
        previous->hide();
    if (QWidget* page = GetTabWnd(to); page && !IsTabDetached(to))
        page->setGeometry(GetPageArea()->rect());
    if (bNotify)
        emit pageChanged(to);
}

void CNavigationTabWnd::OnPageAreaResized()
{
    // The slide moves the page without resizing it, so it is ended here and the page takes the new
    // area; its pageChanged then comes early.
    FinishAnimation(true);
    CBaseTabWnd::OnPageAreaResized();
}

bool CNavigationTabWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int tab = HitTab(help->pos());
        // Large buttons already show their label, so only small ones get a tooltip. Elsewhere,
        // also where HitTab gives -1, a tooltip still open is closed.
        if (IsSmallButton(tab))
            CTooltipManager::ShowToolTip(CTooltipManager::kTooltipTab, this, help->globalPos(), GetTabLabel(tab),
                                         QString());
        else
            CTooltipManager::HideToolTip();
        return true;
    }
    return CBaseTabWnd::event(event);
}

void CNavigationTabWnd::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    painter.fillRect(rect(), colours.clrPaneBack);
    if (m_rectHeader.isNull())
        return;

    CUiPalette::FillVertical(painter, m_rectHeader, colours.clrNavHeaderTop, colours.clrNavHeaderBottom);
    QFont title = font();
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(colours.clrNavHeaderText);
    const QRect titleRect = m_rectHeader.adjusted(8, 0, -8, 0);
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(GetTabLabel(GetActiveTab()), Qt::ElideRight, titleRect.width()));

    const QFont buttons = m_bCustomFont ? m_fontButtons : font();
    painter.setFont(buttons);
    // The top edge of the highest large button, found from the laid-out rectangles; small buttons
    // do not count.
    const int firstLarge = [&] {
        int top = height();
        for (int i = 0; i < m_buttonRects.size(); ++i) {
            if (!m_buttonRects[i].isNull() && !m_smallButtons[i])
                top = qMin(top, m_buttonRects[i].top());
        }
        return top;
    }();
    // The line that closes the page above the buttons.
    painter.setPen(colours.clrPaneBorder);
    painter.drawLine(0, firstLarge - 1, width(), firstLarge - 1);
    if (!m_rectSmallRow.isNull())
        CUiPalette::FillVertical(painter, m_rectSmallRow, colours.clrNavButtonTop, colours.clrNavButtonBottom);

    for (int i = 0; i < m_buttonRects.size(); ++i) {
        const QRect button = m_buttonRects[i];
        if (button.isNull())
            continue;
        const bool active = i == GetActiveTab();
        const bool hot = i == GetHotTab();
        // Active wins over hot. A small button that is neither gets no fill of its own, so the
        // gradient of the row shows through.
        if (active)
            CUiPalette::FillVertical(painter, button, colours.clrCheckedFill.lighter(106), colours.clrCheckedFill);
        else if (hot)
            CUiPalette::FillVertical(painter, button, colours.clrHotFill.lighter(106), colours.clrHotFill);
        else if (!m_smallButtons[i])
            CUiPalette::FillVertical(painter, button, colours.clrNavButtonTop, colours.clrNavButtonBottom);
        if (active || hot) {
            painter.setPen(active ? colours.clrCheckedBorder : colours.clrHotBorder);
            painter.drawRect(button.adjusted(0, 0, -1, -1));
        } else if (!m_smallButtons[i]) {
            painter.setPen(colours.clrPaneBorder);
            painter.drawLine(button.left(), button.bottom(), button.right(), button.bottom());
        }

        const QColor text = (active || hot) ? colours.clrText : colours.clrNavButtonText;
        const QPixmap image = GetImageList().GetImage(GetTabImage(i));
        if (m_smallButtons[i]) {
            if (!image.isNull()) {
                painter.drawPixmap(button.center().x() - image.width() / 2 + 1,
                                   button.center().y() - image.height() / 2 + 1, image);
            } else {
                // Without an image the page's initial tells the small buttons apart.
                painter.setPen(text);
                painter.drawText(button, Qt::AlignCenter, GetTabLabel(i).left(1));
            }
            continue;
        }
        // The label moves right by the image width and a gap of 6: a 16 pixel image in a button at
        // x = 0 puts the text at 8 + 16 + 6 = 30.
        QRect content = button.adjusted(8, 0, -6, 0);
        if (!image.isNull()) {
            painter.drawPixmap(content.left(), button.center().y() - image.height() / 2 + 1, image);
            content.setLeft(content.left() + image.width() + 6);
        }
        painter.setPen(text);
        painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(GetTabLabel(i), Qt::ElideRight, content.width()));
    }
}

void CNavigationTabWnd::resizeEvent(QResizeEvent* event)
{
    CBaseTabWnd::resizeEvent(event);
    // Button places depend on width and height, so each resize lays out anew and may move pages
    // between the stack and the small row.
    RecalcLayout();
}
