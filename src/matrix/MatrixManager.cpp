#include "matrix/MatrixManager.h"

#include "app/DeviceList.h"
#include "app/TessalyApp.h"

CMatrixManager& CMatrixManager::GetInstance()
{
    // Never freed: the frame may still ask while the program winds down.
    static CMatrixManager* manager = new CMatrixManager;
    return *manager;
}

void CMatrixManager::LoadMatrixSceneNames()
{
    m_strSceneNamesFile = QStringLiteral("%1Controllers/%2/matrixLayout/name/Layout_Name.xml")
                              .arg(theApp.g_strAppDir)
                              .arg(CDeviceList::GetInstance().GetCurrentIndex());
    ++m_nSceneNameLoads;
}
