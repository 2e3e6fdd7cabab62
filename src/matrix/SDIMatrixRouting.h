#pragma once
// The SDI matrix's routes as the processor last reported them: its input and output counts and,
// for each input, the outputs it feeds. User-interface thread only.

#include "devices/contrl/ContrlTypes.h"

#include <map>
#include <vector>

class CSDIMatrixRouting {
public:
    static CSDIMatrixRouting& GetInstance();

    // Takes the counts and the (input, output) pairs; pairs naming a port outside the counts are
    // left out.
    void Rebuild(int inputs, int outputs, const std::vector<_SDI_MATRIX_ITEM>& pairs);

    int InputCount() const { return m_nInputs; }
    int OutputCount() const { return m_nOutputs; }
    // The outputs the input feeds, ascending; empty for an input that feeds none.
    std::vector<int> OutputsOf(int input) const;

private:
    int m_nInputs = 0;
    int m_nOutputs = 0;
    std::map<int, std::vector<int>> m_mapRoutes;
};
