/*
 * Carries out each driver call by handing its arguments on unchanged to one of three places: the
 * plug-in library's MATRIX_ functions, the CAsciiMatrixProtocol singleton, or a processor link
 * picked by the record's type. Passthrough alone goes to the device behind a global handle. The
 * driver holds no state and does not choose between the roads, so the caller must have picked the
 * right call for the matrix. The controller's address is likewise read apart from the switch and
 * passed in.
 */
#include "matrix/MatrixDriver.h"

#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "matrix/MatrixProcessorLink.h"

namespace {

class CProgramMatrixDriver : public IMatrixDriver {
public:
    int PluginSwitch(int nProtocol, int nMatrixId, int nInput, int nOutput) override
    {
        return MATRIX_SwitchChannel(nProtocol, nMatrixId, nInput, nOutput);
    }
    // The plug-in is told the matrix to close, as for a switch.
    int PluginClose(int nProtocol, int nMatrixId, int nOutput) override
    {
        return MATRIX_CloseChannel(nProtocol, nMatrixId, nOutput);
    }
    int PluginCloseAll(int nProtocol, int nMatrixId) override { return MATRIX_CloseAllChannel(nProtocol, nMatrixId); }

    void AsciiSwitch(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nInput, int nOutput) override
    {
        CAsciiMatrixProtocol::GetInstance().AsciiSwitchChannel(matrix, bLoopThrough, bUsePlugin, nInput, nOutput);
    }
    void AsciiClose(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nOutput) override
    {
        CAsciiMatrixProtocol::GetInstance().AsciiCloseChannel(matrix, bLoopThrough, bUsePlugin, nOutput);
    }
    void AsciiCloseAll(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin) override
    {
        CAsciiMatrixProtocol::GetInstance().AsciiCloseAllChannel(matrix, bLoopThrough, bUsePlugin);
    }

    int ProcessorConnect(const tagMatrixInfo& matrix) override { return LinkOf(matrix).Connect(matrix); }
    int ProcessorSwitch(const tagMatrixInfo& matrix, int nInput, int nOutput,
                        const ControllerAddress& controller) override
    {
        return LinkOf(matrix).Switch(nInput, nOutput, controller);
    }

    int PluginSceneData(bool bSave, int nMatrixId, int nScene, unsigned char* pBuffer, int* pLength) override
    {
        // The library takes the matrix id twice here. Since *pLength comes back as the count, a
        // caller that reuses the variable must set it to the buffer's size again before the next
        // call.
        return bSave ? MATRIX_SaveSceneCallbackData(nMatrixId, nMatrixId, nScene, pBuffer, pLength)
                     : MATRIX_CallSceneCallbackData(nMatrixId, nMatrixId, nScene, pBuffer, pLength);
    }
    void Passthrough(const unsigned char* pData, int nLength) override
    {
        // The handle is read at the moment of the call and names no matrix, so the bytes go to
        // whatever device it stands for then.
        HT_Passthough(g_lDeviceHandle, pData, nLength);
    }
    void SendOverLink(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength) override
    {
        CAsciiMatrixProtocol::GetInstance().SendBytes(matrix, pData, nLength);
    }
    void AsciiCallScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override
    {
        CAsciiMatrixProtocol::GetInstance().AsciiCallScene(matrix, bLoopThrough, bUsePlugin, nScene);
    }
    void AsciiSaveScene(const tagMatrixInfo& matrix, int bLoopThrough, int bUsePlugin, int nScene) override
    {
        CAsciiMatrixProtocol::GetInstance().AsciiSaveScene(matrix, bLoopThrough, bUsePlugin, nScene);
    }

private:
    // Type 7 is the SDI matrix processor, type 8 the MIX one.
    static CMatrixProcessorLink& LinkOf(const tagMatrixInfo& matrix)
    {
        // Any type other than 7 ends on the second link, so callers must let only types 7 and 8
        // get here.
        if (matrix.nMatrixType == 7)
            return CSdiMatrixLink::GetInstance();
        return CKorvath500MatrixLink::GetInstance();
    }
};

}  // namespace

ControllerAddress CurrentControllerAddress()
{
    tagControllerInfo controller;
    // On failure the unfilled record is dropped, so callers test the optional and not its fields.
    if (!CDeviceList::GetInstance().GetCurrentDevice(&controller))
        return std::nullopt;
    // The caller gets a copy, which stays as it is when the list is rewritten later.
    return controller;
}

IMatrixDriver& ProgramMatrixDriver()
{
    static CProgramMatrixDriver driver;
    return driver;
}
