#include "display/MitsubishiWallControl.h"

CMitsubishiWallControl* CMitsubishiWallControl::GetInstance()
{
    static CMitsubishiWallControl control;
    return &control;
}

void CMitsubishiWallControl::Load(QString path)
{
    // No outside wall controller is driven yet, so only the file is kept.
    m_strPath = path;
}
