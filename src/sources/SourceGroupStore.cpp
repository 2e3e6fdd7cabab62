/*
 * Keeps three sets of source groups in memory and moves them to and from one profile file. Load
 * fills the sets from numbered sections, the editing methods change the maps, and a save marks its
 * set as pending and calls WritePending, which writes every pending set. The marks are cleared
 * only after the whole write succeeds, so a set that failed goes along with the next save. The
 * groups of all matrices share one map keyed by matrix * 65536 + group, which makes each matrix a
 * contiguous range of keys. Load has to come before a save, since the saves return false without a
 * path.
 */
#include "sources/SourceGroupStore.h"

#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <set>

namespace {

const QString kGlobal = QStringLiteral("Global");
// Names and the other short texts of the file are read as into a buffer of 128 characters.
constexpr int kTextBuffer = 128;

// A name as a load gives it back: cut at whole characters to what the buffer holds, so that the
// program holds, shows and writes what comes back after a restart.
QString StoredName(const QString& name)
{
    return CutWholeCharacters(name, kTextBuffer - 1);
}

// A decimal number as atoi reads it: blanks, a sign, digits up to the first other character;
// text that does not convert (or lies outside int) reads 0.
int Decimal(const QString& text)
{
    // The bytes need a named variable, because p points into them while the scan runs.
    const std::string bytes = text.toStdString();
    const char* p = bytes.c_str();
    int value = 0;
    return ScanDecimalInt(p, &value) ? value : 0;
}

// The numbers of a comma-separated list; empty pieces are skipped.
std::vector<int> SplitNumbers(const QString& text)
{
    // Only empty pieces disappear; a piece that is no number still yields an entry, so "3,,x,5"
    // gives 3, 0, 5.
    std::vector<int> numbers;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts))
        numbers.push_back(Decimal(piece));
    return numbers;
}

// A value to write: an empty text stays a key with an empty value (a null one would delete it).
QString Value(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString JoinNumbers(const std::vector<int>& numbers)
{
    QStringList pieces;
    pieces.reserve(static_cast<qsizetype>(numbers.size()));
    for (int n : numbers)
        pieces.append(QString::number(n));
    // A group without channels joins to an empty text; passing it through Value keeps the Channels
    // key in the file.
    return Value(pieces.join(u','));
}

int MemberValue(const std::pair<int, int>& member)
{
    // Matrix 2 with input 5 gives 2 * 65536 + 5 = 131077; LoadIndependGroups splits the number
    // again by its halves.
    return member.first * 65536 + member.second;
}

// A count read as text with default "0": nothing read counts 0.
int ReadTextCount(const QString& section, const QString& key, const QString& path)
{
    const QString text = platform::GetPrivateProfileString(section, key, QStringLiteral("0"), path, kTextBuffer);
    return text.isEmpty() ? 0 : Decimal(text);
}

}  // namespace

CSourceGroupStore& CSourceGroupStore::GetInstance()
{
    static CSourceGroupStore store;
    return store;
}

// Missing keys fall back to Id 0, an empty name, status 0 and no channels, so a section absent
// below the count still becomes a group and takes up its number.
tagSourceGroup CSourceGroupStore::ReadGroup(const QString& section) const
{
    tagSourceGroup group;
    group.Id = Decimal(platform::GetPrivateProfileString(section, QStringLiteral("Id"), QString(), m_strPath, kTextBuffer));
    group.Name = platform::GetPrivateProfileString(section, QStringLiteral("Name"), QString(), m_strPath, kTextBuffer);
    group.Status = platform::GetPrivateProfileInt(section, QStringLiteral("Status"), 0, m_strPath);
    // The whole list: a buffer would cut a long one, and the next save would write it back cut.
    group.Channels = SplitNumbers(platform::GetPrivateProfileString(section, QStringLiteral("Channels"), QString(), m_strPath));
    return group;
}

// The Id key gets the caller's number rather than group.Id, which is only what the last load read
// and is 0 for a group added since.
bool CSourceGroupStore::WriteGroup(const QString& section, int number, const tagSourceGroup& group) const
{
    // A file that cannot be read is not written either: each write says so.
    bool written = true;
    const auto write = [&](const QString& key, const QString& value) {
        // The call stands left of && so that it still runs after an earlier failure; the other way
        // round, the first failed key would skip the rest.
        written = platform::WritePrivateProfileString(section, key, value, m_strPath) && written;
    };
    write(QStringLiteral("Id"), QString::number(number));
    write(QStringLiteral("Name"), Value(group.Name));
    write(QStringLiteral("Status"), QString::number(group.Status));
    write(QStringLiteral("Channels"), JoinNumbers(group.Channels));
    return written;
}

