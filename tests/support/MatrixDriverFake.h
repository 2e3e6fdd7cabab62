#pragma once
// The matrix drivers in memory: every call the matrix manager makes, in order, and the results
// the plug-in and the matrix processors give. Switching and routing are tested with it without
// devices.

#include "matrix/MatrixDriver.h"

class CMatrixManager;

#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace testsupport {

class MatrixDriverFake : public IMatrixDriver {
public:
    struct Call {
        std::string name;       // "PluginSwitch", "AsciiClose", "ProcessorConnect", ...
        std::vector<int> args;  // its numbers; for the template and processor calls the matrix
                                // id first, then the flags (templates) and the channels
        std::string bytes;      // what a scene call sent (Passthrough, SendOverLink)
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> Calls() const;
    void Forget();
    // The (matrix, input, output) of every switch, whatever its driver.
    std::vector<std::tuple<int, int, int>> Switches() const;

    int pluginResult = 1;
    int connectResult = 1;
    int switchResult = 1;
    // The command bytes the plug-in gives for a scene; none ("") gives a length of 0.
    std::string sceneBytes = "scene";
    // Called inside every call, with the lock of the fake not held (tests of overlapping calls).
    std::function<void()> during;

    int PluginSwitch(int nProtocol, int nMatrixId, int nInput, int nOutput) override;
    int PluginClose(int nProtocol, int nMatrixId, int nOutput) override;
    int PluginCloseAll(int nProtocol, int nMatrixId) override;
    void AsciiSwitch(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nInput, int nOutput) override;
    void AsciiClose(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nOutput) override;
    void AsciiCloseAll(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin) override;
    int ProcessorConnect(const tagMatrixInfo& matrix) override;
    int ProcessorSwitch(const tagMatrixInfo& matrix, int nInput, int nOutput,
                        const ControllerAddress& controller) override;
    int PluginSceneData(bool bSave, int nMatrixId, int nScene, unsigned char* pBuffer, int* pLength) override;
    void Passthrough(const unsigned char* pData, int nLength) override;
    void SendOverLink(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength) override;
    void AsciiCallScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override;
    void AsciiSaveScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override;

private:
    int Record(Call call, int result);

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
};

// Makes the manager's only device record: the id in use with that many outputs, driven by the
// plug-in (what a test without the plug-in library's records needs before it switches).
void UsePluginMatrix(CMatrixManager& manager, int matrixId, int outputs);

}  // namespace testsupport
