/*
 * Stands in for the device library: switching, closing, scene and screen commands are written to a
 * list that a test can read back, while matrix and screen records live in memory and can be read
 * and replaced. The constructor registers the object as the backend and the destructor hands back
 * the one it displaced, so nested fakes have to end in reverse order. Recorded calls pass through
 * Record, and one mutex guards both the list and the records.
 */
#include "support/DeviceExFake.h"

#include "devices/deviceex/DeviceExStore.h"
#include "devices/deviceex/DeviceExWire.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

DeviceExFake::DeviceExFake() : m_matrices(deviceex::FreshRecords().matrices)
{
    m_replaced = deviceex::SetBackend(this);
}

DeviceExFake::~DeviceExFake()
{
    deviceex::SetBackend(m_replaced);
}

std::vector<DeviceExFake::Call> DeviceExFake::Calls() const
{
    // The copy is made under the lock, so a test can walk it while other threads go on recording.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

void DeviceExFake::SetMatrix(const tagMatrixInfo& info)
{
    Modify(info);
}

// The parameter hides the member of the same name, which lets SceneData answer with its own 1 or
// 0.
int DeviceExFake::Record(Call call, int result)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(std::move(call));
    return result;
}

int DeviceExFake::GetFactoryRes(std::vector<tagMatrixFactoryRes>& factories)
{
    std::lock_guard<std::mutex> guard(m_lock);
    factories.assign(1, tagMatrixFactoryRes());
    factories[0].vecMatrix = m_matrices;
    return 1;
}

int DeviceExFake::Modify(const tagMatrixInfo& info)
{
    // Records are replaced, not added: an unknown id gives 0 and leaves the list unchanged, which
    // SetMatrix does not report.
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = std::find_if(m_matrices.begin(), m_matrices.end(),
                                 [&info](const tagMatrixInfo& m) { return m.nMatrixId == info.nMatrixId; });
    if (it == m_matrices.end())
        return 0;
    *it = info;
    return 1;
}

int DeviceExFake::SwitchChannel(int protocol, int matrixId, int input, int output)
{
    return Record({"MATRIX_SwitchChannel", {protocol, matrixId, input, output}, {}}, result);
}

int DeviceExFake::CloseChannel(int protocol, int matrixId, int output)
{
    return Record({"MATRIX_CloseChannel", {protocol, matrixId, output}, {}}, result);
}

int DeviceExFake::CloseAllChannel(int protocol, int matrixId)
{
    return Record({"MATRIX_CloseAllChannel", {protocol, matrixId}, {}}, result);
}

int DeviceExFake::SceneData(bool save, int matrixId, int scene, unsigned char* buffer, int* length)
{
    tagMatrixInfo record;
    {
        // The lock ends with this block because Record takes it again below, and one thread must
        // not lock a std::mutex twice.
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = std::find_if(m_matrices.begin(), m_matrices.end(),
                                     [matrixId](const tagMatrixInfo& m) { return m.nMatrixId == matrixId; });
        if (it != m_matrices.end() && it->bEnable)
            record = *it;
    }
    const std::string bytes = deviceex::wire::Scene(record.nProtocol, record.nAddress, scene, save);
    // With 8 command bytes and *length 4 the call gives 0 and leaves buffer and *length alone;
    // with *length 8 or more the bytes are copied and *length becomes 8. The bytes are recorded
    // either way.
    const bool fits = record.bEnable && buffer && length && *length >= static_cast<int>(bytes.size());
    if (fits) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        *length = static_cast<int>(bytes.size());
    }
    return Record({save ? "MATRIX_SaveSceneCallbackData" : "MATRIX_CallSceneCallbackData", {matrixId, scene}, bytes},
                  fits ? 1 : 0);
}

int DeviceExFake::GetScreenDeviceConfig(int group, tagScreenDeviceConfig* config)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Groups count from 1 and the array from 0, so group 4 reads m_screens[3].
    if (group < 1 || group > 4 || !config)
        return 0;
    *config = m_screens[group - 1];
    return 1;
}

int DeviceExFake::ModifyScreen(int group, const tagScreenDeviceConfig& config)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (group < 1 || group > 4)
        return 0;
    m_screens[group - 1] = config;
    return 1;
}

int DeviceExFake::SendRawData(int wall, int protocol, const unsigned char* data, int count)
{
    // Null data or a count of 0 or less is recorded as empty bytes; a negative count would
    // otherwise turn into a huge string size.
    const std::string bytes = data && count > 0 ? std::string(reinterpret_cast<const char*>(data), count) : std::string();
    return Record({"SCREENWALL_SendRawData", {wall, protocol}, bytes}, result);
}

int DeviceExFake::ControlPowerAll(int group, int protocol, int on, const unsigned char* data, int length)
{
    const std::string bytes = data && length > 0 ? std::string(reinterpret_cast<const char*>(data), length) : std::string();
    return Record({"SCREENWALL_ControlPowerAll", {group, protocol, on}, bytes}, result);
}

int DeviceExFake::SelectInput(int group, int protocol, int input)
{
    return Record({"SCREENWALL_SelectInput", {group, protocol, input}, {}}, result);
}

namespace {

// Wall 1, protocol 2, a range of seven ints and last 9 give ten numbers: 1, 2, the seven, 9. A
// null range leaves just 1, 2, 9, so last is best read from the end.
std::vector<int> RangeArgs(int wall, int protocol, const int* range, int last)
{
    std::vector<int> args{wall, protocol};
    if (range)
        args.insert(args.end(), range, range + 7);
    args.push_back(last);
    return args;
}

}  // namespace

int DeviceExFake::GeneralControls(int wall, int protocol, const int* range, int command)
{
    return Record({"SCREENWALL_GeneralControls", RangeArgs(wall, protocol, range, command), {}}, result);
}

int DeviceExFake::ScreenScene(bool save, int wall, int protocol, const int* range, int scene)
{
    return Record({save ? "SCREENWALL_SaveScene" : "SCREENWALL_CallScene", RangeArgs(wall, protocol, range, scene), {}},
                  result);
}

}  // namespace testsupport
