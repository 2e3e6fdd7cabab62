#pragma once
// A tab window with a row of tabs at the bottom (or the top) of its pages, as a docking pane
// holds its pages. A click on a tab makes its page active; a detachable tab dragged out of the
// window leaves for a window of its own.

#include "ui/BaseTabWnd.h"

#include <QList>
#include <QRect>

class CTabWnd : public CBaseTabWnd {
    Q_OBJECT
public:
    enum class Location { Bottom, Top };
    static constexpr int kTabHeight = 24;

    explicit CTabWnd(QWidget* parent = nullptr, Location location = Location::Bottom);

    Location GetLocation() const { return m_location; }
    void SetLocation(Location location);

    // Where the tab is drawn, in widget coordinates; empty for a tab not in the row.
    QRect GetTabRect(int nTab) const;

    void RecalcLayout() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    int HitTab(const QPoint& point) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect RowRect() const;

    Location m_location;
    QList<QRect> m_tabRects;  // per tab index
};
