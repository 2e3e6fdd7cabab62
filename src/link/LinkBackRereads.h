#pragma once
// What the connection watcher reads of the processor when the link has come back, and what of it
// it reads again at the next good polls because that read did not get it: the state and window
// list of each screen group (processor types 2 and 4) once, the SDI matrix's routes (type 6) and
// the mixed matrix's outputs (type 5) until they are got. A group's list that did not come is not
// wanted here again: the group is left unread, and the unread groups' retry reads it (only a group
// the processor has: HadGroup, its state read at the connect or its list on any road since). Routes that did not come are wanted again only where the program had
// them before, so a matrix without them costs nothing at the polls after. Everything is wanted
// again when the link comes back the next time; nothing when a read got it.
//
// The watcher's thread asks and tells at each poll; the user-interface thread, which takes the
// reads in, hands back a read it did not take. Any thread: one lock.

#include <mutex>

class CLinkBackRereads {
public:
    static constexpr int kGroups = 4;

    // What one poll reads.
    struct tagReads {
        unsigned nGroups = 0;  // bit g: screen group g
        bool bSdiRoutes = false;
        bool bMixOutputs = false;
        bool Any() const { return nGroups != 0 || bSdiRoutes || bMixOutputs; }
        bool HasGroup(int group) const { return group >= 0 && group < kGroups && (nGroups & (1u << group)) != 0; }
    };

    // For a processor of that type, when the processor has the groups in nGroupsTheProcessorHas (bit g for
    // group g: their state or list was read) and, with bSdiRoutesRead, the program holds the SDI
    // matrix's routes as the processor gave them.
    CLinkBackRereads(int nProcessorType, unsigned nGroupsTheProcessorHas, bool bSdiRoutesRead);

    // At a good poll: after the link came back, all its type has; else what is still wanted.
    tagReads AtGoodPoll(bool bLinkCameBack);
    // What the poll's reads got: a group's window list (read once, got or not; a group got is one
    // the processor has), the routes, the outputs with every call answered. Routes or outputs not
    // got are wanted again, the routes only when the program had them before.
    void GroupRead(int nGroup, bool bWindowsRead);
    // Whether the processor has the group: its state was read at the connect, or its window list
    // on any road since (ProcessorHasGroup, GroupRead). Marked unread when the link comes back.
    bool HadGroup(int nGroup);
    // The user-interface thread read the group's list or state on a road of its own (Refresh, the
    // retry, a scene's read-back, an open that read it first).
    void ProcessorHasGroup(int nGroup);
    void SdiRoutesRead(bool bRead);
    void MixOutputsRead(bool bComplete);
    // The user-interface thread did not take the outputs read (a switch came in between): they
    // are read again at the next good poll.
    void MixOutputsNotTaken();
    // A failed poll: the link has gone again, and its return reads everything anew.
    void LinkLost();

private:
    std::mutex m_lock;
    const int m_nProcessorType;
    unsigned m_nListedGroups;
    bool m_bSdiRoutesRead;
    tagReads m_wanted;
};
