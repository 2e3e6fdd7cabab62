/*
 * Turns switch, close and scene requests for a matrix into command text made from per-type
 * templates, and sends it through the processor, TCP, UDP or a serial port. Load reads the
 * templates and numbering from the settings file, so it has to come before the requests that use
 * them. Run then copies the matching template into m_current, checks it, expands every text and
 * hands them to Send, which opens a link for that one operation. PTZ commands and raw bytes bypass
 * the templates. One recursive lock guards settings, current command and serial port, and stays
 * held through sending and pauses, so operations from several threads run one after another.
 */
#include "matrix/AsciiMatrixProtocol.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "link/NetCommucate.h"
#include "platform/CodePage.h"
#include "platform/DeviceWait.h"
#include "platform/Profile.h"

namespace {

// The sections of the matrix types 1 DVI, 2 VGA, 3 AV and 4 RGB.
const char* const kSections[4] = {"DVI_Matrix", "VGA_Matrix", "VIDEO_Matrix", "RGB_Matrix"};
constexpr int kTemplateChars = 127;  // what the settings buffer holds

// The time-outs of a network link, which lives for one operation only.
constexpr int kConnectMs = 2000;
// Handed over because SetTimeouts takes all three values; Send reads no reply.
constexpr int kReceiveMs = 1000;
constexpr int kSendMs = 1000;

QString TemplateKey(const char* key)
{
    return QString::fromLatin1(key);
}

// A template value as the settings buffer keeps it: trimmed, at most 127 characters, trimmed
// again. *tooLong when the file's value did not fit.
QString ReadTemplate(const QString& section, const char* key, const QString& fallback, const QString& path,
                     bool* tooLong)
{
    // The length is judged before the cut: a value of 130 characters is stored as its first 127
    // and flagged, and Run then refuses to send it. The trim after the cut removes a blank that
    // the cut may have left at the end.
    const QString whole = platform::GetPrivateProfileString(section, TemplateKey(key), fallback, path);
    *tooLong = whole.size() > kTemplateChars;
    return whole.left(kTemplateChars).trimmed();
}

// Converts to the code page and back: a character the page lacks does not survive the round trip,
// so the comparison fails.
bool AnsiCarries(const QString& text)
{
    return platform::FromAnsi(platform::ToAnsi(text)) == text;
}

}  // namespace

CAsciiMatrixProtocol& CAsciiMatrixProtocol::GetInstance()
{
    // Never deleted, so the object stays usable while other static objects are destroyed at exit.
    // The language makes this first initialisation safe against two threads arriving together.
    static CAsciiMatrixProtocol* protocol = new CAsciiMatrixProtocol;
    return *protocol;
}

// The default passthrough reads g_lDeviceHandle at each call, so a handle that changes later is
// picked up without setting the function again.
CAsciiMatrixProtocol::CAsciiMatrixProtocol()
    : m_sleeper([](int ms) { platform::PauseDevice(ms, nullptr); }),
      m_passthrough([](const char* data, int length) { return HT_Passthough(g_lDeviceHandle, data, length); })
{
}

void CAsciiMatrixProtocol::SetSleeper(Sleeper sleeper)
{
    // An operation running on another thread finishes with the old sleeper, as it holds the lock
    // until its last pause is over.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_sleeper = std::move(sleeper);
}

void CAsciiMatrixProtocol::SetPassthrough(Passthrough passthrough)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_passthrough = std::move(passthrough);
}

