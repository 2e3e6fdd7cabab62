#pragma once
// The faults a test has asked for and the calls every role has received.
//
// A fault names a call (as the role's protocol names it, "*" for any) and how many of the
// next such calls it spoils (0: every one until cleared). A call whose protocol gives it a
// qualifier (the group a window list is asked for) may also be named with it, "CALL/QUALIFIER",
// for the calls of that qualifier only; they are counted under both names. Silence holds every
// answer back.

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

enum class FaultKind {
    None,
    Refuse,    // the call is answered with a failure
    Delay,     // the answer is held back for a while
    Garble,    // the answer is damaged on the way (its last byte is flipped)
    Short,     // a well-framed answer whose content is cut short
    Truncate,  // only the first half of the answer is sent, the rest never
    Flood,     // the answer is replaced by well-formed answers to another call, sent without
               // a pause until the faults are cleared or the link ends
    Trickle,   // the answer is replaced by a header announcing 1 MiB and then one byte every
               // 100 ms, until the faults are cleared or the link ends
};

// What happens to one call: at most one delay and one other fault.
struct FaultAction {
    FaultKind kind = FaultKind::None;
    int delayMs = 0;
};

// Sessions of every thread share the board (a role may serve its lines on threads of their own),
// so each call takes the board's lock.
class FaultBoard {
public:
    // Parses "refuse", "delay", ...; None for an unknown name.
    static FaultKind KindByName(const QString& name);

    void Add(FaultKind kind, const QString& call, int count, int delayMs);
    // Records the call and uses up the faults that match it.
    FaultAction Take(const QString& call, const QString& qualifier = QString());
    void Clear();
    // How many times Clear has run: a fault that goes on by itself (a flood, a trickle) ends
    // when this changes.
    quint64 Clears() const;

    void SetSilent(bool silent);
    bool Silent() const;

    // A request that could not be read at all (broken framing, unknown format).
    void CountRejected();
    // {"counts": {call: n}, "order": [call, ...], "rejected": n}
    QJsonObject Calls() const;
    void ResetCalls();

private:
    struct Entry {
        FaultKind kind;
        QString call;
        int left;  // 0: no limit
        int delayMs;
    };

    mutable std::mutex m_lock;
    QList<Entry> m_faults;
    bool m_silent = false;
    QMap<QString, int> m_counts;
    QStringList m_order;
    int m_rejected = 0;
    quint64 m_clears = 0;
};
