// The control-keyboard bridge: configuration, channels and the calls the peer link and the PTZ
// pad make. The two threads are in KeyboardBridgeThreads.cpp.
#include "matrix/keyboard/KeyboardBridge.h"

#include "app/Helpers.h"
#include "app/Log.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardNetwork.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QRegularExpression>

std::atomic<int> g_nKeyboardAddr {0};
std::atomic<int> g_nKeyboardSubAddr {0};

namespace {

constexpr int kTextChars = 32;  // the record's text buffers
constexpr unsigned kStopWaitMs = 200;
// A keyboard channel waits this long for a frame, so that a stop is seen well within its wait.
constexpr int kKeyboardReceiveMs = 100;
constexpr int kConnectMs = 2000;
constexpr int kSendMs = 100;

// "COM7" is port 7; anything else names no port (0, which no serial open takes).
int ComNumber(const QString& name)
{
    // The name may have any letter case and blanks around it: " com12 " gives 12, while "COM12345"
    // has too many digits and gives 0. Four digits at most also keep toInt from overflowing.
    static const QRegularExpression com(QStringLiteral("^\\s*COM(\\d{1,4})\\s*$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

}  // namespace

CKeyboardBridge& CKeyboardBridge::GetInstance()
{
    // Built on the first call; the language makes that initialisation happen once even if several
    // threads arrive together.
    static CKeyboardBridge bridge;
    return bridge;
}

CKeyboardBridge::CKeyboardBridge() = default;

CKeyboardBridge::~CKeyboardBridge()
{
    // CloseChannels stops running threads before it closes what they use. It passes over threads
    // that have already ended, so Stop follows to deal with their handles.
    CloseChannels();
    Stop();
}

QString CKeyboardBridge::ConfigPath()
{
    return platform::AppDir() + QStringLiteral("Controllers\\Config\\Keyboard.ini");
}

void CKeyboardBridge::LoadConfig(const QString& path)
{
    // The file holds the matrix password: nobody else may read it, now or after a rewrite.
    if (platform::TightenToOwnerOnly(path) < 0)
        WriteLog(GetLogDir(), 0, "Keyboard bridge: %s is open to other users and could not be made private",
                 WideToUtf8(path).c_str());
    platform::RequireOwnerOnly(path);

    const platform::ProfileReader file(path);
    const auto integer = [&](const char* section, const char* key, int def) {
        return file.GetInt(QLatin1String(section), QLatin1String(key), def);
    };
    const auto text = [&](const char* section, const char* key, const QString& def) {
        return file.GetString(QLatin1String(section), QLatin1String(key), def, kTextChars);
    };

    tagKeyboardConfig c;
    // Only the value 1 switches these two on; a 2 in the file reads as off. The matrix flags
    // further down keep the number as read, so there any value but 0 is on, and a missing key
    // means on.
    c.bKeyboardEnable = integer("TransEnable", "Enable", 0) == 1 ? 1 : 0;
    c.bKeyboardUdp = integer("TransEnable", "UDP", 0) == 1 ? 1 : 0;
    c.nKeyboardRemotePort = integer("UDP", "RemotePort", 1026);
    c.nKeyboardLocalPort = integer("UDP", "LocalPort", 1026);
    // SaveConfig writes this key with the same spelling. Changing it in one place alone would make
    // a saved rate fall back to 9600 at the next load.
    c.nKeyboardBaudRate = integer("COM", "Boadrate", 9600);
    c.strKeyboardCom = text("COM", "ID", QStringLiteral("COM1"));
    c.bTransEnable = integer("TransCode", "Enable", 1);
    c.bMatrixUdp = integer("TransCode", "UDP", 1);
    c.nProtocol = integer("TransCode", "TransProtocal", 1);
    c.nMatrixRemotePort = integer("TransCode", "RemotePort", 20);
    c.nMatrixLocalPort = integer("TransCode", "LocalPort", 10);
    // No built-in matrix: a bridge without an address sends nowhere.
    c.strMatrixIP = text("TransCode", "MatrixIP", QString());
    c.nMatrixBaudRate = integer("TransCode", "BaudRate", 9600);
    c.nMatrixParity = integer("TransCode", "Parity", 1);
    c.nMatrixDataBits = integer("TransCode", "DataBit", 8);
    c.nMatrixStopBits = integer("TransCode", "StopBit", 2);
    c.strMatrixCom = text("TransCode", "COM", QStringLiteral("COM1"));
    c.nUserId = integer("LogIn", "userid", 1);
    // No built-in password either: without one, protocol 2 sends no login.
    c.strPassword = text("LogIn", "password", QString());
    // The login is a state of the running bridge and has no key in the file. Loading clears it, so
    // the next LoginIfNeeded queues a login again.
    c.bLoggedIn = 0;
    c.nFunCodeDelayTime = integer("TransCode", "FunCodeDelayTime", 10);
    c.nDisk1 = integer("TransCode", "Disk1", 0);
    c.nDisk2 = integer("TransCode", "Disk2", 1);

    // The record is read into a local copy first and put in place under the lock, so that another
    // thread calling GetConfig sees either the old settings or the new ones, not a mix.
    std::lock_guard<std::mutex> lock(m_configLock);
    m_strConfigPath = path;
    m_config = c;
    m_strKeyboardIP = text("UDP", "KeyboardIP", QString()).trimmed();
    m_bLoggedIn = 0;
}

void CKeyboardBridge::PutBackConfig(const tagKeyboardConfig& config)
{
    std::lock_guard<std::mutex> lock(m_configLock);
    m_config = config;
    // The login state may have changed since the old record was copied, so the current value is
    // used in place of the one in the copy.
    m_config.bLoggedIn = m_bLoggedIn;
}

QString CKeyboardBridge::ConfigFile() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_strConfigPath;
}

bool CKeyboardBridge::SaveConfig(const tagKeyboardConfig& config)
{
    QString path;
    tagKeyboardConfig before;
    {
        // The new settings take effect at once and are put back if the file cannot be written. The
        // lock ends before the file work, so that threads reading the configuration do not wait
        // for the disk.
        std::lock_guard<std::mutex> lock(m_configLock);
        before = m_config;
        m_config = config;
        // The caller's record may carry an old login state; the bridge's own value wins.
        m_config.bLoggedIn = m_bLoggedIn;
        path = m_strConfigPath;
    }
    // The path is empty until LoadConfig has run, as that is what sets it.
    if (path.isEmpty()) {
        PutBackConfig(before);
        WriteLog(GetLogDir(), 0, "Keyboard bridge: no configuration file to save to");
        return false;
    }
    const auto number = [](int value) { return QString::number(value); };
    platform::RequireOwnerOnly(path);
    platform::ProfileBatch batch(path);
    // Not all of the record is written: parity, data bits, stop bits, the function code delay, the
    // disk numbers, user id and password are read by LoadConfig but have no entry here, so a
    // change to them lasts until the next load. The COM and UDP keys of TransEnable are written as
    // opposites, and LoadConfig reads just the UDP one.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } keys[] = {
        {"UDP", "RemotePort", number(config.nKeyboardRemotePort)},
        {"UDP", "LocalPort", number(config.nKeyboardLocalPort)},
        {"COM", "ID", config.strKeyboardCom},
        {"COM", "Boadrate", number(config.nKeyboardBaudRate)},
        {"TransEnable", "Enable", config.bKeyboardEnable ? QStringLiteral("1") : QStringLiteral("0")},
        {"TransEnable", "COM", config.bKeyboardUdp ? QStringLiteral("0") : QStringLiteral("1")},
        {"TransEnable", "UDP", config.bKeyboardUdp ? QStringLiteral("1") : QStringLiteral("0")},
        {"TransCode", "Enable", number(config.bTransEnable)},
        {"TransCode", "TransProtocal", number(config.nProtocol)},
        {"TransCode", "UDP", number(config.bMatrixUdp)},
        {"TransCode", "LocalPort", number(config.nMatrixLocalPort)},
        {"TransCode", "RemotePort", number(config.nMatrixRemotePort)},
        {"TransCode", "MatrixIP", config.strMatrixIP},
        {"TransCode", "COM", config.strMatrixCom},
        {"TransCode", "BaudRate", number(config.nMatrixBaudRate)},
    };
    for (const auto& k : keys)
        platform::WritePrivateProfileString(QLatin1String(k.section), QLatin1String(k.key), k.value, path);
    // The results of the single writes are not looked at; Commit decides whether the save
    // succeeded.
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "Keyboard bridge: %s could not be written: %s", WideToUtf8(path).c_str(),
                 WideToUtf8(platform::LastFileError()).c_str());
        PutBackConfig(before);
        return false;
    }
    return true;
}

