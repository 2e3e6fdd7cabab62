/*
 * Checks how CXmlStoreFile moves a TiXmlDocument between memory and a file in a temporary folder.
 * Load sets a state, and that state decides what Save may do: after Missing or Loaded it writes,
 * while after Damaged, or before any Load, it refuses and leaves the disk alone. The tests
 * therefore load first even where no file exists yet. The last test covers QueryDecimalAttribute,
 * which reads a whole number from an attribute.
 */
#include "app/Log.h"
#include "app/XmlStoreFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// gtest builds a new fixture for each test, so folder, state and document start fresh. The log is
// sent into the same folder before the test body runs, which lets LogText see just what this test
// logged.
class xmlstore : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    QByteArray LogText() const
    {
        // Gives an empty array when nothing has been logged; otherwise only the first file of the
        // folder is read.
        const QStringList files = QDir(folder.Path() + "Log").entryList(QDir::Files);
        return files.isEmpty() ? QByteArray() : folder.Read("Log/" + files.first());
    }

    testsupport::TempFolder folder;
    CXmlStoreFile file;
    TiXmlDocument doc;
};

TEST_F(xmlstore, LoadSortsFilesIntoStates)
{
    struct Case {
        const char* name;
        QByteArray bytes;  // null: no file
        CXmlStoreFile::State state;
    };
    // A file that is empty, or holds only a byte order mark and white space, counts as Missing
    // rather than Damaged. The length 5 in "binary tail" is needed because the literal begins with
    // a zero byte, where a constructor without a length would stop.
    const Case cases[] = {
        {"missing", QByteArray(), CXmlStoreFile::State::Missing},
        {"empty", QByteArray(""), CXmlStoreFile::State::Missing},
        {"blank with mark", QByteArray("\xEF\xBB\xBF \r\n\t"), CXmlStoreFile::State::Missing},
        {"good", QByteArray("<ROOT a=\"1\" />"), CXmlStoreFile::State::Loaded},
        {"declaration only", QByteArray("<?xml version=\"1.0\" ?>"), CXmlStoreFile::State::Loaded},
        {"unclosed", QByteArray("<ROOT><item id=\"1\">"), CXmlStoreFile::State::Damaged},
        {"text", QByteArray("ROOT"), CXmlStoreFile::State::Damaged},
        {"binary tail", QByteArray("<ROOT />") + QByteArray("\0junk", 5), CXmlStoreFile::State::Damaged},
    };
    for (const Case& c : cases) {
        const QString path = folder.File(QString("%1.xml").arg(c.name));
        // isNull tells QByteArray() from QByteArray(""): the first writes no file, the second
        // writes one of zero bytes.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(folder.Write(QString("%1.xml").arg(c.name), c.bytes));
        }
        // Gives Load something to clear away: unless the file loads, the document must come back
        // without children.
        doc.InsertEndChild(TiXmlElement("left over"));
        EXPECT_EQ(c.state == CXmlStoreFile::State::Loaded, file.Load(doc, path)) << c.name;
        EXPECT_EQ(c.state, file.GetState()) << c.name;
        EXPECT_EQ(path, file.GetPath());
        if (c.state != CXmlStoreFile::State::Loaded) {
            EXPECT_EQ(nullptr, doc.FirstChild()) << c.name;
        }
    }
}

TEST_F(xmlstore, DamagedFileIsRefusedAndLoggedOnceUntilItLoads)
{
    const QByteArray damaged = "<ROOT><name>kept</ROOT>";
    ASSERT_TRUE(folder.Write("store.xml", damaged));
    EXPECT_FALSE(file.Load(doc, folder.File("store.xml")));
    // The document now has content worth writing, so the refusals below come from the state left
    // by the failed load, not from an empty document.
    doc.InsertEndChild(TiXmlElement("ROOT"));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(damaged, folder.Read("store.xml"));

    const QByteArray log = LogText();
    EXPECT_TRUE(log.contains("store.xml")) << log.constData();
    EXPECT_TRUE(log.contains("line 1")) << log.constData();
    // Two saves were refused, but only the first is logged.
    EXPECT_EQ(1, log.count("not saved"));

    ASSERT_TRUE(folder.Write("store.xml", "<ROOT />"));
    // A good load ends the refusal and replaces what the document held, so the file saved below
    // has a single ROOT, ending in CR LF.
    EXPECT_TRUE(file.Load(doc, folder.File("store.xml")));
    doc.RootElement()->SetAttribute("n", 1);
    EXPECT_TRUE(file.Save(doc));
    EXPECT_EQ(QByteArray("<ROOT n=\"1\" />\r\n"), folder.Read("store.xml"));
}

