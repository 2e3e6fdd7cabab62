/*
 * Checks the timing tables that one shared table object loads from INI files, and what an edit or
 * a restore does to the entries in memory and to the files. Two kinds of table are compared: the
 * custom one, which edits change, and the standard one, which a restore copies from. Look-ups
 * return 1 or 0 and fill a record of the caller, so the helpers below fetch by type and id and
 * compare whole records. Cases that need other file contents rewrite the files first and then call
 * LoadTables(), because a table does not change until it is loaded again.
 */
#include "platform/Files.h"
#include "platform/Profile.h"
#include "SettingsFixture.h"

#include <QStringList>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using settingstest::TablesFixture;

CResolutionFileManger& Tables()
{
    return *CResolutionFileManger::GetInst();
}

// The check inside does not stop the test, so after a failed look-up the caller goes on with a
// record that the table never filled.
tagRESOLUTION_TIMING Item(int type, int id)
{
    tagRESOLUTION_TIMING t;
    EXPECT_EQ(1, Tables().GetResolutionItem(type, id, &t)) << "type " << type << " id " << id;
    return t;
}

// Compares bytes, so a field added to the record is covered without a change here. Padding would
// be compared too, and a pointer only by its address.
bool Same(const tagRESOLUTION_TIMING& a, const tagRESOLUTION_TIMING& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// The type numbers used below follow the files: 0 is resolution.ini, 1 resolution_sdi.ini, 2
// resolution_interlace.ini and 3 resolution_high.ini. StandResolution.ini is the standard table of
// type 0.
class timing_tables : public TablesFixture {};

TEST_F(timing_tables, CustomNormalTableLeavesOutEntriesWithoutASizeAndKeepsTheSectionIds)
{
    // Section 2 of the fixture has no vertical total.
    EXPECT_EQ(4, Tables().GetResolutionCount(0));
    std::vector<int> ids;
    for (int n = 0; n < Tables().GetResolutionCount(0); ++n) {
        tagRESOLUTION_TIMING t;
        // This look-up goes by position, GetResolutionItem() by id. The two part at the gap:
        // position 2 holds id 3.
        ASSERT_EQ(1, Tables().GetResolutionItemAt(0, n, &t));
        ids.push_back(t.nId);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), ids);
    tagRESOLUTION_TIMING untouched;
    untouched.nDeLength = 77;
    EXPECT_EQ(0, Tables().GetResolutionItem(0, 2, &untouched));
    EXPECT_EQ(77, untouched.nDeLength) << "a failed look-up leaves the record alone";
    const tagRESOLUTION_TIMING last = Item(0, 4);
    EXPECT_EQ(1920, last.nDeLength);
    EXPECT_EQ(50, last.nRefreshRate);
    // The largest id is not the count less one: four entries, but the last id is 4. Code that
    // walks ids has to use this value as its end.
    EXPECT_EQ(4, Tables().GetLargestResolutionId(0));
    EXPECT_EQ(5, Tables().GetStandardCount(0)) << "the standard table keeps every section";
}

TEST_F(timing_tables, EntriesReadTheTimingKeysButNeverTheDerivedValues)
{
    const tagRESOLUTION_TIMING t = Item(0, 0);
    EXPECT_EQ((std::vector<int>{24, 3, 1024, 768, 1344, 806, 136, 6, 0, 0, 60}),
              (std::vector<int>{t.nHFrontPorch, t.nVFrontPorch, t.nDeLength, t.nDeHeight, t.nPixelRate, t.nLineRate,
                                t.nHSyncWidth, t.nVSyncWidth, t.nHPolarity, t.nVPolarity, t.nRefreshRate}));
    // The file holds DE_TOP, DE_LEFT, DIS_FREQ_H and DEFAULT for this entry.
    EXPECT_EQ(0, t.nDeTop);
    EXPECT_EQ(0, t.nDeLeft);
    EXPECT_EQ(0, t.nDisFreqH);
    EXPECT_EQ(0, t.nDefault);

    // An SDI section without sizes is still an entry; the interlace values are read.
    EXPECT_EQ(2, Tables().GetResolutionCount(1));
    const tagRESOLUTION_TIMING empty = Item(1, 1);
    EXPECT_EQ(0, empty.nDeLength);
    EXPECT_EQ(25, empty.nRefreshRate);
    const tagRESOLUTION_TIMING sdi = Item(1, 0);
    EXPECT_EQ(1, sdi.bInterlace);
    EXPECT_EQ(562, sdi.nInterlaceV);
    EXPECT_EQ(1100, sdi.nInterlaceH);

    // "Interlace" of 3 counts as 1, of 0 as 0.
    EXPECT_EQ(1, Item(2, 0).bInterlace);
    EXPECT_EQ(0, Item(2, 1).bInterlace);
}