void CSourceGroupStore::Load(const QString& path)
{
    // Set first, because every read below takes its file from m_strPath.
    m_strPath = path;
    // What waited for a write of the file loaded before goes with it.
    m_bGroupsPending = false;
    m_pendingMatrices.clear();
    m_bIndependentPending = false;
    m_bRootNamePending = false;
    m_mapGroups.clear();
    const int count = ReadTextCount(kGlobal, QStringLiteral("GroupCount"), m_strPath);
    // The number is the section's place. Groups 1 and 3 are saved as Group_1 and Group_2, so they
    // come back here as 1 and 2.
    for (int k = 1; k <= count; ++k)
        m_mapGroups[k] = ReadGroup(QStringLiteral("Group_%1").arg(k));
    LoadMatrixGroups();
    LoadIndependGroups();
}

void CSourceGroupStore::LoadMatrixGroups()
{
    m_mapMatrixGroups.clear();
    for (int m = 1; m <= kMatrixCount; ++m) {
        const int count = ReadTextCount(QStringLiteral("Matrix_%1").arg(m), QStringLiteral("GroupCount"), m_strPath);
        // The upper bound keeps k within the key's lower half: for matrix 1, k = 65536 would give
        // 131072, which is the key of matrix 2, group 0.
        for (int k = 1; k <= count && k <= 0xFFFF; ++k)
            m_mapMatrixGroups[MatrixKey(m, k)] = ReadGroup(QStringLiteral("Matrix_%1_Group_%2").arg(m).arg(k));
    }
}

// Unlike the other two sets, these groups are keyed by the Id in the file, so an id outlives a
// save and a load even when its section number changes.
void CSourceGroupStore::LoadIndependGroups()
{
    m_mapIndependGroups.clear();
    const QString rootName =
        platform::GetPrivateProfileString(kGlobal, QStringLiteral("IndependGroupName"), QString(), m_strPath, kTextBuffer);
    if (rootName.size() > 1)
        m_strIndependGroupName = rootName;
    const int count = platform::GetPrivateProfileInt(kGlobal, QStringLiteral("IndependGroupCount"), 0, m_strPath);
    for (int k = 1; k <= count; ++k) {
        const QString section = QStringLiteral("IndependGroup_%1").arg(k);
        tagIndependGroup group;
        group.Id = platform::GetPrivateProfileInt(section, QStringLiteral("Id"), 0, m_strPath);
        // Ids start at 1, so a section without a usable Id is left out and the map may hold fewer
        // groups than the count says.
        if (group.Id <= 0)
            continue;
        group.Name = platform::GetPrivateProfileString(section, QStringLiteral("Name"), QString(), m_strPath, kTextBuffer);
        group.Status = platform::GetPrivateProfileInt(section, QStringLiteral("Status"), 0, m_strPath);
        const QString channels = platform::GetPrivateProfileString(section, QStringLiteral("Channels"), QString(), m_strPath);
        for (int value : SplitNumbers(channels)) {
            // Unsigned, so that the shift and the masks work on plain bits. 131077 gives matrix 2,
            // input 5; a bare 5 has an upper half of 0 and is dropped.
            const unsigned v = static_cast<unsigned>(value);
            // A value without a matrix in its upper half is no member.
            if ((v >> 16) & 0xFFFF)
                group.Members.emplace_back(static_cast<int>((v >> 16) & 0xFFFF), static_cast<int>(v & 0xFFFF));
        }
        // When two sections carry the same Id, the later one replaces the earlier.
        m_mapIndependGroups[group.Id] = std::move(group);
    }
}

// Marks the processor-input groups before writing, so that they stay marked if the write fails.
// WritePending also takes along any matrix, independent or root name change still waiting.
bool CSourceGroupStore::Save()
{
    if (m_strPath.isEmpty())
        return false;
    m_bGroupsPending = true;
    return WritePending();
}

