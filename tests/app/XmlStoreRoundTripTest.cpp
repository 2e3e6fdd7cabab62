// What the XML stores save reads back the same, and what they wrote before is written byte for
// byte as before: TinyXML's printer with a four-blank indent and CR LF line ends.
#include "app/DeviceList.h"
#include "app/Log.h"
#include "app/UserRights.h"
#include "app/XmlStoreFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace xmlstoreroundtriptest {

std::string Printed(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

// The file as TinyXML's own loader reads it, printed as the stores have always written it.
QByteArray PrintedAsStoresWrite(const QString& path)
{
    TiXmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(path.toLocal8Bit().constData())) << path.toStdString();
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\r\n");
    doc.Accept(&printer);
    return QByteArray(printer.CStr(), static_cast<qsizetype>(printer.Size()));
}

class xmlStoreRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    QByteArray LogText() const
    {
        const QStringList files = QDir(folder.Path() + "Log").entryList(QDir::Files);
        return files.isEmpty() ? QByteArray() : folder.Read("Log/" + files.first());
    }

    testsupport::TempFolder folder;
};

TEST_F(xmlStoreRoundTrip, EachDeclarationSavesToWhatItLoadedAs)
{
    QFile finding(QStringLiteral(TESSALY_SOURCE_DIR "/tests/app/corpus/XmlStore/declaration-ampersand.xml"));
    ASSERT_TRUE(finding.open(QIODevice::ReadOnly));
    QFile leadByte(QStringLiteral(TESSALY_SOURCE_DIR "/tests/app/corpus/XmlStore/attribute-lead-byte.xml"));
    ASSERT_TRUE(leadByte.open(QIODevice::ReadOnly));
    struct tagCase {
        const char* name;
        QByteArray bytes;
        const char* written;  // the declaration as saved, when it must be escaped
    };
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
    const QString path = folder.File("store.xml");
    for (const tagCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write("store.xml", c.bytes));
        CXmlStoreFile file;
        TiXmlDocument doc;
        ASSERT_TRUE(file.Load(doc, path));
        ASSERT_TRUE(file.Save(doc));
        const QByteArray saved = folder.Read("store.xml");
        if (c.written)
            EXPECT_TRUE(saved.contains(c.written)) << saved.constData();
        CXmlStoreFile again;
        TiXmlDocument reread;
        ASSERT_TRUE(again.Load(reread, path));
        EXPECT_EQ(Printed(doc), Printed(reread));
    }
}

TEST_F(xmlStoreRoundTrip, DeclarationThatReadsBackIsWrittenAsBefore)
{
    ASSERT_TRUE(folder.Write("store.xml", "<?xml version=\"1&lt;0\" encoding=\"UTF-8\"?><LIST/>"));
    CXmlStoreFile file;
    TiXmlDocument doc;
    ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
    ASSERT_TRUE(file.Save(doc));
    EXPECT_EQ(QByteArray("<?xml version=\"1<0\" encoding=\"UTF-8\" ?>\r\n<LIST />\r\n"), folder.Read("store.xml"));
}

TEST_F(xmlStoreRoundTrip, ValueThatCannotReadBackIsNotSavedAndTheFileIsKept)
{
    // Read as UTF-8 after the first declaration, a value ending in a lead byte takes the closing
    // quote with it, however it is written: a declaration's read from the file, an attribute's
    // set by hand.
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<LIST/>\n<?xml version=a\xC3 ?>\n";
    ASSERT_TRUE(folder.Write("store.xml", bytes));
    CXmlStoreFile file;
    TiXmlDocument doc;
    ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(bytes, folder.Read("store.xml"));
    EXPECT_EQ(1, LogText().count("not saved"));

    const QByteArray plain = "<?xml version=\"1.0\"?>\n<LIST/>\n";
    ASSERT_TRUE(folder.Write("store.xml", plain));
    ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
    doc.RootElement()->SetAttribute("NAME", "a\xE4\xB8");
    EXPECT_FALSE(file.Save(doc));
    EXPECT_EQ(plain, folder.Read("store.xml"));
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
    rec.strName = QString::fromUtf8("拼接处理器 & <1> \"'");
    rec.strIP = "192.168.1.20";
    ASSERT_TRUE(list.UpdateDevice(1, rec));

    CUserRights& rights = CUserRights::GetInstance();
    rights.Load(folder.File("UserRights.xml"));
    ASSERT_TRUE(rights.SetUserScreens("zoe \"q\"", 3, 1, {2, 5}));
    rights.Clear();

    for (const char* name : {"MultiDevice.xml", "UserRights.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray written = folder.Read(name);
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
