// Bkmap.ini as the background dialog reads and writes it, the old picture list it may still hold,
// and the checks made before pictures are uploaded or shown.
#include "app/Globals.h"
#include "settings/BackgroundPictures.h"
#include "settings/BkmapFile.h"
#include "platform/Profile.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestBitmap.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Flattens the record into one vector so a single EXPECT_EQ compares and prints all six values.
// The order is that of the scr_N_index text, "enable,picture,start row,start column,height,width",
// and the tables' before and after lists rely on it.
std::vector<int> WallFields(const tagWallBackground& w)
{
    return {w.bEnable, w.nPicture, w.nStartRow, w.nStartCol, w.nHeight, w.nWidth};
}

class bkmap_file : public ::testing::Test {
protected:
    QString File() const { return m_folder.File("Controllers/1/Config/Bkmap.ini"); }
    // Replaces the whole file, so a test or table case starts from exactly the text given here.
    bool Store(const QByteArray& text) { return m_folder.Write("Controllers/1/Config/Bkmap.ini", text); }

    testsupport::TempFolder m_folder;
};

// ReadWall changes the record it is given: numbers are taken from the left, and fields the text
// does not reach keep their old value. The picture is then held to 1..count and falls back to 1
// outside that range.
TEST_F(bkmap_file, AWallsIndexKeepsWhatItLacksAndHoldsThePictureToTheProcessors)
{
    struct Case {
        const char* stored;  // null: no key
        int pictures;        // the processor's count
        std::vector<int> before;
        std::vector<int> after;  // enable, picture, start row, start column, height, width
    };
    // With "7,x,1,1,1,1" the 7 is taken and reading stops at x, so the later fields stay 2,3,3,3,3
    // although numbers follow. "0,0" sets enable to 0, turns picture 0 into 1 and leaves 3,4,5,6.
    // A count of 0 still gives picture 1, and a number too big for an int ends at 2147483647.
    const Case cases[] = {
        {nullptr, 3, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}},
        {"0,0", 3, {1, 2, 3, 4, 5, 6}, {0, 1, 3, 4, 5, 6}},
        {"1,2,0,1,2,3", 3, {0, 0, 0, 0, 0, 0}, {1, 2, 0, 1, 2, 3}},
        {"1,9,0,0,2,2", 3, {0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 2, 2}},
        {"1,0,0,0,2,2", 3, {0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 2, 2}},
        {"1,3,0,0,2,2", 0, {0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 2, 2}},
        {"1,2,1,0", 3, {0, 0, 0, 0, 4, 5}, {1, 2, 1, 0, 4, 5}},
        {"7,x,1,1,1,1", 3, {0, 2, 3, 3, 3, 3}, {7, 2, 3, 3, 3, 3}},
        {"", 3, {1, 2, 1, 1, 1, 1}, {1, 2, 1, 1, 1, 1}},
        {"1,2,99999999999,0,1,1", 3, {0, 0, 0, 0, 0, 0}, {1, 2, 2147483647, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        // A null case writes an empty file, which is not the same as the "" case, where the key is
        // there without a value.
        ASSERT_TRUE(Store(c.stored ? QByteArray("[setting]\r\nscr_1_index=") + c.stored + "\r\n" : QByteArray()));
        tagWallBackground w;
        // The record is filled beforehand so that a field ReadWall leaves alone can be told from
        // one it sets.
        w.bEnable = c.before[0], w.nPicture = c.before[1], w.nStartRow = c.before[2];
        w.nStartCol = c.before[3], w.nHeight = c.before[4], w.nWidth = c.before[5];
        CBkmapFile(File()).ReadWall(1, w, c.pictures);
        EXPECT_EQ(c.after, WallFields(w)) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(bkmap_file, WrittenWallsAndColoursReadBackBesideEachOther)
{
    // A colour for wall 0 is there before anything is written. It must survive WriteWall(0), which
    // writes another key of the same section.
    ASSERT_TRUE(Store("[setting]\r\nscr_0_back_clr=ff8000\r\n"));
    const CBkmapFile file(File());
    tagWallBackground w;
    w.bEnable = 1, w.nPicture = 2, w.nStartRow = 1, w.nStartCol = 0, w.nHeight = 2, w.nWidth = 3;
    ASSERT_TRUE(file.WriteWall(0, w));
    ASSERT_TRUE(file.WriteBackColour(3, {1, 2, 255}));
    // The raw text is checked as well as the read-back, since a writer and a reader that shared a
    // wrong field order would still agree with each other.
    EXPECT_EQ("1,2,1,0,2,3", platform::GetPrivateProfileString("setting", "scr_0_index", "?", File()));
    // Two lower-case hex digits per part with leading zeros: 1, 2, 255 gives 01 02 ff.
    EXPECT_EQ("0102ff", platform::GetPrivateProfileString("setting", "scr_3_back_clr", "?", File()));
    EXPECT_EQ((tagTestColour{255, 128, 0}), file.ReadBackColour(0));
    tagWallBackground back;
    // The count has to be at least 2 here; with fewer pictures the stored picture 2 would read
    // back as 1.
    file.ReadWall(0, back, 2);
    EXPECT_EQ(WallFields(w), WallFields(back));
}

TEST_F(bkmap_file, TheOldPictureListGivesItsLastEntry)
{
    tagBkPicListEntry entry;
    // No file has been written yet, so there is no entry to give and the call returns false.
    EXPECT_FALSE(ReadLastPictureListEntry(File(), &entry));

    tagBkPicListEntry written;
    // The two pairs are written in opposite orders: the address with element 1 first, so 7 and 9
    // become "9-7", the scope with element 0 first, "1920x1080". Unequal numbers make a swap show.
    written.nAddr[0] = 7, written.nAddr[1] = 9, written.nScope[0] = 1920, written.nScope[1] = 1080;
    written.strName = QStringLiteral("底图.bmp");
    ASSERT_TRUE(WritePictureListEntry(File(), 1, {}));
    ASSERT_TRUE(WritePictureListEntry(File(), 2, written));
    EXPECT_EQ("9-7", platform::GetPrivateProfileString("bitmap_2", "pic_addr", "?", File()));
    EXPECT_EQ("1920x1080", platform::GetPrivateProfileString("bitmap_2", "pic_scope", "?", File()));
    ASSERT_TRUE(ReadLastPictureListEntry(File(), &entry));
    EXPECT_EQ(written, entry);

    // What the section lacks reads as the defaults: copied, "0-0", "0x0".
    ASSERT_TRUE(Store("[setting]\r\ncount=4\r\n[bitmap_4]\r\npic_addr=5\r\n"));
    // The count names the section to read, so bitmap_4 is found although sections 1 to 3 do not
    // exist. A lone "5" is the part before the dash and lands in element 1, leaving element 0 at
    // 0.
    ASSERT_TRUE(ReadLastPictureListEntry(File(), &entry));
    EXPECT_EQ((tagBkPicListEntry{1, {0, 5}, {0, 0}, QString()}), entry);
}

TEST(picture_size_check, ScreensGetAtMost1920By1200OfAPicture)
{
    struct Case {
        int pictureWidth, pictureHeight, width, height;
        bool tooLarge;
    };
    // The picture is divided by the block's screens in each direction and the share compared with
    // 1920 x 1200. 3842 / 2 is 1921 and too large, while 3841 / 2 is cut to 1920 and passes. A
    // block with no width or no height is never too large, which also keeps a zero out of the
    // division.
    const Case cases[] = {
        {3840, 2400, 2, 2, false}, {3842, 2400, 2, 2, true}, {3840, 2402, 2, 2, true},
        {3841, 2401, 2, 2, false},  // integer division
        {1920, 1200, 1, 1, false}, {7680, 1080, 1, 4, true}, {4000, 4000, 0, 2, false}, {4000, 4000, 2, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tooLarge, PictureTooLargeForBlock(c.pictureWidth, c.pictureHeight, c.width, c.height))
            << c.pictureWidth << "x" << c.pictureHeight << " on " << c.width << "x" << c.height;
}

TEST(picture_size_check, UploadsStayInsideThePictureMemory)
{
    struct Case {
        const char* what;
        std::vector<qint64> sizes;
        bool fits;
    };
    // The total must stay below 65536 blocks, and each file is rounded up to a multiple of 64
    // blocks. So 1023 one-byte files take 65472 and fit, and one more reaches 65536 and does not.
    // With 128 MiB to 65536 blocks, 64 MiB and 63 MiB take 32768 + 32256 = 65024.
    const Case cases[] = {
        {"nothing", {}, true},
        {"a 2 MiB file", {2 * 1024 * 1024}, true},
        {"a file of the largest size", {134217727}, false},  // 65536 blocks: not below
        {"one byte more than any file may have", {134217728}, false},
        {"one byte takes 64 blocks", std::vector<qint64>(1023, 1), true},
        {"1024 one-byte files take 65536 blocks", std::vector<qint64>(1024, 1), false},
        {"64 MiB and 63 MiB", {64LL << 20, 63LL << 20}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, UploadSizesFit(c.sizes)) << c.what;
}

TEST(picture_size_check, OnlyTwentyFourBitBitmapsAreTaken)
{
    testsupport::TempFolder folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool taken;
    };
    // A valid 24-bit bitmap with just its first signature letter changed, so a refusal can come
    // from nothing but the signature.
    QByteArray notBm = testsupport::Bitmap(4, 4);
    notBm[0] = 'X';
    // 53 bytes is one less than the 54 that a bitmap's file header and info header take together.
    const Case cases[] = {
        {"a.bmp", testsupport::Bitmap(4, 4), true},
        {"grey.bmp", testsupport::Bitmap(4, 4, 8), false},
        {"short.bmp", testsupport::Bitmap(4, 4).left(53), false},
        {"empty.bmp", QByteArray(), false},
        {"notbm.bmp", notBm, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(folder.Write(c.name, c.bytes));
        EXPECT_EQ(c.taken, IsBitmap24(folder.File(c.name))) << c.name;
    }
    // A path that cannot be read as a file, whether missing or a folder, gives false.
    EXPECT_FALSE(IsBitmap24(folder.File("missing.bmp")));
    EXPECT_FALSE(IsBitmap24(folder.Path()));
}

// The question before a background goes out, with the sizes the simulated processor knows.
TEST(picture_size_check, TheQuestionComesOnlyForAnEnabledBlockThePictureOverfills)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("world.json", R"({"processor": {"machine": "dual_mode",
        "pictureMemory": {"pictures": [{"name": "a.bmp", "width": 3840, "height": 2400},
                                       {"name": "b.bmp", "width": 3842, "height": 2400}]},
        "groups": [{"group": 0, "cols": 2, "rows": 2,
                    "background": {"picture": 1, "enable": 1, "width": 2, "height": 2}}]}})"));
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(folder.File("world.json")));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    // The recorder answers no, so a case that asks returns 0 and one that does not ask returns 1.
    testsupport::PromptRecorder prompts(false);

    struct Case {
        const char* what;
        int picture, enable, height, width;
        bool asked;
        int result;
    };
    const Case cases[] = {
        {"3840 x 2400 on 2 x 2", 1, 1, 2, 2, false, 1},
        {"3842 x 2400 on 2 x 2", 2, 1, 2, 2, true, 0},
        {"disabled", 2, 0, 2, 2, false, 1},
        {"height 0", 2, 1, 0, 2, false, 1},
        {"no picture", 0, 1, 1, 1, false, 1},
    };
    for (const Case& c : cases) {
        // The recorder is shared by the cases; without this an earlier question would count for
        // the next one.
        prompts.Forget();
        EXPECT_EQ(c.result, CheckPictureSize(0, c.picture, c.enable, c.height, c.width)) << c.what;
        EXPECT_EQ(c.asked ? QStringList{QString::fromUtf8(
                                "拼接墙[1]：单块屏幕底图底图的分辨率不应该大于1920X1200 ,是否继续发送命令")}
                          : QStringList(),
                  prompts.Texts())
            << c.what;
    }
    // The same overfilled block as before, now answered yes: the result turns from 0 to 1.
    prompts.SetAnswer(true);
    EXPECT_EQ(1, CheckPictureSize(0, 2, 1, 2, 2));

    // Without the list the picture the wall shows now is measured; without that, nothing is sent.
    ASSERT_TRUE(sim.Refuse("HT_GetBackgroundPictureList", 0));
    prompts.Forget();
    EXPECT_EQ(1, CheckPictureSize(0, 1, 1, 2, 2));
    EXPECT_EQ(QStringList{QString::fromUtf8("拼接墙[1]：单块屏幕底图底图的分辨率不应该大于1920X1200 ,是否继续发送命令")},
              prompts.Texts());
    // The scenario has no group 1, so there is no shown picture to fall back on. The recorder
    // still answers yes, which means this 0 does not come from an answer.
    EXPECT_EQ(0, CheckPictureSize(1, 1, 1, 2, 2));
}

}  // namespace
