#include "cameras/CameraSceneLoopDlg.h"

CCameraSceneLoopDlg::CCameraSceneLoopDlg() : QDialog(nullptr)
{
}

bool CCameraSceneLoopDlg::Create(QWidget* parent)
{
    if (m_bCreated)
        return false;
    setParent(parent, windowFlags() | Qt::Dialog);
    setWindowTitle(QStringLiteral("摄像机轮询列表"));
    m_bCreated = true;
    return true;
}
