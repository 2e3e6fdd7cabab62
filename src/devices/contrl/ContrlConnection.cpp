#include "devices/contrl/ContrlConnection.h"

#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlWire.h"
#include "platform/DeviceWait.h"
#include "platform/SerialPorts.h"

#include <QFile>

#include <deque>

namespace {

std::atomic<int> g_runningWorkers{0};

constexpr size_t kMaxSentCalls = 1000;
std::mutex g_sentLock;
std::deque<std::string> g_sentCalls;  // guarded by g_sentLock

void RecordSent(uint16_t call)
{
    const char* name = contrl::wire::CallName(call);
    std::lock_guard<std::mutex> guard(g_sentLock);
    g_sentCalls.emplace_back(name ? name : std::to_string(call));
    if (g_sentCalls.size() > kMaxSentCalls)
        g_sentCalls.pop_front();
}

using Clock = CContrlTransport::Clock;
using std::chrono::milliseconds;

}  // namespace

void CContrlTurn::lock()
{
    std::unique_lock<std::mutex> guard(m_lock);
    const uint64_t ticket = m_next++;
    m_turn.wait(guard, [&] { return m_serving == ticket; });
}

void CContrlTurn::unlock()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_serving;
    }
    m_turn.notify_all();
}

CContrlConnection::CContrlConnection(Endpoint endpoint) : m_endpoint(std::move(endpoint))
{
}

CContrlConnection::~CContrlConnection()
{
    StopWorker();
}

int CContrlConnection::RunningWorkers()
{
    return g_runningWorkers.load();
}

std::vector<std::string> CContrlConnection::SentCalls()
{
    std::lock_guard<std::mutex> guard(g_sentLock);
    return std::vector<std::string>(g_sentCalls.begin(), g_sentCalls.end());
}

void CContrlConnection::ForgetSentCalls()
{
    std::lock_guard<std::mutex> guard(g_sentLock);
    g_sentCalls.clear();
}

bool CContrlConnection::Open(const Progress& progress)
{
    std::unique_ptr<CContrlTransport> link = OpenTransport(progress, {});
    if (!link)
        return false;
    std::lock_guard<CContrlTurn> guard(m_callLock);
    m_link = std::move(link);
    m_up = true;
    return true;
}

std::unique_ptr<CContrlTransport> CContrlConnection::OpenTransport(const Progress& progress, std::stop_token stop)
{
    const contrl::Timeouts t = contrl::GetTimeouts();
    const auto report = [&](int pos) {
        if (progress)
            progress(pos, 100);
    };
    report(0);
    std::unique_ptr<CContrlTransport> link =
        m_endpoint.bSerial
            ? CContrlTransport::OpenSerial(QFile::encodeName(platform::ComPortDevicePath(m_endpoint.nCom)).toStdString(),
                                           m_endpoint.nBaudRate)
                           : CContrlTransport::OpenTcp(m_endpoint.strHost, m_endpoint.nPort, t.nConnectMs, stop);
    if (!link)
        return nullptr;
    report(30);

    // The greeting proves that a processor, not just any listener, is at the other end.
    contrl::wire::Writer hello;
    hello.Int(m_endpoint.nFlag);
    report(60);
    std::string reply;
    bool failed = false;
    if (!Exchange(*link, static_cast<uint16_t>(contrl::wire::Call::Connect), hello.Bytes(), &reply, stop, &failed))
        return nullptr;
    report(100);
    return link;
}

