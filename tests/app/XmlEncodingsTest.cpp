// Files TinyXML reads in other encodings than UTF-8, or as UTF-8 with a lead byte where it reads
// one byte at a time: the XML stores and both camera-scene readers load each exactly as
// TinyXML's own file loader loads the same file.
#include "app/Log.h"
#include "app/TinyXmlText.h"
#include "app/XmlStoreFile.h"
#include "cameras/CameraSceneXml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <map>
#include <vector>

namespace xmlencodingstest {

struct tagOpening {
    const char* name;
    QByteArray bytes;
    bool utf8;  // TinyXML reads the file as UTF-8
};

// Every way a file tells TinyXML its encoding, and declarations it reads in odd ways.
const std::vector<tagOpening>& Openings()
{
    static const std::vector<tagOpening> openings = {
        {"no declaration", "", false},
        {"no encoding", "<?xml version=\"1.0\"?>\n", true},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", true},
        {"UTF8", "<?xml version=\"1.0\" encoding=\"UTF8\"?>\n", true},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", true},
        {"GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n", false},
        {"GBK", "<?xml version=\"1.0\" encoding=\"GBK\"?>\n", false},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", false},
        {"mark", "\xEF\xBB\xBF", true},
        {"mark and GB2312", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GB2312\"?>\n", true},
        {"unquoted", "<?xml version=1.0 encoding=GB2312 ?>\n", false},
        {"ampersand", "<?xml version=\"1.0\" encoding=\"GB&amp;2312\" standalone=\"a&b\"?>\n", false},
        {"angle brackets and quotes", "<?xml version='1\"0' encoding=\"<UTF-8>\" standalone='y&apos;'?>\n", false},
    };
    return openings;
}

QByteArray WithLineEnds(QByteArray text, bool crlf)
{
    if (crlf)
        text.replace("\n", "\r\n");
    return text;
}

// The file as the XML stores read it, for TinyXML's own load: in UTF-8 a lead byte that ends the
// file is left out. The tables' files have no other cut character.
QByteArray CutWhereTinyXmlStepsPast(const QByteArray& bytes, const tagOpening& opening)
{
    const auto last = static_cast<unsigned char>(bytes.isEmpty() ? 0 : bytes.back());
    return opening.utf8 && last >= 0xC2 ? bytes.first(bytes.size() - 1) : bytes;
}

std::string Printed(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

class xmlEncodings : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    // TinyXML's own load of the file: the document printed, or empty when it does not load.
    std::string LoadedByTinyXml(const QString& path)
    {
        TiXmlDocument doc;
        const bool loaded = doc.LoadFile(path.toLocal8Bit().constData());
        return loaded ? Printed(doc) : std::string();
    }

    testsupport::TempFolder folder;
};

TEST_F(xmlEncodings, StoreLoadsEachFileAsTinyXmlLoadsIt)
{
    struct tagPlace {
        const char* name;
        QByteArray before;  // then the lead byte
        QByteArray after;
    };
    const tagPlace places[] = {
        {"root name", "<R", ">\n<ITEM X=\"1\"/>\n</R\xC2>\n"},
        {"element after the root", "<LIST>\n<ITEM X=\"1\"/>\n</LIST>\n<R", "/>\n"},
        {"element after the root, no blank", "<LIST><ITEM X=\"1\"/></LIST><R", "/>"},
        {"comment after the root", "<LIST>\n<ITEM X=\"1\"/>\n</LIST>\n<!-- x", ""},
    };
    const QString path = folder.File("store.xml");
    int loaded = 0;
    for (const tagOpening& opening : Openings()) {
        for (const tagPlace& place : places) {
            for (int lead = 0xC2; lead <= 0xF4; ++lead) {
                for (bool crlf : {false, true}) {
                    QByteArray text = opening.bytes + place.before + char(lead) + place.after;
                    // The opening root name's byte follows the lead byte tried at the end.
                    text.replace('\xC2', char(lead));
                    const QByteArray bytes = WithLineEnds(text, crlf);
                    SCOPED_TRACE(QStringLiteral("%1, %2, lead %3%4")
                                     .arg(QLatin1String(opening.name), QLatin1String(place.name))
                                     .arg(lead, 2, 16)
                                     .arg(crlf ? ", CR LF" : "")
                                     .toStdString());
                    EXPECT_TRUE(TinyXmlText(bytes).endsWith(QByteArray(4, '\0')));
                    // A UTF-8 file whose very end is the lead byte loads as the text without it.
                    ASSERT_TRUE(folder.Write("store.xml", CutWhereTinyXmlStepsPast(bytes, opening)));
                    const std::string expected = LoadedByTinyXml(path);
                    ASSERT_TRUE(folder.Write("store.xml", bytes));
                    CXmlStoreFile file;
                    TiXmlDocument doc;
                    EXPECT_EQ(!expected.empty(), file.Load(doc, path));
                    EXPECT_EQ(expected, file.IsDamaged() ? std::string() : Printed(doc));
                    loaded += !expected.empty();
                }
            }
        }
    }
    // Not a table TinyXML refuses whole: most of its files load.
    EXPECT_GT(loaded, 1000);
}

TEST_F(xmlEncodings, NamesInGb2312LoadWhateverTheFileDeclares)
{
    // 列表 and 表 in GB2312: the root's last byte before ">" is a UTF-8 lead byte.
    const QByteArray roots[] = {"\xC1\xD0\xB1\xED", "\xB1\xED", "R\xE5", "R\xF0"};
    const QString path = folder.File("store.xml");
    for (const tagOpening& opening : Openings()) {
        for (const QByteArray& root : roots) {
            SCOPED_TRACE(opening.name);
            const QByteArray bytes = opening.bytes + "<" + root + "><ITEM NAME=\"a\"/></" + root + ">\r\n";
            ASSERT_TRUE(folder.Write("store.xml", bytes));
            CXmlStoreFile file;
            TiXmlDocument doc;
            ASSERT_TRUE(file.Load(doc, path));
            EXPECT_EQ(LoadedByTinyXml(path), Printed(doc));
            EXPECT_EQ(root.toStdString(), doc.RootElement()->ValueStr());
        }
    }
}

TEST_F(xmlEncodings, CameraSceneReadersTakeEachFileAsTinyXmlLoadsIt)
{
    struct tagList {
        const char* name;
        QByteArray body;
    };
    const tagList lists[] = {
        {"scene list", "<CAMERA_SCENE_LIST><SCENE ID=\"1\" NAME=\"a\"/><SCENE ID=\"2\" NAME=\"b\"/></CAMERA_SCENE_LIST>\n"},
        {"loop list",
         "<CAMERA_SCENE_LOOP_LIST><SCENE ID=\"9\" Signal=\"9\" LoopTime=\"20\">3,7,</SCENE></CAMERA_SCENE_LOOP_LIST>\n"},
    };
    const QByteArray tails[] = {"<R", "<!-- x"};
    const QString path = folder.File("camera_scene.xml");
    for (const tagOpening& opening : Openings()) {
        for (const tagList& list : lists) {
            for (const QByteArray& tail : tails) {
                for (int lead = 0xC2; lead <= 0xF4; ++lead) {
                    for (bool crlf : {false, true}) {
                        const QByteArray end = tail == "<R" ? QByteArray("/>\n") : QByteArray();
                        const QByteArray bytes = WithLineEnds(opening.bytes + list.body + tail + char(lead) + end, crlf);
                        SCOPED_TRACE(QStringLiteral("%1, %2, %3, lead %4%5")
                                         .arg(QLatin1String(opening.name), QLatin1String(list.name),
                                              QString::fromLatin1(tail))
                                         .arg(lead, 2, 16)
                                         .arg(crlf ? ", CR LF" : "")
                                         .toStdString());
                        ASSERT_TRUE(folder.Write("camera_scene.xml", CutWhereTinyXmlStepsPast(bytes, opening)));
                        // What the readers take from TinyXML's own load: its document as the
                        // printer writes it, which every file here reads back as.
                        TiXmlDocument own;
                        const bool ownLoads = own.LoadFile(path.toLocal8Bit().constData());
                        TiXmlPrinter printer;
                        own.Accept(&printer);
                        const QByteArray ownText(printer.CStr());

                        std::map<int, tagCameraSceneName> scenes;
                        std::map<int, tagCameraSceneName> ownScenes;
                        EXPECT_EQ(ownLoads && CCameraSceneXml::ParseSceneList(ownText, &ownScenes),
                                  CCameraSceneXml::ParseSceneList(bytes, &scenes));
                        ASSERT_EQ(ownScenes.size(), scenes.size());
                        for (const auto& [key, scene] : ownScenes)
                            EXPECT_EQ(scene.name, scenes[key].name);

                        std::map<int, tagCameraLoopEntry> loops;
                        std::map<int, tagCameraLoopEntry> ownLoops;
                        EXPECT_EQ(ownLoads && CCameraSceneXml::ParseLoopList(ownText, &ownLoops),
                                  CCameraSceneXml::ParseLoopList(bytes, &loops));
                        ASSERT_EQ(ownLoops.size(), loops.size());
                        for (const auto& [key, entry] : ownLoops) {
                            EXPECT_EQ(entry.cameraIds, loops[key].cameraIds);
                            EXPECT_EQ(entry.loopTime, loops[key].loopTime);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(xmlEncodings, Utf8FileEndingInACutCharacterLoadsAsTheTextCutThere)
{
    // The one file TinyXML's own load reads otherwise: it would step past the end of the text.
    const QByteArray whole = "<?xml version=\"1.0\"?>\n<LIST><ITEM X=\"1\"/></LIST>\n<!-- x";
    for (const QByteArray& cut : {QByteArray("\xF0\x9F\x98"), QByteArray("\xF0 \xB8\r\n"), QByteArray("\xC3")}) {
        CXmlStoreFile file;
        TiXmlDocument doc;
        ASSERT_TRUE(file.Load(doc, folder.File("store.xml"), whole + cut));
        CXmlStoreFile wholeFile;
        TiXmlDocument wholeDoc;
        ASSERT_TRUE(wholeFile.Load(wholeDoc, folder.File("store.xml"), whole));
        EXPECT_EQ(Printed(wholeDoc), Printed(doc));
        EXPECT_EQ(whole + QByteArray(4, '\0'), TinyXmlText(whole + cut));
    }
}

}  // namespace xmlencodingstest
