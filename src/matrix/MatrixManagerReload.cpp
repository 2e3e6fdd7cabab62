// The matrix manager's controller files.
#include "matrix/MatrixManager.h"

void CMatrixManager::SetControllerPaths(QString folder, int controller)
{
    const QString config = folder + QStringLiteral("Controllers\\%1\\Config\\").arg(controller);
    strRoutePath = config + QStringLiteral("Matrix-Route.xml");
    strSettingPath = config + QStringLiteral("setting.ini");
}

int CMatrixManager::Reload()
{
    // No matrix switcher is driven yet, so there are no records or routes to read.
    return 0;
}
