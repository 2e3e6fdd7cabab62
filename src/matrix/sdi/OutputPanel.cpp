/*
 * Keeps the look of the output ports in step with the routing, and sends the switches and
 * disconnects asked for on them. The input panel drives it with ShowRoutes and ClearMarks, and on
 * a drop with SetDropHotSpot, FindDropPort and MarkBlock; the other way round, a double click here
 * takes the first input of that panel's selection and switches it. A rubber band ticks ports and
 * stores their former look in nSavedState, which RestoreTicked puts back. Ports change their look
 * to closed or selected after a switch or disconnect only when the routing reports success.
 */
#include "matrix/sdi/OutputPanel.h"

#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The colour of an input's number over an output port, by the port's look.
QColor SdiMappingColour(int state)
{
    switch (state) {
    case kPortHover: return QColor(255, 0, 255);
    case kPortSelected:
    case kPortTicked: return QColor(255, 255, 0);
    default: return QColor(255, 0, 100);
    }
}

}  // namespace

COutputPanel::COutputPanel(QWidget* parent) : CSdiPortPanel(kPortStateCount, parent)
{
}

COutputPanel::~COutputPanel() = default;

void COutputPanel::SetPortCount(int count, bool markUnrouted)
{
    BuildGrid(count);
    const CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    for (auto& [port, cell] : m_mapPorts) {
        int input = 0;
        // The input number found is not used; only whether the port has an input decides between
        // closed and normal.
        cell.nState = markUnrouted && !routing.FindInputOfOutput(port, input) ? kPortClosed : kPortNormal;
    }
    viewport()->update();
}

void COutputPanel::ShowRoutes(const std::vector<int>& outputs, int state)
{
    for (auto& [port, cell] : m_mapPorts) {
        // Closed ports are passed over here, but one that is listed in outputs still takes the new
        // state below.
        if (cell.nState != kPortClosed)
            cell.nState = kPortNormal;
    }
    for (const int output : outputs) {
        // Port gives null for a number outside the grid, so such outputs are skipped.
        if (tagPortCell* cell = Port(output))
            cell->nState = state;
    }
    viewport()->update();
}

void COutputPanel::ShowRoutesKeepMarks(const std::vector<int>& outputs, int state)
{
    for (auto& [port, cell] : m_mapPorts) {
        // Selected ports keep their marks here, unlike in ShowRoutes, so new routes are added to
        // those already shown.
        if (cell.nState != kPortClosed && cell.nState != kPortSelected)
            cell.nState = kPortNormal;
    }
    for (const int output : outputs) {
        if (tagPortCell* cell = Port(output))
            cell->nState = state;
    }
    viewport()->update();
}

void COutputPanel::MarkBlock(int first, int columns, int rows)
{
    for (auto& [port, cell] : m_mapPorts) {
        // A ticked port returns to its saved state rather than to normal, because the tick may lie
        // over a closed port that has to stay closed.
        if (cell.nState == kPortTicked)
            cell.nState = cell.nSavedState;
        else if (cell.nState != kPortClosed)
            cell.nState = kPortNormal;
    }
    // The block is marked after the reset, so its ports end up selected even if they were closed.
    for (const int port : BlockPorts(first, columns, rows)) {
        if (tagPortCell* cell = Port(port))
            cell->nState = kPortSelected;
    }
    viewport()->update();
}

void COutputPanel::ClearMarks()
{
    for (auto& [port, cell] : m_mapPorts) {
        // Ticks stay as well, so a later RestoreTicked still finds the ports it has to put back.
        if (cell.nState != kPortClosed && cell.nState != kPortTicked)
            cell.nState = kPortNormal;
    }
    viewport()->update();
}

void COutputPanel::MarkAll(int state)
{
    // Overwrites closed ports too, and leaves nSavedState as it is.
    for (auto& [port, cell] : m_mapPorts)
        cell.nState = state;
    viewport()->update();
}

void COutputPanel::RefreshHover()
{
    int first = 0, columns = 0, rows = 0;
    if (!m_pInputPanel || !m_pInputPanel->GetSelectionBlock(first, columns, rows))
        return;
    const CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    for (auto& [port, cell] : m_mapPorts) {
        // Only hovered ports are decided anew, and against the first input of the selection alone:
        // a port fed by it turns selected, another one normal.
        if (cell.nState == kPortHover)
            cell.nState = routing.HasRoute(first, port) ? kPortSelected : kPortNormal;
    }
    viewport()->update();
}

void COutputPanel::SetShowMapping(bool bShow)
{
    m_bShowMapping = bShow;
    viewport()->update();
}

int COutputPanel::FindDropPort(const QPoint& global, int& port) const
{
    const tagPortCell* first = FindPort(1);
    if (!first)
        return 0;
    const int half = first->rcCell.Width() / 2;
    const CPoint cursor = ToContent(viewport()->mapFromGlobal(global));
    // This is the middle of the dragged block's first port, not the cursor, with half the cell
    // width used in both directions. With cells 60 wide, a hot spot of (10, 15) and the cursor at
    // (200, 100), it is (220, 115), and the port containing that point receives the drop. When no
    // port contains it, the caller's port stays untouched.
    const CPoint centre{cursor.x - m_ptDropHotSpot.x + half, cursor.y - m_ptDropHotSpot.y + half};
    for (const auto& [number, cell] : m_mapPorts) {
        if (cell.rcCell.PtInRect(centre)) {
            port = number;
            return 1;
        }
    }
    return 0;
}

QString COutputPanel::PortName(int port) const
{
    QString name;
    if (!CSignalSourceStore::GetInstance().GetMixOutputText(CDeviceList::GetInstance().GetCurrentIndex(), port, &name,
                                                             GetLanguageIndex()))
        return QString();
    return name;
}

