/*
 * Keeps an option's state in its image index, so clicks, the space key and the check and radio
 * exchange all end in SetItemImage, which stores the index and sets the matching icon. HitTest
 * decides which part of an item a click met, measuring with the style option the delegate paints
 * with. Editor items hold their value in their own text: opening an editor cuts the text down to
 * the label, and committing puts the value back. Closing has to come after committing, because it
 * forgets which item was edited. One editor is open at a time, and a selection change or a scroll
 * commits and closes it.
 */
#include "controls/TreeOptionsCtrl.h"

#include "controls/TreeOptionsCombo.h"
#include "controls/NoUpdates.h"
#include "controls/TreeOptionsEdit.h"
#include "ui/WholeItemTips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

const QString kValueSeparator = QStringLiteral(": ");

// Fills a view item's style option as the tree's delegate paints it.
class OptionFiller : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// "label: value" split at the first ": "; a text without one is all label.
void SplitLabel(const QString& text, QString* label, QString* value)
{
    // The separator stays with the label, so label + value gives the whole text again. "Speed: 10:
    // fast" splits into "Speed: " and "10: fast".
    const qsizetype at = text.indexOf(kValueSeparator);
    // A text without a separator gets one added to its label, so "Speed" becomes "Speed: " and a
    // value can follow directly.
    if (at < 0) {
        *label = text + kValueSeparator;
        value->clear();
    } else {
        *label = text.left(at + kValueSeparator.size());
        *value = text.mid(at + kValueSeparator.size());
    }
}

void DrawCheckBox(QPainter& p, const QRectF& tile, bool bChecked, bool bDisabled)
{
    const QColor ink = bDisabled ? QColor(150, 150, 150) : QColor(40, 60, 110);
    p.setPen(QPen(ink, 1));
    p.setBrush(bDisabled ? QColor(225, 225, 225) : Qt::white);
    // The box is inset by 15 percent on each side: a tile of 20 pixels holds a box of 14, starting
    // 3 pixels in.
    const QRectF box = tile.adjusted(tile.width() * 0.15, tile.height() * 0.15, -tile.width() * 0.15,
                                     -tile.height() * 0.15);
    p.drawRect(box);
    if (bChecked) {
        // The tick's pen grows with the tile but never gets thinner than 1.5: 2.5 for a tile of 20
        // pixels, 1.5 for one of 8.
        p.setPen(QPen(ink, qMax<qreal>(1.5, tile.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPolygonF tick({QPointF(box.left() + box.width() * 0.2, box.center().y()),
                              QPointF(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.22),
                              QPointF(box.right() - box.width() * 0.18, box.top() + box.height() * 0.2)});
        p.drawPolyline(tick);
    }
}

void DrawRadio(QPainter& p, const QRectF& tile, bool bChosen, bool bDisabled, const QColor& ring)
{
    const QColor ink = bDisabled ? QColor(150, 150, 150) : ring;
    p.setPen(QPen(ink, qMax<qreal>(1, tile.width() / 14)));
    p.setBrush(bDisabled ? QColor(225, 225, 225) : Qt::white);
    const QPointF c = tile.center();
    // The radius follows the tile width: 20 pixels give a ring of radius 7.2 and, when chosen, a
    // dot of radius 3.6.
    const qreal r = tile.width() * 0.36;
    p.drawEllipse(c, r, r);
    if (bChosen) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c, r * 0.5, r * 0.5);
    }
}

}  // namespace

CTreeOptionsCtrl::CTreeOptionsCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    ShowWholeItemTips(this);
    // The signal goes through the virtual OnSelChanged, so an override in a derived tree is
    // reached.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
}

CTreeOptionsCtrl::~CTreeOptionsCtrl()
{
    // The editor was handed a pointer to this tree, so it goes while the tree is still whole
    // rather than later with the viewport's other children.
    DestroyEditor();
}

