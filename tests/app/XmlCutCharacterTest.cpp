// An XML store whose file ends inside a multi-byte character: it reads as if it ended at its last
// whole character, and nothing past its end reaches the document.
#include "app/Log.h"
#include "app/TinyXmlText.h"
#include "app/XmlStoreFile.h"
#include "support/CutCharacters.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace xmlcutcharactertest {

std::string Printed(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

class xmlCutCharacter : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    testsupport::TempFolder folder;
};

TEST_F(xmlCutCharacter, StoreReadsUpToItsLastWholeCharacterAndNothingBeyond)
{
    const std::vector<cutcharacters::tagCutPlace> places = {
        {"attribute value", "<LIST><ITEM NAME=\"", "\" X=\"1\"/></LIST>"},
        {"element name", "<LIST><ITEM", " X=\"1\"/></LIST>"},
        {"text", "<LIST>ab", "<ITEM X=\"1\"/></LIST>"},
        {"comment", "<LIST><!-- a", " --><ITEM X=\"1\"/></LIST>"},
        {"after the root", "<LIST><ITEM X=\"0\"/></LIST>\n", "<MORE/>"},
    };
    const QString path = folder.File("store.xml");
    for (const cutcharacters::tagCutCase& c : cutcharacters::CutCases(places)) {
        SCOPED_TRACE(c.name.toStdString());
        CXmlStoreFile whole;
        TiXmlDocument wholeDoc;
        whole.Load(wholeDoc, path, c.wholeText);

        CXmlStoreFile cut;
        TiXmlDocument cutDoc;
        cut.Load(cutDoc, path, c.Text());
        ASSERT_EQ(whole.GetState(), cut.GetState());
        EXPECT_EQ(Printed(wholeDoc), Printed(cutDoc));
        if (cut.IsDamaged())
            EXPECT_FALSE(cut.Save(cutDoc));

        // What TinyXML is handed: in UTF-8 the text without the cut character and the blanks
        // after it, else the whole text; NULs after it either way, so no step leaves it.
        QByteArray text = c.readAsUtf8 ? c.wholeText : QByteArray(c.Text());
        text.replace("\r\n", "\n");
        EXPECT_EQ(text + QByteArray(4, '\0'), TinyXmlText(c.Text()));
    }
}

TEST_F(xmlCutCharacter, StoreFileCutAfterItsRootLoadsAndSavesAsBefore)
{
    const QByteArray bytes = "<?xml version=\"1.0\"?>\n<LIST><ITEM NAME=\"\xC3\xA9\"/></LIST>\n\xE4\xB8";
    ASSERT_TRUE(folder.Write("store.xml", bytes));
    CXmlStoreFile file;
    TiXmlDocument doc;
    ASSERT_TRUE(file.Load(doc, folder.File("store.xml")));
    EXPECT_TRUE(file.IsUnchangedSinceLoad(folder.File("store.xml")));
    const TiXmlElement* item = doc.RootElement()->FirstChildElement("ITEM");
    ASSERT_NE(nullptr, item);
    EXPECT_STREQ("\xC3\xA9", item->Attribute("NAME"));
    EXPECT_TRUE(file.Save(doc));
    EXPECT_TRUE(file.Load(doc, folder.File("store.xml")));
}

}  // namespace xmlcutcharactertest
