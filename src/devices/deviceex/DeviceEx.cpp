/*
 * Carries matrix switcher and display wall calls from the exported functions to the devices. The
 * MATRIX_ calls and the SCREENWALL_ device calls go to the current backend, by default a
 * LibraryBackend that reads the stored records, checks the arguments and builds a command with
 * deviceex::wire. The command then leaves one of two ways: a record with bLoopThrough equal to 1
 * hands it to the registered screen callback, any other record sends it over the link it
 * describes. The loop-out way needs SCREENWALL_SetScreenCallBack beforehand, or the call gives 0.
 * In the library backend 1 is success and 0 is failure. Callback, timeouts, controller and backend
 * pointer are process-wide state, each behind a mutex or an atomic.
 */
#include "devices/deviceex/DeviceEx.h"

#include "devices/deviceex/DeviceExBackend.h"
#include "devices/deviceex/DeviceExLink.h"
#include "devices/deviceex/DeviceExStore.h"
#include "devices/deviceex/DeviceExWire.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

using deviceex::LinkAddress;
using deviceex::Records;

// Both ends are allowed: protocols 1 to 50 pass, 0 and 51 are refused before a record is looked
// up.
constexpr int kFirstProtocol = 1;
constexpr int kLastProtocol = 50;
constexpr int kScreenGroups = 4;
// Largest buffer size SceneData accepts from its caller; a larger figure is refused, not cut down.
constexpr int kMaxSceneBytes = 1024;
// One raw screen frame; anything larger is no screen command.
constexpr int kMaxRawBytes = 64 * 1024;
// The data block of one power call.
constexpr int kMaxCallData = 256;
// The controls of the range calls besides the input codes 0..21.
constexpr int kLastInputCode = 21;
// The codes 22 and 23 between the inputs and these two belong to no known control, so
// GeneralControls refuses them.
constexpr int kPowerOnControl = 24;
constexpr int kPowerOffControl = 25;
// The display memories a wall keeps.
constexpr int kLastScene = 256;

std::atomic<int> g_controller{0};

// The lock covers owner and function together, so a reader never sees the owner of one
// registration beside the function of another.
struct ScreenCallback {
    std::mutex lock;
    void* pOwner = nullptr;
    SCREENWALL_SCREEN_CALLBACK pfn = nullptr;
};

ScreenCallback& Callback()
{
    // Built on first use, so a registration made while other static objects are still being
    // constructed finds a ready mutex.
    static ScreenCallback callback;
    return callback;
}

std::mutex g_timeoutLock;
deviceex::Timeouts g_timeouts;

// The matrix record in use with that id.
bool FindMatrix(int matrixId, tagMatrixInfo* out)
{
    // Records are asked for on every call rather than kept here, so no copy in this function can
    // go stale after a Modify.
    Records records;
    if (!deviceex::LoadRecords(&records))
        return false;
    const auto it = std::find_if(records.matrices.begin(), records.matrices.end(),
                                 [matrixId](const tagMatrixInfo& m) { return m.nMatrixId == matrixId; });
    // A disabled matrix counts as not found, and *out is then left untouched.
    if (it == records.matrices.end() || !it->bEnable)
        return false;
    *out = *it;
    return true;
}

// Fills only the link fields that the record's link type needs. False means an unknown type or an
// address field that could not be read, and SendToMatrix then sends nothing.
bool MatrixLink(const tagMatrixInfo& m, LinkAddress* link)
{
    switch (m.nLinkType) {
    case 1:
        link->kind = LinkAddress::Kind::Serial;
        link->com = m.nComPort;
        link->baudRate = m.nBaudRate;
        link->dataBits = m.nDataBits;
        link->parity = m.nParity;
        link->stopCode = m.nStopBits;
        return true;
    case 2:
        link->kind = LinkAddress::Kind::Tcp;
        link->port = m.nTcpPort;
        return deviceex::ReadAddressField(m.szIP, 64, &link->host);
    case 3:
        link->kind = LinkAddress::Kind::Udp;
        // UDP needs two ports, the matrix's own and the local one; TCP above takes only the remote
        // port.
        link->port = m.nRemotePort;
        link->localPort = m.nLocalPort;
        return deviceex::ReadAddressField(m.szIP, 64, &link->host);
    default:
        return false;
    }
}

