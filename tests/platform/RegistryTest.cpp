/*
 * Exercises a registry kept as a text file in the form of Windows exports, from key and value
 * calls down to the bytes on disk. The fixture points the configuration folder at a temporary one,
 * collects the messages the registry reports and empties its process-wide cache. Many tests change
 * keys through RegKey, drop the cache to force a new read and compare what comes back. Others
 * write the file themselves, to cover exports, other writers and damage, or refuse a write through
 * the atomic-write hook.
 */
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Registry.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testsupport::TempFolder;

namespace {

// Every test gets its own registry file below a scratch configuration folder.
class RegistryTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so folder and environment are already in place.
    // Dropping the cache keeps keys read in an earlier test from showing up here.
    RegistryTest() : m_home(m_folder.Path())
    {
        SetRegistryMessageSink([this](const QString& message, const QString&) { m_messages << message; });
        DropRegistryCache();
    }
    // Runs after a failed ASSERT too. The sink refers to this object and a hook may refer to
    // locals of a test, so neither may stay installed for the next test.
    ~RegistryTest() override
    {
        SetAtomicWriteHookForTests(nullptr);
        SetRegistryMessageSink(nullptr);
        DropRegistryCache();
    }

    QString File() const { return m_folder.File("Tessaly/registry.reg"); }
    QStringList AsideFiles() const
    {
        return QDir(m_folder.File("Tessaly")).entryList({"registry.reg.damaged-*"}, QDir::Files);
    }
    // Reads the registry again from its file, as a fresh start of the program would.
    static void Restart() { DropRegistryCache(); }

    // An empty list stands for a key without subkeys as well as for one that cannot be opened. An
    // empty path names the root, so SubKeys("") lists the top-level keys.
    static QStringList SubKeys(const QString& path)
    {
        RegKey key;
        QStringList names;
        if (key.Open(path) != kRegOk)
            return names;
        QString name;
        for (int i = 0; key.EnumKey(i, &name) == kRegOk; ++i)
            names << name;
        return names;
    }

    // Has to stay before m_home, which takes its path on construction. Members are destroyed in
    // reverse order, so the folder also outlasts m_home.
    TempFolder m_folder;
    testsupport::ScopedConfigHome m_home;
    QStringList m_messages;
};

using registryKeys = RegistryTest;
using registryValues = RegistryTest;
using registryFile = RegistryTest;
using registryDamage = RegistryTest;

TEST_F(registryKeys, EnumerateInWindowsCaseInsensitiveOrder)
{
    // Windows orders by upper-case names: "_" (after "Z") sorts after every letter, so "Alice"
    // comes before "a_b". Folding to lower case would give another order.
    for (const char* name : {"bob", "_x", "Alice", "carol", "a_b", "Zed", "AB", "ALICE"}) {
        // ALICE finds the key made as Alice, so eight names give seven keys and the first spelling
        // stays. Among the names with A the second letter decides: B, L and _ have the codes 66,
        // 76 and 95, which gives AB, Alice, a_b.
        RegKey key;
        ASSERT_EQ(key.Create(QStringLiteral("Software\\Tessaly\\USERLIST\\") + name), kRegOk) << name;
    }
    const QStringList expected = {"AB", "Alice", "a_b", "bob", "carol", "Zed", "_x"};
    EXPECT_EQ(SubKeys("Software\\Tessaly\\USERLIST\\"), expected);
    Restart();
    EXPECT_EQ(SubKeys("software\\TESSALY\\userlist"), expected);

    RegKey list;
    ASSERT_EQ(list.Open("Software\\Tessaly\\USERLIST"), kRegOk);
    QString name;
    EXPECT_EQ(list.EnumKey(7, &name), kRegNoMoreItems);
    EXPECT_EQ(list.EnumKey(-1, &name), kRegNoMoreItems);
    EXPECT_EQ(list.EnumKey(1, &name, 5), kRegMoreData);  // "Alice" needs 6 with its terminator
    EXPECT_EQ(list.EnumKey(1, &name, 6), kRegOk);
    EXPECT_EQ(name, "Alice");
    EXPECT_EQ(list.SubKeyCount(), 7);
}

