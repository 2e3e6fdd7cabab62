/*
 * Loads the output timings from numbered ini sections into tables held in memory, looks them up,
 * and writes edited custom entries back. The loaders fill the tables and, for the custom ones, the
 * paths; until then lookups find nothing and edits change nothing. One mutex guards the tables and
 * paths, and callers get copies, so no reference to an entry leaves the class. An edit changes the
 * table first, then the file, and undoes the table change if the file write fails.
 */
#include "app/ResolutionFileManger.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// Indexed by output type: normal, SDI, interlaced, high resolution.
const char* const kCustomFiles[4] = {
    "Controllers\\Config\\res\\resolution.ini",
    "Controllers\\Config\\res\\resolution_sdi.ini",
    "Controllers\\Config\\res\\resolution_interlace.ini",
    "Controllers\\Config\\res\\resolution_high.ini",
};

// Same index order as kCustomFiles, because one type number selects from both.
const char* const kStandardFiles[4] = {
    "Controllers\\Config\\res\\StandResolution.ini",
    "Controllers\\Config\\res\\StandResolution_sdi.ini",
    "Controllers\\Config\\res\\StandResolution_interlace.ini",
    "Controllers\\Config\\res\\StandResolution_high.ini",
};

// Lies one folder above the other files and is read on demand by ReadStandardCombinedItem, not
// loaded into a table.
const char kCombinedFile[] = "Controllers\\Config\\StandResolution_sdi_high_interlace.ini";

constexpr int kInterlacedType = 2;

using Field = int tagRESOLUTION_TIMING::*;

// Pairs a key with the member it fills, so one loop can read or write a whole record. A key added
// to a list below needs no other code.
struct TimingKey {
    const char* key;  // spelt as the files spell it
    Field field;
};

// What the table loaders read: the derived values (offsets, clock, default) are computed by the
// custom-timing dialog and never taken back from a file.
const TimingKey kLoadedKeys[] = {
    {"H_FrontPorch", &tagRESOLUTION_TIMING::nHFrontPorch},
    {"V_FrontPorch", &tagRESOLUTION_TIMING::nVFrontPorch},
    {"PIXELREATE", &tagRESOLUTION_TIMING::nPixelRate},
    {"LINERATE", &tagRESOLUTION_TIMING::nLineRate},
    {"DE_LENGTH", &tagRESOLUTION_TIMING::nDeLength},
    {"DE_HEIGHT", &tagRESOLUTION_TIMING::nDeHeight},
    {"HSYNCWIDTH", &tagRESOLUTION_TIMING::nHSyncWidth},
    {"VSYNCWIDTH", &tagRESOLUTION_TIMING::nVSyncWidth},
    {"HPOLARITY", &tagRESOLUTION_TIMING::nHPolarity},
    {"VPOLARITY", &tagRESOLUTION_TIMING::nVPolarity},
    {"REFRESHRATE", &tagRESOLUTION_TIMING::nRefreshRate},
    {"INTERLACE_H", &tagRESOLUTION_TIMING::nInterlaceH},
    {"INTERLACE_V", &tagRESOLUTION_TIMING::nInterlaceV},
};

// What SetResolutionItem writes, in this order: the table's "count", the interlace flag and
// the interlace parameters are never written back.
const TimingKey kWrittenKeys[] = {
    {"H_FrontPorch", &tagRESOLUTION_TIMING::nHFrontPorch},
    {"V_FrontPorch", &tagRESOLUTION_TIMING::nVFrontPorch},
    {"DE_LENGTH", &tagRESOLUTION_TIMING::nDeLength},
    {"DE_HEIGHT", &tagRESOLUTION_TIMING::nDeHeight},
    {"PIXELREATE", &tagRESOLUTION_TIMING::nPixelRate},
    {"LINERATE", &tagRESOLUTION_TIMING::nLineRate},
    {"REFRESHRATE", &tagRESOLUTION_TIMING::nRefreshRate},
    {"VSYNCWIDTH", &tagRESOLUTION_TIMING::nVSyncWidth},
    {"HSYNCWIDTH", &tagRESOLUTION_TIMING::nHSyncWidth},
    {"HPOLARITY", &tagRESOLUTION_TIMING::nHPolarity},
    {"VPOLARITY", &tagRESOLUTION_TIMING::nVPolarity},
    {"DE_TOP", &tagRESOLUTION_TIMING::nDeTop},
    {"DE_LEFT", &tagRESOLUTION_TIMING::nDeLeft},
};

// The combined standard file also holds the derived values.
const TimingKey kDerivedKeys[] = {
    {"DE_TOP", &tagRESOLUTION_TIMING::nDeTop},
    {"DE_LEFT", &tagRESOLUTION_TIMING::nDeLeft},
    {"DEFAULT", &tagRESOLUTION_TIMING::nDefault},
    {"DIS_FREQ_H", &tagRESOLUTION_TIMING::nDisFreqH},
    {"DIS_FREQ_L", &tagRESOLUTION_TIMING::nDisFreqL},
};