void CKeyboardBridge::GetConfig(tagKeyboardConfig* pConfig) const
{
    if (!pConfig)
        return;
    // The caller gets a copy and can work on it without holding the lock, as the open and login
    // methods do.
    std::lock_guard<std::mutex> lock(m_configLock);
    *pConfig = m_config;
    // ResetLogin changes m_bLoggedIn without touching m_config, so the flag is laid over the
    // copied record here.
    pConfig->bLoggedIn = m_bLoggedIn;
}

int CKeyboardBridge::IsKeyboardEnabled() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_config.bKeyboardEnable;
}

int CKeyboardBridge::IsTransEnabled() const
{
    std::lock_guard<std::mutex> lock(m_configLock);
    return m_config.bTransEnable;
}

// ---- channels ----------------------------------------------------------------------------------

int CKeyboardBridge::OpenKeyboardSide(const tagKeyboardConfig& c)
{
    // The kind of channel is remembered as it was opened. Receiving and sending go by this flag
    // and not by the configuration, which SaveConfig may change while the channel is open.
    m_bKeyboardUdp = c.bKeyboardUdp != 0;
    int result = 0;
    if (c.bKeyboardUdp) {
        m_keyboard.SetMode(CNetCommucate::ModeUdp);
        result = m_keyboard.OpenUdpServer(c.nKeyboardLocalPort, c.nKeyboardRemotePort, 0);
    } else {
        m_keyboard.SetMode(CNetCommucate::ModeSerial);
        result = m_keyboard.OpenSerial(ComNumber(c.strKeyboardCom), c.nKeyboardBaudRate, 0);
        // Serial input is a stream of bytes without message bounds, so bytes left from an earlier
        // opening must not be joined to the first ones of this port.
        m_reassembler.Reset();
    }
    if (result) {
        // The receive timeout of 100 ms is half the time Stop allows a thread, so a waiting
        // receive returns in time to notice the stop.
        m_keyboard.SetTimeouts(kConnectMs, kKeyboardReceiveMs, kSendMs);
    } else if (c.bKeyboardUdp) {
        WriteLog(GetLogDir(), 0, "Keyboard bridge: UDP port %d for the keyboard could not be bound", c.nKeyboardLocalPort);
    } else {
        WriteLog(GetLogDir(), 0, "Keyboard bridge: serial port %s of the keyboard could not be opened",
                 WideToUtf8(c.strKeyboardCom).c_str());
    }
    m_bKeyboardOpen = result != 0;
    return result;
}

