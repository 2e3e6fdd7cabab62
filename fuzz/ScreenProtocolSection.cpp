// Fuzz target: the reader of one screen-protocol section, fed with INI text as the protocol table
// file would hold it. Every section named 1..50 is read; what the protocol editor writes back of
// it must read back equal.

#include "app/Log.h"
#include "display/ScreenProtocol.h"
#include "platform/ProfileFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Aborts instead of returning an error, so libFuzzer records the input as a crash and a replay run
// fails too.
void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "screen protocol section: %s\n", what);
        std::abort();
    }
}

// The returned reader holds ini by reference, so the file must outlive it. A null from Find stands
// for a missing key and gives the caller's default.
ScreenProfileRead ReaderOf(const platform::CProfileFile& ini)
{
    return [&ini](const QString& section, const QString& key, const QString& defaultValue) {
        const QString* value = ini.Find(section, key);
        return value ? *value : defaultValue;
    };
}

// Gives the place of the code in kScreenInputKeys, not the code itself, or -1 when the table lacks
// it.
int InputOrder(int code)
{
    for (int i = 0; i < kScreenInputKeyCount; ++i) {
        if (kScreenInputKeys[i].nInput == code)
            return i;
    }
    return -1;
}

}  // namespace

// Runs once before the first input, so the log folder is already set when a section is read.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused values are logged; a log file per input would only fill the disk.
    *GetLogDir() = QStringLiteral("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::CProfileFile ini;
    ini.Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    // Static, so both keep their contents between sections and between inputs: a field the reader
    // leaves unset still holds an earlier section's value.
    static tagScreenProtocol entry;
    static tagScreenProtocol again;
    for (const QString& name : ini.SectionNames()) {
        bool isNumber = false;
        // The section is passed on as a number, so a name such as "07" is read as id 7.
        const int id = name.toInt(&isNumber);
        if (!isNumber || id < 1 || id > 50)
            continue;
        ReadScreenProtocolSection(ReaderOf(ini), id, entry);
        Check(entry.nPowerOnCount >= 0 && entry.nPowerOnCount <= kScreenPowerBytes, "power-on count out of range");
        Check(entry.nPowerOffCount >= 0 && entry.nPowerOffCount <= kScreenPowerBytes, "power-off count out of range");
        // Places must rise strictly: 0, 2, 5 passes, while 0, 2, 2 fails on the repeat. Starting
        // at -1 also makes an unknown code fail, even as the first input.
        int last = -1;
        for (const tagScreenInput& input : entry.vecInputs) {
            const int order = InputOrder(input.nInput);
            Check(order > last, "inputs out of the reading order");
            last = order;
        }

        // Starts empty for each section, so the second read finds only what the writer stored, and
        // defaults for the rest.
        platform::CProfileFile written;
        WriteScreenProtocolSection(
            [&written](const QString& section, const QString& key, const QString& value) {
                written.SetValue(section, key, value);
                return true;
            },
            id, entry);
        ReadScreenProtocolSection(ReaderOf(written), id, again);
        Check(again.AdjustScr == entry.AdjustScr && again.AddressMode == entry.AddressMode
                  && again.PowerOnOffPerScrID == entry.PowerOnOffPerScrID && again.InterMerge == entry.InterMerge,
              "numbers do not read back equal");
        // Must come before the loop, which indexes both lists by the size of the first.
        Check(again.vecInputs.size() == entry.vecInputs.size(), "inputs do not read back equal");
        for (std::size_t i = 0; i < entry.vecInputs.size(); ++i) {
            const tagScreenInput& a = entry.vecInputs[i];
            const tagScreenInput& b = again.vecInputs[i];
            Check(a.nInput == b.nInput && a.bSwitchable == b.bSwitchable && a.bMatrixLinked == b.bMatrixLinked,
                  "inputs do not read back equal");
        }
    }
    return 0;
}
