/*
 * Extends a Qt table with per-cell colours, check rules, an in-place edit box, row moves and
 * sorting by content. Texts, images and check states live in the table's items, while colours and
 * the row value live in m_rows, which must have one record per row in the same order and one
 * colour pair per column. RawInsertRow and RawRemoveRow change both sides together; moving,
 * swapping and sorting carry whole rows through CopyRow and PasteRow. Methods that shift rows or
 * columns first end an open edit, because the edit is remembered by row and column number. Mouse
 * changes of a check box are made by Qt and then corrected by ApplyCheckRules.
 */
#include "controls/ReportCtrl.h"

#include "controls/NoUpdates.h"
#include "ui/SpinButtonCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <cwchar>
#include <functional>
#include <string>

namespace {

constexpr int kImageRole = Qt::UserRole + 1;       // int, -1: none
constexpr int kImageLeftRole = Qt::UserRole + 2;   // bool, on headings
// How far StartEdit moves the edit box to the right, so that the cell's image stays visible.
constexpr int kImageIndent = 16;
// The width of a column whose description in SetColumnsFromText gives none.
constexpr int kDefaultWidth = 100;
constexpr int kHeadingChars = 255;

// The inverse of AlignmentFormat for the three formats; an unknown format is treated as left.
Qt::Alignment FormatAlignment(int format)
{
    switch (format) {
    case CReportCtrl::kFormatCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case CReportCtrl::kFormatRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int AlignmentFormat(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return CReportCtrl::kFormatCenter;
    if (alignment & Qt::AlignRight)
        return CReportCtrl::kFormatRight;
    return CReportCtrl::kFormatLeft;
}

// A heading whose image may sit on the right of its text.
class CReportHeader : public QHeaderView {
public:
    explicit CReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override
    {
        // The base class fills in the usual option first. A stored false then moves the image to
        // the right; a heading without the role keeps it on the left, as IsHeaderImageLeft
        // reports.
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        const QVariant left = model() ? model()->headerData(logicalIndex, Qt::Horizontal, kImageLeftRole) : QVariant();
        if (left.isValid() && !left.toBool())
            option->iconAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

// A whole number in base 16 as wcstoul reads it, every character taken.
bool ReadHex(const QString& text, unsigned long* value)
{
    if (text.isEmpty())
        return false;
    const std::wstring wide = text.toStdWString();
    wchar_t* end = nullptr;
    *value = std::wcstoul(wide.c_str(), &end, 16);
    // The end pointer must have moved and reached the terminator: 1F is read as 31, while 12G
    // stops at the G and is refused.
    return end != wide.c_str() && *end == L'\0';
}

// A decimal number, optionally followed by one "%". Read without the C library's locale, which
// the program sets from the environment.
bool ReadDecimal(QString text, double* value)
{
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    // Blanks may lead, as the C library skips them, but nothing may follow the number.
    if (text.isEmpty() || text.back().isSpace())
        return false;
    QLocale c = QLocale::c();
    // Without this option 1,000 could pass as a number with a group separator.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    *value = c.toDouble(text.trimmed(), &ok);
    return ok;
}

// A date, a time or both as the locale writes them, in days since 30 December 1899.
bool ReadDate(const QString& text, const QLocale& locale, double* value)
{
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
    constexpr double kMsPerDay = 86400000.0;
    // The short format is tried before the long one, and within a format a date with a time before
    // a date or a time alone. 31 December 1899 gives 1.0, and 12:00 alone gives 0.5, as if it
    // stood on the origin day.
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime both = locale.toDateTime(text, format);
        if (both.isValid()) {
            *value = origin.msecsTo(both) / kMsPerDay;
            return true;
        }
        const QDate date = locale.toDate(text, format);
        if (date.isValid()) {
            *value = origin.msecsTo(QDateTime(date, QTime(0, 0))) / kMsPerDay;
            return true;
        }
        const QTime time = locale.toTime(text, format);
        if (time.isValid()) {
            *value = time.msecsSinceStartOfDay() / kMsPerDay;
            return true;
        }
    }
    return false;
}

template <class T>
int Order(T a, T b)
{
    // Uses just the less-than operator and yields -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Quicksort with the middle element as pivot. Bounded on every side, so that texts the rules
// compare inconsistently (a hexadecimal pair against a decimal one) still end in some order.
void QuickSort(std::vector<int>& v, int lo, int hi, const std::function<bool(int, int)>& less)
{
    if (lo >= hi)
        return;
    // A copy of the element, not its position, since the swaps below may move it. Equal elements
    // are swapped as well, so their order is not kept: two equal ones trade places.
    const int pivot = v[lo + (hi - lo) / 2];
    int i = lo, j = hi;
    while (i <= j) {
        while (i <= hi && less(v[i], pivot))
            ++i;
        while (j >= lo && less(pivot, v[j]))
            --j;
        // After a swap both indexes move on, so equal elements cannot hold the loop in place.
        if (i <= j) {
            std::swap(v[i], v[j]);
            ++i;
            --j;
        }
    }
    QuickSort(v, lo, j, less);
    QuickSort(v, i, hi, less);
}

}  // namespace

// Draws each cell in the colours of its row's record.
class CReportRowDelegate : public QStyledItemDelegate {
public:
    explicit CReportRowDelegate(CReportCtrl* list) : QStyledItemDelegate(list), m_list(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const tagReportRowData* record = m_list->GetRowRecord(index.row());
        const size_t column = static_cast<size_t>(index.column());
        // While a row is being inserted the table can already have it when m_rows does not; such a
        // cell keeps the default colours.
        if (!record || column >= record->arrTextColors.size())
            return;
        option->palette.setColor(QPalette::Text, ColorrefToQColor(record->arrTextColors[column]));
        option->backgroundBrush = ColorrefToQColor(record->arrBackColors[column]);
    }

private:
    CReportCtrl* m_list;
};

// Everything that makes up a row, detached from the table's items, so that the row can be removed
// or overwritten before the copy is written back.
struct CReportCtrl::RowCopy {
    QStringList texts;
    std::vector<int> images;
    tagReportRowData record;
    bool bChecked = false;
    bool bSelected = false;
    bool bFocused = false;
};

CReportCtrl::CReportCtrl(QWidget* parent) : QTableWidget(parent)
{
    // Replaces the header first, because the settings below belong to the header object and would
    // be lost with the old one.
    setHorizontalHeader(new CReportHeader(this));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own cell editors stay off; StartEdit puts its own line edit over the cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's sorting would reorder the items without their records in m_rows.
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new CReportRowDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CReportCtrl::OnColumnClick);
}

CReportCtrl::~CReportCtrl()
{
    // The edit box is a child of the viewport and is destroyed after this body, so it must stop
    // sending its events to a control that is being torn down.
    if (m_pEdit)
        m_pEdit->removeEventFilter(this);
}

bool CReportCtrl::Create(QWidget* parent, int id, const QRect& rect)
{
    if (!parent)
        return false;
    // Setting a parent hides the widget, hence the show() below. A null rectangle makes the
    // control fill its parent.
    setParent(parent);
    setObjectName(QStringLiteral("id%1").arg(id));
    setGeometry(rect.isNull() ? parent->rect() : rect);
    show();
    return true;
}

void CReportCtrl::FitToParent()
{
    if (QWidget* parent = parentWidget())
        setGeometry(parent->rect());
}

// ---- columns

int CReportCtrl::InsertReportColumn(int column, const QString& heading, int format, int width)
{
    if (column < 0)
        return -1;
    // Committed while the edit's column number still names the same column.
    EndEdit(true);
    // A position past the end appends, and the result tells the caller where the column really
    // went.
    column = std::min(column, columnCount());
    // The check state lives in the cell of column 0, which may be about to become column 1, so it
    // is saved first.
    std::vector<bool> checks(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        checks[r] = IsRowChecked(r);
    insertColumn(column);
    auto* header = new QTableWidgetItem(heading);
    header->setTextAlignment(FormatAlignment(format));
    setHorizontalHeaderItem(column, header);
    if (width >= 0)
        setColumnWidth(column, width);
    // Existing rows need a cell and a colour pair for the new column at the same index, or the
    // later columns would show their neighbours' colours.
    for (int r = 0; r < rowCount(); ++r) {
        MakeCell(r, column);
        m_rows[r].arrTextColors.insert(m_rows[r].arrTextColors.begin() + column, SystemTextColor());
        m_rows[r].arrBackColors.insert(m_rows[r].arrBackColors.begin() + column, SystemBackColor());
    }
    // The check box belongs to whatever column is first now.
    if (column == 0 && columnCount() > 1) {
        for (int r = 0; r < rowCount(); ++r) {
            // An empty variant removes the box itself; Qt::Unchecked would leave an empty one in
            // the second column.
            Cell(r, 1)->setData(Qt::CheckStateRole, QVariant());
            Cell(r, 1)->setFlags(Cell(r, 1)->flags() & ~Qt::ItemIsUserCheckable);
            RawSetCheck(r, checks[r]);
        }
    }
    // Column numbers may have shifted, so the remembered sort column can no longer be relied on.
    ClearSortMark();
    return column;
}

bool CReportCtrl::DeleteReportColumn(int column)
{
    if (!IsValidColumn(column))
        return false;
    EndEdit(true);
    // Deleting column 0 deletes the check states with it; they are saved here and given to the
    // column that becomes first.
    std::vector<bool> checks(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        checks[r] = IsRowChecked(r);
    removeColumn(column);
    for (tagReportRowData& record : m_rows) {
        record.arrTextColors.erase(record.arrTextColors.begin() + column);
        record.arrBackColors.erase(record.arrBackColors.begin() + column);
    }
    // The new first column was made without a check box, so it needs the flag as well as the
    // state. When the last column goes, there is no cell left to hold the checks.
    if (column == 0 && columnCount() > 0 && m_nCheckMode != kNoChecks) {
        for (int r = 0; r < rowCount(); ++r) {
            Cell(r, 0)->setFlags(Cell(r, 0)->flags() | Qt::ItemIsUserCheckable);
            RawSetCheck(r, checks[r]);
        }
    }
    ClearSortMark();
    return true;
}

int CReportCtrl::DeleteAllColumns()
{
    // The remaining columns move down after a deletion, so column 0 is deleted until none is left.
    while (columnCount() > 0)
        DeleteReportColumn(0);
    return 1;
}

bool CReportCtrl::SetColumnsFromText(const QString& text)
{
    // Rows go first: this drops an open edit instead of committing it, and leaves the column
    // removal no rows to correct.
    DeleteRowsByState(ROW_ALL);
    DeleteAllColumns();
    EndEdit(true);
    int inserted = 0;
    // Columns are split by semicolons and their heading, width and alignment code by commas.
    // "Name,120,1;Value" gives a centred column 120 wide and a left-aligned one of the default
    // width 100. Empty fields are skipped before counting, so in "Name,,2" the 2 is the width.
    for (const QString& column : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = column.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        const int width = fields.size() > 1 ? DecimalTextValue(fields[1]) : kDefaultWidth;
        const int code = fields.size() > 2 ? DecimalTextValue(fields[2]) : 0;
        const int format = code == 1 ? kFormatCenter : (code == 2 ? kFormatRight : kFormatLeft);
        if (InsertReportColumn(columnCount(), fields[0], format, width) >= 0)
            ++inserted;
    }
    return inserted > 0;
}

int CReportCtrl::GetColumnCount() const
{
    return columnCount();
}

int CReportCtrl::GetColumnFormat(int column) const
{
    const QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    // The format is kept nowhere but in the heading's alignment and is translated back from it; -1
    // means there is no such column.
    return header ? AlignmentFormat(Qt::Alignment(header->textAlignment())) : -1;
}

QString CReportCtrl::GetHeaderText(int column) const
{
    const QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    return header ? header->text().left(kHeadingChars) : QString();
}

bool CReportCtrl::SetHeaderText(int column, const QString& text)
{
    QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    if (!header)
        return false;
    header->setText(text);
    return true;
}

// ---- rows

QTableWidgetItem* CReportCtrl::Cell(int row, int column) const
{
    // Numbers out of range give null, so callers can pass a row of -1 and test the result.
    return IsValidRow(row) && IsValidColumn(column) ? item(row, column) : nullptr;
}

void CReportCtrl::MakeCell(int row, int column)
{
    auto* cell = new QTableWidgetItem;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The check box exists in the first column, and there only while a check mode is on.
    if (column == 0 && m_nCheckMode != kNoChecks)
        flags |= Qt::ItemIsUserCheckable;
    cell->setFlags(flags);
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    cell->setTextAlignment(header ? Qt::Alignment(header->textAlignment()) : FormatAlignment(kFormatLeft));
    // Stored explicitly, because a missing value would read as 0, which is the number of an image.
    cell->setData(kImageRole, -1);
    // Setting a state is what makes Qt draw the box; the flag above merely lets the user change
    // it.
    if (column == 0 && m_nCheckMode != kNoChecks)
        cell->setCheckState(Qt::Unchecked);
    setItem(row, column, cell);
}

void CReportCtrl::RawInsertRow(int row)
{
    // The record is inserted before the cells are made, so that the row has its colours as soon as
    // it has contents. Ending the edit and dropping the sort mark is left to the callers.
    insertRow(row);
    tagReportRowData record;
    record.arrTextColors.assign(columnCount(), SystemTextColor());
    record.arrBackColors.assign(columnCount(), SystemBackColor());
    m_rows.insert(m_rows.begin() + row, std::move(record));
    for (int c = 0; c < columnCount(); ++c)
        MakeCell(row, c);
}

void CReportCtrl::RawRemoveRow(int row)
{
    // Takes the row out of the table and its record out of m_rows; the row must exist.
    removeRow(row);
    m_rows.erase(m_rows.begin() + row);
}

int CReportCtrl::InsertRow(int row, const QString& text)
{
    if (row < 0)
        return -1;
    EndEdit(true);
    // A row past the end is appended; the returned number is the real one.
    row = std::min(row, rowCount());
    RawInsertRow(row);
    if (QTableWidgetItem* cell = Cell(row, 0))
        cell->setText(text);
    ClearSortMark();
    return row;
}

int CReportCtrl::InsertRowWithTexts(int row, const QStringList& texts)
{
    // The cells are filled by the returned number, which may differ from the requested row. Texts
    // beyond the last column are ignored, and columns without a text stay empty.
    const int index = InsertRow(row, texts.value(0));
    if (index < 0)
        return -1;
    for (int c = 1; c < texts.size() && c < columnCount(); ++c)
        Cell(index, c)->setText(texts[c]);
    return index;
}

bool CReportCtrl::DeleteRow(int row, bool bSelectNextItem)
{
    if (!IsValidRow(row))
        return false;
    // An edit in another row is committed, since its row number may shift; an edit in the row that
    // goes is discarded.
    if (IsEditing())
        EndEdit(m_nEditRow != row);
    // Done before the removal, while the next row is still row + 1. After the last row there is
    // none to select.
    if (bSelectNextItem && IsValidRow(row + 1))
        SetRowState(row + 1, ROW_SELECTED | ROW_FOCUSED);
    RawRemoveRow(row);
    return true;
}

int CReportCtrl::DeleteRowsByState(int mask)
{
    // Open input is dropped here, even when the mask is 0 and no row is deleted.
    EndEdit(false);
    if (mask == 0)
        return 0;
    CNoUpdates hold(this);
    if (mask & ROW_ALL) {
        const int count = rowCount();
        setRowCount(0);
        m_rows.clear();
        return count;
    }
    int count = 0;
    // From the bottom up, so that a removal does not renumber the rows still to be tested.
    for (int r = rowCount() - 1; r >= 0; --r) {
        if (RowMatches(r, mask)) {
            RawRemoveRow(r);
            ++count;
        }
    }
    return count;
}

CReportCtrl::RowCopy CReportCtrl::CopyRow(int row) const
{
    // The row must exist, as m_rows is indexed without a check.
    RowCopy copy;
    for (int c = 0; c < columnCount(); ++c) {
        copy.texts << GetItemText(row, c);
        copy.images.push_back(GetCellImage(row, c));
    }
    copy.record = m_rows[row];
    copy.bChecked = IsRowChecked(row);
    const int state = GetRowState(row);
    copy.bSelected = state & ROW_SELECTED;
    copy.bFocused = state & ROW_FOCUSED;
    return copy;
}

void CReportCtrl::PasteRow(int row, const RowCopy& copy)
{
    // Overwrites an existing row in place. The copy must come from a table with the same number of
    // columns, because its colour vectors replace the row's own.
    for (int c = 0; c < columnCount(); ++c) {
        Cell(row, c)->setText(copy.texts.value(c));
        Cell(row, c)->setData(kImageRole, c < static_cast<int>(copy.images.size()) ? copy.images[c] : -1);
        ApplyCellImage(row, c);
    }
    m_rows[row] = copy.record;
    // Through the raw setter, so that writing one row back does not clear the checks of others as
    // SetRowCheck can in single-check mode.
    RawSetCheck(row, copy.bChecked);
    SetSelected(row, copy.bSelected);
    SetFocused(row, copy.bFocused);
}

int CReportCtrl::MoveRow(int row, int position)
{
    if (!IsValidRow(row))
        return -1;
    EndEdit(true);
    // The position is the row's final number, held within the table.
    position = std::clamp(position, 0, rowCount() - 1);
    ClearSortMark();
    if (position == row)
        return row;
    // The view moves its current row elsewhere when that row goes; put it where it belongs.
    int focused = currentRow();
    // In a table of five, moving row 1 to 3 takes the focus from 1 to 3, from 2 to 1 and from 3 to
    // 2, while rows 0 and 4 keep it.
    if (focused == row)
        focused = position;
    else if (row < focused && focused <= position)
        --focused;
    else if (position <= focused && focused < row)
        ++focused;
    const RowCopy copy = CopyRow(row);
    // No correction of the position is needed: taking B out of A B C D E and inserting it at 3
    // gives A C D B E, with B at 3.
    RawRemoveRow(row);
    RawInsertRow(position);
    PasteRow(position, copy);
    // NoUpdate moves the current row and leaves the selection alone; an invalid index means no
    // current row, as before the move.
    selectionModel()->setCurrentIndex(focused >= 0 ? model()->index(focused, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    return position;
}

int CReportCtrl::MoveUp(int row, int count)
{
    // MoveRow limits the target, so moving row 2 up by 5 asks for -3 and ends at 0.
    return MoveRow(row, row - count);
}

int CReportCtrl::MoveDown(int row, int count)
{
    return MoveRow(row, row + count);
}

int CReportCtrl::MoveToTop(int row)
{
    return MoveRow(row, 0);
}

int CReportCtrl::MoveToBottom(int row)
{
    return MoveRow(row, rowCount() - 1);
}

bool CReportCtrl::SwapRows(int rowA, int rowB)
{
    if (!IsValidRow(rowA) || !IsValidRow(rowB))
        return false;
    EndEdit(true);
    ClearSortMark();
    if (rowA == rowB)
        return true;
    // Both copies are taken before either row is written, or the second would read the first one's
    // new contents. Checks, selection and focus travel with the rows.
    const RowCopy a = CopyRow(rowA);
    const RowCopy b = CopyRow(rowB);
    PasteRow(rowA, b);
    PasteRow(rowB, a);
    return true;
}

// ---- cells

QString CReportCtrl::GetItemText(int row, int column) const
{
    const QTableWidgetItem* cell = Cell(row, column);
    return cell ? cell->text() : QString();
}

bool CReportCtrl::SetCellText(int row, int column, const QString& text)
{
    // Tested before the edit is ended, so a call for a cell that does not exist leaves the user's
    // input open.
    if (!Cell(row, column))
        return false;
    EndEdit(true);
    Cell(row, column)->setText(text);
    // The new text may no longer fit the sorted order.
    ClearSortMark();
    return true;
}

bool CReportCtrl::SetCellNumber(int row, int column, QChar value)
{
    return SetCellText(row, column, QString(value));
}

bool CReportCtrl::SetCellNumber(int row, int column, int value)
{
    return SetCellText(row, column, QString::number(value));
}

bool CReportCtrl::SetCellNumber(int row, int column, unsigned value)
{
    return SetCellText(row, column, QString::number(value));
}

bool CReportCtrl::SetCellNumber(int row, int column, double value, int precision)
{
    // A precision of 2 writes 1.5 as 1.50 and keeps its zeros.
    if (precision >= 0)
        return SetCellText(row, column, QString::asprintf("%.*f", precision, value));
    QString text = QString::asprintf("%f", value);
    // Trimming stops at the decimal point, so the zeros of a whole number survive: 100.000000
    // becomes "100." and then 100, while 1.500000 becomes 1.5.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return SetCellText(row, column, text);
}

bool CReportCtrl::SetCellNumber(int row, int column, const QDateTime& value, QLocale::FormatType format)
{
    // An invalid date empties the cell. The system locale is also the one SortBlock uses to read
    // dates back.
    return SetCellText(row, column, value.isValid() ? QLocale::system().toString(value, format) : QString());
}

void CReportCtrl::ApplyCellImage(int row, int column)
{
    QTableWidgetItem* cell = Cell(row, column);
    if (!cell)
        return;
    // The image number stays in its own role even when the list yields no picture, so SetImageList
    // can show it later.
    const int image = cell->data(kImageRole).toInt();
    const QPixmap picture = image >= 0 ? m_images.GetImage(image) : QPixmap();
    cell->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(picture));
}

bool CReportCtrl::SetCellImage(int row, int column, int image)
{
    QTableWidgetItem* cell = Cell(row, column);
    if (!cell)
        return false;
    cell->setData(kImageRole, image);
    ApplyCellImage(row, column);
    return true;
}

int CReportCtrl::GetCellImage(int row, int column) const
{
    const QTableWidgetItem* cell = Cell(row, column);
    return cell ? cell->data(kImageRole).toInt() : -1;
}

// ---- colours

COLORREF CReportCtrl::SystemTextColor() const
{
    // The colour is stored in the rows as a value, so a later change of the palette does not reach
    // rows that already have it.
    return QColorToColorref(palette().color(QPalette::Text));
}

COLORREF CReportCtrl::SystemBackColor() const
{
    return QColorToColorref(palette().color(QPalette::Base));
}

void CReportCtrl::SetColors(int row, int column, COLORREF color, bool bText, bool bRedraw)
{
    // The default colour is turned into the palette's present one here and is not stored as a
    // marker.
    const COLORREF value = color != kDefaultColor ? color : (bText ? SystemTextColor() : SystemBackColor());
    const auto set = [&](int r, int c) { (bText ? m_rows[r].arrTextColors : m_rows[r].arrBackColors)[c] = value; };
    const int rows = rowCount(), columns = columnCount();
    // A row or column out of range stands for all of them: row 2 with column -1 colours the whole
    // of row 2, and -1 with -1 colours the whole table.
    for (int r = 0; r < rows; ++r) {
        if (IsValidRow(row) && r != row)
            continue;
        for (int c = 0; c < columns; ++c) {
            if (IsValidColumn(column) && c != column)
                continue;
            set(r, c);
        }
    }
    if (bRedraw)
        viewport()->update();
}

void CReportCtrl::SetCellColor(int row, int column, COLORREF color, bool bRedraw)
{
    SetColors(row, column, color, true, bRedraw);
}

void CReportCtrl::SetCellBkColor(int row, int column, COLORREF color, bool bRedraw)
{
    SetColors(row, column, color, false, bRedraw);
}

COLORREF CReportCtrl::GetCellColor(int row, int column) const
{
    return IsValidRow(row) && IsValidColumn(column) ? m_rows[row].arrTextColors[column] : kDefaultColor;
}

COLORREF CReportCtrl::GetCellBkColor(int row, int column) const
{
    return IsValidRow(row) && IsValidColumn(column) ? m_rows[row].arrBackColors[column] : kDefaultColor;
}

bool CReportCtrl::SetRowData(int row, int value)
{
    if (!IsValidRow(row))
        return false;
    m_rows[row].nRowValue = value;
    return true;
}

int CReportCtrl::GetRowData(int row) const
{
    return IsValidRow(row) ? m_rows[row].nRowValue : 0;
}

// The pointer leads into m_rows, so it must not be kept across an insertion or a removal of rows.
// The size is tested as well, because the table can be one row ahead of the records.
const tagReportRowData* CReportCtrl::GetRowRecord(int row) const
{
    return IsValidRow(row) && row < static_cast<int>(m_rows.size()) ? &m_rows[row] : nullptr;
}

// ---- states

bool CReportCtrl::IsRowChecked(int row) const
{
    // Without a check mode, or for a row that does not exist, the answer is false; the mouse
    // handlers rely on this when they pass -1.
    const QTableWidgetItem* cell = m_nCheckMode != kNoChecks ? Cell(row, 0) : nullptr;
    return cell && cell->checkState() == Qt::Checked;
}

void CReportCtrl::RawSetCheck(int row, bool bChecked)
{
    // Sets the state without the single-check rule and without a signal of this class; SetRowCheck
    // is the call that applies the rule.
    if (QTableWidgetItem* cell = m_nCheckMode != kNoChecks ? Cell(row, 0) : nullptr)
        cell->setCheckState(bChecked ? Qt::Checked : Qt::Unchecked);
}

void CReportCtrl::SetSelected(int row, bool bSelected)
{
    selectionModel()->select(model()->index(row, 0), (bSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                          QItemSelectionModel::Rows);
}

void CReportCtrl::SetFocused(int row, bool bFocused)
{
    // Focus is the table's current index. NoUpdate keeps the selection as it is, and focus is
    // taken away only from the row that has it.
    if (bFocused)
        selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
    else if (currentRow() == row)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CReportCtrl::UnselectAll()
{
    selectionModel()->clearSelection();
}

int CReportCtrl::GetRowState(int row) const
{
    if (!IsValidRow(row))
        return 0;
    const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
    const bool focused = currentIndex().isValid() && currentIndex().row() == row;
    // One flag of each pair is set, so the absence of a state can be asked for like its presence.
    return (selected ? ROW_SELECTED : ROW_UNSELECTED) | (IsRowChecked(row) ? ROW_CHECKED : ROW_UNCHECKED) |
           (focused ? ROW_FOCUSED : ROW_UNFOCUSED);
}

bool CReportCtrl::RowMatches(int row, int mask) const
{
    if (!IsValidRow(row) || mask == 0)
        return false;
    // All flags in the mask must hold together: ROW_SELECTED with ROW_UNCHECKED finds selected
    // rows without a check. ROW_ALL matches any existing row.
    return (mask & ROW_ALL) || (GetRowState(row) & mask) == mask;
}

bool CReportCtrl::SetRowState(int row, int flags)
{
    if (!IsValidRow(row))
        return false;
    // The flags are applied in this order, so with both of a pair given the negative one wins.
    // Checks go through SetRowCheck and thus may clear other rows.
    if (flags & ROW_SELECTED)
        SetSelected(row, true);
    if (flags & ROW_UNSELECTED)
        SetSelected(row, false);
    if (flags & ROW_CHECKED)
        SetRowCheck(row, true);
    if (flags & ROW_UNCHECKED)
        SetRowCheck(row, false);
    if (flags & ROW_FOCUSED)
        SetFocused(row, true);
    if (flags & ROW_UNFOCUSED)
        SetFocused(row, false);
    return true;
}

int CReportCtrl::SetAllRowStates(int mask, int flags)
{
    // Matching rows are collected before any is changed, because setting one can alter another, as
    // a check does in single-check mode. The result counts the matches, not the changes.
    std::vector<int> rows;
    for (int r = 0; r < rowCount(); ++r)
        if (RowMatches(r, mask))
            rows.push_back(r);
    for (const int r : rows)
        SetRowState(r, flags);
    return static_cast<int>(rows.size());
}

int CReportCtrl::GetRowCountByState(int mask) const
{
    if (mask & ROW_ALL)
        return rowCount();
    int count = 0;
    for (int r = 0; r < rowCount(); ++r)
        count += RowMatches(r, mask) ? 1 : 0;
    return count;
}

int CReportCtrl::FindNextRow(int mask, int start) const
{
    // The search begins after start, so -1 begins at row 0 and passing the last result walks
    // through all matches.
    for (int r = std::max(start, -1) + 1; r < rowCount(); ++r)
        if (RowMatches(r, mask))
            return r;
    return -1;
}

int CReportCtrl::FindPrevRow(int mask, int start) const
{
    // A start outside the table begins at the last row; a start of 0 has nothing before it and
    // gives -1.
    const int first = start < 0 || start >= rowCount() ? rowCount() - 1 : start - 1;
    for (int r = first; r >= 0; --r)
        if (RowMatches(r, mask))
            return r;
    return -1;
}

void CReportCtrl::InvertRowStates(int what)
{
    for (int r = 0; r < rowCount(); ++r) {
        if (what == 0)
            SetSelected(r, !(GetRowState(r) & ROW_SELECTED));
        else if (what == 1)
            RawSetCheck(r, !IsRowChecked(r));
    }
}

bool CReportCtrl::SetRowCheck(int row, bool bChecked)
{
    if (!IsValidRow(row) || m_nCheckMode == kNoChecks || !Cell(row, 0))
        return false;
    // The other rows are cleared first. In the fixed mode the program may still set checks here;
    // ApplyCheckRules undoes those made with the mouse.
    if (bChecked && m_nCheckMode == kSingleCheck) {
        for (int r = 0; r < rowCount(); ++r)
            if (r != row)
                RawSetCheck(r, false);
    }
    RawSetCheck(row, bChecked);
    return true;
}

void CReportCtrl::SetCheckMode(int mode)
{
    if (mode < kNoChecks || mode > kFixedChecks)
        return;
    const bool wasShown = m_nCheckMode != kNoChecks;
    // Set before the rows are gone through, since IsRowChecked and RawSetCheck depend on the mode.
    m_nCheckMode = mode;
    for (int r = 0; r < rowCount(); ++r) {
        QTableWidgetItem* cell = Cell(r, 0);
        if (!cell)
            continue;
        if (mode == kNoChecks) {
            cell->setData(Qt::CheckStateRole, QVariant());
            cell->setFlags(cell->flags() & ~Qt::ItemIsUserCheckable);
        } else {
            cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
            // Boxes that were already shown keep their state when one check mode replaces another.
            if (!wasShown)
                cell->setCheckState(Qt::Unchecked);
        }
    }
    // The topmost check survives: with rows 1, 3 and 4 checked, 3 and 4 are cleared. Without any
    // check first is -1 and the loop does not run.
    if (mode == kSingleCheck) {
        const int first = FindNextRow(ROW_CHECKED);
        for (int r = first + 1; first >= 0 && r < rowCount(); ++r)
            RawSetCheck(r, false);
    }
}

// ---- in-place edit

void CReportCtrl::SetEditable(bool bEditable)
{
    // Input typed so far is kept when editing is switched off.
    if (!bEditable)
        EndEdit(true);
    m_bEditable = bEditable;
}

bool CReportCtrl::IsEditing() const
{
    return m_nEditRow >= 0 && m_nEditColumn >= 0 && m_pEdit;
}

QLineEdit* CReportCtrl::GetEditControl() const
{
    return m_pEdit;
}

bool CReportCtrl::StartEdit(int row, int column)
{
    if (!m_bEditable || !IsValidRow(row) || !IsValidColumn(column))
        return false;
    // Editing goes on in the same cell without resetting the text typed so far.
    if (IsEditing() && m_nEditRow == row && m_nEditColumn == column)
        return true;
    EndEdit(true);
    UnselectAll();
    SetSelected(row, true);
    SetFocused(row, true);
    const int alignment = GetColumnFormat(column);
    // The box is reused from cell to cell and is made anew when the column's alignment differs
    // from the one it was created with.
    if (m_pEdit && alignment != m_nEditAlignment)
        delete m_pEdit;
    if (!m_pEdit) {
        m_pEdit = new QLineEdit(viewport());
        m_pEdit->setFont(font());
        m_pEdit->setAlignment(FormatAlignment(alignment));
        m_pEdit->installEventFilter(this);
        m_nEditAlignment = alignment;
    }
    m_nEditRow = row;
    m_nEditColumn = column;
    const QModelIndex index = model()->index(row, column);
    // Scrolled first, because visualRect depends on the scroll position.
    scrollTo(index);
    QRect rect = visualRect(index);
    if (column > 0 && !m_images.IsEmpty() && GetCellImage(row, column) >= 0)
        rect.setLeft(rect.left() + kImageIndent);
    m_pEdit->setGeometry(rect);
    m_pEdit->setText(GetItemText(row, column));
    m_pEdit->show();
    m_pEdit->selectAll();
    m_pEdit->setFocus();
    return true;
}

bool CReportCtrl::EndEdit(bool bCommit)
{
    if (!IsEditing())
        return false;
    const int row = m_nEditRow, column = m_nEditColumn;
    // Cleared before anything else happens, so that a nested call, from a change of focus or from
    // a handler of the signal, finds no edit to end.
    m_nEditRow = m_nEditColumn = -1;
    bool changed = false;
    QTableWidgetItem* cell = Cell(row, column);
    // An unchanged text counts as no edit: the sort mark stays and no signal is sent.
    if (bCommit && cell && m_pEdit->text() != cell->text()) {
        cell->setText(m_pEdit->text());
        ClearSortMark();
        changed = true;
    }
    // The focus is taken back before hiding, or Qt would pass it on to some other widget.
    if (m_pEdit->hasFocus())
        setFocus();
    m_pEdit->hide();
    // Sent last, when the cell holds its text and the box is hidden.
    if (changed)
        emit reportEdited(row, column);
    return changed;
}

bool CReportCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pEdit || event->type() != QEvent::KeyPress || !IsEditing())
        return QTableWidget::eventFilter(watched, event);
    // Remembered here because EndEdit resets both before StartEdit needs them.
    const int row = m_nEditRow, column = m_nEditColumn;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Tab:
        EndEdit(true);
        // Moves to the next column and stays in the row: of three columns, column 2 is followed by
        // 0.
        StartEdit(row, columnCount() > 0 ? (column + 1) % columnCount() : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(true);
        return true;
    case Qt::Key_Escape:
        EndEdit(false);
        return true;
    case Qt::Key_Up:
        // At the first row, as at the last one for the down key, the key goes to the edit box and
        // the edit stays open.
        if (row == 0)
            return false;
        EndEdit(true);
        StartEdit(row - 1, column);
        return true;
    case Qt::Key_Down:
        if (row == rowCount() - 1)
            return false;
        EndEdit(true);
        StartEdit(row + 1, column);
        return true;
    default:
        return false;
    }
}

void CReportCtrl::keyPressEvent(QKeyEvent* event)
{
    // A space never toggles a check box.
    if (!IsEditing() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select)) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// ---- mouse

bool CReportCtrl::ApplyCheckRules(int row, bool bWasChecked, QEvent::Type cause)
{
    if (m_nCheckMode == kNoChecks || !IsValidRow(row))
        return false;
    // The check is compared with its state before Qt handled the event; a difference means that
    // the click toggled the box.
    const bool checked = IsRowChecked(row);
    if (checked == bWasChecked)
        return false;
    if (m_nCheckMode == kFixedChecks) {
        // The click is undone but still reported as handled, so that mousePressEvent does not open
        // an edit after it.
        RawSetCheck(row, bWasChecked);
        return true;
    }
    // Only a new check clears the others; the user may also remove the single check and leave
    // none.
    if (m_nCheckMode == kSingleCheck && checked) {
        for (int r = 0; r < rowCount(); ++r)
            if (r != row)
                RawSetCheck(r, false);
    }
    UnselectAll();
    SetSelected(row, true);
    SetFocused(row, true);
    emit reportChecked(row, static_cast<int>(cause));
    return true;
}

void CReportCtrl::mousePressEvent(QMouseEvent* event)
{
    // The cell and its states are read before the base class handles the event, which changes the
    // selection and the current row.
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    const bool wasChecked = IsRowChecked(row);
    const bool wasEditing = IsEditing();
    const int both = ROW_SELECTED | ROW_FOCUSED;
    const bool left = event->button() == Qt::LeftButton;
    // Asks whether the row was selected and focused before this click, since the click itself
    // makes it so.
    const bool wasActive = left && (GetRowState(row) & both) == both;
    EndEdit(true);
    if (event->type() == QEvent::MouseButtonDblClick)
        QTableWidget::mouseDoubleClickEvent(event);
    else
        QTableWidget::mousePressEvent(event);
    // Called after the base class, once a toggle by this event would be visible.
    const bool changed = ApplyCheckRules(row, wasChecked, event->type());
    // A first click selects a row, a second one on its second column edits that cell.
    if (left && m_bEditable && !changed && !wasEditing && wasActive && index.column() == 1)
        StartEdit(row, 1);
}

void CReportCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Both kinds of press share one handler, which tells them apart by the event type.
    mousePressEvent(event);
}

void CReportCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const int row = index.isValid() ? index.row() : -1;
    // Qt's delegate toggles a check box on release, so the state is compared around this event
    // too.
    const bool wasChecked = IsRowChecked(row);
    QTableWidget::mouseReleaseEvent(event);
    ApplyCheckRules(row, wasChecked, event->type());
}

// ---- sorting

bool CReportCtrl::SetSortable(bool bSortable)
{
    QHeaderView* header = horizontalHeader();
    if (!header)
        return false;
    // The header's clickable flag is itself the setting: IsSortable reads it, and SortRows refuses
    // to work without it.
    header->setSectionsClickable(bSortable);
    if (!bSortable)
        ClearSortMark();
    header->viewport()->update();
    return true;
}

bool CReportCtrl::IsSortable() const
{
    return horizontalHeader() && horizontalHeader()->sectionsClickable();
}

void CReportCtrl::SetSortSeparator(const QString& separator)
{
    m_strSortSeparator = separator;
}

void CReportCtrl::OnColumnClick(int column)
{
    // A new column starts ascending; a further click on the same one reverses the direction.
    SortRows(column, column != m_nSortColumn || !m_bAscending);
}

int CReportCtrl::CompareRows(const QString& a, const QString& b, const QLocale& locale)
{
    unsigned long hexA = 0, hexB = 0;
    // A reading counts when both texts allow it, and base 16 comes first: 9 and 10 compare as 9
    // and 16, which keeps the order of plain digits. 1.5 and 2 fall through to decimals because of
    // the point.
    if (ReadHex(a, &hexA) && ReadHex(b, &hexB))
        return Order(hexA, hexB);
    double numA = 0, numB = 0;
    if (ReadDecimal(a, &numA) && ReadDecimal(b, &numB))
        return Order(numA, numB);
    if (ReadDate(a, locale, &numA) && ReadDate(b, locale, &numB))
        return Order(numA, numB);
    // The remaining pairs are compared by character code with case, so B comes before a.
    return Order(QString::compare(a, b, Qt::CaseSensitive), 0);
}

void CReportCtrl::SortBlock(int first, int last, int column, bool bAscending)
{
    // Empty blocks, as between two separators in a row, and blocks of one row need no work.
    if (last <= first)
        return;
    std::vector<int> order;
    QStringList texts;
    for (int r = first; r <= last; ++r) {
        order.push_back(r);
        texts << GetItemText(r, column);
    }
    const QLocale locale = QLocale::system();
    // The numbers of the rows are sorted, not the rows. With rows 2 to 4 holding c, a, b the
    // ascending order is 3, 4, 2.
    QuickSort(order, 0, static_cast<int>(order.size()) - 1, [&](int x, int y) {
        const int result = CompareRows(texts[x - first], texts[y - first], locale);
        return bAscending ? result < 0 : result > 0;
    });
    // All rows are copied before the first is overwritten. In the example above row 2 then
    // receives copies[1], the former row 3.
    std::vector<RowCopy> copies;
    for (int r = first; r <= last; ++r)
        copies.push_back(CopyRow(r));
    for (size_t k = 0; k < order.size(); ++k)
        PasteRow(first + static_cast<int>(k), copies[order[k] - first]);
}

void CReportCtrl::SortRows(int column, bool bAscending)
{
    // Committed first, so that the typed text takes part in the sort and a sort mark dropped by
    // the commit is set again below.
    EndEdit(true);
    if (!IsValidColumn(column) || !IsSortable())
        return;
    m_nSortColumn = column;
    m_bAscending = bAscending;
    {
        // The scope ends before the signal, so handlers find updates restored.
        CNoUpdates hold(this);
        int start = 0;
        // Runs one past the last row, which closes the last block like a separator. With "--" as
        // separator, the rows b, a, --, d, c become a, b, --, c, d: the separator rows stay in
        // place and blocks do not mix.
        for (int r = 0; r <= rowCount(); ++r) {
            if (r == rowCount() || (!m_strSortSeparator.isEmpty() && GetItemText(r, column) == m_strSortSeparator)) {
                SortBlock(start, r - 1, column, bAscending);
                start = r + 1;
            }
        }
    }
    emit reportSorted(column, bAscending);
}

// ---- look

void CReportCtrl::SetGridLines(bool bGridLines)
{
    setShowGrid(bGridLines);
}

bool CReportCtrl::HasGridLines() const
{
    return showGrid();
}

void CReportCtrl::SetImageList(const CImageStrip& images)
{
    m_images = images;
    // The cells keep their image numbers, which now pick pictures from the new list.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            ApplyCellImage(r, c);
}

void CReportCtrl::SetHeaderImageList(const CImageStrip& images)
{
    m_headerImages = images;
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* header = horizontalHeaderItem(c); header && header->data(kImageRole).isValid())
            SetHeaderImage(c, header->data(kImageRole).toInt(), header->data(kImageLeftRole).toBool());
}

bool CReportCtrl::SetHeaderImage(int column, int image, bool bLeftSide)
{
    QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    if (!header)
        return false;
    header->setData(kImageRole, image);
    header->setData(kImageLeftRole, bLeftSide);
    const QPixmap picture = image >= 0 ? m_headerImages.GetImage(image) : QPixmap();
    header->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    return true;
}

int CReportCtrl::GetHeaderImage(int column) const
{
    const QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    if (!header)
        return -1;
    const QVariant image = header->data(kImageRole);
    // A heading without a stored number must give -1, as toInt would turn the missing value into
    // image 0.
    return image.isValid() ? image.toInt() : -1;
}

bool CReportCtrl::IsHeaderImageLeft(int column) const
{
    const QTableWidgetItem* header = IsValidColumn(column) ? horizontalHeaderItem(column) : nullptr;
    return !header || !header->data(kImageLeftRole).isValid() || header->data(kImageLeftRole).toBool();
}
