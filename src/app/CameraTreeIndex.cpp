/*
 * Keeps a camera tree, a two-way mapping between camera numbers and names, and a channel-to-camera
 * map per processor position. Build numbers whatever tree it is given and leaves m_DevList alone,
 * while SetDeviceTree replaces m_DevList and leaves the numbers alone, so a caller that wants both
 * in step has to call both. Methods that change this state take the lock exclusively; lookups take
 * it shared and copy their answer out before releasing it.
 */
#include "app/CameraTreeIndex.h"

#include <mutex>

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;

std::string NameOf(const std::string& resourceId)
{
    // Without an at-sign find gives npos, and substr then returns the whole id.
    return resourceId.substr(0, resourceId.find('@'));
}

bool HasMap(int processor)
{
    return processor >= 0 && processor < CCameraTreeIndex::kProcessorMaps;
}

// Sets pack the key with OR, lookups with addition: the same for every channel below 65536,
// which is all a decoder card has.
int OrKey(int card, int channel)
{
    // Card 2, channel 5 gives 0x20005 = 131077 here and in SumKey. From channel 65536 on the two
    // can part: card 1 gives 65536 here but 131072 there.
    return static_cast<int>((static_cast<unsigned>(card) << 16) | static_cast<unsigned>(channel));
}

int SumKey(int card, int channel)
{
    return static_cast<int>((static_cast<unsigned>(card) << 16) + static_cast<unsigned>(channel));
}

// Pre-order: a group's own cameras before those of its sub-groups.
template <class Field>
const tagCameraNodeInfo* FindLeaf(const tagClientDevList& node, const std::string& text, Field field)
{
    for (const tagCameraNodeInfo& camera : node.cameras)
        if ((camera.*field).find(text) != std::string::npos)
            return &camera;
    for (const tagClientDevList& child : node.children)
        if (const tagCameraNodeInfo* found = FindLeaf(child, text, field))
            return found;
    return nullptr;
}

// 1 and a copy of the first camera whose field holds text; 0 with out untouched.
template <class Field>
int CopyLeaf(const tagClientDevList& root, const std::string& text, Field field, tagCameraNodeInfo* out)
{
    // The pointer leads into the tree itself, so the caller must hold the lock until the record
    // has been copied.
    const tagCameraNodeInfo* found = FindLeaf(root, text, field);
    if (!found)
        return 0;
    *out = *found;
    return 1;
}

}  // namespace

CCameraTreeIndex* CCameraTreeIndex::GetInstance()
{
    static CCameraTreeIndex index;
    return &index;
}

void CCameraTreeIndex::Build(const tagClientDevList& node)
{
    // The lock is taken once here and the recursion runs in BuildLocked, because a shared_mutex
    // must not be locked again by the thread that holds it.
    WriteLock guard(m_lock);
    BuildLocked(node);
}

void CCameraTreeIndex::BuildLocked(const tagClientDevList& node)
{
    for (const tagClientDevList& child : node.children)
        BuildLocked(child);
    for (const tagCameraNodeInfo& camera : node.cameras) {
        // The counter moves on even when the number turns out to be mapped already, so a repeated
        // numbering from the same start gives each camera of an unchanged tree the same number.
        const int number = m_nLeafCounter++;
        const auto [entry, added] = m_mapNumberName.emplace(number, NameOf(camera.strNodeName));
        if (!added)
            continue;
        // The smallest number of a name answers FindByName.
        const auto [named, first] = m_mapNameNumber.emplace(entry->second, number);
        // Numbers rise during one pass, so a name met twice, say as 3 and then 9, keeps 3. A
        // smaller number can only come later if the counter was set back between builds.
        if (!first && number < named->second)
            named->second = number;
    }
}

void CCameraTreeIndex::Clear()
{
    WriteLock guard(m_lock);
    m_DevList.children.clear();
    m_DevList.cameras.clear();
    m_DevList.devices.clear();
    m_DevList.strId.clear();
    m_DevList.strName.clear();
    m_mapNumberName.clear();
    m_mapNameNumber.clear();
}

void CCameraTreeIndex::SetDeviceTree(const tagClientDevList& tree)
{
    // The deep copy of the tree is made before locking, so readers are held up only for the move.
    tagClientDevList copy = tree;
    WriteLock guard(m_lock);
    m_DevList = std::move(copy);
}

int CCameraTreeIndex::GetNameById(int number, std::string* name) const
{
    ReadLock guard(m_lock);
    const auto it = m_mapNumberName.find(number);
    if (it == m_mapNumberName.end())
        return 0;
    *name = it->second;
    return 1;
}

int CCameraTreeIndex::FindByName(std::string text) const
{
    const std::string name = NameOf(text);
    ReadLock guard(m_lock);
    const auto it = m_mapNameNumber.find(name);
    return it == m_mapNameNumber.end() ? 0 : it->second;
}

int CCameraTreeIndex::FindLeafByName(std::string text, tagCameraNodeInfo* out) const
{
    ReadLock guard(m_lock);
    return CopyLeaf(m_DevList, text, &tagCameraNodeInfo::strNodeName, out);
}

int CCameraTreeIndex::FindLeafByField3(std::string text, tagCameraNodeInfo* out) const
{
    ReadLock guard(m_lock);
    return CopyLeaf(m_DevList, text, &tagCameraNodeInfo::strKey, out);
}

void CCameraTreeIndex::SetChannelCamera(int processor, int card, int channel, int camera)
{
    if (!HasMap(processor))
        return;
    WriteLock guard(m_lock);
    m_mapChannelCamera[processor][OrKey(card, channel)] = camera;
}

int CCameraTreeIndex::GetChannelCamera(int processor, int card, int channel, int* camera) const
{
    // Takes no lock of its own, since GetCameraByKey checks the position and locks; locking here
    // too would lock the same mutex twice on one thread.
    return GetCameraByKey(processor, SumKey(card, channel), camera);
}

int CCameraTreeIndex::GetCameraByKey(int processor, int key, int* camera) const
{
    if (!HasMap(processor))
        return 0;
    ReadLock guard(m_lock);
    const std::map<int, int>& map = m_mapChannelCamera[processor];
    const auto it = map.find(key);
    if (it == map.end())
        return 0;
    *camera = it->second;
    return 1;
}

std::map<int, int> CCameraTreeIndex::CopyChannelMap(int processor) const
{
    if (!HasMap(processor))
        return {};
    ReadLock guard(m_lock);
    return m_mapChannelCamera[processor];
}

void CCameraTreeIndex::ClearChannelMap(int processor)
{
    if (!HasMap(processor))
        return;
    WriteLock guard(m_lock);
    m_mapChannelCamera[processor].clear();
}
