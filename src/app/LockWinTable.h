#pragma once
// Which windows of the wall an operator has locked, per screen group 0..3; kept across restarts
// in Controllers\Config\LockWinStatus.ini. Groups outside 0..3 are ignored by every operation.
// User-interface thread only.

#include <vector>

struct LockPair {
    int nWindowKey = 0;  // the window's number on the wall: 200 x group + n
    int nStatus = 0;     // 1 locked, 0 unlocked
};

class CLockWinTable {
public:
    static constexpr int kGroups = 4;

    // Sets the status of the group's pair with that key, or appends one: pairs keep the order in
    // which their keys were first set.
    void SetStatus(int group, int key, int status);
    void Clear();
    int GetCount(int group) const;
    // Copies pair n of the group; false for an n or a group out of range.
    bool GetAt(int group, int n, LockPair* out) const;

private:
    std::vector<LockPair> m_groups[kGroups];
};
