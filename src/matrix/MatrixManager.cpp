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

void CMatrixManager::ClearGroupWindows(int group)
{
    constexpr int kWindowsPerGroup = 200;
    const int first = group * kWindowsPerGroup;
    m_mapWindowSources.erase(m_mapWindowSources.lower_bound(first),
                             m_mapWindowSources.lower_bound(first + kWindowsPerGroup));
}

int CMatrixManager::UpdateWindowSource(int source, int windowId)
{
    const auto [it, added] = m_mapWindowSources.insert_or_assign(windowId, source);
    return added ? 0 : 1;
}

void CMatrixManager::RemoveWindowSource(int windowId)
{
    m_mapWindowSources.erase(windowId);
}

int CMatrixManager::WindowSource(int windowId) const
{
    const auto it = m_mapWindowSources.find(windowId);
    return it == m_mapWindowSources.end() ? -1 : it->second;
}
