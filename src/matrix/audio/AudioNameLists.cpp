/*
 * Keeps one vector of slot and camera pairs per wall in a single shared instance and edits it by
 * linear search. Operations that index the array by a given wall check that number first. Setting,
 * removing and clearing go by slot, while the two move operations look the camera up by name and
 * renumber the slots around it. Nothing here sorts a list, so an entry's position does not tell
 * its slot.
 */
#include "matrix/audio/AudioNameLists.h"

#include <algorithm>

CAudioNameLists& CAudioNameLists::GetInstance()
{
    static CAudioNameLists instance;
    return instance;
}

CAudioNameLists::List::iterator CAudioNameLists::FindSlot(List& list, int slot)
{
    return std::find_if(list.begin(), list.end(), [slot](const tagAudioName& e) { return e.nSlot == slot; });
}

CAudioNameLists::List::const_iterator CAudioNameLists::FindName(const List& list, const std::string& name)
{
    return std::find_if(list.begin(), list.end(), [&name](const tagAudioName& e) { return e.strName == name; });
}

int CAudioNameLists::SetName(int, const std::string&, int wall, int slot, const std::string& name)
{
    if (!IsWall(wall))
        return 0;
    List& list = m_lists[wall];
    const auto it = FindSlot(list, slot);
    if (it == list.end())
        list.push_back({slot, name});
    else
        it->strName = name;
    return 1;
}

int CAudioNameLists::RemoveSlot(int, const std::string&, int wall, int slot)
{
    if (!IsWall(wall))
        return 0;
    List& list = m_lists[wall];
    const auto it = FindSlot(list, slot);
    if (it != list.end())
        list.erase(it);
    return 1;
}

void CAudioNameLists::ClearWall(int sdkHandle, const std::string& processorId, int wall)
{
    // RemoveSlot refuses a wall out of range by itself, so the loop needs no check of its own; a
    // slot without an entry is simply passed over.
    for (int slot = 1; slot <= kSlots; ++slot)
        RemoveSlot(sdkHandle, processorId, wall, slot);
}

int CAudioNameLists::ClearAll(int, const std::string&)
{
    for (List& list : m_lists)
        list.clear();
    return 1;
}

int CAudioNameLists::FindSlotByName(int wall, const std::string& name) const
{
    if (!IsWall(wall))
        return -1;
    const List& list = m_lists[wall];
    const auto it = FindName(list, name);
    return it == list.end() ? -1 : it->nSlot;
}

int CAudioNameLists::MoveToFront(int, const std::string&, int wall, const std::string& name)
{
    if (!IsWall(wall))
        return 0;
    List& list = m_lists[wall];
    if (list.empty())
        return 1;
    // The search runs on the copy because clearing the list would invalidate an iterator into it.
    const List copy = list;
    const auto found = FindName(copy, name);
    list.clear();
    list.push_back({1, name});
    for (const tagAudioName& e : copy) {
        if (found == copy.end()) {
            // A camera new to the list pushes all the others down; slot 1 is its alone.
            if (e.nSlot + 1 <= kSlots)
                list.push_back({e.nSlot + 1, e.strName});
        } else if (e.nSlot < found->nSlot) {
            // With A, B, C in slots 1, 2, 3, moving B gives B 1, A 2 and leaves C at 3. B's old
            // entry matches neither test and so is not added twice.
            list.push_back({e.nSlot + 1, e.strName});
        } else if (e.nSlot > found->nSlot) {
            list.push_back(e);
        }
    }
    return 1;
}

int CAudioNameLists::MoveToBack(int, const std::string&, int wall, const std::string& name)
{
    if (!IsWall(wall))
        return 0;
    List& list = m_lists[wall];
    if (list.empty())
        return 0;
    const auto found = FindName(list, name);
    if (found == list.end()) {
        // A camera new to the list goes after the last slot; no entry moves, so none reaches 0.
        const int last = std::max_element(list.begin(), list.end(), [](const tagAudioName& a, const tagAudioName& b) {
                             // The highest slot has to be searched for, as the last entry need not
                             // hold it. The list is not empty here, so the result can be
                             // dereferenced.
                             return a.nSlot < b.nSlot;
                         })->nSlot;
        if (last + 1 <= kSlots)
            list.push_back({last + 1, name});
        return 1;
    }
    const List copy = list;
    // Taken out as a number before the list is cleared, which invalidates the iterator.
    const int slot = found->nSlot;
    list.clear();
    for (const tagAudioName& e : copy) {
        if (e.nSlot < slot)
            list.push_back(e);
        else if (e.nSlot > slot)
            list.push_back({e.nSlot - 1, e.strName});
    }
    list.push_back({static_cast<int>(copy.size()), name});
    return 1;
}

int CAudioNameLists::GetList(int wall, List& list) const
{
    if (!IsWall(wall))
        return 0;
    list = m_lists[wall];
    return 1;
}