bool CContrlConnection::Exchange(CContrlTransport& link, uint16_t call, const std::string& request,
                                 std::string* reply, std::stop_token stop, bool* failed)
{
    namespace wire = contrl::wire;
    *failed = false;
    const contrl::Timeouts t = contrl::GetTimeouts();

    // Calls are serialised, so anything already waiting is a late reply to a call that gave up.
    link.DiscardPending();
    const uint32_t seq = ++m_seq;
    wire::Frame out;
    out.kind = wire::Kind::Request;
    out.call = call;
    out.seq = seq;
    out.payload = request;
    const bool sent = link.SendAll(wire::EncodeFrame(out), Clock::now() + milliseconds(t.nSendMs));
    RecordSent(call);
    if (!sent) {
        *failed = true;
        return false;
    }

    const Clock::time_point replyDue = Clock::now() + milliseconds(t.nReceiveMs);
    Clock::time_point deadline = replyDue;
    std::string rx;
    for (;;) {
        wire::Frame in;
        size_t consumed = 0;
        const wire::Cut cut = wire::DecodeFrame(rx, &in, &consumed);
        if (cut == wire::Cut::Incomplete) {
            // A slow serial line needs the time the reply's bytes take at its speed. That time is
            // granted as the bytes arrive, and only to the reply of this call, so a peer that
            // announces a large frame and trickles it, or sends other frames, gains nothing.
            wire::Frame header;
            if (link.BytesPerSecond() > 0 && wire::ReadHeader(rx, &header) && header.kind == wire::Kind::Reply &&
                header.seq == seq)
                deadline = replyDue + milliseconds(static_cast<long long>(rx.size()) * 1000 / link.BytesPerSecond());
            const CContrlTransport::Wait w = link.Receive(rx, deadline, stop);
            if (w == CContrlTransport::Wait::Data)
                continue;
            // Silent past the time-out, closed or broken: the link is of no further use.
            *failed = true;
            return false;
        }
        if (cut == wire::Cut::Garbage) {
            if (!link.IsSerial()) {
                link.DiscardPending();
                return false;
            }
            // Line noise: look for the next frame on the same line.
            rx.erase(0, wire::FindFrameStart(rx, 1));
        } else {
            rx.erase(0, consumed);
            if (in.kind == wire::Kind::Reply && in.seq == seq) {
                if (cut == wire::Cut::BadCheck || in.call != call)
                    return false;
                if (in.result == 0) {
                    *reply = std::move(in.payload);  // what the refusal carries
                    return false;
                }
                *reply = std::move(in.payload);
                return true;
            }
            // A late reply to an earlier call, or a frame the peer should not have sent.
        }
        // A peer that keeps sending what this call did not ask for counts as a silent one.
        if (Clock::now() >= deadline) {
            *failed = true;
            return false;
        }
    }
}

bool CContrlConnection::Call(uint16_t call, const std::string& request, std::string* reply, std::stop_token stop)
{
    reply->clear();
    // Made from a turn of the wait hook, inside another call that waits on this thread: that call
    // holds its turn below us on the stack, so waiting for ours would never end.
    if (platform::DeviceCallWaiting())
        return false;
    std::lock_guard<CContrlTurn> guard(m_callLock);
    if (!m_link)
        return false;  // closed or known dead: fail at once instead of waiting a time-out
    bool failed = false;
    if (Exchange(*m_link, call, request, reply, stop, &failed))
        return true;
    if (failed) {
        m_link.reset();
        m_up = false;
        m_sleep.notify_all();  // a reconnect worker tries again at once
    }
    return false;
}

void CContrlConnection::Close()
{
    StopWorker();
    std::lock_guard<CContrlTurn> guard(m_callLock);
    m_link.reset();
    m_up = false;
}

void CContrlConnection::EnableReconnect(bool enable)
{
    if (!enable) {
        StopWorker();
        return;
    }
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (m_worker.joinable())
        return;
    // Counted before it starts, so that the count never misses a worker about to run.
    ++g_runningWorkers;
    m_worker = std::jthread([this](std::stop_token stop) { WorkerLoop(stop); });
}

void CContrlConnection::StopWorker()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (!m_worker.joinable())
        return;
    m_worker.request_stop();
    m_worker.join();
    m_worker = std::jthread();
}

void CContrlConnection::WorkerLoop(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        bool attemptFailed = false;
        if (!m_up) {
            std::unique_ptr<CContrlTransport> link = OpenTransport(nullptr, stop);
            if (link) {
                std::lock_guard<CContrlTurn> guard(m_callLock);
                if (!stop.stop_requested() && !m_link) {
                    m_link = std::move(link);
                    m_up = true;
                }
            } else {
                attemptFailed = true;
            }
        }
        const milliseconds pause(contrl::GetTimeouts().nReconnectMs);
        std::unique_lock<std::mutex> lock(m_sleepLock);
        if (attemptFailed)
            m_sleep.wait_for(lock, stop, pause, [] { return false; });
        else
            m_sleep.wait_for(lock, stop, pause, [this] { return !m_up.load(); });
    }
    --g_runningWorkers;
}
