/*
 * Checks how the store of input, mode, matrix and controller names generates defaults in six
 * languages, lays an XML names file over them and writes renames back to it. The fixture puts the
 * file into a temporary program folder and loads it into its store. Tests then read memory through
 * the store and the file through a separate parse. Several load a second store from the same path,
 * to show that what was saved gives the same names at the next start.
 */
#include "app/FixedText.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {

// Relative to the temporary folder. NamesPath names the same file from the program folder with
// backslashes, so the two have to be changed together.
const char kNamesFile[] = "Controllers/Config/SpM_Name.xml";

// An installation's names: controller 1 renamed some inputs and modes, controller 2 is fresh;
// one mix matrix and one left array were edited.
const char kInstalled[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<ROOT>\r\n"
    "    <Controller id=\"1\" name=\"一号厅\">\r\n"
    "        <SignalSourceListName>\r\n"
    "            <channel id=\"1\"><main>电脑 1</main></channel>\r\n"
    "            <channel id=\"3\">\r\n"
    "                <main>Camera &amp; PC</main>\r\n"
    "                <sub id=\"2\">上半屏</sub>\r\n"
    "                <sub id=\"7\">Seventh</sub>\r\n"
    "                <sub>no id</sub>\r\n"
    "                <sub id=\"4\" />\r\n"
    "            </channel>\r\n"
    "            <channel id=\"145\"><main>beyond the list</main></channel>\r\n"
    "            <channel><main>no id</main></channel>\r\n"
    "            <channel id=\"4\" />\r\n"
    "            <other id=\"5\"><main>any element after the first channel counts</main></other>\r\n"
    "        </SignalSourceListName>\r\n"
    "    </Controller>\r\n"
    "    <Controller id=\"2\" name=\"\">\r\n"
    "        <SignalSourceListName />\r\n"
    "    </Controller>\r\n"
    "    <Controller id=\"6\"><SignalSourceListName><channel id=\"1\"><main>no such list</main></channel>"
    "</SignalSourceListName></Controller>\r\n"
    "    <MixMatrixList>\r\n"
    "        <MixMatrix id=\"2\">\r\n"
    "            <SignalSourceListName><channel id=\"1\">Lectern</channel><channel id=\"289\">x</channel>"
    "</SignalSourceListName>\r\n"
    "            <OutputChannelListName><channel id=\"288\">Foyer</channel><channel id=\"2\" /></OutputChannelListName>\r\n"
    "        </MixMatrix>\r\n"
    "        <MixMatrix id=\"9\"><SignalSourceListName><channel id=\"1\">no such matrix</channel>"
    "</SignalSourceListName></MixMatrix>\r\n"
    "    </MixMatrixList>\r\n"
    "    <IndependMatrixList>\r\n"
    "        <LeftMatrixArrayList>\r\n"
    "            <LeftMatrixArray id=\"2\">\r\n"
    "                <channel id=\"5\" Name=\"讲台\" input=\"17\" output=\"9\" RelevantMatixIndex=\"3\" "
    "Description=\"主会场\" />\r\n"
    "                <channel id=\"6\" Name=\"Half\" />\r\n"
    "                <channel id=\"129\" Name=\"beyond\" input=\"1\" output=\"1\" RelevantMatixIndex=\"1\" "
    "Description=\"\" />\r\n"
    "            </LeftMatrixArray>\r\n"
    "        </LeftMatrixArrayList>\r\n"
    "    </IndependMatrixList>\r\n"
    "</ROOT>\r\n";

QString Name(const CSignalSourceStore& store, int list, int language, int channel)
{
    QString out = QStringLiteral("<none>");
    store.GetSourceName(list, language, channel, &out);
    return out;
}

// Looks the mode up with find and not at, so a missing channel or mode gives a readable text in
// the failure message instead of an exception.
QString ModeName(const CSignalSourceStore& store, int list, int channel, int mode, int language)
{
    const auto& sources = store.GetSourceList(list);
    const auto it = sources.find(channel);
    if (it == sources.end())
        return QStringLiteral("<no channel>");
    const auto m = it->second.m_mapModes.find(mode);
    return m == it->second.m_mapModes.end() ? QStringLiteral("<no mode>") : m->second.Text(language);
}

// Every language holds the same text.
void ExpectAllLanguages(const tagNameSet& names, const QString& text)
{
    // The file gives one text without a language, so a name taken from it has to fill each
    // language slot.
    for (int language = 0; language < kNameLanguageCount; ++language)
        EXPECT_EQ(text, names.Text(language)) << "language " << language;
}

// The class name is also the suite name that TEST_F shows. Member order matters: appDir takes its
// path from folder, so folder has to be built first and destroyed last.
class sourcenames : public ::testing::Test {
protected:
    // The log goes into the temporary folder, where the test of damaged files looks for its entry.
    // The path is joined without a separator, so Path() has to end in one.
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    // The path the way the configuration loader builds it.
    QString NamesPath() const { return theApp.g_strAppDir + "Controllers\\Config\\SpM_Name.xml"; }

    // Overwrites the names file and loads it into the same store, so a second call in a test is a
    // reload over whatever the store already holds. The result is the store's own: 1 for a file it
    // took, 0 for one it refused.
    int LoadText(const QByteArray& xml)
    {
        EXPECT_TRUE(folder.Write(kNamesFile, xml));
        return store.LoadSourceNames(NamesPath());
    }

    // Parses the file afresh, independent of the document the store works on. The caller has to
    // keep the returned document alive, because the elements found by FileChannels belong to it.
    std::unique_ptr<TiXmlDocument> ReadBack() const
    {
        auto doc = std::make_unique<TiXmlDocument>();
        const QByteArray bytes = folder.Read(kNamesFile);
        doc->Parse(bytes.constData());
        EXPECT_FALSE(doc->Error()) << bytes.constData();
        return doc;
    }

    // The channel elements of every Controller element of that id, as the file now has them.
    std::vector<const TiXmlElement*> FileChannels(const TiXmlDocument& doc, int list, int channel) const
    {
        std::vector<const TiXmlElement*> found;
        const TiXmlElement* root = doc.FirstChildElement("ROOT");
        // Without a ROOT the loop starts at null and the result is empty. It does not stop at the
        // first match, because a file may hold several Controller elements of one id.
        for (const TiXmlElement* c = root ? root->FirstChildElement("Controller") : nullptr; c;
             c = c->NextSiblingElement("Controller")) {
            int id = 0;
            // A missing id or one that is not a number fails the query, and such an element is
            // passed over like one of another controller.
            if (c->QueryIntAttribute("id", &id) != TIXML_SUCCESS || id != list)
                continue;
            const TiXmlElement* names = c->FirstChildElement("SignalSourceListName");
            for (const TiXmlElement* ch = names ? names->FirstChildElement("channel") : nullptr; ch;
                 ch = ch->NextSiblingElement("channel")) {
                int n = 0;
                if (ch->QueryIntAttribute("id", &n) == TIXML_SUCCESS && n == channel)
                    found.push_back(ch);
            }
        }
        return found;
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CSignalSourceStore store;
};

TEST_F(sourcenames, FreshControllerGetsGeneratedNamesInEachLanguage)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    struct Case {
        int language;
        const char16_t* source1;
        const char16_t* source144;
        const char16_t* mode4;
        const char16_t* mixInput288;
        const char16_t* mixOutput1;
    };
    // The texts are compared exactly, spacing included: English has "Input 288" with a space but
    // "Output1" without. Modes have the English form in languages 2 to 5, and Spanish shares
    // "Input 288" with English.
    const Case cases[] = {
        {0, u"信号源1", u"信号源144", u"模式 4", u"输入288", u"输出1"},
        {1, u"信號源1", u"信號源144", u"模式 4", u"輸入288", u"輸出1"},
        {2, u"SignalSource1", u"SignalSource144", u"Mode 4", u"Input 288", u"Output1"},
        {3, u"Fuente1", u"Fuente144", u"Mode 4", u"Input 288", u"Canal1"},
        {4, u"출처1", u"출처144", u"Mode 4", u"입력 288", u"출력 1"},
        {5, u"источник 1", u"источник 144", u"Mode 4", u"Введите288", u"Выходной1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // List 1 is left out because the file renames some of its channels. Controller 2 has an
        // empty list in the file, and 3 and 4 have no element at all, yet all three must give the
        // same defaults.
        for (int list : {2, 3, 4}) {
            EXPECT_EQ(QString::fromUtf16(c.source1), Name(store, list, c.language, 1));
            EXPECT_EQ(QString::fromUtf16(c.source144), Name(store, list, c.language, 144));
            EXPECT_EQ(QString::fromUtf16(c.mode4), ModeName(store, list, 144, 4, c.language));
        }
        // Matrix 1 is not in the file at all; matrix 2 only renamed a few channels.
        for (int matrix : {1, 2, 8}) {
            EXPECT_EQ(QString::fromUtf16(c.mixInput288), store.GetMixInputs(matrix).at(288).Text(c.language));
            EXPECT_EQ(QString::fromUtf16(c.mixOutput1), store.GetMixOutputs(matrix).at(1).Text(c.language));
        }
    }
    for (int list = 1; list <= 4; ++list) {
        EXPECT_EQ(144u, store.GetSourceList(list).size());
        // Channel 100 is not mentioned in the file, so it shows the four generated modes in list 1
        // as well.
        EXPECT_EQ(4u, store.GetSourceList(list).at(100).m_mapModes.size());
    }
    for (int matrix = 1; matrix <= 8; ++matrix) {
        EXPECT_EQ(288u, store.GetMixInputs(matrix).size());
        EXPECT_EQ(288u, store.GetMixOutputs(matrix).size());
        // Mix channels have the same mode map as sources, but no modes are generated for them.
        EXPECT_TRUE(store.GetMixInputs(matrix).at(5).m_mapModes.empty());
    }
    // Panels count from 0, unlike the lists and matrices above, which count from 1.
    for (int panel = 0; panel < 4; ++panel) {
        for (const auto* array : {&store.GetLeftArray(panel), &store.GetRightArray(panel)})
            ASSERT_EQ(128u, array->size());
        // In a generated record the channel, input and output all equal the channel's own number,
        // 128 here, while the matrix index is 1 and the description is empty.
        const tagMatrixArrayChannel& right = store.GetRightArray(panel).at(128);
        EXPECT_EQ(QStringLiteral("Right 128"), FixedText(right.Name));
        EXPECT_EQ(128, right.nChannel);
        EXPECT_EQ(128, right.nInput);
        EXPECT_EQ(128, right.nOutput);
        EXPECT_EQ(1, right.RelevantMatixIndex);
        EXPECT_EQ(QString(), FixedText(right.Description));
    }
    EXPECT_EQ(QStringLiteral("Left 7"), FixedText(store.GetLeftArray(0).at(7).Name));
}

TEST_F(sourcenames, FileNamesReplaceDefaultsInEveryLanguage)
{
    ASSERT_EQ(1, LoadText(kInstalled));

    const auto& list1 = store.GetSourceList(1);
    ExpectAllLanguages(list1.at(1), QStringLiteral("电脑 1"));
    ExpectAllLanguages(list1.at(3), QStringLiteral("Camera & PC"));
    // An existing mode is renamed, an unknown one is added; a sub without id or text changes nothing.
    ExpectAllLanguages(list1.at(3).m_mapModes.at(2), QStringLiteral("上半屏"));
    ExpectAllLanguages(list1.at(3).m_mapModes.at(7), QStringLiteral("Seventh"));
    EXPECT_EQ(QStringLiteral("Mode 4"), ModeName(store, 1, 3, 4, 2));
    // Four generated modes plus the added 7. Sub 2 only renames a mode, the sub without an id is
    // skipped, and sub 4 has no text, so mode 4 keeps its generated name.
    EXPECT_EQ(5u, list1.at(3).m_mapModes.size());
    EXPECT_EQ(4u, list1.at(1).m_mapModes.size());
    // A channel element without a main keeps its generated name; the walk takes every element
    // after the first channel, whatever its name.
    EXPECT_EQ(QStringLiteral("Fuente4"), Name(store, 1, 3, 4));
    EXPECT_EQ(QStringLiteral("any element after the first channel counts"), Name(store, 1, 2, 5));
    // Channel 145 lies outside the list, controller 6 has no list: nothing of them is kept.
    EXPECT_EQ(144u, list1.size());
    // Controller 6 also names a channel 1. Its text must not end up in one of the four lists.
    EXPECT_EQ(QStringLiteral("SignalSource1"), Name(store, 2, 2, 1));

    ExpectAllLanguages(store.GetMixInputs(2).at(1), QStringLiteral("Lectern"));
    ExpectAllLanguages(store.GetMixOutputs(2).at(288), QStringLiteral("Foyer"));
    EXPECT_EQ(QStringLiteral("Output2"), store.GetMixOutputs(2).at(2).Text(2));  // no text
    EXPECT_EQ(0u, store.GetMixInputs(2).count(289));
    // The file has a "Lectern" for channel 1 of matrix 2 only, so the same channel of matrix 1
    // keeps its default.
    EXPECT_EQ(QStringLiteral("Input 1"), store.GetMixInputs(1).at(1).Text(2));

    // The array with id 2 in the file is panel 1 here: ids in the file count from 1, panels in
    // memory from 0.
    const tagMatrixArrayChannel& edited = store.GetLeftArray(1).at(5);
    EXPECT_EQ(QStringLiteral("讲台"), FixedText(edited.Name));
    EXPECT_EQ(QStringLiteral("主会场"), FixedText(edited.Description));
    EXPECT_EQ(17, edited.nInput);
    EXPECT_EQ(9, edited.nOutput);
    EXPECT_EQ(3, edited.RelevantMatixIndex);
    // Attributes the element lacks keep their generated values.
    const tagMatrixArrayChannel& half = store.GetLeftArray(1).at(6);
    EXPECT_EQ(QStringLiteral("Half"), FixedText(half.Name));
    EXPECT_EQ(6, half.nInput);
    EXPECT_EQ(1, half.RelevantMatixIndex);
    EXPECT_EQ(0u, store.GetLeftArray(1).count(129));
    EXPECT_EQ(QStringLiteral("Left 5"), FixedText(store.GetLeftArray(0).at(5).Name));
}

TEST_F(sourcenames, MixTextsByMatrixChannelAndLanguage)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    struct Case {
        const char* name;
        bool output;
        int matrix;
        int channel;
        int language;
        int result;
        const char* text;  // what *out holds afterwards, starting from "unchanged"
    };
    // The two lookups treat a low matrix number differently: matrix 0 reads matrix 1 for a source
    // but is refused for an output. The result only tells whether the channel is held, so language
    // 6 gives 1 although no text is written.
    const Case cases[] = {
        {"source of matrix 2", false, 2, 1, 3, 1, "Lectern"},
        {"source, matrix below 1 reads matrix 1", false, 0, 1, 2, 1, "Input 1"},
        {"source not held", false, 2, 289, 0, 0, "unchanged"},
        {"source, language outside 0..5", false, 2, 1, 6, 1, "unchanged"},
        {"output of matrix 2", true, 2, 288, 5, 1, "Foyer"},
        {"output, matrix 0 is no matrix", true, 0, 288, 0, 0, "unchanged"},
        {"output of matrix 9", true, 9, 1, 0, 0, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString out = QStringLiteral("unchanged");
        const int result = c.output ? store.GetMixOutputText(c.matrix, c.channel, &out, c.language)
                                    : store.GetMixSourceText(c.matrix, c.channel, &out, c.language);
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(QString::fromUtf8(c.text), out);
    }
}

// A renamed mix source replaces its element, or joins the list; memory follows only for a
// source the store holds, as the reload then shows every name.
TEST_F(sourcenames, RenamedMixSourceReachesMemoryAndFile)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    store.SetMixSourceName(2, 1, QStringLiteral("讲台"));
    store.SetMixSourceName(2, 7, QStringLiteral("Stage"));
    // The file does have a MixMatrix element with id 9, so an element to write to exists. The call
    // must still be refused, because the store keeps matrices 1 to 8 only.
    store.SetMixSourceName(9, 1, QStringLiteral("refused"));
    QString out;
    EXPECT_EQ(1, store.GetMixSourceText(2, 1, &out, 4));
    EXPECT_EQ(QStringLiteral("讲台"), out);

    // Channel 1 shows that an existing element was replaced, channel 7 that a new one was added,
    // both as a new start of the program would read them.
    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    for (const auto& [channel, name] : {std::pair(1, "讲台"), std::pair(7, "Stage")}) {
        out.clear();
        EXPECT_EQ(1, reloaded.GetMixSourceText(2, channel, &out, 0));
        EXPECT_EQ(QString::fromUtf8(name), out);
    }
    EXPECT_FALSE(folder.Read(kNamesFile).contains("refused"));
}

TEST_F(sourcenames, LongNamesAreCutToTheirFields)
{
    // 126 letters then a character outside the basic plane: cutting at 127 would split it.
    const QString longName = QString(126, QLatin1Char('a')) + QString::fromUtf16(u"\U0001F4F7") + QStringLiteral("tail");
    const QByteArray u8 = longName.toUtf8();
    ASSERT_EQ(1, LoadText("<ROOT><Controller id=\"1\"><SignalSourceListName><channel id=\"1\"><main>" + u8 +
                          "</main></channel></SignalSourceListName></Controller><IndependMatrixList>"
                          "<RightMatrixArrayList><RightMatrixArray id=\"4\"><channel id=\"1\" Name=\"" +
                          u8 + "\" Description=\"" + u8 + "\" /></RightMatrixArray></RightMatrixArrayList>"
                          "</IndependMatrixList></ROOT>"));
    ExpectAllLanguages(store.GetSourceList(1).at(1), QString(126, QLatin1Char('a')));
    const tagMatrixArrayChannel& right = store.GetRightArray(3).at(1);
    // The record's name field is shorter and keeps 31 characters. The cut falls among the letters
    // here, so no pair is at risk.
    EXPECT_EQ(QString(31, QLatin1Char('a')), FixedText(right.Name));
    EXPECT_EQ(longName, FixedText(right.Description));  // 132 of 259 characters fit

    store.SetSourceName(1, 2, 0, std::string(u8.constData()));
    ExpectAllLanguages(store.GetSourceList(1).at(2), QString(126, QLatin1Char('a')));
    // The file keeps the whole name; only the field is short.
    const auto doc = ReadBack();
    // Compared as UTF-8 bytes with the full input, so the text must be written from the argument
    // and not from the shortened field.
    EXPECT_EQ(std::string(u8.constData()), FileChannels(*doc, 1, 2).at(0)->FirstChildElement("main")->GetText());
}

TEST_F(sourcenames, LaterControllerElementOfSameIdWinsAndRenameWritesBoth)
{
    ASSERT_EQ(1, LoadText("<ROOT>"
                          "<Controller id=\"1\" name=\"first\"><SignalSourceListName>"
                          "<channel id=\"2\"><main>early</main><sub id=\"1\">early mode</sub></channel>"
                          "<channel id=\"3\"><main>only early</main></channel>"
                          "</SignalSourceListName></Controller>"
                          "<MixMatrixList />"
                          "<Controller id=\"1\" name=\"second\"><SignalSourceListName>"
                          "<channel id=\"2\"><main>late</main></channel>"
                          "</SignalSourceListName></Controller>"
                          "</ROOT>"));
    // The elements are laid over each other in file order. "late" replaces "early" for channel 2,
    // but the mode and channel 3, which the second element does not mention, stay as the first one
    // gave them.
    EXPECT_EQ(QStringLiteral("late"), Name(store, 1, 0, 2));
    EXPECT_EQ(QStringLiteral("early mode"), ModeName(store, 1, 2, 1, 0));
    EXPECT_EQ(QStringLiteral("only early"), Name(store, 1, 0, 3));

    std::string controller;
    EXPECT_EQ(1, store.GetControllerName(1, &controller));
    // The controller's own name comes from the first element of that id, the opposite of the
    // source names, where the last one wins.
    EXPECT_EQ("first", controller);

    store.SetSourceName(1, 2, 0, "新名称");
    store.SetSourceName(1, 3, 0, "third");
    const auto doc = ReadBack();
    const auto twos = FileChannels(*doc, 1, 2);
    ASSERT_EQ(2u, twos.size());
    // Both elements have to change. If only the first were rewritten, the next load would bring
    // "late" back from the second.
    for (const TiXmlElement* ch : twos)
        EXPECT_STREQ("新名称", ch->FirstChildElement("main")->GetText());
    EXPECT_STREQ("early mode", twos[0]->FirstChildElement("sub")->GetText());
    // Channel 3 was only in the first element; the second one gains it.
    const auto threes = FileChannels(*doc, 1, 3);
    ASSERT_EQ(2u, threes.size());
    for (const TiXmlElement* ch : threes)
        EXPECT_STREQ("third", ch->FirstChildElement("main")->GetText());

    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("新名称"), Name(reloaded, 1, 4, 2));
    EXPECT_EQ(QStringLiteral("third"), Name(reloaded, 1, 5, 3));
}

