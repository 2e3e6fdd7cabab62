#pragma once
// A tree whose items behave as options: radio items chosen with a click or the space key,
// check-box items, and editor items that open a drop-down list or an edit box beside their
// label. What an item is follows from its image index alone; the derived trees supply the
// pictures (SetImageList) and fill the tree.
//
// Each item keeps, in roles of its own: its 32-bit item data (values with bit 31 set occur, so it
// is a quint32), its image index, and which editor it opens (a class of the program cannot be
// named in 32 bits of item data). Only one radio item of the whole tree shows as chosen at a
// time, whatever parent it hangs under; the tree remembers the last one chosen and the pair
// (parent's item data, item data AND 0xFF) the operator picked with it.
//
// User-interface thread only.

#include "ui/ImageStrip.h"

#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <cstdint>

class CTreeOptionsCombo;
class CTreeOptionsEdit;

class CTreeOptionsCtrl : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kItemDataRole = Qt::UserRole;      // quint32
    static constexpr int kImageRole = Qt::UserRole + 1;     // int; none: -1
    static constexpr int kEditorRole = Qt::UserRole + 2;    // EditorKind

    enum EditorKind { kNoEditor = 0, kComboEditor = 1, kEditEditor = 2 };

    // Images the derived trees' strips hold at these indexes.
    static constexpr int kImageCheck = 0;                 // 0, 1: unchecked, checked
    static constexpr int kImageCheckSecondLook = 4;       // 4, 5
    static constexpr int kImageCheckEnabled = 20;         // 20, 21 enabled; 24, 25 disabled
    static constexpr int kImageRadioEnabled = 22;         // 22, 23 enabled; 26, 27 disabled
    static constexpr int kImageRadioPair = 91;            // 91, 92: enabled, yet no radio item
    static constexpr int kImageRadioFirstLook = 93;       // 93 not chosen, 94 chosen
    static constexpr int kImageRadioSecondLook = 95;      // 95 not chosen, 96 chosen
    static constexpr int kImageCount = 97;

    // What a point of the viewport lies on (flags of HitTest).
    enum HitFlag : unsigned {
        kHitNowhere = 0x01,
        kHitOnItemIcon = 0x02,
        kHitOnItemLabel = 0x04,
        kHitOnItemIndent = 0x08,
        kHitOnItemButton = 0x10,
        kHitOnItemRight = 0x20,
        kHitOnItemStateIcon = 0x40,
        kHitOnItem = kHitOnItemIcon | kHitOnItemLabel | kHitOnItemStateIcon,
    };

    explicit CTreeOptionsCtrl(QWidget* parent = nullptr);
    // An open editor goes without its value being taken.
    ~CTreeOptionsCtrl() override;

    // The pictures of the items, by image index.
    void SetImageList(const CImageStrip& images);
    const CImageStrip& GetImageList() const { return m_images; }
    // A strip of placeholder pictures for option trees: distinct tiles at every index below
    // kImageCount, with check boxes at 0, 1, 4, 5 and 20 to 21, 24, 25, and radio buttons at 22
    // to 23, 26, 27 and 91 to 96.
    static QImage DrawOptionImages(int size);

    // The item's data, image index (-1 when it has none) and editor.
    static quint32 GetItemData(const QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, quint32 data);
    static int GetItemImage(const QTreeWidgetItem* item);
    void SetItemImage(QTreeWidgetItem* item, int image);
    static EditorKind GetItemEditor(const QTreeWidgetItem* item);
    static void SetItemEditor(QTreeWidgetItem* item, EditorKind kind);

    // Inserts an item as the last child of parent (none: the top level) and returns it.
    QTreeWidgetItem* AddGroupItem(const QString& text, quint32 data, int image, QTreeWidgetItem* parent = nullptr);
    // The same item not yet in any tree: the caller inserts it, with its siblings or a whole
    // branch built beneath it at once. An item filled before it enters the tree costs the view
    // one insertion instead of a change notice for every role set.
    QTreeWidgetItem* NewItem(const QString& text, quint32 data, int image) const;
    // An unchosen radio item of the first look (93) or the second (95), item data 0. The third
    // argument has no effect.
    QTreeWidgetItem* AddRadioItem(const QString& text, QTreeWidgetItem* parent, bool bUnused, bool bFirstLook);
    // A check-box item (image 0, item data 0) in that check state.
    QTreeWidgetItem* AddCheckItem(const QString& text, QTreeWidgetItem* parent, bool bChecked);

    // A left press: the choose-on-click rule, then the tree's own press handling. A derived tree
    // that handles presses itself calls it first.
    virtual void OnLButtonDown(QMouseEvent* event);
    // The pair recorded with the last radio chosen. Returns 1.
    int GetLastRadioSelection(int* group, int* value) const;
    // The chosen radio among the children of parent (none: the top level). 1 with its index and
    // item; 0 when none is chosen, index then counting to the last child, or left as it was
    // when parent has no child.
    int GetCheckedRadio(QTreeWidgetItem* parent, int* index, QTreeWidgetItem** item) const;
    // Forgets the last chosen radio (the pair stays); before a refill.
    void ClearState();

    // The kind tests, by image index.
    static bool IsCheckItem(const QTreeWidgetItem* item);
    static bool IsRadioItem(const QTreeWidgetItem* item);
    static bool IsRadioChosen(const QTreeWidgetItem* item);
    static bool IsRadioEnabled(const QTreeWidgetItem* item);
    static bool IsCheckEnabled(const QTreeWidgetItem* item);
    static bool GetCheck(const QTreeWidgetItem* item);

    void SetCheck(QTreeWidgetItem* item, bool bChecked);
    void SetCheckEnabled(QTreeWidgetItem* item, bool bEnabled);
    void SetRadioEnabled(QTreeWidgetItem* item, bool bEnabled);
    void SetGroupEnabled(QTreeWidgetItem* parent, bool bEnabled);
    // Shows the radio child at index as the chosen one and its radio siblings as not chosen.
    void ChooseRadioAt(QTreeWidgetItem* parent, int index);
    // Item data of the first child showing 21, 23 or 25; -1 when none does.
    qint64 FindCheckedData(QTreeWidgetItem* parent) const;

    // The value of an editor item ("label: value"); its text becomes the label alone.
    QString GetItemValue(QTreeWidgetItem* item);
    // The item's label followed by value.
    void SetItemValue(QTreeWidgetItem* item, const QString& value);

    // The editor open now (none: null) and the item it edits.
    QWidget* GetOpenEditor() const;
    QTreeWidgetItem* GetEditedItem() const;
    // Opens the item's editor beside its label; nothing for an item that is no editor item.
    void OpenEditor(QTreeWidgetItem* item);
    // The open editor's text becomes the edited item's value.
    void CommitEditor();
    // Closes the open editor; its text is not taken.
    void DestroyEditor();

    // The item under a viewport point and what part of it (HitFlag); null with kHitNowhere.
    QTreeWidgetItem* HitTest(const QPoint& point, unsigned* pFlags) const;
    // The rectangle of the item's text alone, in viewport coordinates.
    QRect GetLabelRect(QTreeWidgetItem* item) const;

