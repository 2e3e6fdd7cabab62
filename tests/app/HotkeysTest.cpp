// The hot-key table: its file, the names of keys and modifiers, the registration round with its
// conflict text, the hot-key panel and the command that runs it.
#include "HotkeyFixture.h"

#include "app/DialogResult.h"
#include "app/HotkeyPanel.h"
#include "app/Log.h"
#include "controls/ErrorPanel.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "ui/CommandRouter.h"
#include "ui/HotKeyCtrl.h"
#include "support/ModalScript.h"


using hotkeytest::HotkeyTest;

namespace {

// These virtual-key codes appear in the saved file as upper-case hex behind the modifiers and a
// colon, so kF1 with kControl is written "2:70".
constexpr quint16 kF1 = 0x70;
constexpr quint16 kF2 = 0x71;
constexpr quint16 kF3 = 0x72;

class hotkeys : public HotkeyTest {};

// The table as id -> {modifiers, virtual key}.
using KeyTable = std::map<int, std::pair<int, int>>;
// Copies the entries into plain pairs, which std::map can compare with ==. One comparison of the
// whole table then fails on an entry too many as well as on a wrong or absent one.
KeyTable TableOf(const CHotkeyManager& manager)
{
    KeyTable table;
    for (const auto& [id, key] : manager.m_mapHotkeys)
        table[id] = {key.modifiers, key.vk};
    return table;
}

}  // namespace

TEST_F(hotkeys, ATableSavedIsReadBackWithEveryIdTheSceneStoreHolds)
{
    // A key left from an earlier save must not come back once the table no longer has it.
    WriteIni("[APP]\r\n7=2:41\r\n300=1:42\r\n");
    // The modifier flags are bits that add up: kShift is 1, kControl 2 and kAlt 4, so id 60 gets 4
    // + 1 = 5.
    m_manager.SetHotkey(1, kF1, CHotkeyManager::kControl);
    m_manager.SetHotkey(60, kF3, CHotkeyManager::kAlt | CHotkeyManager::kShift);
    m_manager.SetHotkey(320, 0x5A, CHotkeyManager::kControl);
    m_manager.SetHotkey(111, kF2, CHotkeyManager::kAlt);
    m_manager.SetHotkey(111, 0, CHotkeyManager::kAlt);  // key 0 takes it out again
    ASSERT_TRUE(m_manager.SaveHotkeys());

    EXPECT_EQ(Value(1), QStringLiteral("2:70"));
    EXPECT_EQ(Value(60), QStringLiteral("5:72"));
    EXPECT_EQ(Value(320), QStringLiteral("2:5A"));
    // Ids 7 and 300 stand in the earlier file but not in the table, 111 was set and taken out
    // again, and 101 and 116 never had a key. An id without a shortcut reads back as an empty
    // string.
    for (const int id : {7, 300, 111, 101, 116})
        EXPECT_EQ(Value(id), QString()) << id;

    // The table in memory still holds the same three entries. Clearing it first makes sure that
    // what is compared below came from the file.
    m_manager.m_mapHotkeys.clear();
    m_manager.LoadHotkeys();
    const KeyTable expected = {{1, {2, 0x70}}, {60, {5, 0x72}}, {320, {2, 0x5A}}};
    EXPECT_EQ(TableOf(m_manager), expected);
}