TEST_F(sourcenames, RenamedSourceReadsBackFromMemoryAndFile)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    // The angle brackets and the ampersand have to be escaped in the file, or the text would break
    // the document or read back differently.
    store.SetSourceName(1, 1, 0, "演播室 <A&B>");
    store.SetSourceName(2, 144, 0, "Last input");
    // The third argument chooses what is renamed: 0 is the source itself, another number the mode
    // with that id.
    store.SetSourceName(1, 3, 2, "下半屏");  // replaces the mode's sub element
    store.SetSourceName(1, 3, 9, "Ninth");  // adds a sub element

    EXPECT_EQ(QStringLiteral("演播室 <A&B>"), Name(store, 1, 5, 1));
    EXPECT_EQ(QStringLiteral("Last input"), Name(store, 2, 3, 144));
    // A mode rename names the mode, as the next load will, not the source.
    EXPECT_EQ(QStringLiteral("Camera & PC"), Name(store, 1, 0, 3));
    EXPECT_EQ(QStringLiteral("下半屏"), ModeName(store, 1, 3, 2, 1));
    EXPECT_EQ(QStringLiteral("Ninth"), ModeName(store, 1, 3, 9, 4));

    const auto doc = ReadBack();
    // The vector returned by FileChannels is gone after this statement, but the element lives on
    // in doc.
    const TiXmlElement* one = FileChannels(*doc, 1, 1).at(0);
    EXPECT_STREQ("演播室 <A&B>", one->FirstChildElement("main")->GetText());
    // A second main would mean that the rename had added an element instead of replacing the text.
    EXPECT_EQ(nullptr, one->FirstChildElement("main")->NextSiblingElement("main"));
    // Controller 2 had no channel 144: the element is added with a main name.
    const auto last = FileChannels(*doc, 2, 144);
    ASSERT_EQ(1u, last.size());
    EXPECT_STREQ("Last input", last[0]->FirstChildElement("main")->GetText());
    // The other sub elements of channel 3 are kept in their places.
    std::vector<std::string> subs;
    for (const TiXmlElement* s = FileChannels(*doc, 1, 3).at(0)->FirstChildElement("sub"); s;
         s = s->NextSiblingElement("sub"))
        subs.push_back(std::string(s->Attribute("id") ? s->Attribute("id") : "-") + "=" +
                       (s->GetText() ? s->GetText() : ""));
    // Mode 2 is replaced where it stood and mode 9 goes to the end. "-" stands for the sub without
    // an id and "4=" for the one without text, so both survive the save although the loader takes
    // nothing from them.
    EXPECT_EQ((std::vector<std::string>{"2=下半屏", "7=Seventh", "-=no id", "4=", "9=Ninth"}), subs);

    // Saved the way the Windows program writes its files.
    const QByteArray bytes = folder.Read(kNamesFile);
    EXPECT_TRUE(bytes.contains("\r\n    <Controller id=\"1\""));
    EXPECT_FALSE(bytes.contains("\n\n"));

    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    // Memory after a rename and memory after a reload have to agree in each language, or a name
    // would change at the next start.
    for (int language = 0; language < kNameLanguageCount; ++language) {
        EXPECT_EQ(Name(store, 1, language, 1), Name(reloaded, 1, language, 1));
        EXPECT_EQ(Name(store, 2, language, 144), Name(reloaded, 2, language, 144));
        EXPECT_EQ(ModeName(store, 1, 3, 2, language), ModeName(reloaded, 1, 3, 2, language));
        EXPECT_EQ(ModeName(store, 1, 3, 9, language), ModeName(reloaded, 1, 3, 9, language));
    }
}

