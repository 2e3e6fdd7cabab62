#include "matrix/MatrixProcessorLink.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"

#include <cstring>

namespace {

constexpr int kConnectTries = 2;

// True when the matrix record's link names the address the program reaches its current controller
// at: the same serial line, or the same network address and port.
bool MatrixLinkReachesCurrentController(const tagMatrixInfo& record, const ControllerAddress& controller)
{
    if (!controller)
        return false;
    if (record.nLinkType == 1 || record.nLinkType == 0)
        return controller->nNetMode == 0 && controller->nCom == record.nComPort;
    return controller->nNetMode != 0 && controller->nPort == record.nTcpPort &&
           controller->strIP.trimmed() == FixedText(record.szIP).trimmed();
}

}  // namespace

CMatrixProcessorLink::CMatrixProcessorLink(const Texts& texts) : m_texts(texts) {}

CMatrixProcessorLink::~CMatrixProcessorLink() = default;

std::recursive_mutex& CMatrixProcessorLink::Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

int CMatrixProcessorLink::Connect(tagMatrixInfo matrix)
{
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (bConnected)
        return bConnected;
    m_record = matrix;
    int result = 0;
    if (matrix.nLinkType == 1 || matrix.nLinkType == 0) {
        tagCOMPort port;
        port.nCom = matrix.nComPort;
        port.nBaudRate = matrix.nBaudRate;
        result = HT_Connect2(&port, &lHandle);
        if (!result) {
            HT_CloseConnection(lHandle);
            lHandle = -1;
            WriteLog(GetLogDir(), 0, m_texts.serialFailure, matrix.nComPort, matrix.nBaudRate);
        }
    } else {
        // The address field of the library's record holds 31 characters and its terminator.
        tagIPPort address;
        const std::string ip = WideToAnsi(FixedText(matrix.szIP));
        const std::string_view kept = platform::CutAnsi(ip, sizeof(address.szIP) - 1);
        std::memcpy(address.szIP, kept.data(), kept.size());
        address.nPort = matrix.nTcpPort;
        for (int i = 0; i < kConnectTries && !result; ++i)
            result = HT_Connect(&address, &lHandle, 1);
        if (!result) {
            WriteLog(GetLogDir(), 0, m_texts.networkFailure, address.szIP, matrix.nTcpPort);
            lHandle = -1;
        }
    }
    bConnected = result;
    return result;
}

int CMatrixProcessorLink::Switch(int nInput, int nOutput, const ControllerAddress& controller)
{
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (lHandle < 0)
        return 0;
    if (SwitchOnDevice(lHandle, nInput, nOutput, controller))
        return 1;
    // The device may have gone away (restarted, cable pulled): the next switch connects again.
    Close();
    return 0;
}

void CMatrixProcessorLink::Close()
{
    std::lock_guard<std::recursive_mutex> guard(Lock());
    if (lHandle == -1)
        return;
    bConnected = 0;
    HT_CloseConnection(lHandle);
    lHandle = -1;
}

long CMatrixProcessorLink::GetHandle() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock());
    return lHandle;
}

int CMatrixProcessorLink::IsConnected() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock());
    return bConnected;
}

// The program's links are never freed: at exit the processor library ends their connections.
CKorvath500MatrixLink& CKorvath500MatrixLink::GetInstance()
{
    static CKorvath500MatrixLink* link = new CKorvath500MatrixLink;
    return *link;
}

CKorvath500MatrixLink::CKorvath500MatrixLink()
    : CMatrixProcessorLink({"连接Korvath500 Matrix处理器,失败! COM%d ,BAUDRATE =%d", "连接Korvath500处理器,失败! IP=%s ,端口=%d"})
{
}

CKorvath500MatrixLink::~CKorvath500MatrixLink()
{
    Close();
}

int CKorvath500MatrixLink::SwitchOnDevice(long handle, int nInput, int nOutput, const ControllerAddress& controller)
{
    tagSWITCH_CHANNEL channel;
    channel.nOutput = nOutput;
    channel.nInput = nInput;
    // The MIX matrix processor of the matrix list may be the mixed matrix the program is connected
    // to, reached here on a connection of its own: its outputs are then the wall's, and a read of
    // them under way must not be taken.
    if (MatrixLinkReachesCurrentController(Record(), controller))
        return CMixMatrixStore::GetInstance().SwitchOutput(handle, channel);
    return KORVATHS_500_SwithChannel(handle, &channel);
}

CSdiMatrixLink& CSdiMatrixLink::GetInstance()
{
    static CSdiMatrixLink* link = new CSdiMatrixLink;
    return *link;
}

CSdiMatrixLink::CSdiMatrixLink()
    : CMatrixProcessorLink({"连接SDI Matrix处理器,失败! COM%d ,BAUDRATE =%d", "连接SDI Matrix处理器,失败! IP=%s ,端口=%d"})
{
}

CSdiMatrixLink::~CSdiMatrixLink()
{
    Close();
}

int CSdiMatrixLink::SwitchOnDevice(long handle, int nInput, int nOutput, const ControllerAddress&)
{
    return SDI_MATRIX_Switch(handle, nInput, nOutput, 1, 1);
}
