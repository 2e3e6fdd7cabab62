// Fuzz target: what the forwarding server answers to the camera list's two requests. Whatever
// the bytes, a reply is taken only with every field, within the words' limits.

#include "cameras/CameraListReply.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting ends the run at once, so the fuzzer keeps the input that broke the rule; unlike assert,
// this also holds in a build with NDEBUG.
void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "camera list reply: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Longer input is cut to kReplyBytes - 1 bytes, so both parsers see the same reply, at most
    // that long.
    const std::size_t length = size < camera_list::kReplyBytes - 1 ? size : camera_list::kReplyBytes - 1;
    const std::string_view reply(reinterpret_cast<const char*>(data), length);
    // An odd starting value shows a write that a refusing parser makes, even a write of 0.
    int count = -12345;
    if (!camera_list::ParseCountReply(reply, &count))
        Check(count == -12345, "a refused count reply changed the count");
    tagForwardedCamera camera;
    camera.strName = "untouched";
    // The checks further down hold for a taken reply alone, so a refusal ends the run of this
    // input here.
    if (!camera_list::ParseItemReply(reply, &camera)) {
        Check(camera.strName == "untouched", "a refused item reply changed the camera");
        return 0;
    }
    Check(!camera.strName.empty() && camera.strName.size() <= camera_list::kWordChars, "name outside its limit");
    Check(!camera.strUrl.empty() && camera.strUrl.size() <= camera_list::kUrlChars, "URL outside its limit");
    for (const std::string* word : {&camera.strWord3, &camera.strWord4, &camera.strWord5})
        Check(!word->empty() && word->size() <= camera_list::kWordChars, "word outside its limit");
    // The view may carry NUL bytes from the input, so NUL is looked for along with the blanks.
    for (const std::string* word : {&camera.strName, &camera.strUrl, &camera.strWord3, &camera.strWord4, &camera.strWord5})
        for (char c : *word)
            Check(c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0', "a word holds a blank");
    return 0;
}
