// What the matrix manager knows of the routes to the processor's inputs and of the matrices'
// names.
#include "matrix/MatrixManager.h"

#include "app/FixedText.h"

// An unwired processor input returns 0 and leaves the out parameters untouched. A wired one
// without a route also returns 0, but fills in matrix and output, with input 0. With processor
// input 1 wired to output 5 of matrix 2 and mapRoutes[2][5] = 12, the result is 1 with matrix 2,
// input 12, output 5.
int CMatrixManager::GetRouteOfControllerInput(int processorInput, int subInput, int* outMatrixId,
                                              int* outMatrixInput, int* outMatrixOutput) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto wired = mapWiring.find(WiringKey(processorInput, subInput));
    if (wired == mapWiring.end())
        return 0;
    int input = 0;
    const auto routes = mapRoutes.find(wired->second.nMatrixId);
    if (routes != mapRoutes.end()) {
        const auto route = routes->second.find(wired->second.nMatrixOutput);
        if (route != routes->second.end())
            input = route->second;
    }
    if (outMatrixId)
        *outMatrixId = wired->second.nMatrixId;
    if (outMatrixOutput)
        *outMatrixOutput = wired->second.nMatrixOutput;
    if (outMatrixInput)
        *outMatrixInput = input;
    return input > 0 ? 1 : 0;
}

// On 0 the caller's strings keep their old text. On 1 a name may still be empty, when the matrix
// or its channel has no entry in the name table. The nested route lookup takes m_lock again, which
// works because the mutex is recursive.
int CMatrixManager::GetInputLabel(int processorInput, int subInput, int language, QString& matrixName,
                                  int* outMatrixInput, QString& channelName) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    int matrix = 0;
    int input = 0;
    int output = 0;
    if (!GetRouteOfControllerInput(processorInput, subInput, &matrix, &input, &output))
        return 0;
    matrixName.clear();
    channelName.clear();
    const auto names = mapMatrixNames.find(matrix);
    if (names != mapMatrixNames.end()) {
        matrixName = FixedText(names->second.szName);
        const auto channel = names->second.mapChannelNames.find(input);
        if (channel != names->second.mapChannelNames.end())
            channelName = channel->second.Text(language);
    }
    if (outMatrixInput)
        *outMatrixInput = input;
    return 1;
}
