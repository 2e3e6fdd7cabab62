#pragma once
// The retry of the unread groups (CWallChanges): a group whose list failed or came too early is
// read again about 2, 6, 14 and 30 seconds after it came to be wanted, then every 30 seconds,
// eight reads at most (kDelaysS holds the pause before each read, from the read before), on a
// worker of its own and never on the user-interface thread. Each read is stamped and handed to
// the user-interface thread, which takes it by the rules of a read-back. A group's
// retry ends at the read that is taken, when something else reads the group (a rebuild from a
// current read, a scene the program holds), after its eighth read, and with every other group's at
// the first read nobody answered (the link has gone: the watcher, when it runs, reads the wall
// again once it is back); a disconnect, a connect or the close end it too, its read in flight with
// it, and are waited for.
// Whether the connection watcher runs or not, this is the one road by which an unread group is
// read again without the operator.

#include "wall/commands/WallChanges.h"

#include "app/Threads.h"

#include <QtGlobal>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QObject;

// What the retry asks of whoever owns it, on the user-interface thread.
class IUnreadRetryContext {
public:
    virtual ~IUnreadRetryContext() = default;
    // The lists of one turn, stamped: taken by the rules of a read-back (unread groups only).
    virtual void TakeRetriedReads(std::vector<tagGroupReadBack>& reads) = 0;
    // The retry stopped reading these groups while they are unread: the processor did not answer
    // (bNoAnswer), or the group's eight reads were used. The operator learns that Refresh reads them.
    virtual void RetryStopped(const std::vector<tagUnreadGroup>& groups, bool bNoAnswer) = 0;
};

class CUnreadRetry {
public:
    // The seconds before each read of a group: the first from when it came to be wanted (found
    // within a second by a worker that runs), each other from the read before.
    static constexpr std::array<unsigned, 8> kDelaysS{2, 4, 8, 16, 30, 30, 30, 30};

    // Posts go to `receiver`'s thread (the user-interface thread) and are dropped with it, or
    // with the retry, whichever goes first.
    CUnreadRetry(QObject* receiver, IUnreadRetryContext& context);
    ~CUnreadRetry();
    CUnreadRetry(const CUnreadRetry&) = delete;
    CUnreadRetry& operator=(const CUnreadRetry&) = delete;

    // User-interface thread: a group came to be wanted; a worker starts on the handle unless one
    // runs (it finds the group at its next look, within a second).
    void Want(long handle);
    // Ends the worker and waits for it: its device call ends with the stop, as on a closed link
    // (the library's waits look at it), and nothing of it is told. Meanwhile only painting runs
    // on the user-interface thread, as in a device call's wait on `device` (the processor's
    // address; empty: not named). What it read and had not handed over is dropped.
    void Stop(const char* device = "");

    // The log's words for the reads to come, from kDelaysS.
    static std::string ScheduleText();
    // One of the retry's seconds in milliseconds, for tests; 0 puts back 1000.
    static void SetSecondForTests(unsigned ms);

private:
    void TakeTurn(quint64 run, std::vector<tagGroupReadBack> reads);
    void Stopped(quint64 run, std::vector<tagUnreadGroup> groups, bool bNoAnswer);

    QObject* const m_receiver;
    IUnreadRetryContext& m_context;
    ThreadHandle m_thread;
    quint64 m_nRun = 0;      // the worker whose posts are taken
    quint64 m_nClaimed = 0;  // its run of the retry (CWallChanges)
    // Lives as long as the retry: the workers' posts hold it weakly and are dropped once it is
    // gone, whichever of the retry and the posts' receiver goes first.
    std::shared_ptr<const char> m_alive = std::make_shared<const char>('\0');
};
