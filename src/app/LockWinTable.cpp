/*
 * Keeps the lock status of windows in one list per screen group and mirrors it to an ini file.
 * Operations that alter the table finish in Changed, which saves the whole table when a store path
 * is set; Load fills it without saving. Save replaces the sections' contents instead of patching
 * single keys, so the file matches the memory after each successful save.
 */
#include "app/LockWinTable.h"

#include "app/Helpers.h"
#include "app/Log.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

bool IsGroup(ScreenGroup group)
{
    return group.IsValid();
}

// Groups count from 0 but sections from 1: group 0 is "Panel_1", group 3 "Panel_4".
QString SectionOf(int group)
{
    return QStringLiteral("Panel_%1").arg(group + 1);
}

}  // namespace

void CLockWinTable::SetStatus(ScreenGroup group, int key, int status)
{
    if (!IsGroup(group))
        return;
    std::vector<LockPair>& pairs = m_groups[group.Index()];
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const LockPair& p) { return p.nWindowKey == key; });
    if (it != pairs.end()) {
        // An unchanged status ends here, which spares a rewrite of the file.
        if (it->nStatus == status)
            return;
        // Unlocking keeps the pair with status 0, so the positions GetAt uses do not shift; Save
        // leaves such pairs out.
        it->nStatus = status;
    } else {
        pairs.push_back({key, status});
    }
    Changed();
}

void CLockWinTable::Clear()
{
    for (std::vector<LockPair>& pairs : m_groups)
        pairs.clear();
    Changed();
}

void CLockWinTable::ClearGroup(ScreenGroup group)
{
    if (!IsGroup(group) || m_groups[group.Index()].empty())
        return;
    m_groups[group.Index()].clear();
    Changed();
}

void CLockWinTable::Remove(ScreenGroup group, int key)
{
    if (!IsGroup(group))
        return;
    std::vector<LockPair>& pairs = m_groups[group.Index()];
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const LockPair& p) { return p.nWindowKey == key; });
    if (it == pairs.end())
        return;
    // Later pairs move down by one, so a caller looping over GetAt must not advance its index
    // after a removal.
    pairs.erase(it);
    Changed();
}

int CLockWinTable::GetCount(ScreenGroup group) const
{
    return IsGroup(group) ? static_cast<int>(m_groups[group.Index()].size()) : 0;
}

bool CLockWinTable::GetAt(ScreenGroup group, int n, LockPair* out) const
{
    if (!IsGroup(group) || n < 0 || n >= GetCount(group) || !out)
        return false;
    *out = m_groups[group.Index()][static_cast<size_t>(n)];
    return true;
}

void CLockWinTable::Load(const QString& path)
{
    for (std::vector<LockPair>& pairs : m_groups)
        pairs.clear();
    for (int group = 0; group < kGroups; ++group) {
        const QString section = SectionOf(group);
        // Every key of the section: a window numbered above the first 144 of its group is locked
        // like any other.
        for (const QString& name : platform::GetPrivateProfileKeyNames(section, path)) {
            bool isNumber = false;
            const int key = name.trimmed().toInt(&isNumber);
            // A key such as "5" with value 1 becomes the pair {5, 1}; a name that is no number, or
            // another value, is skipped.
            if (isNumber && platform::GetPrivateProfileInt(section, name, 0, path) == 1)
                m_groups[group].push_back({key, 1});
        }
    }
}

bool CLockWinTable::Save(const QString& path) const
{
    platform::ProfileBatch batch(path);
    // Each call stands left of "&& written", so it still runs after an earlier failure and one bad
    // key does not stop the rest.
    bool written = true;
    for (int group = 0; group < kGroups; ++group) {
        const QString section = SectionOf(group);
        // Every key the section holds goes, not only those of the first windows: otherwise a
        // window unlocked since would be read back locked.
        for (const QString& name : platform::GetPrivateProfileKeyNames(section, path))
            written = platform::DeletePrivateProfileKey(section, name, path) && written;
        for (const LockPair& pair : m_groups[group]) {
            if (pair.nStatus != 0)
                written = platform::WritePrivateProfileString(section, QString::number(pair.nWindowKey),
                                                              QString::number(pair.nStatus), path)
                          && written;
        }
    }
    return batch.Commit() && written;
}

void CLockWinTable::Changed() const
{
    if (m_strStorePath.isEmpty())
        return;
    // A failed save is only logged; the change stays in memory and the next change tries the whole
    // table again.
    if (!Save(m_strStorePath))
        WriteLog(GetLogDir(), 0, "窗口锁定状态保存失败: %s", WideToUtf8(m_strStorePath).c_str());
}