void CAsciiMatrixProtocol::Load(QString path)
{
    // Held for the whole load, so no operation sees the templates of one file with the numbering
    // of another.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    struct TextKey {
        const char* key;
        QString tagMatrixCommandSet::*field;
        const char* fallback;
    };
    const TextKey texts[] = {
        {"CostomeredSwitchCommand", &tagMatrixCommandSet::strSwitch, ""},
        {"CostomeredCloseChannelCommand", &tagMatrixCommandSet::strCloseChannel, ""},
        {"CostomeredCallSceneCommand", &tagMatrixCommandSet::strCallScene, ""},
        {"CostomeredSaveSceneCommand", &tagMatrixCommandSet::strSaveScene, ""},
        {"CostomeredPTZCommand", &tagMatrixCommandSet::strPtz, "%idLa"},
    };
    // Each type fills its own slot, type 2 for example m_types[1] from VGA_Matrix, so the result
    // does not depend on the order of the types.
    for (int type : {2, 1, 3, 4}) {
        TypeSettings& settings = m_types[type - 1];
        const QString section = QString::fromLatin1(kSections[type - 1]);
        // Without this a reload would keep refusing a template that has been shortened in the
        // file.
        settings.tooLong.clear();
        for (const TextKey& t : texts) {
            bool tooLong = false;
            settings.set.*t.field = ReadTemplate(section, t.key, QString::fromLatin1(t.fallback), path, &tooLong);
            if (tooLong)
                settings.tooLong.insert(TemplateKey(t.key));
        }
    }
    for (int type : {1, 3, 2, 4}) {
        TypeSettings& settings = m_types[type - 1];
        const QString section = QString::fromLatin1(kSections[type - 1]);
        settings.nAddrZeroPad = platform::GetPrivateProfileInt(section, QStringLiteral("AddrZeroPadCount"), 0, path);
        settings.nChannelZeroPad =
            platform::GetPrivateProfileInt(section, QStringLiteral("ChannelZeroPadCount"), 0, path);
        settings.nStartAddr = platform::GetPrivateProfileInt(section, QStringLiteral("MatrixStartAddr"), 0, path);
    }
}

// False for a type outside 1 to 4, with nothing written. Each output may be null when the caller
// does not need it; the others receive copies taken under the lock.
bool CAsciiMatrixProtocol::GetTemplates(int matrixType, tagMatrixCommandSet* out, int* channelPad, int* addrPad,
                                        int* startAddr) const
{
    if (matrixType < 1 || matrixType > 4)
        return false;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const TypeSettings& settings = m_types[matrixType - 1];
    if (out)
        *out = settings.set;
    if (channelPad)
        *channelPad = settings.nChannelZeroPad;
    if (addrPad)
        *addrPad = settings.nAddrZeroPad;
    if (startAddr)
        *startAddr = settings.nStartAddr;
    return true;
}

void CAsciiMatrixProtocol::AsciiSwitchChannel(tagMatrixInfo matrix, int bLoopThrough, int, int nInput, int nOutput)
{
    Run(matrix, bLoopThrough, Operation::Switch, nInput, nOutput, 0);
}

void CAsciiMatrixProtocol::AsciiCloseChannel(tagMatrixInfo matrix, int bLoopThrough, int, int nOutput)
{
    Run(matrix, bLoopThrough, Operation::CloseChannel, 0, nOutput, 0);
}

void CAsciiMatrixProtocol::AsciiCloseAllChannel(tagMatrixInfo matrix, int bLoopThrough, int)
{
    // The output of 0 is a placeholder: Run replaces it with every output from 1 to nOutputCount.
    Run(matrix, bLoopThrough, Operation::CloseAll, 0, 0, 0);
}

void CAsciiMatrixProtocol::AsciiCallScene(tagMatrixInfo matrix, int bLoopThrough, int, int nScene)
{
    Run(matrix, bLoopThrough, Operation::CallScene, 0, 0, nScene);
}

void CAsciiMatrixProtocol::AsciiSaveScene(tagMatrixInfo matrix, int bLoopThrough, int, int nScene)
{
    Run(matrix, bLoopThrough, Operation::SaveScene, 0, 0, nScene);
}

// Sends the bytes as they are, over the matrix's own link and never through the processor. The
// length travels with them, so zero bytes inside the data are kept.
void CAsciiMatrixProtocol::SendBytes(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength)
{
    if (!pData || nLength <= 0)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    Send(matrix, 0, {std::string(reinterpret_cast<const char*>(pData), static_cast<size_t>(nLength))}, kSceneWaits);
}

void CAsciiMatrixProtocol::MatrixPtz(tagMatrixPtzLink link, int nCamera, int nCommand, int nSpeed, int bStop)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (link.bThroughProcessor) {
        // What this road should carry was never settled: the processor is handed nothing.
        m_passthrough("", 0);
        return;
    }
    // The controller lives for this one command. It is given the address of the local copy of the
    // link, and is destroyed before that copy goes away.
    m_pPtz = std::make_unique<CPelcoMatrixPorotol>();
    m_pPtz->Open(&link);
    m_pPtz->Ptz(nCamera, nCommand, nSpeed, bStop);
    m_pPtz->Close();
    m_pPtz.reset();
}

