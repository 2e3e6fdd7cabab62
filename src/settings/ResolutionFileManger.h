#pragma once
// The output timing tables: for each output type (0 normal, 1 SDI, 2 interlaced, 3 high
// resolution) the standard and the custom table read from Controllers\Config\res\ at start-up. Entries keep the
// number of the section they were read from as their id; the custom normal table leaves out
// entries without a usable size, so its ids can have gaps and an id is not a position.

#include "settings/ResolutionTiming.h"

#include <QString>

#include <mutex>
#include <vector>

class CResolutionFileManger {
public:
    // The one instance, created on first use.
    static CResolutionFileManger* GetInst();

    // Empties the four custom tables and reads resolution.ini, resolution_sdi.ini,
    // resolution_interlace.ini and resolution_high.ini of the program's Controllers\Config\res\.
    void LoadCustomTables();
    // Empties the four standard tables and reads StandResolution.ini, StandResolution_sdi.ini,
    // StandResolution_interlace.ini and StandResolution_high.ini of the same folder; the count
    // of each table and its entries go to the daily log.
    void LoadStandardTables();
    // Number of entries of the type's standard table; 0 for a type outside 0..3.
    int GetStandardCount(int type) const;

    // Number of entries of the type's custom table; 0 for a type outside 0..3.
    int GetResolutionCount(int type) const;
    // 1 and a copy of the first entry of the type's custom table whose id is id; 0 and out
    // untouched when there is none.
    int GetResolutionItem(int type, int id, tagRESOLUTION_TIMING* out) const;
    // 1 and a copy of entry n (from 0, in table order) of the type's custom table; 0 and out
    // untouched when there is none.
    int GetResolutionItemAt(int type, int n, tagRESOLUTION_TIMING* out) const;

private:
    CResolutionFileManger() = default;

    mutable std::mutex m_lock;
    std::vector<tagRESOLUTION_TIMING> m_custom[4];
    std::vector<tagRESOLUTION_TIMING> m_standard[4];
    QString m_strCustomPath[4];
};
