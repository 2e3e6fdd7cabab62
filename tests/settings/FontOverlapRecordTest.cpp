// The text overlay's record as the processor takes it, and its settings kept per channel and
// quarter in font_list.txt.
#include "app/Language.h"
#include "platform/Profile.h"
#include "settings/FontOverlapSettings.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Copies the record's raw memory, padding included, so the tests can check the layout by offset
// instead of by field name.
QByteArray Bytes(const tagOVERLAPCONTEXT& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof(record));
}

// Goes through memcpy, so the offset need not be aligned. There is no bounds check: offset + 4
// must lie within the array.
int IntAt(const QByteArray& bytes, int offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof(value));
    return value;
}

// Overwrites four bytes in place and does not grow the array, which must already have its full
// size.
void PutInt(QByteArray& bytes, int offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Copies exactly the bytes given and adds no terminator. In the expected record the terminator
// comes from the zero fill behind the text.
void PutBytes(QByteArray& bytes, int offset, const QByteArray& what)
{
    std::memcpy(bytes.data() + offset, what.constData(), static_cast<size_t>(what.size()));
}

// The shared starting settings. The height of 3 lies below the smallest height sent, so packing
// has to raise it, while saving has to keep it.
tagOverlaySettings Sample()
{
    tagOverlaySettings s;
    s.strText = QStringLiteral("东门 Gate");
    s.strFaceName = QStringLiteral("黑体");
    s.nFontHeight = 3;
    s.bBold = 1;
    s.bItalic = 1;
    s.bStrikeOut = 1;
    // Colours are held as 0x00BBGGRR, so this one is R 0x11, G 0x22, B 0x33. Every byte of the two
    // colours differs, so a swapped component shows.
    s.crFront = 0x00332211;
    s.crBack = 0x00665544;
    s.nMode = 3;
    s.nModeIndex = 2;
    s.nPosX = 10;
    s.nPosY = 20;
    s.nXOffset = 7;
    s.nYOffset = 8;
    return s;
}

// Leaves the vga half at its defaults. A default-constructed report stands for a processor that
// refused the question.
tagOverlayChannelReport PictureReport(int width, int height)
{
    tagOverlayChannelReport r;
    r.picture.nWidth = width;
    r.picture.nHeight = height;
    return r;
}

// The ranges include both ends: 100 to 899 is 899 - 100 + 1 = 800 pixels wide.
tagOverlayChannelReport VgaReport(int hStart, int hEnd, int vStart, int vEnd)
{
    tagOverlayChannelReport r;
    r.vga.nHStart = hStart;
    r.vga.nHEnd = hEnd;
    r.vga.nVStart = vStart;
    r.vga.nVEnd = vEnd;
    return r;
}

// Every byte of the record, built from the offsets alone: what is not named here must be 0.
TEST(overlay_record, EveryByteSitsAtItsOffset)
{
    tagOVERLAPCONTEXT record;
    // The braces hold channel, card type and quarter: channel 12, type 9, quarter 4.
    ASSERT_TRUE(PackOverlayRecord(Sample(), {12, 9, 4}, PictureReport(1920, 1080), &record));

    QByteArray expected(244, '\0');
    PutInt(expected, 0, 0);
    // The face has bytes 4 to 51 and the text bytes 64 to 191, which gives the 48 and 128 byte
    // limits tested further down.
    PutBytes(expected, 4, QStringLiteral("黑体").toUtf8());
    PutInt(expected, 52, 1);
    PutInt(expected, 56, 1);
    PutInt(expected, 60, 5);  // a height of 3 travels as 5
    PutBytes(expected, 64, QStringLiteral("东门 Gate").toUtf8());
    PutInt(expected, 192, 12);
    // The start position is the quarter's origin plus the typed position: quarter 4 of 1920 x 1080
    // begins at 960, 540, so 10, 20 becomes 970, 560.
    PutInt(expected, 196, 960 + 10);
    PutInt(expected, 200, 540 + 20);
    // This is the mode. The mode index 2 and the offsets 7 and 8 of the sample appear nowhere in
    // the expected bytes.
    PutInt(expected, 204, 3);
    // Three bytes per colour in the order R, G, B, front before back. Bytes 214 and 215 stay 0
    // ahead of the next integer.
    PutBytes(expected, 208, QByteArray("\x11\x22\x33\x44\x55\x66", 6));
    PutInt(expected, 216, 960);
    PutInt(expected, 220, 540);
    PutInt(expected, 224, 960);
    PutInt(expected, 228, 540);
    // Comparing hex strings checks the record's size along with its content, and a failure prints
    // readable bytes.
    EXPECT_EQ(expected.toHex().toStdString(), Bytes(record).toHex().toStdString());
}

// Type 9 is cut into quarters of half the width and height, and the quarter's origin is added to
// the start. Other types get the whole picture and the plain start. A type 9 quarter outside 1 to
// 4 also gets the whole area, but its start becomes 0, 0 and the typed position is dropped.
TEST(overlay_record, AreaAndStartFollowTheChannelKindAndQuarter)
{
    struct Case {
        const char* name;
        int type;
        int quadrant;
        tagOverlayChannelReport report;
        // Expected at offset 0: 0 for type 9, even when its quarter is out of range, and 1 for the
        // other types.
        int whole;
        int area[4];  // x, y, width, height
        int start[2];
    };
    // Start positions of the settings: (10, 20).
    const Case cases[] = {
        {"quarter 1", 9, 1, PictureReport(1920, 1080), 0, {0, 0, 960, 540}, {10, 20}},
        {"quarter 2", 9, 2, PictureReport(1920, 1080), 0, {960, 0, 960, 540}, {970, 20}},
        {"quarter 3", 9, 3, PictureReport(1920, 1080), 0, {0, 540, 960, 540}, {10, 560}},
        {"quarter 4", 9, 4, PictureReport(1920, 1080), 0, {960, 540, 960, 540}, {970, 560}},
        {"odd size: halves truncated", 9, 4, PictureReport(1279, 721), 0, {639, 360, 639, 360}, {649, 380}},
        {"quarter outside 1..4", 9, 0, PictureReport(1920, 1080), 0, {0, 0, 1920, 1080}, {0, 0}},
        {"four-picture size refused", 9, 4, tagOverlayChannelReport(), 0, {0, 0, 0, 0}, {10, 20}},
        {"VGA 0..1279 x 0..1023", 1, 1, VgaReport(0, 1279, 0, 1023), 1, {0, 0, 1280, 1024}, {10, 20}},
        {"VGA ranges not from 0", 1, 1, VgaReport(100, 899, 50, 649), 1, {0, 0, 800, 600}, {10, 20}},
        {"VGA ranges refused", 1, 1, tagOverlayChannelReport(), 1, {0, 0, 1, 1}, {10, 20}},
        {"another kind", 2, 1, PictureReport(1920, 1080), 1, {0, 0, 1920, 1080}, {10, 20}},
        {"another kind, size refused", 14, 1, tagOverlayChannelReport(), 1, {0, 0, 0, 0}, {10, 20}},
    };
    for (const Case& c : cases) {
        tagOVERLAPCONTEXT record;
        // A refused size does not make packing fail. The record is still built, with an area of 0
        // x 0, or 1 x 1 for VGA.
        ASSERT_TRUE(PackOverlayRecord(Sample(), {3, c.type, c.quadrant}, c.report, &record)) << c.name;
        const QByteArray bytes = Bytes(record);
        EXPECT_EQ(c.whole, IntAt(bytes, 0)) << c.name;
        EXPECT_EQ(3, IntAt(bytes, 192)) << c.name;
        EXPECT_EQ(c.start[0], IntAt(bytes, 196)) << c.name;
        EXPECT_EQ(c.start[1], IntAt(bytes, 200)) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.area[i], IntAt(bytes, 216 + 4 * i)) << c.name << " area field " << i;
    }
}

