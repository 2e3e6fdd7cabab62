#pragma once
// The camera polling list in memory: for a signal number, the cameras to show one after another
// and the seconds per camera. One map for the process, filled from the polling-list file with
// every controller configuration, changed by the polling-list dialog and walked by the polling
// worker, so every access goes through its lock.

#include <map>
#include <mutex>
#include <vector>

// One polling entry. The cursor and the enabled flag are not stored in the file.
struct tagCameraLoopEntry {
    int cursor = 0;               // index of the camera shown next
    std::vector<int> cameraIds;   // each id once, in list order
    int loopTime = 0;             // seconds per camera
    int enabled = 0;              // polling on

    // Appends the id unless the list holds it already.
    void AddCamera(int id);
    // The next camera: the cursor taken modulo the count, *out the id there, then the cursor one
    // on. 1; 0 with *out untouched when there are no cameras.
    int NextCamera(int* out);
};

class CCameraLoopMap {
public:
    static CCameraLoopMap& GetInstance();

    void Assign(std::map<int, tagCameraLoopEntry> entries);
    std::map<int, tagCameraLoopEntry> Snapshot() const;
    // The entry of the signal; false when there is none.
    bool Find(int signal, tagCameraLoopEntry* out) const;
    // The dialog's OK: a new entry starts at cursor 0, an existing one gets the cameras, the loop
    // time and the flag and keeps its cursor. The whole map afterwards.
    std::map<int, tagCameraLoopEntry> SetEntry(int signal, const std::vector<int>& cameraIds, int loopTime,
                                               int enabled);
    // The whole map as SetEntry would leave it, the map itself unchanged: what a save writes
    // before the map takes the entry.
    std::map<int, tagCameraLoopEntry> WithEntry(int signal, const std::vector<int>& cameraIds, int loopTime,
                                                int enabled) const;
    // One polling step: every enabled entry, in signal order, takes its next camera. How many
    // entries gave one.
    int Step();

private:
    mutable std::mutex m_lock;
    std::map<int, tagCameraLoopEntry> m_entries;
};
