// What the XML stores save reads back the same, and what they wrote before is written byte for
// byte as before: TinyXML's printer with a four-blank indent and CR LF line ends.
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/UserRights.h"
#include "app/XmlStoreFile.h"
#include "app/XmlStorePrinter.h"
#include "cameras/CameraSceneXml.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <iterator>
#include <map>
#include <string>

namespace xmlstoreroundtriptest {

// Checks that documents saved through CXmlStoreFile read back unchanged, or that the save is
// refused and the old file stays. Most tests write bytes into a temporary folder, load and save
// them with one store object, load them again with a second, and compare the two documents as
// TinyXML prints them. Others compare the saved bytes with what TinyXML's own printer gives, or go
// through the classes that keep source names, devices, user rights and camera scenes. The fixture
// holds the folder and the log directory that the tests share.
std::string Printed(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

// The file as TinyXML's own loader reads it, printed as the stores have always written it.
QByteArray PrintedAsStoresWrite(const QString& path)
{
    // The expected bytes come from TinyXML alone, without CXmlStoreFile, so an error in the store
    // cannot appear on both sides of a comparison.
    TiXmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(path.toLocal8Bit().constData())) << path.toStdString();
    TiXmlPrinter printer;
    // Indent and line break must be set before Accept, because the printer builds its text while
    // it visits the nodes.
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    return QByteArray(printer.CStr(), static_cast<qsizetype>(printer.Size()));
}

// GoogleTest builds a new fixture object for each test, so the folder member below is not shared
// between tests.
class xmlStoreRoundTrip : public ::testing::Test {
protected:
    // The log goes into the test's own folder, so LogText can count messages without meeting those
    // of another test.
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    QByteArray LogText() const
    {
        // A directory that does not exist yet gives an empty list, so a test that logged nothing
        // gets an empty text. With several files, only the first by name is read.
        const QStringList files = QDir(folder.Path() + "Log").entryList(QDir::Files);
        return files.isEmpty() ? QByteArray() : folder.Read("Log/" + files.first());
    }

    // `bytes` as the store's file, loaded and saved by the store, then loaded again by a new one:
    // the document it gave back must be the one it saved. Returns what the store wrote.
    QByteArray SavedAndLoadedBack(const QByteArray& bytes)
    {
        const QString path = folder.File("store.xml");
        // The checks here are EXPECT, not ASSERT, because GoogleTest's fatal assertions need a
        // function returning void. After a failure the remaining steps still run and may report
        // follow-up failures.
        EXPECT_TRUE(folder.Write("store.xml", bytes));
        CXmlStoreFile file;
        TiXmlDocument doc;
        EXPECT_TRUE(file.Load(doc, path));
        EXPECT_TRUE(file.Save(doc));
        const QByteArray saved = folder.Read("store.xml");
        // A new store object and a new document make sure that the second reading rests on the
        // file alone, not on anything the first object kept.
        CXmlStoreFile again;
        TiXmlDocument reread;
        EXPECT_TRUE(again.Load(reread, path));
        // The documents are compared as printed text, not the input with the saved bytes: quoting,
        // indent and line ends may change in a save, the content may not.
        EXPECT_EQ(Printed(doc), Printed(reread)) << saved.constData();
        return saved;
    }

