#pragma once
// What the wall keeps beside its windows so that a group's window list read from the processor is
// taken only while it is still what the processor shows: the link it talks to, how often each
// group's windows changed on either side, the groups whose lists it does not know, and the lists
// read again for them. A list is read on a worker (or the watcher) after a stamp of these counts;
// the user-interface thread compares the stamp when it takes the list. Any thread may note a
// change or take a stamp: one lock orders them, and the lists read again are handed over under it.

#include "devices/contrl/ContrlTypes.h"

#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <vector>

// The counts when a read began.
struct tagWallStamp {
    quint64 nLink = 0;
    std::array<unsigned, 4> replaced{};   // scene calls and rebuilds, by group
    std::array<unsigned, 4> commanded{};  // window commands sent, by group
};

// What came between a stamp and now.
enum class WallStampAge {
    Current,      // nothing
    LinkChanged,  // a disconnect or a connect: nothing read before it is taken
    Replaced,     // a newer scene call or a rebuild: what it put on the wall stands
    Commanded,    // only window commands: the list is read again
};

// A group whose windows the wall does not know: a scene call left them to be read from the
// processor, and that read is under way or failed.
struct tagUnreadGroup {
    int nPanel = 0;    // the view's panel that shows the group (panel 0 on the matrices)
    int nGroup = 0;    // the processor's group
    int nSceneId = 0;  // the scene called, as the operator numbers it
    bool bFailed = false;  // the read failed: the watcher's next good poll reads it again
};

// One group's list as the processor gave it after the stamp; bRead false when it could not be read.
struct tagGroupReadBack {
    tagUnreadGroup group;
    tagWallStamp stamp;
    bool bRead = false;
    std::vector<tagWINDOWITEM> items;
};

class CWallChanges {
public:
    static CWallChanges& Get();

    // A connect or a disconnect: what was stamped or left unread before belongs to the old link.
    void NewLink();
    quint64 Link() const;
    // The group's windows were replaced by a scene call or a rebuild; -1 every group.
    void NoteReplaced(int group);
    // A window command went to the processor library on the group, whatever its answer (the
    // read-backs read through that library); -1 when the call names no group.
    void NoteCommand(int group);
    tagWallStamp Stamp() const;
    // What came between the stamp and now on any of the groups.
    WallStampAge Age(const tagWallStamp& stamp, std::initializer_list<int> groups) const;

    // The unread groups, one per panel: set, forgotten (-1 every panel), looked up.
    void SetUnread(const tagUnreadGroup& unread);
    void ForgetUnread(int panel);
    std::optional<tagUnreadGroup> Unread(int panel) const;
    std::vector<tagUnreadGroup> FailedReads() const;

    // The lists read again for failed reads, kept for the user-interface thread, which takes them.
    void KeepRetriedRead(tagGroupReadBack read);
    std::vector<tagGroupReadBack> TakeRetriedReads();

private:
    mutable std::mutex m_lock;
    tagWallStamp m_now;
    std::array<std::optional<tagUnreadGroup>, 4> m_unread;
    std::vector<tagGroupReadBack> m_retried;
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
// The watcher's turn after a good poll: every group whose read failed is read again and kept for
// the user-interface thread (CExampleView::TakeRetriedReadBacks). Nothing when none failed.
void RetryFailedReadBacks(long handle);

}  // namespace wallcmd