// Heights below 5 are sent as 5, zero and negative ones included; from 5 on they go out unchanged.
TEST(overlay_record, HeightAndColours)
{
    struct Case {
        int height;
        int sent;
    };
    const Case heights[] = {{3, 5}, {5, 5}, {6, 6}, {0, 5}, {-2, 5}, {72, 72}};
    for (const Case& c : heights) {
        tagOverlaySettings s = Sample();
        s.nFontHeight = c.height;
        tagOVERLAPCONTEXT record;
        ASSERT_TRUE(PackOverlayRecord(s, {1, 2, 1}, PictureReport(1920, 1080), &record));
        EXPECT_EQ(c.sent, IntAt(Bytes(record), 60)) << "height " << c.height;
        EXPECT_EQ(c.height, s.nFontHeight) << "the settings keep what was typed";
    }

    tagOverlaySettings s = Sample();
    s.crFront = 0x00C0FFEE;  // 0x00BBGGRR: B 0xC0, G 0xFF, R 0xEE
    s.crBack = 0x000000FF;   // pure red
    tagOVERLAPCONTEXT record;
    ASSERT_TRUE(PackOverlayRecord(s, {1, 2, 1}, PictureReport(1920, 1080), &record));
    // The explicit length of 8 is needed because the literal contains zero bytes and would
    // otherwise end after the fourth byte. The last two bytes are the gap behind the colours.
    EXPECT_EQ(QByteArray("\xEE\xFF\xC0\xFF\x00\x00\x00\x00", 8).toHex(), Bytes(record).mid(208, 8).toHex());
}

