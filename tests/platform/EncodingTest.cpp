/*
 * Checks that a profile file keeps its own encoding when it is read and rewritten: a byte order
 * mark selects UTF-16 or UTF-8, and a file without one is taken to be in the ANSI code page. The
 * tests put raw bytes on the disk, go through the profile calls and mostly compare the whole file
 * afterwards, so that damage to an untouched line shows.
 */
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempFolder;

namespace {

// A file that cannot be opened gives the same empty array as an empty one, so callers check the
// content before they build on it.
QByteArray ReadFixture(const char* name)
{
    QFile f(testsupport::Fixture(QStringLiteral("platform/fixtures/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Gbk(const char* utf8)
{
    return QByteArray::fromStdString(platform::EncodeText(QString::fromUtf8(utf8), "GBK"));
}

// Gives the units in memory order and without a byte order mark, which fits an FF FE file on a
// little-endian machine. The size counts 16-bit units, hence the doubling.
QByteArray Utf16(const char* utf8)
{
    const QString text = QString::fromUtf8(utf8);
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Every test here runs with the GBK code page, whatever the environment says.
class encoding : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = platform::AnsiCodePageName();
        ASSERT_TRUE(platform::SetAnsiCodePage("GBK"));
    }
    // Runs even after a test has stopped at a failed ASSERT, so a code page changed inside a test
    // does not reach the next one.
    void TearDown() override { platform::SetAnsiCodePage(m_saved); }
    QByteArray m_saved;
    TempFolder m_folder;
};

TEST_F(encoding, GbkFileIsReadAndWrittenBackInGbk)
{
    const QByteArray original = ReadFixture("gbk_winname.txt");
    ASSERT_FALSE(original.isEmpty());
    ASSERT_TRUE(m_folder.Write("WinName.txt", original));
    const QString path = m_folder.File("WinName.txt");

    EXPECT_EQ(QString::fromUtf8("信号源 1"), platform::GetPrivateProfileString("Panel_1_win_1", "WinName", QString(), path));
    EXPECT_EQ(QString::fromUtf8("会议室 大屏"), platform::GetPrivateProfileString("Panel_1_win_2", "WinName", QString(), path));

    ASSERT_TRUE(platform::WritePrivateProfileString("Panel_1_win_1", "WinName", QString::fromUtf8("主屏"), path));
    ASSERT_TRUE(platform::WritePrivateProfileString("Panel_1_win_2", "备注", QString::fromUtf8("左"), path));
    QByteArray expected = original;
    // The expected bytes are derived from the fixture, so all its other lines are held to stay as
    // they were.
    expected.replace(Gbk("WinName=信号源 1\r\n"), Gbk("WinName=主屏\r\n"));
    expected.append(Gbk("备注=左\r\n"));
    EXPECT_EQ(expected, m_folder.Read("WinName.txt"));
}

TEST_F(encoding, Utf16FileIsReadAndWrittenBackInUtf16)
{
    const QByteArray original = ReadFixture("utf16_language.ini");
    ASSERT_TRUE(original.startsWith("\xFF\xFE"));
    ASSERT_TRUE(m_folder.Write("Chinese.ini", original));
    const QString path = m_folder.File("Chinese.ini");

    EXPECT_EQ(QString::fromUtf8("拼接控制系统"), platform::GetPrivateProfileString("setting", "SimpleCaptionName", QString(), path));
    EXPECT_EQ(QString::fromUtf8("值"), platform::GetPrivateProfileString("Other", "Key", QString(), path));

    // The read above says setting and this says Setting; both have to reach the same section,
    // since case does not count in section names.
    ASSERT_TRUE(platform::WritePrivateProfileString("Setting", "CaptionName", QString::fromUtf8("新标题"), path));
    ASSERT_TRUE(platform::WritePrivateProfileString("Setting", "Added", QString::fromUtf8("新"), path));
    QByteArray expected = original;
    // The search text could also match the tail of SimpleCaptionName; only the different value
    // keeps that line out.
    expected.replace(Utf16("CaptionName=Tessaly 拼接控制\r\n"), Utf16("CaptionName=新标题\r\n"));
    // A new key goes in after the last key of its own section.
    expected.replace(Utf16("MatrixCaptionName=Matrix\r\n"), Utf16("MatrixCaptionName=Matrix\r\nAdded=新\r\n"));
    EXPECT_EQ(expected, m_folder.Read("Chinese.ini"));
}

TEST_F(encoding, Utf8FileWithByteOrderMarkStaysUtf8)
{
    ASSERT_TRUE(m_folder.Write("u8.ini", "\xEF\xBB\xBF[s]\nname=信号\n"));
    const QString path = m_folder.File("u8.ini");
    EXPECT_EQ(QString::fromUtf8("信号"), platform::GetPrivateProfileString("s", "name", QString(), path));
    ASSERT_TRUE(platform::WritePrivateProfileString("s", "more", QString::fromUtf8("源"), path));
    EXPECT_EQ(QByteArray("\xEF\xBB\xBF[s]\nname=信号\nmore=源\n"), m_folder.Read("u8.ini"));
}

TEST_F(encoding, NewFilesUseTheAnsiCodePage)
{
    const QString path = m_folder.File("new.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString(QString::fromUtf8("面板"), "name", QString::fromUtf8("信号源"), path));
    // A new file has no mark and no line ending to follow, so it gets the ANSI code page, no mark
    // and CRLF.
    EXPECT_EQ(Gbk("[面板]\r\nname=信号源\r\n"), m_folder.Read("new.ini"));
    EXPECT_EQ(QString::fromUtf8("信号源"), platform::GetPrivateProfileString(QString::fromUtf8("面板"), "NAME", QString(), path));
}

TEST_F(encoding, AnotherAnsiCodePageIsHonouredAtOnce)
{
    ASSERT_TRUE(m_folder.Write("plain.ini", "[s]\nname=信号\n"));  // UTF-8 without a mark
    const QString path = m_folder.File("plain.ini");
    EXPECT_NE(QString::fromUtf8("信号"), platform::GetPrivateProfileString("s", "name", QString(), path));
    // The file does not change between the two reads, so text decoded under the old code page must
    // not be used again.
    ASSERT_TRUE(platform::SetAnsiCodePage("UTF-8"));
    EXPECT_EQ(QString::fromUtf8("信号"), platform::GetPrivateProfileString("s", "name", QString(), path));
}

TEST_F(encoding, BadBytesInOtherLinesSurviveARewrite)
{
    // A lone lead byte cannot be decoded, but the line it is on is not ours to change.
    const QByteArray original = "[s]\r\nbroken=\x81\r\nkey=1\r\n";
    ASSERT_TRUE(m_folder.Write("bad.ini", original));
    const QString path = m_folder.File("bad.ini");
    ASSERT_TRUE(platform::WritePrivateProfileString("s", "key", "2", path));
    // Decoding and encoding the whole file would have turned the 0x81 into a replacement
    // character, so untouched lines have to be carried over as bytes.
    EXPECT_EQ(QByteArray("[s]\r\nbroken=\x81\r\nkey=2\r\n"), m_folder.Read("bad.ini"));
}

}  // namespace