int CKeyboardBridge::OpenMatrixSide(const tagKeyboardConfig& c)
{
    m_bMatrixUdp = c.bMatrixUdp != 0;
    int result = 0;
    if (c.bMatrixUdp) {
        const QString ip = c.strMatrixIP.trimmed();
        if (ip.isEmpty()) {
            WriteLog(GetLogDir(), 0, "Keyboard bridge: the configuration names no matrix address ([TransCode] MatrixIP); "
                                     "the matrix side stays closed");
            // This return skips the assignment at the end of the method, so the flag is cleared
            // here; SendToMatrix then returns -1.
            m_bMatrixOpen = false;
            return 0;
        }
        m_matrix.SetMode(CNetCommucate::ModeUdp);
        m_matrix.SetTimeouts(kConnectMs, kKeyboardReceiveMs, kSendMs);
        result = m_matrix.OpenUdp(ip.toLatin1().constData(), c.nMatrixRemotePort, UsableLocalPort(c.nMatrixLocalPort, "the matrix side"));
        if (!result)
            WriteLog(GetLogDir(), 0, "Keyboard bridge: the matrix at %s:%d could not be reached", ip.toLatin1().constData(),
                     c.nMatrixRemotePort);
    } else {
        m_matrix.SetMode(CNetCommucate::ModeSerial);
        result = m_matrix.OpenSerialEx(ComNumber(c.strMatrixCom), c.nMatrixBaudRate, c.nMatrixParity, c.nMatrixDataBits,
                                       c.nMatrixStopBits);
        if (result)
            m_matrix.SetTimeouts(kConnectMs, kKeyboardReceiveMs, kSendMs);
        else
            WriteLog(GetLogDir(), 0, "Keyboard bridge: serial port %s of the matrix could not be opened",
                     WideToUtf8(c.strMatrixCom).c_str());
    }
    m_bMatrixOpen = result != 0;
    return result;
}