    testsupport::TempFolder folder;
};

TEST_F(xmlStoreRoundTrip, EachDeclarationSavesToWhatItLoadedAs)
{
    // Both corpus files are opened before the table is built, since readAll on a file that did not
    // open gives empty bytes and the case would then test nothing.
    QFile finding(QStringLiteral(TESSALY_SOURCE_DIR "/tests/app/corpus/XmlStore/declaration-ampersand.xml"));
    ASSERT_TRUE(finding.open(QIODevice::ReadOnly));
    QFile leadByte(QStringLiteral(TESSALY_SOURCE_DIR "/tests/app/corpus/XmlStore/attribute-lead-byte.xml"));
    ASSERT_TRUE(leadByte.open(QIODevice::ReadOnly));
    struct tagCase {
        const char* name;
        QByteArray bytes;
        const char* written;  // the declaration as saved, when it must be escaped
    };
    // Cases with nullptr check only the round trip. As an example of an expected text, C3
    // announces a two-byte character in UTF-8, so the reader takes C3 and the first ampersand
    // together and then reads "&amp;" as a second one. The value is C3 && and must be written as
    // C3 &&amp;, because only the second ampersand is read as the start of an escape.
    const tagCase cases[] = {
        {"the fuzzing finding", finding.readAll(), "<?xml version=\"&amp;1.0PORTcoding=ER\" ?>"},
        {"unquoted ampersand entity", "<?xml version=&amp;1.0?>\n<LIST/>", "<?xml version=\"&amp;amp;1.0?\" ?>"},
        {"unquoted", "<?xml version=1.0 encoding=GB2312 standalone=yes?>\n<LIST/>", nullptr},
        {"unquoted ampersand", "<?xml version=1&0 encoding=a&b?>\n<LIST/>", nullptr},
        {"quote in a single-quoted value", "<?xml version='1\"0'?>\n<LIST/>", "<?xml version=\"1&quot;0\" ?>"},
        {"apostrophe", "<?xml version=\"1'0\"?>\n<LIST/>", nullptr},
        {"ampersand in standalone", "<?xml version=\"1.0\" standalone=\"a&amp;b\"?>\n<LIST/>",
         "<?xml version=\"1.0\" standalone=\"a&amp;b\" ?>"},
        {"entities in the encoding", "<?xml encoding=\"&lt;UTF-8&gt;&quot;\"?>\n<LIST/>",
         "<?xml encoding=\"&lt;UTF-8&gt;&quot;\" ?>"},
        {"angle brackets", "<?xml version=\"1&lt;0\" encoding=\"a>b\"?>\n<LIST/>", nullptr},
        {"unquoted angle", "<?xml version=1<0 ?>\n<LIST/>", nullptr},
        {"second declaration after the root", "<?xml version=\"1.0\"?>\n<LIST/>\n<?xml version=\"&amp;\"?>",
         "<?xml version=\"&amp;\" ?>"},
        {"lead byte before ampersands, read as UTF-8", "<?xml version=\"1.0\"?>\n<LIST/>\n<?xml version='\xC3&&amp;'?>",
         "<?xml version=\"\xC3&&amp;\" ?>"},
        {"declaration in an element", "<LIST><?xml encoding='\"'?></LIST>", "<?xml encoding=\"&quot;\" ?>"},
        {"mark", "\xEF\xBB\xBF<?xml version=&amp;1.0?>\n<LIST/>", nullptr},
        // Read as UTF-8, a first byte takes the bytes after it as they stand, an escape among them.
        {"lead byte taking a quote in an attribute", leadByte.readAll(), "NAME='\xE5=\"5000'"},
        {"lead bytes taking escapes in a text", "<?xml version=\"1.0\"?><LIST>\xC3&amp;x\xE4<y</LIST>",
         "<LIST>\xC3&amp;x\xE4<y</LIST>"},
        {"lead byte taking a line end in an attribute", "\xEF\xBB\xBF<LIST A=\"\xC3\r\nb&#x41;\"/>", nullptr},
        {"character reference written as text", "<LIST A=\"&amp;#x41;\">&amp;#x41;</LIST>",
         "<LIST A=\"&amp;#x41;\">&amp;#x41;</LIST>"},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray saved = SavedAndLoadedBack(c.bytes);
        // The declaration is searched for anywhere in the saved bytes, since some cases place it
        // after the root or inside an element.
        if (c.written)
            EXPECT_TRUE(saved.contains(c.written)) << saved.constData();
    }
}

// Pins that escaping is limited to values that need it: "1&lt;0" loads as "1<0", which reads back
// from a declaration as it stands, so the save writes the bare angle bracket.
TEST_F(xmlStoreRoundTrip, DeclarationThatReadsBackIsWrittenAsBefore)
{
    ASSERT_TRUE(folder.Write("store.xml", "<?xml version=\"1&lt;0\" encoding=\"UTF-8\"?><LIST/>"));
    CXmlStoreFile file;
    TiXmlDocument doc;
    ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
    ASSERT_TRUE(file.Save(doc));
    EXPECT_EQ(QByteArray("<?xml version=\"1<0\" encoding=\"UTF-8\" ?>\r\n<LIST />\r\n"), folder.Read("store.xml"));
}

// Builds the path from the room and the name: "app" with "XmlStore/text-nul.xml" gives
// tests/app/corpus/XmlStore/text-nul.xml. A file that does not open is recorded as a failure, and
// the caller goes on with empty bytes.
QByteArray SeedFile(const char* room, const char* name)
{
    QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/tests/") + QString::fromLatin1(room) + QStringLiteral("/corpus/") +
               QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST_F(xmlStoreRoundTrip, TextsAndValuesLoadBackAsTheyWereSaved)
{
    // TinyXML reads a text with its blanks condensed, and an unquoted value byte by byte.
    struct tagCase {
        const char* name;
        QByteArray bytes;
    };
    // Two rules drive these cases. "&#32;a" loads as a blank and "a"; written with a plain blank,
    // the reload would skip the blank. And caf\xE9 read unquoted in a UTF-8 file ends at E9, but
    // inside quotes E9 announces three bytes and would take the closing quote and the byte after
    // it.
    const tagCase cases[] = {
        {"leading blank", "<LIST>&#32;a</LIST>"},
        {"trailing blank", "<LIST>a&#x20;</LIST>"},
        {"repeated blanks", "<LIST>a&#32;&#32;b</LIST>"},
        {"tabs", "<LIST>&#9;a&#9;&#9;b&#9;</LIST>"},
        {"line feeds", "<LIST>&#10;a&#10;</LIST>"},
        {"carriage returns", "<LIST>&#13;a &#13;</LIST>"},
        {"ampersand before blanks", "<ITEM>Tom & Jerry</ITEM>"},
        {"ampersand and hash without a semicolon", "<LIST>a&amp;#b  &amp;#</LIST>"},
        {"reference written as text", "<LIST>&amp;#x41; x&amp;#x</LIST>"},
        {"CDATA with blanks", "<LIST><![CDATA[  a \t\n b  ]]></LIST>"},
        {"texts after and between child elements", "<LIST><A/>&#32;x&#32;&#32;<B/>&#9;y<C/>z&#32;<!--c-->&#32;</LIST>"},
        {"byte-order mark starting a UTF-8 text", "<?xml version=\"1.0\"?><LIST><A>&#xFEFF;a</A>&#xFEFF;<B/></LIST>"},
        {"blanks in a UTF-8 text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><LIST>\xE5\xA4\xA7&#32;&#32;\xE5\x01 &#32;</LIST>"},
        {"blanks in a GB2312 text", "<?xml version=\"1.0\" encoding=\"GB2312\"?><LIST>&#32;\xB4\xF3 &#9;\xC6\xC1&#32;</LIST>"},
        {"unquoted, UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LIST NAME=caf\xE9 B=a&amp;b ID=1/>"},
        {"unquoted, GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<LIST NAME=caf\xE9 B=a&amp;b/>"},
        {"unquoted, no declaration", "<LIST NAME=caf\xE9 B=a&amp;b/>"},
        {"single-quoted with a quote, UTF-8", "<?xml version=\"1.0\"?><LIST A='say \"hi\"' B='\xC3\"'/>"},
        {"single-quoted with a quote, GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><LIST A='say \"hi\"'/>"},
        {"single-quoted with a quote, no declaration", "<LIST A='say \"hi\"'/>"},
        {"ending in a lead byte, GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?><LIST NAME=\"caf\xE9\"/>"},
        {"ending in a lead byte, no declaration", "<LIST NAME=\"caf\xE9\"/>"},
        {"unquoted declaration value ending in a lead byte", "<?xml version=\"1.0\"?>\n<LIST/>\n<?xml version=a\xC3 ?>\n"},
        {"finding: ampersand and line ends", SeedFile("app", "XmlStore/text-ampersand-cr.xml")},
        {"finding: control byte and blanks", SeedFile("app", "XmlStore/text-control-byte-blanks.xml")},
        {"finding: declarations and control bytes", SeedFile("app", "XmlStore/text-declarations-control-bytes.xml")},
        {"finding: a NUL character alone", SeedFile("app", "XmlStore/text-nul.xml")},
        {"finding: a NUL character between blanks", SeedFile("app", "XmlStore/text-blank-nul-blank.xml")},
        {"finding: a NUL character in a GB2312 names file", SeedFile("app", "XmlStore/text-nul-gb2312.xml")},
    };
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The returned bytes are not needed, as the comparison is made inside the helper and no
        // exact form is asked of these files.
        SavedAndLoadedBack(c.bytes);
    }
}

TEST_F(xmlStoreRoundTrip, TheSaveKeepsANulAndTheSettersCheckRefusesIt)
{
    // A NUL character in a file is kept: the save writes it as a reference and reads it back. The
    // check the setters ask before they take a value refuses it wherever it stands, by the one
    // rule of every store (the stores hand their values on as C strings).
    using namespace std::string_literals;
    // The s suffix keeps the full length. Built from a plain literal, "a\0b" would end at the NUL
    // and the case would test just "a".
    const std::string values[] = {"\0"s, "\0a"s, "a\0"s, "a\0b"s, "  \0"s, " \0 "s, "\0  "s, "\t\0\n"s};
    for (const char* encoding : {"", "UTF-8", "GB2312"}) {
        for (const std::string& value : values) {
            SCOPED_TRACE(testing::Message() << "encoding \"" << encoding << "\", a value of " << value.size() << " bytes");
            TiXmlDocument doc;
            // The declaration is linked first because its encoding decides how the bytes after it
            // are read on loading. LinkEndChild hands the node to the document, which deletes it,
            // so nothing here is freed by hand.
            doc.LinkEndChild(new TiXmlDeclaration("1.0", encoding, ""));
            // The answer must be the same for both settings of the last argument.
            EXPECT_EQ(CheckXmlStoreValue(doc, value, true), XmlStoreValueFault::HoldsNul);
            EXPECT_EQ(CheckXmlStoreValue(doc, value, false), XmlStoreValueFault::HoldsNul);

            auto* root = new TiXmlElement("ROOT");
            auto* main = new TiXmlElement("main");
            main->LinkEndChild(new TiXmlText(value));
            root->LinkEndChild(main);
            // The name is passed as a std::string to choose the overload that takes the value with
            // its length. The one for C strings would cut it at the first NUL.
            root->SetAttribute("name"s, value);
            doc.LinkEndChild(root);
            QByteArray bytes;
            ASSERT_TRUE(PrintXmlStoreBytes(doc, &bytes));
            const QByteArray saved = SavedAndLoadedBack(bytes);
            // The helper compares printed documents, which would agree if loading dropped the same
            // bytes both times. The file it left behind is therefore read once more and held
            // against the original value.
            CXmlStoreFile file;
            TiXmlDocument reread;
            ASSERT_TRUE(file.Load(reread, folder.File("store.xml")));
            const TiXmlElement* back = reread.RootElement();
            ASSERT_NE(back, nullptr);
            // A missing child would mean that the text was dropped as blank, which is the risk for
            // values such as " \0 ". The assertion also guards the pointer used next.
            ASSERT_NE(back->FirstChildElement("main")->FirstChild(), nullptr);
            EXPECT_EQ(back->FirstChildElement("main")->FirstChild()->ValueStr(), value) << saved.constData();
            EXPECT_EQ(*back->Attribute("name"s), value) << saved.constData();
        }
    }
}

TEST_F(xmlStoreRoundTrip, SourceNameComesBackAsTyped)
{
    const QString path = folder.File("SpM_Name.xml");
    ASSERT_TRUE(folder.Write("SpM_Name.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT><Controller id=\"1\">"
                                             "<SignalSourceListName><channel id=\"2\"><main>Lobby</main></channel>"
                                             "</SignalSourceListName></Controller></ROOT>\r\n"));
    CSignalSourceStore store;
    ASSERT_EQ(1, store.LoadSourceNames(path));
    for (const char* name : {"Lobby  camera", "Lobby camera ", " Lobby camera", "Lobby\tcamera", "\xE5\xA4\xA7  \xE5\xB1\x8F"}) {
        SCOPED_TRACE(name);
        // The setter takes the channel id 2 before the 0, while the getter below takes the 0
        // first. Swapping them would compile, as all are plain integers.
        store.SetSourceName(1, 2, 0, name);
        // A second store reads the path again, so the name has to come from the file SetSourceName
        // wrote, not from the memory of the first store.
        CSignalSourceStore reloaded;
        ASSERT_EQ(1, reloaded.LoadSourceNames(path));
        QString read;
        ASSERT_EQ(1, reloaded.GetSourceName(1, 0, 2, &read));
        EXPECT_EQ(QString::fromUtf8(name), read);
    }
}

TEST_F(xmlStoreRoundTrip, DocumentNoBytesLoadBackAsIsNotSavedAndTheFileIsKept)
{
    // Read as UTF-8, a value ending in a lead byte takes the closing quote or the next tag with
    // it; one that holds a blank cannot stand unquoted either. A text of blanks alone is dropped.
    struct tagCase {
        const char* name;
        void (*edit)(TiXmlElement* root);
    };
    // In "a \xE4\xB8", E4 announces three bytes: B8 is the second and the closing quote would be
    // taken as the third. In "x\xE5" the two bytes taken are the "</" of the end tag. The lambdas
    // capture nothing, which lets them convert to the plain function pointer.
    const tagCase cases[] = {
        {"attribute with a blank ending in a lead byte", [](TiXmlElement* root) { root->SetAttribute("NAME", "a \xE4\xB8"); }},
        {"attribute with a quote ending in a lead byte", [](TiXmlElement* root) { root->SetAttribute("NAME", "a'\xE4"); }},
        {"text ending in a lead byte", [](TiXmlElement* root) { root->InsertEndChild(TiXmlText("x\xE5")); }},
        {"text of blanks alone", [](TiXmlElement* root) { root->InsertEndChild(TiXmlText("  ")); }},
    };
    const QByteArray plain = "<?xml version=\"1.0\"?>\n<LIST/>\n";
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("store.xml", plain));
        CXmlStoreFile file;
        TiXmlDocument doc;
        ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
        c.edit(doc.RootElement());
        EXPECT_FALSE(file.Save(doc));
        // The second save must fail too, and it matters for the count of log messages after the
        // loop.
        EXPECT_FALSE(file.Save(doc));
        EXPECT_EQ(plain, folder.Read("store.xml"));
    }
    // Four cases with two refused saves each give eight refusals but must give four messages: one
    // for each store object, not one for each attempt.
    EXPECT_EQ(static_cast<qsizetype>(std::size(cases)), LogText().count("cannot be written so that it loads back"));

    // A file that cannot be loaded is kept as it is, whatever the edit.
    const QByteArray damaged = "<LIST>a &# b</LIST>";
    ASSERT_TRUE(folder.Write("store.xml", damaged));
    CXmlStoreFile file;
    TiXmlDocument doc;
    ASSERT_FALSE(file.Load(doc, folder.File("store.xml")));
    // The added element gives the document something to write, so the refusal below must come from
    // the failed load, not from an empty document.
    doc.InsertEndChild(TiXmlElement("LIST"));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(damaged, folder.Read("store.xml"));
}