// Sends a command over a device's own link and reads its answer: 1 when the device took it.
int ExchangeForOk(const LinkAddress& link, const std::string& command)
{
    std::string answer;
    // Tells the exchange when it may stop receiving: as soon as the bytes so far form a complete
    // answer, good or bad. Whether that answer is Ok is judged afterwards, so a complete refusal
    // gives 0.
    const auto whole = [](std::string_view received) {
        return deviceex::wire::ReadAnswer(received) != deviceex::wire::Answer::Incomplete;
    };
    return deviceex::Exchange(link, command, whole, &answer) &&
                   deviceex::wire::ReadAnswer(answer) == deviceex::wire::Answer::Ok
               ? 1
               : 0;
}

// Hands a command to the matrix: through the processor's loop-out, which answers nothing, or
// over the matrix's own link, where the matrix must take it.
int SendToMatrix(const tagMatrixInfo& m, const std::string& command)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(command.data());
    // On this way 1 only means that a callback was registered and called; it says nothing about
    // the matrix having obeyed.
    if (m.bLoopThrough == 1)
        return DeviceExDeliverScreenData(kDeviceExMatrixData, m.nMatrixId, bytes, static_cast<int>(command.size()))
                   ? 1
                   : 0;
    LinkAddress link;
    if (!MatrixLink(m, &link))
        return 0;
    return ExchangeForOk(link, command);
}

// A screen-range record whose range lies inside its grid: 1 <= first <= last <= rows (columns).
bool ValidRange(const int* range)
{
    // The array must hold at least seven ints. Element 0 is not checked here.
    if (!range)
        return false;
    const int cols = range[1], rows = range[2];
    const int firstRow = range[3], lastRow = range[4], firstCol = range[5], lastCol = range[6];
    // With 4 columns and 3 rows, rows 1 to 2 and columns 2 to 4 pass; a last row of 4 fails
    // because it exceeds 3.
    return cols >= 1 && rows >= 1 && firstRow >= 1 && firstRow <= lastRow && lastRow <= rows && firstCol >= 1 &&
           firstCol <= lastCol && lastCol <= cols;
}

// The shared path of the matrix commands. build runs only after the protocol and the record have
// passed, and receives the address stored in the record, so callers never supply an address
// themselves.
template <class Build>
int MatrixCommand(int protocol, int matrixId, Build build)
{
    tagMatrixInfo m;
    if (protocol < kFirstProtocol || protocol > kLastProtocol || !FindMatrix(matrixId, &m))
        return 0;
    return SendToMatrix(m, build(m.nAddress));
}

class LibraryBackend : public deviceex::IBackend {
public:
    int GetFactoryRes(std::vector<tagMatrixFactoryRes>& factories) override
    {
        // Cleared before loading, so a failed load leaves the caller with an empty list and not
        // with old entries.
        factories.clear();
        Records records;
        if (!deviceex::LoadRecords(&records))
            return 0;
        tagMatrixFactoryRes factory;
        // All matrices go into a single factory entry, the disabled ones included, unlike
        // FindMatrix.
        factory.vecMatrix = records.matrices;
        factories.push_back(factory);
        return 1;
    }

    int Modify(const tagMatrixInfo& info) override
    {
        // Replaces the whole record with the same id. An unknown id changes nothing, as records
        // are never added here.
        return deviceex::UpdateRecords([&info](Records& records) {
                   for (tagMatrixInfo& m : records.matrices) {
                       if (m.nMatrixId == info.nMatrixId) {
                           m = info;
                           return true;
                       }
                   }
                   return false;
               })
                   ? 1
                   : 0;
    }

