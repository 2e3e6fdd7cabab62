/*
 * Remembers the settings file's path and counts the loads in one shared store.
 */
#include "matrix/MatrixTemplateStore.h"

CMatrixTemplateStore& CMatrixTemplateStore::GetInstance()
{
    static CMatrixTemplateStore* store = new CMatrixTemplateStore;
    return *store;
}

void CMatrixTemplateStore::Load(const QString& path)
{
    m_strPath = path;
    ++m_nLoads;
}