TEST_F(xmlStoreRoundTrip, CameraSceneListsLoadBackAsSaved)
{
    // The polling list fuzzing found: a Signal of "<" and a LoopTime of bytes a UTF-8 lead byte
    // steps over, a control byte among them.
    const QString loopPath = folder.File("camera_scene_loop_list.xml");
    for (const char* seed : {"loop-list-signal-lead-bytes.xml", "loop-list-texts.xml"}) {
        SCOPED_TRACE(seed);
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for SeedFile to use the pointer.
        const QByteArray bytes = SeedFile("cameras", (std::string("CameraSceneFiles/") + seed).c_str());
        std::map<int, tagCameraLoopEntry> first;
        ASSERT_TRUE(CCameraSceneXml::ParseLoopList(bytes, &first));
        ASSERT_TRUE(folder.Write("camera_scene_loop_list.xml", bytes));
        ASSERT_EQ(1, CCameraSceneXml::GetInstance()->SaveLoopList(first, loopPath));
        std::map<int, tagCameraLoopEntry> second;
        ASSERT_TRUE(CCameraSceneXml::ParseLoopList(folder.Read("camera_scene_loop_list.xml"), &second));
        ASSERT_EQ(first.size(), second.size());
        for (const auto& [key, entry] : first) {
            // The key is checked first because operator[] on the second map would insert an empty
            // entry for a missing one. With equal sizes, finding each key also proves that both
            // lists hold the same keys.
            ASSERT_EQ(1u, second.count(key));
            EXPECT_EQ(entry.cameraIds, second[key].cameraIds);
            EXPECT_EQ(entry.loopTime, second[key].loopTime);
        }
    }

    // Names as the name list reads them, a CR from a character reference among them.
    std::map<int, tagCameraSceneName> names;
    ASSERT_TRUE(CCameraSceneXml::ParseSceneList(SeedFile("cameras", "CameraSceneFiles/scene-list-texts.xml"), &names));
    // Fixes what the seed must contain, a leading blank and a CR LF inside the name. Without it
    // the round trip could pass on names that have nothing difficult in them.
    ASSERT_EQ(std::string(" Gate\r\neast"), names[2].name);
    const QString namesPath = folder.File("camera_scene_list.xml");
    // Success is 0 here but 1 for SaveLoopList above, so the two results cannot be checked alike.
    ASSERT_EQ(0, CCameraSceneXml::GetInstance()->SaveSceneList(names, namesPath));
    std::map<int, tagCameraSceneName> read;
    CCameraSceneXml::GetInstance()->LoadSceneList(&read, namesPath);
    ASSERT_EQ(names.size(), read.size());
    for (const auto& [key, entry] : names)
        EXPECT_EQ(entry.name, read[key].name);
}