    int SwitchChannel(int protocol, int matrixId, int input, int output) override
    {
        if (input < 1 || output < 1)
            return 0;
        return MatrixCommand(protocol, matrixId, [&](int address) {
            return deviceex::wire::Switch(protocol, address, input, output);
        });
    }

    int CloseChannel(int protocol, int matrixId, int output) override
    {
        if (output < 1)
            return 0;
        return MatrixCommand(protocol, matrixId,
                             [&](int address) { return deviceex::wire::Close(protocol, address, output); });
    }

    int CloseAllChannel(int protocol, int matrixId) override
    {
        return MatrixCommand(protocol, matrixId,
                             [&](int address) { return deviceex::wire::CloseAll(protocol, address); });
    }

    // Builds the scene command for the caller and sends nothing. The protocol comes from the
    // matrix record, not from an argument. *length is the buffer's capacity on entry, 1 to 1024,
    // and the command's size on success.
    int SceneData(bool save, int matrixId, int scene, unsigned char* buffer, int* length) override
    {
        tagMatrixInfo m;
        if (!buffer || !length || *length < 1 || *length > kMaxSceneBytes || !FindMatrix(matrixId, &m))
            return 0;
        const std::string command = deviceex::wire::Scene(m.nProtocol, m.nAddress, scene, save);
        // A buffer that is too small gets no partial command: with a 12-byte command and *length
        // 10 the result is 0, and buffer and *length stay as they were.
        if (static_cast<int>(command.size()) > *length)
            return 0;
        std::memcpy(buffer, command.data(), command.size());
        *length = static_cast<int>(command.size());
        return 1;
    }

    int GetScreenDeviceConfig(int group, tagScreenDeviceConfig* config) override
    {
        Records records;
        // Groups count from 1, the array from 0: group 4 reads screens[3]. The range test comes
        // first, so a bad group never reaches the index.
        if (group < 1 || group > kScreenGroups || !config || !deviceex::LoadRecords(&records))
            return 0;
        *config = records.screens[group - 1];
        return 1;
    }

    int ModifyScreen(int group, const tagScreenDeviceConfig& config) override
    {
        if (group < 1 || group > kScreenGroups)
            return 0;
        return deviceex::UpdateRecords([&](Records& records) {
                   records.screens[group - 1] = config;
                   return true;
               })
                   ? 1
                   : 0;
    }

    int SendRawData(int wall, int protocol, const unsigned char* data, int count) override
    {
        tagScreenDeviceConfig record;
        if (!data || count < 1 || count > kMaxRawBytes || GetScreenDeviceConfig(wall, &record) != 1)
            return 0;
        if (record.bLoopThrough == 1)
            return DeviceExDeliverScreenData(kDeviceExScreenData, wall, data, count) ? 1 : 0;
        LinkAddress link;
        if (!ScreenLink(record, &link))
            return 0;
        // Screens answer in their own protocols, if at all: nothing is waited for.
        const std::string_view bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
        // Without an answer to check, 1 means only that the exchange itself succeeded.
        return deviceex::Exchange(link, bytes, nullptr, nullptr) ? 1 : 0;
    }

    int ControlPowerAll(int group, int protocol, int on, const unsigned char* data, int length) override
    {
        // A power call may carry no data: length 0 is accepted with a null pointer, while 1 to 256
        // bytes need a real one.
        if (length < 0 || length > kMaxCallData || (length > 0 && !data) || (on != 0 && on != 1))
            return 0;
        return ScreenCall(group, protocol, deviceex::wire::PowerCall(protocol, on == 1, data, length));
    }

    int SelectInput(int group, int protocol, int input) override
    {
        if (input < 1)
            return 0;
        return ScreenCall(group, protocol, deviceex::wire::InputCall(protocol, input));
    }

    int GeneralControls(int wall, int protocol, const int* range, int command) override
    {
        const bool known = (command >= 0 && command <= kLastInputCode) || command == kPowerOnControl ||
                           command == kPowerOffControl;
        if (!known || !ValidRange(range))
            return 0;
        return ScreenCall(wall, protocol, deviceex::wire::ControlCall(protocol, range, command));
    }

