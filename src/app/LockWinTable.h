#pragma once
// Which windows of the wall an operator has locked, per screen group 0..3 of the processor (not
// per wall: a group shown on two walls has its locks once); kept across restarts in
// Controllers\Config\LockWinStatus.ini. Groups outside 0..3 are ignored by every operation.
// User-interface thread only.

#include "app/ScreenGroup.h"

#include <QString>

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
    void SetStatus(ScreenGroup group, int key, int status);
    void Clear();
    void ClearGroup(ScreenGroup group);
    // Forgets the group's pair with that key (a window that closed).
    void Remove(ScreenGroup group, int key);
    int GetCount(ScreenGroup group) const;
    // Copies pair n of the group; false for an n or a group out of range.
    bool GetAt(ScreenGroup group, int n, LockPair* out) const;

    // The file: section "Panel_<group + 1>", key the window number, value the status. Load
    // replaces the table with the locked windows of the file, whatever their numbers (a missing
    // file locks nothing). Save writes the locked windows and nothing else, so a window unlocked
    // since the last save does not come back locked; false when the file could not be written.
    void Load(const QString& path);
    bool Save(const QString& path) const;
    // The file every change is saved to at once, so that locks survive however the program ends;
    // empty (the default) saves nothing by itself.
    void SetStorePath(const QString& path) { m_strStorePath = path; }

private:
    void Changed() const;

    std::vector<LockPair> m_groups[kGroups];
    QString m_strStorePath;
};