// The fields are 128 and 48 bytes with their terminator: longer texts are refused, not cut.
TEST(overlay_record, TextsTooLongForTheirFieldsAreRefusedByName)
{
    // The limits count UTF-8 bytes, not characters: 42 characters of three bytes make 126 and fit
    // into 127, 43 make 129 and do not. Sixteen such characters fill all 48 face bytes and leave
    // no room for the terminator.
    struct Case {
        const char* name;
        QString text;
        QString face;
        const char* refusedField;  // null: accepted
    };
    const Case cases[] = {
        {"127-byte text", QString(127, u'x'), QStringLiteral("Arial"), nullptr},
        {"128-byte text", QString(128, u'x'), QStringLiteral("Arial"), "输入字符"},
        {"42 three-byte characters", QString(42, u'字'), QStringLiteral("Arial"), nullptr},
        {"43 three-byte characters", QString(43, u'字'), QStringLiteral("Arial"), "输入字符"},
        {"47-byte face", QStringLiteral("t"), QString(47, u'f'), nullptr},
        {"48-byte face", QStringLiteral("t"), QString(48, u'f'), "字体"},
        {"16 three-byte face characters", QStringLiteral("t"), QString(16, u'体'), "字体"},
    };
    for (const Case& c : cases) {
        tagOverlaySettings s = Sample();
        s.strText = c.text;
        s.strFaceName = c.face;
        tagOVERLAPCONTEXT record;
        // A marker no successful pack would leave, since the channel passed is 3. It shows whether
        // a refused pack touched the record.
        record.nChannel = -1;
        const bool packed = PackOverlayRecord(s, {3, 9, 1}, PictureReport(1920, 1080), &record);
        // The refusal text must agree with the pack result: empty when packing works, naming the
        // field when it does not.
        const QString refusal = OverlayRefusal(s);
        if (!c.refusedField) {
            EXPECT_TRUE(packed) << c.name;
            EXPECT_TRUE(refusal.isEmpty()) << c.name;
            // Reads up to the first zero byte, so the 127-byte case also proves that the
            // terminator is there.
            EXPECT_EQ(c.text.toUtf8(), QByteArray(record.szText)) << c.name;
            continue;
        }
        EXPECT_FALSE(packed) << c.name;
        EXPECT_EQ(-1, record.nChannel) << c.name << ": the record is left alone";
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusedField))) << c.name << ": " << refusal.toStdString();
    }
}

class overlay_settings : public ::testing::Test {
protected:
    // Nothing exists at this path until a test saves or writes, so a test can start from a missing
    // file.
    QString File() const { return OverlaySettingsFile(m_folder.Path()); }
    testsupport::TempFolder m_folder;
};

