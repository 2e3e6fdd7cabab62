#include "devices/contrl/ContrlConnection.h"

#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlWire.h"
#include "platform/SerialPorts.h"

#include <QFile>

namespace {

std::atomic<int> g_runningWorkers{0};

using Clock = CContrlTransport::Clock;
using std::chrono::milliseconds;

}  // namespace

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

bool CContrlConnection::Open(const Progress& progress)
{
    std::unique_ptr<CContrlTransport> link = OpenTransport(progress, {});
    if (!link)
        return false;
    std::lock_guard<std::mutex> guard(m_callLock);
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
    if (!link.SendAll(wire::EncodeFrame(out), Clock::now() + milliseconds(t.nSendMs))) {
        *failed = true;
        return false;
    }

    Clock::time_point deadline = Clock::now() + milliseconds(t.nReceiveMs);
    bool deadlineStretched = false;
    std::string rx;
    for (;;) {
        wire::Frame in;
        size_t consumed = 0;
        const wire::Cut cut = wire::DecodeFrame(rx, &in, &consumed);
        if (cut == wire::Cut::Incomplete) {
            // A slow serial line needs the time the announced frame takes to arrive.
            const size_t length = wire::FrameLength(rx);
            if (!deadlineStretched && length > 0 && link.BytesPerSecond() > 0) {
                deadline += milliseconds(static_cast<long long>(length) * 1000 / link.BytesPerSecond());
                deadlineStretched = true;
            }
            const CContrlTransport::Wait w = link.Receive(rx, deadline, stop);
            if (w == CContrlTransport::Wait::Data)
                continue;
            // Silent past the time-out, closed or broken: the link is of no further use.
            *failed = true;
            return false;
        }
        if (cut == wire::Cut::Garbage) {
            if (link.IsSerial()) {
                // Line noise: look for the next frame on the same line.
                rx.erase(0, wire::FindFrameStart(rx, 1));
                deadlineStretched = false;
                continue;
            }
            link.DiscardPending();
            return false;
        }
        rx.erase(0, consumed);
        if (in.kind != wire::Kind::Reply || in.seq != seq)
            continue;  // a late reply to an earlier call
        if (cut == wire::Cut::BadCheck || in.call != call || in.result == 0)
            return false;
        *reply = std::move(in.payload);
        return true;
    }
}

bool CContrlConnection::Call(uint16_t call, const std::string& request, std::string* reply)
{
    std::lock_guard<std::mutex> guard(m_callLock);
    if (!m_link)
        return false;  // closed or known dead: fail at once instead of waiting a time-out
    bool failed = false;
    if (Exchange(*m_link, call, request, reply, {}, &failed))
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
    std::lock_guard<std::mutex> guard(m_callLock);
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
                std::lock_guard<std::mutex> guard(m_callLock);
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
