#pragma once
// Cameras of the outside video platforms (MEbell, MingSoft, the frame's outside groups) and of
// the upper platform put on the wall view from their trees: double-clicked onto the selected IP
// decoder windows, dropped on the window under a screen point, or dropped into the view's camera
// polling list while it is shown. The view's operations do the work; every branch that reaches a
// card asks the operator's right at its target window before anything is sent.
// User-interface thread only.

#include "app/OperatorNotice.h"
#include "cameras/OutsideCameraGroups.h"

#include <QPoint>
#include <QString>

class CExampleView;

class COutsideCameraDrop {
public:
    explicit COutsideCameraDrop(CExampleView& view) : m_view(view) {}

    // MEbell, processor types 2 and 4: the registry's camera of that id onto the selected
    // decoder windows of the current panel. The number of windows it was sent for.
    int PutMebellCameraOnSelectedWindows(int cameraId);
    // MEbell, processor types 2 and 4: the camera onto the window under the screen point, when
    // the card the AEBELL list gives it (1 when unlisted) is one of the inputs. 1 when the
    // camera was handed to it; otherwise why it opened nothing.
    DropOutcome DropMebellCameraAt(int cameraId, const QPoint& global);

    // MingSoft: the platform's camera (group, camera) onto picture 0 of the selected decoder
    // window (the mixed matrix: the card feeding it). 1 when the card took it.
    int PutMingSoftCameraOnSelectedWindow(int group, int camera);
    // MingSoft: the camera onto the window under the screen point: what the drop came to.
    DropOutcome DropMingSoftCameraAt(int group, int camera, const QPoint& global);

    // The upper platform, processor types 2 and 4: a numbered camera onto the first selected
    // window of the current panel (a decoder window's picture 0; another window is moved to the
    // decoder input showing the camera); 1 when it was switched.
    int PutUpperCameraOnSelectedWindow(int number);
    // The same onto the window under the screen point, the picture under it; what it came to.
    DropOutcome DropUpperCameraAt(int number, const QPoint& global);

    // The frame's outside-platform groups, processor types 2 and 4: the camera onto picture 0 of
    // the selected decoder window (nothing without one of kind 11 or 14), or onto the window
    // under the screen point, then recorded there. 1 (or Dropped) when it was handed on.
    int PutGroupCameraOnSelectedWindow(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera);
    DropOutcome DropGroupCameraAt(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera, const QPoint& global);

    // A camera dropped while the view's camera polling-list window is shown joins its list
    // instead; with bNeedsSelectedWindow (the outside groups' cameras) only while the current
    // panel has a selected window. 1 when the list took it.
    int AddCameraToPollingList(int cameraId, const QString& name, bool bNeedsSelectedWindow);

private:
    // Whether the point (of the screen) lies on a window of the current panel, one showing a
    // card when bNeedsCard, that the operator may change: Dropped when so, otherwise why not.
    DropOutcome WindowUnder(const QPoint& global, bool bNeedsCard) const;
    // As WindowUnder, for a camera shown through a decoder card: let go on the wall, on a
    // processor type that shows such cameras.
    DropOutcome DecoderTargetUnder(const QPoint& global, bool bNeedsCard) const;

    CExampleView& m_view;
};