void CTreeOptionsCtrl::SetImageList(const CImageStrip& images)
{
    m_images = images;
    // Icons made from the former strip must go first, or IconOf would hand them out again in the
    // loop below.
    m_icons.clear();
    setIconSize(images.GetImageSize());
    QTreeWidgetItemIterator it(this);
    // Each item holds a copy of its icon, so replacing the strip alone would leave the old
    // pictures showing.
    for (; *it; ++it)
        ApplyImages(*it);
}

QImage CTreeOptionsCtrl::DrawOptionImages(int size)
{
    QImage strip = CImageStrip::DrawStrip(kImageCount, size);
    if (size <= 0)
        return strip;
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    // Empties one tile and returns its rectangle. Without the clearing, the strip's own picture
    // would show around the box or ring. Tiles lie side by side: index 3 at size 16 starts at x =
    // 48.
    auto tile = [&](int index) {
        const QRectF rc(index * size, 0, size, size);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(rc, Qt::transparent);
        // Back to normal painting, since the clear mode would erase whatever is drawn next.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return rc;
    };
    // Each base is the unchecked picture and base + 1 the checked one; the whole class relies on
    // this pairing.
    for (int base : {kImageCheck, kImageCheckSecondLook, kImageCheckEnabled, kImageCheckEnabled + 4}) {
        const bool bDisabled = base == kImageCheckEnabled + 4;
        DrawCheckBox(p, tile(base), false, bDisabled);
        DrawCheckBox(p, tile(base + 1), true, bDisabled);
    }
    const QColor first(30, 90, 170);
    const QColor second(20, 130, 60);
    const struct {
        int base;
        bool bDisabled;
        QColor ring;
    } radios[] = {{kImageRadioEnabled, false, first},     {kImageRadioEnabled + 4, true, first},
                  {kImageRadioPair, false, first},        {kImageRadioFirstLook, false, first},
                  {kImageRadioSecondLook, false, second}};
    for (const auto& r : radios) {
        DrawRadio(p, tile(r.base), false, r.bDisabled, r.ring);
        DrawRadio(p, tile(r.base + 1), true, r.bDisabled, r.ring);
    }
    return strip;
}

quint32 CTreeOptionsCtrl::GetItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kItemDataRole).toUInt() : 0;
}

void CTreeOptionsCtrl::SetItemData(QTreeWidgetItem* item, quint32 data)
{
    if (item)
        item->setData(0, kItemDataRole, data);
}

int CTreeOptionsCtrl::GetItemImage(const QTreeWidgetItem* item)
{
    // A null item and one without the role both read as -1, which none of the kind tests accepts.
    // Callers can therefore test an item without checking for null first.
    if (!item)
        return -1;
    bool ok = false;
    // The ok flag tells a missing index from a stored 0, which is a real picture, the unchecked
    // box.
    const int image = item->data(0, kImageRole).toInt(&ok);
    return ok ? image : -1;
}

void CTreeOptionsCtrl::SetItemImage(QTreeWidgetItem* item, int image)
{
    if (!item)
        return;
    // The role and the icon change together; setting only the role would leave the old picture on
    // an item whose behaviour has changed.
    item->setData(0, kImageRole, image);
    ApplyImages(item);
}

void CTreeOptionsCtrl::ApplyImages(QTreeWidgetItem* item) const
{
    item->setIcon(0, IconOf(GetItemImage(item)));
}

QIcon CTreeOptionsCtrl::IconOf(int image) const
{
    // Items showing the same index share one icon. The cache is mutable so that const callers such
    // as NewItem can fill it.
    const auto found = m_icons.constFind(image);
    if (found != m_icons.constEnd())
        return *found;
    const QPixmap picture = m_images.GetImage(image);
    // An index without a picture is cached too, as an empty icon, so it is looked up in the strip
    // only once.
    const QIcon icon = picture.isNull() ? QIcon() : QIcon(picture);
    m_icons.insert(image, icon);
    return icon;
}

CTreeOptionsCtrl::EditorKind CTreeOptionsCtrl::GetItemEditor(const QTreeWidgetItem* item)
{
    if (!item)
        return kNoEditor;
    const int kind = item->data(0, kEditorRole).toInt();
    // A number that is neither of the two editors counts as no editor, and so does a missing role,
    // which reads as 0.
    return kind == kComboEditor || kind == kEditEditor ? static_cast<EditorKind>(kind) : kNoEditor;
}

