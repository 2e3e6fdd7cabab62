/*
 * Checks the names that CSignalSourceStore keeps for windows, output channels and cameras, and how
 * renames get back to disk. Window names live in a GBK profile file and channel names in a UTF-8
 * XML file, both placed in a scratch folder that stands in for the application folder. A test
 * usually writes a file, loads it, changes names through the store, then compares memory, the file
 * and a second store that loads the result. Panels and walls count from 0 in the store and from 1
 * in the files. The ANSI code page and the profile cache are global, so the fixture sets or clears
 * them around the tests.
 */
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace {

// Relative to the scratch folder. WinNamePath and ChannelPath must lead to these same two files,
// or the store would not see what a test writes.
const char kWinNameFile[] = "Controllers/2/Config/WinName.txt";
const char kChannelFile[] = "Controllers/2/Config/OuputChannl.xml";

// Window names as an installation on a Chinese system has them (GBK): panel 1 names windows 1,
// 3 and 5 and still carries a stale fourth section above its count; panel 2 names window 3 too
// and has one name left empty.
const char16_t kWinNames[] =
    u"[Panel_1_WinNameList]\r\n"
    u"WinCount=3\r\n"
    u"\r\n"
    u"[Panel_1_win_1]\r\n"
    u"WinId=1\r\n"
    u"WinName=会议室 大屏\r\n"
    u"\r\n"
    u"[Panel_1_win_2]\r\n"
    u"WinId=3\r\n"
    u"WinName=监控 3\r\n"
    u"\r\n"
    u"[Panel_1_win_3]\r\n"
    u"WinId=5\r\n"
    u"WinName=演播室\r\n"
    u"\r\n"
    u"[Panel_1_win_4]\r\n"
    u"WinId=9\r\n"
    u"WinName=above the count\r\n"
    u"\r\n"
    u"[Panel_2_WinNameList]\r\n"
    u"WinCount=2\r\n"
    u"\r\n"
    u"[Panel_2_win_1]\r\n"
    u"WinId=3\r\n"
    u"WinName=二号墙 3\r\n"
    u"\r\n"
    u"[Panel_2_win_2]\r\n"
    u"WinId=207\r\n"
    u"WinName=\r\n";

// Covers a repeated id, elements without an id, a channel without text, a screen number above the
// four walls, and two screen elements that share the id 3.
const char kChannels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<ROOT>\r\n"
    "    <screen id=\"1\">\r\n"
    "        <channel id=\"1\">左上屏</channel>\r\n"
    "        <channel id=\"2\" />\r\n"
    "        <channel id=\"1\">duplicate of one</channel>\r\n"
    "        <channel>no id</channel>\r\n"
    "        <channel id=\"4\">Four</channel>\r\n"
    "    </screen>\r\n"
    "    <screen id=\"5\"><channel id=\"1\">fifth wall</channel></screen>\r\n"
    "    <screen><channel id=\"1\">no wall</channel></screen>\r\n"
    "    <screen id=\"3\"><channel id=\"12\">C-12</channel></screen>\r\n"
    "    <screen id=\"3\"><channel id=\"12\">later C-12</channel><channel id=\"13\">C-13</channel></screen>\r\n"
    "</ROOT>\r\n";

QString Window(const CSignalSourceStore& store, int window, int* panel = nullptr)
{
    tagWindowName entry;
    // The panel passed is 0 throughout because the lookup goes by window number; the panel that
    // holds the entry comes back in nPanel. On a miss the caller's panel variable keeps its
    // earlier value.
    if (!store.FindWindowName(0, window, &entry))
        return QStringLiteral("<none>");
    if (panel)
        *panel = entry.nPanel;
    EXPECT_EQ(window, entry.nWindow);
    return entry.strName;
}

QString Channel(const CSignalSourceStore& store, int wall, int channel)
{
    tagNameSet names;
    if (!store.GetWallChannelRecord(wall, channel, &names))
        return QStringLiteral("<none>");
    // Expects one text in all languages, which holds for names loaded from the file or set through
    // SetAll. A record whose languages differ has to be read with GetWallChannelRecord directly.
    for (int language = 1; language < kNameLanguageCount; ++language)
        EXPECT_EQ(names.Text(0), names.Text(language));
    return names.Text(0);
}

tagNameSet Names(const QString& first)
{
    tagNameSet names;
    names.SetAll(first);
    return names;
}

// Gives each test a fresh store over its own application folder, with GBK as the ANSI code page.
class winnames : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        m_savedCodePage = platform::AnsiCodePageName();
        // Has to be in force before a test loads names, since the window name file is GBK and
        // would otherwise be decoded with whatever page the machine uses.
        ASSERT_TRUE(platform::SetAnsiCodePage("GBK"));
    }
    void TearDown() override
    {
        platform::SetAnsiCodePage(m_savedCodePage);
        // Profile content is cached beyond a single test, so entries for this folder are dropped
        // before the next test starts.
        platform::DropProfileCache();
    }

    // The paths the way the loaders build them for controller 2.
    QString WinNamePath() const { return theApp.g_strAppDir + "Controllers/2/Config/WinName.txt"; }
    // Joins backslashes onto a path with forward ones, so the channel tests also show that such a
    // mixed path reaches the file written under kChannelFile.
    QString ChannelPath() const { return theApp.g_strAppDir + "Controllers\\2\\" + "Config\\OuputChannl.xml"; }

    void LoadWinNames(const char16_t* text)
    {
        // The bytes on disk are GBK, as the loader expects them. If the write fails, only this
        // helper returns and the store keeps what it held.
        ASSERT_TRUE(folder.Write(kWinNameFile, QByteArray::fromStdString(
                                                   platform::EncodeText(QString::fromUtf16(text), "GBK"))));
        store.LoadWindowNames(WinNamePath());
    }

    // Reads the profile directly, past the store. The panel counts from 1 as in the file, so
    // Key(2, ...) belongs to the store's panel 1; k = 0 selects the section with the count and a
    // higher k the section of that window entry.
    QString Key(int panel, int k, const char* key) const
    {
        const QString section = k ? QStringLiteral("Panel_%1_win_%2").arg(panel).arg(k)
                                  : QStringLiteral("Panel_%1_WinNameList").arg(panel);
        return platform::GetPrivateProfileString(section, QLatin1String(key), QStringLiteral("<absent>"),
                                                 WinNamePath());
    }

    // Uses one text for all languages and passes on the store's result: 1 when the name was taken,
    // 0 when it was refused.
    int SetChannel(int wall, int channel, const QString& name)
    {
        const tagNameSet names = Names(name);
        return store.SetWallChannelName(wall, channel, &names);
    }

    // Parses the file independently of the store. The caller owns the document and must keep it as
    // long as it uses elements from it.
    std::unique_ptr<TiXmlDocument> ReadChannels() const
    {
        auto doc = std::make_unique<TiXmlDocument>();
        const QByteArray bytes = folder.Read(kChannelFile);
        doc->Parse(bytes.constData());
        EXPECT_FALSE(doc->Error()) << bytes.constData();
        return doc;
    }

    // "id=text" of each channel element of each screen element, in file order.
    std::vector<std::string> FileChannels() const
    {
        std::vector<std::string> out;
        const auto doc = ReadChannels();
        const TiXmlElement* root = doc->FirstChildElement("ROOT");
        // A file without a ROOT element starts the loop with a null pointer and gives an empty
        // list.
        for (const TiXmlElement* s = root ? root->FirstChildElement("screen") : nullptr; s;
             s = s->NextSiblingElement("screen")) {
            const char* wall = s->Attribute("id");
            for (const TiXmlElement* c = s->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel")) {
                const char* id = c->Attribute("id");
                // A missing id is shown as a dash and missing text as nothing: the second channel
                // of screen 1 becomes 1/2= and the one without an id 1/-=no id.
                out.push_back(std::string(wall ? wall : "-") + "/" + (id ? id : "-") + "=" +
                              (c->GetText() ? c->GetText() : ""));
            }
        }
        return out;
    }

    // appDir is built from the folder's path, so folder has to be declared before it.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CSignalSourceStore store;
    QByteArray m_savedCodePage;
};

