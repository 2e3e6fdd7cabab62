/*
 * Keeps, under one mutex, counts of what changed on each group of the wall and a slot per panel
 * for a group whose windows are still unread. A reader copies the counts as a stamp before its
 * device call, changes bump them meanwhile, and Age or SceneCalledSince then tells whether the
 * list it brought is outdated. A slot is filled by MarkUnread, becomes wanted by the retry through
 * WantRetry, is handed to the worker by RetryTurn, and stays until a Forget call, a new mark or a
 * new link removes it. The wallcmd functions join this state to the device read, the log and the
 * operator's notices.
 */
#include "wall/commands/WallChanges.h"

#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "wall/commands/DeviceCalls.h"

#include <algorithm>
#include <utility>

namespace {

// The count arrays and the per-panel slots are indexed up to this bound, and the helpers below
// take arrays of four, so the two must change together.
constexpr int kWallChangeGroups = 4;

bool IsWallChangeGroup(int group)
{
    return group >= 0 && group < kWallChangeGroups;
}

// The count of the group bumped, or every group's for one outside 0..3.
void BumpWallCount(std::array<unsigned, 4>& counts, int group)
{
    // From {0,0,0,0}, group 2 gives {0,0,1,0} and group -1 gives {1,1,1,1}, which outdates earlier
    // stamps for all four groups.
    if (IsWallChangeGroup(group)) {
        ++counts[static_cast<size_t>(group)];
        return;
    }
    for (unsigned& count : counts)
        ++count;
}

// A scene call noted on the group (every group for one outside 0..3), with its answer's place.
void NoteSceneAnswer(tagWallStamp& now, int group, quint64 answer)
{
    BumpWallCount(now.scenes, group);
    // An answer of 0 has no place in the order of answers. It is counted apart, and
    // SceneCalledSince takes a change of that count as a later call.
    if (answer == 0) {
        BumpWallCount(now.unplacedScenes, group);
        return;
    }
    // The highest place is kept because calls may be noted out of order: 7 noted before 5 leaves
    // 7.
    for (int g = 0; g < kWallChangeGroups; ++g) {
        if (!IsWallChangeGroup(group) || g == group)
            now.sceneAnswers[static_cast<size_t>(g)] = std::max(now.sceneAnswers[static_cast<size_t>(g)], answer);
    }
}

// One value per thread: a scene is credited to the scope open on the thread that notes it, so a
// scope opened on another thread has no effect.
thread_local tagSceneCalled t_sceneCaller;

// Who called the scene noted on the group (every group for one outside 0..3).
void NoteSceneCaller(std::array<tagSceneCalled, 4>& last, int group)
{
    for (int g = 0; g < kWallChangeGroups; ++g) {
        if (!IsWallChangeGroup(group) || g == group)
            last[static_cast<size_t>(g)] = t_sceneCaller;
    }
}

// A fresh mark is not wanted yet, since its first read is still under way. It is wanted from the
// failure of that read until its retry ends.
bool WantedByRetry(const tagUnreadGroup& unread)
{
    return unread.bFailed && !unread.bRetryEnded;
}

}  // namespace

CSceneCallerScope::CSceneCallerScope(SceneCaller caller, int sceneId) : m_before(t_sceneCaller)
{
    t_sceneCaller = {caller, sceneId};
}

CSceneCallerScope::~CSceneCallerScope()
{
    // Putting back the value found at construction lets scopes nest, provided they end in reverse
    // order on the thread that opened them.
    t_sceneCaller = m_before;
}

tagSceneCalled CSceneCallerScope::Current()
{
    return t_sceneCaller;
}

CWallChanges& CWallChanges::Get()
{
    static CWallChanges changes;
    return changes;
}

void CWallChanges::NewLink()
{
    std::vector<tagUnreadGroup> retried;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Each stamp taken before this now ages as LinkChanged, whatever its counts say, and a
        // retry run begun on the old link gets no more groups.
        ++m_now.nLink;
        ++m_now.nSerial;
        for (auto& unread : m_unread) {
            // Copied before the reset, so that the retries that were still wanted can be logged
            // once the lock is released.
            if (unread && WantedByRetry(*unread))
                retried.push_back(*unread);
            unread.reset();
        }
    }
    for (const tagUnreadGroup& group : retried)
        wallcmd::LogRetryEnded(group, "断开或重连");
}

quint64 CWallChanges::Link() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_now.nLink;
}