TEST_F(sourcenames, RenameOfChannelOutsideTheListOnlyAddsAnElement)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    store.SetSourceName(1, 200, 0, "two hundred");
    // The rename reaches the file but not memory, since the list ends at channel 144. The reload
    // below skips the added element for the same reason, so the list stays at 144 entries.
    EXPECT_EQ(0u, store.GetSourceList(1).count(200));
    const auto doc = ReadBack();
    ASSERT_EQ(1u, FileChannels(*doc, 1, 200).size());

    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    EXPECT_EQ(0u, reloaded.GetSourceList(1).count(200));
    EXPECT_EQ(144u, reloaded.GetSourceList(1).size());
}

TEST_F(sourcenames, OutOfRangeArgumentsAreRefused)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    struct Lookup {
        int list, language, channel;
    };
    // Each entry breaks one limit and keeps the other two arguments valid. Lists run from 1 to 4,
    // languages from 0 to 5 and channels from 1 to 144.
    for (const Lookup& l : {Lookup{0, 0, 1}, Lookup{5, 0, 1}, Lookup{-1, 2, 1}, Lookup{1, -1, 1}, Lookup{1, 6, 1},
                            Lookup{1, 2, 0}, Lookup{1, 2, 145}, Lookup{1, 2, -3}}) {
        SCOPED_TRACE(testing::Message() << l.list << "/" << l.language << "/" << l.channel);
        QString out = QStringLiteral("untouched");
        EXPECT_EQ(0, store.GetSourceName(l.list, l.language, l.channel, &out));
        EXPECT_EQ(QStringLiteral("untouched"), out);
    }

    // The bytes are compared, so even a save that changed no name but laid the file out anew would
    // be noticed.
    const QByteArray before = folder.Read(kNamesFile);
    store.SetSourceName(0, 1, 0, "x");
    store.SetSourceName(5, 1, 0, "x");
    store.SetSourceName(1, 1, -1, "x");
    store.SetControllerName(0, "x");
    store.SetControllerName(5, "x");
    EXPECT_EQ(before, folder.Read(kNamesFile));
    EXPECT_EQ(QStringLiteral("电脑 1"), Name(store, 1, 0, 1));
}