int CKeyboardBridge::OpenChannels()
{
    tagKeyboardConfig c;
    GetConfig(&c);
    int result = 0;
    // A keyboard side that fails to open ends the call before the matrix side is tried. With both
    // sides enabled the result is that of the matrix side, so 0 can also mean that the keyboard is
    // open and the matrix is not. With neither enabled the result is 0.
    if (c.bKeyboardEnable) {
        result = OpenKeyboardSide(c);
        if (!result)
            return 0;
    }
    if (c.bTransEnable)
        result = OpenMatrixSide(c);
    return result;
}

void CKeyboardBridge::CloseChannels()
{
    // Closing first would end the receive thread before it says goodbye and queues the logout.
    if (IsReceiving() || IsSending())
        Stop();
    // Cleared before the channels are closed, so that a SendToMatrix call starting after this
    // returns -1 and does not reach a channel that is going away.
    m_bKeyboardOpen = false;
    m_bMatrixOpen = false;
    // Both channels get all three close calls whichever way they were opened, so the mode need not
    // be looked at here.
    for (CNetCommucate* channel : {&m_keyboard, &m_matrix}) {
        channel->Close();
        channel->CloseListen();
        channel->CloseSocket();
    }
}

int CKeyboardBridge::ReceiveFromKeyboard(char* pBuffer, int nSize)
{
    // Datagrams and serial bytes are read by different calls, chosen by the mode the channel was
    // opened in.
    return m_bKeyboardUdp ? m_keyboard.ReceiveFrom(pBuffer, nSize, 0) : m_keyboard.ReadData(pBuffer, nSize, 0);
}

int CKeyboardBridge::SendToKeyboard(const char* pData, int nLength)
{
    // One send at a time, so that frames from different threads do not mix on the line.
    std::lock_guard<std::mutex> lock(m_keyboardSendLock);
    if (!m_bKeyboardUdp)
        return m_keyboard.SendData(pData, nLength, 0);
    // Over UDP the answer goes to the stored reply address. While there is none, nothing is sent
    // and the caller gets -1.
    if (m_strReplyIP.empty())
        return -1;
    return m_keyboard.SendToAddress(pData, nLength, m_strReplyIP.c_str(), m_nReplyPort);
}

int CKeyboardBridge::ReceiveFromMatrix(char* pBuffer, int nSize)
{
    return m_bMatrixUdp ? m_matrix.ReceiveFrom(pBuffer, nSize, 0) : m_matrix.ReadData(pBuffer, nSize, 0);
}

