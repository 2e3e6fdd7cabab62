#pragma once
// The ribbon bar: a row of category tabs over the panels of the active category.
//
// Its own list of categories starts with a hidden category at index 0 (the print-preview
// category of the library the program was designed on): callers that rebuild the ribbon remove
// the categories from the last down to index 1 and count their own categories from index 1.
// Nothing of the ribbon's arrangement (minimised state, active category) is kept between runs.

#include "ui/CommandRouter.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonCategory.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CRibbonElement;
class QAction;
class QFrame;
class QMenu;

class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabHeight = 25;

    explicit CRibbonBar(QWidget* parent = nullptr);
    ~CRibbonBar() override;

    // Clicks of the bar's elements go to the router, and its idle passes keep their states.
    void SetCommandRouter(CCommandRouter* router);
    CCommandRouter* GetCommandRouter() const { return m_pRouter; }

    // Appends a category whose elements take their images from the two strips.
    CRibbonCategory* AddCategory(const QString& name, const QImage& smallImages, const QImage& largeImages,
                                 QSize sizeSmall = QSize(16, 16), QSize sizeLarge = QSize(32, 32));
    // Counts the hidden category at index 0.
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    int GetVisibleCategoryCount() const;
    // Null for an index outside the list.
    CRibbonCategory* GetCategory(int index) const;
    int GetCategoryIndex(const CRibbonCategory* category) const;
    // Removes the category at index; the hidden category 0 stays (false). Its widgets are
    // deleted by the event loop, so a menu or handler of it that is still running is safe.
    bool RemoveCategory(int index);

    CRibbonCategory* GetActiveCategory() const { return m_pActive; }
    // Makes the category active. On a minimised ribbon bForceRestore shows the panels again;
    // without it the ribbon stays minimised and only the tab changes. Returns false for a
    // category that is not one of this bar's visible ones.
    bool SetActiveCategory(CRibbonCategory* category, bool bForceRestore = false);

    // A minimised ribbon shows its tabs only; a click on a tab shows the panels in a popup.
    bool IsMinimized() const { return m_bMinimized; }
    void SetMinimized(bool bMinimized);
    bool IsPopupShown() const;
    // Closes the minimised ribbon's popup and the popup of any folded panel.
    void ClosePopup();

    // The first element with the id on any category; null when there is none.
    CRibbonElement* FindByID(uint id) const;
    QList<CRibbonElement*> GetElementsByID(uint id) const;

    // Lays the tabs and the active category out now and repaints.
    void RecalcLayout();

    // The application button left of the tabs, shown while its menu has items.
    void SetApplicationButtonText(const QString& text);
    QAction* AddApplicationMenuItem(uint id, const QString& text);
    void AddApplicationMenuSeparator();
    void RemoveAllApplicationMenuItems();
    QMenu* GetApplicationMenu() const { return m_pAppMenu; }

    // Places of the tab row, in widget coordinates (empty when not shown).
    QRect GetTabRect(int categoryIndex) const;
    QRect GetApplicationButtonRect() const;
    QRect GetMinimizeButtonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The active category changed by the operator or by SetActiveCategory (not when the bar
    // picks one by itself because the active one was removed or none was active yet).
    void categoryChanged(CRibbonCategory* category);
    void minimizedChanged(bool bMinimized);

protected:
    // Drawn over the finished bar, elements included (the owner's logo or banner). The default
    // draws nothing; update() repaints it.
    virtual void OnDrawAfter(QPainter& painter, const QRect& rectClient);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CBody;
    class COverlay;
    friend class COverlay;

    int BodyHeight() const;
    int HitTab(const QPoint& point) const;
    void ShowPopup();
    void ReturnBody();
    void PlaceBody();
    void ActivateQuietly(CRibbonCategory* category);

    QPointer<CCommandRouter> m_pRouter;
    QList<CRibbonCategory*> m_categories;
    QPointer<CRibbonCategory> m_pActive;
    CBody* m_pBody;
    COverlay* m_pOverlay;
    QFrame* m_pPopup = nullptr;
    QMenu* m_pAppMenu;
    QString m_strAppButton;
    bool m_bMinimized = false;
    int m_nHotTab = -1;
    QList<QRect> m_tabRects;  // per category index; empty for the hidden ones
};
