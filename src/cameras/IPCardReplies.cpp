/*
 * Turns reply texts into values and card numbers into command texts, and works out picture
 * rectangles in whole pixels. Incomplete replies are read as far as they go: a missing number
 * counts as 0, and a missing URL line leaves its picture empty. Picture counts are clamped to
 * 0..kPictures on reading and again on splitting. No state is kept between calls.
 */
#include "cameras/IPCardReplies.h"

#include "app/ConfigFileRecords.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ipcard {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

int Unit(int card)
{
    return card % 2 == 1 ? 0 : 1;
}

// The integer square root of n (n >= 1).
int SquareRoot(int n)
{
    // The floating-point root is only a first guess; the loops move it to the a with a * a <= n <
    // (a + 1) * (a + 1).
    int a = static_cast<int>(std::sqrt(static_cast<double>(n)));
    while (a * a > n)
        --a;
    while ((a + 1) * (a + 1) <= n)
        ++a;
    return std::max(a, 1);
}

}  // namespace

int ReadDecimal(std::string_view text)
{
    size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Digits beyond an int's range change nothing more: the value stays at its end.
        value = std::min<long long>(value, static_cast<long long>(std::numeric_limits<int>::max()) + 1);
    }
    if (negative)
        value = -value;
    // The cap in the loop is one past the largest int, so its negative is exactly the smallest:
    // "-9999999999" gives -2147483648, and without the sign 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool ParseUrlReply(std::string_view reply, tagCardUrls* out)
{
    const size_t first = reply.find(kLineEnd);
    if (first == std::string_view::npos)
        return false;
    size_t pos = first + kLineEnd.size();
    const size_t modeEnd = reply.find(kLineEnd, pos);
    if (modeEnd == std::string_view::npos)
        return false;
    tagCardUrls urls;
    // The count sizes the card's regions and its texts: a card shows no more than nine pictures.
    urls.nMode = std::clamp(ReadDecimal(reply.substr(pos, modeEnd - pos)), 0, kPictures);
    pos = modeEnd + kLineEnd.size();
    for (int k = 0; k < kPictures; ++k) {
        const size_t end = reply.find(kLineEnd, pos);
        if (end == std::string_view::npos)
            break;
        const std::string_view line = reply.substr(pos, std::min(end - pos, kMaxUrlChars));
        // An empty line still uses up its index, so the URLs after it stay with their own
        // pictures.
        if (!line.empty())
            urls.strUrls[k] = platform::FromAnsi(line).toStdWString();
        pos = end + kLineEnd.size();
    }
    *out = std::move(urls);
    return true;
}

std::string TrimPlatformUrl(std::string url)
{
    if (url.find("rtsp:") == std::string::npos)
        return {};
    // The cut comes before the line ends are dropped, since they may stand just before the '&':
    // "rtsp:s\r\n&id=3" becomes "rtsp:s".
    size_t cut = url.rfind('&');
    if (cut == std::string::npos)
        cut = url.rfind('\t');
    if (cut != std::string::npos)
        url.erase(cut);
    for (int i = 0; i < 2 && !url.empty() && (url.back() == '\r' || url.back() == '\n'); ++i)
        url.pop_back();
    // Searched again because the cut may have taken it away: "a&rtsp:s" is down to "a" here and
    // gives an empty text.
    const size_t start = url.find("rtsp:");
    return start == std::string::npos ? std::string() : url.substr(start);
}

std::string UrlsCommand(int card)
{
    return "<gallurl," + std::to_string(Unit(card)) + ">";
}

std::string SetModeCommand(int card, int pictures)
{
    return "<smod," + std::to_string(Unit(card)) + "," + std::to_string(pictures) + ">";
}

std::string GetModeCommand(int card)
{
    return "<gmod," + std::to_string(Unit(card)) + ">";
}

std::string FormatAddress(uint32_t word)
{
    // Room for the longest text, 15 characters, and its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (word >> 24) & 0xFFu, (word >> 16) & 0xFFu, (word >> 8) & 0xFFu,
                  word & 0xFFu);
    return text;
}

std::vector<tagPictureRegion> SplitPictures(int n, int w, int h)
{
    std::vector<tagPictureRegion> regions;
    n = std::clamp(n, 0, kPictures);
    for (int i = 0; i < n; ++i) {
        if (n == 1) {
            regions.push_back({0, 0, w, h});
        } else if (n == 2) {
            regions.push_back({0, (h / 2) * i, w, h / 2});
        } else {
            const int a = SquareRoot(n);
            // Pictures run left to right, then down: with n = 4 in 1920 x 1080, a is 2 and picture
            // 3 lies at (960, 540), sized 960 x 540.
            regions.push_back({(i % a) * (w / a), (i / a) * (h / a), w / a, h / a});
        }
    }
    return regions;
}

void SetQuadrants(tagSourceRegions& regions, int w, int h)
{
    const int hw = w / 2;
    const int hh = h / 2;
    for (tagSignalMode& mode : regions.vecModes) {
        if (mode.id < 1 || mode.id > 4)
            continue;
        // Even ids take the right half, ids 3 and 4 the lower one.
        mode.hstart = (mode.id == 2 || mode.id == 4) ? hw : 0;
        mode.vstart = mode.id >= 3 ? hh : 0;
        mode.hsize = hw;
        mode.vsize = hh;
    }
}

}  // namespace ipcard
