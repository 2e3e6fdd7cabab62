/*
 * Exchanges one command and one reply with a card over TCP. Open must succeed first, since Send
 * and Receive return false while m_bOpen is unset; opening again closes the earlier connection.
 * The test port and time-out cap are shared by all links and read at each Open.
 */
#include "cameras/DecoderCardLink.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace {

std::atomic<int> g_nTestPort {0};
std::atomic<int> g_nTestTimeoutCap {0};

// With a cap of 200, 3000 becomes 200 and 100 stays; a cap of 0 or less changes nothing.
int Capped(int ms)
{
    const int cap = g_nTestTimeoutCap.load();
    return cap > 0 ? std::min(ms, cap) : ms;
}

}  // namespace

void CDecoderCardLink::SetTestPort(int port)
{
    g_nTestPort = port;
}

void CDecoderCardLink::SetTestTimeoutCap(int ms)
{
    g_nTestTimeoutCap = ms;
}

int CDecoderCardLink::Port()
{
    const int port = g_nTestPort.load();
    return port > 0 ? port : kCardPort;
}

bool CDecoderCardLink::Open(const std::string& ip, int connectMs, int receiveMs, int sendMs)
{
    Close();
    m_channel.SetMode(CNetCommucate::ModeTcp);
    m_channel.SetTimeouts(Capped(connectMs), Capped(receiveMs), Capped(sendMs));
    m_bOpen = m_channel.Connect(ip.c_str(), Port()) == 1;
    return m_bOpen;
}

bool CDecoderCardLink::Send(const std::string& command)
{
    if (!m_bOpen)
        return false;
    // A partial send counts as failure.
    return m_channel.SendData(command.data(), static_cast<int>(command.size()), 0) == static_cast<int>(command.size());
}

bool CDecoderCardLink::Receive(int maxBytes, std::string* reply)
{
    reply->clear();
    if (!m_bOpen || maxBytes <= 0)
        return false;
    // One byte more than the read may fill, so the reply is always terminated.
    std::vector<char> buffer(static_cast<size_t>(maxBytes) + 1, '\0');
    const int n = m_channel.ReadData(buffer.data(), maxBytes, 0);
    if (n <= 0)
        return false;
    // Five bytes read as "ok", NUL, "ab" give "ok"; a leading NUL gives an empty reply that still
    // counts as received.
    reply->assign(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(n)));
    return true;
}

void CDecoderCardLink::Close()
{
    if (m_bOpen)
        m_channel.Close();
    m_bOpen = false;
}