TEST_F(registryKeys, OpenCreateAndPaths)
{
    RegKey key;
    EXPECT_EQ(key.Open("Software\\Tessaly"), kRegNotFound);
    EXPECT_FALSE(QFile::exists(File())) << "opening creates nothing";
    ASSERT_EQ(key.Create("Software\\Tessaly\\USERLIST\\"), kRegOk);
    // The separator at the end is dropped, while the spelling of the names is kept.
    EXPECT_EQ(key.Path(), "Software\\Tessaly\\USERLIST");

    RegKey parent;
    ASSERT_EQ(parent.Open("SOFTWARE\\tessaly"), kRegOk);
    RegKey child;
    EXPECT_EQ(child.Open(parent, "userlist"), kRegOk);
    EXPECT_EQ(child.Open(parent, "missing"), kRegNotFound);
    // A failed Open also closes the object, which held userlist from the call before.
    EXPECT_FALSE(child.IsOpen());
    EXPECT_EQ(child.Create(parent, "USERLIST\\Bob"), kRegOk);
    EXPECT_EQ(SubKeys("Software\\Tessaly\\USERLIST"), QStringList{"Bob"});
    // A RegKey that was never opened cannot serve as a parent, and this has a result of its own,
    // apart from a missing name.
    EXPECT_EQ(child.Open(RegKey(), "x"), kRegInvalidHandle);

    struct Case {
        QString path;
    };
    // Empty names are refused at the front and in the middle, unlike the single separator at the
    // end accepted above. A name with a line break would not fit into a key header, which takes
    // one line of the file.
    const Case bad[] = {
        {"\\Software"},
        {"Software\\\\Tessaly"},
        {"Software\\" + QString(kRegMaxKeyNameChars + 1, 'k')},
        {"Software\\line\nbreak"},
    };
    for (const Case& c : bad) {
        EXPECT_EQ(key.Create(c.path), kRegInvalidParameter) << qPrintable(c.path);
        EXPECT_EQ(key.Open(c.path), kRegInvalidParameter) << qPrintable(c.path);
    }
    EXPECT_EQ(key.Create("Software\\" + QString(kRegMaxKeyNameChars, 'k')), kRegOk);
}

TEST_F(registryKeys, DeleteTreeTakesEverythingBelow)
{
    RegKey key;
    ASSERT_EQ(key.Create("A\\B\\C"), kRegOk);
    ASSERT_EQ(key.SetDword("v", 1), kRegOk);
    ASSERT_EQ(key.Create("A\\B"), kRegOk);
    ASSERT_EQ(key.SetDword("v", 2), kRegOk);
    RegKey held;
    // A second object stays on C while the tree around it is deleted. Its calls then report a
    // deleted key, which a holder can tell from a value that was not found.
    ASSERT_EQ(held.Open("a\\b\\c"), kRegOk);
    ASSERT_EQ(key.Create("A\\D"), kRegOk);

    EXPECT_EQ(RegDeleteTree("a\\B"), kRegOk);
    EXPECT_EQ(SubKeys("A"), QStringList{"D"});
    quint32 v = 0;
    EXPECT_EQ(held.QueryDword("v", &v), kRegKeyDeleted);
    EXPECT_EQ(held.SetDword("v", 3), kRegKeyDeleted);
    EXPECT_EQ(key.Open("A\\B\\C"), kRegNotFound) << "the subkeys went with it";

    Restart();
    EXPECT_EQ(SubKeys("A"), QStringList{"D"});
    EXPECT_EQ(RegDeleteTree("A\\B"), kRegNotFound);
    // Neither an empty path nor a lone separator deletes the whole registry: A is still there
    // afterwards.
    EXPECT_EQ(RegDeleteTree(""), kRegInvalidParameter);
    EXPECT_EQ(RegDeleteTree("\\"), kRegInvalidParameter);
    EXPECT_EQ(SubKeys(""), QStringList{"A"});
}

