/*
 * Keeps a list of requested faults and a record of calls, both behind one lock. Add queues a
 * fault, and Take, run for a call, records it and returns what should happen to it, using up the
 * entries it applied. Clearing the faults and resetting the call record are separate, so either
 * can be done without losing the other.
 */
#include "FaultBoard.h"

#include <QJsonArray>

namespace {

// The order of calls is kept for checks of a sequence; a long run keeps only the latest.
constexpr qsizetype kMaxOrder = 10000;

struct KindName {
    FaultKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {FaultKind::Refuse, "refuse"}, {FaultKind::Delay, "delay"},   {FaultKind::Garble, "garble"},
    {FaultKind::Short, "short"},   {FaultKind::Truncate, "truncate"},
    {FaultKind::Flood, "flood"},   {FaultKind::Trickle, "trickle"},
};

}  // namespace

FaultKind FaultBoard::KindByName(const QString& name)
{
    for (const KindName& k : kKindNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    return FaultKind::None;
}

void FaultBoard::Add(FaultKind kind, const QString& call, int count, int delayMs)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.append(Entry{kind, call, count, delayMs});
}

// Entries are tried in the order they were added, and one whose slot (delay or other fault) is
// already filled keeps its count for a later call. With Delay "*" count 2, Refuse "A" count 1 and
// Garble "A" count 1, the first "A" is delayed and refused, the second delayed and garbled, the
// third untouched.
FaultAction FaultBoard::Take(const QString& call, const QString& qualifier)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_counts[call];
    const QString qualified = qualifier.isEmpty() ? QString() : call + u'/' + qualifier;
    if (!qualified.isEmpty())
        ++m_counts[qualified];
    m_order.append(call);
    if (m_order.size() > kMaxOrder)
        m_order.removeFirst();

    FaultAction action;
    bool delayTaken = false;
    for (qsizetype i = 0; i < m_faults.size();) {
        Entry& e = m_faults[i];
        const bool matches = e.call == QLatin1String("*") || e.call == call || (!qualified.isEmpty() && e.call == qualified);
        const bool isDelay = e.kind == FaultKind::Delay;
        if (!matches || (isDelay ? delayTaken : action.kind != FaultKind::None)) {
            ++i;
            continue;
        }
        if (isDelay) {
            action.delayMs = e.delayMs;
            delayTaken = true;
        } else {
            action.kind = e.kind;
        }
        // An entry added with 0 never enters the countdown and so stays. After a removal the next
        // entry has slid to index i, so i must not advance.
        if (e.left > 0 && --e.left == 0) {
            m_faults.removeAt(i);
            continue;
        }
        ++i;
    }
    return action;
}

// Silence ends too, while the recorded calls stay.
void FaultBoard::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults.clear();
    m_silent = false;
    ++m_clears;
}

quint64 FaultBoard::Clears() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clears;
}

void FaultBoard::SetSilent(bool silent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_silent = silent;
}

bool FaultBoard::Silent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_silent;
}

void FaultBoard::CountRejected()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_rejected;
}

QJsonObject FaultBoard::Calls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QJsonObject counts;
    for (auto it = m_counts.begin(); it != m_counts.end(); ++it)
        counts.insert(it.key(), it.value());
    return QJsonObject{{QStringLiteral("counts"), counts},
                       {QStringLiteral("order"), QJsonArray::fromStringList(m_order)},
                       {QStringLiteral("rejected"), m_rejected}};
}

void FaultBoard::ResetCalls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_counts.clear();
    m_order.clear();
    m_rejected = 0;
}
