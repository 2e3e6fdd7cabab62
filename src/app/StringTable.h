#pragma once
// One language's table of interface texts, keyed by string id: the program's own (Simplified
// Chinese, built into the program) or one read from a file of the program folder's
// Languages\strings\ folder.
//
// A table file is UTF-8 text (a byte-order mark is allowed), one entry a line:
//     <id>=<text>
// with a decimal id of 0..65535 (blanks around it allowed). The text is everything after the first
// "=" up to the line end, blanks included. In the text, "\n", "\t" and "\\" stand for a line break, a tab
// and a backslash; any other backslash is kept as it is. Blank lines and lines starting with "#"
// or ";" are comments. The first entry of an id holds.

#include <QByteArray>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class CStringTable {
public:
    // Reads the file into the table. False, with the table empty and the cause in the daily log,
    // when the file is missing, unreadable, oversized or not UTF-8 text. Lines that are no entry
    // are skipped and logged; the rest of the file still counts.
    bool Load(const QString& path);
    // The same for the file's bytes; name says in the log which file it was.
    bool Parse(const QByteArray& bytes, const QString& name);

    // The text of the id, or null when the table has none.
    const QString* Find(uint id) const;
    int Count() const { return static_cast<int>(m_texts.size()); }
    // The ids the table holds, ascending.
    std::vector<uint> Ids() const;

    // The program's own table, read once from the program's built-in resources.
    static std::shared_ptr<const CStringTable> Program();

private:
    std::unordered_map<uint, QString> m_texts;
};
