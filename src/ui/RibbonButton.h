#pragma once
// A ribbon button: large (32x32 image above its text, a whole panel column) when it has a large
// image, otherwise small (16x16 image beside its text, one row). A button may carry a drop-down
// menu of command items; its face then still sends the button's own id, and only the arrow part
// opens the menu.

#include "ui/RibbonElement.h"

#include <QMenu>
#include <QPointer>

class CRibbonButton : public CRibbonElement {
    Q_OBJECT
public:
    // Image indexes select images of the category's strips; -1 for none. The large index makes
    // the button large.
    CRibbonButton(uint id, const QString& text, int nSmallImageIndex = -1, int nLargeImageIndex = -1,
                  bool bAlwaysShowDescription = false);

    int GetImageIndex(bool bLarge) const { return bLarge ? m_nLargeImage : m_nSmallImage; }
    void SetImageIndex(int index, bool bLarge);
    bool IsAlwaysShowDescription() const { return m_bAlwaysShowDescription; }

    // The drop-down menu: items send their own ids.
    void AddSubItem(uint id, const QString& text);
    void AddSubSeparator();
    void RemoveAllSubItems();
    int GetSubItemCount() const;
    bool HasMenu() const { return GetSubItemCount() > 0; }
    QMenu* GetMenu() const { return m_pMenu; }
    // Opens the menu under the button (the arrow part does it for the operator); it stays open
    // while the event loop runs. Does nothing without items.
    virtual void ShowDropDown();
    bool IsDropDownShown() const;

    bool IsLarge() const override;
    void MarkRemoved() override;
    QSize GetLayoutSize(bool bCompact) const override;
    QSize sizeHint() const override;
    // The button's picture: the large one for a large button.
    QPixmap GetToolTipIcon() const override;

    // Where a click sends the button's own id and where it opens the menu (widget coordinates);
    // without a menu the whole button is the face.
    QRect GetFaceRect() const;
    QRect GetMenuRect() const;
    // The large button's label in at most two lines, as it is drawn from kLargeLabelTop down,
    // one font height each.
    QStringList LabelLines() const;
    // The label of a button shown in one row (small, or large on a compact page) as it is drawn
    // beside its image, and the room it has there.
    QString RowText() const;
    int RowTextRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    enum class Part { None, Face, Menu };
    int RowTextLeft() const;
    Part HitTest(const QPoint& point) const;
    bool ShowsLarge() const { return IsLarge() && !IsCompact(); }

    int m_nSmallImage;
    int m_nLargeImage;
    bool m_bAlwaysShowDescription;
    QPointer<QMenu> m_pMenu;
    Part m_pressed = Part::None;
    Part m_hot = Part::None;
};
