// The interface language: the language file named by the settings, the language told by that
// file's name, the string tables of the languages and their fonts, and the texts of
// Languages\Interface.ini.
#include "LanguageFixture.h"

#include "app/FixedText.h"
#include "app/Log.h"
#include "app/StringTable.h"
#include "app/TessalyApp.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using languagetest::ScopedLanguageState;
using testsupport::TempFolder;

namespace {

// A program folder of its own with its own log.
class language : public ::testing::Test {
protected:
    // The old log folder is saved in the initialiser list, before the body points the log at the
    // test's own folder. The profile cache is dropped so that settings read by an earlier test do
    // not answer for files written here.
    language() : m_appDir(m_folder.Path()), m_savedLogDir(*GetLogDir())
    {
        SetLogDir(m_folder.File("Log"));
        platform::DropProfileCache();
    }
    // GetLogDir returns a pointer to the stored path, so assigning through it restores the folder.
    // This runs before the members are destroyed, so the log no longer points at the temporary
    // folder when that goes.
    ~language() override { *GetLogDir() = m_savedLogDir; }

    void WriteSetting(const QByteArray& text) { ASSERT_TRUE(m_folder.Write("Controllers/Config/setting.ini", text)); }

    // Joins the log files of the folder, so a check does not depend on the name of the file a
    // message went to.
    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(m_folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(m_folder.Read("Log/" + file));
        return text;
    }

    // Declared first because m_appDir is built from its path. Members are destroyed in reverse
    // order, so the folder also outlasts the setting that points to it.
    TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir;
    QString m_savedLogDir;
    ScopedLanguageState m_language;
};

}  // namespace

TEST_F(language, TheSettingNamesTheLanguageFile)
{
    struct Case {
        const char* setting;  // null: no setting.ini
        const char* file;     // below the program folder's Languages folder
        int index;
        const char* name;
        int velmora;
    };
    // Section and key are found in either case, but the value is compared exactly: "english"
    // becomes the file name as written and counts as unknown, with index 0 and the name UNK.
    // Blanks around the value are dropped. Without a file the language is Chinese, whereas an
    // empty value gives the file ".ini" and an unknown language.
    const Case cases[] = {
        {nullptr, "Chinese.ini", 0, "Simplified Chinese", 0},
        {"[SoftWare]\nLanguage =  English \nVelmoraMode=1\n", "English.ini", 2, "English", 1},
        {"[SoftWare]\nLanguage=ChineseT\n", "ChineseT.ini", 1, "Traditional Chinese", 0},
        {"[software]\nlanguage=Spanish\n", "Spanish.ini", 3, "Spanish", 0},
        {"[SoftWare]\nLanguage=Korean\n", "Korean.ini", 4, "Korean", 0},
        {"[SoftWare]\nLanguage=Russian\n", "Russian.ini", 5, "Russian", 0},
        {"[SoftWare]\nLanguage=French\n", "French.ini", 0, "UNK", 0},
        {"[SoftWare]\nLanguage=english\n", "english.ini", 0, "UNK", 0},
        {"[SoftWare]\nLanguage=\n", ".ini", 0, "UNK", 0},
    };
    for (const Case& c : cases) {
        if (c.setting)
            WriteSetting(c.setting);
        else
            QFile::remove(m_folder.File("Controllers/Config/setting.ini"));
        // 7 is a value that no case expects. Where the setting is absent, the 0 below therefore
        // has to come from LoadLanguageSetting and cannot be left over from the case before.
        theApp.m_bVelmoraMode = 7;
        theApp.LoadLanguageSetting();
        EXPECT_EQ(theApp.g_strAppDir + "Languages\\" + c.file, g_strLanguageFile) << c.file;
        EXPECT_EQ(c.index, GetLanguageIndex()) << c.file;
        EXPECT_EQ(QString(c.name), GetLanguageName()) << c.file;
        EXPECT_EQ(c.velmora, theApp.m_bVelmoraMode) << c.file;
    }
}