TEST_F(hotkeys, LoadingSkipsValuesThatAreNoShortcut)
{
    // The id belongs to the case because it decides the outcome: the same value "0:0" is kept for
    // 110 and dropped for 5.
    struct Case {
        const char* value;
        int id;
        bool kept;
        int modifiers;
        int vk;
    };
    // Blanks around both numbers and lower-case hex are accepted, so " 6 : 7a " gives modifiers 6
    // and key 0x7A. A missing key, a missing or different separator and a digit that is not hex
    // drop the entry. 0x10000 is one more than 16 bits hold; cut down to that size it would turn
    // into key 0 instead of being refused.
    const Case cases[] = {
        {"0:0", 110, true, 0, 0},  // a program function keeps even key 0
        {"0:0", 5, false, 0, 0},   // a scene needs a key
        {"4:71", 112, true, 4, 0x71},
        {" 6 : 7a ", 2, true, 6, 0x7A},
        {"2:", 111, false, 0, 0},
        {"70", 3, false, 0, 0},
        {"2:7G", 4, false, 0, 0},
        {"2;70", 6, false, 0, 0},
        {"1:10000", 8, false, 0, 0},
    };
    // The cases are loaded together from one file, so a damaged value must not stop the reading of
    // its neighbours either.
    QByteArray ini = "[APP]\r\n";
    for (const Case& c : cases)
        ini += QByteArray::number(c.id) + "=" + c.value + "\r\n";
    WriteIni(ini);

    m_manager.LoadHotkeys();

    for (const Case& c : cases) {
        tagHotkey key;
        ASSERT_EQ(m_manager.GetHotkey(c.id, &key), c.kept) << c.value << " for " << c.id;
        if (c.kept) {
            EXPECT_EQ(key.modifiers, c.modifiers) << c.value;
            EXPECT_EQ(key.vk, c.vk) << c.value;
        }
    }
    // The three kept ids are 110, 112 and 2. Counting them also catches an entry stored under an
    // id that the loop above does not ask for.
    EXPECT_EQ(m_manager.m_mapHotkeys.size(), 3u);
}

TEST_F(hotkeys, KeysAndModifiersAreNamedAsTheConflictTextGivesThem)
{
    struct Modifiers {
        int flags;
        const char* text;
    };
    // The names come in the order SHIFT, CONTROL, ALT and are joined by a plus sign without
    // blanks. Flag 8 lies outside the three known bits and adds no text.
    const Modifiers modifiers[] = {{0, ""},
                                   {1, "SHIFT"},
                                   {2, "CONTROL"},
                                   {4, "ALT"},
                                   {3, "SHIFT+CONTROL"},
                                   {5, "SHIFT+ALT"},
                                   {6, "CONTROL+ALT"},
                                   {7, "SHIFT+CONTROL+ALT"},
                                   {8, ""}};
    for (const Modifiers& m : modifiers)
        EXPECT_EQ(CHotkeyManager::GetModifierText(m.flags), QString::fromLatin1(m.text)) << m.flags;

    struct Name {
        quint8 vk;
        const char* name;
    };
    // The uneven blanks and brackets are part of the names and are compared as they stand, since
    // the conflict text repeats a name unchanged. Codes without a name, such as 0x88 right after
    // F24 (0x87), give an empty string.
    const Name names[] = {
        {0x71, "VK_F2   (71) "},
        {0x87, "VK_F24   (87) "},
        {0x31, " 1 key (31)"},
        {0x5A, " Z key(5a)"},
        {0x60, "Numeric keypad 0 key)( 60)"},
        {0x24, "VK_HOME (24) HOME key "},
        {0x5B, " Left Windows key (Microsoft Natural keyboard)( 5b)"},
        {0xAF, "VK_VOLUME_UP (AF)Windows 2000/XP: Volume Up key"},
        {0x00, ""},
        {0x3A, ""},
        {0x88, ""},
        {0xB0, ""},
        {0xFF, ""},
    };
    // The code is turned into an int for the message because a quint8 would be printed as a
    // character.
    for (const Name& n : names)
        EXPECT_EQ(CHotkeyManager::GetKeyName(n.vk), QString::fromLatin1(n.name)) << int(n.vk);
}

