/*
 * Draws the tab row, keeps the list of categories and shows the active one in a body widget below
 * the tabs. Category pages are children of the body, so moving that one widget carries them
 * between the bar and the popup of a minimised ribbon. The tab rectangles run parallel to the
 * category list, hidden categories included; a change to the list must therefore be followed by
 * RecalcLayout before the next paint or click. Clicks go through SetActiveCategory, which emits a
 * signal, while the bar's own choices use ActivateQuietly, which does not.
 */
#include "ui/RibbonBar.h"

#include "ui/CommandRouter.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonPanel.h"
#include "ui/UiPalette.h"

#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
constexpr int kCategoryMargin = 2;
constexpr int kTabPadding = 11;
constexpr int kMinimizeButton = 16;
}  // namespace

// The body under the tabs: the active category's page on the ribbon's background. It moves into
// a popup while a minimised ribbon shows a category.
class CRibbonBar::CBody : public QWidget {
public:
    explicit CBody(CRibbonBar* bar) : QWidget(bar), m_pBar(bar) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const CUiPalette& colours = CUiPalette::Current();
        QPainter painter(this);
        CUiPalette::FillVertical(painter, rect(), colours.clrBodyTop, colours.clrBodyBottom);
        painter.setPen(colours.clrTabBorder);
        painter.drawLine(0, 0, width(), 0);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The active page always fills the body, in the bar as well as in the popup. Inactive
        // pages are not resized here; they get their size when they are activated.
        if (CRibbonCategory* active = m_pBar->GetActiveCategory())
            active->setGeometry(rect());
    }

private:
    CRibbonBar* m_pBar;
};

// Lies over the whole bar, elements included, and lets the owner draw there last.
class CRibbonBar::COverlay : public QWidget {
public:
    explicit COverlay(CRibbonBar* bar) : QWidget(bar), m_pBar(bar)
    {
        // Without this the overlay would take the clicks meant for the tabs and elements beneath
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // RecalcLayout gives the overlay the bar's own rectangle, so the coordinates passed on are
        // those of the bar.
        m_pBar->OnDrawAfter(painter, m_pBar->rect());
    }

private:
    CRibbonBar* m_pBar;
};

CRibbonBar::CRibbonBar(QWidget* parent)
    : QWidget(parent), m_pBody(new CBody(this)), m_pOverlay(new COverlay(this)), m_pAppMenu(new QMenu(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Move events are needed without a pressed button, or the tab under the mouse could not be
    // highlighted.
    setMouseTracking(true);
    CCommandRouter::RouteMenu(m_pAppMenu);

    // Takes index 0 for good: RemoveCategory refuses that index, so the categories added later
    // count from 1.
    auto* hidden = new CRibbonCategory(this, QStringLiteral("Print Preview"), CImageStrip(), CImageStrip(), false);
    hidden->setParent(m_pBody);
    hidden->hide();
    m_categories.append(hidden);
    RecalcLayout();
}

CRibbonBar::~CRibbonBar()
{
    // The popup is a child and is deleted by the base destructor, when this class's part of the
    // bar is already gone. Its Hide event must not be filtered through the bar then.
    if (m_pPopup)
        m_pPopup->removeEventFilter(this);
}

void CRibbonBar::SetCommandRouter(CCommandRouter* router)
{
    // The old router is still needed for the hand-over, so the member is replaced only afterwards.
    CCommandRouter::Retarget(this, m_pRouter, router);
    m_pRouter = router;
}

CRibbonCategory* CRibbonBar::AddCategory(const QString& name, const QImage& smallImages, const QImage& largeImages,
                                         QSize sizeSmall, QSize sizeLarge)
{
    auto* category = new CRibbonCategory(this, name, CImageStrip(smallImages, sizeSmall),
                                         CImageStrip(largeImages, sizeLarge));
    // The page belongs under the body and not under the bar, so that it moves into the popup with
    // it.
    category->setParent(m_pBody);
    category->hide();
    m_categories.append(category);
    // The first category becomes active by itself, without categoryChanged. The same happens after
    // a removal that left none active.
    if (!m_pActive)
        ActivateQuietly(category);
    RecalcLayout();
    return category;
}

int CRibbonBar::GetVisibleCategoryCount() const
{
    int count = 0;
    for (const CRibbonCategory* category : m_categories) {
        if (category->IsTabVisible())
            ++count;
    }
    return count;
}

CRibbonCategory* CRibbonBar::GetCategory(int index) const
{
    return (index >= 0 && index < m_categories.size()) ? m_categories[index] : nullptr;
}

int CRibbonBar::GetCategoryIndex(const CRibbonCategory* category) const
{
    for (int i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i] == category)
            return i;
    }
    return -1;
}

