#pragma once
// What the tab windows share: a list of pages, each a window with a label, an image of the
// window's strip and a shown or hidden state; one active page is shown in the page area, the
// others are hidden. A tab window of a subclass draws the tabs (a row of tabs, a stack of
// buttons) and places the page area.
//
// Pages keep their index for the tab window's whole life. A detachable page can be taken out to
// a window of its own (dragged out of the tabs, or DetachTab); closing that window puts it back.
// A detached page keeps its index and its shown state, but is never the active page.

#include "ui/ImageStrip.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class CBaseTabWnd : public QWidget {
    Q_OBJECT
public:
    explicit CBaseTabWnd(QWidget* parent = nullptr);
    ~CBaseTabWnd() override;

    // The window becomes a page (the tab window takes it as a child) and is shown when active.
    // Returns the new tab's index, or -1 for a null window or one that is a page already. While
    // no page is active the page added becomes the active one. nInsertAt out of range appends.
    int AddTab(QWidget* pWnd, const QString& label, int nImage = -1, bool bDetachable = true);
    int InsertTab(QWidget* pWnd, const QString& label, int nInsertAt, int nImage = -1, bool bDetachable = true);

    int GetTabsNum() const { return static_cast<int>(m_tabs.size()); }
    // Pages shown (by ShowTab), detached ones included.
    int GetVisibleTabsNum() const;
    // Null outside the list and for a page whose window was deleted.
    QWidget* GetTabWnd(int nTab) const;
    // Empty outside the list.
    QString GetTabLabel(int nTab) const;
    bool SetTabLabel(int nTab, const QString& label);
    int GetTabImage(int nTab) const;
    // Tab images are indices into this strip; an index outside it draws no image.
    void SetImageList(const QImage& strip, QSize imageSize = QSize(16, 16));
    const CImageStrip& GetImageList() const { return m_images; }

    // Shows or hides a page's tab (and the page, when it is active or detached). Hiding the
    // active page makes the next shown page active (the one before when none follows). False
    // for an index outside the list.
    bool ShowTab(int nTab, bool bShow = true, bool bRecalcLayout = true, bool bActivate = false);
    bool IsTabVisible(int nTab) const;

    // False for an index outside the list, a hidden page or a page without a window; a
    // detached page is raised in its own window instead and stays out of the tabs.
    bool SetActiveTab(int nTab);
    // -1 when no page is shown.
    int GetActiveTab() const { return m_nActive; }
    QWidget* GetActiveWnd() const;

    // With a single page among the tabs, no tab is drawn and the page takes the whole window.
    void HideSingleTab(bool bHide = true);
    bool IsHideSingleTab() const { return m_bHideSingleTab; }

    bool IsTabDetachable(int nTab) const;
    // Moves a detachable, shown page into a window of its own, at pos (global) when given.
    bool DetachTab(int nTab, const QPoint& pos = QPoint());
    bool IsTabDetached(int nTab) const;
    // Puts a detached page back among the tabs; it becomes active when no page is.
    bool AttachTab(int nTab);

    // Places the tabs and the page area now and repaints.
    virtual void RecalcLayout();

signals:
    // The active page changed from one page to another, by the operator or by a call
    // (SetActiveTab, ShowTab, a page hidden or detached while active): nTab is the new active
    // page, pTabWnd this window. Not emitted when the window picks a page while none was
    // active (the first page added, say), nor when a page's window is deleted.
    void activeTabChanged(int nTab, CBaseTabWnd* pTabWnd);

protected:
    // The page under a point of this widget (a tab, a button); -1 when none.
    virtual int HitTab(const QPoint& point) const = 0;
    // Shows the active page in the page area and hides the one before. The default swaps them
    // at once; bNotify is false when the page changes without a notice.
    virtual void ShowPage(int nPrevious, int nActive, bool bNotify);
    // The page area changed size; the default fits every page to it.
    virtual void OnPageAreaResized();

    QWidget* GetPageArea() const;
    void FitPages();
    // A page among the tabs: shown, not detached, with a window.
    bool IsTabInRow(int nTab) const;
    int GetTabsInRowNum() const;
    // False while a single page among the tabs is hidden (HideSingleTab).
    bool AreTabsShown() const;
    int GetHotTab() const { return m_nHotTab; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CPageArea;
    struct Tab {
        QPointer<QWidget> wnd;
        QString label;
        int image = -1;
        bool visible = true;
        bool detachable = true;
        QPointer<QWidget> floating;  // the own window of a detached page
    };

    void SwitchTo(int nTab, bool bNotify);
    // After the active page left the tabs: the next page among the tabs, else the one before.
    void ActivateNearest(int nFrom, bool bNotify);
    void OnPageDestroyed(QObject* page);

    QList<Tab> m_tabs;
    CPageArea* m_pPageArea;
    CImageStrip m_images;
    int m_nActive = -1;
    bool m_bHideSingleTab = false;
    int m_nHotTab = -1;
    int m_nPressedTab = -1;
    QPoint m_ptPressed;
};
