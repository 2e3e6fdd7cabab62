/*
 * Implements a table with in-place editors and per-row colours. A mouse press first commits any
 * open editor, then records the clicked cell in m_nEditItem and m_nEditSubItem, and opens a combo
 * box or a text editor if FindComboCell knows the cell. On closing, an editor calls back into
 * WriteEditedCell, which writes to the recorded cell, so a commit has to happen before those two
 * fields change. Row colours are kept apart from the items and fetched by the delegate while
 * painting.
 */
#include "controls/ListCtrlEx.h"

#include "app/Helpers.h"
#include "controls/ComboBoxExt.h"
#include "controls/EditEx.h"

#include <QHelpEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kEditId = 100;
constexpr int kComboId = 110;
constexpr int kColumnBits = 10;
constexpr int kColumnMask = 0x3FF;
// The tooltip's buffer holds 80 characters with the terminator.
constexpr int kToolTipChars = 79;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// Draws each row in the colours the list gives it.
class RowColorDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent and deletes it, so m_list stays valid for the
    // delegate's life.
    explicit RowColorDelegate(CListCtrlEx* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        COLORREF text = kBlack, background = kWhite;
        // Asked anew for each cell drawn, so a changed colour needs only a repaint.
        m_list->RowColors(index.row(), &text, &background);
        option->backgroundBrush = ColorrefToQColor(background);
        option->palette.setColor(QPalette::Text, ColorrefToQColor(text));
    }

private:
    CListCtrlEx* m_list;
};

}  // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    setItemDelegate(new RowColorDelegate(this));
}

QString CListCtrlEx::JoinChoices(const QStringList& choices)
{
    // The separator is not escaped: a choice "a$b" would come back from SplitChoices as two.
    return choices.join(QLatin1Char('$'));
}

QStringList CListCtrlEx::SplitChoices(const QString& choices)
{
    QStringList pieces;
    const std::string ansi = WideToAnsi(choices);
    size_t start = 0;
    while (start <= ansi.size()) {
        // Without a further "$" the piece runs to the end of the string. For "A$$B" the pieces
        // start at 0, 2 and 3: A is kept, the empty one is dropped, B ends at 4, and start becomes
        // 5, which ends the loop.
        const size_t end = std::min(ansi.find('$', start), ansi.size());
        if (end > start)
            pieces << AnsiToWide(ansi.substr(start, end - start).c_str());
        start = end + 1;
    }
    return pieces;
}

bool CListCtrlEx::SetComboCell(int nItem, int nSubItem, const QStringList& choices)
{
    if (choices.isEmpty())
        return false;
    m_arrComboCells.append({nItem, nSubItem, JoinChoices(choices)});
    return true;
}

bool CListCtrlEx::FindComboCell(int nItem, int nSubItem, QString* choices) const
{
    for (const SComboCell& cell : m_arrComboCells) {
        // Since -1 matches every row or column and the search stops at the first hit, an entry
        // (-1, 2) added before (5, 2) hides the latter. Add specific cells before general ones.
        if ((cell.nItem == nItem || cell.nItem == -1) && (cell.nSubItem == nSubItem || cell.nSubItem == -1)) {
            if (choices)
                *choices = cell.strChoices;
            return true;
        }
    }
    return false;
}

void CListCtrlEx::SetRowColor(int nItem, COLORREF crText, COLORREF crBackground)
{
    bool found = false;
    // Keeps at most one entry per row, so the list does not grow when a row is recoloured.
    for (SColoredRow& row : m_arrColoredRows) {
        if (row.nItem == nItem) {
            row.crText = crText;
            row.crBackground = crBackground;
            found = true;
            break;
        }
    }
    if (!found)
        m_arrColoredRows.append({nItem, crText, crBackground});
    viewport()->repaint();
}

void CListCtrlEx::RowColors(int nItem, COLORREF* crText, COLORREF* crBackground) const
{
    *crText = kBlack;
    *crBackground = kWhite;
    // Entries are tied to the row number, not to the row's content, so they do not move along when
    // rows are inserted, removed or sorted.
    for (const SColoredRow& row : m_arrColoredRows) {
        if (row.nItem == nItem) {
            *crText = row.crText;
            *crBackground = row.crBackground;
        }
    }
}

void CListCtrlEx::GetEditCell(int* pItem, int* pSubItem) const
{
    if (pItem)
        *pItem = m_nEditItem;
    if (pSubItem)
        *pSubItem = m_nEditSubItem;
}

QString CListCtrlEx::GetItemText(int nItem, int nSubItem) const
{
    const QTableWidgetItem* cell = item(nItem, nSubItem);
    return cell ? cell->text() : QString();
}

void CListCtrlEx::SetItemText(int nItem, int nSubItem, const QString& text)
{
    // An editor may close after its row is gone; its text is then dropped instead of creating an
    // item outside the table.
    if (nItem < 0 || nItem >= rowCount() || nSubItem < 0 || nSubItem >= columnCount())
        return;
    if (QTableWidgetItem* cell = item(nItem, nSubItem))
        cell->setText(text);
    else
        setItem(nItem, nSubItem, new QTableWidgetItem(text));
}

void CListCtrlEx::WriteEditedCell(const QString& text)
{
    SetItemText(m_nEditItem, m_nEditSubItem, text);
}

