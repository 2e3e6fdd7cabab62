/*
 * Creates the one manager and keeps, under its lock, the table of which processor input each wall
 * window shows.
 */
#include "matrix/MatrixManager.h"

CMatrixManager& CMatrixManager::GetInstance()
{
    // Never freed: the frame may still ask while the program winds down.
    static CMatrixManager* manager = new CMatrixManager;
    return *manager;
}

CMatrixManager::CMatrixManager()
{
    ResetMatrixNames();
}

CMatrixManager::~CMatrixManager()
{
    // A std::thread destroyed while still joinable ends the program, so the worker is joined
    // first.
    StopLayoutThread();
}

int CMatrixManager::ClearGroupWindows(int group)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    constexpr int kWindowsPerGroup = 200;
    const int first = group * kWindowsPerGroup;
    // The range is half open: group 2 erases ids 400 to 599 and leaves 600. With no such windows
    // both bounds meet and nothing is erased.
    mapWindowSources.erase(mapWindowSources.lower_bound(first), mapWindowSources.lower_bound(first + kWindowsPerGroup));
    return 1;
}

int CMatrixManager::UpdateWindowSource(int source, int windowId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto [it, added] = mapWindowSources.insert_or_assign(windowId, source);
    return added ? 0 : 1;
}

int CMatrixManager::RemoveWindowSource(int windowId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return mapWindowSources.erase(windowId) ? 1 : 0;
}

int CMatrixManager::WindowSource(int windowId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = mapWindowSources.find(windowId);
    return it == mapWindowSources.end() ? -1 : it->second;
}
