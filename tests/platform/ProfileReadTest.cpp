/*
 * Reads INI files through the platform's profile calls and checks the results against real files
 * in a temporary folder. A fixture writes one sample text before each test, and tables of cases
 * state what a read, a conversion to a number, a listing or a walk must give. Tests on size
 * limits, encodings and unusable files write files of their own. The profile code keeps a cache
 * for the whole process, which the walk test drops first so that it runs once without and once
 * with it.
 */
#include "platform/Profile.h"

#include "support/TestSupport.h"

#include <QMap>

#include <gtest/gtest.h>

#include <climits>

using testsupport::TempFolder;

namespace {

// The repeated keys and the second [SETTING] feed the cases about duplicates. A key added under
// the first [Setting] also has to go into the lists expected by the listing test, in file order,
// and by the walk test, sorted and in lower case.
const char kSample[] =
    "; leading comment\r\n"
    "Orphan=before any section\r\n"
    "[Setting]\r\n"
    "Plain=hello\r\n"
    "  Padded   =   spaced value   \r\n"
    "Quoted=\"  quoted  \"\r\n"
    "Single='x y'\r\n"
    "Mismatch=\"abc'\r\n"
    "LoneQuote=\"\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n"
    "QuotedEmpty=\"\"\r\n"
    "Neg=-300\r\n"
    "Trail=12abc\r\n"
    "Alpha=abc\r\n"
    "Hex=0x1F\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    ";Commented=5\r\n"
    "  ; IndentedComment=6\r\n"
    "a line without the sign\r\n"
    "Semicolon=a;b\r\n"
    "Equals=a=b\r\n"
    "[ Spaced Section ]\r\n"
    "x=1\r\n"
    "[SETTING]\r\n"
    "Later=in a second section of the same name\r\n"
    "Plain=not this one\r\n";

// GoogleTest builds a new fixture for each test, so each one gets a fresh folder. A failed ASSERT
// in SetUp keeps the test body from running without the sample.
class profile_read : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Write("sample.ini", kSample)); }
    QString Path() const { return m_folder.File("sample.ini"); }
    TempFolder m_folder;
};

TEST_F(profile_read, StringValuesFollowTheWindowsRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Setting", "Plain", "hello"},
        {"setting", "PLAIN", "hello"},                  // names ignore case
        {"Setting", "Padded", "spaced value"},          // key and value trimmed
        {"Setting", "Quoted", "  quoted  "},            // one pair of quotes removed, inside kept
        {"Setting", "Single", "x y"},
        {"Setting", "Mismatch", "\"abc'"},              // quotes that do not match stay
        {"Setting", "LoneQuote", "\""},
        {"Setting", "Inner", "a \"b\" c"},
        {"Setting", "Empty", ""},
        {"Setting", "QuotedEmpty", ""},
        {"Setting", "Dup", "first"},                    // the first of duplicate keys wins
        {"Setting", "Commented", "<default>"},          // comments are no keys
        {"Setting", "IndentedComment", "<default>"},
        {"Setting", "a line without the sign", "<default>"},
        {"Setting", "Semicolon", "a;b"},                // no comments after a value
        {"Setting", "Equals", "a=b"},                   // the first '=' splits
        {"Setting", "Later", "<default>"},              // the first section of a name holds
        {"Spaced Section", "x", "1"},
        {"Setting", "Orphan", "<default>"},             // keys before any section belong to none
        {"Missing", "Plain", "<default>"},
        {"Setting", "Missing", "<default>"},
    };
    for (const Case& c : cases) {
        // No line of the sample holds the text used as default, so a missing key cannot pass for
        // an empty value: Empty gives an empty text and Missing gives <default>.
        EXPECT_EQ(QString::fromUtf8(c.expected),
                  platform::GetPrivateProfileString(c.section, c.key, QStringLiteral("<default>"), Path()))
            << c.section << "/" << c.key;
    }
}

