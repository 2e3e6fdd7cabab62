#pragma once
// The output timing tables: for each output type (0 normal, 1 SDI, 2 interlaced, 3 high
// resolution) the standard and the custom table read from Controllers\Config\res\ at start-up. Entries keep the
// number of the section they were read from as their id; the custom normal table leaves out
// entries without a usable size, so its ids can have gaps and an id is not a position.
//
// The standard tables never change after the load; the custom tables change only through
// SetResolutionItem and RestoreStandardItem (the custom-timing dialog). The lookups are also
// made from the link's Korvath 500 query worker, hence the lock.

#include "app/ResolutionTiming.h"

#include <QString>

#include <mutex>
#include <vector>

class CResolutionFileManger {
public:
    // No table comes near this many entries; a damaged "count" must not stall the start.
    static constexpr int kMaxEntries = 1024;

    // The one instance, created on first use.
    static CResolutionFileManger* GetInst();

    // Empties the four custom tables and reads resolution.ini, resolution_sdi.ini,
    // resolution_interlace.ini and resolution_high.ini of the program's Controllers\Config\res\;
    // the paths are kept for SetResolutionItem.
    void LoadCustomTables();
    // Empties the four standard tables and reads StandResolution.ini, StandResolution_sdi.ini,
    // StandResolution_interlace.ini and StandResolution_high.ini of the same folder; the count
    // of each table and its entries go to the daily log. Returns 1.
    int LoadStandardTables();
    // Number of entries of the type's standard table; 0 for a type outside 0..3.
    int GetStandardCount(int type) const;

    // Number of entries of the type's custom table; 0 for a type outside 0..3.
    int GetResolutionCount(int type) const;
    // The largest id of the type's custom table; -1 when it is empty or the type has none.
    int GetLargestResolutionId(int type) const;
    // 1 and a copy of the first entry of the type's custom table whose id is id; 0 and out
    // untouched when there is none.
    int GetResolutionItem(int type, int id, tagRESOLUTION_TIMING* out) const;
    // 1 and a copy of entry n (from 0, in table order) of the type's custom table; 0 and out
    // untouched when there is none.
    int GetResolutionItemAt(int type, int n, tagRESOLUTION_TIMING* out) const;
    // 1 and a copy of the first custom entry (file order) of that active size and refresh rate;
    // 0 and out untouched when there is none.
    int FindResolutionItem(int type, int width, int height, int refresh, tagRESOLUTION_TIMING* out) const;

    // Replaces the custom entry whose id is rec.nId with rec and writes it into its section of
    // the type's custom file: the 13 keys of a timing the operator edits, in one rewrite. Nothing
    // happens without an active height and a refresh rate above 0, or without an entry of that
    // id. False when the file did not take the entry: the file is left as it was, the entry in
    // the table is put back as it was, and the operator is told so in the status bar.
    bool SetResolutionItem(int type, tagRESOLUTION_TIMING rec);
    // The type's custom file, as the last load found it; empty before a load.
    QString CustomPath(int type) const;
    // Puts standard entry `index` (a position, which is also its id) in place of the custom
    // entry whose id is index. Nothing changes for an index outside the standard table or an id
    // the custom table lacks. The file is not written.
    void RestoreStandardItem(int type, int index);
    // One section of Controllers\Config\StandResolution_sdi_high_interlace.ini with every key
    // but "Interlace"; nId is id, and a refresh other than 0 replaces the file's rate.
    tagRESOLUTION_TIMING ReadStandardCombinedItem(int section, int id, int refresh) const;

private:
    CResolutionFileManger() = default;

    mutable std::mutex m_lock;
    std::vector<tagRESOLUTION_TIMING> m_custom[4];
    std::vector<tagRESOLUTION_TIMING> m_standard[4];
    QString m_strCustomPath[4];
};