// Outdates earlier stamps of the group as Replaced; with bScene it also counts as a scene call,
// all in one locked step.
void CWallChanges::NoteReplaced(int group, bool bScene, quint64 answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_now.nSerial;
    BumpWallCount(m_now.replaced, group);
    if (bScene) {
        NoteSceneAnswer(m_now, group, answer);
        NoteSceneCaller(m_lastScene, group);
    }
}

// Leaves the replaced count alone, so Age does not change by it; only SceneCalledSince sees the
// call.
tagWallStamp CWallChanges::NoteSceneCalled(int group, quint64 answer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_now.nSerial;
    NoteSceneAnswer(m_now, group, answer);
    NoteSceneCaller(m_lastScene, group);
    // Copied after the counts went up and under the same lock, so the caller's own call does not
    // look like a later one when this stamp is compared.
    tagWallStamp stamp = m_now;
    stamp.nAnswer = answer;
    return stamp;
}

tagSceneCalled CWallChanges::LastSceneCalled(int group) const
{
    if (!IsWallChangeGroup(group))
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastScene[static_cast<size_t>(group)];
}

void CWallChanges::NoteCommand(int group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_now.nSerial;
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
    // The link is compared first and outranks the rest: stamps do not carry over to another
    // connection.
    if (stamp.nLink != m_now.nLink)
        return WallStampAge::LinkChanged;
    bool commanded = false;
    for (const int group : groups) {
        if (!IsWallChangeGroup(group))
            continue;
        const auto g = static_cast<size_t>(group);
        if (stamp.replaced[g] != m_now.replaced[g])
            return WallStampAge::Replaced;
        // Only remembered, not returned, because a later group in the list may have been replaced,
        // which outranks a command.
        commanded = commanded || stamp.commanded[g] != m_now.commanded[g];
    }
    return commanded ? WallStampAge::Commanded : WallStampAge::Current;
}

bool CWallChanges::SceneCalledSince(const tagWallStamp& stamp, std::initializer_list<int> groups) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return std::any_of(groups.begin(), groups.end(), [&](int group) {
        if (!IsWallChangeGroup(group))
            return false;
        const auto g = static_cast<size_t>(group);
        // Without a place of its own the stamp can only be compared by count, so any scene call
        // noted since it was taken is a later one.
        if (stamp.nAnswer == 0)
            return stamp.scenes[g] != m_now.scenes[g];
        // With nAnswer 5, a call answered at 7 is later, while one answered at 3 but noted
        // afterwards is not.
        return m_now.sceneAnswers[g] > stamp.nAnswer || stamp.unplacedScenes[g] != m_now.unplacedScenes[g];
    });
}

std::optional<tagUnreadGroup> CWallChanges::MarkUnread(const tagUnreadGroup& unread)
{
    if (!IsWallChangeGroup(unread.nPanel))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(m_lock);
    std::optional<tagUnreadGroup>& slot = m_unread[static_cast<size_t>(unread.nPanel)];
    std::optional<tagUnreadGroup> displaced;
    tagUnreadGroup marked = unread;
    // The panel held another group's mark. It is returned so that the caller can end that group's
    // retry and notice.
    if (slot && slot->nGroup != unread.nGroup)
        displaced = slot;
    // Still the same group: what it was called with stays. A read of it is under way: the retry
    // wants it again only when that read fails or comes too late.
    if (slot && slot->nGroup == unread.nGroup && !marked.nSceneId)
        marked.nSceneId = slot->nSceneId;
    marked.bFailed = false;
    marked.bRetryEnded = false;
    marked.bNoAnswer = false;
    // Marks and stamps draw on the same serial: after a mark of 12, a stamp with serial 11 was
    // taken before it and one with 12 or more after it. The new number also makes a running worker
    // start the group's reads anew.
    marked.nMark = ++m_now.nSerial;
    slot = marked;
    return displaced;
}

// Returns true only when the group turns from not wanted to wanted. A second call changes nothing,
// and a retry that has ended stays ended until MarkUnread clears it.
bool CWallChanges::WantRetry(int panel)
{
    if (!IsWallChangeGroup(panel))
        return false;
    RetryHook hook;
    bool started = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::optional<tagUnreadGroup>& slot = m_unread[static_cast<size_t>(panel)];
        if (!slot)
            return false;
        const bool before = WantedByRetry(*slot);
        slot->bFailed = true;
        started = !before && WantedByRetry(*slot);
        if (started)
            hook = m_retryHook;
    }
    // Called on a copy after the lock is released: the mutex is not recursive, so a hook that came
    // back into this object would otherwise deadlock.
    if (hook)
        hook();
    return started;
}