TEST_F(registryValues, ThreeKindsReadBackFromTheFile)
{
    QByteArray longBinary;
    for (int i = 0; i < 300; ++i)
        longBinary.append(static_cast<char>(i * 7));
    struct Case {
        const char* name;
        quint32 type;
        QByteArray binary;
        quint32 dword;
        QString text;
    };
    // The bytes that start with a null need their length given, or the array would end there. An
    // empty name addresses the default value of the key. Quotes and backslashes have to survive
    // the escaping in the file, in names as well as in texts.
    const Case cases[] = {
        {"empty", kRegBinary, QByteArray(), 0, {}},
        {"bytes", kRegBinary, QByteArray("\x00\xff\x7f\x80", 4), 0, {}},
        {"long", kRegBinary, longBinary, 0, {}},  // continued over several lines
        {"zero", kRegDword, {}, 0, {}},
        {"all ones", kRegDword, {}, 0xFFFFFFFFu, {}},
        {"mixed", kRegDword, {}, 0x12AB00CDu, {}},
        {"text", kRegSz, {}, 0, QStringLiteral("plain text")},
        {"chinese", kRegSz, {}, 0, QStringLiteral("用户列表")},
        {"quoted", kRegSz, {}, 0, QStringLiteral("a \"quoted\" C:\\path\\ ending\\")},
        {"lines", kRegSz, {}, 0, QStringLiteral("two\r\nlines")},  // cannot be a quoted string
        {"emptytext", kRegSz, {}, 0, QString("")},
        {"", kRegSz, {}, 0, QStringLiteral("the default value")},
        {"name \"with\" \\ marks", kRegDword, {}, 7, {}},
    };
    RegKey key;
    ASSERT_EQ(key.Create("Software\\Tessaly\\Values"), kRegOk);
    for (const Case& c : cases) {
        long result = c.type == kRegBinary ? key.SetBinary(c.name, c.binary)
                      : c.type == kRegDword ? key.SetDword(c.name, c.dword)
                                            : key.SetString(c.name, c.text);
        ASSERT_EQ(result, kRegOk) << c.name;
    }
    Restart();
    ASSERT_EQ(key.Open("Software\\Tessaly\\Values"), kRegOk);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quint32 type = 0;
        ASSERT_EQ(key.QueryValue(c.name, &type, nullptr), kRegOk);
        EXPECT_EQ(type, c.type);
        if (c.type == kRegBinary) {
            // Starts with other contents, so that an empty value shows whether the call replaces
            // them. dword and text below are preset for the same reason.
            QByteArray data("old");
            EXPECT_EQ(key.QueryBinary(c.name, &data), kRegOk);
            EXPECT_EQ(data, c.binary);
            quint32 dword = 0;
            // Asking for another kind is an error, not a conversion: even the row with exactly
            // four bytes does not read as a dword.
            EXPECT_EQ(key.QueryDword(c.name, &dword), kRegUnsupportedType);
        } else if (c.type == kRegDword) {
            quint32 dword = 1;
            EXPECT_EQ(key.QueryDword(c.name, &dword), kRegOk);
            EXPECT_EQ(dword, c.dword);
            QByteArray data;
            EXPECT_EQ(key.QueryBinary(c.name, &data), kRegUnsupportedType);
        } else {
            QString text("old");
            EXPECT_EQ(key.QueryString(c.name, &text), kRegOk);
            EXPECT_EQ(text, c.text);
        }
    }

    // Value names compare without regard to case; a size limit reports the value as too big.
    quint32 dword = 0;
    EXPECT_EQ(key.QueryDword("MIXED", &dword), kRegOk);
    EXPECT_EQ(dword, 0x12AB00CDu);
    quint32 type = 0;
    QByteArray data("kept");
    // The value has 300 bytes, so limits of 260 and 299 are both too small. A refused QueryBinary
    // leaves the data untouched, and a refused QueryValue still reports the type.
    EXPECT_EQ(key.QueryBinary("long", &data, 260), kRegMoreData);
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(key.QueryValue("long", &type, &data, 299), kRegMoreData);
    EXPECT_EQ(type, kRegBinary);
    EXPECT_EQ(key.QueryValue("missing", &type, &data), kRegNotFound);

    EXPECT_EQ(key.SetDword("Mixed", 5), kRegOk);
    EXPECT_EQ(key.DeleteValue("BYTES"), kRegOk);
    EXPECT_EQ(key.DeleteValue("bytes"), kRegNotFound);
    Restart();
    EXPECT_EQ(key.QueryDword("mixed", &dword), kRegOk);
    EXPECT_EQ(dword, 5u);
    EXPECT_EQ(key.QueryValue("bytes", &type, &data), kRegNotFound);
}

