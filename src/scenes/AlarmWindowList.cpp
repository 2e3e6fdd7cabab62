/*
 * Reads the alarm window records of one processor type from its own section of the profile.
 * ReadList takes the count, then asks for keys 1 to count and keeps those ParseRecord accepts, in
 * key order. A bad record is skipped with its reason logged and does not end the reading.
 */
#include "scenes/AlarmWindowList.h"

#include "app/Log.h"

#include <QStringList>

#include <algorithm>

namespace alarmwindows {

namespace {

constexpr int kAlarmWindowNumbers = 11;
constexpr int kAlarmWindowMaxPanel = 3;
// Skipped keys of one section logged one by one; the rest are counted.
constexpr int kAlarmWindowLoggedSkips = 16;

}  // namespace

QString SectionName(int processorType)
{
    return QStringLiteral("AlarmWindows_%1").arg(processorType);
}

bool ParseRecord(const QString& text, tagAlarmWindowRecord* out, QString* why)
{
    // Empty parts are kept, so "1,,3" gives three fields and the empty one fails as a number
    // below. An empty text gives one field and fails the count.
    const QStringList fields = text.split(QLatin1Char(','));
    if (fields.size() != kAlarmWindowNumbers) {
        *why = QStringLiteral("%1 numbers instead of %2").arg(fields.size()).arg(kAlarmWindowNumbers);
        return false;
    }
    // Filled locally and copied out only at the end, so a refused record leaves *out untouched.
    tagAlarmWindowRecord record{};
    for (int i = 0; i < kAlarmWindowNumbers; ++i) {
        bool ok = false;
        record[static_cast<size_t>(i)] = fields[i].trimmed().toInt(&ok, 10);
        if (!ok) {
            *why = QStringLiteral("number %1 is no decimal number").arg(i + 1);
            return false;
        }
    }
    if (record[9] < 0 || record[9] > kAlarmWindowMaxPanel) {
        *why = QStringLiteral("panel %1 is not 0..3").arg(record[9]);
        return false;
    }
    if (record[10] < 1) {
        *why = QStringLiteral("input %1 is below 1").arg(record[10]);
        return false;
    }
    // Equal edges pass: fields 5 and 7 both 100 are accepted, 100 and 99 are refused.
    if (record[7] < record[5] || record[8] < record[6]) {
        *why = QStringLiteral("the window is inverted");
        return false;
    }
    *out = record;
    return true;
}

std::vector<tagAlarmWindowRecord> ReadList(const ProfileRead& read, int processorType)
{
    const QString section = SectionName(processorType);
    bool ok = false;
    int count = read(section, QStringLiteral("count"), QStringLiteral("0")).trimmed().toInt(&ok);
    // A missing, unreadable or negative count means an empty list.
    if (!ok || count < 0)
        count = 0;
    // The cap bounds the loop below, whatever number the file holds.
    if (count > kMaxRecords) {
        WriteLog(GetLogDir(), 0, "alarmwindowlist.ini: [%s] count=%d, only keys 1..%d are read", qPrintable(section), count,
                 kMaxRecords);
        count = kMaxRecords;
    }
    std::vector<tagAlarmWindowRecord> records;
    int skipped = 0;
    for (int key = 1; key <= count; ++key) {
        const QString text = read(section, QString::number(key), QString());
        tagAlarmWindowRecord record;
        QString why;
        if (ParseRecord(text, &record, &why)) {
            records.push_back(record);
            continue;
        }
        if (++skipped <= kAlarmWindowLoggedSkips)
            WriteLog(GetLogDir(), 0, "alarmwindowlist.ini: [%s] %d=%s skipped: %s", qPrintable(section), key,
                     text.left(128).toUtf8().constData(), why.toUtf8().constData());
    }
    // With 20 bad records, 16 are logged singly and this line reports the other 4.
    if (skipped > kAlarmWindowLoggedSkips)
        WriteLog(GetLogDir(), 0, "alarmwindowlist.ini: [%s] %d more records skipped", qPrintable(section),
                 skipped - kAlarmWindowLoggedSkips);
    return records;
}

}  // namespace alarmwindows