QRect CListCtrlEx::CellRect(int row, int column, bool wholeRowForFirst) const
{
    QRect rect = visualRect(model()->index(row, column));
    // Stretches the rectangle to the right edge of the last column, giving the text editor the
    // width of the row.
    if (wholeRowForFirst && column == 0)
        rect.setRight(visualRect(model()->index(row, columnCount() - 1)).right());
    // visualRect counts from the viewport, but the editors are children of the list itself. With
    // the viewport at (1, 25), a cell at (0, 40) becomes (1, 65).
    return rect.translated(viewport()->pos());
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event)
{
    // The click takes the focus to the list: an open editor writes into its own cell before the
    // click names another.
    CommitEditors();
    QTableWidget::mousePressEvent(event);
    const bool left = event->button() == Qt::LeftButton;
    // Other buttons have already committed the open editor but leave the recorded cell as it was.
    if (!left && event->button() != Qt::RightButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // Recorded for plain cells too, so GetEditCell reports any valid cell clicked with the left or
    // right button. ShowCellEdit and ShowCellCombo read the cell's text through these fields.
    m_nEditItem = index.row();
    m_nEditSubItem = index.column();
    QString choices;
    if (!FindComboCell(index.row(), index.column(), &choices))
        return;
    // A right click lets the operator type a value that is none of the choices.
    if (left)
        ShowCellCombo(CellRect(index.row(), index.column(), false), choices);
    else
        ShowCellEdit(CellRect(index.row(), index.column(), true));
}

void CListCtrlEx::CommitEditors()
{
    // A committed text editor is hidden but exists until its deferred deletion runs, so visibility
    // rather than the pointer tells whether it is open.
    if (m_pEdit && m_pEdit->isVisible())
        m_pEdit->Commit();
    if (m_pCombo && m_pCombo->isVisible())
        m_pCombo->Commit();
    setFocus();
}

void CListCtrlEx::ShowCellEdit(const QRect& rect)
{
    CommitEditors();
    // Removes an editor that may still await its deferred deletion. The QPointer is null if it is
    // already gone, and deleting null does nothing.
    delete m_pEdit;
    // The parent has to be the list, not the viewport: Commit finds its target by casting
    // parentWidget() to CListCtrlEx.
    m_pEdit = new CEditEx(this);
    m_pEdit->setObjectName(QString::number(kEditId));
    m_pEdit->setGeometry(rect);
    m_pEdit->setFont(font());
    m_pEdit->setText(GetItemText(m_nEditItem, m_nEditSubItem));
    m_pEdit->selectAll();
    m_pEdit->show();
    m_pEdit->setFocus();
}

void CListCtrlEx::ShowCellCombo(const QRect& rect, const QString& choices)
{
    CommitEditors();
    delete m_pCombo;
    m_pCombo = new CComboBoxExt(this);
    m_pCombo->setObjectName(QString::number(kComboId));
    m_pCombo->setGeometry(rect);
    m_pCombo->setFont(font());
    m_pCombo->addItems(SplitChoices(choices));
    const QString current = GetItemText(m_nEditItem, m_nEditSubItem);
    int at = m_pCombo->findText(current, Qt::MatchExactly);
    // A value that is none of the choices becomes an extra last entry, so opening and closing the
    // box does not replace it. With choices A and B and a cell holding C, C is added and selected;
    // an empty cell gets an empty entry.
    if (at < 0) {
        m_pCombo->addItem(current);
        at = m_pCombo->count() - 1;
    }
    m_pCombo->setCurrentIndex(at);
    m_pCombo->show();
    m_pCombo->setFocus();
}

void CListCtrlEx::scrollContentsBy(int dx, int dy)
{
    // An editor's geometry is set once when it opens and would not follow its cell.
    CommitEditors();
    QTableWidget::scrollContentsBy(dx, dy);
}

int CListCtrlEx::OnToolHitTest(const QPoint& point, QRect* rect) const
{
    // Only the cells the operator sees have tips.
    const QModelIndex index = viewport()->rect().contains(point) ? indexAt(point) : QModelIndex();
    if (!index.isValid())
        return -1;
    if (rect)
        *rect = visualRect(index).intersected(QRect(0, 0, viewport()->width(), viewport()->height()));
    // Adding 1 keeps the first cell from getting id 0: row 2, column 3 gives 2048 + 3 + 1 = 2052.
    // Only ten bits of the column fit, so columns 1 and 1025 of a row share an id.
    return ((index.row() << kColumnBits) | (index.column() & kColumnMask)) + 1;
}

QString CListCtrlEx::ToolTipText(int nItem, int nSubItem) const
{
    return GetItemText(nItem, nSubItem).left(kToolTipChars);
}

bool CListCtrlEx::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableWidget::viewportEvent(event);
    // The text comes from the cell under the pointer, not from the id, so columns past the
    // id's ten bits still show their own text.
    const auto* help = static_cast<QHelpEvent*>(event);
    QRect rect;
    const QModelIndex index = indexAt(help->pos());
    // The hit test decides whether a tip appears and fills rect; Qt hides the tip again once the
    // pointer leaves that rectangle.
    if (OnToolHitTest(help->pos(), &rect) < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), ToolTipText(index.row(), index.column()), viewport(), rect);
    return true;
}
