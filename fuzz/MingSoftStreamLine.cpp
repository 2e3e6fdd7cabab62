// Fuzz target: MingSoft stream descriptors as a decoder card reports them. A descriptor that
// reads must build again from its fields, and that build must read back as the same fields.

#include "cameras/MingSoftStreamLine.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mingsoft stream line: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    tagMingSoftStream fields;
    fields.strUser = "untouched";
    if (!ParseMingSoftStream(line, &fields)) {
        Check(fields.strUser == "untouched", "a refused descriptor changed the output");
        return 0;
    }
    Check(line.size() <= kMingSoftStreamMax, "a descriptor longer than the card's line was read");
    std::string rebuilt;
    Check(BuildMingSoftStream(fields, &rebuilt), "the fields of a read descriptor do not build");
    tagMingSoftStream back;
    Check(ParseMingSoftStream(rebuilt, &back) && back == fields, "a rebuilt descriptor reads back otherwise");
    return 0;
}
