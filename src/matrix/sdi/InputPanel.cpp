/*
 * Turns mouse input on a grid of input ports into a selection, and carries that selection to the
 * output panel as a block to switch. Port states live in m_mapPorts: clicks, bands and hovering
 * write them, and GetSelectionBlock reads the selected ones back as a block. A press selects a
 * port, starts a band or starts a drag; the drag hands three callbacks to the capture, for moving,
 * dropping and ending. DropAt then reads the selection again, checks the fit and asks the routing
 * to switch. The output panel pointer may be null and is tested before use.
 */
#include "matrix/sdi/InputPanel.h"

#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/OutputPanel.h"
#include "ui/DragImage.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kSdiInputNumberColour(255, 255, 0);

}  // namespace

CInputPanel::CInputPanel(QWidget* parent) : CSdiPortPanel(kPortSelected + 1, parent)
{
}

CInputPanel::~CInputPanel() = default;

void CInputPanel::SetPortCount(int count)
{
    BuildGrid(count);
    viewport()->update();
}

int CInputPanel::GetSelectionBlock(int& first, int& columns, int& rows) const
{
    std::vector<int> selected;
    for (const auto& [port, cell] : m_mapPorts) {
        if (cell.nState == kPortSelected)
            selected.push_back(port);
    }
    if (selected.empty())
        return 0;
    // A first port and two extents cannot express gaps, so an unselected port lying between
    // selected ones becomes part of the block.
    SpanBlock(selected, first, columns, rows);
    return 1;
}

void CInputPanel::SetShowNumber(bool bShow)
{
    m_bShowNumber = bShow;
    viewport()->update();
}

void CInputPanel::ClearHover()
{
    for (auto& [port, cell] : m_mapPorts) {
        if (cell.nState == kPortHover)
            cell.nState = kPortNormal;
    }
    viewport()->update();
}

QString CInputPanel::PortName(int port) const
{
    QString name;
    if (!CSignalSourceStore::GetInstance().GetMixSourceText(CDeviceList::GetInstance().GetCurrentIndex(), port, &name,
                                                             GetLanguageIndex()))
        return QString();
    return name;
}

void CInputPanel::DrawPortOverlay(QPainter& painter, int port, const tagPortCell& cell)
{
    if (m_bShowNumber && cell.nState == kPortSelected)
        DrawCentredNumber(painter, cell, port, kSdiInputNumberColour);
}

void CInputPanel::ShowRoutesOf(int input)
{
    if (!m_pOutputPanel)
        return;
    std::vector<int> outputs;
    // ShowRoutes replaces the old marks by itself; without ClearMarks on a failed lookup the
    // previous input's routes would stay marked.
    if (CSDIMatrixRouting::GetInstance().GetOutputs(input, outputs))
        m_pOutputPanel->ShowRoutes(outputs, kPortSelected);
    else
        m_pOutputPanel->ClearMarks();
}

void CInputPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(ToContent(event->position().toPoint()));
    // A hit of 0 stands for no port, so a move beside the ports takes the hover look away.
    for (auto& [port, cell] : m_mapPorts) {
        if (cell.nState != kPortSelected)
            cell.nState = port == hit ? kPortHover : kPortNormal;
    }
    viewport()->update();
}

void CInputPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CSdiPortPanel::mousePressEvent(event);
        return;
    }
    // Kept in content coordinates, because BeginDrag subtracts a cell's corner from it.
    m_ptPress = ToContent(event->position().toPoint());
    const int hit = HitTest(m_ptPress);
    bool dragging = false;
    if (hit == 0) {
        BeginBand(m_ptPress);
    } else if (Port(hit)->nState == kPortSelected) {
        m_bDragging = true;
        m_bReplace = false;
        dragging = true;
    } else {
        m_bReplace = true;
        for (auto& [port, cell] : m_mapPorts) {
            if (port == hit)
                cell.nState = kPortSelected;
            else if (cell.nState == kPortSelected)
                cell.nState = kPortNormal;
        }
        ShowRoutesOf(hit);
    }
    viewport()->update();
    // BeginDrag reads m_ptPress and clears m_bDragging again when there is no block, so it runs
    // after both are set.
    if (dragging)
        BeginDrag(event->globalPosition().toPoint());
}

