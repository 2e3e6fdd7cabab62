#pragma once
// The text of one private-profile (INI) file, parsed for lookups and kept byte for byte for
// rewriting: lines that a change does not touch are written back with their original bytes and
// line ends, in the file's own encoding.
//
// Reading rules (those of the Windows profile functions the configuration files were written
// for): section and key names compare without regard to case; the first of two sections or keys
// of one name holds; a line whose first non-blank character is ';' is a comment; a line without
// '=' is no key; keys before the first section belong to none; names and values are trimmed.

#include "platform/StringKey.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {

class CProfileFile {
public:
    enum class Encoding { Ansi, Utf8Bom, Utf16LeBom };

    // A file with a UTF-16LE or UTF-8 byte-order mark is read as such, any other as the ANSI
    // code page. An empty array is an empty file in the ANSI code page.
    void Parse(const QByteArray& bytes);
    QByteArray Serialize() const;
    Encoding GetEncoding() const { return m_encoding; }
    // The ANSI code page the file was read with.
    const QByteArray& AnsiName() const { return m_ansiName; }

    // The trimmed value, or nullptr when the section or key is missing.
    const QString* Find(const QString& section, const QString& key) const;

    // Each returns true when the text changed. A new key goes after the last line of its section
    // that is neither blank nor a comment; a new section goes at the end of the file.
    bool SetValue(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(const QString& section, const QString& key);  // every line of that key
    bool DeleteSection(const QString& section);                  // header and all its lines

    QStringList SectionNames() const;
    QStringList KeyNames(const QString& section) const;

    // Every section and key Find can reach (the first of each name), in no set order, names
    // folded the way Find folds them and values trimmed. section(name) says whether the keys of
    // that section are wanted; key(name, value) is called for each of them.
    using SectionVisitor = std::function<bool(const QString& section)>;
    using KeyVisitor = std::function<void(const QString& key, const QString& value)>;
    void ForEachKey(const SectionVisitor& section, const KeyVisitor& key) const;
    // The visits ForEachKey would make after Parse(bytes), in file order, without keeping the
    // lines: for one pass over a file that is not kept.
    static void Walk(const QByteArray& bytes, const SectionVisitor& section, const KeyVisitor& key);

private:
    enum class Kind { Other, Key, Header };
    struct Line {
        QByteArray raw;  // bytes without the line end, in the file's encoding
        QByteArray eol;  // "\r\n", "\n" (in the file's encoding) or empty on the last line
        Kind kind = Kind::Other;
        QString name;    // the key or section name, trimmed
        QString value;   // trimmed
        QString text;    // the whole decoded line, kept for key lines only
    };
    struct Section {
        bool hasHeader = false;  // false only for the lines before the first header
        QString name;
        std::vector<Line> lines; // the header first (when there is one)
        QHash<StringKey, int> keys;  // folded key name -> index of its first line
    };

    static QString Fold(const QString& name);
    static QString Fold(QStringView name);
    // Fold(name.trimmed()) written into a reused buffer: lookups happen for every key read.
    static const QString& FoldTrimmed(const QString& name, QString& buffer);
    QString Decode(const char* data, qsizetype size) const;
    QByteArray Encode(const QString& text) const;
    QByteArray DefaultEol() const;
    Line MakeLine(const QString& text) const;
    // A line's kind, and its trimmed name and value as views into text.
    struct LineParts {
        Kind kind = Kind::Other;
        QStringView name;
        QStringView value;
    };
    static LineParts SplitLine(QStringView text);
    static void ClassifyLine(Line& line, const QString& text);
    // Takes the encoding from the byte-order mark, then calls line(start, textEnd, end) for each
    // line of bytes: its text is [start, textEnd), its line end [textEnd, end).
    void ReadLines(const QByteArray& bytes, const std::function<void(qsizetype, qsizetype, qsizetype)>& line);
    void IndexSection(Section& section) const;
    void IndexSections();
    void EndLastLine();
    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;

    Encoding m_encoding = Encoding::Ansi;
    QByteArray m_bom;
    QByteArray m_eol;       // the file's first line end; new lines get it
    QByteArray m_ansiName;  // the ANSI code page when the file was read
    std::vector<Section> m_sections;
    QHash<StringKey, int> m_sectionIndex;  // folded section name -> first section of that name
};

}  // namespace platform