TEST_F(hotkeys, InstallingRegistersEachEntryAndNamesTheKeysAnotherProgramHolds)
{
    // The log folder has to be set before the round runs, as the line about the failed
    // registration is looked for there afterwards.
    SetLogDir(m_folder.File(QStringLiteral("Log")));
    WriteIni("[APP]\r\n110=0:0\r\n111=4:71\r\n112=0:72\r\n5=0:0\r\n1=2:70\r\n2=7:41\r\n60=6:42\r\n");
    // The fixture's registrar refuses both lists, but with different meanings: held keys belong to
    // another program and count as conflicts, broken ones fail for some other reason. In the file
    // these are ids 111 (Alt with F2), 112 (F3 alone) and 2 (7 = Shift, Control and Alt with
    // 0x41).
    m_registrar.held = {{platform::kModAlt, kF2}, {0, kF3}};
    m_registrar.broken = {{platform::kModShift | platform::kModControl | platform::kModAlt, 0x41}};

    m_manager.InstallHotkeys();

    // A line break stands before each conflict, so the text starts with one. Modifiers and key are
    // joined by " + ", which falls away for F3.
    EXPECT_EQ(m_manager.GetErrorText(), QStringLiteral("\r\nALT + VK_F2   (71) \r\nVK_F3   (72) "))
        << "in ascending id; a key without modifiers is named alone; other failures are not conflicts";
    std::map<int, std::pair<unsigned, unsigned>> registered;
    for (const auto& [id, entry] : m_registrar.registered) {
        EXPECT_EQ(entry.owner, &m_owner) << id;
        registered[id] = {entry.modifiers, entry.vk};
    }
    // Of the seven lines in the file three get through. Id 5 is dropped on loading because a scene
    // needs a key, 111 and 112 are held and 2 is broken. Id 110 is handed to the registrar even
    // with key 0.
    const std::map<int, std::pair<unsigned, unsigned>> expected = {
        {1, {platform::kModControl, kF1}},
        {60, {platform::kModControl | platform::kModAlt, 0x42}},
        {110, {0, 0}},
    };
    EXPECT_EQ(registered, expected);
    // Three registrations were refused in this round, yet the log must hold these words just once.
    const QString log = testsupport::DailyLogs(m_folder.File(QStringLiteral("Log")));
    EXPECT_EQ(log.count(QStringLiteral("无法注册")), 1) << log.toStdString();

    // Everything registered is released again, the scenes beyond 48 included.
    m_manager.UnregisterHotkeys();
    EXPECT_TRUE(m_registrar.registered.empty());

    // A round without conflicts clears the text; a missing file registers nothing.
    QFile::remove(IniPath());
    // InstallHotkeys reads the file itself, so the entries of the first round must not outlive the
    // file they came from.
    m_manager.InstallHotkeys();
    EXPECT_TRUE(m_manager.m_mapHotkeys.empty());
    EXPECT_TRUE(m_registrar.registered.empty());
    EXPECT_EQ(m_manager.GetErrorText(), QString());
}

TEST_F(hotkeys, ThePanelEditsTheThreeProgramShortcuts)
{
    // The panel is built without arguments and finds these shortcuts by itself. Id 112 is left
    // without a key to show an empty control, and scene 7 is there to prove that the panel leaves
    // it alone.
    m_manager.SetHotkey(110, kF1, CHotkeyManager::kShift);
    m_manager.SetHotkey(111, kF2, CHotkeyManager::kControl | CHotkeyManager::kAlt);
    m_manager.SetHotkey(7, kF3, 0);
    ASSERT_TRUE(m_manager.SaveHotkeys());
    {
        // The block ends the cancelled panel before the next one is built, so its cleared control
        // cannot leak into the second half.
        CHotkeyPanel panel;
        EXPECT_EQ(panel.windowTitle(), QStringLiteral("快捷键设置"));
        for (const int id : {2068, 2069, 2070, 2075, 2076, 2077})
            EXPECT_TRUE(panel.KeyControl(id)->isHidden()) << id;
        // The controls 2072, 2073 and 2074 belong to ids 110, 111 and 112. GetHotKey packs the
        // modifiers above the low byte: Shift (1) with 0x70 is 0x170, and Control with Alt (2 + 4
        // = 6) with 0x71 is 0x671.
        EXPECT_EQ(panel.KeyControl(2072)->GetHotKey(), 0x170u);
        EXPECT_EQ(panel.KeyControl(2073)->GetHotKey(), 0x671u);
        EXPECT_EQ(panel.KeyControl(2074)->GetHotKey(), 0u);

        // Cancel leaves the table as it was.
        panel.KeyControl(2072)->SetHotKey(0, 0);
        panel.reject();
        EXPECT_TRUE(m_manager.GetHotkey(110, nullptr));
    }
    CHotkeyPanel panel;
    // One control is emptied, one is filled and 2072 is not touched, so accepting has to remove
    // 111, add 112 and keep 110.
    panel.KeyControl(2073)->SetHotKey(0, 0);
    panel.KeyControl(2074)->SetHotKey(0x7B, CHotkeyManager::kControl);
    panel.accept();
    ASSERT_TRUE(m_manager.SaveHotkeys());

    EXPECT_FALSE(m_manager.GetHotkey(111, nullptr));
    EXPECT_EQ(Value(111), QString());
    EXPECT_EQ(Value(110), QStringLiteral("1:70"));
    EXPECT_EQ(Value(112), QStringLiteral("2:7B"));
    EXPECT_EQ(Value(7), QStringLiteral("0:72")) << "scene shortcuts are not the panel's";
}