TEST_F(sourcenames, ControllerNamesAreReadAndWrittenInTheFile)
{
    std::string out = "untouched";
    // No document: the out text stays.
    EXPECT_EQ(0, store.GetControllerName(1, &out));
    EXPECT_EQ("untouched", out);

    ASSERT_EQ(1, LoadText(kInstalled));
    EXPECT_EQ(1, store.GetControllerName(1, &out));
    EXPECT_EQ("一号厅", out);
    EXPECT_EQ(1, store.GetControllerName(2, &out));
    EXPECT_EQ("", out);
    out = "stale";
    // With a document loaded, a controller that is not in it clears the text, whereas the call
    // before the load left it alone. Both return 0, so only the text tells them apart.
    EXPECT_EQ(0, store.GetControllerName(3, &out));
    EXPECT_EQ("", out);
    EXPECT_EQ(1, store.GetControllerName(6, &out));  // read as it stands, whatever the id

    store.SetControllerName(2, "二号厅");
    // Controller 4 has no element in the file yet, so this call has to add one, while the call
    // above only changes an attribute.
    store.SetControllerName(4, "Hall D");
    EXPECT_EQ(1, store.GetControllerName(4, &out));
    EXPECT_EQ("Hall D", out);

    const auto doc = ReadBack();
    // A new controller is appended as the last child of ROOT, behind the matrix lists, and not
    // next to the other controllers.
    const TiXmlElement* added = doc->FirstChildElement("ROOT")->LastChild()->ToElement();
    ASSERT_NE(nullptr, added);
    EXPECT_STREQ("Controller", added->Value());
    EXPECT_STREQ("4", added->FirstAttribute()->Value());
    EXPECT_STREQ("name", added->FirstAttribute()->Next()->Name());
    // The new element comes with its empty list of sources, which the rename of channel 9 at the
    // end of this test goes into.
    EXPECT_NE(nullptr, added->FirstChildElement("SignalSourceListName"));

    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    EXPECT_EQ(1, reloaded.GetControllerName(2, &out));
    EXPECT_EQ("二号厅", out);
    // The renamed controller's source names are untouched.
    EXPECT_EQ(QStringLiteral("SignalSource9"), Name(reloaded, 2, 2, 9));

    // The new controller's list takes renames like any other.
    reloaded.SetSourceName(4, 9, 0, "D9");
    CSignalSourceStore third;
    ASSERT_EQ(1, third.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("D9"), Name(third, 4, 0, 9));
}

