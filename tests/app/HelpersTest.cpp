/*
 * Pins down exact results of helpers for hex text, packed ids, timing records, text encodings and
 * pixels, plus a spin control's setup and a command queue. Each test builds its own inputs and
 * shares nothing with the others, so their order does not matter. Where a helper has an inverse,
 * values go through both and are compared with the start; elsewhere literal results are fixed,
 * including some for null, empty and over-long input.
 */
#include "app/Helpers.h"
#include "app/CommandQueue.h"
#include "controls/NumSpinCtrl.h"
#include "platform/CodePage.h"

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(helpers_hex, ByteAndTextRoundTrip)
{
    EXPECT_EQ(QString("AB"), ByteToHexText(171));
    EXPECT_EQ(QString("0F"), ByteToHexText(15));
    // Spaces around the text are ignored, and a character that is no hex digit counts as zero in
    // its place: "1z" gives 1*16 + 0 = 16, while "zz" and empty text give 0.
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {" 1F ", 31}, {"ab", 171}, {"00", 0}, {"FF", 255}, {"f", 15}, {"", 0}, {"zz", 0}, {"1z", 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, HexTextToByte(QString(c.text))) << c.text;
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(b, HexTextToByte(ByteToHexText(static_cast<uint8_t>(b))));
}

TEST(helpers_ids, SourceIdFieldsRoundTrip)
{
    // Types up to 63 and channels up to 1023 must come back unchanged beside device 7, so a field
    // that spills into its neighbour fails here.
    for (uint32_t type = 0; type < 64; ++type) {
        for (uint32_t channel : {0u, 1u, 144u, 1023u}) {
            const uint32_t id = MakeSourceId(type, 7, channel);
            EXPECT_EQ(type, SourceIdType(id));
            EXPECT_EQ(channel, SourceIdChannel(id));
            EXPECT_EQ(7u, SourceIdDevice(id));
            EXPECT_EQ(0u, SourceIdFlag(id));
        }
    }
    const uint32_t id8 = MakeSourceId8(3, 17, 2);
    EXPECT_EQ(3u, SourceIdByte2(id8));
    EXPECT_EQ(17u, SourceIdByte1(id8));
    EXPECT_EQ(2u, SourceIdByte0(id8));
    EXPECT_TRUE(IsSubItemId(id8));
    EXPECT_FALSE(IsChannelOnlyId(id8));
    EXPECT_TRUE(IsChannelOnlyId(MakeSourceId8(0, 17, 0)));
    // The flag is the top bit, read back as 1 and not as 0x80000000.
    EXPECT_EQ(1u, SourceIdFlag(0x80000000u | id8));
}

TEST(helpers_ids, MatrixAndGroupTreeIdsUseTheHighBits)
{
    // Trailing zero fields set the level: (5, 0, 0) is level 1, (5, 9, 0) is level 2, and (5, 9,
    // 4) is no longer level 2.
    const uint32_t m1 = MakeMatrixTreeId(5, 0, 0);
    const uint32_t m2 = MakeMatrixTreeId(5, 9, 0);
    const uint32_t m3 = MakeMatrixTreeId(5, 9, 4);
    EXPECT_TRUE(IsMatrixTreeId(m3));
    EXPECT_TRUE(IsMatrixTreeLevel1(m1));
    EXPECT_FALSE(IsMatrixTreeLevel1(m2));
    EXPECT_TRUE(IsMatrixTreeLevel2(m2));
    EXPECT_TRUE(IsMatrixTreeLevel2b(m2));
    EXPECT_FALSE(IsMatrixTreeLevel2(m3));
    EXPECT_EQ(5u, MatrixTreeIdByte2(m3));
    EXPECT_EQ(9u, MatrixTreeIdByte1(m3));
    EXPECT_EQ(4u, MatrixTreeIdByte0(m3));
    // Even fields this large must not reach the bits that mark a matrix id, or a source would be
    // taken for a tree node.
    EXPECT_FALSE(IsMatrixTreeId(MakeSourceId(63, 255, 1023)));

    EXPECT_TRUE(IsGroupTreeIdLevel1(MakeGroupTreeId(2, 3, 0)));
    EXPECT_FALSE(IsGroupTreeIdLevel1(MakeGroupTreeId(2, 3, 1)));
    EXPECT_TRUE(IsGroupTreeId(MakeGroupTreeId(0, 0, 0)));
    // The last field may carry into byte 1 and beyond.
    EXPECT_EQ(0xC001FFFFu, MakeGroupTreeId(1, 0, 0xFFFF));
    // The fields are added, not ORed: 0xC0FFFF00 + 0xFFFF = 0xC100FEFF, where OR would give
    // 0xC0FFFFFF.
    EXPECT_EQ(0xC100FEFFu, MakeGroupTreeId(0xFF, 0xFF, 0xFFFF));
}

