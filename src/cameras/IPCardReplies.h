#pragma once
// What the IP decoder cards and the upper platform say about a card's pictures, read into values
// the card table keeps, and where each picture lies in the card's input. No I/O here: the card
// link and the frame hand the texts in.

#include "cameras/LocalPlatform.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct tagSourceRegions;

namespace ipcard {

// A card shows at most this many pictures.
constexpr int kPictures = tagIpDecoderCard::kChannels;
// The longest URL text a reply line gives; the card table keeps fewer.
constexpr size_t kMaxUrlChars = 1023;

// One card's answer to "<gallurl,U>".
struct tagCardUrls {
    int nMode = 0;                     // the picture count, 0..9
    std::wstring strUrls[kPictures];   // empty: the picture shows nothing
};

// Reads a "<gallurl>" reply: lines ended by CR LF, the first ignored, the second the picture
// count in decimal (0 when it is none; a count beyond what a card shows is cut to 0..9), then one
// URL per picture, at most nine, in the ANSI code page. False, with *out untouched, for a reply
// without the count line's CR LF. A URL line without its CR LF is left out.
bool ParseUrlReply(std::string_view reply, tagCardUrls* out);

// The decimal at the start of a reply (after blanks, with an optional sign); 0 when there is
// none, the nearest int when it does not fit one.
int ReadDecimal(std::string_view text);

// A stream URL as the upper platform hands it: empty unless it holds "rtsp:"; cut at its last
// '&' (without one, at its last TAB), a trailing CR or LF and one more before it dropped, and the
// text from "rtsp:" on kept.
std::string TrimPlatformUrl(std::string url);

// The command texts; the unit is 0 for an odd card id, 1 for an even one.
std::string UrlsCommand(int card);
std::string SetModeCommand(int card, int pictures);
std::string GetModeCommand(int card);

// An address word as "%d.%d.%d.%d", its most significant byte first.
std::string FormatAddress(uint32_t word);

// Where picture i of n lies in a card picture of width w and height h: one picture fills it, two
// lie one above the other, other counts a square grid of the integer square root of n per side
// (three pictures thus lie below each other at full size). Sizes are cut to whole pixels.
std::vector<tagPictureRegion> SplitPictures(int n, int w, int h);

// Channels 1..4 of a quad card become the quadrants of a w x h picture; other channels stay.
void SetQuadrants(tagSourceRegions& regions, int w, int h);

}  // namespace ipcard
