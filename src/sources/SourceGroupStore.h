#pragma once
// The operator's groups of signal sources of the current controller, kept in
// Controllers/<n>/Config/Group_SIGNAL.txt:
//   - processor-input groups: named lists of processor input channels (the source tree);
//   - matrix groups: per matrix switcher 1 to 10, named lists of matrix inputs (the monitor tree);
//   - independent groups: named lists of (matrix, input) pairs that may mix matrices (the monitor
//     tree), with the name of the monitor tree's root.
// It also remembers, for the run only, which matrix nodes of the monitor tree are expanded.
//
// Processor-input and matrix groups are numbered by their place in the file, not by their Id
// key: a group keeps its number only until the next load. Changes stay in memory until the
// caller asks for the matching save, except the root name and an added independent member,
// which are written at once. Each save rewrites the file once.
//
// A name the operator types is refused as every store refuses it (StoreValueRule): nothing
// changes. A save whose write fails is told (the status bar's "not written" notice); its groups
// stay in the program and go with the next save that succeeds, whichever set that save is for.
//
// User-interface thread only.

#include "app/XmlStorePrinter.h"

#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

// One group of processor inputs, or of one matrix's inputs.
struct tagSourceGroup {
    int Id = 0;                 // the file's Id as last read; the group's number is its key
    QString Name;
    std::vector<int> Channels;  // in the operator's order, duplicates as the file has them
    int Status = 0;             // 1 when the group's node is expanded
};

struct tagIndependGroup {
    int Id = 0;  // also its key; ids start at 1
    QString Name;
    int Status = 0;
    // (matrix, matrix input), ascending once a member is added.
    std::vector<std::pair<int, int>> Members;
};

class CSourceGroupStore {
public:
    static constexpr int kMatrixCount = 10;

    // The program's one store.
    static CSourceGroupStore& GetInstance();

    // Replaces all three group sets with the file's (full path), which every later save writes.
    // A missing file or key gives no groups; the matrix node states stay.
    void Load(const QString& path);
    // The file the groups last came from.
    const QString& GetPath() const { return m_strPath; }

    // Processor-input groups.
    // Writes them; false when the file could not be written (it then stays as it was).
    bool Save();
    // -1: a new group numbered one above the highest (1 when there is none); an existing number:
    // only its name changes; any other number: a new group under it. New groups are expanded.
    // Returns the group's number; 0 when the name is refused (why in *fault), nothing changed.
    int AddGroup(int group, const QString& name, XmlStoreValueFault* fault = nullptr);
    // 1 when the group was there and is gone, else 0.
    int DeleteGroup(int group);
    // The number of the index-th group in ascending order; 0 when out of range.
    int GetGroupIdAt(int index) const;
    // Takes the channel out of every group, every time it occurs, then appends it once to the
    // group when that group exists.
    void MoveChannelToGroup(int group, int channel);
    // Takes the first occurrence of the channel out of each group.
    void RemoveChannel(int channel);
    void SetGroupStatus(int group, int status);
    void GetGroups(std::map<int, tagSourceGroup>& groups) const;

    // Matrix groups of matrix m (1 to 10), numbered 0 to 65535 within the matrix.
    bool SaveMatrix(int matrix);
    // As AddGroup, within the matrix; 0 for a matrix or group number outside the ranges.
    int AddMatrixGroup(int matrix, int group, const QString& name, XmlStoreValueFault* fault = nullptr);
    void DeleteMatrixGroup(int matrix, int group);
    int GetMatrixGroupAt(int matrix, int index) const;
    // Takes the input out of every group of the matrix, then appends it to the group when it
    // exists.
    void MoveMatrixInput(int matrix, int group, int input);
    // Takes every occurrence of the input out of every group of the matrix.
    void RemoveMatrixInput(int matrix, int input);
    // The matrix's groups keyed by group number.
    void GetMatrixGroups(std::map<int, tagSourceGroup>& groups, int matrix) const;
    // Group 0 sets whether the matrix node itself is expanded.
    void SetMatrixGroupStatus(int matrix, int group, int status);
    // 0 when never set.
    int GetMatrixNodeStatus(int matrix) const;

    // Independent groups and the monitor root name.
    bool SaveIndependent();
    // -1: a new group with id one above the highest (1 when there is none), expanded, without
    // members; an existing id: only its name changes; any other id: nothing. Returns the
    // group's id, 0 when nothing was added or renamed (a refused name: why in *fault).
    int AddIndependGroup(int id, const QString& name, XmlStoreValueFault* fault = nullptr);
    void DeleteIndependGroup(int id);
    int GetIndependGroupCount() const { return static_cast<int>(m_mapIndependGroups.size()); }
    int GetIndependGroupAt(int index, tagIndependGroup* group) const;
    int GetIndependGroupById(int id, tagIndependGroup* group) const;
    void GetIndependGroups(std::map<int, tagIndependGroup>& groups) const;
    // Adds the pair, keeps the members in ascending order and writes the independent groups.
    // 1 when added; 0 when it was a member already, no group has that id, or the pair does not
    // fit the file's matrix * 65536 + input (matrix 1 to 32767, input 0 to 65535).
    int AddIndependMember(int id, int matrix, int input);
    // Takes out the first matching pair (nothing is written); 1 when one was there.
    int RemoveIndependMember(int id, int matrix, int input);
    void SetIndependGroupStatus(int id, int status);
    // The id of the index-th group in ascending order with skipId left out; 0 when out of range.
    int GetIndependGroupIdAtExcept(int skipId, int index) const;
    // Entry index of a list of the matrix's groups followed by the independent groups: the id
    // of the independent group there; 0 when the entry is none.
    int GetMoveTargetGroup(int matrix, int index) const;
    // Sets the monitor root name and writes it at once; a refused name changes nothing.
    XmlStoreValueFault SetIndependGroupName(const QString& name);
    const QString& GetIndependGroupName() const { return m_strIndependGroupName; }

private:
    static int MatrixKey(int matrix, int group) { return matrix * 65536 + group; }
    static bool IsMatrix(int matrix) { return matrix >= 1 && matrix <= kMatrixCount; }
    tagSourceGroup ReadGroup(const QString& section) const;
    bool WriteGroup(const QString& section, int number, const tagSourceGroup& group) const;
    void LoadMatrixGroups();
    void LoadIndependGroups();
    // Writes every set waiting for its write, in one write of the file: told when it fails (the
    // sets then wait for the next save), and the notice goes when it succeeds.
    bool WritePending();
    // The matrix's groups, [first, last) of the matrix groups in ascending order.
    std::pair<std::map<int, tagSourceGroup>::iterator, std::map<int, tagSourceGroup>::iterator> MatrixRange(int matrix);
    std::pair<std::map<int, tagSourceGroup>::const_iterator, std::map<int, tagSourceGroup>::const_iterator>
    MatrixRange(int matrix) const;

    QString m_strPath;
    std::map<int, tagSourceGroup> m_mapGroups;
    std::map<int, tagSourceGroup> m_mapMatrixGroups;  // matrix * 65536 + group number
    std::map<int, int> m_mapMatrixNodeStatus;
    std::map<int, tagIndependGroup> m_mapIndependGroups;
    QString m_strIndependGroupName;
    // The sets a save asked for whose write has not succeeded yet.
    bool m_bGroupsPending = false;
    std::set<int> m_pendingMatrices;
    bool m_bIndependentPending = false;
    bool m_bRootNamePending = false;
};