TEST_F(language, OnlyTheFileNameTellsTheLanguage)
{
    // Program folders whose paths name a language; only the language file's own name counts.
    struct Case {
        const char* folder;
        const char* language;
        int index;
        const char* name;
    };
    // In each case the folder names a different language from the setting, so a search through the
    // whole path would find the wrong one. ChineseT is also the harder name, as it begins with
    // Chinese.
    const Case cases[] = {
        {"English", "Chinese", 0, "Simplified Chinese"},
        {"Spanish/English", "ChineseT", 1, "Traditional Chinese"},
        {"ChineseT", "Korean", 4, "Korean"},
        {"Russian", "English", 2, "English"},
    };
    for (const Case& c : cases) {
        const QString folder = m_folder.File(c.folder) + "/";
        ASSERT_TRUE(m_folder.Write(QString(c.folder) + "/Controllers/Config/setting.ini",
                                   QByteArray("[SoftWare]\nLanguage=") + c.language + "\n"));
        // Points the program at the folder of this case and puts the former one back at the end of
        // the pass.
        testsupport::ScopedAppDir dir(folder);
        theApp.LoadLanguageSetting();
        EXPECT_EQ(c.index, GetLanguageIndex()) << c.folder;
        EXPECT_EQ(QString(c.name), GetLanguageName()) << c.folder;
    }
}

TEST_F(language, SelectingALanguageKeepsTheFolderOfTheFile)
{
    // The path mixes slashes and ends in a backslash, the separator the program puts before the
    // file name. Just the part behind it may be replaced.
    const QString folder = QStringLiteral("/srv/wall/Languages\\");
    const char* const files[] = {"Chinese.ini", "ChineseT.ini", "English.ini", "Spanish.ini", "Korean.ini", "Russian.ini"};
    for (int index = 0; index < 6; ++index) {
        // Starting again from Korean.ini shows that the folder is taken from the present path and
        // that the result does not rest on the pass before.
        g_strLanguageFile = folder + "Korean.ini";
        SelectLanguageFile(index);
        EXPECT_EQ(folder + files[index], g_strLanguageFile);
        EXPECT_EQ(index, GetLanguageIndex());
    }
    // These indexes lie outside 0 to 5 and change nothing, so the file from the last pass of the
    // loop above, Russian.ini, stays.
    for (const int index : {7, -1, 6}) {
        SelectLanguageFile(index);
        EXPECT_EQ(folder + "Russian.ini", g_strLanguageFile) << index;
    }
    // Before the settings were read, the program's Languages folder.
    g_strLanguageFile.clear();
    // An empty file name counts as Simplified Chinese and does not lead to an error.
    EXPECT_EQ(0, GetLanguageIndex());
    SelectLanguageFile(2);
    EXPECT_EQ(theApp.g_strAppDir + "Languages\\English.ini", g_strLanguageFile);
}

TEST_F(language, EachLanguageSetsItsInterfaceFont)
{
    struct Case {
        int index;
        const char* face;  // empty: no face chosen
        int height;
        bool fontObject;
    };
    // Russian (5) is the one language that creates a font object. The indexes 9 and -1 belong to
    // no language and leave the face empty and the height 0.
    const Case cases[] = {
        {0, "宋体", 16, false},          {1, "宋体", 16, false}, {2, "Times New Roman", 18, false},
        {3, "Times New Roman", 18, false}, {4, "宋体", 16, false}, {5, "Times New Roman", 16, true},
        {9, "", 0, false},               {-1, "", 0, false},
    };
    const QFont menuBefore = GetMenuFont();
    for (const Case& c : cases) {
        theApp.ApplyLanguage(5, 1);  // leaves a font object behind that the next language must drop
        // ApplyLanguage(5, 1) has just changed the menus' font as well. It is put back so that the
        // check at the end sees what the language under test does to it.
        SetMenuFont(menuBefore);
        theApp.ApplyLanguage(c.index, 0);
        EXPECT_EQ(QString::fromUtf8(c.face), g_lfInterface.lfFaceName) << c.index;
        EXPECT_EQ(c.height, g_lfInterface.lfHeight) << c.index;
        EXPECT_EQ(c.fontObject, g_fontInterface.has_value()) << c.index;
        const QFont bars = GetBarsRegularFont();
        if (c.height > 0) {
            EXPECT_EQ(QString::fromUtf8(c.face), bars.family()) << c.index;
            EXPECT_EQ(c.height, bars.pixelSize()) << c.index;
        } else {
            // With no face chosen the bars use the family of the application's default font.
            EXPECT_EQ(QFont().family(), bars.family()) << c.index;
        }
        if (c.fontObject) {
            EXPECT_EQ("Times New Roman", g_fontInterface->family());
            EXPECT_EQ("Times New Roman", GetMenuFont().family());
            EXPECT_EQ(16, GetMenuFont().pixelSize());
        } else {
            EXPECT_EQ(menuBefore, GetMenuFont()) << c.index << ": only Russian sets the menus' font";
        }
    }
}