// A missing file, section or key reads as 0, which HasUsableSize later relies on to spot
// incomplete sections.
int ReadKey(const QString& path, const QString& section, const char* key)
{
    return platform::GetPrivateProfileInt(section, QString::fromLatin1(key), 0, path);
}

tagRESOLUTION_TIMING ReadTimingSection(const QString& path, int n)
{
    // Sections are named by their bare number, counted from 0, and that number becomes the entry's
    // id.
    const QString section = QString::number(n);
    tagRESOLUTION_TIMING t;
    t.nId = n;
    for (const TimingKey& k : kLoadedKeys)
        t.*k.field = ReadKey(path, section, k.key);
    // Reduced to a plain flag: 2 in the file becomes 1, and -1 becomes 0.
    t.bInterlace = ReadKey(path, section, "Interlace") >= 1 ? 1 : 0;
    return t;
}

// The number of sections a table file lists, within 0..kMaxEntries.
int SectionCount(const QString& path)
{
    const int count = platform::GetPrivateProfileInt("Setting", "count", 0, path);
    return std::clamp(count, 0, CResolutionFileManger::kMaxEntries);
}

// A normal output cannot be driven without its active and total sizes.
bool HasUsableSize(const tagRESOLUTION_TIMING& t)
{
    return t.nDeLength > 0 && t.nDeHeight > 0 && t.nPixelRate > 0 && t.nLineRate > 0;
}

// Guards the arrays of four; the public methods that take a type from the caller test it before
// they index.
bool IsType(int type)
{
    return type >= 0 && type <= 3;
}

// The pointer goes straight into the vector, so it holds only while the caller keeps m_lock and
// the table is not refilled.
tagRESOLUTION_TIMING* FindId(std::vector<tagRESOLUTION_TIMING>& table, int id)
{
    const auto it = std::find_if(table.begin(), table.end(), [id](const tagRESOLUTION_TIMING& t) { return t.nId == id; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

CResolutionFileManger* CResolutionFileManger::GetInst()
{
    // Allocated and never deleted, so a worker thread still running at exit does not meet a
    // destroyed mutex or table.
    static CResolutionFileManger* inst = new CResolutionFileManger();
    return inst;
}

void CResolutionFileManger::LoadCustomTables()
{
    // Held over all four files, so a lookup from another thread waits and never sees a half-filled
    // table.
    std::lock_guard<std::mutex> guard(m_lock);
    for (int type = 0; type < 4; ++type) {
        m_strCustomPath[type] = theApp.g_strAppDir + kCustomFiles[type];
        std::vector<tagRESOLUTION_TIMING>& table = m_custom[type];
        table.clear();
        const QString& path = m_strCustomPath[type];
        const int count = SectionCount(path);
        // With a count of 3 and no usable size in section 1, the normal table ends up with ids 0
        // and 2 at positions 0 and 1.
        for (int n = 0; n < count; ++n) {
            const tagRESOLUTION_TIMING t = ReadTimingSection(path, n);
            // The id stays the section's number, so the ids after a left-out entry keep theirs.
            if (type == 0 && !HasUsableSize(t))
                continue;
            table.push_back(t);
        }
    }
}

int CResolutionFileManger::LoadStandardTables()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int type = 0; type < 4; ++type) {
        const QString path = theApp.g_strAppDir + kStandardFiles[type];
        std::vector<tagRESOLUTION_TIMING>& table = m_standard[type];
        table.clear();
        const int count = SectionCount(path);
        for (int n = 0; n < count; ++n) {
            tagRESOLUTION_TIMING t = ReadTimingSection(path, n);
            // Every timing of the interlaced table is interlaced, whatever its file says.
            if (type == kInterlacedType)
                t.bInterlace = 1;
            // Nothing is left out here, unlike in the custom normal table, so position and id stay
            // equal. RestoreStandardItem depends on that.
            table.push_back(t);
        }
        WriteLog(GetLogDir(), 0, "Standard timing table %d: %d entries", type, static_cast<int>(table.size()));
        for (const tagRESOLUTION_TIMING& t : table)
            WriteLog(GetLogDir(), 0, "  %d: %dx%d %dHz", t.nId, t.nDeLength, t.nDeHeight, t.nRefreshRate);
    }
    return 1;
}

int CResolutionFileManger::GetStandardCount(int type) const
{
    if (!IsType(type))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_standard[type].size());
}

int CResolutionFileManger::GetResolutionCount(int type) const
{
    if (!IsType(type))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_custom[type].size());
}

int CResolutionFileManger::GetLargestResolutionId(int type) const
{
    if (!IsType(type))
        return -1;
    std::lock_guard<std::mutex> guard(m_lock);
    // Starts below the smallest id, 0, so an empty table gives -1. With gaps the result can exceed
    // the count: ids 0, 1 and 5 give 5 from three entries.
    int largest = -1;
    for (const tagRESOLUTION_TIMING& t : m_custom[type])
        largest = std::max(largest, t.nId);
    return largest;
}

