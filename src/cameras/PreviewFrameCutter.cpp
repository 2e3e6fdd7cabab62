#include "cameras/PreviewFrameCutter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kHeader[] = "<image";
constexpr size_t kHeaderSize = sizeof(kHeader) - 1;
constexpr char kTrailer[] = "/image>";
constexpr size_t kTrailerSize = sizeof(kTrailer) - 1;
// The '{' of a whole header lies among this many bytes from its '<'; a damaged header's is sought
// one byte further.
constexpr size_t kBraceWithin = 100;
constexpr size_t kDamagedBraceWithin = 101;
// A damaged header's length is the text between the two commas nearest before its '{', each
// sought this far back.
constexpr size_t kCommaWithin = 19;
// The bytes the card puts between the JPEG data and the trailer.
constexpr ptrdiff_t kFiller = 3;

// The first place in [from, end) that holds needle (size 2 or more); null when none does. JPEG data
// is searched at the speed of a copy: sixteen places are tested at once for the needle's first two
// bytes, which random data matches once in 65536 places, and only those are compared whole.
const uint8_t* Find(const uint8_t* from, const uint8_t* end, const char* needle, size_t size)
{
    if (from >= end || static_cast<size_t>(end - from) < size)
        return nullptr;
#if defined(__SSE2__)
    const uint8_t* last = end - size;  // the last place the needle fits
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[1]);
    const auto places = [&](const uint8_t* p) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        return _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second));
    };
    for (; end - from > 16; from += 16) {
        // Sixty-four places per step while no candidate shows among them.
        if (end - from > 64) {
            const __m128i any = _mm_or_si128(_mm_or_si128(places(from), places(from + 16)),
                                             _mm_or_si128(places(from + 32), places(from + 48)));
            if (!_mm_movemask_epi8(any)) {
                from += 48;
                continue;
            }
        }
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(places(from)));
        for (; mask; mask &= mask - 1) {
            const uint8_t* at = from + __builtin_ctz(mask);
            if (at > last)
                return nullptr;
            if (std::memcmp(at + 2, needle + 2, size - 2) == 0)
                return at;
        }
    }
    if (from > last)
        return nullptr;
#endif
    return static_cast<const uint8_t*>(memmem(from, static_cast<size_t>(end - from), needle, size));
}

