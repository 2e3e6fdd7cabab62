#pragma once
// Texts whose end cuts a multi-byte character, for the readers that hand a file's bytes to
// TinyXML. Each case's text lies at the start of a larger buffer: after a NUL where the text ends
// come bytes that would complete the document, so a parser stepping past the end is caught by
// what it then reads, not only by a sanitizer.

#include <QByteArray>
#include <QString>

#include <vector>

namespace cutcharacters {

// Where in a document the cut character stands.
struct tagCutPlace {
    const char* name;
    QByteArray before;  // the document up to the character
    QByteArray beyond;  // what lies past the end and would parse if read
};

struct tagCutCase {
    QString name;
    QByteArray buffer;     // text, NUL, beyond
    qsizetype nText = 0;   // the file's length, the cut character and any blanks after it included
    QByteArray wholeText;  // the text up to its last whole character
    bool readAsUtf8 = false;  // TinyXML reads the text as UTF-8, so the cut character is left out
    // The file's bytes: a view of the buffer's start, as a file read into a larger block is.
    QByteArray Text() const { return QByteArray::fromRawData(buffer.constData(), nText); }
};

// Every lead byte 0xC2-0xF4, short of one, two or three of its bytes, in each place, with no
// declaration (TinyXML then reads one byte at a time), with one (UTF-8 by default), and with a
// byte-order mark, and followed by nothing or by blanks.
inline std::vector<tagCutCase> CutCases(const std::vector<tagCutPlace>& places)
{
    struct tagOpening {
        const char* name;
        QByteArray bytes;
        bool utf8;
    };
    const tagOpening openings[] = {
        {"none", "", false},
        {"declaration", "<?xml version=\"1.0\"?>\n", true},
        {"utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", true},
        {"mark", "\xEF\xBB\xBF", true},
    };
    const char* const endings[] = {"", " \r\n\t"};
    std::vector<tagCutCase> cases;
    for (int lead = 0xC2; lead <= 0xF4; ++lead) {
        const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A second byte each lead byte allows, then ordinary continuation bytes.
        const char second = static_cast<char>(lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80);
        for (int missing = 1; missing < length; ++missing) {
            QByteArray character(1, static_cast<char>(lead));
            for (int i = 1; i < length - missing; ++i)
                character += i == 1 ? second : '\x80';
            for (const tagCutPlace& place : places) {
                for (const tagOpening& opening : openings) {
                    for (const char* ending : endings) {
                        tagCutCase c;
                        c.name = QStringLiteral("lead %1 short of %2, %3, opening %4%5")
                                     .arg(lead, 2, 16)
                                     .arg(missing)
                                     .arg(QLatin1String(place.name), QLatin1String(opening.name),
                                          *ending ? QStringLiteral(", blanks after") : QString());
                        c.wholeText = opening.bytes + place.before;
                        c.readAsUtf8 = opening.utf8;
                        const QByteArray text = c.wholeText + character + ending;
                        c.nText = text.size();
                        // TinyXML steps from the cut character's first byte by its whole
                        // length: filler up to where that step lands, then what would parse.
                        c.buffer = text + QByteArray(1, '\0') + QByteArray(missing - 1, 'x') + place.beyond;
                        cases.push_back(std::move(c));
                    }
                }
            }
        }
    }
    return cases;
}

}  // namespace cutcharacters