TEST_F(hotkeys, TheCommandReleasesTheKeysRunsThePanelAndAlwaysRegistersThemAgain)
{
    WriteIni("[APP]\r\n110=4:71\r\n1=2:70\r\n");
    // Id 110 asks for Alt with F2, which is held, so the first round registers id 1 alone and
    // leaves a conflict to be shown later.
    m_registrar.held = {{platform::kModAlt, kF2}};
    m_manager.InstallHotkeys();
    ASSERT_EQ(m_registrar.registered.size(), 1u);
    testsupport::ScopedAppDir appDir(m_folder.Path());
    CMainFrame frame;
    struct Case {
        bool ok;
        const char* saved110;  // after the command
    };
    // The order counts. After Cancel the file still holds 110, so the conflict comes back. The OK
    // pass then removes the key from the file for good, after which the Cancel case could no
    // longer be tested.
    const Case cases[] = {{false, "4:71"}, {true, ""}};
    for (const Case& c : cases) {
        // 99 is a count that cannot occur here. If the dialog were never run, the check for 0
        // below would fail instead of passing by chance.
        size_t registeredWhileOpen = 99;
        // Stands in for the real panel and answers with a dialog result. It runs in the middle of
        // the command, which is the moment when the keys have to be released.
        SetFrameDialog(QStringLiteral("CHotkeyPanel"), [&](CMainFrame*) {
            registeredWhileOpen = m_registrar.registered.size();
            // The operator clears the help key, then closes the panel.
            m_manager.SetHotkey(110, 0, 0);
            return c.ok ? IDOK : IDCANCEL;
        });
        QString shown;
        testsupport::ModalScript script;
        script.Then<CErrorPanel>([&](CErrorPanel* panel) {
            shown = panel->GetShownText();
            panel->accept();
        });

        EXPECT_TRUE(frame.GetCommandRouter()->SendCommand(33352));

        EXPECT_EQ(registeredWhileOpen, 0u) << c.ok;
        EXPECT_EQ(Value(110), QString::fromLatin1(c.saved110)) << c.ok;
        EXPECT_TRUE(m_registrar.registered.count(1)) << "registered again, " << c.ok;
        // On Cancel the cleared key exists in memory alone. The new round finds 110 in the file
        // again and meets the held key, so the error panel opens once.
        if (!c.ok) {
            EXPECT_EQ(script.Done(), 1);
            EXPECT_TRUE(shown.contains(QStringLiteral("ALT + VK_F2   (71)"))) << shown.toStdString();
        } else {
            EXPECT_EQ(script.Done(), 0) << "no conflict left, no panel";
        }
    }
    SetFrameDialog(QStringLiteral("CHotkeyPanel"), {});
    RegisterFrameDialogs();
}

namespace {

class hotkeyIds : public HotkeyTest {};

}  // namespace