void CTreeOptionsCtrl::SetItemEditor(QTreeWidgetItem* item, EditorKind kind)
{
    if (item)
        item->setData(0, kEditorRole, static_cast<int>(kind));
}

QTreeWidgetItem* CTreeOptionsCtrl::AddGroupItem(const QString& text, quint32 data, int image, QTreeWidgetItem* parent)
{
    // The item is filled completely before it is inserted, so the view sees it arrive with its
    // text, data and icon in place.
    QTreeWidgetItem* item = NewItem(text, data, image);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* CTreeOptionsCtrl::NewItem(const QString& text, quint32 data, int image) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kItemDataRole, data);
    item->setData(0, kImageRole, image);
    item->setIcon(0, IconOf(image));
    return item;
}

QTreeWidgetItem* CTreeOptionsCtrl::AddRadioItem(const QString& text, QTreeWidgetItem* parent, bool, bool bFirstLook)
{
    return AddGroupItem(text, 0, bFirstLook ? kImageRadioFirstLook : kImageRadioSecondLook, parent);
}

QTreeWidgetItem* CTreeOptionsCtrl::AddCheckItem(const QString& text, QTreeWidgetItem* parent, bool bChecked)
{
    QTreeWidgetItem* item = AddGroupItem(text, 0, kImageCheck, parent);
    SetCheck(item, bChecked);
    return item;
}

bool CTreeOptionsCtrl::IsCheckItem(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    return image == 0 || image == 1 || image == 4 || image == 5;
}

bool CTreeOptionsCtrl::IsRadioItem(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    // The two radio looks lie next to each other, 93 to 96, which makes one range test enough.
    return image >= kImageRadioFirstLook && image <= kImageRadioSecondLook + 1;
}

bool CTreeOptionsCtrl::IsRadioChosen(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    // The chosen picture directly follows the unchosen one in both looks. ChooseRadioAt and
    // MarkChosen depend on this when they add or subtract 1.
    return image == kImageRadioFirstLook + 1 || image == kImageRadioSecondLook + 1;
}

bool CTreeOptionsCtrl::IsRadioEnabled(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    // The range starts at 91, so 91 and 92 pass here although IsRadioItem refuses them. The click
    // and key handlers therefore ask both.
    return image >= kImageRadioPair && image <= kImageRadioSecondLook + 1;
}

bool CTreeOptionsCtrl::IsCheckEnabled(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    return image == kImageCheckEnabled || image == kImageCheckEnabled + 1;
}

bool CTreeOptionsCtrl::GetCheck(const QTreeWidgetItem* item)
{
    const int image = GetItemImage(item);
    return image == 1 || image == 5;
}

void CTreeOptionsCtrl::SetCheck(QTreeWidgetItem* item, bool bChecked)
{
    SetItemImage(item, bChecked ? 1 : 0);
}

void CTreeOptionsCtrl::SetCheckEnabled(QTreeWidgetItem* item, bool bEnabled)
{
    const int checked = GetCheck(item) ? 1 : 0;
    // The check state is added to the base of the enabled or disabled pair: a checked item with
    // image 1 becomes 21 when enabled and 25 when disabled.
    SetItemImage(item, (bEnabled ? kImageCheckEnabled : kImageCheckEnabled + 4) + checked);
}

void CTreeOptionsCtrl::SetRadioEnabled(QTreeWidgetItem* item, bool bEnabled)
{
    const int chosen = IsRadioChosen(item) ? 1 : 0;
    SetItemImage(item, (bEnabled ? kImageRadioEnabled : kImageRadioEnabled + 4) + chosen);
}

