#include "wall/commands/WallChanges.h"

#include "wall/commands/DeviceCalls.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kWallChangeGroups = 4;

bool IsWallChangeGroup(int group)
{
    return group >= 0 && group < kWallChangeGroups;
}

// The count of the group bumped, or every group's for one outside 0..3.
void BumpWallCount(std::array<unsigned, 4>& counts, int group)
{
    if (IsWallChangeGroup(group)) {
        ++counts[static_cast<size_t>(group)];
        return;
    }
    for (unsigned& count : counts)
        ++count;
}

}  // namespace

CWallChanges& CWallChanges::Get()
{
    static CWallChanges changes;
    return changes;
}

void CWallChanges::NewLink()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_now.nLink;
    for (auto& unread : m_unread)
        unread.reset();
    m_retried.clear();
}

quint64 CWallChanges::Link() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_now.nLink;
}

void CWallChanges::NoteReplaced(int group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    BumpWallCount(m_now.replaced, group);
}

void CWallChanges::NoteCommand(int group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    BumpWallCount(m_now.commanded, group);
}

tagWallStamp CWallChanges::Stamp() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_now;
}

WallStampAge CWallChanges::Age(const tagWallStamp& stamp, std::initializer_list<int> groups) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (stamp.nLink != m_now.nLink)
        return WallStampAge::LinkChanged;
    bool commanded = false;
    for (const int group : groups) {
        if (!IsWallChangeGroup(group))
            continue;
        const auto g = static_cast<size_t>(group);
        if (stamp.replaced[g] != m_now.replaced[g])
            return WallStampAge::Replaced;
        commanded = commanded || stamp.commanded[g] != m_now.commanded[g];
    }
    return commanded ? WallStampAge::Commanded : WallStampAge::Current;
}

void CWallChanges::SetUnread(const tagUnreadGroup& unread)
{
    if (!IsWallChangeGroup(unread.nPanel))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_unread[static_cast<size_t>(unread.nPanel)] = unread;
}

void CWallChanges::ForgetUnread(int panel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int p = 0; p < kWallChangeGroups; ++p) {
        if (!IsWallChangeGroup(panel) || p == panel)
            m_unread[static_cast<size_t>(p)].reset();
    }
}

std::optional<tagUnreadGroup> CWallChanges::Unread(int panel) const
{
    if (!IsWallChangeGroup(panel))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_unread[static_cast<size_t>(panel)];
}

std::vector<tagUnreadGroup> CWallChanges::FailedReads() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> failed;
    for (const auto& unread : m_unread) {
        if (unread && unread->bFailed)
            failed.push_back(*unread);
    }
    return failed;
}

void CWallChanges::KeepRetriedRead(tagGroupReadBack read)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Stamped before a link that came since: nothing to keep.
    if (read.stamp.nLink != m_now.nLink)
        return;
    // A panel's newer read replaces one the user-interface thread has not taken yet.
    std::erase_if(m_retried, [&](const tagGroupReadBack& kept) { return kept.group.nPanel == read.group.nPanel; });
    m_retried.push_back(std::move(read));
}

std::vector<tagGroupReadBack> CWallChanges::TakeRetriedReads()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::exchange(m_retried, {});
}

namespace wallcmd {

tagGroupReadBack ReadGroupBack(long handle, const tagUnreadGroup& group)
{
    tagGroupReadBack read;
    read.group = group;
    // Stamped first: a change that ends after this is seen when the list is taken.
    read.stamp = CWallChanges::Get().Stamp();
    read.bRead = ReadWindowList(handle, group.nGroup, &read.items);
    return read;
}

void RetryFailedReadBacks(long handle)
{
    CWallChanges& changes = CWallChanges::Get();
    for (const tagUnreadGroup& group : changes.FailedReads()) {
        // A read that fails again leaves the group as it is, for the next good poll.
        tagGroupReadBack read = ReadGroupBack(handle, group);
        if (read.bRead)
            changes.KeepRetriedRead(std::move(read));
    }
}

}  // namespace wallcmd
