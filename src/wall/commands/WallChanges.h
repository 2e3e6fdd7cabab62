#pragma once
// What the wall keeps beside its windows so that a group's window list read from the processor is
// taken only while it is still what the processor shows: the link it talks to, how often each
// group's windows changed on either side, and the groups whose windows the view may not show as
// the processor has them (unread). A list is read on a worker (or the watcher, or the operator's
// own call) after a stamp of these counts; the user-interface thread compares the stamp when it
// takes the list. Any thread may note a change, take a stamp or mark a group unread: one lock
// orders them.
//
// An unread group is read again until a read of it is taken: by the scene call or the poll that
// left it unread, by the operator's next open on it, and by the retry (CUnreadRetry), which reads
// the groups wanted for it on a worker of its own.

#include "devices/contrl/ContrlTypes.h"

#include <QtGlobal>

#include <array>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

// The counts when a read began.
struct tagWallStamp {
    quint64 nLink = 0;
    quint64 nSerial = 0;                  // every change and unread mark so far
    std::array<unsigned, 4> replaced{};   // scene calls and rebuilds, by group
    std::array<unsigned, 4> scenes{};     // scene calls alone, by group: a remote or alarm call's
                                          // as its call returned, the others' with their replacement
    std::array<unsigned, 4> commanded{};  // window commands sent, by group
    // The scene calls noted with the place of their answer (contrl::LastAnsweredOrder): the
    // latest place, by group, and the count of those noted without one.
    std::array<quint64, 4> sceneAnswers{};
    std::array<unsigned, 4> unplacedScenes{};
    quint64 nAnswer = 0;  // NoteSceneCalled's stamp: the place of its own call's answer, or 0
};

// Who changed a group's windows behind the operator's hand, as the operator is told of it: each
// background road names itself (a CSceneCallerScope around its call or its take) to the one road
// that tells the operator of the work it overtook (ChosenWindowRefusalText).
enum class SceneCaller {
    Unknown,   // a call noted outside any CSceneCallerScope (the operator's own, say)
    AlarmBox,  // an alarm box's input
    Peer,      // a peer through the alarm and remote-control service
    Polling,   // a step of the scene polling
    Key,       // a scene key, a fixed scene's key or the keyboard hook's
    ReadBack,  // a list read back from the processor (a read-back or its retry): told by what
               // the list shows of the window (ChosenWindowFate), not as a scene call
    Restore,   // the walls read back after a restore from a backup
};
// Every background road, each once: a road added later is told only once it has its row here.
inline constexpr SceneCaller kBackgroundCallers[] = {SceneCaller::AlarmBox, SceneCaller::Peer,     SceneCaller::Polling,
                                                     SceneCaller::Key,      SceneCaller::ReadBack, SceneCaller::Restore};

// The last scene call noted on a group: who called which scene (as the operator numbers it).
struct tagSceneCalled {
    SceneCaller caller = SceneCaller::Unknown;
    int nSceneId = 0;
};

// The scene calls this thread notes while the scope lives are the caller's, of that scene.
class CSceneCallerScope {
public:
    CSceneCallerScope(SceneCaller caller, int sceneId);
    ~CSceneCallerScope();
    CSceneCallerScope(const CSceneCallerScope&) = delete;
    CSceneCallerScope& operator=(const CSceneCallerScope&) = delete;
    static tagSceneCalled Current();

private:
    tagSceneCalled m_before;
};

// What came between a stamp and now.
enum class WallStampAge {
    Current,      // nothing
    LinkChanged,  // a disconnect or a connect: nothing read before it is taken
    Replaced,     // a newer scene call or a rebuild: what it put on the wall stands
    Commanded,    // only window commands: the list is read again
};

