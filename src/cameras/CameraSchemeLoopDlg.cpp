#include "cameras/CameraSchemeLoopDlg.h"

CCameraSchemeLoopDlg::CCameraSchemeLoopDlg() : QDialog(nullptr)
{
}

bool CCameraSchemeLoopDlg::Create(QWidget* parent)
{
    if (m_bCreated)
        return false;
    setParent(parent, windowFlags() | Qt::Dialog);
    setWindowTitle(QStringLiteral("预案轮巡设置"));
    m_bCreated = true;
    return true;
}
