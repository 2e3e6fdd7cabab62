#pragma once
// The operator's hand on the SDI matrix view's port panels, offscreen: mouse events as a hand
// makes them (a click is a press and a release, a double click press, release, press, double
// click, release), sent to the panel's viewport at points of its content. A drag or a band holds
// the mouse, so its moves and its release go to the panel it started in, wherever the pointer is.

#include "matrix/sdi/SdiPortPanel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <vector>

namespace testsupport {

// A point of the panel's content on the screen.
inline QPoint SdiGlobal(const CSdiPortPanel& panel, CPoint content)
{
    const CPoint scroll = panel.GetScrollPosition();
    return panel.viewport()->mapToGlobal(QPoint(content.x - scroll.x, content.y - scroll.y));
}

// The centre of a port's picture, in content coordinates.
inline CPoint SdiPortCentre(const CSdiPortPanel& panel, int port)
{
    const tagPortCell* cell = panel.FindPort(port);
    if (!cell)
        return {-1000, -1000};
    return {cell->rcCell.left + panel.GetPictureSize().width() / 2,
            cell->rcCell.top + panel.GetPictureSize().height() / 2};
}

// An event at a screen point, sent to the panel's viewport.
inline void SdiMouseAt(CSdiPortPanel& panel, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = panel.viewport();
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

inline void SdiMouse(CSdiPortPanel& panel, QEvent::Type type, CPoint content, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
{
    SdiMouseAt(panel, type, SdiGlobal(panel, content), button, buttons);
}

inline void SdiHover(CSdiPortPanel& panel, CPoint content)
{
    SdiMouse(panel, QEvent::MouseMove, content, Qt::NoButton, Qt::NoButton);
}

inline void SdiPress(CSdiPortPanel& panel, CPoint content)
{
    SdiMouse(panel, QEvent::MouseButtonPress, content, Qt::LeftButton, Qt::LeftButton);
}

inline void SdiRelease(CSdiPortPanel& panel, CPoint content)
{
    SdiMouse(panel, QEvent::MouseButtonRelease, content, Qt::LeftButton, Qt::NoButton);
}

inline void SdiClick(CSdiPortPanel& panel, CPoint content)
{
    SdiPress(panel, content);
    SdiRelease(panel, content);
}

inline void SdiDoubleClick(CSdiPortPanel& panel, CPoint content)
{
    SdiClick(panel, content);
    SdiPress(panel, content);
    SdiMouse(panel, QEvent::MouseButtonDblClick, content, Qt::LeftButton, Qt::LeftButton);
    SdiRelease(panel, content);
}

// A rubber band drawn from one point to another of the same panel.
inline void SdiBand(CSdiPortPanel& panel, CPoint from, CPoint to)
{
    SdiPress(panel, from);
    const CPoint half{(from.x + to.x) / 2, (from.y + to.y) / 2};
    SdiMouse(panel, QEvent::MouseMove, half, Qt::NoButton, Qt::LeftButton);
    SdiMouse(panel, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SdiRelease(panel, to);
}

// A band around the band points of the ports from `first` to `last` (a block of the grid),
// drawn from the first cell's corner, which lies outside the port's circle.
inline void SdiBandOver(CSdiPortPanel& panel, int first, int last)
{
    const CRect& corner = panel.FindPort(first)->rcCell;
    const CPoint b = panel.BandPoint(*panel.FindPort(last));
    SdiBand(panel, {corner.left + 1, corner.top + 1}, {b.x + 5, b.y + 5});
}

// A press in one panel, moves in steps to a screen point, the release there: the events go to
// the panel that holds the mouse.
inline void SdiDragTo(CSdiPortPanel& panel, CPoint from, const QPoint& global)
{
    const QPoint start = SdiGlobal(panel, from);
    SdiMouseAt(panel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i)
        SdiMouseAt(panel, QEvent::MouseMove, start + (global - start) * i / kSteps, Qt::NoButton, Qt::LeftButton);
    SdiMouseAt(panel, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
}

inline void SdiContextMenu(CSdiPortPanel& panel, CPoint content)
{
    const QPoint global = SdiGlobal(panel, content);
    QContextMenuEvent event(QContextMenuEvent::Mouse, panel.viewport()->mapFromGlobal(global), global);
    QApplication::sendEvent(panel.viewport(), &event);
}

// The ports of the panel in that look, ascending.
inline std::vector<int> SdiPortsIn(const CSdiPortPanel& panel, int state)
{
    std::vector<int> ports;
    for (const auto& [port, cell] : panel.GetPorts()) {
        if (cell.nState == state)
            ports.push_back(port);
    }
    return ports;
}

}  // namespace testsupport
