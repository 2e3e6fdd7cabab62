#pragma once
// A ribbon gallery: a button whose drop-down shows items as cells of one size in rows, under the
// titles of their groups, with the button's menu items (sub-items) below them. A click on an item
// checks it and sends the button's id. In button mode the ribbon shows an ordinary button; without
// it the ribbon shows the first items themselves and a click opens the drop-down.
//
// Kinds of galleries paint their items themselves (DrawPaletteItem) and size them (GetIconSize);
// the base draws image i of its own icon list centred in cell i.
//
// User-interface thread only.

#include "ui/ImageStrip.h"
#include "ui/RibbonButton.h"

#include <QColor>
#include <QPointer>

#include <vector>

class CRibbonPalettePopup;

// One item cell of a gallery, as its drawing sees it.
struct CRibbonPaletteIcon {
    int nIndex = 0;
    QRect rect;
    bool bChecked = false;
    bool bHighlighted = false;
    bool IsChecked() const { return bChecked; }
    bool IsHighlighted() const { return bHighlighted; }
};

class CRibbonPaletteButton : public CRibbonButton {
    Q_OBJECT
public:
    // Gaps around the items of the drop-down.
    static constexpr int kPopupMargin = 2;
    // The drop-down gives every item its cell and this much more on every side; galleries that
    // paint their own items take it back (the ribbon itself gives the bare cell).
    static constexpr int kItemPadding = 4;
    static constexpr int kSubItemHeight = 22;
    // Items per row when the gallery names no number.
    static constexpr int kDefaultIconsInRow = 4;

    CRibbonPaletteButton();
    // bDefaultButtonStyle: the ribbon shows the button's own face (button mode) until told
    // otherwise.
    CRibbonPaletteButton(uint id, const QString& text, int nSmallImageIndex, int nLargeImageIndex, QSize sizeIcon,
                         int nIconsInRow = 0, bool bDefaultButtonStyle = true);
    ~CRibbonPaletteButton() override;

    void SetButtonMode(bool bSet = true);
    bool IsButtonMode() const { return m_bIsButtonMode; }
    void SetIconsInRow(int nIconsInRow);
    int GetIconsInRow() const { return m_nIconsInRow; }

    // A group of the next nItems items, shown under its title.
    void AddGroup(const QString& title, int nItems);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    QString GetGroupTitle(int group) const;
    int GetGroupItemCount(int group) const;
    void SetItemCount(int nItems);
    int GetItemCount() const { return m_nItems; }
    // The gallery's own icons (drawn by the base) and the size of its cells before a kind changes it.
    CImageStrip& Images() { return m_images; }
    const CImageStrip& Images() const { return m_images; }
    void SetIconSize(QSize size) { m_sizeIcon = size; }

    // The checked item; -1 for none.
    int GetCheckedItem() const { return m_nChecked; }
    void SetCheckedItem(int index);

    // Drops the built item cells; the next drop-down builds them again.
    void RemoveAll();
    int GetBuiltCellCount() const { return static_cast<int>(m_cells.size()); }
    // Groups, items, cells and the checked item gone.
    virtual void Clear();
    // Id, texts, image indexes, groups, items, icons, sizes and modes of another gallery.
    virtual void CopyFrom(const CRibbonPaletteButton& src);
    // Builds the cells and opens the drop-down under the button.
    virtual void OnShowPopupMenu();
    // The size of an item cell.
    virtual QSize GetIconSize() const { return m_sizeIcon; }
    // Menu look: the items read like menu entries (a mark for the checked one).
    virtual bool IsItemMenuLook() const { return false; }
    // Paints item index in the rectangle; an invalid text colour leaves the painter's pen.
    virtual void DrawPaletteItem(QPainter* dc, const QRect& rect, int index, const CRibbonPaletteIcon& item,
                                 const QColor& clrText);

    // Set only while items are painted in the ribbon itself, where they keep their whole cell.
    bool IsDrawingInRibbon() const { return m_bDrawingInRibbon; }

    void ShowDropDown() override;
    // The drop-down while it is open.
    CRibbonPalettePopup* GetPopup() const { return m_pPopup; }

    // What the drop-down does with a click: an item is checked and the button's id sent; a sub-item
    // sends its own.
    void OnClickPaletteItem(int index);
    void OnClickSubItem(uint id);

    bool IsLarge() const override;
    QSize GetLayoutSize(bool bCompact) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BuildCells();
    int InRibbonCount() const;

    bool m_bIsButtonMode = true;
    int m_nIconsInRow = 0;
    int m_nItems = 0;
    int m_nChecked = -1;
    QSize m_sizeIcon;
    CImageStrip m_images;
    struct Group {
        QString title;
        int nItems = 0;
    };
    std::vector<Group> m_groups;
    std::vector<CRibbonPaletteIcon> m_cells;
    QPointer<CRibbonPalettePopup> m_pPopup;
    bool m_bDrawingInRibbon = false;
};

// The gallery's drop-down: group titles, item cells in rows, then the sub-items.
class CRibbonPalettePopup : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonPalettePopup(CRibbonPaletteButton& button);

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    // Where item i and sub-item i lie in the drop-down.
    QRect ItemRect(int index) const;
    QRect SubItemRect(int index) const;
    int SubItemCount() const { return static_cast<int>(m_subItems.size()); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Title {
        QString text;
        QRect rect;
    };
    struct SubItem {
        uint id = 0;
        QString text;
        QRect rect;
    };
    int ItemAt(const QPoint& point) const;
    int SubItemAt(const QPoint& point) const;

    QPointer<CRibbonPaletteButton> m_pButton;
    std::vector<Title> m_titles;
    std::vector<QRect> m_items;
    std::vector<SubItem> m_subItems;
    int m_nHot = -1;
    int m_nHotSub = -1;
};
