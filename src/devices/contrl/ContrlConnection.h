#pragma once
// One processor link behind a handle: its transport, the calls on it (one at a time) and its
// reconnect worker.

#include "devices/contrl/ContrlTransport.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// A lock that hands itself over in the order it was asked for: a long upload takes the link one
// request at a time, and a call that waits behind a request goes before the upload's next one.
class CContrlTurn {
public:
    // device: the link's address, named to the program's wait hook while a caller on the
    // user-interface thread waits for its turn.
    explicit CContrlTurn(std::string device = {}) : m_device(std::move(device)) {}
    void lock();
    void unlock();
    // Another caller waits behind the one whose turn it is.
    bool Contended();
    // For tests: runs on the calling thread each time it has let a link go to the next caller,
    // whatever the call met; null removes it.
    using EndHook = void (*)();
    static void SetEndHookForTests(EndHook hook);

private:
    std::mutex m_lock;
    std::condition_variable m_turn;
    uint64_t m_next = 0;     // the ticket the next caller draws
    uint64_t m_serving = 0;  // the ticket whose turn it is
    const std::string m_device;
};

class CContrlConnection {
public:
    // Where the link goes; kept so that the reconnect worker can open it again.
    struct Endpoint {
        bool bSerial = false;
        std::string strHost;    // TCP
        int nPort = 0;
        int nCom = 0;           // serial: COM n, named anew at each opening
        int nBaudRate = 0;
        int nFlag = 0;          // handed to the processor in the greeting
    };
    using Progress = std::function<void(int pos, int range)>;

    explicit CContrlConnection(Endpoint endpoint);
    ~CContrlConnection();
    CContrlConnection(const CContrlConnection&) = delete;
    CContrlConnection& operator=(const CContrlConnection&) = delete;

    // Opens the link and greets the processor, reporting progress on the calling thread. A stop
    // request ends the connect's wait and the greeting's within 50 ms, and the open fails.
    bool Open(const Progress& progress, std::stop_token stop = {});
    // One request and its reply. True when the processor answered with success; *reply then
    // holds the reply's payload. False otherwise: *reply then holds what a refusal carried (empty
    // for any other failure). A link that failed fails every later call at once. A stop request,
    // or Close on another thread, ends the wait for the reply within 50 ms and keeps the link (the
    // late reply is put aside by the next call); a call stopped before it is sent is not sent.
    // *unanswered, when given, tells a failure no processor answered (silence, a broken or no
    // link) from a refusal and from a stop.
    bool Call(uint16_t call, const std::string& request, std::string* reply, std::stop_token stop = {},
              bool* unanswered = nullptr);
    // Requests of one call sent ahead of their replies, at most `window` unanswered at a time (one
    // on a serial line), so that both ends of the link work at once. next gives the following
    // request (false: none left); answered hears each reply in the order the requests went,
    // success and its payload, or what a refusal carried. A refusal, or false from answered,
    // sends nothing more: the replies still in flight are awaited and dropped. A call another
    // thread makes meanwhile goes between two requests: the stream takes the replies it has in
    // flight, gives up its turn and takes it again after that call. True when next ran out and
    // every reply was a success; a reply that does not come costs the link, as in Call.
    bool Stream(uint16_t call, size_t window, const std::function<bool(std::string* request)>& next,
                const std::function<bool(bool ok, const std::string& reply)>& answered, std::stop_token stop = {});
    // Stops the reconnect worker, ends the call in flight as a stop would and ends the link.
    void Close();
    void EnableReconnect(bool enable);
    bool IsUp() const { return m_up.load(); }
    // Given up after a call that cost it (no answer in time, a broken transport) and not back
    // since; a link closed on purpose is not.
    bool IsDropped() const { return m_dropped.load() && !m_up.load(); }

    // Reconnect workers running in the whole library.
    static int RunningWorkers();
    // The calling thread's last answered call, in the order of every answer (Call numbers its
    // answer under the call lock); NoteAnswered numbers one answered elsewhere.
    static uint64_t LastAnswered();
    static void NoteAnswered();
    // The calls sent on every link, oldest first (the latest 1000), and forgetting them.
    static std::vector<std::string> SentCalls();
    static void ForgetSentCalls();

private:
    // Opens a transport and greets the processor on it; null when either fails.
    std::unique_ptr<CContrlTransport> OpenTransport(const Progress& progress, std::stop_token stop);
    // Exchanges one frame on a transport; sets *failed when the transport must be given up, and
    // *stopped (when given) when the stop ended the wait.
    bool Exchange(CContrlTransport& link, uint16_t call, const std::string& request, std::string* reply,
                  std::stop_token stop, bool* failed, bool* stopped = nullptr);
    // One request frame on the wire, encoded into *frame; false when the transport must be given up.
    bool SendRequest(CContrlTransport& link, uint16_t call, uint32_t seq, const std::string& request,
                     std::string* frame);
    enum class Answer { Success, Refused, Bad, Dead, Stopped };
    // Waits for the reply of request seq, reading into rx, which keeps what arrived after it.
    // Refused: *reply holds what the refusal carried. Bad: a reply that does not check or decode
    // (the link is kept). Dead: no reply in time, or the transport broke. Stopped: the stop came
    // first.
    Answer AwaitReply(CContrlTransport& link, uint16_t call, uint32_t seq, std::string& rx, std::string* reply,
                      std::stop_token stop);
    // Gives up the link after a failure that costs it.
    void DropLink();
    // What ends the wait of the call now in flight besides its caller's stop: Close.
    std::stop_token ClosingToken();
    void StopWorker();
    void WorkerLoop(std::stop_token stop);

    const Endpoint m_endpoint;
    CContrlTurn m_callLock;  // one call at a time, in turn; guards m_link
    std::unique_ptr<CContrlTransport> m_link;
    std::atomic<bool> m_up{false};
    std::atomic<bool> m_dropped{false};
    std::atomic<uint32_t> m_seq{0};
    std::mutex m_closingLock;
    std::stop_source m_closing;  // guarded by m_closingLock; requested by Close, then renewed

    std::mutex m_workerLock;  // starting and stopping the worker
    std::jthread m_worker;
    std::mutex m_sleepLock;
    std::condition_variable_any m_sleep;
};
