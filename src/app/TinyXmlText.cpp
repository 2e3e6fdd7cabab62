#include "app/TinyXmlText.h"

#include <tinyxml.h>

namespace {

// The most bytes TinyXML steps over at once, a four-byte character.
constexpr int kTinyXmlLongestStep = 4;

bool IsTrailingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The length of the text once a character the end cuts is left out: a first byte whose
// announced length, by TinyXML's own table, reaches past the last byte that is not a blank.
// Blanks after it would only be stepped over as part of the character; a whole character, and
// every byte TinyXML takes alone, stays.
qsizetype WholeCharactersLength(const QByteArray& text)
{
    qsizetype end = text.size();
    for (;;) {
        qsizetype kept = end;
        while (kept > 0 && IsTrailingBlank(text[kept - 1]))
            --kept;
        qsizetype cut = -1;
        for (qsizetype i = kept - 1; i >= 0 && i >= kept - (kTinyXmlLongestStep - 1); --i) {
            const auto lead = static_cast<unsigned char>(text[i]);
            if (lead < 0xC0)
                continue;  // a byte of one, or a continuation byte
            if (i + TiXmlBase::utf8ByteTable[lead] > kept)
                cut = i;
            break;
        }
        if (cut < 0)
            return end;
        end = cut;
    }
}

}  // namespace

QByteArray TinyXmlText(const QByteArray& bytes)
{
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    text.truncate(WholeCharactersLength(text));
    // A copy of its own, NUL-ended whatever the caller's bytes were (a raw view is not), with
    // room for the longest step from the last byte to land on a NUL.
    text.append(QByteArray(kTinyXmlLongestStep, '\0'));
    return text;
}

void ParseTinyXmlText(TiXmlDocument& doc, const QByteArray& bytes)
{
    const QByteArray text = TinyXmlText(bytes);
    doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
}