bool CSourceGroupStore::WritePending()
{
    // Gathers the writes below into one rewrite of the file, carried out by Commit.
    platform::ProfileBatch batch(m_strPath);
    bool written = true;
    const auto write = [&](const QString& section, const QString& key, const QString& value) {
        written = platform::WritePrivateProfileString(section, key, value, m_strPath) && written;
    };
    if (m_bGroupsPending) {
        // The count decides how much a load reads. After a deletion the section that was last is
        // not removed from the file, but it lies beyond the new count and is no longer read.
        write(kGlobal, QStringLiteral("GroupCount"), QString::number(m_mapGroups.size()));
        int k = 1;
        // Sections are numbered without gaps by k, while the group's own number goes into the Id
        // key. WriteGroup comes before && so that a failure does not stop the groups after it.
        for (const auto& [number, group] : m_mapGroups)
            written = WriteGroup(QStringLiteral("Group_%1").arg(k++), number, group) && written;
    }
    for (const int matrix : m_pendingMatrices) {
        // A matrix whose last group was deleted has an empty range; it still writes a count of 0,
        // without which its old groups would return on the next load.
        const auto [first, last] = MatrixRange(matrix);
        write(QStringLiteral("Matrix_%1").arg(matrix), QStringLiteral("GroupCount"),
              QString::number(std::distance(first, last)));
        int k = 1;
        for (auto it = first; it != last; ++it)
            written = WriteGroup(QStringLiteral("Matrix_%1_Group_%2").arg(matrix).arg(k++), it->first & 0xFFFF,
                                 it->second) &&
                      written;
    }
    if (m_bIndependentPending) {
        write(kGlobal, QStringLiteral("IndependGroupCount"), QString::number(m_mapIndependGroups.size()));
        int k = 1;
        for (const auto& [id, group] : m_mapIndependGroups) {
            // k only names the section; the id that a load goes by is written below as the Id key.
            const QString section = QStringLiteral("IndependGroup_%1").arg(k++);
            std::vector<int> values;
            values.reserve(group.Members.size());
            for (const auto& member : group.Members)
                values.push_back(MemberValue(member));
            write(section, QStringLiteral("Id"), QString::number(group.Id));
            write(section, QStringLiteral("Name"), Value(group.Name));
            write(section, QStringLiteral("Status"), QString::number(group.Status));
            write(section, QStringLiteral("Channels"), JoinNumbers(values));
        }
    }
    if (m_bRootNamePending)
        write(kGlobal, QStringLiteral("IndependGroupName"), Value(m_strIndependGroupName));
    // Commit runs even when one of the writes reported a failure, but the marks are cleared only
    // if both went well. Otherwise all of them stay set and the next save writes these sets again.
    if (batch.Commit() && written) {
        m_bGroupsPending = false;
        m_pendingMatrices.clear();
        m_bIndependentPending = false;
        m_bRootNamePending = false;
        NotifyStoreLoadedOrSaved(m_strPath);
        return true;
    }
    WriteLog(GetLogDir(), 0, "source groups not saved to %s", m_strPath.toUtf8().constData());
    // The callback goes through Save, which adds the processor-input groups to whatever is still
    // marked, so calling it writes the sets that failed here as well. It captures this, which
    // requires the store to outlive the notice.
    NotifyStoreNotSaved(m_strPath, true, {this, [this] { return Save(); }});
    return false;
}

// The name is checked before the map is touched, so a refusal leaves no half-made group. *fault is
// written only on a refusal; a caller that reads it has to initialise it.
int CSourceGroupStore::AddGroup(int group, const QString& name, XmlStoreValueFault* fault)
{
    if (const XmlStoreValueFault why = StoreValueRule(name.toStdString()); why != XmlStoreValueFault::None) {
        if (fault)
            *fault = why;
        return 0;
    }
    // The map is ordered, so its last key is the highest number. With groups 1 and 4 the new one
    // becomes 5; the gap is not filled.
    if (group == -1)
        group = m_mapGroups.empty() ? 1 : m_mapGroups.rbegin()->first + 1;
    auto it = m_mapGroups.find(group);
    if (it != m_mapGroups.end()) {
        it->second.Name = StoredName(name);
        return group;
    }
    // Indexing creates the group with Id 0 and no channels. The Id stays 0 in memory, as
    // WriteGroup writes the map key instead.
    tagSourceGroup& added = m_mapGroups[group];
    added.Name = StoredName(name);
    added.Status = 1;
    return group;
}

