/*
 * Keeps the polling entries by signal number and moves the enabled ones along their camera lists.
 * The map's methods hold its lock while they touch the entries and hand out copies, so a caller
 * gets no reference into the map. The entry's own methods take no lock; Step calls NextCamera
 * under the map's.
 */
#include "cameras/CameraLoopMap.h"

#include <algorithm>
#include <utility>

void tagCameraLoopEntry::AddCamera(int id)
{
    if (std::find(cameraIds.begin(), cameraIds.end(), id) == cameraIds.end())
        cameraIds.push_back(id);
}

int tagCameraLoopEntry::NextCamera(int* out)
{
    if (cameraIds.empty())
        return 0;
    const int count = static_cast<int>(cameraIds.size());
    // A cursor from elsewhere may be negative; the remainder is then brought into range.
    cursor %= count;
    // The remainder keeps the sign of the dividend: with 3 cameras a cursor of -1 stays -1 and
    // becomes 2 here, the last camera.
    if (cursor < 0)
        cursor += count;
    *out = cameraIds[static_cast<size_t>(cursor)];
    // The cursor may now equal the count; the remainder in the next call wraps it to the first
    // camera.
    ++cursor;
    return 1;
}

CCameraLoopMap& CCameraLoopMap::GetInstance()
{
    static CCameraLoopMap map;
    return map;
}

void CCameraLoopMap::Assign(std::map<int, tagCameraLoopEntry> entries)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries = std::move(entries);
}

std::map<int, tagCameraLoopEntry> CCameraLoopMap::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

bool CCameraLoopMap::Find(int signal, tagCameraLoopEntry* out) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_entries.find(signal);
    if (it == m_entries.end())
        return false;
    *out = it->second;
    return true;
}

std::map<int, tagCameraLoopEntry> CCameraLoopMap::SetEntry(int signal, const std::vector<int>& cameraIds, int loopTime,
                                                           int enabled)
{
    std::lock_guard<std::mutex> guard(m_lock);
    tagCameraLoopEntry& entry = m_entries[signal];  // a new entry starts at cursor 0
    entry.cameraIds = cameraIds;
    entry.loopTime = loopTime;
    entry.enabled = enabled;
    return m_entries;
}

std::map<int, tagCameraLoopEntry> CCameraLoopMap::WithEntry(int signal, const std::vector<int>& cameraIds,
                                                            int loopTime, int enabled) const
{
    // Snapshot takes the lock, so this method must not hold it: one thread cannot lock a
    // std::mutex twice.
    std::map<int, tagCameraLoopEntry> entries = Snapshot();
    tagCameraLoopEntry& entry = entries[signal];
    entry.cameraIds = cameraIds;
    entry.loopTime = loopTime;
    entry.enabled = enabled;
    return entries;
}

int CCameraLoopMap::Step()
{
    std::lock_guard<std::mutex> guard(m_lock);
    int stepped = 0;
    for (auto& [signal, entry] : m_entries) {
        int camera = 0;
        // A disabled entry is passed over before NextCamera, so its cursor stands still.
        if (entry.enabled && entry.NextCamera(&camera))
            ++stepped;
    }
    return stepped;
}
