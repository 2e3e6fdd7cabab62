#pragma once
// A combo box on a ribbon panel: an optional label, then a drop-down list of texts with item
// data, with or without an edit part. Picking an item (or Enter in the edit part) sends the id;
// the handler reads the selection back. Selecting by code sends nothing.

#include "ui/RibbonElement.h"

class QComboBox;

class CRibbonComboBox : public CRibbonElement {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 108;

    // nWidth is the width of the box itself (-1 for the default), which grows when the chosen
    // item's text would not fit it in the box's font; an empty label shows none.
    CRibbonComboBox(uint id, bool bHasEditBox = true, int nWidth = -1, const QString& label = QString());

    // Appends an item; returns its index.
    int AddItem(const QString& text, quintptr data = 0);
    int GetCount() const;
    // Empty text and 0 for an index outside the list.
    QString GetItem(int index) const;
    quintptr GetItemData(int index) const;
    // Index of the item with exactly this text, -1 when none.
    int FindItem(const QString& text) const;
    bool DeleteItem(int index);
    void RemoveAllItems();

    // The chosen text as the box shows it: shortened with an ellipsis when it is wider than the
    // box (without an edit part), the whole text then in the box's tip.
    QString ShownText() const;
    // -1 when no item is selected.
    int GetCurSel() const;
    // -1 clears the selection; false for an index outside the list (the selection stays).
    bool SelectItem(int index);
    bool SelectItem(const QString& text);

    bool HasEditBox() const { return m_bHasEditBox; }
    QString GetEditText() const;
    void SetEditText(const QString& text);

    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth);
    void EnableDropDownListResize(bool bEnable = true);
    bool IsDropDownListResizeEnabled() const { return m_bResizeDropDown; }

    QComboBox* GetComboBox() const { return m_pCombo; }

    QSize GetLayoutSize(bool bCompact) const override;
    void MarkRemoved() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int LabelWidth() const;
    // The width the box takes: nWidth, or more when its font makes the chosen item wider.
    int BoxWidth() const;
    // The height the box takes: at least 20 px, and as high as the ink of its texts needs in its
    // font, descenders included.
    int BoxHeight() const;
    void ShowTextStart();
    void ApplyDropDownWidth();

    QComboBox* m_pCombo;
    bool m_bHasEditBox;
    int m_nWidth;
    bool m_bResizeDropDown = true;
};