TEST_F(registryFile, OwnerOnlyExportInTheConfigurationFolder)
{
    RegKey key;
    ASSERT_EQ(key.Create("Software\\Tessaly\\USERLIST\\admin"), kRegOk);
    ASSERT_EQ(key.SetBinary("password", "abc"), kRegOk);
    ASSERT_EQ(key.SetDword("type", 2), kRegOk);
    EXPECT_EQ(RegistryFilePath(), File());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(File()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray text = m_folder.Read("Tessaly/registry.reg");
    EXPECT_TRUE(text.startsWith("Windows Registry Editor Version 5.00\r\n")) << text.constData();
    // Header and values are compared as one run of lines, so their order counts as well. Binary
    // data is written as hex bytes, abc as 61,62,63, and a dword as eight hex digits.
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\admin]\r\n"
                              "\"password\"=hex:61,62,63\r\n"
                              "\"type\"=dword:00000002\r\n"))
        << text.constData();

    // A relative XDG_CONFIG_HOME is not a configuration folder: the default below HOME holds.
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    qputenv("HOME", "/home/operator");
    EXPECT_EQ(RegistryFilePath(), "/home/operator/.config/Tessaly/registry.reg");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(RegistryFilePath(), "/home/operator/.config/Tessaly/registry.reg");
    // Left changed, HOME would reach the tests that run later in the same process.
    qputenv("HOME", savedHome);
}

TEST_F(registryFile, FollowsTheConfigurationFolderAndOtherWriters)
{
    RegKey key;
    ASSERT_EQ(key.Create("Software\\First"), kRegOk);

    TempFolder other;
    {
        testsupport::ScopedConfigHome home(other.Path());
        // There is no Restart here: the registry has to notice by itself that its path has
        // changed. The new folder holds no file yet, so the list is empty.
        EXPECT_EQ(SubKeys("Software"), QStringList());
        ASSERT_EQ(key.Create("Software\\Second"), kRegOk);
        EXPECT_TRUE(QFile::exists(other.File("Tessaly/registry.reg")));
    }
    EXPECT_EQ(SubKeys("Software"), QStringList{"First"});

    // Another program (or a second client of the same user) rewrites the file.
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg",
                               "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Third]\r\n"));
    // Again without a Restart: the file on disk replaces what was held in memory, so First is
    // gone.
    EXPECT_EQ(SubKeys("Software"), QStringList{"Third"});
}

