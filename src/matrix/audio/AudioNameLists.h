#pragma once
// Which cameras are heard on each wall of an upper-platform processor: per wall 0..3 the occupied
// audio slots 1..8, each with the key of the camera whose sound it carries. The lists live in
// memory only; the wall view keeps them in step with the decoder-card windows it opens, closes and
// raises, and the audio management dialog edits them.
//
// Entries are kept in the order they were added and found by the first match of a slot or a
// name. The operations that change a list take the network-SDK login handle and the platform
// processor id, so that they can reach the platform once it offers a way to hear the choice;
// today nothing is sent. A wall outside 0..3 is refused by every operation.
//
// User-interface thread only.

#include <string>
#include <vector>

struct tagAudioName {
    int nSlot = 0;
    std::string strName;  // the camera's key

    bool operator==(const tagAudioName&) const = default;
};

class CAudioNameLists {
public:
    static constexpr int kWalls = 4;
    static constexpr int kSlots = 8;
    using List = std::vector<tagAudioName>;

    static CAudioNameLists& GetInstance();

    // The first entry of the slot takes the name, or (slot, name) is appended when the slot has
    // none. 1; 0 for a wall outside 0..3.
    int SetName(int sdkHandle, const std::string& processorId, int wall, int slot, const std::string& name);
    // Removes the first entry of the slot. 1; 0 for a wall outside 0..3.
    int RemoveSlot(int sdkHandle, const std::string& processorId, int wall, int slot);
    // Removes the first entry of each slot 1..8.
    void ClearWall(int sdkHandle, const std::string& processorId, int wall);
    int ClearAll(int sdkHandle, const std::string& processorId);
    // The slot of the first entry of the name; -1 when none has it.
    int FindSlotByName(int wall, const std::string& name) const;
    // The camera takes slot 1 and the cameras before it move one slot down; those after it keep
    // theirs. A camera not in the list pushes every entry one slot down, dropping those beyond
    // slot 8. Nothing happens to an empty list. 1; 0 for a wall outside 0..3.
    int MoveToFront(int sdkHandle, const std::string& processorId, int wall, const std::string& name);
    // The camera goes to the last slot and the cameras after it move one slot up. A camera not in
    // the list is appended in the slot after the last one when that is slot 8 or below, and no
    // entry is renumbered. 0 for an empty list or a wall outside 0..3, else 1.
    int MoveToBack(int sdkHandle, const std::string& processorId, int wall, const std::string& name);
    // A copy of the wall's list; 0 for a wall outside 0..3.
    int GetList(int wall, List& list) const;

private:
    static bool IsWall(int wall) { return wall >= 0 && wall < kWalls; }
    // The first entry of the slot, or of the name; end() for none.
    static List::iterator FindSlot(List& list, int slot);
    static List::const_iterator FindName(const List& list, const std::string& name);

    List m_lists[kWalls];
};
