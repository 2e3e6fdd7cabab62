// Switching a matrix input to one of the matrix outputs cabled into the processor, and choosing
// that output.
#include "matrix/MatrixManager.h"

#include "app/Log.h"

#include <algorithm>

namespace {

constexpr int kMaxMatrixId = 6;

int ProcessorInputOfKey(int key)
{
    return (key >> 8) & 255;
}

}  // namespace

int CMatrixManager::FindFreeBoundOutput(int matrixId, int, int* outOutput, int* outProcessorInput,
                                        int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto shown = [this](int processorInput) {
        return std::any_of(mapWindowSources.begin(), mapWindowSources.end(),
                           [processorInput](const auto& w) { return w.second == processorInput; });
    };
    const std::pair<const int, tagMatrixWiring>* lowest = nullptr;
    for (const auto& entry : mapWiring) {
        if (entry.second.nMatrixId != matrixId)
            continue;
        const int p = ProcessorInputOfKey(entry.first);
        if (!shown(p)) {
            *outOutput = entry.second.nMatrixOutput;
            *outProcessorInput = p;
            *outSub = entry.first & 255;
            return 1;
        }
        if (!lowest || p < ProcessorInputOfKey(lowest->first))
            lowest = &entry;
    }
    if (!lowest)
        return -1;
    *outOutput = lowest->second.nMatrixOutput;
    *outProcessorInput = ProcessorInputOfKey(lowest->first);
    *outSub = (lowest->first & 255) > 0 ? 1 : 0;
    return 0;
}

int CMatrixManager::NextBoundOutput(int matrixId)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::vector<int> outputs;
    for (const auto& [key, wiring] : mapWiring) {
        if (wiring.nMatrixId == matrixId)
            outputs.push_back(wiring.nMatrixOutput);
    }
    if (outputs.empty())
        return 0;
    const int n = static_cast<int>(outputs.size());
    const int k = nRoundRobin % n;
    nRoundRobin = k + 1;
    return outputs[k];
}

int CMatrixManager::FindControllerInput(int matrixId, int matrixOutput, int* outProcessorInput, int* outSub) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const auto& [key, wiring] : mapWiring) {
        if (wiring.nMatrixId == matrixId && wiring.nMatrixOutput == matrixOutput) {
            *outProcessorInput = ProcessorInputOfKey(key);
            *outSub = key & 255;
            return 1;
        }
    }
    return 0;
}

int CMatrixManager::SwitchChannel(int matrixId, int input, int output)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (matrixId < 1 || matrixId > kMaxMatrixId || output < 1)
        return 0;
    WriteLog(GetLogDir(), 0, "矩阵通道切换 MatrixId =%d [%d ==> %d]", matrixId, input, output);
    if (m_switchDriver)
        m_switchDriver(matrixId, input, output);
    mapRoutes[matrixId][output] = input;
    return 1;
}
