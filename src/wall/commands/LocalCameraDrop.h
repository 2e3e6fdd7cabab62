#pragma once
// Cameras of the local platform put on the wall view from the camera tree: double-clicked onto
// the selected IP decoder window, dropped on a window, or dropped on an empty screen, which opens
// a decoder window for the camera. Every branch asks the operator's right at its target before it
// reads from or sends to any device; a refusal sends and changes nothing.
//
// One object serves one double click or one drop (it keeps the drop point between the calls).
// User-interface thread only.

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

    // The context and kind of the first window of the current panel (list order) holding the
    // view point; 0 when none.
    int GetWindowUnderCursor(tagWINCONTEXT* out, int* kind, const CPoint& pt) const;
    // The selected IP decoder window a double-clicked camera goes to: its context (input: the
    // decoder card), kind (11 or 14) and the picture its cut shows (0 when none); processor
    // type 5 looks on panel 0 through the mix-matrix outputs. 0 when there is none.
    int GetMixMatrixDropTarget(tagWINCONTEXT* out, int* kind, int* picture);
    // The view point a following drop acts at.
    void CaptureDropPoint(const CPoint& pt);
    // The camera onto the picture of the decoder window at the drop point (useSelection 0) or of
    // the selected one (picture 0): sent to the card, recorded in the window, in every decoder
    // window of that card and in the platform's channel map. -1 when the window's input is no
    // decoder card and no card shows the camera (told); the input's picture count when one does
    // (nothing sent); else 0. The Mix form finds the card through the mix-matrix outputs.
    int DropLocalPlatformCamera(int kind, const tagCameraInfo& camera, int useSelection);
    int DropLocalPlatformCameraMix(int kind, const tagCameraInfo& camera, int useSelection);
    // The window of that number on the context's panel takes the context's input and the kind;
    // 1 when found.
    int SetWindowDecoderInput(tagWINCONTEXT context, int kind);
    // A decoder window for the camera opened on the screen under the view point: on the card
    // channel already showing it, else a free one (asking before taking a used one). Returns 0.
    int OpenLocalCameraOnScreen(int cameraId, const CPoint& pt);

    // A camera dropped at the view point: onto a decoder window's picture, a window of another
    // kind switched to the card already showing the camera, or a new window on an empty screen.
    // 1 when a window was hit.
    int DropCameraAt(int cameraId, const CPoint& pt);
    // A double-clicked camera (group << 16 | camera) onto the selected decoder window; 1 when
    // the card took it.
    int PutCameraOnSelectedWindow(int cameraKey);

private:
    int DropLocalCamera(int kind, const tagCameraInfo& camera, int useSelection, bool mix);
    // The decoder card behind a type-5 window's signal (its type into kind); 0 when none.
    int MixDecoderInput(const tagWallWindow& w, int* kind);
    // The selected decoder window a double click acts on, and its panel; null when none.
    const tagWallWindow* MixMatrixDropWindow(int* panel);

    CExampleView& m_view;
    CPoint m_ptDrop;
};
