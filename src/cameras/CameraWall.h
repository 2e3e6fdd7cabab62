#pragma once
// What the camera trees ask of the wall they drop cameras on and double-click cameras into: where
// a point of the screen lies, and the camera put on a window, of the local platform, MEbell,
// MingSoft, the upper platform or the frame's outside-platform groups. The program's wall view answers (frame/cameras/ViewCameraWall.h).

#include "app/OperatorNotice.h"
#include "app/Rect.h"
#include "cameras/OutsideCameraGroups.h"

#include <QPoint>
#include <QString>

class ICameraWall {
public:
    virtual ~ICameraWall() = default;
    // Whether a point of the screen lies on the visible part of the wall.
    virtual bool IsOnViewport(const QPoint& global) const = 0;
    // The local platform: a camera dropped at a point of the screen (what the drop came to), a
    // double-clicked camera (group << 16 | camera) onto the selected decoder window (1 when the
    // card took it).
    virtual DropOutcome DropCameraAt(int cameraId, const CPoint& ptScreen) = 0;
    virtual int PutCameraOnSelectedWindow(int cameraKey) = 0;
    // MEbell: the registry's camera onto the selected decoder windows (how many), or onto the
    // window under the point (what the drop came to, as for every Drop… below).
    virtual int PutMebellCameraOnSelectedWindows(int cameraId) = 0;
    virtual DropOutcome DropMebellCameraAt(int cameraId, const QPoint& global) = 0;
    // MingSoft: the platform's camera onto the selected decoder window, or onto the window under
    // the point; 1 when it was taken.
    virtual int PutMingSoftCameraOnSelectedWindow(int group, int camera) = 0;
    virtual DropOutcome DropMingSoftCameraAt(int group, int camera, const QPoint& global) = 0;
    // The upper platform: a numbered camera onto the first selected window, or onto the window
    // under the point; 1 when a window was switched to it.
    virtual int PutUpperCameraOnSelectedWindow(int number) = 0;
    virtual DropOutcome DropUpperCameraAt(int number, const QPoint& global) = 0;
    // The frame's outside-platform groups (ids): the camera onto picture 0 of the selected
    // decoder window (kind 11 or 14), or onto the window under the point; 1 when the camera was
    // found and handed on.
    virtual int PutGroupCameraOnSelectedWindow(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera) = 0;
    virtual DropOutcome DropGroupCameraAt(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera,
                                  const QPoint& global) = 0;
    // While the wall's camera polling-list window is shown, a dropped camera goes into its list
    // instead of onto the wall; with bNeedsSelectedWindow only while a window of the current panel
    // is selected. 1 when the list took it (a camera listed already stays listed once).
    virtual int AddCameraToPollingList(int cameraId, const QString& name, bool bNeedsSelectedWindow) = 0;
};