TEST(helpers_timing, RecordsMapFieldForField)
{
    // The initializer is positional, with lines before pixels and height before width. All twelve
    // values differ, so two swapped fields show up below.
    tagSCREEN_RESOLUTIONEX s{2, 1125, 2200, 60, 88, 4, 1080, 1920, 44, 5, 1, 0};
    const tagRESOLUTION_TIMING t = MakeTimingRecord(s);
    EXPECT_EQ(2, t.nId);
    EXPECT_EQ(88, t.nHFrontPorch);
    EXPECT_EQ(4, t.nVFrontPorch);
    EXPECT_EQ(1920, t.nDeLength);
    EXPECT_EQ(1080, t.nDeHeight);
    EXPECT_EQ(2200, t.nPixelRate);
    EXPECT_EQ(1125, t.nLineRate);
    EXPECT_EQ(5, t.nVSyncWidth);
    EXPECT_EQ(44, t.nHSyncWidth);
    EXPECT_EQ(1, t.nHPolarity);
    EXPECT_EQ(0, t.nVPolarity);
    EXPECT_EQ(60, t.nRefreshRate);
    // Fields the source record cannot supply must stay zero; one sum covers them all.
    EXPECT_EQ(0, t.nDeTop + t.nDeLeft + t.nDefault + t.nDisFreqH + t.nDisFreqL + t.bInterlace + t.nInterlaceV + t.nInterlaceH);
    EXPECT_EQ(1, CompareTimingRecords(t, s));

    const tagSCREEN_RESOLUTIONEX back = MakeTimingRecordShort(2, t);
    // A bytewise compare covers the whole record, so a field lost on the way to t or back fails
    // here.
    EXPECT_EQ(0, std::memcmp(&back, &s, sizeof s));

    tagSCREEN_RESOLUTIONEX other = s;
    other.nRefreshRate = 50;  // the refresh rate is not compared
    EXPECT_EQ(1, CompareTimingRecords(t, other));
    other.nHSyncWidth = 45;
    EXPECT_EQ(0, CompareTimingRecords(t, other));
}

TEST(helpers_timing, ExRecordUsesTheLongLineFor1080At25Hz)
{
    tagRESOLUTION_TIMING t;
    t.nDeHeight = 1080;
    t.nRefreshRate = 25;
    t.nPixelRate = 2200;
    t.nLineRate = 1125;
    t.nInterlaceV = 7;
    t.nInterlaceH = 8;
    tagOUTPUT_CHANNL_RESOLUTION r = MakeTimingRecordEx(3, t);
    EXPECT_EQ(3, r.nChannel);
    // At 25 Hz the line grows from 2200 to 2640 pixels, which keeps the pixel clock of 30 Hz:
    // 2640*1125*25 = 2200*1125*30 = 74250000.
    EXPECT_EQ(2640, r.nPixelRate);
    EXPECT_EQ(1125, r.nLineRate);
    EXPECT_EQ(7, r.nInterlaceV);
    EXPECT_EQ(8, r.nInterlaceH);
    t.nRefreshRate = 30;
    EXPECT_EQ(2200, MakeTimingRecordEx(3, t).nPixelRate);
}

TEST(helpers_resolution, FourKAndFullHd)
{
    struct Case { int w, h; bool is4k, is1080; };
    // Half-width 1920x2160 and the taller 3840x2400 count as 4K, but 4096x2160 does not. Width and
    // height are not interchangeable: 1080x1920 is not full HD.
    const Case cases[] = {
        {3840, 2160, true, false}, {1920, 2160, true, false}, {3840, 2400, true, false},
        {4096, 2160, false, false}, {1920, 1080, false, true}, {1080, 1920, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.is4k, Is4kResolution(c.w, c.h)) << c.w << "x" << c.h;
        EXPECT_EQ(c.is1080, Is1080p(c.w, c.h)) << c.w << "x" << c.h;
    }
}

TEST(helpers_time, MillisecondsOfDayIsWithinADay)
{
    const int ms = GetMillisecondsOfDay();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 24 * 3600 * 1000);
}

