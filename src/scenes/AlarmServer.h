#pragma once
// The alarm and remote-control service's sockets: one listening TCP socket and every client,
// all owned by the one thread that runs AlarmServerThreadProc and served on its event loop, so
// no list is shared and a peer that sends half a command and waits holds up nobody. Each peer's
// bytes are cut into commands by their form (CAlarmCommandSplitter), whatever the receives;
// the commands are handled by CAlarmService on this thread, the peers taking turns, and each
// reply goes back on its connection. The notices to the alarm client wait in a queue of their
// own (CAlarmNoticeQueue), so a silent client holds no command.
//
// Guards of a service any host may reach: an optional bind address, an optional list of
// the peers let in, at most 16 clients at once, and a command that reaches 10,240 bytes
// without its end refused (logged, no action, the connection closed). Stopping closes the
// listening socket and every client.
//
// A service that replaces another (the communication settings' OK) need not wait for the one
// before: that one stops listening at once (StopListening) and finishes its command meanwhile.
// Should the port still be taken while the one before runs, the new service tells so and listens
// once it has ended.

#include "scenes/AlarmService.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>

class CAlarmServer {
public:
    static constexpr int kMaxClients = 16;

    enum class State { Starting, Listening, Failed, Stopped };

    // The context lives as long as the server (the frame's or a test's). `before`, when given, is
    // the service this one replaces.
    CAlarmServer(const tagAlarmServiceSettings& settings, std::shared_ptr<IAlarmServiceContext> context,
                 std::shared_ptr<CAlarmServer> before = nullptr);

    // The service's thread body: listens on the settings' port and address (a failure is shown
    // through the prompt service and ends it: State Failed), then serves until the stop, and
    // closes the listening socket and every client. Runs on any thread that has no event loop of
    // its own yet (a CWorkerThread). When the port is taken while the service this one replaces
    // still runs, that is shown too, and the listen is tried again once that one has ended (or
    // until the stop).
    void AlarmServerThreadProc(std::stop_token stop);

    // Any thread, at once: the listening socket takes no more peers and lets its port go, though
    // the thread may be in a command; the clients stay until the thread's stop.
    void StopListening();
    // Any thread: waits until the thread has ended its service (State Stopped or Failed), or the
    // stop; true when it has.
    bool WaitEnded(std::stop_token stop) const;

    // Any thread.
    State GetState() const { return m_state.load(); }
    int ClientCount() const { return m_nClients.load(); }
    // The port listened on (the settings' one; the one picked when they give 0).
    int ListenPort() const { return m_nListenPort.load(); }

    // The bind failure's text in the language of index nLanguage.
    static QString BindFailureText(int nLanguage, int nPort);

private:
    void SetState(State state);
    bool HasEnded() const;

    tagAlarmServiceSettings m_settings;
    std::shared_ptr<IAlarmServiceContext> m_context;
    std::shared_ptr<CAlarmServer> m_before;  // the service replaced, until this one listens
    // The listening socket's descriptor while it listens (-1 else), and the state's changes.
    mutable std::mutex m_lock;
    mutable std::condition_variable_any m_stateChanged;
    long long m_nListenSocket = -1;
    std::atomic<State> m_state{State::Starting};
    std::atomic<int> m_nClients{0};
    std::atomic<int> m_nListenPort{0};
};
