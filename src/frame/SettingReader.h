#pragma once
// Readers the frame's configuration loaders share: numbers and lists in the forms the files were
// written with ("%d,%d,%d,%d", "%dx%d", "COM%d"), and INI files read key by key.

#include "app/Helpers.h"
#include "platform/Profile.h"

#include <QByteArray>
#include <QString>

// Tables far longer than any wall has areas or projectors come from a damaged file; reading
// them whole would take the start-up down.
constexpr int kMaxTableEntries = 256;

// Matches text against prefix, then count numbers separated by sep ("%d,%d,%d,%d" is prefix "",
// sep ',', count 4); returns how many numbers were read before the first mismatch. A separator
// must follow a number at once, as a literal of a scanf format must.
inline int ScanInts(const QString& text, const char* prefix, char sep, int* values, int count)
{
    const QByteArray bytes = text.toUtf8();
    if (!bytes.startsWith(prefix))
        return 0;
    const char* p = bytes.constData() + qstrlen(prefix);
    for (int k = 0; k < count; ++k) {
        if (k > 0 && *p++ != sep)
            return k;
        if (!ScanDecimalInt(p, &values[k]))
            return k;
    }
    return count;
}

// One INI file read key by key: a key that is missing or does not start with a number gives
// its default.
struct CSettingReader {
    QString path;

    int Int(const QString& section, const QString& key, int defaultValue) const
    {
        const QString text = platform::GetPrivateProfileString(section, key, QString(), path);
        if (text.isEmpty())
            return defaultValue;
        const QByteArray bytes = text.toUtf8();
        const char* p = bytes.constData();
        int value = 0;
        if (!ScanDecimalInt(p, &value))
            return defaultValue;
        // The profile rules also read "0x..", "0o.." and "0b.." numbers, as files written
        // elsewhere may hold them.
        return platform::ProfileTextToInt(text, defaultValue);
    }

    // The text as it would fit a buffer of chars characters, its terminator included.
    QString Text(const QString& section, const QString& key, const QString& defaultValue, int chars) const
    {
        return platform::GetPrivateProfileString(section, key, defaultValue, path, chars);
    }
};