// Takes the category off the list at once but leaves the object to the event loop. If it was the
// active one, the first category with a visible tab takes over, not the neighbour: removing the
// last of A, B and C activates A. No categoryChanged is emitted for that.
bool CRibbonBar::RemoveCategory(int index)
{
    if (index <= 0 || index >= m_categories.size())
        return false;
    // Comes first, while the category is still in the list, so that its folded panels are closed
    // too.
    ClosePopup();
    CRibbonCategory* category = m_categories.takeAt(index);
    category->MarkRemoved();
    category->deleteLater();
    if (m_pActive == category || !m_pActive) {
        m_pActive = nullptr;
        CRibbonCategory* next = nullptr;
        for (CRibbonCategory* candidate : m_categories) {
            if (candidate->IsTabVisible()) {
                next = candidate;
                break;
            }
        }
        ActivateQuietly(next);
    }
    // The later categories have moved down by one, so the remembered index could name another tab.
    m_nHotTab = -1;
    RecalcLayout();
    return true;
}

// The one place that changes the active category. Null is allowed and leaves the body without a
// page. Callers that need the signal emit it themselves.
void CRibbonBar::ActivateQuietly(CRibbonCategory* category)
{
    if (m_pActive && m_pActive != category)
        m_pActive->hide();
    m_pActive = category;
    if (category) {
        category->setGeometry(m_pBody->rect());
        category->show();
    }
    m_pOverlay->raise();
    update();
}

// Returns true also for the category that is already active, but then emits nothing. With
// bForceRestore on a minimised ribbon, minimizedChanged comes before categoryChanged.
bool CRibbonBar::SetActiveCategory(CRibbonCategory* category, bool bForceRestore)
{
    if (!category || GetCategoryIndex(category) < 0 || !category->IsTabVisible())
        return false;
    if (bForceRestore && m_bMinimized)
        SetMinimized(false);
    const bool changed = category != m_pActive;
    ActivateQuietly(category);
    if (changed)
        emit categoryChanged(category);
    return true;
}

void CRibbonBar::SetMinimized(bool bMinimized)
{
    if (bMinimized == m_bMinimized)
        return;
    // The popup belongs to the minimised state, so it is closed before that state changes.
    ClosePopup();
    m_bMinimized = bMinimized;
    // The size hint depends on the minimised state and the vertical size policy is fixed, so the
    // parent's layout must ask for the hint again.
    updateGeometry();
    RecalcLayout();
    emit minimizedChanged(bMinimized);
}

bool CRibbonBar::IsPopupShown() const
{
    return m_pPopup && m_pPopup->isVisible();
}

void CRibbonBar::ClosePopup()
{
    // A folded panel's popup closes with the bar's, and before a command of it runs.
    for (CRibbonCategory* category : m_categories)
        category->ClosePanelPopups();
    if (IsPopupShown())
        m_pPopup->hide();
}

// Lends the body to a popup placed right under the tab row, as wide as the bar. The popup is
// created on first use and kept; its event filter notices when it closes, for whatever reason.
void CRibbonBar::ShowPopup()
{
    if (!m_bMinimized || !m_pActive)
        return;
    if (!m_pPopup) {
        m_pPopup = new QFrame(this, Qt::Popup);
        m_pPopup->setFrameShape(QFrame::NoFrame);
        m_pPopup->installEventFilter(this);
    }
    const QSize size(width(), BodyHeight());
    // A change of parent hides a widget, so the body must be shown again explicitly; on a
    // minimised ribbon PlaceBody had hidden it as well.
    m_pBody->setParent(m_pPopup);
    m_pBody->setGeometry(QRect(QPoint(0, 0), size));
    m_pBody->show();
    m_pActive->setGeometry(m_pBody->rect());
    m_pActive->show();
    m_pPopup->setGeometry(QRect(mapToGlobal(QPoint(0, kTabHeight)), size));
    m_pPopup->show();
    m_pActive->RecalcLayout();
    update();
}

void CRibbonBar::ReturnBody()
{
    // This runs later than the Hide event that asked for it. By then the popup may be open again,
    // or an earlier call may have brought the body back; in both cases there is nothing to do.
    if (IsPopupShown() || m_pBody->parentWidget() == this)
        return;
    m_pBody->setParent(this);
    PlaceBody();
    m_pOverlay->raise();
    update();
}

void CRibbonBar::PlaceBody()
{
    // While the popup holds the body, its place is set by ShowPopup, and a layout of the bar must
    // not disturb it.
    if (m_pBody->parentWidget() != this)
        return;
    m_pBody->setGeometry(0, kTabHeight, width(), BodyHeight());
    m_pBody->setVisible(!m_bMinimized);
}

