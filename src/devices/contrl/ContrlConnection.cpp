#include "devices/contrl/ContrlConnection.h"

#include "devices/contrl/Contrl.h"
#include "devices/contrl/ContrlWire.h"
#include "platform/DeviceWait.h"
#include "platform/SerialPorts.h"

#include <QFile>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

std::atomic<int> g_runningWorkers{0};
std::atomic<CContrlTurn::EndHook> g_turnEndHook{nullptr};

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

// A call's stop: its caller's, or the close of its link, whichever comes first. Only a caller
// that can stop costs a source of its own.
class CContrlCallEnd {
public:
    CContrlCallEnd(std::stop_token caller, std::stop_token closing)
    {
        if (!caller.stop_possible()) {
            m_token = std::move(closing);
            return;
        }
        m_source.emplace();
        m_token = m_source->get_token();
        m_byCaller.emplace(std::move(caller), Forward{&*m_source});
        m_byClose.emplace(std::move(closing), Forward{&*m_source});
    }
    const std::stop_token& Token() const { return m_token; }

private:
    struct Forward {
        std::stop_source* source;
        void operator()() const { source->request_stop(); }
    };
    std::optional<std::stop_source> m_source;
    std::stop_token m_token;
    std::optional<std::stop_callback<Forward>> m_byCaller;
    std::optional<std::stop_callback<Forward>> m_byClose;
};

}  // namespace

void CContrlTurn::lock()
{
    std::unique_lock<std::mutex> guard(m_lock);
    const uint64_t ticket = m_next++;
    const auto ours = [&] { return m_serving == ticket; };
    if (ours())
        return;
    if (!platform::DeviceWaitTakesTurns()) {
        m_turn.wait(guard, ours);
        return;
    }
    // On the user-interface thread the wait for another caller's call to end is a device wait
    // like any other: the window paints and shows that it waits meanwhile.
    guard.unlock();
    platform::WaitDevice(-1, m_device.c_str(), [&](int sliceMs) {
        std::unique_lock<std::mutex> slice(m_lock);
        return m_turn.wait_for(slice, std::chrono::milliseconds(sliceMs), ours);
    });
}

bool CContrlTurn::Contended()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_next > m_serving + 1;
}

void CContrlTurn::unlock()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_serving;
    }
    m_turn.notify_all();
    if (const EndHook hook = g_turnEndHook.load())
        hook();
}

void CContrlTurn::SetEndHookForTests(EndHook hook)
{
    g_turnEndHook = hook;
}

CContrlConnection::CContrlConnection(Endpoint endpoint)
    : m_endpoint(std::move(endpoint)),
      m_callLock(m_endpoint.bSerial ? "COM" + std::to_string(m_endpoint.nCom)
                                    : m_endpoint.strHost + ":" + std::to_string(m_endpoint.nPort))
{
}

CContrlConnection::~CContrlConnection()
{
    StopWorker();
}

namespace {
std::atomic<uint64_t> g_answers{0};
thread_local uint64_t t_lastAnswered = 0;
}  // namespace

uint64_t CContrlConnection::LastAnswered()
{
    return t_lastAnswered;
}

void CContrlConnection::NoteAnswered()
{
    t_lastAnswered = ++g_answers;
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

bool CContrlConnection::Open(const Progress& progress, std::stop_token stop)
{
    std::unique_ptr<CContrlTransport> link = OpenTransport(progress, std::move(stop));
    if (!link)
        return false;
    std::lock_guard<CContrlTurn> guard(m_callLock);
    m_link = std::move(link);
    m_up = true;
    return true;
}

std::unique_ptr<CContrlTransport> CContrlConnection::OpenTransport(const Progress& progress, std::stop_token stop)
{
    // Stopped before it began (a second try after a stopped one): nothing goes to the processor.
    if (stop.stop_requested())
        return nullptr;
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
    if (stop.stop_requested())
        return nullptr;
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

bool CContrlConnection::SendRequest(CContrlTransport& link, uint16_t call, uint32_t seq, const std::string& request,
                                    std::string* frame)
{
    namespace wire = contrl::wire;
    wire::Frame header;
    header.kind = wire::Kind::Request;
    header.call = call;
    header.seq = seq;
    wire::EncodeFrame(header, request, frame);
    const bool sent = link.SendAll(*frame, Clock::now() + milliseconds(contrl::GetTimeouts().nSendMs));
    RecordSent(call);
    return sent;
}

CContrlConnection::Answer CContrlConnection::AwaitReply(CContrlTransport& link, uint16_t call, uint32_t seq,
                                                        std::string& rx, std::string* reply, std::stop_token stop)
{
    namespace wire = contrl::wire;
    reply->clear();
    const Clock::time_point replyDue = Clock::now() + milliseconds(contrl::GetTimeouts().nReceiveMs);
    Clock::time_point deadline = replyDue;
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
            if (w == CContrlTransport::Wait::Stopped)
                return Answer::Stopped;
            // Silent past the time-out, closed or broken: the link is of no further use.
            return Answer::Dead;
        }
        if (cut == wire::Cut::Garbage) {
            if (!link.IsSerial()) {
                link.DiscardPending();
                rx.clear();
                return Answer::Bad;
            }
            // Line noise: look for the next frame on the same line.
            rx.erase(0, wire::FindFrameStart(rx, 1));
        } else {
            rx.erase(0, consumed);
            if (in.kind == wire::Kind::Reply && in.seq == seq) {
                if (cut == wire::Cut::BadCheck || in.call != call)
                    return Answer::Bad;
                *reply = std::move(in.payload);  // on a refusal, what it carries
                return in.result == 0 ? Answer::Refused : Answer::Success;
            }
            // A late reply to an earlier call, or a frame the peer should not have sent.
        }
        // A peer that keeps sending what this call did not ask for counts as a silent one.
        if (Clock::now() >= deadline)
            return Answer::Dead;
    }
}

