/*
 * Keeps numbered, named rows that can be sorted by heading, marked by an image while selected, and
 * reordered with the mouse. A left press records the row, a move past the start distance begins
 * the drag, and the release either swaps two rows or, without a drag, emits rowClicked. During a
 * drag m_capture feeds the same move, end and cancel methods. Item data is the row's identity for
 * sorting and lookup, while images and selection go by position, so a swap exchanges contents and
 * leaves the items in place.
 */
#include "cameras/SchemeList.h"

#include "app/Language.h"
#include "controls/TreeHeaderSort.h"
#include "ui/DragImage.h"
#include "ui/ImageStrip.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kSchemeListImageRole = Qt::UserRole + 1;
constexpr int kSchemeListImageSize = 16;
constexpr int kSchemeListImageCount = 4;
constexpr uint kSchemeNumberText = 1064;  // "序号"
constexpr uint kSchemeNameText = 1062;    // "摄像机预案名称"

// A row ordered by the list's comparison in the column the list sorts by.
class CSchemeListRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Valid only for rows inside a CSchemeList, which is where AddRow creates them.
        const auto* list = static_cast<const CSchemeList*>(treeWidget());
        const int column = list->sortColumn();
        return list->OnCompareItems(data(CSchemeList::kColumnId, Qt::UserRole).toInt(),
                                    other.data(CSchemeList::kColumnId, Qt::UserRole).toInt(), column) < 0;
    }
};

// QString::compare promises only the sign of its result, so a value such as -7 is reduced to -1.
int SchemeCompareSign(int value)
{
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

const CImageStrip& SchemeListImages()
{
    // Drawn on the first call and then shared by all lists.
    static const CImageStrip strip(CImageStrip::DrawStrip(kSchemeListImageCount, kSchemeListImageSize),
                                   QSize(kSchemeListImageSize, kSchemeListImageSize));
    return strip;
}

}  // namespace

CSchemeList::CSchemeList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The mouse handlers below do the row drag themselves, so Qt's own item dragging stays off.
    setDragEnabled(false);
    setColumnCount(2);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CSchemeList::OnHeaderClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CSchemeList::OnSelectionChanged);
}

// Defined here because the header only declares QLabel, and the unique_ptr needs the full type to
// delete it.
CSchemeList::~CSchemeList() = default;

bool CSchemeList::CreateList(QWidget* parent, int id, const QRect& rect)
{
    if (!parent)
        return false;
    setParent(parent);
    setObjectName(QStringLiteral("id%1").arg(id));
    setGeometry(rect);
    // Set before rows are added, since SetRowImage draws an icon only while this is on; a list
    // that never passes through here stores image indexes without showing them.
    m_bImages = true;
    setIconSize(QSize(kSchemeListImageSize, kSchemeListImageSize));
    setHeaderLabels({LoadResourceString(kSchemeNumberText), LoadResourceString(kSchemeNameText)});
    header()->resizeSection(kColumnId, 60);
    header()->resizeSection(kColumnName, 180);
    headerItem()->setTextAlignment(kColumnId, Qt::AlignCenter);
    // setParent() hides a widget, so the list has to be shown again.
    show();
    return true;
}

int CSchemeList::AddRow(int itemData, const QString& name)
{
    auto* row = new CSchemeListRow(this, {QString::number(itemData), name});
    row->setData(kColumnId, Qt::UserRole, itemData);
    // The setting counts at the moment a row is added; rows already in the list are not changed.
    // Qt draws the box once an item has a check state, so setting Unchecked is what makes it
    // appear.
    if (m_bCheckBoxes) {
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(kColumnId, Qt::Unchecked);
    }
    SetRowImage(topLevelItemCount() - 1, 0);
    return topLevelItemCount() - 1;
}

int CSchemeList::GetRowData(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(kColumnId, Qt::UserRole).toInt() : 0;
}

int CSchemeList::FindRowByData(int data) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (GetRowData(row) == data)
            return row;
    }
    return -1;
}

int CSchemeList::GetFirstSelectedRow() const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

int CSchemeList::GetFirstCheckedRow() const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (IsRowChecked(row))
            return row;
    }
    return -1;
}

bool CSchemeList::IsRowChecked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // A row that was never given a check state reads as unchecked, and a row outside the list
    // gives false.
    return item && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState(kColumnId) == Qt::Checked;
}

void CSchemeList::SetRowChecked(int row, bool checked)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (item && (item->flags() & Qt::ItemIsUserCheckable))
        item->setCheckState(kColumnId, checked ? Qt::Checked : Qt::Unchecked);
}

int CSchemeList::GetRowImage(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->data(kColumnId, kSchemeListImageRole).toInt() : 0;
}

void CSchemeList::SetRowImage(int row, int image)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    // The index is kept in its own role because it cannot be read back from the icon;
    // OnSelectionChanged depends on it to save and restore images.
    item->setData(kColumnId, kSchemeListImageRole, image);
    if (m_bImages)
        item->setIcon(kColumnId, QIcon(SchemeListImages().GetImage(image)));
}

int CSchemeList::OnCompareItems(int item1, int item2, int column) const
{
    // Compared rather than subtracted, so two ints far apart cannot overflow.
    if (column == kColumnId)
        return item1 > item2 ? 1 : item1 == item2 ? 0 : -1;
    if (column != kColumnName)
        return 0;
    // Each lookup scans from the top, so sorting by name costs two scans per comparison. When rows
    // share an item data, the first one's name stands for all of them.
    const int row1 = FindRowByData(item1);
    const int row2 = FindRowByData(item2);
    const QString text1 = row1 >= 0 ? topLevelItem(row1)->text(kColumnName) : QString();
    const QString text2 = row2 >= 0 ? topLevelItem(row2)->text(kColumnName) : QString();
    return SchemeCompareSign(QString::compare(text1, text2, Qt::CaseSensitive));
}