std::vector<tagUnreadGroup> CWallChanges::ForgetGroupIfReadAfter(int group, const tagWallStamp& stamp)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> forgotten;
    if (stamp.nLink != m_now.nLink)
        return forgotten;
    for (std::optional<tagUnreadGroup>& slot : m_unread) {
        // A read stamped before the mark may show the wall as it was then, so it does not clear
        // the slot.
        if (!slot || slot->nGroup != group || stamp.nSerial < slot->nMark)
            continue;
        forgotten.push_back(*slot);
        slot.reset();
    }
    return forgotten;
}

// A panel outside 0..3 clears the slots of all panels.
std::vector<tagUnreadGroup> CWallChanges::ForgetUnread(int panel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> forgotten;
    for (int p = 0; p < kWallChangeGroups; ++p) {
        std::optional<tagUnreadGroup>& slot = m_unread[static_cast<size_t>(p)];
        if (slot && (!IsWallChangeGroup(panel) || p == panel)) {
            forgotten.push_back(*slot);
            slot.reset();
        }
    }
    return forgotten;
}

// Searches by group rather than panel, and goes through every slot because more than one panel may
// hold the same group.
std::vector<tagUnreadGroup> CWallChanges::ForgetUnreadOf(int group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> forgotten;
    for (std::optional<tagUnreadGroup>& slot : m_unread) {
        if (slot && slot->nGroup == group) {
            forgotten.push_back(*slot);
            slot.reset();
        }
    }
    return forgotten;
}

// The result is a copy; the slot may change as soon as the lock is released.
std::optional<tagUnreadGroup> CWallChanges::Unread(int panel) const
{
    if (!IsWallChangeGroup(panel))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_unread[static_cast<size_t>(panel)];
}

std::optional<tagUnreadGroup> CWallChanges::UnreadGroup(int group) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const std::optional<tagUnreadGroup>& slot : m_unread) {
        if (slot && slot->nGroup == group)
            return slot;
    }
    return std::nullopt;
}

quint64 CWallChanges::ClaimRetryRun()
{
    std::lock_guard<std::mutex> guard(m_lock);
    // One run at a time: 0 tells the caller that a worker already holds it and will find the group
    // itself.
    if (m_nRetryRun)
        return 0;
    // Numbers are not handed out again: once run 3 is released the next is 4, so a late worker of
    // run 3 cannot pass for the new one.
    m_nRetryRun = ++m_nLastRetryRun;
    return m_nRetryRun;
}

void CWallChanges::ReleaseRetryRun(quint64 run)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Only the holder's number frees the run; releasing 3 while 4 holds it does nothing.
    if (run && m_nRetryRun == run)
        m_nRetryRun = 0;
}

std::vector<tagUnreadGroup> CWallChanges::RetryTurn(quint64 run, quint64 link)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> wanted;
    // The run was released or passed to another worker, and the empty list tells this one to end.
    if (!run || run != m_nRetryRun)
        return wanted;
    if (link == m_now.nLink) {
        for (const auto& unread : m_unread) {
            if (unread && WantedByRetry(*unread))
                wanted.push_back(*unread);
        }
    }
    // Decided under the lock a want takes too: a group wanted after this finds no run and
    // starts one.
    if (wanted.empty())
        m_nRetryRun = 0;
    return wanted;
}

std::vector<tagUnreadGroup> CWallChanges::EndRetry(quint64 link, const std::vector<tagUnreadGroup>& groups)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> ended;
    if (link != m_now.nLink)
        return ended;
    for (const tagUnreadGroup& group : groups) {
        if (!IsWallChangeGroup(group.nPanel))
            continue;
        std::optional<tagUnreadGroup>& slot = m_unread[static_cast<size_t>(group.nPanel)];
        // Marked again since (the link came back, a scene was called): a retry of its own.
        if (!slot || slot->nMark != group.nMark || !WantedByRetry(*slot))
            continue;
        // The slot itself stays: the group is still unread, only no longer read by the retry.
        slot->bRetryEnded = true;
        ended.push_back(*slot);
    }
    return ended;
}