TEST_F(profile_read, IntegerValuesFollowTheWindowsRules)
{
    struct Case {
        const char* key;
        int expected;
    };
    // The default of 77 comes back for a missing key and for an empty text, even if it is empty
    // only once the quotes are removed. Text without leading digits gives 0 instead. Trail stops
    // at the first letter with 12, and Hex is 1 * 16 + 15 = 31.
    const Case cases[] = {
        {"Neg", -300}, {"Trail", 12}, {"Alpha", 0}, {"Hex", 31}, {"Empty", 77}, {"QuotedEmpty", 77},
        {"Missing", 77}, {"Plain", 0}, {"Padded", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, platform::GetPrivateProfileInt("Setting", c.key, 77, Path())) << c.key;
}

TEST(profile_text, ParsesLikeTheWindowsConversion)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Digits count up to the first character that does not fit the base, so 0b2 and 0xG give 0 and
    // 0o17 gives 1 * 8 + 7 = 15. The total is kept modulo 2^32 and read as signed: 4294967295
    // becomes -1 and 4294967296 becomes 0.
    const Case cases[] = {
        {"", -5},  // empty gives the default
        {"0", 0},
        {"-300", -300},
        {"+42", 42},
        {"  7  ", 7},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"1 2", 1},
        {"0x1F", 31},
        {"0x1f", 31},
        {"-0x10", -16},
        {"0X1F", 0},  // only the lower-case prefix selects hexadecimal
        {"0x", 0},
        {"0xG", 0},
        {"0o17", 15},
        {"0b101", 5},
        {"0b2", 0},
        {"08", 8},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN},  // wraps at 32 bits
        {"4294967295", -1},
        {"0xFFFFFFFF", -1},
        {"4294967296", 0},
        {"１２", 0},  // full-width digits are no digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, platform::ProfileTextToInt(QString::fromUtf8(c.text), -5)) << c.text;
}

TEST_F(profile_read, StringsAreCutToTheCallersBufferLessOne)
{
    const QString long260(260, QLatin1Char('x'));
    // The byte-order mark must not hide the first header. The literal is split before the c
    // because a hex escape takes all hex digits that follow it, so \x80c would be read as one
    // escape. The four escaped bytes form one code point of two UTF-16 units.
    ASSERT_TRUE(m_folder.Write("long.ini", "\xEF\xBB\xBF[s]\nlong=" + long260.toLatin1() + "\nfive=hello\nwide=ab\xF0\x9F\x98\x80" "c\n"));
    const QString path = m_folder.File("long.ini");
    struct Case {
        const char* key;
        int buffer;
        QString expected;
    };
    // A buffer of n leaves n - 1 UTF-16 units for the text. For wide, a buffer of 4 has room for
    // a, b and half a pair, so the result ends at ab; a buffer of 5 takes the whole pair.
    const Case cases[] = {
        {"long", 260, QString(259, QLatin1Char('x'))},
        {"long", 0, long260},  // no buffer size: the whole value
        {"five", 6, QStringLiteral("hello")},
        {"five", 5, QStringLiteral("hell")},
        {"five", 1, QStringLiteral("")},
        {"wide", 4, QStringLiteral("ab")},  // a surrogate pair is never split
        {"wide", 5, QString::fromUtf8("ab\xF0\x9F\x98\x80")},
        {"missing", 4, QStringLiteral("def")},  // the default is cut too
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, platform::GetPrivateProfileString("s", c.key, QStringLiteral("default"), path, c.buffer))
            << c.key << " " << c.buffer;
}