int CResolutionFileManger::GetResolutionItemAt(int type, int n, tagRESOLUTION_TIMING* out) const
{
    if (!IsType(type) || !out)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    // n is a position and not an id, so a caller can walk the table from 0 to GetResolutionCount
    // without meeting gaps.
    if (n < 0 || n >= static_cast<int>(m_custom[type].size()))
        return 0;
    *out = m_custom[type][static_cast<size_t>(n)];
    return 1;
}

int CResolutionFileManger::GetResolutionItem(int type, int id, tagRESOLUTION_TIMING* out) const
{
    if (!IsType(type) || !out)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const tagRESOLUTION_TIMING& t : m_custom[type]) {
        if (t.nId == id) {
            *out = t;
            return 1;
        }
    }
    return 0;
}

int CResolutionFileManger::FindResolutionItem(int type, int width, int height, int refresh,
                                              tagRESOLUTION_TIMING* out) const
{
    if (!IsType(type) || !out)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const tagRESOLUTION_TIMING& t : m_custom[type]) {
        // All three values must match exactly; a rate one off is no match.
        if (t.nDeLength == width && t.nDeHeight == height && t.nRefreshRate == refresh) {
            *out = t;
            return 1;
        }
    }
    return 0;
}

bool CResolutionFileManger::SetResolutionItem(int type, tagRESOLUTION_TIMING rec)
{
    // Having nothing to save counts as success, so false is left to mean a failed write.
    if (!IsType(type) || rec.nDeHeight <= 0 || rec.nRefreshRate <= 0)
        return true;
    QString path;
    tagRESOLUTION_TIMING before;
    {
        // The lock covers just the table change and the copy of the path. Lookups need not wait
        // for the disk, but they can see the new entry before the file has taken it.
        std::lock_guard<std::mutex> guard(m_lock);
        tagRESOLUTION_TIMING* entry = FindId(m_custom[type], rec.nId);
        if (!entry)
            return true;
        // Kept for the way back should Commit fail.
        before = *entry;
        *entry = rec;
        path = m_strCustomPath[type];
    }
    // One rewrite for the whole entry: a failure leaves the file as it was, never half an entry.
    const QString section = QString::number(rec.nId);
    // Opened before the first key is written, so that the writes in the loop belong to it.
    platform::ProfileBatch batch(path);
    for (const TimingKey& k : kWrittenKeys)
        platform::WritePrivateProfileString(section, QString::fromLatin1(k.key), QString::number(rec.*k.field), path);
    if (batch.Commit()) {
        // Called without m_lock, as is the other notice below: the mutex is not recursive, so a
        // receiver that looked up a timing would block.
        NotifyStoreLoadedOrSaved(path);
        return true;
    }
    WriteLog(GetLogDir(), 0, "自定义分辨率%d (类型%d) 未能写入 %s", rec.nId, type, qUtf8Printable(path));
    // The table keeps what its file keeps: the entry goes back as it was, and that is told.
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Searched again by id, because the lock was released in between and a reload may have
        // moved or dropped the entry; the earlier pointer must not be reused.
        if (tagRESOLUTION_TIMING* entry = FindId(m_custom[type], rec.nId))
            *entry = before;
    }
    NotifyStoreEditPutBack(path);
    return false;
}

QString CResolutionFileManger::CustomPath(int type) const
{
    if (!IsType(type))
        return QString();
    std::lock_guard<std::mutex> guard(m_lock);
    return m_strCustomPath[type];
}

void CResolutionFileManger::RestoreStandardItem(int type, int index)
{
    if (!IsType(type))
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    const std::vector<tagRESOLUTION_TIMING>& standard = m_standard[type];
    if (index < 0 || index >= static_cast<int>(standard.size()))
        return;
    // The index serves as a position in the standard table and as an id in the custom one. With
    // custom ids 0 and 3, index 2 changes nothing. The copied record brings its own nId, which
    // equals index, so the custom entry keeps its id.
    if (tagRESOLUTION_TIMING* entry = FindId(m_custom[type], index))
        *entry = standard[static_cast<size_t>(index)];
}

// Takes no lock, since it reads the file afresh on each call and touches neither the tables nor
// the stored paths. The section read and the id given to the result are independent.
tagRESOLUTION_TIMING CResolutionFileManger::ReadStandardCombinedItem(int section, int id, int refresh) const
{
    const QString path = theApp.g_strAppDir + kCombinedFile;
    const QString name = QString::number(section);
    tagRESOLUTION_TIMING t;
    t.nId = id;
    for (const TimingKey& k : kLoadedKeys)
        t.*k.field = ReadKey(path, name, k.key);
    for (const TimingKey& k : kDerivedKeys)
        t.*k.field = ReadKey(path, name, k.key);
    // A refresh of 50 over a file rate of 60 gives 50, while 0 keeps 60. The other values stay as
    // read.
    if (refresh != 0)
        t.nRefreshRate = refresh;
    return t;
}