TEST(helpers_text, ConversionsGoThroughTheAnsiCodePageAndAreCut)
{
    const QString chinese = QString::fromUtf8("处理器");
    const std::string ansi = WideToAnsi(chinese);
    EXPECT_EQ(platform::ToAnsi(chinese), ansi);
    EXPECT_EQ(chinese, AnsiToWide(ansi.c_str()));
    EXPECT_EQ(chinese, AnsiToWide2(ansi.c_str()));
    EXPECT_EQ(chinese, Utf8ToWide(WideToUtf8(chinese).c_str()));
    EXPECT_EQ(QString(), AnsiToWide(nullptr));

    // 600 Chinese characters do not fit 1023 bytes; the cut never splits a character.
    const QString longText(600, QChar(0x5904));
    const std::string cut = WideToAnsi(longText);
    EXPECT_LE(cut.size(), 1023u);
    // Decoding the cut text and comparing it with an equally long prefix avoids assuming how many
    // bytes a character takes. At two bytes each, 1023 bytes would hold 511 characters and leave
    // one byte over.
    EXPECT_EQ(longText.left(AnsiToWide(cut.c_str()).size()), AnsiToWide(cut.c_str()));
    EXPECT_LE(WideToUtf8(longText).size(), 1023u);
    EXPECT_EQ(1023, AnsiToWide(std::string(5000, 'a').c_str()).size());

    EXPECT_TRUE(CStringLessOrEqual("abc", "abd"));
    EXPECT_TRUE(CStringLessOrEqual("abc", "abc"));
    EXPECT_FALSE(CStringGreaterOrEqual("abc", "abd"));
    EXPECT_EQ(-1, SendHttpRequestStub("power on"));
    EXPECT_TRUE(GetEmptyText().isEmpty());
}

TEST(helpers_image, PremultiplyUsesIntegerDivision)
{
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(201, 100, 255, 128));
    img.setPixel(1, 0, qRgba(10, 20, 30, 255));
    EXPECT_EQ(2, PremultiplyAlpha(img));
    EXPECT_EQ(QImage::Format_ARGB32_Premultiplied, img.format());
    // The raw scan line is read because QImage::pixel() would undo the premultiplication and hide
    // the stored values.
    const QRgb p = reinterpret_cast<const QRgb*>(img.constScanLine(0))[0];
    EXPECT_EQ(100, qRed(p));   // 201*128/255 = 100.9, truncated (rounding would give 101)
    EXPECT_EQ(50, qGreen(p));
    EXPECT_EQ(128, qBlue(p));
    EXPECT_EQ(128, qAlpha(p));
    const QRgb q = reinterpret_cast<const QRgb*>(img.constScanLine(0))[1];
    // An opaque pixel must not change, since x*255/255 is x.
    EXPECT_EQ(qRgba(10, 20, 30, 255), q);
}

TEST(helpers_controls, SetupNumSpinCtrlGivesAnIntegerRange)
{
    CNumSpinCtrl spin;
    QLineEdit edit;
    spin.SetBuddy(&edit);
    // Three decimals are set first so that the 0 expected below proves the setup resets them.
    spin.SetDecimalPlaces(3);
    SetupNumSpinCtrl(&spin, 0, 1000000, 1);
    double min, max, delta;
    spin.GetRangeAndDelta(min, max, delta);
    EXPECT_EQ(0.0, min);
    EXPECT_EQ(1000000.0, max);
    EXPECT_EQ(1.0, delta);
    // The step count does not follow from range and delta, which would suggest 1000000.
    EXPECT_EQ(32767, spin.GetSteps());
    EXPECT_EQ(0, spin.GetDecimalPlaces());
    EXPECT_EQ(QString("0"), edit.text());
    SetupNumSpinCtrl(nullptr, 0, 1, 1);  // no control: nothing happens
}

TEST(helpers_queue, PushAppendsAndPopLastTakesTheNewestAndDropsTheRest)
{
    CCommandQueue q;
    // Nines in every field make an unwanted write to the output visible when the queue is empty.
    tagPtzCommand out{9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(0, q.PopLast(&out));
    EXPECT_EQ(9, out.nCommand) << "nothing taken from an empty queue";

    q.Push(tagPtzCommand{1, 0, 2, 3, 1, 5, 0});
    q.Push(tagPtzCommand{1, 205, 2, 4, 0, 5, 1});
    // ASSERT ends the test here on a wrong size, before front() could be called on an empty list.
    ASSERT_EQ(2u, q.m_list.size());
    EXPECT_EQ(3, q.m_list.front().nCommand);
    EXPECT_EQ(1, q.PopLast(&out));
    // The outer parentheses keep the commas inside from being read as macro argument separators.
    EXPECT_EQ((std::array<int, 7>{1, 205, 2, 4, 0, 5, 1}),
              (std::array<int, 7>{out.nGroup, out.nReserved1, out.nCamera, out.nCommand, out.nStop, out.nSpeed, out.nReserved2}));
    EXPECT_TRUE(q.m_list.empty());
    EXPECT_EQ(0, q.PopLast(&out));
}

}  // namespace