    int ScreenScene(bool save, int wall, int protocol, const int* range, int scene) override
    {
        if (scene < 1 || scene > kLastScene || !ValidRange(range))
            return 0;
        return ScreenCall(wall, protocol, deviceex::wire::SceneCall(save, protocol, range, scene));
    }

private:
    // Walls are reached over serial or TCP only; any other link kind gives false and nothing is
    // sent.
    static bool ScreenLink(const tagScreenDeviceConfig& record, LinkAddress* link)
    {
        if (record.nLinkKind == 1) {
            link->kind = LinkAddress::Kind::Serial;
            link->com = record.nComPort;
            link->baudRate = record.nBaudRate;
            link->dataBits = record.nDataBits;
            link->parity = record.nParity;
            link->stopCode = record.nStopBits;
            return true;
        }
        if (record.nLinkKind == 2) {
            link->kind = LinkAddress::Kind::Tcp;
            link->port = record.nPort;
            return deviceex::ReadAddressField(record.szIP, sizeof(record.szIP), &link->host);
        }
        return false;
    }

    // One of the plug-in's own calls to a group's display wall, which must take it.
    int ScreenCall(int group, int protocol, const std::string& call)
    {
        tagScreenDeviceConfig record;
        // Going through GetScreenDeviceConfig also checks that the group lies in 1 to 4.
        if (protocol < kFirstProtocol || protocol > kLastProtocol || GetScreenDeviceConfig(group, &record) != 1)
            return 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(call.data());
        if (record.bLoopThrough == 1)
            return DeviceExDeliverScreenData(kDeviceExScreenData, group, bytes, static_cast<int>(call.size())) ? 1 : 0;
        LinkAddress link;
        if (!ScreenLink(record, &link))
            return 0;
        // Unlike SendRawData, this waits for the wall's answer and counts only Ok as success.
        return ExchangeForOk(link, call);
    }
};

LibraryBackend g_library;
// Points at an object it does not own; a backend put here must outlive its use.
std::atomic<deviceex::IBackend*> g_backend{&g_library};

deviceex::IBackend& Backend()
{
    return *g_backend.load();
}

}  // namespace

namespace deviceex {

IBackend* SetBackend(IBackend* backend)
{
    // Null puts the library's own backend back. The library is reported as null in turn, so the
    // returned value can be passed to SetBackend again to restore what was there before.
    IBackend* previous = g_backend.exchange(backend ? backend : &g_library);
    return previous == &g_library ? nullptr : previous;
}

void SetTimeouts(const Timeouts& timeouts)
{
    std::lock_guard<std::mutex> guard(g_timeoutLock);
    // Values below 1 are raised to 1, so 0 or -5 becomes one millisecond.
    g_timeouts.nConnectMs = std::max(1, timeouts.nConnectMs);
    g_timeouts.nSendMs = std::max(1, timeouts.nSendMs);
    g_timeouts.nReceiveMs = std::max(1, timeouts.nReceiveMs);
}

Timeouts GetTimeouts()
{
    std::lock_guard<std::mutex> guard(g_timeoutLock);
    return g_timeouts;
}

}  // namespace deviceex

int DeviceExSetDevPath(int nController)
{
    g_controller = nController;
    return 1;
}

int DeviceExGetDevPath()
{
    return g_controller;
}

int DeviceExLibClearup()
{
    // Only the callback and the controller are reset; timeouts and backend stay as set.
    SCREENWALL_SetScreenCallBack(nullptr, nullptr);
    g_controller = 0;
    return 1;
}

void SCREENWALL_SetScreenCallBack(void* pOwner, SCREENWALL_SCREEN_CALLBACK pfnCallback)
{
    ScreenCallback& callback = Callback();
    std::lock_guard<std::mutex> guard(callback.lock);
    callback.pOwner = pOwner;
    callback.pfn = pfnCallback;
}

void* SCREENWALL_GetScreenCallBackOwner()
{
    ScreenCallback& callback = Callback();
    std::lock_guard<std::mutex> guard(callback.lock);
    return callback.pOwner;
}

