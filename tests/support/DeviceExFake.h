#pragma once
// The device plug-in library in memory for a test's life: the records as the library keeps
// them, every device call in order, and the result the device calls give. Code that drives
// matrices and display walls is tested with it without devices.

#include "devices/deviceex/DeviceExBackend.h"

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class DeviceExFake : public deviceex::IBackend {
public:
    // Takes the library's place until it is destroyed.
    DeviceExFake();
    ~DeviceExFake() override;
    DeviceExFake(const DeviceExFake&) = delete;
    DeviceExFake& operator=(const DeviceExFake&) = delete;

    struct Call {
        std::string name;       // the library function, "MATRIX_SwitchChannel"
        std::vector<int> args;  // its numbers in order
        std::string bytes;      // what it carried (raw screen data, scene commands)
    };
    std::vector<Call> Calls() const;
    // Puts a matrix record in place of the one with its id.
    void SetMatrix(const tagMatrixInfo& info);

    // What switch, close, raw sends and screen calls give back.
    int result = 1;

    int GetFactoryRes(std::vector<tagMatrixFactoryRes>& factories) override;
    int Modify(const tagMatrixInfo& info) override;
    int SwitchChannel(int protocol, int matrixId, int input, int output) override;
    int CloseChannel(int protocol, int matrixId, int output) override;
    int CloseAllChannel(int protocol, int matrixId) override;
    int SceneData(bool save, int matrixId, int scene, unsigned char* buffer, int* length) override;
    int GetScreenDeviceConfig(int group, tagScreenDeviceConfig* config) override;
    int ModifyScreen(int group, const tagScreenDeviceConfig& config) override;
    int SendRawData(int wall, int protocol, const unsigned char* data, int count) override;
    int ControlPowerAll(int group, int protocol, int on, const unsigned char* data, int length) override;
    int SelectInput(int group, int protocol, int input) override;
    // Recorded as the wall, the protocol, the seven range ints and the command or scene.
    int GeneralControls(int wall, int protocol, const int* range, int command) override;
    int ScreenScene(bool save, int wall, int protocol, const int* range, int scene) override;

private:
    int Record(Call call, int result);

    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::vector<tagMatrixInfo> m_matrices;
    std::array<tagScreenDeviceConfig, 4> m_screens{};
    deviceex::IBackend* m_replaced = nullptr;
};

}  // namespace testsupport