TEST_F(sourcenames, DocumentWithoutRootStillGivesEveryDefault)
{
    // The file is well-formed, so the load counts as successful although its root is not ROOT and
    // no name can be taken from it.
    ASSERT_EQ(1, LoadText("<?xml version=\"1.0\" ?><names />"));
    EXPECT_EQ(QStringLiteral("Fuente12"), Name(store, 1, 3, 12));
    EXPECT_EQ(288u, store.GetMixOutputs(8).size());
    EXPECT_EQ(128u, store.GetLeftArray(3).size());
    std::string out = "untouched";
    // Without a ROOT the call answers as it does before a load: 0, with the text left alone.
    EXPECT_EQ(0, store.GetControllerName(1, &out));
    EXPECT_EQ("untouched", out);
}

// A change of controller loads the same file again: whatever changed since, on disk or in
// memory, the names come out as the file gives them.
TEST_F(sourcenames, ALoadAgainGivesTheFilesNamesWhateverChangedSince)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    EXPECT_EQ(1, store.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("电脑 1"), Name(store, 1, 0, 1));
    EXPECT_EQ(QStringLiteral("上半屏"), ModeName(store, 1, 3, 2, 0));

    // Another program rewrote the file, to the same size.
    QByteArray edited(kInstalled);
    edited.replace("电脑 1", "电脑 2");
    // Guards the point of this step: with equal sizes, a reload that went by the file's size would
    // miss the change.
    ASSERT_EQ(QByteArray(kInstalled).size(), edited.size());
    ASSERT_EQ(1, LoadText(edited));
    EXPECT_EQ(QStringLiteral("电脑 2"), Name(store, 1, 0, 1));

    // A file of another root takes no name: it is refused, and memory keeps what the file gives.
    ASSERT_EQ(1, LoadText("<?xml version=\"1.0\" ?><names />"));
    tagMatrixArrayChannel record;
    SetFixedText(record.Name, QStringLiteral("for now"));
    // Memory must not take the record when the file cannot: channel 7 keeps "Left 7" before the
    // reload as well as after it.
    EXPECT_EQ(store.SetLeftArrayChannel(0, 7, record), XmlStoreValueFault::OtherRoot);
    EXPECT_EQ(QStringLiteral("Left 7"), FixedText(store.GetLeftArray(0).at(7).Name));
    EXPECT_EQ(1, store.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("Left 7"), FixedText(store.GetLeftArray(0).at(7).Name));
}