bool CContrlConnection::Exchange(CContrlTransport& link, uint16_t call, const std::string& request,
                                 std::string* reply, std::stop_token stop, bool* failed, bool* stopped)
{
    *failed = false;
    if (stopped)
        *stopped = false;
    // Calls are serialised, so anything already waiting is a late reply to a call that gave up.
    link.DiscardPending();
    const uint32_t seq = ++m_seq;
    std::string frame;
    if (!SendRequest(link, call, seq, request, &frame)) {
        *failed = true;
        return false;
    }
    std::string rx;
    const Answer answer = AwaitReply(link, call, seq, rx, reply, stop);
    // A greeting the stop ended leaves a link nobody takes: it is given up as a dead one.
    *failed = answer == Answer::Dead || (answer == Answer::Stopped && !stopped);
    if (stopped)
        *stopped = answer == Answer::Stopped;
    if (answer == Answer::Bad || answer == Answer::Dead || answer == Answer::Stopped)
        reply->clear();
    return answer == Answer::Success;
}

std::stop_token CContrlConnection::ClosingToken()
{
    std::lock_guard<std::mutex> guard(m_closingLock);
    return m_closing.get_token();
}

void CContrlConnection::DropLink()
{
    m_link.reset();
    m_up = false;
    m_dropped = true;
    m_sleep.notify_all();  // a reconnect worker tries again at once
}

bool CContrlConnection::Call(uint16_t call, const std::string& request, std::string* reply, std::stop_token stop,
                             bool* unanswered)
{
    reply->clear();
    bool silent = true;
    const auto tell = [&](bool ok) {
        if (unanswered)
            *unanswered = !ok && silent;
        return ok;
    };
    // Made from a turn of the wait hook, inside another call that waits on this thread: that call
    // holds its turn below us on the stack, so waiting for ours would never end.
    if (platform::DeviceCallWaiting())
        return tell(false);
    std::lock_guard<CContrlTurn> guard(m_callLock);
    if (!m_link)
        return tell(false);  // closed or known dead: fail at once instead of waiting a time-out
    // Stopped, or the link closing, before it was sent: it is not sent, and fails as on a closed
    // link. One stopped while it waits keeps the link; only its caller gives up.
    const CContrlCallEnd end(std::move(stop), ClosingToken());
    silent = false;
    if (end.Token().stop_requested())
        return tell(false);
    bool failed = false;
    bool stopped = false;
    if (Exchange(*m_link, call, request, reply, end.Token(), &failed, &stopped)) {
        // Still under the call lock: the next call on the link is answered after this number.
        NoteAnswered();
        return tell(true);
    }
    silent = failed;
    if (failed)
        DropLink();
    return tell(false);
}

bool CContrlConnection::Stream(uint16_t call, size_t window, const std::function<bool(std::string* request)>& next,
                               const std::function<bool(bool ok, const std::string& reply)>& answered,
                               std::stop_token stop)
{
    if (platform::DeviceCallWaiting())
        return false;
    bool more = true;  // next may give further requests
    bool ok = true;    // every reply so far a success, and answered content
    std::string request, reply, frame;  // kept from request to request
    while (more && ok) {
        std::lock_guard<CContrlTurn> guard(m_callLock);
        if (!m_link)
            return false;
        CContrlTransport& link = *m_link;
        const size_t ahead = link.IsSerial() ? 1 : std::max<size_t>(window, 1);
        link.DiscardPending();
        std::deque<uint32_t> inFlight;  // sequence numbers, oldest first
        std::string rx;
        bool sentThisTurn = false;
        for (;;) {
            // At least one request a turn, however busy the link, so that the stream moves on.
            while (ok && more && inFlight.size() < ahead && (!sentThisTurn || !m_callLock.Contended())) {
                if (!next(&request)) {
                    more = false;
                    break;
                }
                const uint32_t seq = ++m_seq;
                if (!SendRequest(link, call, seq, request, &frame)) {
                    DropLink();
                    return false;
                }
                sentThisTurn = true;
                inFlight.push_back(seq);
            }
            if (inFlight.empty())
                break;  // done, stopped by a failure, or another call's turn
            const Answer answer = AwaitReply(link, call, inFlight.front(), rx, &reply, stop);
            inFlight.pop_front();
            // Stopped with replies in flight: given up as a dead link, as an upload always was.
            if (answer == Answer::Dead || answer == Answer::Stopped) {
                DropLink();
                return false;
            }
            if (answer == Answer::Bad) {
                // The link is kept, as for any call, without waiting on the replies still due:
                // what was put aside may have held them, and the calls after skip them by their
                // sequence numbers.
                inFlight.clear();
                reply.clear();
            }
            if (!ok)
                continue;  // a reply after the failure: taken off the link, nothing more
            ok = answered(answer == Answer::Success, reply) && answer == Answer::Success;
        }
    }
    return ok;
}

void CContrlConnection::Close()
{
    StopWorker();
    // The call in flight ends now rather than with its reply or its time-out, and those waiting
    // for their turn fail unsent: the link is only ever touched under the call lock, which is
    // then free within the library's stop time.
    {
        std::lock_guard<std::mutex> closing(m_closingLock);
        m_closing.request_stop();
    }
    std::lock_guard<CContrlTurn> guard(m_callLock);
    m_link.reset();
    m_up = false;
    m_dropped = false;
    // The reconnect worker may open the link again behind the handle: its calls wait as before.
    std::lock_guard<std::mutex> closing(m_closingLock);
    m_closing = std::stop_source();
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
