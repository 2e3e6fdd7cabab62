/*
 * Runs a table whose cells become check boxes, text editors or drop-down lists one by one. The
 * state of a cell lives in its table item, in Qt's roles and the private ones below, so it moves
 * with the row; the setters reach it through MakeCell, which creates a missing item, and the
 * getters through Cell, which does not. The edit and closeEditor overrides work as a pair: the
 * first records the cell and its starting text, the second compares, marks the change and emits
 * editEnd. A drop-down list is a widget laid over the cell that copies its selection into the
 * item's text.
 */
#include "ui/XListCtrl.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>

namespace {

constexpr int kModifiedRole = Qt::UserRole + 1;
constexpr int kItemDataRole = Qt::UserRole + 2;
constexpr int kHeaderImageRole = Qt::UserRole + 3;

// Neither editable nor checkable: a new cell stays read-only until SetEdit or SetCheckbox adds its
// flag.
constexpr Qt::ItemFlags kPlainFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;

// The check-box picture of a header: the style's own indicator, checked.
QIcon CheckBoxImage(const QWidget* owner)
{
    QStyleOptionButton option;
    option.initFrom(owner);
    const int size = owner->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, owner);
    option.rect = QRect(0, 0, size, size);
    option.state = QStyle::State_Enabled | QStyle::State_On;
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before the indicator is painted.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    owner->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, owner);
    return QIcon(pixmap);
}

}  // namespace

CXListCtrl::CXListCtrl(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
}

int CXListCtrl::InsertColumn(int nCol, const QString& heading, Qt::Alignment alignment, int nWidth)
{
    // Out-of-range positions are pulled to the nearest end: with three columns, 10 becomes 3 and
    // -1 becomes 0. Callers should go on with the returned index.
    const int col = std::clamp(nCol, 0, columnCount());
    insertColumn(col);
    auto* header = new QTableWidgetItem(heading);
    // MakeCell copies this alignment to the cells it creates in the column.
    header->setTextAlignment(alignment | Qt::AlignVCenter);
    header->setData(kHeaderImageRole, kHeaderImageNone);
    setHorizontalHeaderItem(col, header);
    setColumnWidth(col, nWidth);
    return col;
}

void CXListCtrl::SetHeaderImage(int nCol, int nImage)
{
    QTableWidgetItem* header = horizontalHeaderItem(nCol);
    if (!header)
        return;
    header->setData(kHeaderImageRole, nImage);
    header->setIcon(nImage == kHeaderImageCheckBox ? CheckBoxImage(this) : QIcon());
}

int CXListCtrl::GetHeaderImage(int nCol) const
{
    const QTableWidgetItem* header = horizontalHeaderItem(nCol);
    return header ? header->data(kHeaderImageRole).toInt() : kHeaderImageNone;
}

int CXListCtrl::InsertItem(int nItem, const QString& text)
{
    const int row = std::clamp(nItem, 0, rowCount());
    insertRow(row);
    // Only the first column gets an item here; the other cells of the row stay without one until
    // something is written to them.
    if (QTableWidgetItem* item = MakeCell(row, 0))
        item->setText(text);
    return row;
}

void CXListCtrl::DeleteAllItems()
{
    // An open editor is closed through the base class, not the override, so the abandoned edit
    // emits no editEnd for a row about to vanish. With the edit cell reset to -1, a later
    // closeEditor finds no cell either.
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()))
            QTableWidget::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_nEditItem = m_nEditSubItem = -1;
    setRowCount(0);
}

bool CXListCtrl::SetItemData(int nItem, quintptr data)
{
    QTableWidgetItem* item = MakeCell(nItem, 0);
    if (!item)
        return false;
    // The number is kept on the row's first cell, so replacing that item would lose it.
    // GetItemData answers 0 both for a stored 0 and for no data.
    item->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return true;
}

quintptr CXListCtrl::GetItemData(int nItem) const
{
    const QTableWidgetItem* item = Cell(nItem, 0);
    return item ? static_cast<quintptr>(item->data(kItemDataRole).toULongLong()) : 0;
}

