// Fuzz target: an IP decoder card's reply to "<gallurl>". Whatever the bytes, a read reply
// holds a count the card can show and no URL longer than a reply line may be.

#include "cameras/IPCardReplies.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "ip card reply: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    ipcard::tagCardUrls urls;
    urls.nMode = -1;
    if (!ipcard::ParseUrlReply(reply, &urls)) {
        Check(urls.nMode == -1, "a refused reply changed the output");
        return 0;
    }
    Check(urls.nMode >= 0 && urls.nMode <= ipcard::kPictures, "a count the card cannot show was read");
    for (const std::wstring& url : urls.strUrls)
        Check(url.size() <= ipcard::kMaxUrlChars, "a URL longer than a reply line was read");
    (void)ipcard::ReadDecimal(reply);
    (void)ipcard::TrimPlatformUrl(std::string(reply));
    return 0;
}
