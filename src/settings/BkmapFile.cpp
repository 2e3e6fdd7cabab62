/*
 * Reads and writes the background settings of the walls and the entries of the picture list in an
 * ini file. A wall's record or colour that could not be written is held in CBkmapUnsaved, keyed by
 * the file's path and shared by all CBkmapFile objects. Reads look there before the file, so they
 * return the latest setting even when it was not saved. Each later write takes along what is held
 * and clears it once the file accepts everything. The picture list functions at the end go
 * straight to the file and hold nothing back.
 */
#include "settings/BkmapFile.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "platform/Paths.h"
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
    // strtoll stops at the first character that is not part of the number, so "12,5" gives 12 and
    // leaves p at the comma. A value such as 3000000000 is held at 2147483647 instead of wrapping.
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
    // p points into bytes, so the array must live as long as the parsing does.
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    // Stepping over the separator matters for '-': "12-34" gives 12 and 34, where reading on from
    // the '-' would give -34.
    if (TakeBkmapNumber(p, pFirst) && *p == separator)
        TakeBkmapNumber(++p, pSecond);
}

// The order of the six numbers must match the fields array in ReadWall, which reads them back by
// position.
QString BkmapWallText(const tagWallBackground& record)
{
    return QString::asprintf("%d,%d,%d,%d,%d,%d", record.bEnable, record.nPicture, record.nStartRow, record.nStartCol,
                             record.nHeight, record.nWidth);
}

// Two lower-case hex digits each: 255, 128, 0 gives "ff8000". Components must lie in 0 to 255; 256
// would print as "100", and ReadBackColour refuses a text that is not six characters long.
QString BkmapColourText(const tagTestColour& colour)
{
    return QString::asprintf("%02x%02x%02x", colour.nR, colour.nG, colour.nB);
}

}  // namespace

CBkmapUnsaved& CBkmapUnsaved::GetInstance()
{
    static CBkmapUnsaved unsaved;
    return unsaved;
}

// Returns a copy, so the caller works on it without holding the lock. Held and Hold must form the
// key in the same way, or a kept setting would not be found again.
tagBkmapHeld CBkmapUnsaved::Held(const QString& path)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_files.find(platform::NativePath(path));
    return it == m_files.end() ? tagBkmapHeld() : it->second;
}

void CBkmapUnsaved::Hold(const QString& path, const tagBkmapHeld& held)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    // Holding nothing removes the entry; WriteWithHeld uses this to clear a path after a
    // successful write.
    if (held.walls.empty() && held.colours.empty())
        m_files.erase(platform::NativePath(path));
    else
        m_files[platform::NativePath(path)] = held;
}

// Writes all held walls and colours as one batch. Returns true only when every value and the
// commit succeeded; otherwise the whole set is held again, including values whose own write
// reported success.
bool CBkmapFile::WriteWithHeld(tagBkmapHeld held) const
{
    bool written = true;
    {
        platform::ProfileBatch batch(m_strPath);
        // The write stands before "&& written", so one failed value does not keep the following
        // ones from being tried.
        for (const auto& [wall, record] : held.walls)
            written = platform::WritePrivateProfileString(kBkmapSection, BkmapIndexKey(wall), BkmapWallText(record),
                                                          m_strPath) &&
                      written;
        for (const auto& [wall, colour] : held.colours)
            written = platform::WritePrivateProfileString(kBkmapSection, BackColourKey(wall), BkmapColourText(colour),
                                                          m_strPath) &&
                      written;
        // Commit also comes first in its expression, so it runs even after a failed value. The
        // inner block ends the batch before the held settings change and the notices go out.
        written = batch.Commit() && written;
    }
    if (written) {
        CBkmapUnsaved::GetInstance().Hold(m_strPath, {});
        NotifyStoreLoadedOrSaved(m_strPath);
        return true;
    }
    CBkmapUnsaved::GetInstance().Hold(m_strPath, held);
    WriteLog(GetLogDir(), 0, "底图设置未写入 %s, 保留到下次写入", m_strPath.toUtf8().constData());
    // The held walls and colours are the program's, not this file object's: any object of the
    // path writes them.
    NotifyStoreNotSaved(m_strPath, true, {nullptr, [path = m_strPath] {
                            // Held is read when the retry runs, so it writes what is held at that
                            // time and not only what failed now. The path is captured by copy
                            // because this object may be gone by then.
                            return CBkmapFile(path).WriteWithHeld(CBkmapUnsaved::GetInstance().Held(path));
                        }});
    return false;
}