// A group whose windows the view may not show as the processor has them: a scene call left them
// to be read from the processor, the link came back, a Refresh reads them, or a list of them was
// read too early to be taken.
struct tagUnreadGroup {
    int nPanel = 0;    // the view's panel that shows the group (panel 0 on the matrices' scenes)
    int nGroup = 0;    // the processor's group
    int nSceneId = 0;  // the scene called, as the operator numbers it; 0 when the group's list
                       // itself is wanted (the group keeps its panel and its view meanwhile)
    // Taken as a scene's windows, as its stored scenes are rebuilt: a scene call's read-back and
    // the retry's reads for it. Otherwise the group is rebuilt as the frame rebuilds it (locks,
    // screens, decoder-card streams). Set by whoever marks, not kept from an earlier mark.
    bool bSceneRoad = false;
    bool bFailed = false;      // a read failed or came too early: the retry reads it again
    bool bRetryEnded = false;  // the retry stopped with the group still unread: Refresh reads it
    bool bNoAnswer = false;    // it stopped at a read nobody answered: the link is down, and only
                               // its return reads the group (Connect, or the watcher's return)
    quint64 nMark = 0;         // when it was marked: only a read stamped after it clears it
};

// One group's list as the processor gave it after the stamp; bRead false when it could not be read.
struct tagGroupReadBack {
    tagUnreadGroup group;
    tagWallStamp stamp;
    bool bRead = false;
    std::vector<tagWINDOWITEM> items;
    // Refresh's own read: taken into the view whatever the panel's mode. Every other read comes
    // in the background, and a panel in design mode takes it into its design backup.
    bool bRefresh = false;
};

class CWallChanges {
public:
    static CWallChanges& Get();

    // A connect or a disconnect: what was stamped or left unread before belongs to the old link.
    void NewLink();
    quint64 Link() const;
    // The group's windows were replaced by a scene call (bScene) or a rebuild; -1 every group.
    // A scene call gives the place of its answer where it has it (see NoteSceneCalled).
    void NoteReplaced(int group, bool bScene = false, quint64 answer = 0);
    // A window command went to the processor library on the group, whatever its answer (the
    // read-backs read through that library); -1 when the call names no group.
    void NoteCommand(int group);
    tagWallStamp Stamp() const;
    // What came between the stamp and now on any of the groups.
    WallStampAge Age(const tagWallStamp& stamp, std::initializer_list<int> groups) const;
    // A remote or alarm scene call the processor took on the group (-1 every group), noted as
    // its call returned, on the thread that made it, with the place of its answer
    // (contrl::LastAnsweredOrder, 0 when unknown); the stamp after it. (The calls made on the
    // user-interface thread are noted with their NoteReplaced.)
    tagWallStamp NoteSceneCalled(int group, quint64 answer = 0);
    // Whether a scene call came on any of the groups since the stamp. For NoteSceneCalled's stamp
    // with a place, "since" is in the order the processor answered: threads note their calls
    // when they go on, which need not be the order the processor took them in.
    bool SceneCalledSince(const tagWallStamp& stamp, std::initializer_list<int> groups) const;
    // The scene call noted last on the group (NoteSceneCalled, or NoteReplaced as a scene).
    tagSceneCalled LastSceneCalled(int group) const;

    // The unread groups, one per panel, marked before a read of them: not wanted by the retry
    // until that read fails or comes too late. A panel marked again for its group keeps its scene
    // and takes the newer mark (its retry starts over); another group it held is displaced and
    // comes back.
    std::optional<tagUnreadGroup> MarkUnread(const tagUnreadGroup& unread);
    // The panel's group is to be read by the retry (its read failed or came too early). When that
    // is new, the retry hook runs (on the calling thread, outside the lock) and true comes back:
    // the group's retry starts. Nothing for a panel not unread.
    bool WantRetry(int panel);
    // A read of the group stamped after their marks was taken: no panel waits for the group any
    // more, whichever wall the read was for (every wall showing the group draws its one record).
    // The marks forgotten come back.
    std::vector<tagUnreadGroup> ForgetGroupIfReadAfter(int group, const tagWallStamp& stamp);
    // Forgotten whatever read them (a scene the program holds shows): -1 every panel. Those
    // forgotten come back.
    std::vector<tagUnreadGroup> ForgetUnread(int panel);
    // Every mark that names the group forgotten, whichever panel it waits on (the group shows what
    // something else put there); those forgotten come back.
    std::vector<tagUnreadGroup> ForgetUnreadOf(int group);
    std::optional<tagUnreadGroup> Unread(int panel) const;
    // A mark that names the group, whichever panel it waits on; none when no mark does. The group's
    // record is then not known to be the processor's.
    std::optional<tagUnreadGroup> UnreadGroup(int group) const;