TEST_F(profile_read, MissingEmptyBinaryAndUnreadableFilesGiveTheDefaults)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("empty.ini", ""));
    QByteArray binary;
    // 131 is odd, so the sequence (7, 138, 13 and so on) passes through all 256 byte values before
    // it repeats, null bytes and line breaks included.
    for (int i = 0; i < 4096; ++i)
        binary.append(static_cast<char>((i * 131 + 7) % 256));
    ASSERT_TRUE(folder.Write("binary.ini", binary));
    ASSERT_TRUE(folder.Write("folder.ini/inside", "x"));  // a folder where the file should be
    {
        // Larger than any configuration file may be (sparse, so it costs no disk).
        QFile huge(folder.File("huge.ini"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("[s]\r\nk=1\r\n");
        // The start of the file is still a well-formed section with k=1, so reading only the first
        // part would give 1 where the loop below expects the default. The end of the block closes
        // the file before it is read.
        ASSERT_TRUE(huge.resize(65 * 1024 * 1024));
    }
    for (const char* name : {"missing.ini", "empty.ini", "binary.ini", "folder.ini", "huge.ini", "no/such/folder/x.ini"}) {
        const QString path = folder.File(QString::fromLatin1(name));
        EXPECT_EQ(-1, platform::GetPrivateProfileInt("s", "k", -1, path)) << name;
        EXPECT_EQ(QStringLiteral("d"), platform::GetPrivateProfileString("s", "k", QStringLiteral("d"), path)) << name;
        EXPECT_TRUE(platform::GetPrivateProfileSectionNames(path).isEmpty()) << name;
    }
    // A null default reads as an empty text, as an empty buffer would.
    const QString missing = platform::GetPrivateProfileString("s", "k", QString(), folder.File("missing.ini"));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_FALSE(missing.isNull());
}

TEST_F(profile_read, SectionsAndKeysAreListedOnceInFileOrder)
{
    EXPECT_EQ(QStringList({"Setting", "Spaced Section"}), platform::GetPrivateProfileSectionNames(Path()));
    // The section is asked for in another case, while the listed keys keep the file's spelling.
    // dup is absent because it equals Dup without case, and Later because it stands under the
    // second header.
    const QStringList keys = platform::GetPrivateProfileKeyNames("SETTING", Path());
    EXPECT_EQ(QStringList({"Plain", "Padded", "Quoted", "Single", "Mismatch", "LoneQuote", "Inner", "Empty",
                           "QuotedEmpty", "Neg", "Trail", "Alpha", "Hex", "Dup", "Semicolon", "Equals"}),
              keys);
    EXPECT_TRUE(platform::GetPrivateProfileKeyNames("Missing", Path()).isEmpty());
}

TEST_F(profile_read, AWalkVisitsOnceWhatTheReadsFind)
{
    const auto walk = [this] {
        QString current;
        QMap<QString, QString> seen;
        platform::WalkPrivateProfile(
            Path(),
            [&](const QString& section) {
                // Names arrive in lower case, hence the comparison below. The section is
                // remembered because the key callback gets only a key and its value.
                current = section;
                return section != "spaced section";  // its keys are not wanted
            },
            [&](const QString& key, const QString& value) {
                // This has to come before the insert: QMap would silently replace the earlier
                // entry and hide a second visit.
                EXPECT_FALSE(seen.contains(current + "/" + key)) << qPrintable(key);
                seen.insert(current + "/" + key, value);
                // Each value is the one a read of that key gives.
                EXPECT_EQ(platform::GetPrivateProfileString(current, key, "<none>", Path()), value) << qPrintable(key);
            });
        return seen;
    };
    // Read on its own first (the reads in the walk then bring the file into the cache), then
    // from the cache.
    platform::DropProfileCache();
    const QMap<QString, QString> alone = walk();
    const QMap<QString, QString> cached = walk();
    EXPECT_EQ(alone, cached);
    EXPECT_EQ(alone.keys(), QStringList({"setting/alpha", "setting/dup", "setting/empty", "setting/equals", "setting/hex",
                                         "setting/inner", "setting/lonequote", "setting/mismatch", "setting/neg",
                                         "setting/padded", "setting/plain", "setting/quoted", "setting/quotedempty",
                                         "setting/semicolon", "setting/single", "setting/trail"}))
        << "the second [SETTING], the keys before any section and declined sections are not visited";
    EXPECT_EQ(alone.value("setting/dup"), "first");
    EXPECT_EQ(alone.value("setting/quoted"), "  quoted  ");
}

}  // namespace

class profileDefaultBlanks : public profile_read {};

TEST_F(profileDefaultBlanks, ADefaultComesBackWithoutItsTrailingBlanks)
{
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        int bufferChars;
        const char* expected;
    };
    // Only blanks at the end go, and only from the default. The row with buffer 5 fixes the order:
    // stripping first leaves abc, which fits in 4 characters, while cutting first would leave abc
    // and one blank.
    const Case cases[] = {
        {"Setting", "Missing", "default  ", 0, "default"},     // a missing key
        {"Missing", "Plain", "default  ", 0, "default"},       // a missing section
        {"Setting", "Missing", "  lead and trail ", 0, "  lead and trail"},
        {"Setting", "Missing", "   ", 0, ""},
        {"Setting", "Missing", "abc   ", 5, "abc"},            // cut after the blanks went
        {"Setting", "Quoted", "default  ", 0, "  quoted  "},   // a present value keeps its inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.expected),
                  platform::GetPrivateProfileString(c.section, c.key, QString::fromUtf8(c.defaultValue), Path(),
                                                    c.bufferChars))
            << c.section << "/" << c.key << " default \"" << c.defaultValue << "\"";
    }
}
