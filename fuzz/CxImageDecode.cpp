// Fuzz target: a preview frame's JPEG as an encoder card sends it. Decode must take it or refuse
// it; what it takes is a picture of 1..8192 pixels a side, whole or scaled for a drawing size.

#include "devices/cximage/CxImage.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "preview frame decode: %s\n", what);
        std::abort();
    }
}

void CheckDecode(const std::uint8_t* data, std::size_t size, int drawWidth, int drawHeight)
{
    CxImage image(0);
    const bool decoded = image.Decode(data, static_cast<uint32_t>(size), CXIMAGE_FORMAT_JPG, drawWidth, drawHeight);
    Check(decoded == image.IsValid(), "a result that does not match the picture");
    if (decoded)
        Check(image.GetWidth() >= 1 && image.GetWidth() <= CxImage::kMaxSide && image.GetHeight() >= 1 &&
                  image.GetHeight() <= CxImage::kMaxSide,
              "a picture outside the size limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckDecode(data, size, 0, 0);
    CheckDecode(data, size, 48, 27);
    return 0;
}
