#pragma once
// What the MATRIX_ and SCREENWALL_ calls do. The library's own backend keeps the records file
// and speaks to the devices; a test may put a recording one in its place
// (tests/support/DeviceExFake.h), so that code which drives matrices is tested without them.

#include "devices/deviceex/DeviceExTypes.h"

#include <vector>

namespace deviceex {

class IBackend {
public:
    virtual ~IBackend() = default;
    virtual int GetFactoryRes(std::vector<tagMatrixFactoryRes>& factories) = 0;
    virtual int Modify(const tagMatrixInfo& info) = 0;
    virtual int SwitchChannel(int protocol, int matrixId, int input, int output) = 0;
    virtual int CloseChannel(int protocol, int matrixId, int output) = 0;
    virtual int CloseAllChannel(int protocol, int matrixId) = 0;
    virtual int SceneData(bool save, int matrixId, int scene, unsigned char* buffer, int* length) = 0;
    virtual int GetScreenDeviceConfig(int group, tagScreenDeviceConfig* config) = 0;
    virtual int ModifyScreen(int group, const tagScreenDeviceConfig& config) = 0;
    virtual int SendRawData(int wall, int protocol, const unsigned char* data, int count) = 0;
    virtual int ControlPowerAll(int group, int protocol, int on, const unsigned char* data, int length) = 0;
    virtual int SelectInput(int group, int protocol, int input) = 0;
    // range: the seven ints of the screen-range record.
    virtual int GeneralControls(int wall, int protocol, const int* range, int command) = 0;
    virtual int ScreenScene(bool save, int wall, int protocol, const int* range, int scene) = 0;
};

// Puts a backend in place of the library's own for the calls that follow (null: the library's
// own again); returns the one it replaces. Set it while no call runs.
IBackend* SetBackend(IBackend* backend);

// The limits of one exchange with a device; values below 1 ms are raised to 1.
struct Timeouts {
    int nConnectMs = 2000;
    int nSendMs = 1000;
    int nReceiveMs = 1000;  // a matrix's answer
};
void SetTimeouts(const Timeouts& timeouts);
Timeouts GetTimeouts();

}  // namespace deviceex
