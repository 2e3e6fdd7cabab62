// Fuzz target: the device plug-in library's records file, and the answers of the matrices it
// drives.

#include "devices/deviceex/DeviceExRecordsFile.h"
#include "devices/deviceex/DeviceExWire.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "device plug-in records: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    deviceex::Records records;
    if (deviceex::DecodeRecords(bytes, &records)) {
        Check(records.matrices.size() <= 6, "more matrices than ids");
        // What was taken as whole must be what writing it gives.
        Check(deviceex::EncodeRecords(records) == bytes, "a records file reads back differently");
    }
    deviceex::wire::ReadAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