TEST_F(winnames, LoadsNamesOfEveryPanelFromGbkFile)
{
    LoadWinNames(kWinNames);
    int panel = -1;
    EXPECT_EQ(QStringLiteral("会议室 大屏"), Window(store, 1, &panel));
    // Section Panel_1 of the file is panel 0 in the store.
    EXPECT_EQ(0, panel);
    EXPECT_EQ(QStringLiteral("演播室"), Window(store, 5, &panel));
    EXPECT_EQ(0, panel);
    // Window 3 is named on both panels: the later panel's entry holds.
    EXPECT_EQ(QStringLiteral("二号墙 3"), Window(store, 3, &panel));
    EXPECT_EQ(1, panel);
    // An empty name names nothing; a section above the count is not read.
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 207));
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 9));

    // The panel argument is not compared: window numbers carry their group.
    tagWindowName entry;
    // Window 5 belongs to panel 0 but is found when panel 3 is asked for.
    EXPECT_EQ(1, store.FindWindowName(3, 5, &entry));
    EXPECT_EQ(0, store.FindWindowName(0, 2, &entry));

    // A reload starts from nothing.
    LoadWinNames(u"[Panel_4_WinNameList]\r\nWinCount=1\r\n[Panel_4_win_1]\r\nWinId=600\r\nWinName=D\r\n");
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 1));
    EXPECT_EQ(QStringLiteral("D"), Window(store, 600, &panel));
    // The number comes from the section name, so Panel_4 gives 3 even though it is the only panel
    // in the file.
    EXPECT_EQ(3, panel);
}