TEST_F(language, ALanguageWithoutATableKeepsTheTextsInUse)
{
    // The file holds 1103 but not 1104, so one text shows the chosen table and the other the
    // fall-back to the program's own.
    ASSERT_TRUE(m_folder.Write("Languages/strings/English.txt", "1103=Connect\n"));
    // Slot 0 gets the program's own texts by hand. The loading below fills slot 2 from the file
    // and leaves 1, 3, 4 and 5 empty.
    theApp.m_hLangModule[0] = CStringTable::Program();
    theApp.LoadLanguageModules();
    EXPECT_NE(nullptr, theApp.m_hLangModule[2]);
    for (const int index : {1, 3, 4, 5})
        EXPECT_EQ(nullptr, theApp.m_hLangModule[index]) << index;

    struct Step {
        int language;
        const char* connect;     // 1103, which the English table has
        const char* disconnect;  // 1104, which it lacks
    };
    // The order of the steps is the test. A language without a table keeps what was in use, so 1
    // shows "Connect" after English, while 4 shows the program's own text after 0. The last step
    // checks that English can still be chosen afterwards.
    const Step steps[] = {
        {2, "Connect", "断开"},
        {1, "Connect", "断开"},  // no Traditional Chinese table: the English one stays
        {0, "连接", "断开"},
        {4, "连接", "断开"},
        {2, "Connect", "断开"},
    };
    for (const Step& s : steps) {
        theApp.ApplyLanguage(s.language, 0);
        EXPECT_EQ(QString::fromUtf8(s.connect), LoadResourceString(1103)) << s.language;
        EXPECT_EQ(QString::fromUtf8(s.disconnect), LoadResourceString(1104)) << s.language;
    }
    // An id that no table knows gives an empty string.
    EXPECT_EQ(QString(), LoadResourceString(4242));
}

TEST_F(language, LoadLanguageStringReadsTheChosenLanguage)
{
    QString longText(2000, QChar('x'));
    // The text is cut at 1023 UTF-16 units. The pair fills positions 1022 and 1023, so that cut
    // would keep its first half alone. It is dropped whole and 1022 units remain.
    longText[1022] = QChar(0xD83D);  // a pair across the cut stays whole or goes whole
    longText[1023] = QChar(0xDE00);
    ASSERT_TRUE(m_folder.Write("Languages/strings/English.txt", "1103=Connect\n9000=" + longText.toUtf8() + "\n"));
    theApp.m_hLangModule[0] = CStringTable::Program();
    theApp.LoadLanguageModules();

    QString text;
    SetLanguageResourceHandle(2);
    EXPECT_TRUE(LoadLanguageString(text, 1103));
    EXPECT_EQ("Connect", text);
    EXPECT_TRUE(LoadLanguageString(text, 1168));
    EXPECT_EQ("用户管理", text) << "an id the table lacks comes from the program's own";
    EXPECT_TRUE(LoadLanguageString(text, 9000));
    EXPECT_EQ(longText.left(1022), text);
    // A failed call must leave the caller's text as it was, which a known word in it makes
    // visible.
    text = "kept";
    EXPECT_FALSE(LoadLanguageString(text, 4242));
    EXPECT_EQ("kept", text);

    // A language without a table, and no language at all, read the program's own.
    for (const int language : {4, -1, 6}) {
        SetLanguageResourceHandle(language);
        EXPECT_TRUE(LoadLanguageString(text, 1103)) << language;
        EXPECT_EQ("连接", text) << language;
    }
}

TEST_F(language, TableFilesAreReadAsWritten)
{
    CStringTable table;
    ASSERT_TRUE(table.Load(testsupport::Fixture("app/fixtures/strings/Sample.txt")));
    struct Entry {
        uint id;
        const char* text;  // null: not in the table
    };
    // Id 70000 would become 4464 if it were cut to 16 bits, as 70000 - 65536 = 4464, so that id is
    // asked for and must be absent.
    const Entry entries[] = {
        {1103, "Connect"},                                    // the first entry of an id holds
        {1104, " Disconnect "},                               // blanks around the id go, the text keeps its own
        {1105, "Line one\nline two\ttab \\ back\\slash"},    // escapes; another backslash stays
        {1106, "a=b"},                                        // the first "=" splits
        {1107, ""},                                           // an empty text is a text
        {1108, "last line without an end"},
        {0, nullptr},
        {4464, nullptr},  // 70000 does not wrap into an id
    };
    for (const Entry& e : entries) {
        const QString* text = table.Find(e.id);
        if (!e.text) {
            EXPECT_EQ(nullptr, text) << e.id;
            continue;
        }
        ASSERT_NE(nullptr, text) << e.id;
        EXPECT_EQ(QString::fromUtf8(e.text), *text) << e.id;
    }
    // The six are the entries with a text in the list above. The empty text of 1107 counts, and a
    // second entry for 1103 does not.
    EXPECT_EQ(6, table.Count());
    // Lines that cannot be used are reported together, as a number and the position of the first,
    // and do not stop the others from being read.
    EXPECT_TRUE(LogText().contains("4 line(s)")) << LogText().toStdString();
    EXPECT_TRUE(LogText().contains("the first is line 10")) << LogText().toStdString();
}