TEST_F(registryFile, ReadsWindowsExports)
{
    // As regedit exports a key: UTF-16 with a byte-order mark, hex lists continued over lines,
    // keys of other roots, and the deletion forms of an import file.
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessaly]\r\n"
        "\"ignored\"=dword:00000001\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\管理员]\r\n"
        "\"password\"=hex:4d,54,49,7a,4e,44,55,32,4e,7a,67,35,4d,44,45,79,4d,7a,51,31,4e,\\\r\n"
        "  6a,63,34,4f,51,3d,3d\r\n"
        "\"type\"=dword:00000000\r\n"
        "\"scr_ctrl\"=dword:00000000\r\n"
        "\"old\"=\"x\"\r\n"
        "\"old\"=-\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\gone]\r\n"
        "\"type\"=dword:00000001\r\n"
        "\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\GONE]\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Tessaly\\USERLIST\\op]\r\n"
        "\"type\"=dword:2\r\n"
        "\"multi\"=hex(7):61,00,00,00,00,00\r\n");
    // The mark FF FE says that the low byte comes first, which is how utf16() lies in memory on a
    // little-endian machine. Each unit takes two bytes, hence the size times 2.
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", bytes));

    // gone was filled and then deleted by the header with the minus sign, which spells it in
    // another case. op comes first because Latin letters have lower codes than Chinese characters.
    EXPECT_EQ(SubKeys("Software\\Tessaly\\USERLIST"), (QStringList{"op", "管理员"}));
    EXPECT_EQ(SubKeys("Software"), QStringList{"Tessaly"});
    RegKey key;
    ASSERT_EQ(key.Open("Software\\Tessaly\\USERLIST\\管理员"), kRegOk);
    QByteArray password;
    EXPECT_EQ(key.QueryBinary("password", &password), kRegOk);
    // The list goes on after the backslash at the line end: 21 bytes from the first line and 7
    // from the second make one value of 28.
    EXPECT_EQ(password, "MTTwCVO3Cva4MBFvHyA0Gcm4BI==");
    quint32 type = 0;
    QByteArray data;
    EXPECT_EQ(key.QueryValue("old", &type, &data), kRegNotFound);
    ASSERT_EQ(key.Open("Software\\Tessaly\\USERLIST\\op"), kRegOk);
    quint32 dword = 0;
    EXPECT_EQ(key.QueryDword("type", &dword), kRegOk);
    EXPECT_EQ(dword, 2u);
    EXPECT_EQ(key.QueryValue("multi", &type, &data), kRegOk);
    EXPECT_EQ(type, kRegMultiSz);
    // hex(7) gives the type number in brackets, and the bytes are kept as they are. The length of
    // 6 is needed because of the nulls inside.
    EXPECT_EQ(data, QByteArray("a\0\0\0\0\0", 6));
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join('\n'));

    // A change writes the file back in our own form, losing nothing of ours.
    ASSERT_EQ(key.SetDword("scr_ctrl", 3), kRegOk);
    Restart();
    EXPECT_EQ(key.QueryValue("multi", &type, &data), kRegOk);
    EXPECT_EQ(data, QByteArray("a\0\0\0\0\0", 6));
    EXPECT_EQ(SubKeys("Software\\Tessaly\\USERLIST"), (QStringList{"op", "管理员"}));

    // Older exports are in the ANSI code page.
    const QByteArray savedCodePage = AnsiCodePageName();
    ASSERT_TRUE(SetAnsiCodePage("GBK"));
    // The signature REGEDIT4 selects the ANSI reading of the file. The code page is a setting
    // shared with other tests, so it is saved above and put back at the end.
    std::string ansi = ToAnsi(QStringLiteral("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\用户]\r\n\"名\"=\"值\"\r\n"));
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", QByteArray::fromStdString(ansi)));
    ASSERT_EQ(key.Open("Software\\用户"), kRegOk);
    QString value;
    EXPECT_EQ(key.QueryString("名", &value), kRegOk);
    EXPECT_EQ(value, "值");
    SetAnsiCodePage(savedCodePage);
}

TEST_F(registryFile, BatchWritesOnceOrNotAtAll)
{
    int writes = 0;
    SetAtomicWriteHookForTests([&](const QString&, const QString&) {
        ++writes;
        return true;
    });
    {
        RegistryBatch batch;
        for (int i = 0; i < 10; ++i) {
            RegKey key;
            ASSERT_EQ(key.Create(QStringLiteral("Software\\Batch\\K%1").arg(i)), kRegOk);
            ASSERT_EQ(key.SetDword("n", static_cast<quint32>(i)), kRegOk);
        }
        EXPECT_EQ(SubKeys("Software\\Batch").size(), 10) << "reads see what the batch holds back";
        EXPECT_EQ(writes, 0);
        EXPECT_TRUE(batch.Commit());
    }
    // Ten keys and ten values make 20 changes but one write. Standing after the block, the check
    // also shows that a batch does not write again when it ends after a Commit.
    EXPECT_EQ(writes, 1);

    // A write that does not reach the disk leaves the registry as the file is.
    SetAtomicWriteHookForTests([](const QString&, const QString&) { return false; });
    {
        RegistryBatch batch;
        // Changes inside the batch succeed in memory, and only Commit meets the refused write. The
        // listing after the block shows both undone: K3 is back and New is gone.
        EXPECT_EQ(RegDeleteTree("Software\\Batch\\K3"), kRegOk);
        RegKey key;
        ASSERT_EQ(key.Create("Software\\Batch\\New"), kRegOk);
        EXPECT_FALSE(batch.Commit());
    }
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << QStringLiteral("K%1").arg(i);
    EXPECT_EQ(SubKeys("Software\\Batch"), expected);

    RegKey key;
    ASSERT_EQ(key.Open("Software\\Batch\\K1"), kRegOk);
    // Without a batch each change is written at once and returns the failure itself. Memory goes
    // back too, so n is still 1, the number K1 was given.
    EXPECT_EQ(key.SetDword("n", 100), kRegWriteFault);
    quint32 n = 0;
    EXPECT_EQ(key.QueryDword("n", &n), kRegOk);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(key.Create("Software\\Other"), kRegWriteFault);
    EXPECT_EQ(key.Open("Software\\Other"), kRegNotFound);
    SetAtomicWriteHookForTests(nullptr);
    Restart();
    EXPECT_EQ(SubKeys("Software\\Batch"), expected);
}