TEST_F(winnames, CountsAndSectionsAsHandEditedFilesHaveThem)
{
    // The huge count places each numbered section of panel 1 below it, so gaps in the numbering
    // must not end the load: section 40000 is still read.
    LoadWinNames(u"[Panel_1_WinNameList]\r\nWinCount=2147483647\r\n"
                 u"[Panel_1_win_1]\r\nWinId=1\r\nWinName=one\r\n"
                 u"[Panel_1_win_40000]\r\nWinId=2\r\nWinName=far\r\n"
                 u"[panel_1_WIN_3]\r\nWinId=3\r\nWinName=spelt otherwise\r\n"
                 u"[Panel_1_win_03]\r\nWinId=4\r\nWinName=not a number the loader asks for\r\n"
                 u"[Panel_1_win_6]\r\nWinName=no id\r\n"
                 u"[Panel_1_win_7]\r\nWinId=6\r\nWinName=seventh section\r\n"
                 u"[Panel_1_win_5]\r\nWinId=6\r\nWinName=fifth section\r\n"
                 u"[Panel_2_WinNameList]\r\nWinCount=-4\r\n"
                 u"[Panel_2_win_1]\r\nWinId=200\r\nWinName=negative count\r\n"
                 u"[Panel_3_win_1]\r\nWinId=400\r\nWinName=no count\r\n");
    EXPECT_EQ(QStringLiteral("one"), Window(store, 1));
    EXPECT_EQ(QStringLiteral("far"), Window(store, 2));
    // Section names match without regard to letter case, but the number has to be written plainly:
    // win_03 is not taken for win_3.
    EXPECT_EQ(QStringLiteral("spelt otherwise"), Window(store, 3));
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 4));
    // A section without WinId counts as window 0.
    EXPECT_EQ(QStringLiteral("no id"), Window(store, 0));
    // Sections are taken by their number, not by their place in the file.
    EXPECT_EQ(QStringLiteral("seventh section"), Window(store, 6));
    // A negative count and a missing one both mean that no section of that panel is read.
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 200));
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 400));
}

TEST_F(winnames, WindowMovedBetweenPanelsLeavesOneEntry)
{
    LoadWinNames(kWinNames);
    const QByteArray before = folder.Read(kWinNameFile);

    // Window 5 of panel 0 is named on panel 1 now.
    store.SetWindowName(1, 5, QStringLiteral("移动的窗口"));
    int panel = -1;
    EXPECT_EQ(QStringLiteral("移动的窗口"), Window(store, 5, &panel));
    EXPECT_EQ(1, panel);

    // Panel 2 lists its windows in ascending number: 3, 5 (the empty 207 was not loaded).
    EXPECT_EQ(QStringLiteral("2"), Key(2, 0, "WinCount"));
    EXPECT_EQ(QStringLiteral("3"), Key(2, 1, "WinId"));
    EXPECT_EQ(QStringLiteral("5"), Key(2, 2, "WinId"));
    EXPECT_EQ(QStringLiteral("移动的窗口"), Key(2, 2, "WinName"));
    // Panel 1 now counts only window 1 (window 3 was already the second panel's); the sections
    // above the count stay in the file as they were and are not read.
    EXPECT_EQ(QStringLiteral("1"), Key(1, 0, "WinCount"));
    EXPECT_EQ(QStringLiteral("1"), Key(1, 1, "WinId"));
    EXPECT_EQ(QStringLiteral("3"), Key(1, 2, "WinId"));
    EXPECT_EQ(QStringLiteral("5"), Key(1, 3, "WinId"));

    // The file stays GBK; untouched lines keep their bytes.
    const QByteArray after = folder.Read(kWinNameFile);
    // Text literals have to be encoded before they can be compared with the raw bytes of the file.
    const auto gbk = [](const QString& text) { return QByteArray::fromStdString(platform::EncodeText(text, "GBK")); };
    EXPECT_TRUE(after.contains(gbk(QStringLiteral("WinName=移动的窗口\r\n"))));
    EXPECT_TRUE(after.contains(gbk(QStringLiteral("[Panel_1_win_3]\r\nWinId=5\r\nWinName=演播室\r\n"))));
    EXPECT_TRUE(after.contains(gbk(QStringLiteral("[Panel_1_win_4]\r\nWinId=9\r\nWinName=above the count\r\n"))));
    EXPECT_NE(before, after);

    // Makes the second store read the file again and not the profile content still in memory.
    platform::DropProfileCache();
    CSignalSourceStore reloaded;
    reloaded.LoadWindowNames(WinNamePath());
    EXPECT_EQ(QStringLiteral("移动的窗口"), Window(reloaded, 5, &panel));
    EXPECT_EQ(1, panel);
    EXPECT_EQ(QStringLiteral("会议室 大屏"), Window(reloaded, 1));
}