void CTreeOptionsCtrl::SetGroupEnabled(QTreeWidgetItem* parent, bool bEnabled)
{
    if (!parent)
        return;
    CNoUpdates quiet(this);
    // Only direct children are visited; anything deeper keeps its image.
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (IsRadioItem(child)) {
            const int image = GetItemImage(child);
            const int chosen = image == kImageRadioEnabled + 1 || image == kImageRadioEnabled + 5 ? 1 : 0;
            SetItemImage(child, (bEnabled ? kImageRadioEnabled : kImageRadioEnabled + 4) + chosen);
        } else if (IsCheckItem(child)) {
            SetCheckEnabled(child, bEnabled);
        }
    }
}

void CTreeOptionsCtrl::ChooseRadioAt(QTreeWidgetItem* parent, int index)
{
    // An index outside the children changes nothing, so the current choice stays.
    if (!parent || index < 0 || index >= parent->childCount())
        return;
    CNoUpdates quiet(this);
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        // Siblings are cleared here because one may show as chosen without being the remembered
        // item, for instance when it was added with image 94. Subtracting 1 keeps its look: 94
        // becomes 93 and 96 becomes 95.
        if (i != index && IsRadioChosen(child))
            SetItemImage(child, GetItemImage(child) - 1);
    }
    QTreeWidgetItem* chosen = parent->child(index);
    // If the child at index is no radio item, the siblings have been cleared and nothing is chosen
    // in their place. MarkChosen also clears a choice under another parent.
    if (IsRadioItem(chosen))
        MarkChosen(chosen);
}

qint64 CTreeOptionsCtrl::FindCheckedData(QTreeWidgetItem* parent) const
{
    if (!parent)
        return -1;
    for (int i = 0; i < parent->childCount(); ++i) {
        const int image = GetItemImage(parent->child(i));
        // The first match in child order wins. The 64-bit result keeps -1 apart from all item
        // data: 0xFFFFFFFF comes back as 4294967295.
        if (image == kImageCheckEnabled + 1 || image == kImageRadioEnabled + 1 || image == kImageCheckEnabled + 5)
            return GetItemData(parent->child(i));
    }
    return -1;
}

QTreeWidgetItem* CTreeOptionsCtrl::LastChosen() const
{
    // The persistent index follows its row when others are inserted or removed, and turns invalid
    // when the row itself goes, so no pointer to a deleted item is kept.
    return m_lastChosen.isValid() ? itemFromIndex(m_lastChosen) : nullptr;
}

void CTreeOptionsCtrl::MarkChosen(QTreeWidgetItem* item)
{
    // One chosen radio in the whole tree: the one chosen before goes back to its unchosen look.
    QTreeWidgetItem* last = LastChosen();
    // The remembered item may have been given another image since. Without the IsRadioChosen test,
    // subtracting 1 could turn 93 into 92, which is no radio item.
    if (last && last != item && IsRadioChosen(last))
        SetItemImage(last, GetItemImage(last) - 1);
    // An item that already shows as chosen keeps its image; adding 1 again would turn 94 into 95,
    // the unchosen picture of the other look.
    if (IsRadioItem(item) && !IsRadioChosen(item))
        SetItemImage(item, GetItemImage(item) + 1);
    m_lastChosen = indexFromItem(item);
}

void CTreeOptionsCtrl::ChooseRadio(QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    // The recorded pair needs the parent's data, so a click or the space key on a top-level radio
    // changes nothing.
    if (!parent)
        return;
    // A radio may already show as chosen without being the remembered one; then only the memory is
    // brought up to date.
    if (!IsRadioChosen(item))
        MarkChosen(item);
    else
        m_lastChosen = indexFromItem(item);
    m_nLastGroup = static_cast<int>(GetItemData(parent));
    // Only the low byte of the item's data is recorded: 0x1234 gives 0x34, that is 52.
    // ChooseRadioAt does not touch this pair, so it reflects the operator's choices alone.
    m_nLastValue = static_cast<int>(GetItemData(item) & 0xFF);
}

int CTreeOptionsCtrl::GetLastRadioSelection(int* group, int* value) const
{
    // Either pointer may be null. Both values are 0 until a radio has been chosen by click or key.
    if (group)
        *group = m_nLastGroup;
    if (value)
        *value = m_nLastValue;
    return 1;
}