    // The retry (CUnreadRetry). One worker reads for it at a time: a run is claimed (0 when one
    // runs already), and released when it finds nothing left to read, or when it is stopped.
    quint64 ClaimRetryRun();
    void ReleaseRetryRun(quint64 run);
    // The groups the run is to read now (wanted and not ended) on the link. None for a run
    // released or a link gone, and none left releases the run: the worker then ends.
    std::vector<tagUnreadGroup> RetryTurn(quint64 run, quint64 link);
    // The retry stops reading these groups (each as it was marked when read) while they are still
    // wanted, or every wanted group of the link: they wait for Refresh, or (every group, after a
    // read nobody answered: bNoAnswer) for the link to come back. Those stopped come back.
    std::vector<tagUnreadGroup> EndRetry(quint64 link, const std::vector<tagUnreadGroup>& groups);
    std::vector<tagUnreadGroup> EndEveryRetry(quint64 link);
    // The link is down: a group whose retry ended waiting for Refresh waits for the link's return
    // instead (bNoAnswer), as Refresh reads nothing meanwhile. Every group that waits for the
    // link's return comes back.
    std::vector<tagUnreadGroup> NoteLinkDown();
    // Whether the link's return reads every group the program had again (the connection watcher
    // runs): else only Connect does, once the link is down.
    void SetLinkReturnReads(bool bReads);
    bool LinkReturnReads() const;
    // Runs when a group comes to be wanted by the retry; returns the hook before.
    using RetryHook = std::function<void()>;
    RetryHook SetRetryHook(RetryHook hook);

    // The operator works on the panel (the user-interface thread says so, and keeps what it holds
    // back): the retry reads nothing of it meanwhile, and a read of it that comes back meanwhile
    // is held and counts none of the group's reads.
    void SetHeldForOperator(int panel, bool bHeld);
    bool HeldForOperator(int panel) const;

private:
    mutable std::mutex m_lock;
    tagWallStamp m_now;
    std::array<std::optional<tagUnreadGroup>, 4> m_unread;
    RetryHook m_retryHook;
    quint64 m_nRetryRun = 0;  // the run that reads for the retry; 0 none
    quint64 m_nLastRetryRun = 0;
    bool m_bLinkReturnReads = false;
    std::array<bool, 4> m_heldForOperator{};
    std::array<tagSceneCalled, 4> m_lastScene{};
};

namespace wallcmd {

// A window command's result, counted on its group (-1: the call names none) once it returned.
inline int Counted(int group, int result)
{
    CWallChanges::Get().NoteCommand(group);
    return result;
}
// Stamps, then reads the group's list from the processor (device I/O: any thread).
tagGroupReadBack ReadGroupBack(long handle, const tagUnreadGroup& group);
// The group marked unread; the notice of another group the panel held goes with it.
void MarkGroupUnread(const tagUnreadGroup& unread);
// The panel's unread group (-1 every panel's) forgotten with its notice: the view shows what
// something else put there (a scene the program holds).
void ForgetUnreadGroups(int panel);
// The same for every mark naming the group, whichever wall it waits on.
void ForgetUnreadGroupMarks(int group);
// Whether the retry reads the group as it stands (a read of it failed, and its reads go on).
bool RetryRuns(const tagUnreadGroup& group);
// The daily log's one line for a group's retry that ends, and why; the group numbered as the
// operator's notices number it.
void LogRetryEnded(const tagUnreadGroup& group, const char* why);

}  // namespace wallcmd
