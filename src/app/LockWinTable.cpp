#include "app/LockWinTable.h"

#include <algorithm>

namespace {

bool IsGroup(int group)
{
    return group >= 0 && group < CLockWinTable::kGroups;
}

}  // namespace

void CLockWinTable::SetStatus(int group, int key, int status)
{
    if (!IsGroup(group))
        return;
    std::vector<LockPair>& pairs = m_groups[group];
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const LockPair& p) { return p.nWindowKey == key; });
    if (it != pairs.end())
        it->nStatus = status;
    else
        pairs.push_back({key, status});
}

void CLockWinTable::Clear()
{
    for (std::vector<LockPair>& pairs : m_groups)
        pairs.clear();
}

int CLockWinTable::GetCount(int group) const
{
    return IsGroup(group) ? static_cast<int>(m_groups[group].size()) : 0;
}

bool CLockWinTable::GetAt(int group, int n, LockPair* out) const
{
    if (!IsGroup(group) || n < 0 || n >= GetCount(group) || !out)
        return false;
    *out = m_groups[group][static_cast<size_t>(n)];
    return true;
}