int CTreeOptionsCtrl::GetCheckedRadio(QTreeWidgetItem* parent, int* index, QTreeWidgetItem** item) const
{
    // The invisible root holds the top-level items as its children, so one loop serves both cases.
    const QTreeWidgetItem* from = parent ? parent : invisibleRootItem();
    const int count = from->childCount();
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        // The index is written at every step and so is right when a match ends the loop. The item
        // pointer is written only on a match.
        if (index)
            *index = i;
        if (IsRadioChosen(from->child(i))) {
            if (item)
                *item = from->child(i);
            return 1;
        }
    }
    return 0;
}

void CTreeOptionsCtrl::ClearState()
{
    m_lastChosen = QPersistentModelIndex();
}

QString CTreeOptionsCtrl::GetItemValue(QTreeWidgetItem* item)
{
    if (!item)
        return QString();
    QString label;
    QString value;
    SplitLabel(item->text(0), &label, &value);
    // The text changes only if a value or a missing separator makes it differ, which spares a
    // change notice. Because the value is cut off, a second call returns an empty one.
    if (label != item->text(0))
        item->setText(0, label);
    return value;
}

void CTreeOptionsCtrl::SetItemValue(QTreeWidgetItem* item, const QString& value)
{
    if (!item)
        return;
    // The value takes the place of the one shown, whether the item shows its label alone (while
    // an editor is open) or its whole text.
    QString label;
    QString old;
    SplitLabel(item->text(0), &label, &old);
    item->setText(0, label + value);
}

QWidget* CTreeOptionsCtrl::GetOpenEditor() const
{
    // OpenEditor closes the former editor before making a new one, so at most one of the two
    // pointers is set.
    if (m_pCombo)
        return m_pCombo;
    return m_pEdit;
}

QTreeWidgetItem* CTreeOptionsCtrl::GetEditedItem() const
{
    // Null once the edited row has left the tree, even if the editor widget is still there.
    return m_editedItem.isValid() ? itemFromIndex(m_editedItem) : nullptr;
}

CTreeOptionsCombo* CTreeOptionsCtrl::CreateComboEditor()
{
    return new CTreeOptionsCombo;
}

CTreeOptionsEdit* CTreeOptionsCtrl::CreateEditEditor()
{
    return new CTreeOptionsEdit;
}

void CTreeOptionsCtrl::OpenEditor(QTreeWidgetItem* item)
{
    const EditorKind kind = GetItemEditor(item);
    if (kind == kNoEditor)
        return;
    // Closes an editor without taking its text. The caller must commit first, as OnSelChanged
    // does, or the former item is left showing its label alone.
    DestroyEditor();
    m_editedItem = indexFromItem(item);
    // The value has to be read before the label is measured: reading it shortens the text, so
    // "Speed: 10" becomes "Speed: " and the editor takes the place where the value stood.
    const QString value = GetItemValue(item);
    const QRect label = GetLabelRect(item);
    // Two pixels past the label: a label at 10 with a width of 50 puts the editor at 62.
    const int left = label.left() + label.width() + 2;
    if (kind == kComboEditor) {
        CTreeOptionsCombo* combo = CreateComboEditor();
        combo->SetTree(this);
        // The viewport becomes the parent because the label's rectangle is in its coordinates.
        // Changing the parent also hides a widget, hence the show() below.
        combo->setParent(viewport());
        // The font comes before the geometry, since the size hint and the row height are worked
        // out from it.
        combo->setFont(font());
        combo->setGeometry(left, label.top(), combo->GetWidth(), combo->sizeHint().height());
        // The open list stays within its height in pixels.
        const int row = qMax(1, combo->fontMetrics().height() + 4);
        // A font height of 16 gives rows of 20 pixels, so a list height of 100 shows 5 entries. At
        // least one entry remains for a very small height.
        combo->setMaxVisibleItems(qMax(1, combo->GetDropDownHeight() / row));
        // Picks the first entry that begins with the value, ignoring case. Without a match the
        // index is -1 and no entry is selected.
        combo->setCurrentIndex(combo->findText(value, Qt::MatchStartsWith));
        combo->show();
        m_pCombo = combo;
    } else {
        CTreeOptionsEdit* edit = CreateEditEditor();
        edit->SetTree(this);
        edit->setParent(viewport());
        edit->setFont(font());
        edit->setText(value);
        edit->setGeometry(left, label.top(), edit->GetWidth(), label.height() + 5);
        edit->show();
        m_pEdit = edit;
    }
}

