#include "matrix/SDIMatrixRouting.h"

#include <algorithm>

CSDIMatrixRouting& CSDIMatrixRouting::GetInstance()
{
    static CSDIMatrixRouting routing;
    return routing;
}

void CSDIMatrixRouting::Rebuild(int inputs, int outputs, const std::vector<_SDI_MATRIX_ITEM>& pairs)
{
    m_nInputs = std::max(inputs, 0);
    m_nOutputs = std::max(outputs, 0);
    m_mapRoutes.clear();
    for (const _SDI_MATRIX_ITEM& pair : pairs) {
        if (pair.nInput < 1 || pair.nInput > m_nInputs || pair.nOutput < 1 || pair.nOutput > m_nOutputs)
            continue;
        m_mapRoutes[pair.nInput].push_back(pair.nOutput);
    }
    for (auto& [input, outs] : m_mapRoutes)
        std::sort(outs.begin(), outs.end());
}

std::vector<int> CSDIMatrixRouting::OutputsOf(int input) const
{
    const auto it = m_mapRoutes.find(input);
    return it == m_mapRoutes.end() ? std::vector<int>() : it->second;
}
