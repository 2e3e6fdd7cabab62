/*
 * Reads the timing tables from ini files into memory and answers lookups by position or by id.
 * Each load rebuilds its four tables in place, one per output type, from a count in [Setting] and
 * sections numbered from 0. One mutex guards loads and lookups alike, and lookups hand out copies,
 * so a caller keeps nothing that a later load could invalidate. Until a load has run, its tables
 * are empty and the counts are 0.
 */
#include "settings/ResolutionFileManger.h"

#include "app/Log.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// In type order: normal, SDI, interlaced, high resolution.
const char* const kCustomFiles[4] = {
    "Controllers\\Config\\res\\resolution.ini",
    "Controllers\\Config\\res\\resolution_sdi.ini",
    "Controllers\\Config\\res\\resolution_interlace.ini",
    "Controllers\\Config\\res\\resolution_high.ini",
};

const char* const kStandardFiles[4] = {
    "Controllers\\Config\\res\\StandResolution.ini",
    "Controllers\\Config\\res\\StandResolution_sdi.ini",
    "Controllers\\Config\\res\\StandResolution_interlace.ini",
    "Controllers\\Config\\res\\StandResolution_high.ini",
};

// No timing table comes near this; a damaged count must not stall the start.
constexpr int kMaxStandardEntries = 1024;

// Fills one entry from the section named n. A key that is absent reads as 0, so a missing section
// yields an entry of zeros with nId n, and it is up to the loader to drop it.
tagRESOLUTION_TIMING ReadTimingSection(const QString& path, int n)
{
    const QString section = QString::number(n);
    auto read = [&](const char* key) { return platform::GetPrivateProfileInt(section, key, 0, path); };
    tagRESOLUTION_TIMING t;
    t.nId = n;
    t.nHFrontPorch = read("H_FrontPorch");
    t.nVFrontPorch = read("V_FrontPorch");
    t.nPixelRate = read("PIXELREATE");
    t.nLineRate = read("LINERATE");
    t.nDeLength = read("DE_LENGTH");
    t.nDeHeight = read("DE_HEIGHT");
    t.nHSyncWidth = read("HSYNCWIDTH");
    t.nVSyncWidth = read("VSYNCWIDTH");
    t.nHPolarity = read("HPOLARITY");
    t.nVPolarity = read("VPOLARITY");
    t.nRefreshRate = read("REFRESHRATE");
    t.nInterlaceH = read("INTERLACE_H");
    t.nInterlaceV = read("INTERLACE_V");
    t.bInterlace = read("Interlace") >= 1 ? 1 : 0;
    return t;
}

}  // namespace

CResolutionFileManger* CResolutionFileManger::GetInst()
{
    // Created once, even when threads race for the first call, and not deleted, so the pointer
    // stays valid until the program ends.
    static CResolutionFileManger* inst = new CResolutionFileManger();
    return inst;
}

void CResolutionFileManger::LoadCustomTables()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int type = 0; type < 4; ++type) {
        // The two parts are joined as they are, so g_strAppDir has to end in a separator.
        m_strCustomPath[type] = theApp.g_strAppDir + kCustomFiles[type];
        std::vector<tagRESOLUTION_TIMING>& table = m_custom[type];
        table.clear();
        const QString& path = m_strCustomPath[type];
        const int count = platform::GetPrivateProfileInt("Setting", "count", 0, path);
        for (int n = 0; n < count; ++n) {
            const tagRESOLUTION_TIMING t = ReadTimingSection(path, n);
            // A normal output cannot be driven without its active and total sizes.
            if (type == 0 && (t.nDeLength <= 0 || t.nDeHeight <= 0 || t.nPixelRate <= 0 || t.nLineRate <= 0))
                continue;
            // Position and id part ways after a skipped entry: with sections 0, 1 and 2 and no
            // pixel rate in 1, the table holds two entries and position 1 has id 2.
            table.push_back(t);
        }
    }
}

void CResolutionFileManger::LoadStandardTables()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int type = 0; type < 4; ++type) {
        const QString path = theApp.g_strAppDir + kStandardFiles[type];
        std::vector<tagRESOLUTION_TIMING>& table = m_standard[type];
        table.clear();
        // A count of 5000 is cut to 1024; a zero or negative count leaves the table empty, as the
        // loop does not run.
        const int count = std::min(platform::GetPrivateProfileInt("Setting", "count", 0, path), kMaxStandardEntries);
        for (int n = 0; n < count; ++n)
            table.push_back(ReadTimingSection(path, n));
        WriteLog(GetLogDir(), 0, "Standard timing table %d: %d entries", type, static_cast<int>(table.size()));
        for (const tagRESOLUTION_TIMING& t : table)
            WriteLog(GetLogDir(), 0, "  %d: %dx%d %dHz", t.nId, t.nDeLength, t.nDeHeight, t.nRefreshRate);
    }
}

int CResolutionFileManger::GetStandardCount(int type) const
{
    // The type indexes a fixed array of four, so it is checked before any access.
    if (type < 0 || type > 3)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_standard[type].size());
}

int CResolutionFileManger::GetResolutionCount(int type) const
{
    if (type < 0 || type > 3)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_custom[type].size());
}

int CResolutionFileManger::GetResolutionItemAt(int type, int n, tagRESOLUTION_TIMING* out) const
{
    if (type < 0 || type > 3 || !out)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    // Checked under the lock, because a reload may have shortened the table since the caller asked
    // for its count; the result has to be tested even for a position below that count.
    if (n < 0 || n >= static_cast<int>(m_custom[type].size()))
        return 0;
    *out = m_custom[type][static_cast<size_t>(n)];
    return 1;
}

int CResolutionFileManger::GetResolutionItem(int type, int id, tagRESOLUTION_TIMING* out) const
{
    if (type < 0 || type > 3 || !out)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    // A search from the front rather than an index by id, since skipped entries leave gaps in the
    // ids.
    for (const tagRESOLUTION_TIMING& t : m_custom[type]) {
        if (t.nId == id) {
            *out = t;
            return 1;
        }
    }
    return 0;
}