TEST_F(registryDamage, DamagedFileIsKeptAsideAndReadsAsEmpty)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // In the hex row 4g is no hex number and 100 does not fit a byte. The long dword has nine
    // digits, while eight already fill 32 bits. The binary row states its length of 12, since it
    // starts with a null.
    const Case cases[] = {
        {"no signature", "[HKEY_CURRENT_USER\\Software]\r\n"},
        {"binary", QByteArray("\x00\x01\xfe\xff\x80garbage", 12)},
        {"invalid UTF-8", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S\xff\xfe]\r\n"},
        {"bad dword", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"v\"=dword:xyz\r\n"},
        {"long dword", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"v\"=dword:123456789\r\n"},
        {"open string", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"v\"=\"open\r\n"},
        {"bad hex", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\n\"v\"=hex:4g,100\r\n"},
        {"open header", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S\r\n"},
        {"stray line", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S]\r\nv=1\r\n"},
        {"empty key name", "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\S\\\\T]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the second row on, this clears away the damaged copy and the new registry of the
        // row before, which would upset the counts below.
        QDir(m_folder.File("Tessaly")).removeRecursively();
        m_messages.clear();
        ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", c.bytes));
        Restart();

        RegKey key;
        // Damage reads as an empty registry, not as an error. Both this call and the listing after
        // it reach the registry, yet the file is put aside once and a single message names the
        // copy.
        EXPECT_EQ(key.Open("S"), kRegNotFound);
        EXPECT_EQ(SubKeys(""), QStringList());
        const QStringList aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(m_folder.Read("Tessaly/" + aside.first()), c.bytes) << "kept as it was";
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages.first().contains(aside.first())) << qPrintable(m_messages.first());

        // The registry goes on in a new file; the damaged one stays where it was put.
        ASSERT_EQ(key.Create("Software\\Fresh"), kRegOk);
        Restart();
        EXPECT_EQ(SubKeys("Software"), QStringList{"Fresh"});
        EXPECT_EQ(AsideFiles(), aside);
        EXPECT_EQ(m_messages.size(), 1);
    }
}

TEST_F(registryDamage, EmptyFileAndCommentsAreNoDamage)
{
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", ""));
    EXPECT_EQ(SubKeys(""), QStringList());
    // The mark and a comment may stand before the signature, and lines may end in \n alone.
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg",
                               "\xEF\xBB\xBF; exported by hand\nWindows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n; note\n"));
    EXPECT_EQ(SubKeys(""), QStringList{"A"});
    EXPECT_TRUE(AsideFiles().isEmpty());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(registryDamage, UnreadableFileIsNeverOverwritten)
{
    // Permission bits do not stop root, so the file would still be readable and the checks below
    // would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const QByteArray bytes = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Kept]\r\n";
    ASSERT_TRUE(m_folder.Write("Tessaly/registry.reg", bytes));
    ASSERT_EQ(::chmod(QFile::encodeName(File()).constData(), 0), 0);
    Restart();
    RegKey key;
    EXPECT_EQ(key.Open("Kept"), kRegNotFound);
    // Creating a key would write the file anew without the keys that could not be read, so it is
    // refused. A denied file does not count as damaged either: it is not put aside, and its bytes
    // are the same once the mode is back.
    EXPECT_EQ(key.Create("Other"), kRegAccessDenied);
    EXPECT_EQ(m_messages.size(), 1);
    ::chmod(QFile::encodeName(File()).constData(), 0600);
    EXPECT_EQ(m_folder.Read("Tessaly/registry.reg"), bytes);
    EXPECT_TRUE(AsideFiles().isEmpty());
}

}  // namespace