TEST_F(timing_tables, StandardInterlacedEntriesAreInterlacedWhateverTheirKeySays)
{
    // Both standard entries are written with "Interlace" 0 or without it, and the standard
    // entry comes back through a restore.
    for (int id : {0, 1}) {
        // Item() reads the custom table, so the standard entry must be copied over it before its
        // flag can be seen. The custom entry of id 1 read 0 in the test above, here it must read
        // 1.
        Tables().RestoreStandardItem(2, id);
        EXPECT_EQ(1, Item(2, id).bInterlace) << "id " << id;
    }
    // The standard normal table follows its key.
    Tables().RestoreStandardItem(0, 0);
    EXPECT_EQ(0, Item(0, 0).bInterlace);
}

TEST_F(timing_tables, AnEditedEntryIsWrittenAsTheThirteenKeysOfItsSection)
{
    tagRESOLUTION_TIMING rec = Item(0, 3);
    rec.nHFrontPorch = 90;
    rec.nDeTop = 8;
    rec.nDeLeft = 192;
    rec.nDisFreqH = 148;
    rec.bInterlace = 1;
    rec.nInterlaceV = 9;
    // The record now differs from the file in saved fields (front porch, DE_TOP, DE_LEFT) and in
    // fields that live in memory only (nDisFreqH and the interlace values).
    Tables().SetResolutionItem(0, rec);

    EXPECT_TRUE(Same(rec, Item(0, 3))) << "all 20 fields are replaced in memory";
    const QString path = TablePath("resolution.ini");
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(8, platform::GetPrivateProfileInt("3", "DE_TOP", -1, path));
    EXPECT_EQ(90, platform::GetPrivateProfileInt("3", "H_FrontPorch", -1, path));
    QStringList keys = platform::GetPrivateProfileKeyNames("3", path);
    // Both lists are sorted because the order in the file depends on which keys the section
    // already had; the next test covers the order.
    keys.sort();
    QStringList written = {"H_FrontPorch", "V_FrontPorch", "DE_LENGTH", "DE_HEIGHT", "PIXELREATE",
                           "LINERATE",     "REFRESHRATE",  "VSYNCWIDTH", "HSYNCWIDTH", "HPOLARITY",
                           "VPOLARITY",    "DE_TOP",       "DE_LEFT"};
    written.sort();
    EXPECT_EQ(written, keys) << "no count, Interlace, INTERLACE_* or derived clock keys";
    // The count stays at 5 though the table holds 4 entries: it counts sections, and with 4 the
    // section of id 4 would fall outside it at the next load.
    EXPECT_EQ(5, platform::GetPrivateProfileInt("Setting", "count", -1, path));

    // The derived values are written but never read back.
    LoadTables();
    // The file holds DE_TOP=8 at this point, yet the loaded entry has 0.
    const tagRESOLUTION_TIMING reloaded = Item(0, 3);
    EXPECT_EQ(0, reloaded.nDeTop);
    EXPECT_EQ(0, reloaded.nDeLeft);
    EXPECT_EQ(90, reloaded.nHFrontPorch);
    EXPECT_EQ(0, reloaded.bInterlace);
}

TEST_F(timing_tables, KeysOfASectionWithoutKeysGoInTheirWritingOrder)
{
    // Section 1 of the SDI table holds only its refresh rate.
    tagRESOLUTION_TIMING rec = Item(1, 1);
    rec.nDeLength = 1920;
    // A height is needed here, since a record without one is refused and nothing would be written.
    rec.nDeHeight = 1080;
    Tables().SetResolutionItem(1, rec);
    const QStringList keys = platform::GetPrivateProfileKeyNames("1", TablePath("resolution_sdi.ini"));
    // REFRESHRATE stays first because a key that exists is overwritten in its place; the twelve
    // others are added after it.
    EXPECT_EQ((QStringList{"REFRESHRATE", "H_FrontPorch", "V_FrontPorch", "DE_LENGTH", "DE_HEIGHT", "PIXELREATE",
                           "LINERATE", "VSYNCWIDTH", "HSYNCWIDTH", "HPOLARITY", "VPOLARITY", "DE_TOP", "DE_LEFT"}),
              keys);
}

