/*
 * Sends camera PTZ commands as ASCII text over a link chosen at run time. Open copies the
 * settings, and Send reads that copy to choose between the processor, a datagram and a stream
 * write, so Open has to run first. The base class's command methods send nothing; the Pelco class
 * builds the text and passes it through SendText to the virtual Send. Its command methods return 1
 * whatever Send returned.
 */
#include "matrix/MatrixPtz.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "devices/contrl/Contrl.h"

#include <QDebug>
#include "platform/LogCategories.h"

namespace {

// The time-outs of the PTZ channel. A connect waits no longer than elsewhere: a dead camera link
// must not hold its caller for minutes.
constexpr int kConnectMs = 2000;
constexpr int kReceiveMs = 1000;
constexpr int kSendMs = 1000;

}  // namespace

CMatrixPtzBase::CMatrixPtzBase() = default;

CMatrixPtzBase::~CMatrixPtzBase() = default;

int CMatrixPtzBase::Open(const tagMatrixPtzLink* link)
{
    // link must not be null. The settings are copied before the early return below, because Send
    // needs bThroughProcessor as well.
    m_link = *link;
    if (m_link.bThroughProcessor)
        return 0;
    const std::string host = WideToAnsi(FixedText(m_link.szIP));
    switch (m_link.nLinkType) {
    case 2:
        // Set before Connect, so that the limits are in place when the connection is tried.
        m_channel.SetTimeouts(kConnectMs, kReceiveMs, kSendMs);
        m_channel.SetMode(CNetCommucate::ModeTcp);
        m_channel.Connect(host.c_str(), m_link.nTcpPort);
        return 0;
    case 3:
        m_channel.SetTimeouts(kConnectMs, kReceiveMs, kSendMs);
        m_channel.SetMode(CNetCommucate::ModeUdp);
        m_channel.OpenUdp(host.c_str(), m_link.nRemotePort, m_link.nLocalPort);
        return 0;
    default:
        m_channel.SetMode(CNetCommucate::ModeSerial);
        return m_channel.OpenSerialEx(m_link.nComPort, m_link.nBaudRate, m_link.nParity, m_link.nDataBits,
                                      m_link.nStopBits);
    }
}

int CMatrixPtzBase::Ptz(int, int, int, int)
{
    return 1;
}

int CMatrixPtzBase::SelectCamera(int)
{
    return 1;
}

int CMatrixPtzBase::SelectMonitorCamera(int, int)
{
    return 1;
}

int CMatrixPtzBase::Send(const char* pData, int nLength)
{
    qCDebug(lcMatrix).noquote() << "matrix PTZ:" << QByteArray(pData, nLength);
    if (m_link.bThroughProcessor)
        return HT_SendRawData(g_lDeviceHandle, pData, nLength);
    // A UDP link sends datagrams; the others write to their connection or port.
    if (m_link.nLinkType == 3)
        return m_channel.SendTo(pData, nLength, 0);
    return m_channel.SendData(pData, nLength, 0);
}

CPelcoMatrixPorotol::~CPelcoMatrixPorotol() = default;

QString CPelcoMatrixPorotol::PtzText(int nCommand, int nSpeed, int bStop)
{
    // Speed 5 gives 30, as in "30Ua"; speed 10 gives 60, and 11 gives 66, which the next test cuts
    // to 63.
    int s = nSpeed * 6;
    // The cast turns a negative value into a huge one, so one comparison catches both ends.
    if (static_cast<unsigned>(s) >= 64)
        s = 63;
    if (s == 0)
        s = 1;
    struct Text {
        const char* move;
        const char* stop;
        int speeds;  // how many times the move text takes the speed
    };
    // The index is the command number, so the order must stay. The four diagonals share the stop
    // text "sa".
    static const Text kTexts[14] = {
        {"%1Ua", "~Ua", 1},    {"%1Da", "~Da", 1},    {"%1La", "~La", 1},    {"%1Ra", "~Ra", 1},
        {"%1La%1Ua", "sa", 2}, {"%1Ra%1Ua", "sa", 2}, {"%1La%1Da", "sa", 2}, {"%1Ra%1Da", "sa", 2},
        {"Na", "~Na", 0},      {"Fa", "~Fa", 0},      {"Ta", "~Ta", 0},      {"Wa", "~Wa", 0},
        {"Oa", "~Oa", 0},      {"Ca", "~Ca", 0},
    };
    if (nCommand < 0 || nCommand > 13)
        return QString();
    const Text& t = kTexts[nCommand];
    if (bStop)
        return QString::fromLatin1(t.stop);
    // One arg call replaces both %1 of a diagonal: command 4 at speed 5 gives "30La30Ua". Texts
    // without a marker skip arg, which would warn about the missing one.
    return t.speeds ? QString::fromLatin1(t.move).arg(s) : QString::fromLatin1(t.move);
}

int CPelcoMatrixPorotol::Ptz(int, int nCommand, int nSpeed, int bStop)
{
    // A command outside the table still reaches Send, as an empty text of length 0.
    SendText(PtzText(nCommand, nSpeed, bStop));
    return 1;
}

int CPelcoMatrixPorotol::SelectCamera(int nCamera)
{
    SendText(QStringLiteral("%1#a").arg(nCamera));
    return 1;
}

int CPelcoMatrixPorotol::SelectMonitorCamera(int nCamera, int nMonitor)
{
    // The monitor goes first in the text although it is the second parameter: camera 12 on monitor
    // 3 gives "3Ma12#a".
    SendText(QStringLiteral("%1Ma%2#a").arg(nMonitor).arg(nCamera));
    return 1;
}

int CPelcoMatrixPorotol::SendText(const QString& text)
{
    const std::string bytes = WideToAnsi(text);
    return Send(bytes.data(), static_cast<int>(bytes.size()));
}
