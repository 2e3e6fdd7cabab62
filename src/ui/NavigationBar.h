#pragma once
// The navigation bar: a docking pane whose whole body is a navigation tab window (page
// buttons, the active page's title, the page). Its owner inserts the pages in the tab window
// (GetUnderlinedWindow) and learns of finished page switches through OnPageChanged.

#include "ui/DockingPane.h"
#include "ui/NavigationTabWnd.h"

class CNavigationBar : public CDockingPane {
    Q_OBJECT
public:
    // The bar takes the tab window given (a subclass of its owner's) or makes a plain one.
    explicit CNavigationBar(const QString& caption = QString(), QWidget* parent = nullptr,
                            CNavigationTabWnd* pTabWnd = nullptr);

    // The tab window filling the bar.
    CNavigationTabWnd* GetUnderlinedWindow() const { return m_pTabWnd; }

    void SetButtonsFont(const QFont& font, bool bRedraw = true);
    // The caption the bar shows while its caption does not follow the pages (and while no page
    // is active).
    void SetCaption(const QString& caption);

    // On (the default), the bar's caption follows the active page's label; off, it keeps the
    // caption it was created with.
    void EnableSetCaptionTextToTabName(bool bEnable);
    bool IsSetCaptionTextToTabName() const { return m_bCaptionFromTab; }

protected:
    // A page switch has finished (pageChanged of the tab window); the default does nothing.
    virtual void OnPageChanged(int nPage);

private:
    void UpdateCaption();

    CNavigationTabWnd* m_pTabWnd;
    QString m_strCaption;
    bool m_bCaptionFromTab = true;
};
