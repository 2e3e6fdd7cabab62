/*
 * Keeps a camera's ids free of duplicates; removing an id that is not held changes nothing.
 */
#include "cameras/GenCamera.h"

#include <algorithm>

void CGenCamera::AddId(int id)
{
    if (!HasId(id))
        m_vecIds.push_back(id);
}

bool CGenCamera::HasId(int id) const
{
    return std::find(m_vecIds.begin(), m_vecIds.end(), id) != m_vecIds.end();
}

void CGenCamera::RemoveId(int id)
{
    m_vecIds.erase(std::remove(m_vecIds.begin(), m_vecIds.end(), id), m_vecIds.end());
}
