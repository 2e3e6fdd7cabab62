#pragma once
// What the camera trees ask of the wall they drop cameras on and double-click cameras into: where
// a point of the screen lies, and the camera put on a window, of the local platform, MEbell or
// MingSoft. The program's wall view answers (frame/cameras/ViewCameraWall.h).

#include "app/Rect.h"

#include <QPoint>

class ICameraWall {
public:
    virtual ~ICameraWall() = default;
    // Whether a point of the screen lies on the visible part of the wall.
    virtual bool IsOnViewport(const QPoint& global) const = 0;
    // The local platform: a camera dropped at a point of the screen (1 when a window was hit), a
    // double-clicked camera (group << 16 | camera) onto the selected decoder window (1 when the
    // card took it).
    virtual int DropCameraAt(int cameraId, const CPoint& ptScreen) = 0;
    virtual int PutCameraOnSelectedWindow(int cameraKey) = 0;
    // MEbell: the registry's camera onto the selected decoder windows (how many), or onto the
    // window under the point (1 when opened there).
    virtual int PutMebellCameraOnSelectedWindows(int cameraId) = 0;
    virtual int DropMebellCameraAt(int cameraId, const QPoint& global) = 0;
    // MingSoft: the platform's camera onto the selected decoder window, or onto the window under
    // the point; 1 when it was taken.
    virtual int PutMingSoftCameraOnSelectedWindow(int group, int camera) = 0;
    virtual int DropMingSoftCameraAt(int group, int camera, const QPoint& global) = 0;
};
