#pragma once
// One configured number per input or output channel of the current controller, kept in
// Controllers/<n>/Config/InputCardMap.txt: section [input_table] for the inputs, [output_table]
// for the outputs, keys "1" to "144". A missing key or a negative value leaves the channel out,
// so it reads as the table's default. CInputTable and COutputTable differ only in their section
// and in what an absent channel reads as.

#include <QString>

#include <map>
#include <utility>

class CChannelValueTable {
public:
    static constexpr int kMaxChannels = 144;

    CChannelValueTable(const CChannelValueTable&) = delete;
    CChannelValueTable& operator=(const CChannelValueTable&) = delete;

    // Forgets every value, remembers the path and reads channels 1..144 of the table's section.
    void Load(const QString& path);
    // Stores the value (also a negative one, for this run) and writes it to the file at once. A
    // value the file does not take is put back and told, so the table and the file keep what they
    // held: false then. Before a load there is no file, and the value holds for this run.
    bool SetValue(int channel, int value);

protected:
    explicit CChannelValueTable(QString section) : m_strSection(std::move(section)) {}
    ~CChannelValueTable() = default;

    // The stored value of the channel, or nullptr.
    const int* Find(int channel) const;

private:
    QString m_strSection;
    QString m_strPath;
    std::map<int, int> m_mapValues;
};