TEST_F(winnames, WindowMovedToAnEarlierPanelKeepsItsNameAfterReload)
{
    LoadWinNames(kWinNames);
    // Window 3 was on panel 1 (the second); it is renamed on panel 0. Had the second panel kept
    // listing it, the next load would bring back the old name.
    store.SetWindowName(0, 3, QStringLiteral("回到一号墙"));
    // Window 3 was the only entry loaded for the second panel, since 207 had an empty name, so its
    // count drops to 0.
    EXPECT_EQ(QStringLiteral("0"), Key(2, 0, "WinCount"));
    // Windows 1 and 5 were already on the first panel, and window 3 makes three.
    EXPECT_EQ(QStringLiteral("3"), Key(1, 0, "WinCount"));

    platform::DropProfileCache();
    CSignalSourceStore reloaded;
    reloaded.LoadWindowNames(WinNamePath());
    int panel = -1;
    EXPECT_EQ(QStringLiteral("回到一号墙"), Window(reloaded, 3, &panel));
    EXPECT_EQ(0, panel);
    EXPECT_EQ(QStringLiteral("演播室"), Window(reloaded, 5));
}

TEST_F(winnames, NamingStartsAFileAndRefusesBadNumbers)
{
    // No file yet: the first name creates it.
    store.LoadWindowNames(WinNamePath());
    store.SetWindowName(3, 610, QStringLiteral("Hall D"));
    // The lower number is added second, so finding it in section 1 shows that the entries are
    // written in order of window number.
    store.SetWindowName(3, 605, QString(1100, QLatin1Char('n')));
    EXPECT_EQ(QStringLiteral("2"), Key(4, 0, "WinCount"));
    EXPECT_EQ(QStringLiteral("605"), Key(4, 1, "WinId"));
    // Cut to what the loader reads back, so memory and the next load agree.
    EXPECT_EQ(QString(1023, QLatin1Char('n')), Window(store, 605));
    EXPECT_EQ(1023, Key(4, 1, "WinName").size());

    const QByteArray before = folder.Read(kWinNameFile);
    // Panels run from 0 to 3 and window numbers may not be negative. A refused call must change
    // neither the file, compared byte by byte, nor the names in memory.
    store.SetWindowName(-1, 1, QStringLiteral("x"));
    store.SetWindowName(4, 1, QStringLiteral("x"));
    store.SetWindowName(0, -1, QStringLiteral("x"));
    EXPECT_EQ(before, folder.Read(kWinNameFile));
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, 1));
    EXPECT_EQ(QStringLiteral("<none>"), Window(store, -1));
}

