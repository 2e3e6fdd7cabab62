#include "settings/BkmapFile.h"

#include "platform/Profile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const QString kBkmapSection = QStringLiteral("setting");

QString BkmapIndexKey(int nWall)
{
    return QStringLiteral("scr_%1_index").arg(nWall);
}

// A decimal number at p (blanks and a sign allowed, as the file's writers read them), held to the
// range of an int; p moves past it. False, p unmoved, when no number is there.
bool TakeBkmapNumber(const char*& p, int* pValue)
{
    char* end = nullptr;
    const long long value = std::strtoll(p, &end, 10);
    if (end == p)
        return false;
    *pValue = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    p = end;
    return true;
}

// Two numbers around a separator ("%d-%d", "%dx%d"); what is missing keeps its value.
void TakeBkmapPair(const QString& text, char separator, int* pFirst, int* pSecond)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    if (TakeBkmapNumber(p, pFirst) && *p == separator)
        TakeBkmapNumber(++p, pSecond);
}

}  // namespace

void CBkmapFile::ReadWall(int nWall, tagWallBackground& record, int nPictureCount) const
{
    const QByteArray text =
        platform::GetPrivateProfileString(kBkmapSection, BkmapIndexKey(nWall), QStringLiteral("0,0"), m_strPath).toLatin1();
    // Read as the file's writers always read it: field by field until one is missing or no number.
    int* const fields[] = {&record.bEnable, &record.nPicture, &record.nStartRow,
                           &record.nStartCol, &record.nHeight, &record.nWidth};
    const char* p = text.constData();
    for (int* field : fields) {
        if (!TakeBkmapNumber(p, field) || *p != ',')
            break;
        ++p;
    }
    if (record.nPicture < 1 || record.nPicture > nPictureCount)
        record.nPicture = 1;
}

bool CBkmapFile::WriteWall(int nWall, const tagWallBackground& record) const
{
    const QString text = QString::asprintf("%d,%d,%d,%d,%d,%d", record.bEnable, record.nPicture, record.nStartRow,
                                           record.nStartCol, record.nHeight, record.nWidth);
    return platform::WritePrivateProfileString(kBkmapSection, BkmapIndexKey(nWall), text, m_strPath);
}

QString CBkmapFile::BackColourKey(int nWall)
{
    return QStringLiteral("scr_%1_back_clr").arg(nWall);
}

tagTestColour CBkmapFile::ReadBackColour(int nWall) const
{
    const QString text =
        platform::GetPrivateProfileString(kBkmapSection, BackColourKey(nWall), QStringLiteral("000000"), m_strPath).trimmed();
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](QChar c) {
                         return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
                     });
    if (!hex)
        return {};
    const uint value = text.toUInt(nullptr, 16);
    return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
}

bool CBkmapFile::WriteBackColour(int nWall, const tagTestColour& colour) const
{
    const QString text = QString::asprintf("%02x%02x%02x", colour.nR, colour.nG, colour.nB);
    return platform::WritePrivateProfileString(kBkmapSection, BackColourKey(nWall), text, m_strPath);
}

bool ReadLastPictureListEntry(const QString& path, tagBkPicListEntry* pEntry)
{
    const int last = platform::GetPrivateProfileInt(kBkmapSection, QStringLiteral("count"), 0, path);
    if (last < 1 || !pEntry)
        return false;
    const QString section = QStringLiteral("bitmap_%1").arg(last);
    tagBkPicListEntry entry;
    entry.nCopied = platform::GetPrivateProfileInt(section, QStringLiteral("copyed"), 1, path);
    TakeBkmapPair(platform::GetPrivateProfileString(section, QStringLiteral("pic_addr"), QStringLiteral("0-0"), path), '-',
             &entry.nAddr[1], &entry.nAddr[0]);
    TakeBkmapPair(platform::GetPrivateProfileString(section, QStringLiteral("pic_scope"), QStringLiteral("0x0"), path),
             'x', &entry.nScope[0], &entry.nScope[1]);
    entry.strName = platform::GetPrivateProfileString(section, QStringLiteral("bitmapname"), QString(), path);
    *pEntry = entry;
    return true;
}

bool WritePictureListEntry(const QString& path, int nEntry, const tagBkPicListEntry& entry)
{
    const QString section = QStringLiteral("bitmap_%1").arg(nEntry);
    return platform::WritePrivateProfileString(kBkmapSection, QStringLiteral("count"), QString::number(nEntry), path) &&
           platform::WritePrivateProfileString(section, QStringLiteral("copyed"), QString::number(entry.nCopied),
                                               path) &&
           platform::WritePrivateProfileString(section, QStringLiteral("pic_addr"),
                                               QString::asprintf("%d-%d", entry.nAddr[1], entry.nAddr[0]), path) &&
           platform::WritePrivateProfileString(section, QStringLiteral("pic_scope"),
                                               QString::asprintf("%dx%d", entry.nScope[0], entry.nScope[1]), path) &&
           platform::WritePrivateProfileString(section, QStringLiteral("bitmapname"), entry.strName, path);
}