TEST_F(sourcenames, MissingFileLeavesEverythingAsItWas)
{
    // Never loaded: every input under its default name, so that each is listed and can be named.
    EXPECT_EQ(0, store.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("信号源1"), Name(store, 1, 0, 1));
    EXPECT_FALSE(store.GetMixInputs(1).empty());
    EXPECT_FALSE(store.GetLeftArray(0).empty());
    EXPECT_FALSE(store.IsNamesFileDamaged());

    // A later failed load keeps what the last good one gave.
    ASSERT_EQ(1, LoadText(kInstalled));
    ASSERT_TRUE(QDir(folder.Path()).remove(kNamesFile));
    // The same failure after a good load must not fall back to defaults, so "电脑 1" from the
    // deleted file is still there.
    EXPECT_EQ(0, store.LoadSourceNames(NamesPath()));
    EXPECT_EQ(QStringLiteral("电脑 1"), Name(store, 1, 0, 1));
}

TEST_F(sourcenames, DamagedFileIsKeptByteIdentical)
{
    ASSERT_EQ(1, LoadText(kInstalled));
    // Three kinds of damage: a text cut off after 700 bytes, a closing tag that does not match,
    // and a complete document with stray bytes behind it. The length 3 is given because the stray
    // bytes begin with a zero, which would otherwise end the string at once.
    const QByteArray damaged[] = {
        // cut off in the middle of a write
        QByteArray(kInstalled).left(700),
        "<ROOT><Controller id=\"1\"><SignalSourceListName></Controller></ROOT>",
        QByteArray("<ROOT><Controller id=\"1\" name=\"A\" /></ROOT>") + QByteArray("\0\x01\x02", 3),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        // Read anew in each round, because the renames below change memory: it is "电脑 1" in the
        // first round and "edited" in the later ones.
        const QString inUse = Name(store, 1, 0, 1);
        EXPECT_EQ(0, LoadText(bytes));
        EXPECT_TRUE(store.IsNamesFileDamaged());
        // The names in use stay.
        EXPECT_EQ(inUse, Name(store, 1, 0, 1));
        EXPECT_EQ(QStringLiteral("上半屏"), ModeName(store, 1, 3, 2, 0));

        store.SetSourceName(1, 1, 0, "edited");
        // Renames mode 2 of channel 1, so the check of channel 3's mode 2 above still holds in the
        // next round.
        store.SetSourceName(1, 1, 2, "edited mode");
        store.SetControllerName(1, "edited");
        store.SetControllerName(3, "added");
        // Four setters have run by now, and none of them may touch the file: saving over it would
        // destroy what could still be recovered by hand.
        EXPECT_EQ(bytes, folder.Read(kNamesFile));
        EXPECT_EQ(QStringLiteral("edited"), Name(store, 1, 0, 1));  // the session still works in memory
    }
    const QStringList logs = QDir(folder.Path() + "Log").entryList(QDir::Files);
    ASSERT_FALSE(logs.isEmpty());
    EXPECT_TRUE(folder.Read("Log/" + logs.first()).contains("SpM_Name.xml"));

    // Repaired: saving works again.
    ASSERT_EQ(1, LoadText(kInstalled));
    // The repaired text has no controller 3 and the earlier attempts to add it were not written,
    // so finding "added" in the reloaded store proves that this call saved.
    store.SetControllerName(3, "added");
    std::string out;
    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadSourceNames(NamesPath()));
    EXPECT_EQ(1, reloaded.GetControllerName(3, &out));
    EXPECT_EQ("added", out);
}

}  // namespace