void CTreeOptionsCtrl::CommitEditor()
{
    // Does nothing if no editor is open or its item has been removed. The editor stays open;
    // closing it is the caller's next step.
    QTreeWidgetItem* item = GetEditedItem();
    if (!item)
        return;
    if (m_pCombo)
        SetItemValue(item, m_pCombo->currentText());
    else if (m_pEdit)
        SetItemValue(item, m_pEdit->text());
}

void CTreeOptionsCtrl::DestroyEditor()
{
    // Deleting null is allowed, so this may be called with no editor open. Resetting the pointers
    // makes GetOpenEditor report null from then on.
    delete m_pCombo;
    m_pCombo = nullptr;
    delete m_pEdit;
    m_pEdit = nullptr;
    m_editedItem = QPersistentModelIndex();
}

bool CTreeOptionsCtrl::InitItemOption(QTreeWidgetItem* item, QStyleOptionViewItem* option) const
{
    const QModelIndex index = indexFromItem(item);
    const QRect cell = visualRect(index);
    // An item under a collapsed parent has no rectangle, so there is nothing to measure.
    if (!cell.isValid())
        return false;
    // The order matters: this call fills in the view's defaults, including the rectangle of the
    // whole widget, which the cell then replaces. The item's own text, font and icon come last, on
    // top of those defaults.
    initViewItemOption(option);
    option->rect = cell;
    OptionFiller().initStyleOption(option, index);
    return true;
}

QRect CTreeOptionsCtrl::GetLabelRect(QTreeWidgetItem* item) const
{
    QStyleOptionViewItem option;
    if (!InitItemOption(item, &option))
        return QRect();
    // This is the area the style leaves for text, which can be wider than the text itself. Only
    // its position and height are used.
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The width is measured from the text plus a margin on both sides: 40 pixels of text and a
    // focus margin of 2 give 40 + 2 * 3 = 46.
    return QRect(text.left(), text.top(), option.fontMetrics.horizontalAdvance(option.text) + 2 * margin,
                 text.height());
}

QRect CTreeOptionsCtrl::GetIconRect(QTreeWidgetItem* item) const
{
    QStyleOptionViewItem option;
    // The item must not be null. One without an icon gives an empty rectangle, which contains no
    // point, so HitTest goes on to the label.
    if (item->icon(0).isNull() || !InitItemOption(item, &option))
        return QRect();
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QTreeWidgetItem* CTreeOptionsCtrl::HitTest(const QPoint& point, unsigned* pFlags) const
{
    unsigned flags = kHitNowhere;
    QTreeWidgetItem* item = itemAt(point);
    if (item) {
        const QRect cell = visualItemRect(item);
        if (point.x() < cell.left()) {
            // The indentation; its last step holds the expand button of an item with children.
            const bool bButton = item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
            // With the cell starting at 40 and an indentation of 20, x from 20 to 39 is the button
            // and anything further left is indent. Without a button all of it is indent.
            flags = bButton && point.x() >= cell.left() - indentation() ? kHitOnItemButton : kHitOnItemIndent;
        } else if (GetIconRect(item).contains(point)) {
            flags = kHitOnItemIcon;
        } else {
            const QRect label = GetLabelRect(item);
            // Everything past the measured label counts as right of the item, even where the cell
            // goes on.
            flags = point.x() < label.left() + label.width() ? kHitOnItemLabel : kHitOnItemRight;
        }
    }
    if (pFlags)
        *pFlags = flags;
    return flags == kHitNowhere ? nullptr : item;
}

void CTreeOptionsCtrl::OnLButtonDown(QMouseEvent* event)
{
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    // The expand button is left out, so opening or closing a branch does not also choose its item.
    if (item && (flags & (kHitOnItem | kHitOnItemIndent | kHitOnItemRight))) {
        if (IsCheckItem(item) && IsCheckEnabled(item))
            SetCheck(item, !GetCheck(item));
        else if (IsRadioItem(item) && IsRadioEnabled(item))
            ChooseRadio(item);
    }
    // The base class runs last, so a selection change it triggers already finds the new choice in
    // place. It may open an editor through OnSelChanged.
    QTreeWidget::mousePressEvent(event);
}

void CTreeOptionsCtrl::OnSelChanged(QTreeWidgetItem* current)
{
    // Committing comes first because DestroyEditor drops both the text and the edited item. With a
    // null current item the old editor is closed and none opens.
    if (GetOpenEditor()) {
        CommitEditor();
        DestroyEditor();
    }
    if (current && GetItemEditor(current) != kNoEditor)
        OpenEditor(current);
}

void CTreeOptionsCtrl::mousePressEvent(QMouseEvent* event)
{
    // OnLButtonDown ends in the base class's press handling itself, so calling that here as well
    // would handle the press twice.
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event);
    else
        QTreeWidget::mousePressEvent(event);
}

void CTreeOptionsCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // If the press made another item current, its editor is open by now and must not be opened
    // again.
    if (event->button() != Qt::LeftButton || GetOpenEditor())
        return;
    // A click on an editor item's icon or label opens its editor, also when the item was
    // selected already.
    unsigned flags = 0;
    QTreeWidgetItem* item = HitTest(event->position().toPoint(), &flags);
    if (item && (flags & kHitOnItem) && GetItemEditor(item) != kNoEditor)
        OpenEditor(item);
}

void CTreeOptionsCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space) {
        QTreeWidgetItem* item = currentItem();
        if (item && IsCheckEnabled(item)) {
            SetCheck(item, !GetCheck(item));
            event->accept();
            return;
        }
        if (item && IsRadioItem(item) && IsRadioEnabled(item)) {
            // The space key never unchooses a radio; it goes out only when another is chosen. The
            // key is consumed either way and does not reach the tree's own handling.
            if (!IsRadioChosen(item))
                ChooseRadio(item);
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeOptionsCtrl::scrollContentsBy(int dx, int dy)
{
    // The editor sits beside its item's label and would not follow it.
    if (GetOpenEditor()) {
        CommitEditor();
        DestroyEditor();
    }
    QTreeWidget::scrollContentsBy(dx, dy);
}

// A null item reads as unchecked, and showing a value in it does nothing.
void DDX_OptionCheck(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, bool& bChecked)
{
    if (bSave)
        bChecked = CTreeOptionsCtrl::GetCheck(item);
    else
        tree.SetCheck(item, bChecked);
}

// Showing an index outside the parent's children leaves the tree as it is, and showing one never
// changes the pair GetLastRadioSelection returns.
void DDX_OptionRadio(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* parent, int& index)
{
    if (bSave)
        tree.GetCheckedRadio(parent, &index, nullptr);
    else
        tree.ChooseRadioAt(parent, index);
}

void DDX_OptionEdit(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, QString& value)
{
    if (bSave) {
        // The value shown, whether or not the item's editor is open.
        QString label;
        // Splits a copy of the text, so unlike GetItemValue it leaves the item unchanged. A null
        // item gives an empty value.
        SplitLabel(item ? item->text(0) : QString(), &label, &value);
    } else {
        tree.SetItemValue(item, value);
    }
}

void DDX_OptionCombo(bool bSave, CTreeOptionsCtrl& tree, QTreeWidgetItem* item, QString& value)
{
    // Drop-down items keep their value in the same "label: value" text, so the edit exchange
    // serves them too. The list's entries are not consulted.
    DDX_OptionEdit(bSave, tree, item, value);
}
