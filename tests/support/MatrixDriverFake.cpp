/*
 * Notes each driver call with its numbers and bytes and answers with results the test has set, so
 * that matrix switching can be checked without devices. The overrides hand their arguments to
 * Record, which runs the test's hook and then appends to the list under the mutex. Calls, Forget
 * and Switches read or clear that list. The order of the numbers differs between the drivers, and
 * Switches depends on it. UsePluginMatrix prepares a manager with a single matrix for such tests.
 */
#include "support/MatrixDriverFake.h"

#include "matrix/MatrixManager.h"

#include <algorithm>

namespace testsupport {

std::vector<MatrixDriverFake::Call> MatrixDriverFake::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void MatrixDriverFake::Forget()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.clear();
}

// Brings the three argument layouts to (matrix, input, output). PluginSwitch with {5, 2, 7, 9} has
// the protocol first and gives (2, 7, 9); AsciiSwitch with {2, 0, 1, 7, 9} has two flags in the
// middle and gives the same. Closes and scene calls are left out. A change to the numbers an
// override records must be matched here.
std::vector<std::tuple<int, int, int>> MatrixDriverFake::Switches() const
{
    std::vector<std::tuple<int, int, int>> out;
    for (const Call& c : Calls()) {
        if (c.name == "PluginSwitch")
            out.emplace_back(c.args[1], c.args[2], c.args[3]);
        else if (c.name == "AsciiSwitch")
            out.emplace_back(c.args[0], c.args[3], c.args[4]);
        else if (c.name == "ProcessorSwitch")
            out.emplace_back(c.args[0], c.args[1], c.args[2]);
    }
    return out;
}

int MatrixDriverFake::Record(Call call, int result)
{
    // The hook runs before the lock is taken, so it may call Calls or the driver itself. A driver
    // call made inside it is listed ahead of the outer one and runs the hook again, so such a hook
    // must stop its own recursion.
    if (during)
        during();
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(call));
    return result;
}

int MatrixDriverFake::PluginSwitch(int nProtocol, int nMatrixId, int nInput, int nOutput)
{
    return Record({"PluginSwitch", {nProtocol, nMatrixId, nInput, nOutput}}, pluginResult);
}

int MatrixDriverFake::PluginClose(int nProtocol, int nMatrixId, int nOutput)
{
    return Record({"PluginClose", {nProtocol, nMatrixId, nOutput}}, pluginResult);
}

int MatrixDriverFake::PluginCloseAll(int nProtocol, int nMatrixId)
{
    return Record({"PluginCloseAll", {nProtocol, nMatrixId}}, pluginResult);
}

void MatrixDriverFake::AsciiSwitch(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nInput,
                                   int nOutput)
{
    Record({"AsciiSwitch", {matrix.nMatrixId, bLoopThrough, bUsePlugin, nInput, nOutput}}, 0);
}

void MatrixDriverFake::AsciiClose(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nOutput)
{
    Record({"AsciiClose", {matrix.nMatrixId, bLoopThrough, bUsePlugin, nOutput}}, 0);
}

void MatrixDriverFake::AsciiCloseAll(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin)
{
    Record({"AsciiCloseAll", {matrix.nMatrixId, bLoopThrough, bUsePlugin}}, 0);
}

int MatrixDriverFake::ProcessorConnect(const tagMatrixInfo& matrix)
{
    return Record({"ProcessorConnect", {matrix.nMatrixId}}, connectResult);
}

int MatrixDriverFake::ProcessorSwitch(const tagMatrixInfo& matrix, int nInput, int nOutput, const ControllerAddress&)
{
    return Record({"ProcessorSwitch", {matrix.nMatrixId, nInput, nOutput}}, switchResult);
}

// The size the caller offered and whether its buffer came zeroed are recorded with the call.
int MatrixDriverFake::PluginSceneData(bool bSave, int nMatrixId, int nScene, unsigned char* pBuffer, int* pLength)
{
    // The offered size is read now because *pLength is overwritten below, and the buffer is
    // checked for zeros before the scene bytes go into it.
    const int offered = *pLength;
    int zeroed = 1;
    for (int i = 0; i < offered; ++i)
        zeroed = zeroed && pBuffer[i] == 0;
    const int result = Record({"PluginSceneData", {bSave ? 1 : 0, nMatrixId, nScene, offered, zeroed}}, pluginResult);
    std::copy(sceneBytes.begin(), sceneBytes.end(), pBuffer);
    *pLength = static_cast<int>(sceneBytes.size());
    return result;
}

void MatrixDriverFake::Passthrough(const unsigned char* pData, int nLength)
{
    Record({"Passthrough", {nLength}, std::string(reinterpret_cast<const char*>(pData), nLength)}, 0);
}

void MatrixDriverFake::SendOverLink(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength)
{
    Record({"SendOverLink", {matrix.nMatrixId, nLength}, std::string(reinterpret_cast<const char*>(pData), nLength)},
           0);
}

void MatrixDriverFake::AsciiCallScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene)
{
    Record({"AsciiCallScene", {matrix.nMatrixId, bLoopThrough, bUsePlugin, nScene}}, 0);
}

void MatrixDriverFake::AsciiSaveScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene)
{
    Record({"AsciiSaveScene", {matrix.nMatrixId, bLoopThrough, bUsePlugin, nScene}}, 0);
}

void UsePluginMatrix(CMatrixManager& manager, int matrixId, int outputs)
{
    tagMatrixInfo m;
    m.nMatrixId = matrixId;
    m.bEnable = 1;
    m.nOutputCount = outputs;
    // Assigning drops the factories the manager held, so this matrix is the only one left; link
    // flags of other ids stay as they were.
    manager.vecFactories.assign(1, tagMatrixFactoryRes());
    manager.vecFactories[0].vecMatrix.push_back(m);
    manager.mapLinkFlags[matrixId] = {0, 1};
}

}  // namespace testsupport
