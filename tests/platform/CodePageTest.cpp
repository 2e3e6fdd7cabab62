/*
 * Pins the conversion between QString and code page bytes, and the cutting of encoded text to a
 * byte limit.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

TEST(codepage, GbkIsTheDefaultAndRoundTrips)
{
    if (qEnvironmentVariableIsEmpty("TESSALY_CODEPAGE"))
        EXPECT_EQ(QByteArray("GBK"), platform::AnsiCodePageName());
    const QString text = QString::fromUtf8("信号源 1 Input");
    EXPECT_EQ(text, platform::DecodeBytes(platform::EncodeText(text, "GBK"), "GBK"));
    // 信 in GBK is D0 C5.
    EXPECT_EQ(std::string("\xD0\xC5"), platform::EncodeText(QString::fromUtf8("信"), "GBK"));
}

TEST(codepage, BadBytesAndUnmappableCharactersAreReplaced)
{
    EXPECT_EQ(QString::fromUtf8("a\xEF\xBF\xBD" "b"), platform::DecodeBytes(std::string("a\xFF" "b"), "GBK"));
    // The emoji is two UTF-16 units but one character, so it gives a single question mark.
    EXPECT_EQ(std::string("a?b"), platform::EncodeText(QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "GBK"));
}

TEST(codepage, CutsNeverSplitACharacter)
{
    const std::string gbk = platform::EncodeText(QString::fromUtf8("信号源"), "GBK");  // 6 bytes
    // Each character takes 2 bytes, so a limit of 5 falls inside the third and the cut goes back
    // to 4.
    EXPECT_EQ(4u, platform::CutAnsi(gbk, 5).size());
    EXPECT_EQ(6u, platform::CutAnsi(gbk, 6).size());
    // Here each character takes 3 bytes, so 5 goes back to 3.
    EXPECT_EQ(3u, platform::CutUtf8("信号", 5).size());
    EXPECT_EQ(2u, platform::CutUtf8("ab", 5).size());
}

}  // namespace
