/*
 * Keeps the list of pages and decides which one is active, leaving the drawing and hit-testing of
 * tabs to a subclass. Inserting, showing, hiding, detaching and attaching edit a Tab entry first
 * and then, where the active page is affected, go through SwitchTo, which stores the index, has
 * ShowPage swap the widgets and emits the signal last. IsTabInRow tells which pages can be picked
 * as active. Entries are never removed: a deleted page leaves an entry with a null window, so wnd
 * is tested before use. A mouse press selects a tab, and a release outside the widget can detach
 * it.
 */
#include "ui/BaseTabWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

// Pages are not in a layout, so the area reports each change of its size to the tab window, which
// resizes them.
class CBaseTabWnd::CPageArea : public QWidget {
public:
    explicit CPageArea(CBaseTabWnd* owner) : QWidget(owner), m_pOwner(owner) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_pOwner->OnPageAreaResized();
    }

private:
    CBaseTabWnd* m_pOwner;
};

CBaseTabWnd::CBaseTabWnd(QWidget* parent) : QWidget(parent), m_pPageArea(new CPageArea(this))
{
    setMouseTracking(true);
}

CBaseTabWnd::~CBaseTabWnd()
{
    // Pages and their own windows are deleted with this widget; their bookkeeping must not run
    // on a window half gone.
    for (const Tab& tab : std::as_const(m_tabs)) {
        // The children are deleted in QWidget's destructor, when m_tabs is already destroyed, so
        // OnPageDestroyed must be cut off here.
        if (tab.wnd)
            disconnect(tab.wnd, nullptr, this, nullptr);
        if (tab.floating)
            tab.floating->removeEventFilter(this);
    }
}

int CBaseTabWnd::AddTab(QWidget* pWnd, const QString& label, int nImage, bool bDetachable)
{
    return InsertTab(pWnd, label, -1, nImage, bDetachable);
}

int CBaseTabWnd::InsertTab(QWidget* pWnd, const QString& label, int nInsertAt, int nImage, bool bDetachable)
{
    if (!pWnd || pWnd == this)
        return -1;
    for (const Tab& tab : std::as_const(m_tabs)) {
        if (tab.wnd == pWnd)
            return -1;
    }
    if (nInsertAt < 0 || nInsertAt > m_tabs.size())
        nInsertAt = static_cast<int>(m_tabs.size());
    Tab tab;
    tab.wnd = pWnd;
    tab.label = label;
    tab.image = nImage;
    tab.detachable = bDetachable;
    // From here the page area owns the page, which stays hidden until SwitchTo shows it.
    pWnd->setParent(m_pPageArea);
    pWnd->setGeometry(m_pPageArea->rect());
    pWnd->hide();
    connect(pWnd, &QObject::destroyed, this, &CBaseTabWnd::OnPageDestroyed);
    m_tabs.insert(nInsertAt, tab);
    // An insertion at or before the active page pushes it one place right: with page 2 active,
    // inserting at 1 or 2 makes it 3, inserting at 3 leaves it. With -1 nothing moves.
    if (m_nActive >= nInsertAt)
        ++m_nActive;
    if (m_nActive < 0)
        SwitchTo(nInsertAt, false);
    RecalcLayout();
    return nInsertAt;
}

int CBaseTabWnd::GetVisibleTabsNum() const
{
    int count = 0;
    for (const Tab& tab : m_tabs)
        count += tab.visible ? 1 : 0;
    return count;
}

QWidget* CBaseTabWnd::GetTabWnd(int nTab) const
{
    return (nTab >= 0 && nTab < m_tabs.size()) ? m_tabs[nTab].wnd.data() : nullptr;
}

QString CBaseTabWnd::GetTabLabel(int nTab) const
{
    return (nTab >= 0 && nTab < m_tabs.size()) ? m_tabs[nTab].label : QString();
}

bool CBaseTabWnd::SetTabLabel(int nTab, const QString& label)
{
    if (nTab < 0 || nTab >= m_tabs.size())
        return false;
    m_tabs[nTab].label = label;
    if (m_tabs[nTab].floating)
        m_tabs[nTab].floating->setWindowTitle(label);
    RecalcLayout();
    return true;
}

int CBaseTabWnd::GetTabImage(int nTab) const
{
    return (nTab >= 0 && nTab < m_tabs.size()) ? m_tabs[nTab].image : -1;
}

void CBaseTabWnd::SetImageList(const QImage& strip, QSize imageSize)
{
    m_images = CImageStrip(strip, imageSize);
    RecalcLayout();
}