bool IsSpace(uint8_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a header the way the card's format text "<image, %d, %x, %x, %x, %x, %d" reads it: a blank
// takes any white space, a comma must follow its field at once, a field skips white space and
// takes a sign, %x an "0x" too. Stops at the first thing that does not match; the number of fields
// read comes back. Values too large for their field saturate, as the C library's conversions do.
class HeaderScan {
public:
    HeaderScan(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}

    int Read(int (&fields)[6])
    {
        m_p += kHeaderSize;
        int count = 0;
        for (int i = 0; i < 6; ++i) {
            if (!Literal(','))
                break;
            SkipSpace();
            const bool read = i == 0 || i == 5 ? Decimal(&fields[i]) : Hex(&fields[i]);
            if (!read)
                break;
            ++count;
        }
        return count;
    }

private:
    void SkipSpace()
    {
        while (m_p < m_end && IsSpace(*m_p))
            ++m_p;
    }
    bool Literal(char c)
    {
        if (m_p >= m_end || *m_p != static_cast<uint8_t>(c))
            return false;
        ++m_p;
        return true;
    }
    bool Sign()
    {
        const bool negative = m_p < m_end && *m_p == '-';
        if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
            ++m_p;
        return negative;
    }
    bool Decimal(int* value)
    {
        SkipSpace();
        const bool negative = Sign();
        long long v = 0;
        const uint8_t* start = m_p;
        for (; m_p < m_end && *m_p >= '0' && *m_p <= '9'; ++m_p)
            v = std::min<long long>(v * 10 + (*m_p - '0'), static_cast<long long>(INT_MAX) + 1);
        if (m_p == start)
            return false;
        v = negative ? -v : std::min<long long>(v, INT_MAX);
        *value = static_cast<int>(v);
        return true;
    }
    bool Hex(int* value)
    {
        SkipSpace();
        const bool negative = Sign();
        if (m_end - m_p > 2 && m_p[0] == '0' && (m_p[1] == 'x' || m_p[1] == 'X') && HexDigit(m_p[2]) >= 0)
            m_p += 2;
        unsigned long long v = 0;
        const uint8_t* start = m_p;
        for (int d; m_p < m_end && (d = HexDigit(*m_p)) >= 0; ++m_p)
            v = std::min<unsigned long long>(v * 16 + static_cast<unsigned>(d), UINT_MAX);
        if (m_p == start)
            return false;
        const unsigned u = static_cast<unsigned>(v);
        *value = static_cast<int>(negative ? 0u - u : u);
        return true;
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
};

// The decimal value of [p, end) as atoi reads it: white space skipped, a sign, digits.
int LeadingDecimal(const uint8_t* p, const uint8_t* end)
{
    while (p < end && IsSpace(*p))
        ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    long long v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        v = std::min<long long>(v * 10 + (*p - '0'), static_cast<long long>(INT_MAX) + 1);
    return static_cast<int>(negative ? -v : std::min<long long>(v, INT_MAX));
}

// The nearest comma in the within bytes before p that lie at or after first; null when none does.
const uint8_t* CommaBefore(const uint8_t* p, const uint8_t* first, size_t within)
{
    const uint8_t* stop = p - first > static_cast<ptrdiff_t>(within) ? p - within : first;
    for (const uint8_t* q = p; q > stop;) {
        --q;
        if (*q == ',')
            return q;
    }
    return nullptr;
}

}  // namespace

CPreviewFrameCutter::CPreviewFrameCutter(uint8_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}

void CPreviewFrameCutter::Reset()
{
    m_begin = m_end = m_headerFrom = m_trailerFrom = 0;
    std::fill(std::begin(m_last), std::end(m_last), 0);
}

uint8_t* CPreviewFrameCutter::FreeSpace(size_t* size)
{
    if (m_begin == m_end)
        m_begin = m_end = m_headerFrom = m_trailerFrom = 0;
    // Held bytes move to the front only when the room behind them runs short, so a stream of
    // frames moves a frame's remainder once in many frames rather than once per frame.
    if (m_begin > 0 && m_capacity - m_end < m_capacity / 4) {
        const size_t held = m_end - m_begin;
        std::memmove(m_buffer, m_buffer + m_begin, held);
        m_headerFrom = m_headerFrom > m_begin ? m_headerFrom - m_begin : 0;
        m_trailerFrom = m_trailerFrom > m_begin ? m_trailerFrom - m_begin : 0;
        m_begin = 0;
        m_end = held;
    }
    // Full of bytes that make no frame: no frame can complete in them.
    if (m_end == m_capacity)
        m_begin = m_end = m_headerFrom = m_trailerFrom = 0;
    *size = m_capacity - m_end;
    return m_buffer + m_end;
}

int CPreviewFrameCutter::Take(size_t n, int time, const std::function<void(tagPreviewFrame&)>& take)
{
    m_end = std::min(m_end + n, m_capacity);
    int taken = 0;
    for (;;) {
        tagPreviewFrame frame;
        if (CutOne(time, &frame) != Step::Frame)
            return taken;
        take(frame);
        ++taken;
    }
}

void CPreviewFrameCutter::Discard(size_t upTo)
{
    m_begin = upTo;
    m_headerFrom = m_trailerFrom = upTo;
}

CPreviewFrameCutter::Step CPreviewFrameCutter::CutOne(int time, tagPreviewFrame* frame)
{
    const uint8_t* end = m_buffer + m_end;
    const uint8_t* header = Find(m_buffer + std::max(m_begin, m_headerFrom), end, kHeader, kHeaderSize);
    if (!header) {
        // A header may straddle the end of what is held.
        m_headerFrom = std::max(m_begin, m_end >= kHeaderSize ? m_end - (kHeaderSize - 1) : 0);
        return Step::NeedMore;
    }
    const size_t h = static_cast<size_t>(header - m_buffer);
    m_headerFrom = h;
    const uint8_t* trailer = Find(m_buffer + std::max(h, m_trailerFrom), end, kTrailer, kTrailerSize);
    if (!trailer) {
        m_trailerFrom = std::max(h, m_end >= kTrailerSize ? m_end - (kTrailerSize - 1) : 0);
        return Step::NeedMore;
    }
    const size_t t = static_cast<size_t>(trailer - m_buffer);
    const size_t afterTrailer = t + kTrailerSize;

    const ptrdiff_t data = ReadHeader(h, t);
    if (data < 0) {
        Discard(afterTrailer);
        return Step::Dropped;
    }
    const ptrdiff_t length = static_cast<ptrdiff_t>(t) - data - kFiller;
    if (length <= 0) {
        Discard(m_end);
        return Step::Dropped;
    }
    if (length != m_last[5]) {
        Discard(afterTrailer);
        return Step::Dropped;
    }
    frame->pData.reset(new uint8_t[static_cast<size_t>(length)]);
    std::memcpy(frame->pData.get(), m_buffer + data, static_cast<size_t>(length));
    frame->nFrame = m_last[0];
    std::copy(m_last + 1, m_last + 5, frame->nChannel);
    frame->nLength = static_cast<int>(length);
    frame->nTime = time;
    Discard(afterTrailer);
    return Step::Frame;
}

ptrdiff_t CPreviewFrameCutter::ReadHeader(size_t h, size_t end)
{
    const uint8_t* first = m_buffer + h;
    int fields[6];
    std::copy(std::begin(m_last), std::end(m_last), fields);
    const int matched = HeaderScan(first, m_buffer + end).Read(fields);
    // A field that did not match keeps its value from the previous header of the connection.
    std::copy(fields, fields + 6, m_last);

    const uint8_t* held = m_buffer + m_end;
    if (matched == 6) {
        const uint8_t* brace = static_cast<const uint8_t*>(
            std::memchr(first, '{', std::min<size_t>(kBraceWithin, static_cast<size_t>(held - first))));
        return brace ? brace + 1 - m_buffer : -1;
    }
    // A damaged header: its length is read from the text before a '{' that has a comma near it.
    const uint8_t* within = first + std::min<size_t>(kDamagedBraceWithin, static_cast<size_t>(held - first));
    const uint8_t* lastBrace = nullptr;
    for (const uint8_t* brace = first; (brace = static_cast<const uint8_t*>(
                                            std::memchr(brace, '{', static_cast<size_t>(within - brace))));
         ++brace) {
        lastBrace = brace;
        const uint8_t* comma = CommaBefore(brace, first, kCommaWithin);
        if (!comma)
            continue;
        const uint8_t* last = comma - 1;  // the length text's last byte
        const uint8_t* previous = CommaBefore(last, first, kCommaWithin);
        m_last[5] = LeadingDecimal(previous ? previous + 1 : last, last + 1);
        return brace + 1 - m_buffer;
    }
    return lastBrace ? lastBrace + 1 - m_buffer : -1;
}
