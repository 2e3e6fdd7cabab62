/*
 * Adapts a wall view to the ICameraWall interface, so that code holding the interface need not
 * know the view. The only state is the view pointer, which can be exchanged between calls.
 */
#pragma once
// The camera trees' wall in the running program: a wall view (the frame's, or one a test makes),
// whose camera drops the window commands make.

#include "cameras/CameraWall.h"

class CExampleView;

class CViewCameraWall : public ICameraWall {
public:
    // May be built without a view, but then SetView must supply one before any other method is
    // called.
    explicit CViewCameraWall(CExampleView* view = nullptr) : m_view(view) {}
    // Null is accepted here and detaches the wall from its view.
    void SetView(CExampleView* view) { m_view = view; }

    bool IsOnViewport(const QPoint& global) const override;
    DropOutcome DropCameraAt(int cameraId, const CPoint& ptScreen) override;
    int PutCameraOnSelectedWindow(int cameraKey) override;
    int PutMebellCameraOnSelectedWindows(int cameraId) override;
    DropOutcome DropMebellCameraAt(int cameraId, const QPoint& global) override;
    int PutMingSoftCameraOnSelectedWindow(int group, int camera) override;
    DropOutcome DropMingSoftCameraAt(int group, int camera, const QPoint& global) override;
    int PutUpperCameraOnSelectedWindow(int number) override;
    DropOutcome DropUpperCameraAt(int number, const QPoint& global) override;
    int PutGroupCameraOnSelectedWindow(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera) override;
    DropOutcome DropGroupCameraAt(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera,
                          const QPoint& global) override;
    int AddCameraToPollingList(int cameraId, const QString& name, bool bNeedsSelectedWindow) override;

private:
    // Not owned: the view is never deleted here and must outlive its use through this wall.
    CExampleView* m_view;
};
