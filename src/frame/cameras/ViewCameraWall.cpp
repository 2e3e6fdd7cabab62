/*
 * Turns each camera request into a window command on the current view. Local cameras go through
 * CLocalCameraDrop, the rest and the polling list through COutsideCameraDrop, and the command's
 * result is returned unchanged. The view is dereferenced without a test, so one must be set before
 * any of these calls.
 */
#include "frame/cameras/ViewCameraWall.h"

#include "wall/commands/LocalCameraDrop.h"
#include "wall/commands/OutsideCameraDrop.h"
#include "wall/view/ExampleView.h"

bool CViewCameraWall::IsOnViewport(const QPoint& global) const
{
    return m_view->IsOnViewport(global);
}

DropOutcome CViewCameraWall::DropCameraAt(int cameraId, const CPoint& ptScreen)
{
    // The command object is a temporary that lives for this one statement, so nothing it holds
    // carries over to the next drop.
    return CLocalCameraDrop(*m_view).DropCameraAt(cameraId, ptScreen);
}

int CViewCameraWall::PutCameraOnSelectedWindow(int cameraKey)
{
    return CLocalCameraDrop(*m_view).PutCameraOnSelectedWindow(cameraKey);
}

int CViewCameraWall::PutMebellCameraOnSelectedWindows(int cameraId)
{
    return COutsideCameraDrop(*m_view).PutMebellCameraOnSelectedWindows(cameraId);
}

DropOutcome CViewCameraWall::DropMebellCameraAt(int cameraId, const QPoint& global)
{
    // Takes the global position as a QPoint, unlike the local camera drop with its CPoint; neither
    // is converted here.
    return COutsideCameraDrop(*m_view).DropMebellCameraAt(cameraId, global);
}

int CViewCameraWall::PutMingSoftCameraOnSelectedWindow(int group, int camera)
{
    return COutsideCameraDrop(*m_view).PutMingSoftCameraOnSelectedWindow(group, camera);
}

DropOutcome CViewCameraWall::DropMingSoftCameraAt(int group, int camera, const QPoint& global)
{
    return COutsideCameraDrop(*m_view).DropMingSoftCameraAt(group, camera, global);
}

int CViewCameraWall::PutUpperCameraOnSelectedWindow(int number)
{
    return COutsideCameraDrop(*m_view).PutUpperCameraOnSelectedWindow(number);
}

DropOutcome CViewCameraWall::DropUpperCameraAt(int number, const QPoint& global)
{
    return COutsideCameraDrop(*m_view).DropUpperCameraAt(number, global);
}

int CViewCameraWall::PutGroupCameraOnSelectedWindow(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera)
{
    // The group and camera are handed on by reference and this class keeps neither.
    return COutsideCameraDrop(*m_view).PutGroupCameraOnSelectedWindow(group, camera);
}

DropOutcome CViewCameraWall::DropGroupCameraAt(const tagOutsideCameraGroup& group, const tagOutsideCamera& camera,
                                       const QPoint& global)
{
    return COutsideCameraDrop(*m_view).DropGroupCameraAt(group, camera, global);
}

int CViewCameraWall::AddCameraToPollingList(int cameraId, const QString& name, bool bNeedsSelectedWindow)
{
    // The flag is passed through untested: whether a window must be selected is left to the
    // command.
    return COutsideCameraDrop(*m_view).AddCameraToPollingList(cameraId, name, bNeedsSelectedWindow);
}
