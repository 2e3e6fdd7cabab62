#include "app/TinyXmlText.h"

#include <tinyxml.h>

namespace {

// The most bytes TinyXML steps over at once, a four-byte character.
constexpr int kTinyXmlLongestStep = 4;

bool IsTrailingBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsContinuationByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0xBF;
}

// The length of the text once a character the end cuts is left out: a first byte followed by
// nothing but continuation bytes and blanks, whose announced length, by TinyXML's own table,
// reaches past the last byte that is not a blank. Blanks after it would only be stepped over as
// part of the character. A first byte followed by any other byte (">", "/", a letter) stays:
// TinyXML reads a name one byte at a time, and in a text or a value the NULs after the text stop
// its step.
qsizetype WholeCharactersLength(const QByteArray& text)
{
    qsizetype end = text.size();
    for (;;) {
        qsizetype kept = end;
        while (kept > 0 && IsTrailingBlank(text[kept - 1]))
            --kept;
        qsizetype cut = -1;
        for (qsizetype i = kept - 1; i >= 0 && i >= kept - (kTinyXmlLongestStep - 1); --i) {
            const char c = text[i];
            const int step = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(c)];
            if (step > 1) {
                if (i + step > kept)
                    cut = i;
                break;
            }
            if (!IsContinuationByte(c) && !IsTrailingBlank(c))
                break;
        }
        if (cut < 0)
            return end;
        end = cut;
    }
}

bool StartsWithUtf8Mark(const QByteArray& text)
{
    return text.startsWith("\xEF\xBB\xBF");
}

// The bytes with line ends as TinyXML's file loader turns them, in a block of their own with room
// for the NULs after them.
QByteArray LoaderLineEnds(const QByteArray& bytes)
{
    QByteArray text(bytes.size() + kTinyXmlLongestStep, Qt::Uninitialized);
    const char* in = bytes.constData();
    const char* const inEnd = in + bytes.size();
    char* out = text.data();
    while (in < inEnd) {
        if (*in == '\r') {
            *out++ = '\n';
            ++in;
            if (in < inEnd && *in == '\n')
                ++in;
        } else {
            *out++ = *in++;
        }
    }
    text.resize(out - text.constData());
    return text;
}

// True when TinyXML, having parsed text from its start into doc, chose UTF-8 for it.
bool TinyXmlChoseUtf8(const QByteArray& text, const TiXmlDocument& doc)
{
    if (StartsWithUtf8Mark(text))
        return true;
    // TinyXML takes the encoding of the first declaration it parses at the top level, whatever
    // came before it; the parse goes on in that encoding.
    for (const TiXmlNode* node = doc.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration())
            return TinyXmlEncodingChoosesUtf8(declaration->Encoding());
    }
    return false;
}

// Parses bytes into doc and returns the text doc was parsed from. The text is parsed whole
// first; only when its end holds a character TinyXML would step past and TinyXML chose UTF-8
// is it parsed again without that character.
QByteArray ParseInto(TiXmlDocument& doc, const QByteArray& bytes)
{
    QByteArray text = LoaderLineEnds(bytes);
    const qsizetype length = text.size();
    const qsizetype whole = WholeCharactersLength(text);
    text.append(QByteArray(kTinyXmlLongestStep, '\0'));
    doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    if (whole < length && TinyXmlChoseUtf8(text, doc)) {
        text.remove(whole, length - whole);
        doc.Clear();
        doc.Parse(text.constData(), nullptr, TIXML_DEFAULT_ENCODING);
    }
    return text;
}

}  // namespace

bool TinyXmlEncodingChoosesUtf8(const char* encoding)
{
    // An ASCII comparison, as TinyXML's own: "utf-8", "Utf8" and "UTF-8 " choose it too.
    const QByteArray name = QByteArray(encoding).toUpper();
    return name.isEmpty() || name.startsWith("UTF-8") || name.startsWith("UTF8");
}

QByteArray TinyXmlText(const QByteArray& bytes)
{
    TiXmlDocument doc;
    return ParseInto(doc, bytes);
}

void ParseTinyXmlText(TiXmlDocument& doc, const QByteArray& bytes)
{
    ParseInto(doc, bytes);
}