TEST_F(timing_tables, AnEntryWithoutHeightOrRefreshOrWithAnUnknownIdChangesNothing)
{
    struct Case {
        const char* what;
        int type;
        int id;
        int height;
        int refresh;
    };
    const Case cases[] = {
        {"no active height", 0, 3, 0, 60},
        {"no refresh rate", 0, 3, 1080, 0},
        {"negative refresh rate", 0, 3, 1080, -60},
        {"the id the table left out", 0, 2, 1200, 60},
        {"an id past the table", 0, 9, 1080, 60},
        {"a type without a table", 7, 3, 1080, 60},
    };
    const QByteArray before = TableBytes("resolution.ini");
    const tagRESOLUTION_TIMING entry = Item(0, 3);
    for (const Case& c : cases) {
        tagRESOLUTION_TIMING rec = entry;
        rec.nId = c.id;
        rec.nDeHeight = c.height;
        rec.nRefreshRate = c.refresh;
        // Some rows keep the entry's own height and refresh. Without a changed field they could be
        // stored and still look untouched.
        rec.nHFrontPorch = 1;
        Tables().SetResolutionItem(c.type, rec);
        EXPECT_EQ(before, TableBytes("resolution.ini")) << c.what;
        // Entry 3 of type 0 is checked for every row, so a record with an unknown id or type must
        // not land there either.
        EXPECT_TRUE(Same(entry, Item(0, 3))) << c.what;
        EXPECT_EQ(0, Tables().GetResolutionItem(0, 2, &rec)) << c.what;
    }
}

TEST_F(timing_tables, AFailedWriteLeavesTheFileAsItWasIsLoggedAndPutsTheEntryBack)
{
    const QByteArray before = TableBytes("resolution.ini");
    int writes = 0;
    // Returning false makes the write fail, and the counter shows how often the file would have
    // been rewritten.
    platform::SetAtomicWriteHookForTests([&](const QString&, const QString&) {
        ++writes;
        return false;
    });
    const int held = Item(0, 3).nHFrontPorch;
    tagRESOLUTION_TIMING rec = Item(0, 3);
    rec.nHFrontPorch = 90;
    EXPECT_FALSE(Tables().SetResolutionItem(0, rec));
    // The hook refers to the local counter, so it has to be removed before this test ends.
    platform::SetAtomicWriteHookForTests(nullptr);

    EXPECT_EQ(1, writes) << "the thirteen keys go in one rewrite";
    EXPECT_EQ(before, TableBytes("resolution.ini"));
    EXPECT_TRUE(LogText().contains("resolution.ini")) << LogText().toStdString();
    EXPECT_EQ(held, Item(0, 3).nHFrontPorch) << "the table keeps what its file keeps";
}

TEST_F(timing_tables, ATypeWithoutATableCountsNothingAndFindsNothing)
{
    // The tables have types 0 to 3, so -1 and 4 are the nearest values outside on either side.
    for (int type : {-1, 4, 7}) {
        tagRESOLUTION_TIMING t;
        EXPECT_EQ(0, Tables().GetResolutionCount(type));
        EXPECT_EQ(0, Tables().GetStandardCount(type));
        // No id is told by -1, because 0 is a valid id.
        EXPECT_EQ(-1, Tables().GetLargestResolutionId(type));
        EXPECT_EQ(0, Tables().GetResolutionItem(type, 0, &t));
        EXPECT_EQ(0, Tables().GetResolutionItemAt(type, 0, &t));
        EXPECT_EQ(0, Tables().FindResolutionItem(type, 1920, 1080, 60, &t));
        Tables().RestoreStandardItem(type, 0);
    }
}

TEST_F(timing_tables, FindResolutionItemTakesTheFirstEntryOfASizeAndRefreshInFileOrder)
{
    tagRESOLUTION_TIMING t;
    ASSERT_EQ(1, Tables().FindResolutionItem(3, 1920, 2160, 60, &t));
    EXPECT_EQ(0, t.nId);
    EXPECT_EQ(2200, t.nPixelRate);
    ASSERT_EQ(1, Tables().FindResolutionItem(0, 1920, 1080, 50, &t));
    EXPECT_EQ(4, t.nId);
    // The table makes no nearest choice: the size exists at 60 and 50, but a search for 30 fails.
    // Falling back to another refresh is left to the caller.
    EXPECT_EQ(0, Tables().FindResolutionItem(0, 1920, 1080, 30, &t));
}