TEST_F(winnames, OutputChannelNamesFirstElementOfANumberWins)
{
    ASSERT_TRUE(folder.Write(kChannelFile, kChannels));
    ASSERT_EQ(1, store.LoadWallChannels(ChannelPath()));
    // Three elements of screen 1 compete here: the first with id 1 wins over the later duplicate,
    // and the one without an id is not taken for channel 1.
    EXPECT_EQ(QStringLiteral("左上屏"), Channel(store, 0, 1));
    EXPECT_EQ(QStringLiteral("Four"), Channel(store, 0, 4));
    EXPECT_EQ(QString(), Channel(store, 0, 2));  // held, with empty names the wall does not draw
    EXPECT_EQ(QStringLiteral("C-12"), Channel(store, 2, 12));
    // The two elements for screen 3 are merged: channel 12 keeps its name from the first, and
    // channel 13 is added from the second.
    EXPECT_EQ(QStringLiteral("C-13"), Channel(store, 2, 13));
    // Wall 1 would be screen 2, which the file does not have, so the channel of the screen without
    // an id has not landed there either.
    EXPECT_EQ(QStringLiteral("<none>"), Channel(store, 1, 1));
    EXPECT_EQ(QStringLiteral("<none>"), Channel(store, 0, 3));

    // Wall numbers outside 0..3 find nothing and give an all-zero record.
    for (int wall : {-1, 4, 5}) {
        // Filled beforehand so that the check proves the record was cleared and not merely left
        // alone.
        tagNameSet out = Names(QStringLiteral("stale"));
        EXPECT_EQ(0, store.GetWallChannelRecord(wall, 1, &out));
        for (const auto& slot : out.szNames)
            EXPECT_TRUE(std::all_of(std::begin(slot), std::end(slot), [](char16_t c) { return c == 0; }));
    }
    tagNameSet out = Names(QStringLiteral("stale"));
    // A valid wall with an unknown channel also clears the record.
    EXPECT_EQ(0, store.GetWallChannelRecord(0, 99, &out));
    EXPECT_EQ(QString(), out.Text(0));

    // A long name is cut to its field.
    ASSERT_TRUE(folder.Write(kChannelFile, "<ROOT><screen id=\"4\"><channel id=\"1\">" + QByteArray(300, 'w') +
                                               "</channel></screen></ROOT>"));
    ASSERT_EQ(1, store.LoadWallChannels(ChannelPath()));
    // Of the 300 letters 127 remain. Screen 4 is wall 3, the highest one accepted.
    EXPECT_EQ(QString(127, QLatin1Char('w')), Channel(store, 3, 1));
    EXPECT_EQ(QStringLiteral("<none>"), Channel(store, 0, 1));  // the last load's names are gone
}

TEST_F(winnames, OutputChannelRenameWritesTheFile)
{
    ASSERT_TRUE(folder.Write(kChannelFile, kChannels));
    ASSERT_EQ(1, store.LoadWallChannels(ChannelPath()));

    tagNameSet names = Names(QStringLiteral("unused"));
    // Only the first language gets its own text, so memory and file can be told apart below. The
    // angle brackets check that the name is escaped when written as XML.
    names.SetText(0, QStringLiteral("主屏 <1>"));
    EXPECT_EQ(1, store.SetWallChannelName(0, 1, &names));     // replaces the first element of 1
    EXPECT_EQ(1, SetChannel(0, 9, QStringLiteral("Nine")));  // appended
    EXPECT_EQ(1, SetChannel(2, 12, QStringLiteral("Both")));  // both screens 3
    EXPECT_EQ(1, SetChannel(1, 2, QStringLiteral("New wall")));  // new screen
    // An empty name is accepted too: it creates screen 4 with a channel 5 that has no text.
    EXPECT_EQ(1, SetChannel(3, 5, QString()));

    // Memory holds the whole record, the file the first name.
    tagNameSet out;
    ASSERT_EQ(1, store.GetWallChannelRecord(0, 1, &out));
    EXPECT_EQ(QStringLiteral("主屏 <1>"), out.Text(0));
    EXPECT_EQ(QStringLiteral("unused"), out.Text(2));
    // Wall 0 is screen 1. Its first channel 1 is changed and the duplicate stays, while 9 goes to
    // the end of that screen. Channel 12 changes in both elements of screen 3, and the new screens
    // 2 and 4 follow after the existing ones. Elements without an id are carried over untouched.
    EXPECT_EQ((std::vector<std::string>{"1/1=主屏 <1>", "1/2=", "1/1=duplicate of one", "1/-=no id", "1/4=Four",
                                        "1/9=Nine", "5/1=fifth wall", "-/1=no wall", "3/12=Both", "3/12=Both",
                                        "3/13=C-13", "2/2=New wall", "4/5="}),
              FileChannels());

    CSignalSourceStore reloaded;
    ASSERT_EQ(1, reloaded.LoadWallChannels(ChannelPath()));
    // Channel also compares the languages, so after a reload the first name stands for all of
    // them; the separate texts lasted only in memory.
    EXPECT_EQ(QStringLiteral("主屏 <1>"), Channel(reloaded, 0, 1));
    EXPECT_EQ(QStringLiteral("New wall"), Channel(reloaded, 1, 2));
    EXPECT_EQ(QString(), Channel(reloaded, 3, 5));

    // Walls outside 0 to 3, channel 0 and a null record are each refused with 0, and the file must
    // not be rewritten for them.
    const QByteArray before = folder.Read(kChannelFile);
    EXPECT_EQ(0, store.SetWallChannelName(4, 1, &names));
    EXPECT_EQ(0, store.SetWallChannelName(-1, 1, &names));
    EXPECT_EQ(0, store.SetWallChannelName(0, 0, &names));
    EXPECT_EQ(0, store.SetWallChannelName(0, 1, nullptr));
    EXPECT_EQ(before, folder.Read(kChannelFile));
    EXPECT_EQ(QStringLiteral("<none>"), Channel(store, 0, 0));
}