void CInputPanel::OnBandTracked(bool drawn, CPoint press, CPoint end)
{
    if (!drawn)
        return;
    // The band may be drawn in any direction: from (200, 90) to (40, 10) it becomes left 40, top
    // 10, right 200, bottom 90 once normalized.
    CRect band{press.x, press.y, end.x, end.y};
    band.NormalizeRect();
    std::vector<int> ports;
    std::vector<tagPortCell> records;
    for (const auto& [port, cell] : m_mapPorts) {
        // A port counts by its single BandPoint, not by how much of its cell the band overlaps.
        if (band.PtInRect(BandPoint(cell))) {
            ports.push_back(port);
            records.push_back(cell);
        }
    }
    // Two empty lists are equal too: with nothing recorded, a band over no port turns replacing on
    // and then deselects all ports.
    if (records == m_vecSelection)
        m_bReplace = true;
    if (m_bReplace) {
        for (auto& [port, cell] : m_mapPorts)
            cell.nState = kPortNormal;
        m_vecSelection.clear();
        for (const int port : ports) {
            // The numbers were just taken from the map, so operator[] finds each one and inserts
            // nothing. The record is copied after the state is set and so holds the selected
            // state.
            tagPortCell& cell = m_mapPorts[port];
            cell.nState = kPortSelected;
            m_vecSelection.push_back(cell);
        }
    }
    viewport()->update();
}

void CInputPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the hit test, so a double click beside the ports turns replacing on as well.
    m_bReplace = true;
    const int hit = HitTest(ToContent(event->position().toPoint()));
    if (hit != 0) {
        for (auto& [port, cell] : m_mapPorts) {
            if (port == hit)
                cell.nState = kPortSelected;
            else if (cell.nState == kPortSelected)
                cell.nState = kPortNormal;
        }
        std::vector<int> outputs;
        // Unlike in ShowRoutesOf, a failed lookup here leaves the output panel's marks as they
        // are.
        if (m_pOutputPanel && CSDIMatrixRouting::GetInstance().GetOutputs(hit, outputs))
            m_pOutputPanel->ShowRoutes(outputs, kPortSelected);
    }
    viewport()->update();
}

void CInputPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const int hit = HitTest(ToContent(event->pos()));
    m_nRenameTarget = hit;
    int selected = 0;
    for (const auto& [port, cell] : m_mapPorts)
        selected += cell.nState == kPortSelected ? 1 : 0;
    // The selection count only decides whether the menu opens; the port renamed is the one under
    // the cursor.
    if (hit == 0 || selected != 1)
        return;
    if (TrackMenu({ID_RENAME}, event->globalPos()) == ID_RENAME)
        OnRename();
}

void CInputPanel::OnRename()
{
    if (m_nRenameTarget >= 1)
        RenamePort(m_nRenameTarget, false);
    // Zero means no target, so another call without a new menu renames nothing.
    m_nRenameTarget = 0;
}