std::vector<tagUnreadGroup> CWallChanges::EndEveryRetry(quint64 link)
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> ended;
    if (link != m_now.nLink)
        return ended;
    for (auto& unread : m_unread) {
        if (!unread || !WantedByRetry(*unread))
            continue;
        unread->bRetryEnded = true;
        // Sets these apart from groups that merely used up their reads, which EndRetry leaves
        // without this flag.
        unread->bNoAnswer = true;
        ended.push_back(*unread);
    }
    return ended;
}

std::vector<tagUnreadGroup> CWallChanges::NoteLinkDown()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<tagUnreadGroup> waiting;
    for (auto& unread : m_unread) {
        // Slots whose retry is still wanted are passed over here; EndEveryRetry ends those when a
        // read goes unanswered.
        if (!unread || !unread->bRetryEnded)
            continue;
        unread->bNoAnswer = true;
        waiting.push_back(*unread);
    }
    return waiting;
}

void CWallChanges::SetLinkReturnReads(bool bReads)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bLinkReturnReads = bReads;
}

bool CWallChanges::LinkReturnReads() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bLinkReturnReads;
}

CWallChanges::RetryHook CWallChanges::SetRetryHook(RetryHook hook)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The hook set before is returned, so a caller can put it back later.
    return std::exchange(m_retryHook, std::move(hook));
}

void CWallChanges::SetHeldForOperator(int panel, bool bHeld)
{
    if (!IsWallChangeGroup(panel))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_heldForOperator[static_cast<size_t>(panel)] = bHeld;
}

// The retry worker asks this both before and after a read, so that work begun during the read does
// not cost the group one of its tries.
bool CWallChanges::HeldForOperator(int panel) const
{
    if (!IsWallChangeGroup(panel))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_heldForOperator[static_cast<size_t>(panel)];
}

namespace wallcmd {

tagGroupReadBack ReadGroupBack(long handle, const tagUnreadGroup& group)
{
    tagGroupReadBack read;
    read.group = group;
    // Stamped first: a change that ends after this is seen when the list is taken.
    read.stamp = CWallChanges::Get().Stamp();
    // No lock is held during the device call, so changes can be noted while it runs, and the stamp
    // then shows them.
    read.bRead = ReadWindowList(handle, group.nGroup, &read.items);
    return read;
}

void MarkGroupUnread(const tagUnreadGroup& unread)
{
    CWallChanges& changes = CWallChanges::Get();
    // Marked again, the group's reads start over: the retry of the mark before ends.
    const std::optional<tagUnreadGroup> before = changes.Unread(unread.nPanel);
    // The slot was copied first because this call overwrites its flags, and afterwards nothing
    // would tell whether a retry had been wanted.
    const std::optional<tagUnreadGroup> displaced = changes.MarkUnread(unread);
    if (before && WantedByRetry(*before))
        LogRetryEnded(*before, displaced ? "面板改示另一屏组" : "屏组重新读取");
    if (displaced)
        NotifyDeviceSucceeded(DeviceFailure::SceneWallNotRead, {QString::number(displaced->nGroup + 1)});
}

namespace {

void TellUnreadMarksForgotten(const std::vector<tagUnreadGroup>& groups)
{
    for (const tagUnreadGroup& forgotten : groups) {
        // Only a retry that was still wanted gets a log line, while the notice is settled for each
        // forgotten group.
        if (WantedByRetry(forgotten))
            LogRetryEnded(forgotten, "屏组已按程序保存的场景重建");
        NotifyDeviceSucceeded(DeviceFailure::SceneWallNotRead, {QString::number(forgotten.nGroup + 1)});
    }
}

}  // namespace

void ForgetUnreadGroupMarks(int group)
{
    TellUnreadMarksForgotten(CWallChanges::Get().ForgetUnreadOf(group));
}

void ForgetUnreadGroups(int panel)
{
    TellUnreadMarksForgotten(CWallChanges::Get().ForgetUnread(panel));
}

// Judges the copy it is given, not the live slot, and does not tell whether a worker holds a run.
bool RetryRuns(const tagUnreadGroup& group)
{
    return WantedByRetry(group);
}

void LogRetryEnded(const tagUnreadGroup& group, const char* why)
{
    // A group marked with a scene id is logged as a scene read-back, others as a window read-back.
    // Groups count from 0 here and from 1 in the text, so nGroup 2 is logged as 屏组3.
    WriteLog(GetLogDir(), 0, "%s: 屏组%d的重试已结束 (%s)", group.nSceneId ? "场景读回" : "窗口读回", group.nGroup + 1,
             why);
}

}  // namespace wallcmd
