#pragma once
// What the source trees ask of the wall they drop inputs on and double-click inputs into: where a
// point of the screen lies on it, its panels and windows, the operator's right at a point, and
// the drop, the change of a window's source and the mixed-matrix signals shown. The program's
// wall view answers (frame/sources/ViewSourceWall.h).

#include "app/PanelConfig.h"
#include "app/Rect.h"
#include "wall/view/DropRequest.h"
#include "wall/view/WallPanels.h"

#include <QPoint>
#include <QString>

class ISourceWall {
public:
    virtual ~ISourceWall() = default;
    // Whether a point of the screen lies on the visible part of the wall, and where in view
    // coordinates.
    virtual bool IsOnViewport(const QPoint& global) const = 0;
    virtual CPoint ViewPointFromGlobal(const QPoint& global) const = 0;
    // The panel the operator works on, a panel's record and the wall's panels (geometry, windows).
    virtual int CurrentPanel() const = 0;
    virtual tagPanelConfig PanelConfig(int panel) const = 0;
    virtual const CWallPanels& Panels() const = 0;
    // Nonzero when the operator may change the wall at the view point.
    virtual int CanOperateAt(int x, int y) const = 0;
    // The screen under a window's centre.
    virtual int ScreenUnderCentre(const tagWallWindow& window) const = 0;
    // An input dropped at a view point; the selected window given another source.
    virtual int DropSourceOnWall(const tagDropRequest& request, const CPoint& ptView) = 0;
    virtual int ChangeWindowSource(const tagDropRequest& request) = 0;
    // The mixed matrix: a signal shown at a point or selection, or on a window; its audio follows.
    virtual void ShowMixSignalAtPoint(int controller, int signal, const QString& text, int screen, int useSelection,
                                      int x, int y) = 0;
    virtual void ShowMixSignalOnWindow(int controller, int signal, const QString& text, int nPos) = 0;
    virtual void SwitchFollowAudio(int input, int cutMode, int nPos) = 0;
    virtual void InvalidateView() = 0;
};