// Fills m_current for the operation, so the caller must hold m_lock until it has finished
// expanding. The key returned is the settings name, by which Run finds the too-long mark and words
// its log line. False leaves m_current unchanged.
bool CAsciiMatrixProtocol::Select(const tagMatrixInfo& matrix, Operation operation, QString* key)
{
    if (matrix.nMatrixType < 1 || matrix.nMatrixType > 4)
        return false;
    const TypeSettings& settings = m_types[matrix.nMatrixType - 1];
    switch (operation) {
    case Operation::Switch:
        *key = QStringLiteral("CostomeredSwitchCommand");
        m_current.strTemplate = settings.set.strSwitch;
        break;
    case Operation::CloseChannel:
    case Operation::CloseAll:
        *key = QStringLiteral("CostomeredCloseChannelCommand");
        m_current.strTemplate = settings.set.strCloseChannel;
        break;
    case Operation::CallScene:
        *key = QStringLiteral("CostomeredCallSceneCommand");
        m_current.strTemplate = settings.set.strCallScene;
        break;
    case Operation::SaveScene:
        *key = QStringLiteral("CostomeredSaveSceneCommand");
        m_current.strTemplate = settings.set.strSaveScene;
        break;
    }
    m_current.nChannelZeroPad = settings.nChannelZeroPad;
    m_current.nAddrZeroPad = settings.nAddrZeroPad;
    m_current.nStartAddr = settings.nStartAddr;
    return true;
}

// Works in two stages: all checks and expansions first, sending last. A fault in any text
// therefore means that none is sent, rather than a close-all stopping halfway.
void CAsciiMatrixProtocol::Run(const tagMatrixInfo& matrix, int bLoopThrough, Operation operation, int input,
                               int output, int id)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    QString key;
    if (!Select(matrix, operation, &key)) {
        // Another type's template would reach this device: send nothing.
        WriteLog(GetLogDir(), 0, "Matrix %d: type %d has no command templates; nothing is sent", matrix.nMatrixId,
                 matrix.nMatrixType);
        return;
    }

    const bool close = operation == Operation::CloseChannel || operation == Operation::CloseAll;
    // The close command of protocol 47 over its own link does not use the numbering.
    const bool numbered = !(close && !bLoopThrough && matrix.nProtocol == kMuseProtocol);
    const QString& t = m_current.strTemplate;
    // Keeps the reason that stops the command; empty means it may go out. A pad count above 5
    // matters only if the template uses such a number: with ChannelZeroPadCount 6, a template
    // holding %out is refused, while one without %in, %out and %id passes.
    QString fault;
    if (t.isEmpty())
        fault = QStringLiteral("the template is empty");
    else if (m_types[matrix.nMatrixType - 1].tooLong.contains(key))
        fault = QStringLiteral("the template is longer than %1 characters").arg(kTemplateChars);
    else if (numbered && m_current.nChannelZeroPad > 5 &&
             (t.contains(QLatin1String("%in")) || t.contains(QLatin1String("%out")) || t.contains(QLatin1String("%id"))))
        fault = QStringLiteral("ChannelZeroPadCount %1 leaves its numbers out").arg(m_current.nChannelZeroPad);
    else if (numbered && m_current.nAddrZeroPad > 5 && t.contains(QLatin1String("%addr")))
        fault = QStringLiteral("AddrZeroPadCount %1 leaves the address out").arg(m_current.nAddrZeroPad);

    // One text for each entry. Closing all on a matrix with 4 outputs gives 1, 2, 3, 4; an output
    // count of 0 gives no texts at all.
    std::vector<int> outputs{output};
    if (operation == Operation::CloseAll) {
        outputs.clear();
        for (int n = 1; n <= matrix.nOutputCount; ++n)
            outputs.push_back(n);
    }
    std::vector<std::string> texts;
    for (int n : outputs) {
        if (!fault.isEmpty())
            break;
        const QString text = close && !bLoopThrough ? ExpandCloseCommand(m_current, matrix, input, n, id)
                                                    : ExpandCommand(m_current, input, n, matrix.nAddress, id);
        // Checked on the expanded text, because a character missing from the code page would not
        // reach the device as written.
        if (!AnsiCarries(text))
            fault = QStringLiteral("the text holds characters the code page %1 lacks")
                        .arg(QString::fromLatin1(platform::AnsiCodePageName()));
        texts.push_back(MakeWireText(matrix, text));
    }
    if (!fault.isEmpty()) {
        const QByteArray line = QStringLiteral("Matrix %1: [%2] %3: %4; nothing is sent")
                                    .arg(matrix.nMatrixId)
                                    .arg(QString::fromLatin1(kSections[matrix.nMatrixType - 1]), key, fault)
                                    .toUtf8();
        WriteLog(GetLogDir(), 0, "%s", line.constData());
        return;
    }

    // One pause for each road, repeated after each text. Close-all sends a text per output, so its
    // values add up: 16 outputs at 10 ms take 160 ms, at 100 ms they would take 1600.
    Waits waits{};
    switch (operation) {
    case Operation::Switch:
        waits = {200, 200, 100, 0};
        break;
    case Operation::CloseChannel:
        waits = {100, 100, 0, 0};
        break;
    case Operation::CallScene:
    case Operation::SaveScene:
        waits = kSceneWaits;
        break;
    case Operation::CloseAll:
        waits = {10, 1, 10, 10};
        break;
    }
    Send(matrix, bLoopThrough, texts, waits);
}

