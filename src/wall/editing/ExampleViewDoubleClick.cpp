// Double-click and right button on the wall view.
#include "wall/view/ExampleView.h"
#include "app/OperatorNotice.h"

#include "app/FixedText.h"
#include "app/ModifyName.h"
#include "matrix/ChangeMonitorProp.h"
#include "wall/view/LayoutMath.h"
#include "wall/view/OutputChannelContext.h"

#include <QDebug>
#include <QMouseEvent>
#include "platform/LogCategories.h"

// Turns double-clicks on the wall into edits and tracks the right button. A double-click point is
// shifted by the scroll offset, tried first against the bank monitors, and only when it hits none
// of them passed to the branch for the processor type: naming an output, maximising or restoring a
// window, or setting a physical channel. Window changes are computed locally before they are sent,
// and put back when the send fails. The right button's press records its shifted point in this
// global, and its release may lay out the output channels again.
CPoint g_ptRButtonDown;

namespace {

// The longest output name the name store keeps.
constexpr int kOutputNameChars = 127;

}  // namespace

void CExampleView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const QPoint p = event->position().toPoint();
    // The window double-clicked, or the dialog it opens, works on what the wall shows now.
    const std::shared_ptr<void> hold = HoldForOperator();
    OnLButtonDblClk(static_cast<unsigned>(event->modifiers()), {p.x(), p.y()});
}

void CExampleView::OnLButtonDblClk(unsigned, const CPoint& point)
{
    const CPoint scroll = GetScrollPosition();
    // From here on the point is in scrolled content coordinates: a click at x 50 with the view
    // scrolled by 200 is tested as 250.
    const CPoint pt{point.x + scroll.x, point.y + scroll.y};
    const int panel = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(panel))
        return;
    const tagPanelConfig cfg = m_context->PanelConfig(panel);

    // The monitors of the banks are edited only where the panel has both banks.
    if (cfg.bBank1 && cfg.bBank2) {
        bool hit = false;
        for (const bool left : {true, false}) {
            tagMonitorBank& bank = left ? m_wall.bank1[panel] : m_wall.bank2[panel];
            if (left) {
                for (tagMonitorProp& monitor : bank.monitors)
                    monitor.bHover = 0;
                InvalidateView();
            }
            for (tagMonitorProp& monitor : bank.monitors) {
                if (!monitor.rc.PtInRect(pt))
                    continue;
                // Set before the dialog opens, so a cancelled edit still uses up the double-click
                // and nothing below acts on it.
                hit = true;
                // The dialog works on a copy, so cancelling leaves the monitor as it was; on OK
                // just the four edited properties are copied back and then stored.
                tagMonitorProp edited = monitor;
                if (!CChangeMonitorProp::Edit(&edited, this))
                    continue;
                monitor.nMatrix = edited.nMatrix;
                monitor.nInput = edited.nInput;
                monitor.nOutput = edited.nOutput;
                monitor.SetDescription(edited.Description());
                StoreBankMonitor(panel, left, monitor);
            }
        }
        if (hit)
            return;
    }

    const int mode = m_context->PanelMode(panel);
    if (mode != 0 && mode != 4)
        return;
    switch (m_context->ProcessorType()) {
    case 3: {
        // The output names in the top band: each box as wide as the column spacing, from the
        // visible top 100 pixels down.
        auto& columns = m_outputChannels.outputColumns;
        // The spacing needs two columns. The band follows the scroll: at scroll.y 300 it takes y
        // from 300 to 399.
        if (columns.size() < 2 || pt.y < scroll.y || pt.y >= scroll.y + 100)
            return;
        const int spacing = layoutmath::Trunc(columns[1].x1) - layoutmath::Trunc(columns[0].x1);
        for (tagChannelLine& column : columns) {
            const int x = layoutmath::Trunc(column.x1);
            // The box is centred on its column and excludes its right edge, so evenly spaced
            // neighbours never both match. With columns at 100 and 180, the first takes x from 60
            // to 139 and the second starts at 140.
            if (pt.x < x - spacing / 2 || pt.x >= x - spacing / 2 + spacing)
                continue;
            QString name = FixedText(column.szName);
            // The name is stored as OK is chosen; a refused one keeps the dialog open.
            const auto take = [this, &column](const QString& typed) {
                return OutputChannelContext().SetOutputName(column.nId, CutWholeCharacters(typed, kOutputNameChars));
            };
            if (!CModifyName::Edit(column.nId, &name, this, take))
                continue;
            // Cut exactly as for the store, so the label matches the name that was sent.
            SetFixedText(column.szName, CutWholeCharacters(name, kOutputNameChars));
            InvalidateView();
        }
        return;
    }
    case 0:
    case 4: {
        if (!CanOperateAt(pt.x, pt.y))
            return;
        auto& list = m_wall.windows[panel];
        for (int index = 0; index < static_cast<int>(list.size()); ++index) {
            const tagWallWindow& w = list[index];
            // A locked or unselected window is passed over, and the search goes on to later
            // windows under the point.
            if (w.bLocked || !w.bSelected || !w.rcWindow.PtInRect(pt))
                continue;
            qCDebug(lcWall).noquote() << QString::asprintf("\n[i->bMaximumFlag = %d,i->bFillGridFlag =%d ,i->nPos =%d,g_nPanel =%d], ",
                                                    w.bMaximumFlag, w.bFillGridFlag, w.nPos, panel);
            if (w.bMaximumFlag)
                return;
            // Must be copied before the maximise or restore below, since w refers to the live list
            // entry and PutWindowBack needs the earlier state.
            const tagWallWindow before = w;
            if (!w.bFillGridFlag) {
                CRect rc;
                m_wall.MaximizeInUnit(w.nPos, panel, rc);
                ComputeWindowWallRect(index, panel);
                if (!SendMaximizedWindow(index))
                    PutWindowBack(before, panel, WindowCommandKind::Maximise);
            } else if (m_wall.Restore(w.nPos, panel)) {
                // Reached only when Restore succeeded; otherwise nothing is sent and the view is
                // just redrawn.
                ComputeWindowWallRectScaled(index, 1);
                if (!SendRestoredWindow(index))
                    PutWindowBack(before, panel, WindowCommandKind::Restore);
            }
            InvalidateView();
            return;
        }
        return;
    }
    case 5:
        // The screen double-clicked, and only where the operator may act, as the menu's own
        // command asks.
        if (!CanOperateAt(pt.x, pt.y))
            return;
        // The loop only establishes that some window lies under the point; the channel command
        // receives the point itself.
        for (const tagWallWindow& w : m_wall.windows[panel]) {
            if (w.rcWindow.PtInRect(pt)) {
                SetPhysicalChannelAt(pt);
                return;
            }
        }
        return;
    default:
        return;
    }
}

void CExampleView::OnRButtonDown(unsigned, const CPoint& point)
{
    const CPoint scroll = GetScrollPosition();
    g_ptRButtonDown = {point.x + scroll.x, point.y + scroll.y};
}

void CExampleView::OnRButtonUp(unsigned, const CPoint& point)
{
    const int type = m_context->ProcessorType();
    // This y is relative to the viewport, without the scroll: a release at 80 is ignored, one at
    // 81 counts.
    if ((type == 1 || type == 3) && point.y > 80) {
        LayoutOutputChannels(1);
        InvalidateView();
    }
}