TEST_F(overlay_settings, KeysOfChannelAndQuarterRoundTripInWriterOrder)
{
    const tagOverlaySettings saved = Sample();
    // The test does not create the FontOverlap folder, so saving has to do it.
    ASSERT_TRUE(SaveOverlaySettings(File(), 5, 1, saved));
    EXPECT_TRUE(QFile::exists(m_folder.File("FontOverlap/font_list.txt")));

    const QStringList keys = platform::GetPrivateProfileKeyNames(QStringLiteral("FONTOVERLAP"), File());
    // Each key starts with channel and quarter. Comparing whole lists catches a missing, an extra
    // and a moved key alike.
    const QStringList order = {"5_1_text",     "5_1_font_height", "5_1_font",    "5_1_pos_x",  "5_1_pos_y",
                               "5_1_mode",     "5_1_mode_index",  "5_1_front_clr", "5_1_back_clr", "5_1_IsBold",
                               "5_1_Italic",   "5_1_IsStrikeOut", "5_1_xOffset", "5_1_yOffset"};
    EXPECT_EQ(order, keys);
    EXPECT_EQ(QStringLiteral("3"), platform::GetPrivateProfileString("FONTOVERLAP", "5_1_font_height", "", File()))
        << "the height is kept as typed";
    // Colours are stored as decimal numbers: 0x00332211 is written as 3351057.
    EXPECT_EQ(QString::number(0x00332211), platform::GetPrivateProfileString("FONTOVERLAP", "5_1_front_clr", "", File()));

    tagOverlaySettings loaded;
    LoadOverlaySettings(File(), 5, 1, QStringLiteral("Interface"), &loaded);
    EXPECT_EQ(saved.strText, loaded.strText);
    EXPECT_EQ(saved.strFaceName, loaded.strFaceName);
    // Pairs of int let one loop compare all the numbers, and the index in the message tells which
    // one differs.
    const std::pair<int, int> numbers[] = {
        {saved.nFontHeight, loaded.nFontHeight}, {saved.bBold, loaded.bBold},
        {saved.bItalic, loaded.bItalic},         {saved.bStrikeOut, loaded.bStrikeOut},
        {int(saved.crFront), int(loaded.crFront)}, {int(saved.crBack), int(loaded.crBack)},
        {saved.nMode, loaded.nMode},             {saved.nModeIndex, loaded.nModeIndex},
        {saved.nPosX, loaded.nPosX},             {saved.nPosY, loaded.nPosY},
        {saved.nXOffset, loaded.nXOffset},       {saved.nYOffset, loaded.nYOffset},
    };
    for (size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(numbers[i].first, numbers[i].second) << "number " << i;

    // Another quarter of the same channel reads its own keys: none, so the defaults.
    tagOverlaySettings other;
    LoadOverlaySettings(File(), 5, 2, QStringLiteral("Interface"), &other);
    EXPECT_EQ(28, other.nFontHeight);
    EXPECT_EQ(0, other.nXOffset);
}

// A missing key and an unreadable value end differently. Without the key the height is 28 and the
// front colour 255; with a value that does not start with a number both become 0.
TEST_F(overlay_settings, MissingOrDamagedValuesGiveTheDefaults)
{
    tagOverlaySettings missing;
    missing.strText = QStringLiteral("typed before");
    LoadOverlaySettings(m_folder.File("none/font_list.txt"), 5, 1, QStringLiteral("Interface"), &missing);
    EXPECT_EQ(QStringLiteral("typed before"), missing.strText) << "an empty text leaves the edit as it is";
    // The face passed in is not used for a missing key. It replaces only a stored name of
    // unsuitable length.
    EXPECT_EQ(QStringLiteral("宋体"), missing.strFaceName);
    EXPECT_EQ(28, missing.nFontHeight);
    EXPECT_EQ(255u, missing.crFront);
    EXPECT_EQ(0u, missing.crBack);
    EXPECT_EQ(0, missing.nMode);

    // Written as raw text, because saving could not produce such values. Leading digits count, so
    // "1junk" loads as 1, and a negative position is kept.
    ASSERT_TRUE(m_folder.Write("FontOverlap/font_list.txt",
                               "[FONTOVERLAP]\r\n5_1_font_height=big\r\n5_1_pos_x=-3\r\n5_1_front_clr=x\r\n"
                               "5_1_mode=1junk\r\n"));
    tagOverlaySettings damaged;
    LoadOverlaySettings(File(), 5, 1, QStringLiteral("Interface"), &damaged);
    EXPECT_EQ(0, damaged.nFontHeight);
    EXPECT_EQ(-3, damaged.nPosX);
    EXPECT_EQ(0u, damaged.crFront);
    EXPECT_EQ(1, damaged.nMode);
}

// The length is counted in characters, not bytes: the four Chinese characters take 12 bytes in
// UTF-8 but count as 4. This limit of 20 is separate from the 47 bytes that packing accepts.
TEST_F(overlay_settings, FaceNamesOutsideOneToTwentyCharactersBecomeTheInterfaceFace)
{
    struct Case {
        QString stored;
        QString loaded;
    };
    const Case cases[] = {
        {QString(21, u'f'), QStringLiteral("Interface")},
        {QString(20, u'f'), QString(20, u'f')},
        {QStringLiteral("微软雅黑"), QStringLiteral("微软雅黑")},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same key, so every load sees just the current case.
        ASSERT_TRUE(platform::WritePrivateProfileString("FONTOVERLAP", "5_1_font", c.stored, File()));
        tagOverlaySettings s;
        LoadOverlaySettings(File(), 5, 1, QStringLiteral("Interface"), &s);
        EXPECT_EQ(c.loaded, s.strFaceName) << c.stored.toStdString();
    }
    // The key is present with nothing behind the equals sign, which gives the interface face and
    // not the default for a missing key.
    ASSERT_TRUE(m_folder.Write("FontOverlap/font_list.txt", "[FONTOVERLAP]\r\n5_1_font=\r\n"));
    tagOverlaySettings empty;
    LoadOverlaySettings(File(), 5, 1, QStringLiteral("Interface"), &empty);
    EXPECT_EQ(QStringLiteral("Interface"), empty.strFaceName);
}

TEST_F(overlay_settings, FontDataFileAndHexPairs)
{
    // Only bytes 1 and 2 are set, so the start of the file shows both the byte order and the
    // lower-case hex digits.
    uint8_t bitmap[kFontDataBytes] = {};
    bitmap[1] = 0x7F;
    bitmap[2] = 0xFF;
    tagOverlaySettings s = Sample();
    ASSERT_TRUE(WriteFontDataFile(m_folder.Path() + "fd_", 3, 2, s, bitmap));
    ASSERT_TRUE(WriteFontDataFile(m_folder.Path() + "fd_", 3, 1, s, bitmap));
    EXPECT_FALSE(QFile::exists(m_folder.File("fd_3_1.fontdata")));
    const QByteArray text = m_folder.Read("fd_3_2.fontdata");
    EXPECT_TRUE(text.startsWith("0x00,0x7f,0xff,0x00,"));
    // One "0x" per bitmap byte. The settings that follow are decimal and add none to the count.
    EXPECT_EQ(kFontDataBytes, text.count("0x"));
    // The colours are split into decimal parts, so 0x00332211 gives 17, 34, 51. The text ends
    // without a line break.
    EXPECT_TRUE(text.endsWith("\nhstart=10\nvstart=20\nmode=3\nfront_color_R=17\nfront_color_G=34\nfront_color_B=51"
                              "\nback_color_R=68\nback_color_G=85\nback_color_B=102\nsourcechl=3"))
        << text.right(160).toStdString();
    EXPECT_EQ(text, m_folder.Read("fd_3.fontdata")) << "quarter 1 names the file by the channel alone";
    // With mode 0 no file is written and the call reports false.
    s.nMode = 0;
    EXPECT_FALSE(WriteFontDataFile(m_folder.Path() + "off_", 3, 1, s, bitmap));
    EXPECT_FALSE(QFile::exists(m_folder.File("off_3.fontdata")));

    // Exactly two hex digits in either case are taken: "Ab" is 10 * 16 + 11 = 171. Anything else
    // gives -1, a leading space included.
    const std::pair<const char*, int> pairs[] = {{"00", 0}, {"7f", 127}, {"FF", 255}, {"a0", 160}, {"Ab", 171},
                                                 {"g0", -1}, {"0", -1},   {"", -1},    {" 1", -1}};
    for (const auto& [pair, value] : pairs)
        EXPECT_EQ(value, HexPairValue(pair)) << pair;
}

}  // namespace