protected:
    // The selected item changed: the open editor is committed and closed, and the new item's
    // editor opens. Trees whose items open no editor on selection override it.
    virtual void OnSelChanged(QTreeWidgetItem* current);
    // New editor objects for editor items; a tree offering values returns its own subclass.
    virtual CTreeOptionsCombo* CreateComboEditor();
    virtual CTreeOptionsEdit* CreateEditEditor();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Chooses a radio item by the mouse or the space key.
    void ChooseRadio(QTreeWidgetItem* item);
    void MarkChosen(QTreeWidgetItem* item);
    void ApplyImages(QTreeWidgetItem* item) const;
    // The icon of an image index, made from the strip once and shared by every item showing it.
    QIcon IconOf(int image) const;
    QTreeWidgetItem* LastChosen() const;
    QRect GetIconRect(QTreeWidgetItem* item) const;
    // The style option the delegate paints the item with; false for an item not shown.
    bool InitItemOption(QTreeWidgetItem* item, QStyleOptionViewItem* option) const;

    int m_nLastGroup = 0;
    int m_nLastValue = 0;
    CImageStrip m_images;
    mutable QHash<int, QIcon> m_icons;
    CTreeOptionsCombo* m_pCombo = nullptr;
    CTreeOptionsEdit* m_pEdit = nullptr;
    QPersistentModelIndex m_editedItem;
    QPersistentModelIndex m_lastChosen;
};

// Dialog data exchange with an option tree: bSave reads the tree into the variable, otherwise the
// variable is shown in the tree.
void DDX_OptionCheck(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, bool& bChecked);
void DDX_OptionRadio(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* parent, int& index);
void DDX_OptionEdit(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, QString& value);
void DDX_OptionCombo(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, QString& value);