int CSourceGroupStore::DeleteGroup(int group)
{
    return m_mapGroups.erase(group) ? 1 : 0;
}

int CSourceGroupStore::GetGroupIdAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_mapGroups.size()))
        return 0;
    // A map has no random access, so this steps through index entries; the range check above keeps
    // it from running past the end.
    return std::next(m_mapGroups.begin(), index)->first;
}

// Removing first keeps the channel from ending up twice in the target group. If the group does not
// exist, the channel is left in no group.
void CSourceGroupStore::MoveChannelToGroup(int group, int channel)
{
    for (auto& [number, g] : m_mapGroups)
        std::erase(g.Channels, channel);
    auto it = m_mapGroups.find(group);
    if (it != m_mapGroups.end())
        it->second.Channels.push_back(channel);
}

void CSourceGroupStore::RemoveChannel(int channel)
{
    for (auto& [number, g] : m_mapGroups) {
        auto at = std::find(g.Channels.begin(), g.Channels.end(), channel);
        // Erasing the end iterator is undefined, so a group without the channel has to be skipped.
        if (at != g.Channels.end())
            g.Channels.erase(at);
    }
}

void CSourceGroupStore::SetGroupStatus(int group, int status)
{
    auto it = m_mapGroups.find(group);
    if (it != m_mapGroups.end())
        it->second.Status = status;
}

void CSourceGroupStore::GetGroups(std::map<int, tagSourceGroup>& groups) const
{
    groups = m_mapGroups;
}

// Both ends are found by lower_bound, so the matrix needs no group 0 or any group at all. Matrix 2
// spans the keys from 131072 up to but not including 196608; without groups, first equals last.
std::pair<std::map<int, tagSourceGroup>::iterator, std::map<int, tagSourceGroup>::iterator>
CSourceGroupStore::MatrixRange(int matrix)
{
    return {m_mapMatrixGroups.lower_bound(MatrixKey(matrix, 0)), m_mapMatrixGroups.lower_bound(MatrixKey(matrix + 1, 0))};
}

std::pair<std::map<int, tagSourceGroup>::const_iterator, std::map<int, tagSourceGroup>::const_iterator>
CSourceGroupStore::MatrixRange(int matrix) const
{
    return {m_mapMatrixGroups.lower_bound(MatrixKey(matrix, 0)), m_mapMatrixGroups.lower_bound(MatrixKey(matrix + 1, 0))};
}

// The set holds a matrix once however often its save fails, and matrices that failed earlier are
// written together with this one.
bool CSourceGroupStore::SaveMatrix(int matrix)
{
    if (m_strPath.isEmpty() || !IsMatrix(matrix))
        return false;
    m_pendingMatrices.insert(matrix);
    return WritePending();
}

int CSourceGroupStore::AddMatrixGroup(int matrix, int group, const QString& name, XmlStoreValueFault* fault)
{
    if (const XmlStoreValueFault why = StoreValueRule(name.toStdString()); why != XmlStoreValueFault::None) {
        if (fault)
            *fault = why;
        return 0;
    }
    if (!IsMatrix(matrix))
        return 0;
    if (group == -1) {
        const auto [first, last] = MatrixRange(matrix);
        // The entry before last is the matrix's highest group; masking strips the matrix from its
        // key. Key 131079 is matrix 2, group 7, so the new group is 8. After group 65535 the
        // result is 65536, which the check below turns away with 0.
        group = first == last ? 1 : (std::prev(last)->first & 0xFFFF) + 1;
    }
    // The group number lives in the key's lower 16 bits.
    if (group < 0 || group > 0xFFFF)
        return 0;
    auto it = m_mapMatrixGroups.find(MatrixKey(matrix, group));
    if (it != m_mapMatrixGroups.end()) {
        it->second.Name = StoredName(name);
        return group;
    }
    tagSourceGroup& added = m_mapMatrixGroups[MatrixKey(matrix, group)];
    added.Name = StoredName(name);
    added.Status = 1;
    return group;
}

void CSourceGroupStore::DeleteMatrixGroup(int matrix, int group)
{
    // Without the range check, group 65536 of matrix 1 would erase group 0 of matrix 2, because
    // both give the key 131072.
    if (IsMatrix(matrix) && group >= 0 && group <= 0xFFFF)
        m_mapMatrixGroups.erase(MatrixKey(matrix, group));
}