TEST_F(language, DamagedTablesAreNotUsed)
{
    // The bytes C0 and C1 never occur in valid UTF-8. They stand in the second line, so the good
    // first line shows that the table is refused as a whole.
    ASSERT_TRUE(m_folder.Write("Languages/strings/English.txt", "1103=Connect\n1104=\xC0\xC1 broken\n"));
    // A folder of that name exists but cannot be read as a file. Unlike a file that is absent,
    // this is reported in the log.
    ASSERT_TRUE(QDir().mkpath(m_folder.File("Languages/strings/Korean.txt")));  // a folder in its place
    theApp.LoadLanguageModules();
    EXPECT_EQ(nullptr, theApp.m_hLangModule[2]) << "half a table is no table";
    EXPECT_EQ(nullptr, theApp.m_hLangModule[4]);
    EXPECT_TRUE(LogText().contains("English.txt is not UTF-8 text")) << LogText().toStdString();
    EXPECT_TRUE(LogText().contains("Korean.txt cannot be read")) << LogText().toStdString();
    EXPECT_FALSE(LogText().contains("Spanish.txt")) << "a language without a file is ordinary";
}

TEST_F(language, NothingIsReadFromTheCurrentDirectory)
{
    // This folder has the same layout as the program folder, so a relative path would find both
    // files. The test's own program folder has neither.
    TempFolder elsewhere;
    ASSERT_TRUE(elsewhere.Write("Languages/strings/English.txt", "1103=Connect\n"));
    ASSERT_TRUE(elsewhere.Write("Languages/Interface.ini", "[ADVPASSWORD]\nKEYWORD=planted\n"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.Path()));
    theApp.LoadLanguageModules();
    theApp.LoadInterfaceTexts();
    // The current directory belongs to the whole process, so it is put back before the checks,
    // right after the two loads.
    QDir::setCurrent(before);
    EXPECT_EQ(nullptr, theApp.m_hLangModule[2]);
    EXPECT_EQ(QString(), FixedText(theApp.m_szAdvPassword));
}

TEST_F(language, ShippedTablesTranslateEveryTextOfTheProgram)
{
    const std::shared_ptr<const CStringTable> own = CStringTable::Program();
    ASSERT_GT(own->Count(), 0);
    ASSERT_NE(nullptr, own->Find(1168));
    EXPECT_EQ("用户管理", *own->Find(1168));
    // Reads the tables from the source tree, so the files that are shipped are tested and not
    // copies made for the test.
    const QString folder = QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/Languages/strings/");
    for (const int index : {1, 2}) {
        CStringTable table;
        const QString file = LanguageTableFileName(index);
        ASSERT_TRUE(table.Load(folder + file)) << file.toStdString();
        for (const uint id : own->Ids()) {
            // An id the program holds empty (a screen protocol that does not exist) may stay empty.
            const QString* text = table.Find(id);
            EXPECT_TRUE(text && (!text->isEmpty() || own->Find(id)->isEmpty())) << file.toStdString() << " lacks " << id;
        }
        // Equal lists work in both directions: the loop above finds ids that are absent from the
        // table, this finds ids left over after a text was dropped from the program.
        EXPECT_EQ(own->Ids(), table.Ids()) << file.toStdString() << " holds ids the program does not know";
    }
    // Tables with unusable lines would leave a message here, even if every id was found.
    EXPECT_FALSE(LogText().contains("String table")) << LogText().toStdString();
}

