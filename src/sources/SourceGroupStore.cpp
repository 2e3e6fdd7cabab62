#include "sources/SourceGroupStore.h"

CSourceGroupStore& CSourceGroupStore::GetInstance()
{
    static CSourceGroupStore store;
    return store;
}

void CSourceGroupStore::Load(const QString& path)
{
    m_strPath = path;
    ++m_nLoads;
}