bool CBaseTabWnd::ShowTab(int nTab, bool bShow, bool bRecalcLayout, bool bActivate)
{
    if (nTab < 0 || nTab >= m_tabs.size())
        return false;
    Tab& tab = m_tabs[nTab];
    tab.visible = bShow;
    if (tab.floating) {
        tab.floating->setVisible(bShow);
    } else if (!bShow) {
        if (tab.wnd)
            tab.wnd->hide();
        if (nTab == m_nActive)
            ActivateNearest(nTab, true);
    } else if ((bActivate || m_nActive < 0) && IsTabInRow(nTab) && nTab != m_nActive) {
        // Without bActivate a page shown again becomes active only when none is, and then without
        // a notice.
        SwitchTo(nTab, bActivate);
    }
    if (bRecalcLayout)
        RecalcLayout();
    else
        update();
    return true;
}

bool CBaseTabWnd::IsTabVisible(int nTab) const
{
    return nTab >= 0 && nTab < m_tabs.size() && m_tabs[nTab].visible;
}

bool CBaseTabWnd::SetActiveTab(int nTab)
{
    if (nTab < 0 || nTab >= m_tabs.size() || !m_tabs[nTab].visible || !m_tabs[nTab].wnd)
        return false;
    if (QWidget* floating = m_tabs[nTab].floating) {
        floating->show();
        floating->raise();
        floating->activateWindow();
        return true;
    }
    if (nTab != m_nActive)
        SwitchTo(nTab, true);
    return true;
}

QWidget* CBaseTabWnd::GetActiveWnd() const
{
    return GetTabWnd(m_nActive);
}

void CBaseTabWnd::HideSingleTab(bool bHide)
{
    m_bHideSingleTab = bHide;
    RecalcLayout();
}

bool CBaseTabWnd::IsTabDetachable(int nTab) const
{
    return nTab >= 0 && nTab < m_tabs.size() && m_tabs[nTab].detachable;
}

bool CBaseTabWnd::DetachTab(int nTab, const QPoint& pos)
{
    if (!IsTabInRow(nTab) || !m_tabs[nTab].detachable)
        return false;
    Tab& tab = m_tabs[nTab];
    // A small page area still gives a usable window: 200 by 300 becomes 240 by 300.
    const QSize size = m_pPageArea->size().expandedTo(QSize(240, 160));
    // A window of its own over the frame, closed with the tab window at the latest.
    auto* floating = new QWidget(this, Qt::Tool);
    floating->setAttribute(Qt::WA_DeleteOnClose, false);
    floating->setWindowTitle(tab.label);
    auto* layout = new QVBoxLayout(floating);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tab.wnd);
    tab.wnd->show();
    floating->resize(size);
    // A null point leaves the placement to the window system, and (0, 0) counts as null. For a
    // window 240 wide and pos (500, 300) the corner goes to (380, 290), which centres it
    // horizontally on pos.
    if (!pos.isNull())
        floating->move(pos - QPoint(size.width() / 2, 10));
    floating->installEventFilter(this);
    // Must be set before ActivateNearest: ShowPage hides the previous page unless it is detached,
    // and would leave the new window empty.
    tab.floating = floating;
    floating->show();
    if (nTab == m_nActive)
        ActivateNearest(nTab, true);
    RecalcLayout();
    return true;
}

bool CBaseTabWnd::IsTabDetached(int nTab) const
{
    return nTab >= 0 && nTab < m_tabs.size() && m_tabs[nTab].floating;
}

bool CBaseTabWnd::AttachTab(int nTab)
{
    if (!IsTabDetached(nTab))
        return false;
    Tab& tab = m_tabs[nTab];
    QWidget* floating = tab.floating;
    tab.floating = nullptr;
    floating->removeEventFilter(this);
    floating->hide();
    if (tab.wnd) {
        // The page has to leave the floating window before that window is deleted, or it would be
        // deleted as its child.
        tab.wnd->setParent(m_pPageArea);
        tab.wnd->setGeometry(m_pPageArea->rect());
        tab.wnd->hide();
    }
    // Deletion is deferred because eventFilter calls this while the floating window's close event
    // is still being delivered.
    floating->deleteLater();
    if (m_nActive < 0 && IsTabInRow(nTab))
        SwitchTo(nTab, false);
    RecalcLayout();
    return true;
}

void CBaseTabWnd::RecalcLayout()
{
    FitPages();
    update();
}

void CBaseTabWnd::ShowPage(int nPrevious, int nActive, bool)
{
    // A detached page is on show in its own window and must not be hidden; an index of -1 yields a
    // null window and is skipped.
    if (QWidget* previous = GetTabWnd(nPrevious); previous && !IsTabDetached(nPrevious))
        previous->hide();
    if (QWidget* active = GetTabWnd(nActive)) {
        active->setGeometry(m_pPageArea->rect());
        active->show();
    }
}

void CBaseTabWnd::OnPageAreaResized()
{
    FitPages();
}