int CSourceGroupStore::GetMatrixGroupAt(int matrix, int index) const
{
    if (!IsMatrix(matrix) || index < 0)
        return 0;
    const auto [first, last] = MatrixRange(matrix);
    // The distance is taken within this matrix's range, so an index too large cannot run on into
    // the groups of the next matrix.
    if (index >= std::distance(first, last))
        return 0;
    return std::next(first, index)->first & 0xFFFF;
}

void CSourceGroupStore::MoveMatrixInput(int matrix, int group, int input)
{
    if (!IsMatrix(matrix))
        return;
    // Done before the group number is checked, so a move to a group that does not exist still
    // takes the input out of its old group.
    RemoveMatrixInput(matrix, input);
    if (group < 0 || group > 0xFFFF)
        return;
    auto it = m_mapMatrixGroups.find(MatrixKey(matrix, group));
    if (it != m_mapMatrixGroups.end())
        it->second.Channels.push_back(input);
}

void CSourceGroupStore::RemoveMatrixInput(int matrix, int input)
{
    if (!IsMatrix(matrix))
        return;
    // Only the channel lists change in the loop, not the map, so the range stays valid throughout.
    const auto [first, last] = MatrixRange(matrix);
    for (auto it = first; it != last; ++it)
        std::erase(it->second.Channels, input);
}

void CSourceGroupStore::GetMatrixGroups(std::map<int, tagSourceGroup>& groups, int matrix) const
{
    // Cleared before the matrix check, so the caller gets an empty map for an invalid matrix and
    // not its old contents.
    groups.clear();
    if (!IsMatrix(matrix))
        return;
    const auto [first, last] = MatrixRange(matrix);
    for (auto it = first; it != last; ++it)
        groups[it->first & 0xFFFF] = it->second;
}

void CSourceGroupStore::SetMatrixGroupStatus(int matrix, int group, int status)
{
    // Group 0 stands for the matrix node and is kept in a map of its own, which neither Load nor
    // WritePending touches.
    if (group == 0) {
        m_mapMatrixNodeStatus[matrix] = status;
        return;
    }
    if (!IsMatrix(matrix) || group < 0 || group > 0xFFFF)
        return;
    auto it = m_mapMatrixGroups.find(MatrixKey(matrix, group));
    if (it != m_mapMatrixGroups.end())
        it->second.Status = status;
}

int CSourceGroupStore::GetMatrixNodeStatus(int matrix) const
{
    auto it = m_mapMatrixNodeStatus.find(matrix);
    return it == m_mapMatrixNodeStatus.end() ? 0 : it->second;
}

bool CSourceGroupStore::SaveIndependent()
{
    if (m_strPath.isEmpty())
        return false;
    m_bIndependentPending = true;
    return WritePending();
}

// Only -1 creates a group here; an unknown id is not taken up as AddGroup would do, and 0 comes
// back with *fault untouched.
int CSourceGroupStore::AddIndependGroup(int id, const QString& name, XmlStoreValueFault* fault)
{
    if (const XmlStoreValueFault why = StoreValueRule(name.toStdString()); why != XmlStoreValueFault::None) {
        if (fault)
            *fault = why;
        return 0;
    }
    if (id == -1) {
        const int newId = m_mapIndependGroups.empty() ? 1 : m_mapIndependGroups.rbegin()->first + 1;
        tagIndependGroup& added = m_mapIndependGroups[newId];
        // Id has to equal the map key: WritePending writes Id, and a load uses it as the key
        // again.
        added.Id = newId;
        added.Name = StoredName(name);
        added.Status = 1;
        return newId;
    }
    auto it = m_mapIndependGroups.find(id);
    if (it == m_mapIndependGroups.end())
        return 0;
    it->second.Name = StoredName(name);
    return id;
}

void CSourceGroupStore::DeleteIndependGroup(int id)
{
    m_mapIndependGroups.erase(id);
}

int CSourceGroupStore::GetIndependGroupAt(int index, tagIndependGroup* group) const
{
    if (index < 0 || index >= static_cast<int>(m_mapIndependGroups.size()))
        return 0;
    // The group is copied out only when asked for; with a null pointer the call just tells whether
    // the index exists.
    if (group)
        *group = std::next(m_mapIndependGroups.begin(), index)->second;
    return 1;
}

