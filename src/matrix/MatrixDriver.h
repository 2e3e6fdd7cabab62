#pragma once
// The drivers a matrix switch goes through. The matrix manager picks one per matrix: the matrix
// processors of types 7 (SDI) and 8 (MIX) on library links of their own, an outside maker's
// protocol in the device plug-in library, or the operator's command templates. Tests put a
// recording driver in the program's place (tests/support/MatrixDriverFake.h).

#include "app/DeviceList.h"
#include "devices/deviceex/DeviceExTypes.h"

#include <optional>

// Where the program reaches its current controller; none when no controller is current. A MIX
// matrix processor at that address is the mixed matrix the program is connected to. The list it
// comes from is the user-interface thread's, rewritten when the operator connects or saves the
// communication settings: a worker is given it when it starts.
using ControllerAddress = std::optional<tagControllerInfo>;
// The current controller's, read on the user-interface thread.
ControllerAddress CurrentControllerAddress();

class IMatrixDriver {
public:
    virtual ~IMatrixDriver() = default;

    // The device plug-in library (MATRIX_SwitchChannel, MATRIX_CloseChannel,
    // MATRIX_CloseAllChannel): 1 when the matrix took the command.
    virtual int PluginSwitch(int nProtocol, int nMatrixId, int nInput, int nOutput) = 0;
    virtual int PluginClose(int nProtocol, int nMatrixId, int nOutput) = 0;
    virtual int PluginCloseAll(int nProtocol, int nMatrixId) = 0;

    // The operator's command templates (CAsciiMatrixProtocol); nothing comes back.
    virtual void AsciiSwitch(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nInput,
                             int nOutput) = 0;
    virtual void AsciiClose(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nOutput) = 0;
    virtual void AsciiCloseAll(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin) = 0;

    // The link of a matrix processor (by the record's type): nonzero when it is open, or when the
    // switch was taken. A switch is told where the program reaches its current controller, as
    // its caller knows it.
    virtual int ProcessorConnect(const tagMatrixInfo& matrix) = 0;
    virtual int ProcessorSwitch(const tagMatrixInfo& matrix, int nInput, int nOutput,
                                const ControllerAddress& controller) = 0;

    // Matrix scenes. The plug-in only writes the command bytes of a scene call or save into the
    // buffer (MATRIX_CallSceneCallbackData, MATRIX_SaveSceneCallbackData; *pLength the buffer's
    // size on entry, the count on return); the caller sends them out of the processor's serial
    // loop-out (HT_Passthough) or over the matrix's own link (the template sender's road).
    virtual int PluginSceneData(bool bSave, int nMatrixId, int nScene, unsigned char* pBuffer, int* pLength) = 0;
    virtual void Passthrough(const unsigned char* pData, int nLength) = 0;
    virtual void SendOverLink(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength) = 0;
    virtual void AsciiCallScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) = 0;
    virtual void AsciiSaveScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) = 0;
};

// The program's drivers.
IMatrixDriver& ProgramMatrixDriver();