bool CXListCtrl::SetItemText(int nItem, int nSubItem, const QString& text)
{
    QTableWidgetItem* item = MakeCell(nItem, nSubItem);
    if (!item)
        return false;
    item->setText(text);
    return true;
}

bool CXListCtrl::SetItemText(int nItem, int nSubItem, const QString& text, const QColor& textColor,
                             const QColor& bkColor)
{
    QTableWidgetItem* item = MakeCell(nItem, nSubItem);
    if (!item)
        return false;
    item->setText(text);
    item->setForeground(textColor);
    item->setBackground(bkColor);
    return true;
}

QString CXListCtrl::GetItemText(int nItem, int nSubItem) const
{
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    return item ? item->text() : QString();
}

bool CXListCtrl::GetItemColors(int nItem, int nSubItem, QColor* textColor, QColor* bkColor) const
{
    // The range is checked here because Cell gives null both for a position outside the list and
    // for a cell without an item, and the second still has the palette's colours to report.
    if (nItem < 0 || nItem >= rowCount() || nSubItem < 0 || nSubItem >= columnCount())
        return false;
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    const QVariant fore = item ? item->data(Qt::ForegroundRole) : QVariant();
    const QVariant back = item ? item->data(Qt::BackgroundRole) : QVariant();
    if (textColor)
        *textColor = fore.isValid() ? fore.value<QBrush>().color() : palette().color(QPalette::Text);
    if (bkColor)
        *bkColor = back.isValid() ? back.value<QBrush>().color() : palette().color(QPalette::Base);
    return true;
}

bool CXListCtrl::SetCheckbox(int nItem, int nSubItem, int nCheckedState)
{
    QTableWidgetItem* item = MakeCell(nItem, nSubItem);
    if (!item)
        return false;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(nCheckedState ? Qt::Checked : Qt::Unchecked);
    return true;
}

int CXListCtrl::GetItemCheckedState(int nItem, int nSubItem) const
{
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    return item && HasCheckbox(nItem, nSubItem) && item->checkState() != Qt::Unchecked ? 1 : 0;
}

bool CXListCtrl::HasCheckbox(int nItem, int nSubItem) const
{
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    // The stored check state, not the checkable flag, decides: it is missing until SetCheckbox
    // writes one, which tells an unchecked box from no box.
    return item && item->data(Qt::CheckStateRole).isValid();
}

bool CXListCtrl::SetEdit(int nItem, int nSubItem)
{
    QTableWidgetItem* item = MakeCell(nItem, nSubItem);
    if (!item)
        return false;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return true;
}

bool CXListCtrl::IsEditable(int nItem, int nSubItem) const
{
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    return item && (item->flags() & Qt::ItemIsEditable);
}

bool CXListCtrl::GetModified(int nItem, int nSubItem) const
{
    const QTableWidgetItem* item = Cell(nItem, nSubItem);
    return item && item->data(kModifiedRole).toBool();
}

void CXListCtrl::SetModified(int nItem, int nSubItem, bool bModified)
{
    if (QTableWidgetItem* item = MakeCell(nItem, nSubItem))
        item->setData(kModifiedRole, bModified);
}

bool CXListCtrl::SetComboBox(int nItem, int nSubItem, bool bEnable, const QStringList& choices, int nListHeight,
                             int nInitialSel, bool bSort)
{
    QTableWidgetItem* item = MakeCell(nItem, nSubItem);
    if (!item)
        return false;
    QStringList list = choices;
    if (bSort)
        list.sort();
    auto* combo = new QComboBox(this);
    combo->addItems(list);
    combo->setMaxVisibleItems(std::max(1, nListHeight));
    combo->setEnabled(bEnable);
    // The index is applied after sorting: choices "b", "a" with bSort and nInitialSel 0 select
    // "a". An index outside the list selects nothing and leaves the cell's text empty.
    combo->setCurrentIndex(nInitialSel >= 0 && nInitialSel < list.size() ? nInitialSel : -1);
    // The signal is connected only below, so the first selection has to be copied into the cell by
    // hand.
    item->setText(combo->currentText());
    // The cell widget belongs to a row that may move: the cell is found again by the widget.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        for (int row = 0; row < rowCount(); ++row)
            for (int col = 0; col < columnCount(); ++col)
                if (cellWidget(row, col) == combo) {
                    if (QTableWidgetItem* cell = Cell(row, col))
                        cell->setText(combo->currentText());
                    return;
                }
    });
    // The table takes ownership of the combo box and drops a widget the cell had before.
    setCellWidget(item->row(), item->column(), combo);
    return true;
}