void COutputPanel::DrawPortOverlay(QPainter& painter, int port, const tagPortCell& cell)
{
    int input = 0;
    // A port without an input gets no number, even while the mapping is shown.
    if (m_bShowMapping && CSDIMatrixRouting::GetInstance().FindInputOfOutput(port, input))
        DrawCentredNumber(painter, cell, input, SdiMappingColour(cell.nState));
}

std::vector<int> COutputPanel::TickedPorts() const
{
    std::vector<int> ticked;
    for (const auto& [port, cell] : m_mapPorts) {
        if (cell.nState == kPortTicked)
            ticked.push_back(port);
    }
    return ticked;
}

bool COutputPanel::RestoreTicked()
{
    // The result tells the caller whether a look changed, so a click with nothing ticked needs no
    // repaint.
    bool any = false;
    for (auto& [port, cell] : m_mapPorts) {
        if (cell.nState == kPortTicked) {
            cell.nState = cell.nSavedState;
            any = true;
        }
    }
    return any;
}

void COutputPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int hit = HitTest(ToContent(event->position().toPoint()));
    // Between ports the last hovered one keeps its look; the input panel drops it there instead.
    if (hit == 0)
        return;
    for (auto& [port, cell] : m_mapPorts) {
        if (cell.nState == kPortHover)
            cell.nState = kPortNormal;
    }
    tagPortCell* cell = Port(hit);
    // Only a normal port takes the hover look, so closed, selected and ticked ports are not lost
    // to a passing cursor.
    if (cell->nState == kPortNormal)
        cell->nState = kPortHover;
    viewport()->update();
}

void COutputPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        CSdiPortPanel::mousePressEvent(event);
        return;
    }
    m_ptPress = ToContent(event->position().toPoint());
    // A press on a port starts a band as well, so a plain click also ends in OnBandTracked, with
    // drawn false.
    BeginBand(m_ptPress);
}

void COutputPanel::OnBandTracked(bool drawn, CPoint press, CPoint end)
{
    if (!drawn) {
        // A click (or a band given up) only takes the ticks away.
        if (RestoreTicked())
            viewport()->update();
        return;
    }
    // Each call starts from the looks before the last ticks. Otherwise a port still ticked would
    // be set to normal below and saved as such, and its closed or selected look would be lost.
    RestoreTicked();
    CRect band{press.x, press.y, end.x, end.y};
    band.NormalizeRect();
    for (auto& [port, cell] : m_mapPorts) {
        // Hover is dropped before the state is saved, so taking the ticks away later does not
        // bring back an outdated hover look.
        if (cell.nState == kPortHover || cell.nState == kPortTicked)
            cell.nState = kPortNormal;
        if (band.PtInRect(BandPoint(cell))) {
            cell.nSavedState = cell.nState;
            cell.nState = kPortTicked;
        }
    }
    viewport()->update();
}

void COutputPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const int hit = HitTest(ToContent(event->position().toPoint()));
    // Only first is used: a double click switches one input, whatever the size of the selected
    // block.
    int first = 0, columns = 0, rows = 0;
    if (hit == 0 || !m_pInputPanel || !m_pInputPanel->GetSelectionBlock(first, columns, rows))
        return;
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    // A refused switch leaves the ports as the processor still has them.
    if (!routing.SwitchOne(first, hit))
        return;
    std::vector<int> outputs;
    if (routing.GetOutputs(first, outputs))
        ShowRoutesKeepMarks(outputs, kPortSelected);
    // Looked up again after the call: the routing read again meanwhile may have left the port out.
    if (tagPortCell* cell = Port(hit))
        cell->nState = kPortSelected;
    viewport()->update();
}

void COutputPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const int hit = HitTest(ToContent(event->pos()));
    // Stored even on a miss, so the 0 replaces the target of an earlier menu.
    m_nTarget = hit;
    if (hit == 0)
        return;
    std::vector<int> commands{ID_RENAME, ID_RESET_CHANNEL};
    // A name belongs to one port: with several ticked only the reset is offered.
    if (TickedPorts().size() > 1)
        commands.erase(commands.begin());
    switch (TrackMenu(commands, event->globalPos())) {
    case ID_RENAME: OnRename(); break;
    case ID_RESET_CHANNEL: OnResetChannel(); break;
    default: break;
    }
}

void COutputPanel::OnRename()
{
    if (m_nTarget >= 1)
        RenamePort(m_nTarget, true);
    // The target serves one rename; a further call without a new menu finds 0 and does nothing.
    m_nTarget = 0;
}

void COutputPanel::OnResetChannel()
{
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    // Ticked ports take precedence over the port under the cursor. Their numbers are copied before
    // the routing is called, so the loop below does not depend on the looks staying the same
    // meanwhile.
    const std::vector<int> ticked = TickedPorts();
    if (!ticked.empty()) {
        int first = 0, columns = 0, rows = 0;
        SpanBlock(ticked, first, columns, rows);
        // The disconnect covers the whole span of the ticks, while the reset and the closed look
        // go to the ticked ports alone. If it fails, the looks stay as they are.
        if (routing.DisconnectBlock(first, columns, rows)) {
            for (const int port : ticked) {
                routing.ResetOutput(port);
                if (tagPortCell* cell = Port(port))
                    cell->nState = kPortClosed;
            }
        }
    } else if (m_nTarget >= 1 && routing.DisconnectBlock(m_nTarget, 1, 1)) {
        // Reached only with nothing ticked and the single disconnect done, so the model entry and
        // the look change together.
        routing.ResetOutput(m_nTarget);
        if (tagPortCell* cell = Port(m_nTarget))
            cell->nState = kPortClosed;
    }
    viewport()->update();
}