// Scenes 110..112 have the program functions' ids: their shortcuts live under 1110..1112, in the
// table, the file and the registration, and the program's keys stay where they were.
TEST_F(hotkeyIds, ScenesOfTheProgramsIdsKeepTheirKeysApart)
{
    struct Case {
        int scene;
        quint16 vk;       // 0: the scene has no shortcut
        int keyId;        // where its shortcut is kept
    };
    // Only the three scenes whose numbers clash with a program function are moved, by 1000: 110
    // becomes 1110. Scenes 48 and 320 on the two sides keep their own number.
    const Case cases[] = {{1, 0x41, 1}, {48, 0, 48}, {110, 0x42, 1110}, {111, 0, 1111}, {112, 0x43, 1112},
                          {320, 0x44, 320}};
    m_manager.SetHotkey(CHotkeyManager::kHelp, kF1, CHotkeyManager::kControl);
    m_manager.SetHotkey(CHotkeyManager::kMaximiseAndCall, kF2, CHotkeyManager::kControl);
    m_manager.SetHotkey(CHotkeyManager::kRestoreBeforeScene, kF3, CHotkeyManager::kControl);
    for (const Case& c : cases) {
        EXPECT_EQ(CHotkeyManager::SceneKeyId(c.scene), c.keyId);
        EXPECT_EQ(CHotkeyManager::SceneOfKeyId(c.keyId), c.scene);
        m_manager.SetHotkey(CHotkeyManager::SceneKeyId(c.scene), c.vk, CHotkeyManager::kAlt);
    }
    // 0 means that the id belongs to no scene. Without it a program key would look like the
    // shortcut of scene 110, 111 or 112.
    for (const int program : {110, 111, 112})
        EXPECT_EQ(CHotkeyManager::SceneOfKeyId(program), 0);
    WriteIni("[APP]\r\n1111=4:45\r\n");  // an earlier save's key, no longer in the table
    ASSERT_TRUE(m_manager.SaveHotkeys());

    // The program's keys were set with Control before the scenes got theirs with Alt. A leading 2
    // shows that no scene has overwritten them.
    EXPECT_EQ(Value(110), QStringLiteral("2:70"));
    EXPECT_EQ(Value(111), QStringLiteral("2:71"));
    EXPECT_EQ(Value(112), QStringLiteral("2:72"));
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.keyId), c.vk ? QStringLiteral("4:%1").arg(c.vk, 0, 16).toUpper() : QString()) << c.scene;

    m_manager.InstallHotkeys();
    std::map<int, unsigned> registered;
    for (const auto& [id, entry] : m_registrar.registered)
        registered[id] = entry.vk;
    // Three program keys and four scene keys are registered. Scenes 48 and 111 have no shortcut,
    // so neither 48 nor 1111 may appear.
    const std::map<int, unsigned> expected = {{1, 0x41},  {110, kF1},    {111, kF2},    {112, kF3},
                                              {320, 0x44}, {1110, 0x42}, {1112, 0x43}};
    EXPECT_EQ(registered, expected);
    m_manager.UnregisterHotkeys();
    EXPECT_TRUE(m_registrar.registered.empty());
}

// A file written before the scenes' own ids loads as it did: 110..112 are the program's keys,
// whatever a scene once wrote there; damaged values are skipped as ever.
TEST_F(hotkeyIds, AnEarlierFileLoadsAsBefore)
{
    WriteIni("[APP]\r\n110=2:70\r\n111=0:0\r\n112=junk\r\n1=2:41\r\n1110=2:\r\n1112=1:10000\r\n");
    m_manager.LoadHotkeys();
    // The entry 111 stays although its key is 0, because it is a program function. 112 has no
    // colon, 1110 has no key and 1112 has a key beyond 16 bits, so these three are left out.
    const KeyTable expected = {{1, {2, 0x41}}, {110, {2, 0x70}}, {111, {0, 0}}};
    EXPECT_EQ(TableOf(m_manager), expected);
}