TEST_F(xmlstore, NothingIsSavedBeforeALoad)
{
    doc.InsertEndChild(TiXmlElement("ROOT"));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(CXmlStoreFile::State::NotLoaded, file.GetState());
}

TEST_F(xmlstore, MissingFileIsCreatedWithItsFoldersAndKeepsContentRoundTrip)
{
    const QString path = folder.Path() + "Controllers\\Config\\Names.xml";
    // FALSE here means only that there was nothing to read. The state is now Missing, which allows
    // the save that creates the file.
    EXPECT_FALSE(file.Load(doc, path));
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("ROOT");
    TiXmlElement channel("channel");
    channel.SetAttribute("id", 1);
    channel.InsertEndChild(TiXmlText("输入 1 & <2>"));
    // InsertEndChild stores a copy, so each element must be complete before it is put into its
    // parent; a later change to channel would not reach root.
    root.InsertEndChild(channel);
    doc.InsertEndChild(root);
    ASSERT_TRUE(file.Save(doc));
    EXPECT_EQ(CXmlStoreFile::State::Loaded, file.GetState());

    const QByteArray bytes = folder.Read("Controllers/Config/Names.xml");
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n")) << bytes.constData();

    // A second store and document read the file, so the text compared comes from the disk, with
    // its "&" and "<" escaped and restored.
    CXmlStoreFile other;
    TiXmlDocument back;
    ASSERT_TRUE(other.Load(back, path));
    EXPECT_STREQ("输入 1 & <2>", back.RootElement()->FirstChildElement("channel")->GetText());
}

TEST_F(xmlstore, LineEndsOfTheFileDoNotReachValues)
{
    // A CR LF pair and a lone CR each become one LF, so the value comes back with two line breaks,
    // not three.
    ASSERT_TRUE(folder.Write("crlf.xml", "<ROOT>\r\n<a v=\"x\r\ny\rz\" />\r</ROOT>\r\n"));
    ASSERT_TRUE(file.Load(doc, folder.File("crlf.xml")));
    EXPECT_STREQ("x\ny\nz", doc.RootElement()->FirstChildElement("a")->Attribute("v"));
}

TEST_F(xmlstore, FailedWriteKeepsOldFileAndReportsIt)
{
    // A plain file holds the name of the folder that the path needs, so the folder cannot be made
    // and the write must fail.
    ASSERT_TRUE(folder.Write("blocked", "a file where a folder should be"));
    const QString path = folder.Path() + "blocked/store.xml";
    file.Load(doc, path);
    doc.InsertEndChild(TiXmlElement("ROOT"));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(QByteArray("a file where a folder should be"), folder.Read("blocked"));
    EXPECT_TRUE(LogText().contains("cannot be written"));
}

TEST(xmlstoreDecimal, ReadsLikeTheDeviceTextsAreWritten)
{
    struct Case {
        const char* text;  // nullptr: attribute absent
        bool ok;
        int value;
    };
    // Reading stops at the first character that is not a digit, so "7px" gives 7, but at least one
    // digit is required. Numbers outside the int range fail instead of wrapping: 4294967298 is
    // 2^32 + 2 and would otherwise come out as 2. The smallest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"12", true, 12},
        {" -3", true, -3},
        {"+7", true, 7},
        {"7px", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"4294967298", false, 0},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        TiXmlElement e("device");
        if (c.text)
            e.SetAttribute("id", c.text);
        // No case expects 55, so finding it afterwards shows that a failed query leaves the
        // caller's value untouched.
        int value = 55;
        EXPECT_EQ(c.ok, QueryDecimalAttribute(&e, "id", &value)) << (c.text ? c.text : "(absent)");
        EXPECT_EQ(c.ok ? c.value : 55, value) << (c.text ? c.text : "(absent)");
    }
    int value = 1;
    EXPECT_FALSE(QueryDecimalAttribute(nullptr, "id", &value));
}

}  // namespace