bool CRibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPopup && event->type() == QEvent::Hide) {
        // The element whose click closed the popup may still be on the stack: move the body
        // back once it has returned.
        QTimer::singleShot(0, this, &CRibbonBar::ReturnBody);
        // The active tab is drawn differently once its panels are no longer shown.
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// Searches in list order, the hidden category at index 0 first.
CRibbonElement* CRibbonBar::FindByID(uint id) const
{
    for (const CRibbonCategory* category : m_categories) {
        if (CRibbonElement* element = category->FindByID(id))
            return element;
    }
    return nullptr;
}

QList<CRibbonElement*> CRibbonBar::GetElementsByID(uint id) const
{
    QList<CRibbonElement*> elements;
    for (const CRibbonCategory* category : m_categories)
        category->GetElementsByID(id, elements);
    return elements;
}

int CRibbonBar::BodyHeight() const
{
    // Depends on the font only and not on the category, so the bar keeps its height when the tabs
    // change.
    return CRibbonPanel::GetLayoutHeight(fontMetrics()) + 2 * kCategoryMargin + 1;
}

// Places the tabs from left to right, then the body, the active page and the overlay. Without an
// application button the first tab starts at 6; a name 40 pixels wide gives a tab of 40 + 2 * 11 =
// 62, and the next tab starts at 6 + 62 + 2 = 70.
void CRibbonBar::RecalcLayout()
{
    const QFontMetrics fm = fontMetrics();
    m_tabRects.clear();
    const QRect app = GetApplicationButtonRect();
    int x = app.isNull() ? 6 : app.right() + 8;
    for (const CRibbonCategory* category : m_categories) {
        if (!category->IsTabVisible()) {
            // An empty rectangle keeps the indices of both lists equal; HitTab and paintEvent skip
            // it.
            m_tabRects.append(QRect());
            continue;
        }
        const int w = fm.horizontalAdvance(category->GetName()) + 2 * kTabPadding;
        m_tabRects.append(QRect(x, 3, w, kTabHeight - 3));
        x += w + 2;
    }
    PlaceBody();
    // A removed category can live on until the event loop deletes it, and it must not be laid out
    // any more.
    if (m_pActive && !m_pActive->IsRemoved()) {
        m_pActive->setGeometry(m_pBody->rect());
        m_pActive->RecalcLayout();
    }
    m_pOverlay->setGeometry(rect());
    // The overlay must stay above the body, or the owner's drawing would be covered.
    m_pOverlay->raise();
    update();
}

void CRibbonBar::SetApplicationButtonText(const QString& text)
{
    m_strAppButton = text;
    RecalcLayout();
}

QAction* CRibbonBar::AddApplicationMenuItem(uint id, const QString& text)
{
    QAction* action = m_pAppMenu->addAction(text);
    CCommandRouter::SetActionID(action, id);
    // The first item makes the application button appear, which pushes the tabs to the right.
    RecalcLayout();
    return action;
}

void CRibbonBar::AddApplicationMenuSeparator()
{
    // No new layout is needed: QMenu does not count separators as content, so one alone does not
    // bring up the button.
    m_pAppMenu->addSeparator();
}

void CRibbonBar::RemoveAllApplicationMenuItems()
{
    m_pAppMenu->clear();
    RecalcLayout();
}

QRect CRibbonBar::GetTabRect(int categoryIndex) const
{
    return (categoryIndex >= 0 && categoryIndex < m_tabRects.size()) ? m_tabRects[categoryIndex] : QRect();
}

QRect CRibbonBar::GetApplicationButtonRect() const
{
    // The button exists only while its menu has entries; the empty rectangle tells layout,
    // painting and clicks that there is none.
    if (m_pAppMenu->isEmpty())
        return QRect();
    const int w = m_strAppButton.isEmpty() ? 34 : fontMetrics().horizontalAdvance(m_strAppButton) + 20;
    return QRect(3, 3, w, kTabHeight - 5);
}

QRect CRibbonBar::GetMinimizeButtonRect() const
{
    return QRect(width() - kMinimizeButton - 6, (kTabHeight - kMinimizeButton) / 2 + 1, kMinimizeButton,
                 kMinimizeButton);
}

int CRibbonBar::HitTab(const QPoint& point) const
{
    for (int i = 0; i < m_tabRects.size(); ++i) {
        if (!m_tabRects[i].isNull() && m_tabRects[i].contains(point))
            return i;
    }
    return -1;
}

QSize CRibbonBar::sizeHint() const
{
    // The height is 25 when minimised, otherwise 25 plus the body; minimumSizeHint uses the same
    // height.
    return QSize(800, kTabHeight + (m_bMinimized ? 0 : BodyHeight()));
}

QSize CRibbonBar::minimumSizeHint() const
{
    return QSize(100, sizeHint().height());
}

void CRibbonBar::OnDrawAfter(QPainter&, const QRect&)
{
}

void CRibbonBar::paintEvent(QPaintEvent*)
{
    const CUiPalette& colours = CUiPalette::Current();
    QPainter painter(this);
    CUiPalette::FillVertical(painter, QRect(0, 0, width(), kTabHeight), colours.clrBarTop, colours.clrBarBottom);
    if (m_bMinimized) {
        painter.setPen(colours.clrTabBorder);
        painter.drawLine(0, kTabHeight - 1, width(), kTabHeight - 1);
    }
    painter.setRenderHint(QPainter::Antialiasing);

    const QRect app = GetApplicationButtonRect();
    if (!app.isNull()) {
        QLinearGradient fill(0, app.top(), 0, app.bottom());
        fill.setColorAt(0, colours.clrAppButtonTop);
        fill.setColorAt(1, colours.clrAppButtonBottom);
        painter.setPen(colours.clrAppButtonBottom.darker(120));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(app).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setPen(QPen(colours.clrAppButtonText, 1.6));
        if (m_strAppButton.isEmpty()) {
            const QPointF c = QRectF(app).center();
            for (int i = -1; i <= 1; ++i)
                painter.drawLine(QPointF(c.x() - 6, c.y() + i * 4), QPointF(c.x() + 6, c.y() + i * 4));
        } else {
            painter.drawText(app, Qt::AlignCenter, m_strAppButton);
        }
    }

    // In the popup the panels count as shown, so the active tab is then filled as on a full
    // ribbon.
    const bool bodyShown = !m_bMinimized || IsPopupShown();
    for (int i = 0; i < m_tabRects.size(); ++i) {
        const QRect tab = m_tabRects[i];
        if (tab.isNull())
            continue;
        const CRibbonCategory* category = m_categories[i];
        const bool active = category == m_pActive;
        QPainterPath path;
        // Half a pixel inwards puts the thin outline on pixel centres. The bottom goes half a
        // pixel down instead, and the path stays open there, so the tab has no line towards the
        // body.
        const QRectF r = QRectF(tab).adjusted(0.5, 0.5, -0.5, 0.5);
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + 3);
        path.quadTo(r.topLeft(), QPointF(r.left() + 3, r.top()));
        path.lineTo(r.right() - 3, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
        path.lineTo(r.bottomRight());
        if (active && bodyShown) {
            painter.setPen(colours.clrTabBorder);
            painter.setBrush(colours.clrTabActiveFill);
            painter.drawPath(path);
        } else if (active || i == m_nHotTab) {
            painter.setPen(colours.clrTabBorder);
            // Reached by the hot tab, or by the active one while its panels are hidden; the hot
            // tab gets the stronger white.
            painter.setBrush(QColor(255, 255, 255, i == m_nHotTab ? 110 : 60));
            painter.drawPath(path);
        }
        painter.setPen(colours.clrTabText);
        painter.drawText(tab, Qt::AlignCenter, category->GetName());
    }

    // The minimise switch: a chevron pointing where the panels go.
    const QRectF button = GetMinimizeButtonRect();
    const QPointF c = button.center();
    painter.setPen(QPen(colours.clrTabText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // y grows downwards: minimised, d = 1 puts the middle point lowest and the chevron points
    // down; otherwise d = -1 turns it up.
    const qreal d = m_bMinimized ? 1 : -1;
    painter.drawPolyline(QPolygonF({c + QPointF(-4, -2 * d), c + QPointF(0, 2 * d), c + QPointF(4, -2 * d)}));
}

void CRibbonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

// Tests the application button, then the minimise switch, then the tabs; the first match takes the
// click.
void CRibbonBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const QRect app = GetApplicationButtonRect();
    if (!app.isNull() && app.contains(point)) {
        m_pAppMenu->popup(mapToGlobal(app.bottomLeft() + QPoint(0, 1)));
        return;
    }
    if (GetMinimizeButtonRect().contains(point)) {
        SetMinimized(!m_bMinimized);
        return;
    }
    const int index = HitTab(point);
    if (index < 0)
        return;
    SetActiveCategory(m_categories[index]);
    // Read after the switch, as a slot of categoryChanged may have changed the state. A click on
    // the tab already active opens the popup too.
    if (m_bMinimized)
        ShowPopup();
}

// The first press of the double click has already gone through mousePressEvent, so the tab is
// active by now; this only toggles the minimised state.
void CRibbonBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && HitTab(event->position().toPoint()) >= 0) {
        SetMinimized(!m_bMinimized);
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CRibbonBar::mouseMoveEvent(QMouseEvent* event)
{
    const int hot = HitTab(event->position().toPoint());
    // Repaints only when the highlighted tab changes, not on every mouse move.
    if (hot != m_nHotTab) {
        m_nHotTab = hot;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CRibbonBar::leaveEvent(QEvent* event)
{
    // Once the mouse is outside no move event follows, so the highlight has to be cleared here.
    if (m_nHotTab >= 0) {
        m_nHotTab = -1;
        update();
    }
    QWidget::leaveEvent(event);
}