TEST_F(timing_tables, RestoreStandardItemPutsTheStandardEntryOverTheCustomEntryOfThatId)
{
    const QByteArray before = TableBytes("resolution.ini");
    const tagRESOLUTION_TIMING three = Item(0, 3);
    tagRESOLUTION_TIMING edited = Item(0, 4);
    edited.nHFrontPorch = 1;
    edited.nDeTop = 5;
    Tables().SetResolutionItem(0, edited);
    // Taken after the edit, which does write the file. Compared with this copy, a write made by
    // the restore itself would show.
    const QByteArray edits = TableBytes("resolution.ini");

    Tables().RestoreStandardItem(0, 4);
    const tagRESOLUTION_TIMING restored = Item(0, 4);
    EXPECT_EQ(528, restored.nHFrontPorch);
    EXPECT_EQ(0, restored.nDeTop);
    EXPECT_EQ(3, restored.nInterlaceH) << "every field of the standard entry";
    EXPECT_EQ(7, restored.nInterlaceV);

    // The custom table has no id 2; a position past the standard table does nothing.
    Tables().RestoreStandardItem(0, 2);
    Tables().RestoreStandardItem(0, Tables().GetStandardCount(0));
    Tables().RestoreStandardItem(0, -1);
    tagRESOLUTION_TIMING t;
    EXPECT_EQ(0, Tables().GetResolutionItem(0, 2, &t));
    EXPECT_TRUE(Same(three, Item(0, 3)));
    EXPECT_EQ(4, Tables().GetResolutionCount(0));
    EXPECT_EQ(edits, TableBytes("resolution.ini")) << "a restore writes nothing";
    // Proves that the edit reached the file; otherwise the comparison above would say little.
    EXPECT_NE(before, edits);
}

TEST_F(timing_tables, TheCombinedStandardReaderTakesEveryKeyButInterlace)
{
    // Unlike the table loader, this reader takes the derived keys from the file, hence 41 and 192
    // where a loaded entry has 0. The second argument comes back as the record's id.
    const tagRESOLUTION_TIMING t = Tables().ReadStandardCombinedItem(3, 12, 30);
    EXPECT_EQ(12, t.nId);
    EXPECT_EQ(41, t.nDeTop);
    EXPECT_EQ(192, t.nDeLeft);
    EXPECT_EQ(1, t.nDefault);
    EXPECT_EQ(148, t.nDisFreqH);
    EXPECT_EQ(32768, t.nDisFreqL);
    EXPECT_EQ(562, t.nInterlaceV);
    EXPECT_EQ(1920, t.nDeLength);
    EXPECT_EQ(30, t.nRefreshRate) << "a refresh other than 0 replaces the file's";
    EXPECT_EQ(0, t.bInterlace);
    EXPECT_EQ(60, Tables().ReadStandardCombinedItem(3, 0, 0).nRefreshRate);
    EXPECT_EQ(0, Tables().ReadStandardCombinedItem(8, 0, 0).nDeLength) << "a missing section reads 0";
}

TEST_F(timing_tables, MissingFilesAndDamagedCountsGiveBoundedTables)
{
    const QByteArray oneEntry = "[0]\r\nDE_LENGTH=800\r\nDE_HEIGHT=600\r\nPIXELREATE=1056\r\nLINERATE=628\r\n"
                                "REFRESHRATE=60\r\nHSYNCWIDTH=wide\r\n";
    // A negative count gives an empty table even though section 0 is complete.
    ASSERT_TRUE(WriteTable("resolution.ini", "[Setting]\r\ncount=-5\r\n" + oneEntry));
    // Sections past the file's end read as zeros: the SDI table keeps them, up to the cap.
    ASSERT_TRUE(WriteTable("resolution_sdi.ini", "[Setting]\r\ncount=99999999\r\n" + oneEntry));
    // The standard table obeys the same cap as the custom ones.
    ASSERT_TRUE(WriteTable("StandResolution.ini", "[Setting]\r\ncount=4096\r\n" + oneEntry));
    ASSERT_TRUE(QFile::remove(TablePath("resolution_high.ini")));
    ASSERT_TRUE(WriteTable("resolution_interlace.ini", "[Setting]\r\ncount=1\r\n" + oneEntry));
    LoadTables();

    EXPECT_EQ(0, Tables().GetResolutionCount(0));
    EXPECT_EQ(CResolutionFileManger::kMaxEntries, Tables().GetResolutionCount(1));
    EXPECT_EQ(CResolutionFileManger::kMaxEntries, Tables().GetStandardCount(0));
    EXPECT_EQ(0, Tables().GetResolutionCount(3)) << "a missing file is an empty table";
    EXPECT_EQ(0, Item(2, 0).nHSyncWidth) << "a value that is no number reads 0";
    EXPECT_EQ(800, Item(2, 0).nDeLength);
}

}  // namespace
