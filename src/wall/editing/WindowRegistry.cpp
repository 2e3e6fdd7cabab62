/*
 * Keeps one process-wide list of window numbers, created on first request, and removes one
 * matching entry per erase, leaving later duplicates.
 */
#include "wall/editing/WindowRegistry.h"

#include <algorithm>

CWindowRegistry* CWindowRegistry::GetInstance()
{
    static CWindowRegistry registry;
    return &registry;
}

bool CWindowRegistry::EraseWindowNumber(int number)
{
    const auto it = std::find(m_vecWindowNumbers.begin(), m_vecWindowNumbers.end(), number);
    if (it == m_vecWindowNumbers.end())
        return false;
    m_vecWindowNumbers.erase(it);
    return true;
}