QComboBox* CXListCtrl::GetComboBox(int nItem, int nSubItem) const
{
    return qobject_cast<QComboBox*>(cellWidget(nItem, nSubItem));
}

int CXListCtrl::GetCurSel(int nItem, int nSubItem) const
{
    const QComboBox* combo = GetComboBox(nItem, nSubItem);
    return combo ? combo->currentIndex() : -1;
}

bool CXListCtrl::SetCurSel(int nItem, int nSubItem, int nSel)
{
    QComboBox* combo = GetComboBox(nItem, nSubItem);
    // -1 is let through and clears the selection; with three choices, -1 to 2 are accepted. A
    // changed index also updates the cell's text through the connection made in SetComboBox.
    if (!combo || nSel < -1 || nSel >= combo->count())
        return false;
    combo->setCurrentIndex(nSel);
    return true;
}

bool CXListCtrl::EditCell(int nItem, int nSubItem)
{
    if (!IsEditable(nItem, nSubItem))
        return false;
    const QModelIndex index = model()->index(nItem, nSubItem);
    setCurrentIndex(index);
    // AllEditTriggers opens the editor whatever triggers the list is set to react to. IsEditable
    // has already ruled out positions outside the list.
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool CXListCtrl::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const QString before = index.data(Qt::DisplayRole).toString();
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    if (!QTableWidget::edit(index, trigger, event))
        return false;
    // The base call can also return true without opening an editor, as when a click toggles a
    // check box, so only the step into the editing state records a cell. The text was read before
    // that call to be the one the edit began with.
    if (!wasEditing && state() == QAbstractItemView::EditingState) {
        m_nEditItem = index.row();
        m_nEditSubItem = index.column();
        m_strEditStart = before;
    }
    return true;
}

void CXListCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab moves on to the next cell's editor inside the base call: this edit's cell is read first.
    const int row = m_nEditItem;
    const int col = m_nEditSubItem;
    const QString start = m_strEditStart;
    // This comes before the base call, since a next editor opened inside it records its own cell
    // through edit, and a later reset would wipe that.
    m_nEditItem = m_nEditSubItem = -1;
    QTableWidget::closeEditor(editor, hint);
    // With no edit recorded the row is -1, Cell gives null, and neither the mark nor the signal
    // follows.
    QTableWidgetItem* item = Cell(row, col);
    if (!item)
        return;
    // The flag is only ever raised here: an edit that ends with its starting text leaves an
    // earlier true in place. SetModified is the way to clear it.
    if (item->text() != start)
        item->setData(kModifiedRole, true);
    emit editEnd(row, col);
}

QTableWidgetItem* CXListCtrl::Cell(int nItem, int nSubItem) const
{
    if (nItem < 0 || nItem >= rowCount() || nSubItem < 0 || nSubItem >= columnCount())
        return nullptr;
    return item(nItem, nSubItem);
}

QTableWidgetItem* CXListCtrl::MakeCell(int nItem, int nSubItem)
{
    // Without this check an item could be created for a position the table does not have.
    if (nItem < 0 || nItem >= rowCount() || nSubItem < 0 || nSubItem >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(nItem, nSubItem);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(kPlainFlags);
        if (const QTableWidgetItem* header = horizontalHeaderItem(nSubItem))
            cell->setTextAlignment(Qt::Alignment::fromInt(header->textAlignment()));
        // From here on the table owns the item.
        setItem(nItem, nSubItem, cell);
    }
    return cell;
}