TEST_F(winnames, DamagedOutputChannelFileIsKeptByteIdentical)
{
    // The first 150 bytes stop before the closing tags of screen and ROOT, so the text is not a
    // complete document.
    const QByteArray damaged = QByteArray(kChannels).left(150);
    ASSERT_TRUE(folder.Write(kChannelFile, damaged));
    EXPECT_EQ(0, store.LoadWallChannels(ChannelPath()));
    EXPECT_TRUE(store.IsWallChannelFileDamaged());
    // The rename still reports 1 because it holds in memory. Writing it out would replace whatever
    // could be rescued from the damaged file, so the bytes on disk stay as they are.
    EXPECT_EQ(1, SetChannel(0, 1, QStringLiteral("memory only")));
    EXPECT_EQ(QStringLiteral("memory only"), Channel(store, 0, 1));
    EXPECT_EQ(damaged, folder.Read(kChannelFile));

    // A missing file: nothing held, and nothing to lose.
    ASSERT_TRUE(QDir(folder.Path()).remove(kChannelFile));
    EXPECT_EQ(0, store.LoadWallChannels(ChannelPath()));
    // A missing file differs from a damaged one, and the mark left by the previous load has to be
    // cleared.
    EXPECT_FALSE(store.IsWallChannelFileDamaged());
    EXPECT_EQ(QStringLiteral("<none>"), Channel(store, 0, 1));
}

TEST_F(winnames, CameraListsAndVideoMatrixNames)
{
    struct Case {
        int language;
        const char16_t* title;
        const char16_t* title2;
        const char16_t* camera2;
    };
    const Case cases[] = {
        {0, u"摄像机列表", u"摄像机列表", u"摄像机 2"},     {1, u"攝像機列表", u"攝像機列表", u"攝像機 2"},
        {2, u"CameraList", u"Camera List", u"Camera 2"},   {3, u"CameraList", u"Camera List", u"Camera 2"},
        {4, u"CameraList", u"Camera List", u"Camera 2"},   {5, u"Список камер", u"Список камер", u"камер 2"},
    };
    // Both references are taken before the defaults are set and used afterwards, so the store has
    // to fill these same lists in place.
    const tagCameraNameList& first = store.GetCameraList();
    const tagCameraNameList& second = store.GetCameraList2();
    // The first list has its three cameras as soon as the store is built, without a load.
    EXPECT_EQ(3u, first.m_mapCameras.size());
    EXPECT_TRUE(second.m_mapCameras.empty());  // until a configuration is loaded

    EXPECT_EQ(1, store.SetCameraListDefaults());
    EXPECT_EQ(1, store.SetCameraListDefaults());  // every load: the same entries again
    ASSERT_EQ(4u, second.m_mapCameras.size());
    EXPECT_EQ(1, second.m_mapCameras.begin()->first);
    // The two lists differ in their titles for languages 2 to 4, CameraList against Camera List,
    // but share the camera names in each language.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(QString::fromUtf16(c.title), first.m_Title.Text(c.language));
        EXPECT_EQ(QString::fromUtf16(c.title2), second.m_Title.Text(c.language));
        EXPECT_EQ(QString::fromUtf16(c.camera2), first.m_mapCameras.at(2).Text(c.language));
        EXPECT_EQ(QString::fromUtf16(c.camera2), second.m_mapCameras.at(2).Text(c.language));
    }
    EXPECT_EQ(QStringLiteral("Camera 4"), second.m_mapCameras.at(4).Text(2));

    // The lookup returns 0 for these three inputs and must leave the caller's string as it was.
    QString out = QStringLiteral("untouched");
    for (int input : {0, 1, 144})
        EXPECT_EQ(0, store.GetVideoMatrixInputName(1, input, 0, &out));
    EXPECT_EQ(QStringLiteral("untouched"), out);
}

}  // namespace