void CBkmapFile::ReadWall(int nWall, tagWallBackground& record, int nPictureCount) const
{
    // A held record is turned into the file's text and parsed like a saved one, so both kinds give
    // the same result. A wall with no key reads as "0,0".
    const tagBkmapHeld held = CBkmapUnsaved::GetInstance().Held(m_strPath);
    const auto kept = held.walls.find(nWall);
    const QByteArray text =
        (kept != held.walls.end()
             ? BkmapWallText(kept->second)
             : platform::GetPrivateProfileString(kBkmapSection, BkmapIndexKey(nWall), QStringLiteral("0,0"), m_strPath))
            .toLatin1();
    // Read as the file's writers always read it: field by field until one is missing or no number.
    int* const fields[] = {&record.bEnable, &record.nPicture, &record.nStartRow,
                           &record.nStartCol, &record.nHeight, &record.nWidth};
    const char* p = text.constData();
    // Parsing ends at the first field that is missing, is no number or has no comma after it; the
    // remaining fields keep what the caller put into record. "1,3,0" sets bEnable to 1, nPicture
    // to 3 and nStartRow to 0, and leaves the other three alone.
    for (int* field : fields) {
        if (!TakeBkmapNumber(p, field) || *p != ',')
            break;
        ++p;
    }
    // Picture numbers start at 1. One outside the list falls back to 1, also when nPictureCount is
    // 0.
    if (record.nPicture < 1 || record.nPicture > nPictureCount)
        record.nPicture = 1;
}

bool CBkmapFile::WriteWall(int nWall, const tagWallBackground& record) const
{
    // Starting from the held set means that this write also retries earlier unsaved settings. The
    // new record replaces a held one of the same wall.
    tagBkmapHeld held = CBkmapUnsaved::GetInstance().Held(m_strPath);
    held.walls[nWall] = record;
    return WriteWithHeld(std::move(held));
}

QString CBkmapFile::BackColourKey(int nWall)
{
    return QStringLiteral("scr_%1_back_clr").arg(nWall);
}

tagTestColour CBkmapFile::ReadBackColour(int nWall) const
{
    const tagBkmapHeld held = CBkmapUnsaved::GetInstance().Held(m_strPath);
    const auto kept = held.colours.find(nWall);
    const QString text =
        kept != held.colours.end()
            ? BkmapColourText(kept->second)
            : platform::GetPrivateProfileString(kBkmapSection, BackColourKey(nWall), QStringLiteral("000000"), m_strPath)
                  .trimmed();
    // The check of each character is needed besides the length: toUInt with base 16 accepts a "0x"
    // prefix, so "0x12ab" would otherwise pass as a colour.
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), [](QChar c) {
                         return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
                     });
    if (!hex)
        return {};
    // "ff8000" gives 0xff8000, which splits into 255, 128 and 0.
    const uint value = text.toUInt(nullptr, 16);
    return {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF)};
}

bool CBkmapFile::WriteBackColour(int nWall, const tagTestColour& colour) const
{
    tagBkmapHeld held = CBkmapUnsaved::GetInstance().Held(m_strPath);
    held.colours[nWall] = colour;
    return WriteWithHeld(std::move(held));
}

// The count in the file is also the number of the last entry, so a count of 3 reads section
// "bitmap_3". On false *pEntry is left untouched; on true, keys missing from the section have
// their defaults.
bool ReadLastPictureListEntry(const QString& path, tagBkPicListEntry* pEntry)
{
    const int last = platform::GetPrivateProfileInt(kBkmapSection, QStringLiteral("count"), 0, path);
    if (last < 1 || !pEntry)
        return false;
    const QString section = QStringLiteral("bitmap_%1").arg(last);
    tagBkPicListEntry entry;
    entry.nCopied = platform::GetPrivateProfileInt(section, QStringLiteral("copyed"), 1, path);
    // The text holds nAddr[1] first: "5-7" gives nAddr[1] = 5 and nAddr[0] = 7.
    // WritePictureListEntry uses the same order, so the two must change together.
    TakeBkmapPair(platform::GetPrivateProfileString(section, QStringLiteral("pic_addr"), QStringLiteral("0-0"), path), '-',
             &entry.nAddr[1], &entry.nAddr[0]);
    TakeBkmapPair(platform::GetPrivateProfileString(section, QStringLiteral("pic_scope"), QStringLiteral("0x0"), path),
             'x', &entry.nScope[0], &entry.nScope[1]);
    entry.strName = platform::GetPrivateProfileString(section, QStringLiteral("bitmapname"), QString(), path);
    *pEntry = entry;
    return true;
}

// Sets the count to nEntry itself, which makes this entry the one ReadLastPictureListEntry finds.
// The writes stop at the first that fails, and those before it are not undone.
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