TEST_F(xmlStoreRoundTrip, DemoHomeFilesSaveAsThePrinterWritesThem)
{
    const QString home = QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/");
    const QStringList stores = {"Controllers/Config/SpM_Name.xml", "Controllers/Config/MultiDevice.xml.in",
                                "Controllers/1/Config/Matrix-Route.xml", "Controllers/1/Config/AudioMatrix.xml"};
    for (const QString& store : stores) {
        SCOPED_TRACE(store.toStdString());
        QFile demo(home + store);
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        ASSERT_TRUE(folder.Write("store.xml", demo.readAll()));
        CXmlStoreFile file;
        TiXmlDocument doc;
        ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
        ASSERT_TRUE(file.Save(doc));
        // The expected side reads the demo file at its source path, since the copy in the folder
        // has been overwritten by the save.
        EXPECT_EQ(PrintedAsStoresWrite(home + store), folder.Read("store.xml"));
    }
}

TEST_F(xmlStoreRoundTrip, StoresWriteTheirFilesAsThePrinterWritesThem)
{
    // The controller list as an installation holds it, then rewritten by the program.
    ASSERT_TRUE(folder.Write("MultiDevice.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<device_list selected=\"1\">"
                                                "<device id=\"1\" enable=\"1\" name=\"a\" type=\"4\"/></device_list>"));
    CDeviceList list;
    list.Load(folder.File("MultiDevice.xml"));
    tagControllerInfo rec;
    rec.nEnable = 1;
    // The name mixes Chinese characters with an ampersand, angle brackets and both kinds of
    // quotes, so the written file depends on both encoding and escaping.
    rec.strName = QString::fromUtf8("拼接处理器 & <1> \"'");
    rec.strIP = "192.168.1.20";
    ASSERT_TRUE(list.UpdateDevice(1, rec));

    CUserRights& rights = CUserRights::GetInstance();
    // UserRights.xml does not exist yet; loading it tells the object which path SetUserScreens is
    // to write.
    rights.Load(folder.File("UserRights.xml"));
    ASSERT_TRUE(rights.SetUserScreens("zoe \"q\"", 3, 1, {2, 5}));
    // CUserRights is a single object for the whole program, so its entries are cleared to keep
    // them from later tests. This comes after SetUserScreens, whose file is read below.
    rights.Clear();

    for (const char* name : {"MultiDevice.xml", "UserRights.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray written = folder.Read(name);
        // The file is its own reference: loaded by TinyXML and printed again, it must give the
        // same bytes, which holds only if the store already wrote the printer's form.
        EXPECT_EQ(PrintedAsStoresWrite(folder.File(name)), written);
        // Saved again through the store's file, it stays as it is.
        CXmlStoreFile file;
        TiXmlDocument doc;
        ASSERT_TRUE(file.Load(doc, folder.File(name)));
        ASSERT_TRUE(file.Save(doc));
        EXPECT_EQ(written, folder.Read(name));
    }
}

}  // namespace xmlstoreroundtriptest
