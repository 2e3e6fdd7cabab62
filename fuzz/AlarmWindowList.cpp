// Fuzz target: the alarm-window list file, fed with INI text as an installer's hand-edited
// alarmwindowlist.ini would hold it. Whatever the text, each list holds at most 1024 records, and
// every record taken is whole and sound (panel 0..3, an input of 1 or more, a window not
// inverted) and reads back equal from its own text.

#include "app/Log.h"
#include "platform/ProfileFile.h"
#include "scenes/AlarmWindowList.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

void CheckAlarmWindowList(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "alarm window list: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Skipped records are logged; a log file per input would only fill the disk.
    *GetLogDir() = QStringLiteral("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::CProfileFile ini;
    ini.Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const alarmwindows::ProfileRead read = [&ini](const QString& section, const QString& key,
                                                   const QString& defaultValue) {
        const QString* value = ini.Find(section, key);
        return value ? *value : defaultValue;
    };
    for (const int type : alarmwindows::kListTypes) {
        const std::vector<tagAlarmWindowRecord> records = alarmwindows::ReadList(read, type);
        CheckAlarmWindowList(records.size() <= static_cast<size_t>(alarmwindows::kMaxRecords), "more records than keys are read");
        for (const tagAlarmWindowRecord& r : records) {
            CheckAlarmWindowList(r[9] >= 0 && r[9] <= 3, "a panel outside 0..3");
            CheckAlarmWindowList(r[10] >= 1, "an input below 1");
            CheckAlarmWindowList(r[7] >= r[5] && r[8] >= r[6], "an inverted window");
            CheckAlarmWindowList(r[11] == 0, "a twelfth number");
            QStringList numbers;
            for (int i = 0; i < 11; ++i)
                numbers << QString::number(r[static_cast<size_t>(i)]);
            tagAlarmWindowRecord again{};
            QString why;
            CheckAlarmWindowList(alarmwindows::ParseRecord(numbers.join(QLatin1Char(',')), &again, &why) && again == r,
                  "a record does not read back from its own text");
        }
    }
    return 0;
}