QWidget* CBaseTabWnd::GetPageArea() const
{
    return m_pPageArea;
}

void CBaseTabWnd::FitPages()
{
    // Hidden pages are fitted too, so a switch shows them at the right size; a detached page
    // follows the layout of its own window.
    for (const Tab& tab : std::as_const(m_tabs)) {
        if (tab.wnd && !tab.floating)
            tab.wnd->setGeometry(m_pPageArea->rect());
    }
}

bool CBaseTabWnd::IsTabInRow(int nTab) const
{
    if (nTab < 0 || nTab >= m_tabs.size())
        return false;
    const Tab& tab = m_tabs[nTab];
    return tab.visible && !tab.floating && tab.wnd;
}

int CBaseTabWnd::GetTabsInRowNum() const
{
    int count = 0;
    for (int i = 0; i < m_tabs.size(); ++i)
        count += IsTabInRow(i) ? 1 : 0;
    return count;
}

bool CBaseTabWnd::AreTabsShown() const
{
    const int count = GetTabsInRowNum();
    // With HideSingleTab on, one page in the row gives false and two give true; an empty row gives
    // false either way.
    return count > 1 || (count == 1 && !m_bHideSingleTab);
}

void CBaseTabWnd::SwitchTo(int nTab, bool bNotify)
{
    const int previous = m_nActive;
    // Stored before ShowPage and the signal, so that overrides and slots already read the new
    // index.
    m_nActive = nTab;
    ShowPage(previous, nTab, bNotify);
    update();
    if (bNotify && nTab >= 0)
        emit activeTabChanged(nTab, this);
}

// Looks right first, then left. With pages 0 to 4, page 2 leaving and 3 hidden, page 4 is chosen;
// if 4 is hidden too, page 1. When none is left, -1 is set without a notice and ShowPage hides the
// old page.
void CBaseTabWnd::ActivateNearest(int nFrom, bool bNotify)
{
    for (int i = nFrom + 1; i < m_tabs.size(); ++i) {
        if (IsTabInRow(i)) {
            SwitchTo(i, bNotify);
            return;
        }
    }
    for (int i = nFrom - 1; i >= 0; --i) {
        if (IsTabInRow(i)) {
            SwitchTo(i, bNotify);
            return;
        }
    }
    SwitchTo(-1, false);
}

void CBaseTabWnd::OnPageDestroyed(QObject* page)
{
    // The tab stays (indices do not move) with nothing to show; a detached page's own window
    // goes with it. A widget tells of its end before its pointers are cleared.
    for (Tab& tab : m_tabs) {
        if (static_cast<QObject*>(tab.wnd.data()) == page)
            tab.wnd = nullptr;
        if (!tab.wnd && tab.floating) {
            tab.floating->removeEventFilter(this);
            tab.floating->deleteLater();
            tab.floating = nullptr;
        }
    }
    if (m_nActive >= 0 && !GetTabWnd(m_nActive))
        ActivateNearest(m_nActive, false);
    m_nHotTab = -1;
    RecalcLayout();
}

void CBaseTabWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const int tab = HitTab(point);
    m_nPressedTab = tab;
    m_ptPressed = point;
    if (tab >= 0)
        SetActiveTab(tab);
}

void CBaseTabWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // While the left button is held the pressed tab stays hot, wherever the pointer goes.
    const int hot = (event->buttons() & Qt::LeftButton) ? m_nPressedTab : HitTab(point);
    if (hot != m_nHotTab) {
        m_nHotTab = hot;
        update();
    }
    if (m_nPressedTab >= 0 && m_tabs[m_nPressedTab].detachable && !rect().contains(point))
        setCursor(Qt::DragMoveCursor);
    else
        unsetCursor();
}

void CBaseTabWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const int tab = m_nPressedTab;
    // Cleared before DetachTab, so no later move or leave counts as part of this drag.
    m_nPressedTab = -1;
    unsetCursor();
    // A tab dragged out of the tab window and let go there leaves it for a window of its own.
    if (tab >= 0 && !rect().contains(point) &&
        (point - m_ptPressed).manhattanLength() >= QApplication::startDragDistance())
        DetachTab(tab, event->globalPosition().toPoint());
}

void CBaseTabWnd::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_nHotTab >= 0 && m_nPressedTab < 0) {
        m_nHotTab = -1;
        update();
    }
}

bool CBaseTabWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        for (int i = 0; i < m_tabs.size(); ++i) {
            if (m_tabs[i].floating == watched) {
                // Closing a detached page's window brings the page home instead of losing it.
                event->ignore();
                AttachTab(i);
                // Returning true ends the delivery, so the floating window, now hidden and waiting
                // for deletion, never handles the close itself.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