int CKeyboardBridge::SendToMatrix(const char* pData, int nLength)
{
    // The lock covers both the open check and the send, and is separate from the keyboard's, so a
    // slow matrix does not hold up answers to the keyboard.
    std::lock_guard<std::mutex> lock(m_matrixSendLock);
    if (!m_bMatrixOpen)
        return -1;
    return m_bMatrixUdp ? m_matrix.SendTo(pData, nLength, 0) : m_matrix.SendData(pData, nLength, 0);
}

// ---- matrix login ------------------------------------------------------------------------------

void CKeyboardBridge::QueueLogout()
{
    tagKeyboardConfig c;
    GetConfig(&c);
    // Protocols 2 and 3 are the ones with a login, so the others queue nothing. The fourth field
    // carries the command, 104 here and 103 in LoginIfNeeded.
    if (c.bTransEnable && (c.nProtocol == 2 || c.nProtocol == 3))
        m_queue.Push(tagPtzCommand{0, 0, 0, 104, 0, 0, 0});
}

void CKeyboardBridge::ResetLogin()
{
    // Nothing is sent to the matrix here; clearing the flag lets the next LoginIfNeeded queue a
    // login. With the matrix side disabled the flag stays as it is.
    if (IsTransEnabled())
        m_bLoggedIn = 0;
}

int CKeyboardBridge::LoginIfNeeded()
{
    tagKeyboardConfig c;
    GetConfig(&c);
    // Returns 1 when a login was queued and 0 when none is needed. The flag is not set here, since
    // queuing the command does not yet mean that the matrix has been logged in to.
    if (!c.bTransEnable || (c.nProtocol != 2 && c.nProtocol != 3) || m_bLoggedIn != 0)
        return 0;
    m_queue.Push(tagPtzCommand{0, 0, 0, 103, 0, 0, 0});
    WriteLog(GetLogDir(), 0, "键盘|登陆矩阵信息,加到队列中");
    return 1;
}

// ---- threads -----------------------------------------------------------------------------------

void CKeyboardBridge::Start()
{
    // A receive thread still running is left alone, so Start can be called again to replace one
    // that has ended or to bring up the sender.
    if (!IsReceiving()) {
        // The ended thread's object is released before the new thread starts; the assignment alone
        // would destroy it after the new one is already running.
        m_hReceiveThread.reset();
        // The thread works on this object through the captured pointer, so the bridge must outlive
        // it; the destructor ends both threads for that reason.
        m_hReceiveThread = CWorkerThread::Start("keyboard receive", [this](std::stop_token stop) { ReceiveThread(stop); });
    }
    // The send thread serves the matrix side and is not started while that side is disabled.
    if (IsTransEnabled())
        StartSender();
}

void CKeyboardBridge::StartSender()
{
    if (IsSending())
        return;
    m_hSendThread.reset();
    m_hSendThread = CWorkerThread::Start("keyboard send", [this](std::stop_token stop) { SendThread(stop); });
}

void CKeyboardBridge::StopSender()
{
    // The wait is given as 200 ms, the same as for the receive thread, so stopping both takes two
    // such waits in turn.
    EndKeyboardThread(&m_hSendThread, kStopWaitMs);
}

void CKeyboardBridge::Stop()
{
    // The receive thread first: its goodbye queues the matrix logout, which the send thread
    // still sends as it ends.
    EndKeyboardThread(&m_hReceiveThread, kStopWaitMs);
    StopSender();
}

bool CKeyboardBridge::IsReceiving() const
{
    // A thread that ended by itself still has its object, so the pointer alone does not tell; both
    // tests are needed, and the null test must come first.
    return m_hReceiveThread && !m_hReceiveThread->IsFinished();
}

bool CKeyboardBridge::IsSending() const
{
    // StartSender relies on this answer to keep a second sender from running beside the first.
    return m_hSendThread && !m_hSendThread->IsFinished();
}
