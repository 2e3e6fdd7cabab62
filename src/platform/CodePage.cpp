/*
 * Converts text between the narrow code page in force, UTF-8 and Qt's UTF-16 strings. The code
 * page name is settled on first use and kept in one mutex-guarded variable that the ANSI functions
 * consult. Conversions through iconv pass through UTF-16LE in one shared loop, which resumes after
 * a full buffer or a bad character, while encodings recognised as UTF-8 take Qt's own conversion
 * or a plain copy. The cutting helpers work on the bytes directly and pick their method by the
 * same UTF-8 test.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <vector>
#include "platform/LogCategories.h"

namespace platform {
namespace {

std::mutex g_nameLock;
QByteArray g_name;  // guarded by g_nameLock; empty until first use

bool Usable(const QByteArray& name)
{
    // Opening a descriptor is the test itself: iconv refuses a name it does not know.
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Ignores case, so "utf-8" matches too. A UTF-8 alias not listed here goes through iconv instead.
bool IsUtf8Name(const QByteArray& name)
{
    const QByteArray n = name.toUpper();
    return n == "UTF-8" || n == "UTF8" || n == "CP65001";
}

// One conversion through iconv; invalid input is skipped a byte at a time and replaced.
std::string Convert(std::string_view in, const char* to, const char* from, const char* replacement)
{
    std::string out;
    if (in.empty())
        return out;
    iconv_t cd = iconv_open(to, from);
    // An encoding iconv cannot open yields an empty string, the same result as empty input.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
        // Recomputed each round, because a resize may move the buffer; the offset in used stays
        // valid.
        char* dst = out.data() + used;
        size_t dstLeft = out.size() - used;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        used = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        // iconv has already advanced src past what it converted, so the next round continues there
        // with a larger buffer.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else {
            // EILSEQ or EINVAL: drop the offending unit of the source and put a replacement in.
            size_t unit = 1;
            if (std::string_view(from) == "UTF-16LE") {
                // A character outside the basic plane is a surrogate pair: one replacement for both.
                const auto u = [&](size_t at) {
                    return static_cast<unsigned>(static_cast<unsigned char>(src[at]))
                        | static_cast<unsigned>(static_cast<unsigned char>(src[at + 1])) << 8;
                };
                unit = 2;
                // For example D83D DE00 masks to D800 and DC00, so all four bytes are skipped and
                // one replacement is written.
                if (srcLeft >= 4 && (u(0) & 0xFC00) == 0xD800 && (u(2) & 0xFC00) == 0xDC00)
                    unit = 4;
            }
            // A lone last byte of UTF-16 leaves srcLeft at 1; without this limit the subtraction
            // would wrap around.
            unit = std::min(unit, srcLeft);
            src += unit;
            srcLeft -= unit;
            // UTF-16 text may contain zero bytes, so its length is fixed at one code unit rather
            // than measured as a C string.
            size_t repLen = (std::string_view(to) == "UTF-16LE") ? 2 : std::char_traits<char>::length(replacement);
            if (out.size() - used < repLen + 8)
                out.resize(out.size() * 2);
            std::memcpy(out.data() + used, replacement, repLen);
            used += repLen;
            // Returns the descriptor to its initial state, so the skipped input does not affect
            // what follows.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Flush any shift state.
    char* dst = out.data() + used;
    size_t dstLeft = out.size() - used;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    used = out.size() - dstLeft;
    iconv_close(cd);
    out.resize(used);
    return out;
}

}  // namespace

QByteArray AnsiCodePageName()
{
    std::lock_guard<std::mutex> lock(g_nameLock);
    // The environment is read only while no name is set, so a successful SetAnsiCodePage before
    // the first use takes precedence over it.
    if (g_name.isEmpty()) {
        QByteArray wanted = qgetenv("TESSALY_CODEPAGE").trimmed();
        if (!wanted.isEmpty() && Usable(wanted))
            g_name = wanted;
        else {
            if (!wanted.isEmpty())
                qCWarning(lcPlatform, "TESSALY_CODEPAGE=%s is not a known encoding; using GBK", wanted.constData());
            g_name = "GBK";
        }
    }
    return g_name;
}

bool SetAnsiCodePage(const QByteArray& name)
{
    // Checked before the lock is taken; a refused name leaves the current one in force.
    if (!Usable(name))
        return false;
    std::lock_guard<std::mutex> lock(g_nameLock);
    g_name = name;
    return true;
}

bool AnsiIsUtf8()
{
    return IsUtf8Name(AnsiCodePageName());
}

QString DecodeBytes(std::string_view bytes, const char* encoding)
{
    if (IsUtf8Name(encoding))
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    static const char kReplacement[] = "\xFD\xFF";  // U+FFFD in UTF-16LE
    std::string u16 = Convert(bytes, "UTF-16LE", encoding, kReplacement);
    // The size is halved because QString counts 16-bit units, not bytes. QString copies them, so
    // u16 may go out of scope.
    return QString(reinterpret_cast<const QChar*>(u16.data()), static_cast<qsizetype>(u16.size() / 2));
}

std::string EncodeText(const QString& text, const char* encoding)
{
    if (IsUtf8Name(encoding)) {
        QByteArray u8 = text.toUtf8();
        return std::string(u8.constData(), static_cast<size_t>(u8.size()));
    }
    // The view borrows the string's own buffer, which stays alive throughout the call.
    std::string_view u16(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * 2);
    return Convert(u16, encoding, "UTF-16LE", "?");
}

std::string ToAnsi(const QString& text)
{
    return EncodeText(text, AnsiCodePageName().constData());
}

QString FromAnsi(std::string_view bytes)
{
    return DecodeBytes(bytes, AnsiCodePageName().constData());
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (AnsiIsUtf8())
        return std::string(utf8);
    return ToAnsi(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

std::string AnsiToUtf8(std::string_view ansi)
{
    if (AnsiIsUtf8())
        return std::string(ansi);
    QByteArray u8 = FromAnsi(ansi).toUtf8();
    return std::string(u8.constData(), static_cast<size_t>(u8.size()));
}

// Lead byte first, then six bits per continuation byte: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string_view CutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[n] is the first byte left out, and exists because the text is longer than maxBytes.
    // With 61 E2 82 AC and a limit of 3, n steps back from 3 to 1 and only 61 remains.
    size_t n = maxBytes;
    // Step back over continuation bytes so the cut lands on a character start.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

std::string_view CutAnsi(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    if (AnsiIsUtf8())
        return CutUtf8(text, maxBytes);
    // Double-byte code pages: walk from the start, a lead byte (0x81..0xFE) takes two.
    size_t i = 0;
    // Stepping back from the limit would not work here, as a second byte can also lie in the lead
    // range. With D6 D0 CE C4 and a limit of 3, the first pair is taken, the second would end at
    // 4, and two bytes remain.
    while (i < maxBytes) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t len = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return text.substr(0, i);
}

}  // namespace platform