void CSchemeList::OnHeaderClicked(int column)
{
    SortTreeByHeaderClick(this, column);
}

void CSchemeList::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The old row gets its image back before the new row's image is saved, because both use
    // m_nSavedImage. Example: row 2 with image 3 is selected, so 3 is saved and it shows 0;
    // selecting row 5 with image 1 first gives 3 back to row 2, then saves 1.
    for (const QModelIndex& index : deselected.indexes()) {
        // The selection holds one index per column; the test handles each row once.
        if (index.column() == kColumnId)
            SetRowImage(index.row(), m_nSavedImage);
    }
    if (selected.isEmpty())
        return;
    const int row = GetFirstSelectedRow();
    if (row < 0)
        return;
    m_nSavedImage = GetRowImage(row);
    SetRowImage(row, 0);
}

// Both rows must exist, as nothing is checked here; OnDragEnd makes sure of it. The images are not
// exchanged: the selected row keeps showing image 0, and m_nSavedImage still belongs to its
// position. Example: swapping row 0 (1, "Day") with row 3 (4, "Night") leaves 4, "Night" in row 0.
void CSchemeList::SwapRows(int row, int other)
{
    QTreeWidgetItem* a = topLevelItem(row);
    QTreeWidgetItem* b = topLevelItem(other);
    for (int column : {kColumnId, kColumnName}) {
        const QString text = a->text(column);
        a->setText(column, b->text(column));
        b->setText(column, text);
    }
    const QVariant data = a->data(kColumnId, Qt::UserRole);
    a->setData(kColumnId, Qt::UserRole, b->data(kColumnId, Qt::UserRole));
    b->setData(kColumnId, Qt::UserRole, data);
}

void CSchemeList::OnBeginDrag(int row, const QPoint& globalPos)
{
    QTreeWidgetItem* item = topLevelItem(row);
    // A second start during a drag is ignored, so the picture and m_nDragItem of the running drag
    // stay.
    if (!item || m_bDragging)
        return;
    m_nDragItem = row;
    const QRect rect = visualItemRect(item);
    // The picture takes the row's height but the viewport's width, so it shows the row as far as
    // it is visible.
    const QPixmap picture = viewport()->grab(QRect(rect.left(), rect.top(), viewport()->width(), rect.height()));
    m_pDragImage = ShowDragImage(picture, globalPos);
    m_bDragging = 1;
    viewport()->setCursor(Qt::ArrowCursor);
    // A hidden list takes no capture; its drag then advances only through direct calls of
    // OnDragMove and OnDragEnd.
    if (viewport()->isVisible()) {
        m_capture.Begin(viewport(), {[this](const QPoint& at) { OnDragMove(at); },
                                     [this](const QPoint& at) { OnDragEnd(at); }, [this] { CancelDrag(); }});
    }
}

void CSchemeList::OnDragMove(const QPoint& globalPos)
{
    if (!m_bDragging)
        return;
    if (m_pDragImage)
        m_pDragImage->move(globalPos);
    // The arrow while the point is over the list, "no" anywhere else.
    viewport()->setCursor(rect().contains(mapFromGlobal(globalPos)) ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CSchemeList::CancelDrag()
{
    m_capture.End();
    m_nPressRow = -1;
    // The view saw the press but not the release, which the drag took: left to itself it would
    // select the row under the cursor, and a drop leaves the selection where it was.
    setState(NoState);
    viewport()->unsetCursor();
    m_bDragging = 0;
    m_pDragImage.reset();
}

void CSchemeList::OnDragEnd(const QPoint& globalPos)
{
    if (!m_bDragging)
        return;
    // The drag is ended before the drop is judged, so the cursor, picture and flag are reset on
    // every return below.
    CancelDrag();
    // Only where the list shows: not outside it, nor where another window covers it.
    if (isVisible() && !CDragCapture::ShowsAt(viewport(), globalPos))
        return;
    const QPoint point = viewport()->mapFromGlobal(globalPos);
    if (!viewport()->rect().contains(point))
        return;
    const QTreeWidgetItem* target = itemAt(point);
    // The empty area below the last row gives -1, which rules out a swap.
    const int row = target ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(target)) : -1;
    // The row that moves is the selected one, not m_nDragItem; the press normally made them the
    // same.
    const int selected = GetFirstSelectedRow();
    if (row >= 0 && row < topLevelItemCount() && selected >= 0 && selected != row)
        SwapRows(selected, row);
}

void CSchemeList::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first so that the pressed row is already selected when a drag begins.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A press on empty space stores -1, and mouseMoveEvent then starts no drag.
    m_nPressRow = item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
    m_ptPress = event->position().toPoint();
}

void CSchemeList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        OnDragMove(event->globalPosition().toPoint());
        return;
    }
    if ((event->buttons() & Qt::LeftButton) && m_nPressRow >= 0) {
        // A held button drags the row; it does not sweep the selection along.
        if ((event->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance())
            OnBeginDrag(m_nPressRow, event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CSchemeList::mouseReleaseEvent(QMouseEvent* event)
{
    // A release that ends a drag goes neither to the base class nor to rowClicked, so a drop is
    // not taken for a click.
    if (m_bDragging && event->button() == Qt::LeftButton) {
        m_nPressRow = -1;
        OnDragEnd(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_nPressRow = -1;
    const QPoint point = event->position().toPoint();
    // The row is the one under the release point. Subtracting the row's left edge keeps the
    // distance right when the list is scrolled sideways.
    if (QTreeWidgetItem* item = itemAt(point))
        emit rowClicked(indexOfTopLevelItem(item), point.x() - visualItemRect(item).left());
}