TEST_F(language, InterfaceTextsOfTheFourControllers)
{
    // Both texts are longer than their places: 300 characters where 259 fit, and 1100 where 1023
    // fit.
    const QString longText(300, QChar('w'));
    const QString veryLong(1100, QChar('d'));
    // The sections 1 to 4 are the controllers and the last number of a key is the place, both
    // counted from 1, while the arrays count from 0. So 2_2_4 in section 4 goes to [3][3] and
    // 2_2_68 to [3][67]. Place 69 and section 5 lie outside and are passed over.
    const QString ini = "[SoftVersonOwner]\nChinese=某公司\nEnglish=Owner Ltd\n"
                        "[SoftVersonVer]\nChineseT=版本 2\n"
                        "[SoftVersonDescription]\nSpanish="
                        + veryLong
                        + "\n"
                          "[1]\n2_2_1=北墙\n2_2_2="
                        + longText
                        + "\n"
                          "[4]\n2_2_4=West\n2_2_68=last\n2_2_69=beyond\n"
                          "[5]\n2_2_1=no place\n";
    // With its mark, as an installation's file carrying Chinese texts has it.
    ASSERT_TRUE(m_folder.Write("Languages/Interface.ini", "\xEF\xBB\xBF" + ini.toUtf8()));
    // Texts of a file read before are replaced, not left over.
    SetFixedText(theApp.m_szInterfaceTexts[2][0], "stale");
    // The two old texts cover different gaps: the file has no section 3 at all, and its
    // SoftVersonVer section has a ChineseT text but no Chinese one. Both places must come out
    // empty.
    SetFixedText(theApp.m_szVersionText[0], "stale");

    theApp.LoadInterfaceTexts();
    // The index is that of the language: Chinese is 0, ChineseT 1, English 2 and Spanish 3. A
    // language without a key stays empty and does not borrow the text of another.
    EXPECT_EQ("某公司", FixedText(theApp.m_szVersionOwner[0]));
    EXPECT_EQ("", FixedText(theApp.m_szVersionOwner[1]));
    EXPECT_EQ("Owner Ltd", FixedText(theApp.m_szVersionOwner[2]));
    EXPECT_EQ("版本 2", FixedText(theApp.m_szVersionText[1]));
    EXPECT_EQ("", FixedText(theApp.m_szVersionText[0]));
    EXPECT_EQ(veryLong.left(1023), FixedText(theApp.m_szVersionDescription[3]));
    EXPECT_EQ("北墙", FixedText(theApp.m_szInterfaceTexts[0][0]));
    EXPECT_EQ(longText.left(259), FixedText(theApp.m_szInterfaceTexts[0][1]));
    EXPECT_EQ("", FixedText(theApp.m_szInterfaceTexts[2][0]));
    EXPECT_EQ("West", FixedText(theApp.m_szInterfaceTexts[3][3]));
    EXPECT_EQ("last", FixedText(theApp.m_szInterfaceTexts[3][67]));
}

TEST_F(language, TheAdvancedPasswordHasNoBuiltInValue)
{
    struct Case {
        const char* ini;  // null: no Interface.ini
        const char* typed;
        bool accepted;
    };
    // Without a keyword nothing is accepted, not even an empty input that would equal it. A
    // keyword of blanks counts as empty, because blanks around a value are dropped on reading.
    // What is typed is not trimmed and has to match in case and length.
    const Case cases[] = {
        {nullptr, "", false},
        {nullptr, "anything", false},
        {"[ADVPASSWORD]\n", "", false},
        {"[ADVPASSWORD]\nKEYWORD=\n", "", false},
        {"[ADVPASSWORD]\nKEYWORD=  \n", "", false},
        {"[ADVPASSWORD]\nKEYWORD=Secret7\n", "Secret7", true},
        {"[ADVPASSWORD]\nKEYWORD=Secret7\n", "secret7", false},
        {"[ADVPASSWORD]\nKEYWORD=Secret7\n", "Secret7 ", false},
        {"[ADVPASSWORD]\nKEYWORD=Secret7\n", "", false},
    };
    for (const Case& c : cases) {
        if (c.ini)
            ASSERT_TRUE(m_folder.Write("Languages/Interface.ini", c.ini));
        else
            QFile::remove(m_folder.File("Languages/Interface.ini"));
        // Loads the texts anew for each case, so a keyword from the case before must not remain in
        // force.
        theApp.LoadInterfaceTexts();
        EXPECT_EQ(c.accepted, theApp.CheckAdvPassword(QString::fromUtf8(c.typed)))
            << (c.ini ? c.ini : "(no file)") << " typed '" << c.typed << "'";
    }
}
