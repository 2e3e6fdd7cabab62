#pragma once
// The tab window of the navigation bar: the active page's title on top, the page under it and a
// stack of page buttons (image and label) at the bottom. When the bar is too short for every
// button, the pages that do not fit get small image buttons in a row at the very bottom.
//
// A switch can slide the new page in (EnableAnimation); pageChanged follows once it is shown.

#include "ui/BaseTabWnd.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QVariantAnimation>

class CNavigationTabWnd : public CBaseTabWnd {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 26;
    static constexpr int kButtonHeight = 30;
    static constexpr int kSmallButtonSize = 26;
    // The page keeps at least this height; buttons that would take it go to the small row.
    static constexpr int kMinPageHeight = 60;
    static constexpr int kAnimationMs = 150;

    explicit CNavigationTabWnd(QWidget* parent = nullptr);

    // Page switches of every navigation bar slide the new page in (off by default).
    static void EnableAnimation(bool bEnable = true);
    static bool IsAnimationEnabled();

    void SetButtonsFont(const QFont& font, bool bRedraw = true);
    QFont GetButtonsFont() const { return m_fontButtons; }

    // The page's button (large, or small in the bottom row), in widget coordinates; empty for a
    // page without one.
    QRect GetButtonRect(int nTab) const;
    bool IsSmallButton(int nTab) const;
    QRect GetHeaderRect() const { return m_rectHeader; }

    void RecalcLayout() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A page switch has finished: the page is shown (after the slide, when there is one).
    void pageChanged(int nPage);

protected:
    int HitTab(const QPoint& point) const override;
    void ShowPage(int nPrevious, int nActive, bool bNotify) override;
    void OnPageAreaResized() override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Ends a slide still running at once; bNotify false drops its pageChanged (a switch without
    // notice, such as a page deleted, ends it).
    void FinishAnimation(bool bNotify);

    QFont m_fontButtons;
    bool m_bCustomFont = false;
    QRect m_rectHeader;
    QRect m_rectSmallRow;
    QList<QRect> m_buttonRects;  // per tab index
    QList<bool> m_smallButtons;
    QVariantAnimation m_animation;
    int m_nSlidingFrom = -1;
    int m_nSlidingTo = -1;
};