// The processor road takes precedence over the link type; otherwise 2 is TCP, 3 is UDP and any
// other value means serial. A link that does not open ends the call with nothing sent. The caller
// must hold m_lock, since the serial port and the sleeper are shared.
void CAsciiMatrixProtocol::Send(const tagMatrixInfo& matrix, int bLoopThrough, const std::vector<std::string>& texts,
                                const Waits& waits)
{
    const auto length = [](const std::string& text) { return static_cast<int>(text.size()); };
    if (bLoopThrough) {
        for (const std::string& text : texts) {
            m_passthrough(text.data(), length(text));
            Wait(waits.nProcessor);
        }
        return;
    }
    const std::string host = WideToAnsi(FixedText(matrix.szIP));
    switch (matrix.nLinkType) {
    case 2: {
        CNetCommucate link;
        // Has to precede Connect, which waits by the stored connect limit.
        link.SetTimeouts(kConnectMs, kReceiveMs, kSendMs);
        link.SetMode(CNetCommucate::ModeTcp);
        if (!link.Connect(host.c_str(), matrix.nTcpPort))
            return;
        for (const std::string& text : texts) {
            link.SendData(text.data(), length(text), 0);
            // Also follows the last text, so the connection stays open that long before Close.
            Wait(waits.nTcp);
        }
        link.Close();
        return;
    }
    case 3: {
        CNetCommucate link;
        link.SetTimeouts(kConnectMs, kReceiveMs, kSendMs);
        // The channel starts as TCP, in which mode SendTo sends nothing and Close would leave the
        // UDP socket alone.
        link.SetMode(CNetCommucate::ModeUdp);
        if (!link.OpenUdp(host.c_str(), matrix.nRemotePort, matrix.nLocalPort))
            return;
        for (const std::string& text : texts) {
            link.SendTo(text.data(), length(text), 0);
            Wait(waits.nUdp);
        }
        link.Close();
        return;
    }
    default:
        // Data bits come before parity here. A negative port number turns into a huge unsigned
        // one, -1 into 4294967295, and is refused like any port above 1024.
        if (!m_comm.OpenEx(static_cast<unsigned>(matrix.nComPort), matrix.nBaudRate, matrix.nDataBits,
                           matrix.nParity, matrix.nStopBits)) {
            // OpenEx can fail after the device was opened, for example on 9 data bits, and then
            // leaves it open. As m_comm outlives this call, the port would stay locked to other
            // users.
            m_comm.Close();
            return;
        }
        for (const std::string& text : texts) {
            // Returns once the bytes have left the port or the write limit is over, by default 250
            // ms plus 1 ms a byte: 260 ms for 10 bytes. The pause below starts after that.
            m_comm.Write(text.data(), length(text));
            Wait(waits.nSerial);
        }
        m_comm.Close();
        return;
    }
}

// Every pause between texts goes through m_sleeper, so a replacement set by SetSleeper sees them
// all; a wait of 0 does not call it.
void CAsciiMatrixProtocol::Wait(int ms)
{
    if (ms > 0)
        m_sleeper(ms);
}