bool DeviceExDeliverScreenData(int nType, int nId, const unsigned char* pData, int nLength)
{
    SCREENWALL_SCREEN_CALLBACK pfn = nullptr;
    {
        ScreenCallback& callback = Callback();
        std::lock_guard<std::mutex> guard(callback.lock);
        // The function is copied under the lock and called after its release, because a callback
        // that registers or clears a callback would otherwise block on the same mutex.
        pfn = callback.pfn;
    }
    if (!pfn)
        return false;
    // Null data is passed with length 0 whatever nLength says. The owner is not an argument; a
    // callback that needs it asks SCREENWALL_GetScreenCallBackOwner.
    pfn(nType, nId, pData ? nLength : 0, pData);
    return true;
}

int MATRIX_GetFactoryRes(std::vector<tagMatrixFactoryRes>& vecFactories)
{
    return Backend().GetFactoryRes(vecFactories);
}

int MATRIX_Modify(tagMatrixInfo info)
{
    return Backend().Modify(info);
}

int MATRIX_SwitchChannel(int nProtocol, int nMatrixId, int nInput, int nOutput)
{
    return Backend().SwitchChannel(nProtocol, nMatrixId, nInput, nOutput);
}

int MATRIX_CloseChannel(int nProtocol, int nMatrixId, int nOutput)
{
    return Backend().CloseChannel(nProtocol, nMatrixId, nOutput);
}

int MATRIX_CloseAllChannel(int nProtocol, int nMatrixId)
{
    return Backend().CloseAllChannel(nProtocol, nMatrixId);
}

int MATRIX_CallSceneCallbackData(int nMatrixId, int nMatrixId2, int nScene, unsigned char* pBuffer, int* pLength)
{
    static_cast<void>(nMatrixId2);
    // false asks for the command that calls a scene; the save function below passes true.
    return Backend().SceneData(false, nMatrixId, nScene, pBuffer, pLength);
}

int MATRIX_SaveSceneCallbackData(int nMatrixId, int nMatrixId2, int nScene, unsigned char* pBuffer, int* pLength)
{
    static_cast<void>(nMatrixId2);
    return Backend().SceneData(true, nMatrixId, nScene, pBuffer, pLength);
}

int SCREENWALL_GetScreenDeviceConfig(int nGroup, tagScreenDeviceConfig* pConfig)
{
    return Backend().GetScreenDeviceConfig(nGroup, pConfig);
}

int SCREENWALL_Modify(int nGroup, tagScreenDeviceConfig config)
{
    return Backend().ModifyScreen(nGroup, config);
}

int SCREENWALL_SendRawData(int nWall, int nProtocol, const unsigned char* pData, int nCount)
{
    return Backend().SendRawData(nWall, nProtocol, pData, nCount);
}

int SCREENWALL_ControlPowerAll(int nGroup, int nProtocol, int nOn, const unsigned char* pData, int nLength)
{
    return Backend().ControlPowerAll(nGroup, nProtocol, nOn, pData, nLength);
}

int SCREENWALL_SelectInput(int nGroup, int nProtocol, int nInput)
{
    return Backend().SelectInput(nGroup, nProtocol, nInput);
}

int SCREENWALL_GeneralControls(int nWall, int nProtocol, const int* pRange, int nCommand)
{
    // The library backend takes nWall as the screen group number, 1 to 4.
    return Backend().GeneralControls(nWall, nProtocol, pRange, nCommand);
}

int SCREENWALL_SaveScene(int nWall, int nProtocol, const int* pRange, int nScene)
{
    return Backend().ScreenScene(true, nWall, nProtocol, pRange, nScene);
}

int SCREENWALL_CallScene(int nWall, int nProtocol, const int* pRange, int nScene)
{
    // Shares its checks with saving: scenes 1 to 256 and a range inside its grid.
    return Backend().ScreenScene(false, nWall, nProtocol, pRange, nScene);
}