QImage CInputPanel::MakeDragImage(int columns, int rows)
{
    // The flag is set whether or not the picture loads, so a missing file is tried once and later
    // drags get a null image.
    if (!m_bDragPictureRead) {
        m_imgDragPicture = LoadPortPicture(QStringLiteral("port_selected.png"));
        m_bDragPictureRead = true;
    }
    if (m_imgDragPicture.isNull())
        return QImage();
    const tagPortCell* first = FindPort(1);
    const int pitch = first ? first->rcCell.Width() : m_nPitch;
    const int height = first ? first->rcCell.Height() : kCellHeight;
    // A single column or row takes the picture's own size, several take whole cells. With cells 60
    // wide, 3 columns make an image 180 wide with pictures drawn at 0, 60 and 120.
    QImage image(columns > 1 ? pitch * columns : m_sizePicture.width(),
                 rows > 1 ? height * rows : m_sizePicture.height(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the gaps between pictures must be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            painter.drawImage(c * pitch, r * height, m_imgDragPicture);
    return image;
}

void CInputPanel::BeginDrag(const QPoint& global)
{
    int first = 0, columns = 0, rows = 0;
    if (!GetSelectionBlock(first, columns, rows)) {
        m_bDragging = false;
        return;
    }
    const tagPortCell* origin = FindPort(first);
    m_ptDragOrigin = {origin->rcCell.left, origin->rcCell.top};
    // Measured from the corner of the block's first port, not of the port pressed: a block
    // starting at x 60 and pressed at 150 gives 90.
    m_ptHotSpot = {m_ptPress.x - m_ptDragOrigin.x, m_ptPress.y - m_ptDragOrigin.y};
    m_nDragColumns = columns;
    m_nDragRows = rows;
    const QPoint hotSpot(m_ptHotSpot.x, m_ptHotSpot.y);
    // Without its picture the block is dragged unseen; the gesture still holds the mouse and
    // ends like any other.
    const QImage picture = MakeDragImage(columns, rows);
    if (!picture.isNull())
        m_pDragImage = ShowDragImage(QPixmap::fromImage(picture), global - hotSpot);
    // The callbacks can run after this method has returned, so hotSpot is captured by value.
    const bool begun = Capture().Begin(viewport(), {[this, hotSpot](const QPoint& at) {
                                                        if (m_pDragImage)
                                                            m_pDragImage->move(at - hotSpot);
                                                    },
                                                    [this](const QPoint& at) { DropAt(at); },
                                                    [this] { EndDrag(); }});
    if (!begun)
        EndDrag();
}

void CInputPanel::EndDrag()
{
    m_pDragImage.reset();
    m_bDragging = false;
}

void CInputPanel::DropAt(const QPoint& global)
{
    // Done before the early returns below, so each way out leaves no picture and a cleared flag.
    EndDrag();
    // Only a release over the output panel itself drops: not over a window covering it.
    if (!m_pOutputPanel || !CDragCapture::ShowsAt(m_pOutputPanel->viewport(), global))
        return;
    // FindDropPort subtracts the hot spot, so it has to be handed over first.
    m_pOutputPanel->SetDropHotSpot(m_ptHotSpot.x, m_ptHotSpot.y);
    int target = 0;
    if (!m_pOutputPanel->FindDropPort(global, target))
        return;
    int first = 0, columns = 0, rows = 0;
    if (!GetSelectionBlock(first, columns, rows))
        return;
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    int inputs = 0, outputs = 0;
    routing.GetCounts(inputs, outputs);
    // The block must stay within the row of its first port and within the output rows.
    if ((target + columns - 2) / kColumns != (target - 1) / kColumns)
        return;
    // With 8 columns and 32 outputs, for example, target 7 passes the check above with 2 columns
    // (7 / 8 equals 6 / 8) and fails with 3 (8 / 8 is 1). Here target 17 lies in row 2 counted
    // from 0, so 2 rows reach 4 and fit, while 3 rows do not.
    if ((target - 1) / kColumns + m_nDragRows > outputs / kColumns)
        return;
    const int switched = routing.SwitchBlock(first, target, columns, rows);
    // A single port reads its routes back whatever SwitchBlock returned, so its marks follow the
    // routing; a larger block is marked only after a non-zero result.
    if (columns == 1 && rows == 1) {
        std::vector<int> routes;
        if (routing.GetOutputs(first, routes))
            m_pOutputPanel->ShowRoutes(routes, kPortSelected);
    } else if (switched) {
        // A refused block leaves the ports showing what the processor still holds.
        m_pOutputPanel->MarkBlock(target, columns, rows);
    }
}
