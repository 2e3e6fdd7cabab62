#pragma once
// Cameras of the local platform put on the wall view from the camera tree: double-clicked onto
// the selected IP decoder window, dropped on a window, or dropped on an empty screen, which opens
// a decoder window for the camera. The view's operations do the work; every branch asks the
// operator's right at its target before it reads from or sends to any device.
// User-interface thread only.

#include "app/OperatorNotice.h"
#include "app/Rect.h"
#include "devices/contrl/ContrlTypes.h"

struct tagCameraInfo;
struct tagWallWindow;
class CExampleView;
class IWallCommandContext;

// The card type of the first source record of an input, over the lists in order; 0 when no list
// holds the input.
int SlotCardType(const IWallCommandContext& commands, int input);

class CLocalCameraDrop {
public:
    explicit CLocalCameraDrop(CExampleView& view) : m_view(view) {}

    // A camera dropped at a point of the screen: onto a decoder window's picture, a window of
    // another kind switched to the card already showing the camera, or a new window on an empty
    // screen; what it came to (Dropped once handed to the view's operation, which tells what a
    // device did not do).
    DropOutcome DropCameraAt(int cameraId, const CPoint& ptScreen);
    // A double-clicked camera (group << 16 | camera) onto the selected decoder window; 1 when
    // the card took it.
    int PutCameraOnSelectedWindow(int cameraKey);

private:
    CExampleView& m_view;
};