int CSourceGroupStore::GetIndependGroupById(int id, tagIndependGroup* group) const
{
    auto it = m_mapIndependGroups.find(id);
    if (it == m_mapIndependGroups.end())
        return 0;
    if (group)
        *group = it->second;
    return 1;
}

void CSourceGroupStore::GetIndependGroups(std::map<int, tagIndependGroup>& groups) const
{
    groups = m_mapIndependGroups;
}

int CSourceGroupStore::AddIndependMember(int id, int matrix, int input)
{
    // Stored as matrix * 65536 + input, a positive int that a load reads back only with a matrix
    // in its upper half.
    if (matrix < 1 || matrix > 0x7FFF || input < 0 || input > 0xFFFF)
        return 0;
    auto it = m_mapIndependGroups.find(id);
    if (it == m_mapIndependGroups.end())
        return 0;
    std::vector<std::pair<int, int>>& members = it->second.Members;
    const std::pair<int, int> pair(matrix, input);
    if (std::find(members.begin(), members.end(), pair) != members.end())
        return 0;
    members.push_back(pair);
    // Rebuilds the list through a sorted set of packed values, which orders by matrix and then by
    // input and drops duplicates a load may have brought in. (2, 1) and (1, 3) become 131073 and
    // 65539, so (1, 3) comes first.
    std::set<int> values;
    for (const auto& member : members)
        values.insert(MemberValue(member));
    members.clear();
    for (int v : values)
        members.emplace_back(v >> 16, v & 0xFFFF);
    // The result is not passed on: if the write fails, the member stays in memory, 1 is still
    // returned and the set waits for the next save.
    SaveIndependent();
    return 1;
}

int CSourceGroupStore::RemoveIndependMember(int id, int matrix, int input)
{
    auto it = m_mapIndependGroups.find(id);
    if (it == m_mapIndependGroups.end())
        return 0;
    std::vector<std::pair<int, int>>& members = it->second.Members;
    // Only memory changes, so the caller has to follow with SaveIndependent for the removal to
    // reach the file.
    auto at = std::find(members.begin(), members.end(), std::pair<int, int>(matrix, input));
    if (at == members.end())
        return 0;
    members.erase(at);
    return 1;
}

void CSourceGroupStore::SetIndependGroupStatus(int id, int status)
{
    auto it = m_mapIndependGroups.find(id);
    if (it != m_mapIndependGroups.end())
        it->second.Status = status;
}

int CSourceGroupStore::GetIndependGroupIdAtExcept(int skipId, int index) const
{
    if (index < 0)
        return 0;
    for (const auto& [id, group] : m_mapIndependGroups) {
        if (id == skipId)
            continue;
        // The index counts down only on ids that are kept. With ids 1, 2 and 4, skipId 2 and index
        // 1, id 1 lowers it to 0, id 2 is passed over and 4 is returned.
        if (index-- == 0)
            return id;
    }
    return 0;
}

int CSourceGroupStore::GetMoveTargetGroup(int matrix, int index) const
{
    int matrixGroups = 0;
    if (IsMatrix(matrix)) {
        const auto [first, last] = MatrixRange(matrix);
        matrixGroups = static_cast<int>(std::distance(first, last));
    }
    // Negative means the entry is one of the matrix's own groups. With 3 matrix groups, index 4
    // gives position 1, the second independent group. An invalid matrix counts as having no
    // groups, so the index then applies directly.
    const int position = index - matrixGroups;
    if (position < 0 || position >= static_cast<int>(m_mapIndependGroups.size()))
        return 0;
    return std::next(m_mapIndependGroups.begin(), position)->first;
}

XmlStoreValueFault CSourceGroupStore::SetIndependGroupName(const QString& name)
{
    if (const XmlStoreValueFault fault = StoreValueRule(name.toStdString()); fault != XmlStoreValueFault::None)
        return fault;
    m_strIndependGroupName = StoredName(name);
    // Before a file is loaded the name is kept in memory only and is not marked for a later write.
    if (m_strPath.isEmpty())
        return XmlStoreValueFault::None;
    m_bRootNamePending = true;
    // The return value speaks only of the name. A failed write is reported by WritePending, and
    // the mark stays set for the next save.
    WritePending();
    return XmlStoreValueFault::None;
}
