/*
 * Answers layout queries by copying out of a table indexed by the matrix number less one; a query
 * that returns 0 leaves the caller's output as it was.
 */
#include "matrix/MatrixSceneStore.h"

CMatrixSceneStore& CMatrixSceneStore::GetInstance()
{
    static CMatrixSceneStore store;
    return store;
}

int CMatrixSceneStore::GetLayouts(int matrix, LayoutMap& out) const
{
    if (matrix < 1 || matrix > kMatrices)
        return 0;
    out = m_layouts[matrix - 1];
    return 1;
}

int CMatrixSceneStore::FindLayout(int matrix, int layoutId, std::map<int, std::pair<int, int>>& outChannels) const
{
    if (matrix < 1 || matrix > kMatrices)
        return 0;
    const auto found = m_layouts[matrix - 1].find(layoutId);
    if (found == m_layouts[matrix - 1].end())
        return 0;
    outChannels = found->second.mapChannels;
    return 1;
}
