// A name the names file cannot give back as typed is refused where the operator types it: the
// source tree's rename dialog, on the frame connected to the simulated processor, shows the
// store's reason and stays open, and nothing of the name reaches memory, the tree or the file;
// the next rename of another input reaches the file and a new store's load. Every other name is
// stored as typed (or as the dialog has always cut it). The wall's screen-name dialog does the
// same for the output-channel file. A file whose write fails while a name is
// refused is told as before, and a names file edited by hand to hold a name of blanks loads with
// the default name and takes later renames.
#include "link/ConnectFixture.h"

#include "app/AlarmInfo.h"
#include "app/AppModulConfig.h"
#include "app/AudioDeviceStore.h"
#include "app/ChangeSignalName.h"
#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/ModifyMatrixName.h"
#include "display/MultiScrControl.h"
#include "link/CommunicateSetting.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "app/InfoTip.h"
#include "app/ModifyControlName.h"
#include "app/ModifyName.h"
#include "app/PromptTextsCheck.h"
#include "app/SignalSourceStore.h"
#include "app/StoreList.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "app/UserManagement.h"
#include "app/UserStore.h"
#include "cameras/ExPlatformToolBox.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/audio/AudioMatrixSwitchDlgEx.h"
#include "scenes/ModifyScence.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "support/VisibleText.h"
#include "sources/MonitorTree.h"
#include "sources/OpenWinMode.h"
#include "sources/SignalSourceTree.h"
#include "sources/SourceGroupStore.h"
#include "support/DeviceExFake.h"
#include "support/InterfaceLanguage.h"
#include "support/ModalScript.h"
#include "support/PromptRecorder.h"
#include "ui/SpinButtonCtrl.h"
#include "wall/editing/WallMenuCommands.h"
#include "wall/view/WallLabels.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <functional>
#include <map>
#include <set>

namespace namesrefusedwheretypedtest {

const QByteArray kNames = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
    <Controller id="1" name="Hall A">
        <SignalSourceListName>
            <channel id="1"><main>Desk PC</main></channel>
            <channel id="13"><main>Spare</main></channel>
        </SignalSourceListName>
    </Controller>
</ROOT>
)";

const QByteArray kWallChannels = R"(<?xml version="1.0" encoding="UTF-8" ?>
<ROOT>
    <screen id="1">
        <channel id="1">West</channel>
    </screen>
</ROOT>
)";

constexpr uint kNavigationBarId = 32975;
// The frame's command that opens the matrix settings (nothing in the program sends it).
constexpr uint kMatrixSettingsCommand = 33202;
constexpr uint32_t kInput1 = 0x0100;
constexpr uint32_t kInput13 = 0x0D00;
// The tree cuts a name to this many characters before it stores it, as it always has.
constexpr int kTreeNameChars = 60;

// The refusal of a name of blanks alone, in Simplified Chinese, Traditional Chinese and English.
const QString kBlankRefusal[] = {
    QStringLiteral("名称不能只有空格、制表符或换行: 请输入其他名称"),
    QStringLiteral("名稱不能只有空格、定位字元或換行: 請輸入其他名稱"),
    QStringLiteral("A name cannot be only blanks, tabs or line breaks: type another name"),
};

// The frame connected to the simulated splicing processor, its navigation bar listing inputs 1
// and 13 under the names of the names file; prompts are answered and kept.
class namesRefusedWhereTyped : public ConnectViewTest {
protected:
    void SetUp() override
    {
        ConnectViewTest::SetUp();
        theApp.g_nLoginUserType = 0;
        g_nPanel = 0;
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), kNames));
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/OuputChannl.xml"), kWallChannels));
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        ASSERT_TRUE(m_frame->m_wndNavigationBar.Create(QStringLiteral("Shortcuts"), m_frame.get(),
                                                       QRect(0, 0, 280, 280), kNavigationBarId));
        UseSimController(4);
        m_frame->m_strControllerDir = CMainFrame::ControllerDir(1);
        ASSERT_EQ(ShowWallAndConnect(), 1);
        ASSERT_NE(Tree().RootItem(), nullptr);
    }

    void TearDown() override
    {
        theApp.g_nLoginUserType = m_userType;
        ConnectViewTest::TearDown();
    }

    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }
    QString NamesPath() const { return m_folder.File(QStringLiteral("Controllers/Config/SpM_Name.xml")); }

    // The operator renames the input through the tree: types the name into the rename dialog and
    // clicks OK; a dialog still open after that is cancelled. Whether it stayed open.
    bool Rename(uint32_t input, const QString& typed)
    {
        bool stayedOpen = false;
        testsupport::ModalScript script;
        script.Then<CChangeSignalName>([&](CChangeSignalName* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("id1292"));
            edit->setText(typed);
            EXPECT_EQ(edit->text(), typed) << "the edit holds the name as typed";
            d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->findChild<QPushButton*>(QStringLiteral("id2"))->click();
        });
        EXPECT_TRUE(Tree().SelectItemByData(input));
        Tree().OnCommand(CSignalSourceTree::ID_RENAME);
        EXPECT_EQ(script.Done(), 1);
        return stayedOpen;
    }

    // The operator names the wall's screen through the wall's menu: types the name into the
    // name dialog and clicks OK; a dialog still open after that is cancelled. Whether it stayed
    // open.
    bool NameScreen(int screen, const QString& typed)
    {
        const tagPanelGeometry& geo = m_view->m_wall.geometry[0];
        const int width = geo.rcWall.Width() / geo.nCols;
        g_ptRButtonDown = CPoint(geo.rcWall.left + (screen - 1) * width + width / 2, geo.rcWall.top + 5);
        EXPECT_EQ(m_view->ScreenCellAt(g_ptRButtonDown), screen);
        bool stayedOpen = false;
        testsupport::ModalScript script;
        script.Then<CModifyName>([&](CModifyName* d) {
            d->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(typed);
            d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->findChild<QPushButton*>(QStringLiteral("id2"))->click();
        });
        EXPECT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kSetScreenName));
        EXPECT_EQ(script.Done(), 1);
        return stayedOpen;
    }
    // The screen's name of wall 1 as a new store loads the output-channel file.
    QString LoadedScreen(int screen) const
    {
        CSignalSourceStore fresh;
        if (fresh.LoadWallChannels(m_folder.File(QStringLiteral("Controllers/1/Config/OuputChannl.xml"))) != 1)
            return QStringLiteral("<not loaded>");
        tagNameSet names;
        return fresh.GetWallChannelRecord(0, screen, &names) ? names.Text(0) : QStringLiteral("<none>");
    }

    // The input's name as the tree shows it.
    QString Shown(uint32_t input)
    {
        EXPECT_TRUE(Tree().SelectItemByData(input));
        return Tree().currentItem() ? Tree().currentItem()->text(0) : QString();
    }
    // Input `channel` of controller 1 in English as the program's store holds it.
    static QString Held(int channel)
    {
        QString name;
        return CSignalSourceStore::GetInstance().GetSourceName(1, 2, channel, &name) ? name : QStringLiteral("<none>");
    }
    // The same as a new store loads it from the names file.
    QString Loaded(int channel) const
    {
        CSignalSourceStore fresh;
        if (fresh.LoadSourceNames(NamesPath()) != 1)
            return QStringLiteral("<not loaded>");
        QString name;
        return fresh.GetSourceName(1, 2, channel, &name) ? name : QStringLiteral("<none>");
    }
    // What the status bar's notices say now.
    QString Notice()
    {
        m_frame->ShowOperatorNotices();
        return m_frame->GetOperatorNotice();
    }

    testsupport::PromptRecorder m_prompts;

private:
    int m_userType = theApp.g_nLoginUserType;
};


TEST_F(namesRefusedWhereTyped, TheRenameDialogRefusesBlanksAloneStaysOpenAndEveryOtherNameIsStoredAsTyped)
{
    testsupport::ScopedInterfaceLanguage english(2);
    struct Row {
        const char* what;
        QString typed;
        bool refused;
    };
    const Row rows[] = {
        {"one blank", QStringLiteral(" "), true},
        {"three blanks", QStringLiteral("   "), true},
        {"a tab alone", QStringLiteral("\t"), true},
        {"a line end alone", QStringLiteral("\n"), true},
        {"a tab and blanks", QStringLiteral(" \t  "), true},
        {"U+3000 alone", QStringLiteral("\u3000"), false},
        {"U+00A0 alone", QStringLiteral("\u00A0"), false},
        {"300 characters", QString(150, u'名') + QString(150, u'x'), false},
        {"blanks around other characters", QStringLiteral("  Desk  PC  "), false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString before = Held(1);
        m_prompts.Forget();
        EXPECT_EQ(Rename(kInput1, row.typed), row.refused) << "the dialog stays open on a refusal only";
        EXPECT_EQ(m_prompts.Texts(), row.refused ? QStringList{kBlankRefusal[2]} : QStringList{});
        const QString kept = row.refused ? before : row.typed.left(kTreeNameChars);
        EXPECT_EQ(Shown(kInput1), kept);
        EXPECT_EQ(Held(1), kept);

        // The next rename of another input of the file is saved, with the first input as kept.
        const QString lobby = QStringLiteral("Lobby %1").arg(++n);
        EXPECT_FALSE(Rename(kInput13, lobby));
        EXPECT_EQ(Loaded(13), lobby);
        EXPECT_EQ(Loaded(1), kept);
        EXPECT_EQ(Notice(), QString()) << "nothing is told of the file";
    }
}

TEST_F(namesRefusedWhereTyped, TheWallsScreenNameDialogRefusesBlanksAloneAndTheNextNameIsSaved)
{
    testsupport::ScopedInterfaceLanguage english(2);
    ASSERT_GE(m_view->m_wall.geometry[0].nCols, 2);
    EXPECT_TRUE(NameScreen(1, QStringLiteral(" \t ")));
    EXPECT_EQ(m_prompts.Texts(), QStringList{kBlankRefusal[2]});
    tagNameSet held;
    ASSERT_EQ(CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 1, &held), 1);
    EXPECT_EQ(held.Text(0), QStringLiteral("West"));

    EXPECT_FALSE(NameScreen(2, QStringLiteral("East")));
    EXPECT_EQ(LoadedScreen(2), QStringLiteral("East"));
    EXPECT_EQ(LoadedScreen(1), QStringLiteral("West"));
}

TEST_F(namesRefusedWhereTyped, TheRefusalReadsWholeInEachLanguage)
{
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        testsupport::ScopedInterfaceLanguage shown(language);
        m_prompts.Forget();
        EXPECT_TRUE(Rename(kInput1, QStringLiteral("   ")));
        ASSERT_EQ(m_prompts.Texts(), QStringList{kBlankRefusal[language]});
        for (const QRect& screen : prompttexts::kPromptScreens) {
            CInfoTip tip;
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(tip, m_prompts.Texts(), screen));
        }
    }
    EXPECT_EQ(Loaded(1), QStringLiteral("Desk PC"));
}

TEST_F(namesRefusedWhereTyped, AFileWhoseWriteFailsWhileANameIsRefusedIsToldAsBefore)
{
    testsupport::ScopedInterfaceLanguage english(2);
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    ASSERT_TRUE(QFile::remove(NamesPath()));
    ASSERT_TRUE(QDir().mkpath(NamesPath()));

    EXPECT_TRUE(Rename(kInput1, QStringLiteral("   ")));
    EXPECT_EQ(m_prompts.Texts(), QStringList{kBlankRefusal[2]});
    EXPECT_EQ(Notice(), QString()) << "a refused name writes nothing, so no write fails";

    // A name that is kept meets the failing write: told as before, naming the file.
    EXPECT_FALSE(Rename(kInput13, QStringLiteral("Lobby")));
    EXPECT_EQ(Held(13), QStringLiteral("Lobby"));
    EXPECT_EQ(Notice(), QStringLiteral("File %1 was not written: the changes are kept in the program for the next "
                                       "good save; reloading it would drop them")
                            .arg(NamesPath()));
    EXPECT_TRUE(Rename(kInput1, QStringLiteral("\t")));
    EXPECT_EQ(m_prompts.Texts(), (QStringList{kBlankRefusal[2], kBlankRefusal[2]}));

    // Once the file can be written, the next rename saves every kept name, and the notice goes.
    ASSERT_TRUE(QDir().rmdir(NamesPath()));
    EXPECT_FALSE(Rename(kInput13, QStringLiteral("Lobby 2")));
    EXPECT_EQ(Loaded(13), QStringLiteral("Lobby 2"));
    EXPECT_EQ(Loaded(1), QStringLiteral("Desk PC"));
    EXPECT_EQ(Notice(), QString());
}

TEST_F(namesRefusedWhereTyped, ANamesFileEditedToHoldBlanksLoadsTheDefaultAndTakesLaterRenames)
{
    QByteArray edited = kNames;
    edited.replace("<main>Desk PC</main>", "<main>   </main>");
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), edited));
    ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);

    // The default is what a file that does not name the input gives.
    const QString fallback = m_folder.File(QStringLiteral("unnamed.xml"));
    QByteArray unnamed = kNames;
    unnamed.replace("<channel id=\"1\"><main>Desk PC</main></channel>", "");
    ASSERT_TRUE(m_folder.Write(QStringLiteral("unnamed.xml"), unnamed));
    CSignalSourceStore reference;
    ASSERT_EQ(reference.LoadSourceNames(fallback), 1);
    QString defaultName;
    ASSERT_EQ(reference.GetSourceName(1, 2, 1, &defaultName), 1);
    EXPECT_EQ(Held(1), defaultName);

    EXPECT_FALSE(Rename(kInput13, QStringLiteral("Lobby")));
    EXPECT_EQ(Loaded(13), QStringLiteral("Lobby"));
    EXPECT_EQ(Loaded(1), defaultName);
    EXPECT_EQ(Notice(), QString());
}

// Names typed longer than their field are cut at whole characters by the dialog that takes them:
// the tree's rename (60 characters) and the wall's screen name (127) store, show and load back
// the name without the character that did not fit whole.
class typedNamesCutWhole : public namesRefusedWhereTyped {};

TEST_F(typedNamesCutWhole, ATreeNameAndAScreenNameAtTheirLimitKeepWholeCharacters)
{
    testsupport::ScopedInterfaceLanguage english(2);
    struct Row {
        const char* what;
        QString tail;  // after the letters that fill the field but one
        QString kept;  // what of the tail is kept
    };
    const Row rows[] = {
        {"an emoji", QStringLiteral("\U0001F600"), QString()},
        {"a flag of two code points", QStringLiteral("\U0001F1E8\U0001F1F3"), QString()},
        {"an e and a combining accent", QStringLiteral("e\u0301"), QString()},
        {"a letter that fits", QStringLiteral("e"), QStringLiteral("e")},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString letters = QString(kTreeNameChars - 1, QChar(u'a' + n % 26));
        EXPECT_FALSE(Rename(kInput1, letters + row.tail));
        EXPECT_EQ(Shown(kInput1), letters + row.kept);
        EXPECT_EQ(Held(1), letters + row.kept);
        EXPECT_EQ(Loaded(1), letters + row.kept);

        const QString screen = QString(126, QChar(u'A' + n % 26));
        EXPECT_FALSE(NameScreen(2, screen + row.tail));
        tagNameSet held;
        ASSERT_EQ(CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 2, &held), 1);
        EXPECT_EQ(held.Text(0), screen + row.kept);
        EXPECT_EQ(LoadedScreen(2), screen + row.kept);
        ++n;
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join('\n').toStdString();
}

// The wall's screen name on a controller folder whose output-channel file is missing, empty or
// holds only a declaration, as the demo's folder has none: the first name and a second one reach
// the file and come back when the program loads its configuration again. A file of another root
// is left byte for byte, and the name is refused with the dialog open.
class editsKeptOnAFreshFolder : public namesRefusedWhereTyped {};

TEST_F(editsKeptOnAFreshFolder, TheWallsScreenNamesReachAMissingOutputChannelFile)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const QString relative = QStringLiteral("Controllers/1/Config/OuputChannl.xml");
    const QString otherRoot = QStringLiteral("<?xml version=\"1.0\" ?>\r\n<OTHER />\r\n");
    struct State {
        const char* what;
        bool exists;
        QByteArray bytes;
    };
    const State states[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"a declaration alone", true, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"},
        {"a root of another name", true, otherRoot.toUtf8()},
    };
    int n = 0;
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        QFile::remove(m_folder.File(relative));
        if (state.exists)
            ASSERT_TRUE(m_folder.Write(relative, state.bytes));
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        const bool other = state.bytes.contains("OTHER");
        m_prompts.Forget();
        const QString first = QStringLiteral("Screen six %1").arg(++n);
        const QString second = QStringLiteral("Screen two %1").arg(n);
        EXPECT_EQ(NameScreen(1, first), other) << "the dialog stays open on a refusal only";
        EXPECT_EQ(NameScreen(2, second), other);
        if (other) {
            const QString refusal =
                QStringLiteral("The name cannot be saved: its file holds other content and is left as it is");
            EXPECT_EQ(m_prompts.Texts(), (QStringList{refusal, refusal}));
            EXPECT_EQ(m_folder.Read(relative), state.bytes) << "the file is left byte for byte";
            tagNameSet held;
            EXPECT_EQ(CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 1, &held), 0);
            continue;
        }
        EXPECT_TRUE(m_prompts.Texts().isEmpty());
        EXPECT_EQ(LoadedScreen(1), first);
        EXPECT_EQ(LoadedScreen(2), second);
        // The program loads its configuration again, as at a restart.
        ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
        tagNameSet held;
        ASSERT_EQ(CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 1, &held), 1);
        EXPECT_EQ(held.Text(0), first);
        ASSERT_EQ(CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 2, &held), 1);
        EXPECT_EQ(held.Text(0), second);
    }
}

// A name holding a NUL character, typed or pasted into the dialog that takes it, is refused by
// the one rule of every store: told where it was typed, the dialog open, memory and the file as
// they were. The doors are those of the list of stores' setters this frame offers.
class unsavedStoresTold : public namesRefusedWhereTyped {
protected:
    // How the text gets into the dialog's field.
    enum class Entry { Typed, Pasted };

    // Types the text as one key press of that text, as an input method commits it.
    static void Type(QLineEdit* edit, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &release);
    }
    static void Paste(QLineEdit* edit, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(edit, &press);
    }

    // The dialog's field emptied, the text entered, OK clicked; a dialog still open after that is
    // cancelled. What the field held, and whether the dialog stayed open.
    struct tagEntered {
        QString field;
        bool stayedOpen = false;
    };
    template <class Dialog>
    static void Enter(testsupport::ModalScript& script, const char* editName, Entry entry, const QString& text,
                      tagEntered* out)
    {
        script.Then<Dialog>([=](Dialog* d) {
            auto* edit = d->template findChild<QLineEdit*>(QString::fromLatin1(editName));
            edit->clear();
            if (entry == Entry::Typed)
                Type(edit, text);
            else
                Paste(edit, text);
            out->field = edit->text();
            d->template findChild<QPushButton*>(QStringLiteral("id1"))->click();
            out->stayedOpen = d->isVisible();
            if (out->stayedOpen)
                d->template findChild<QPushButton*>(QStringLiteral("id2"))->click();
        });
    }

    // A door of the frame to a setter of the list: enters the text, and reads back the name the
    // program holds and the store's file.
    static constexpr uint kToolListCommand = 33112;

    struct tagDoor {
        std::function<tagEntered(Entry, const QString&)> enter;
        std::function<QString()> held;
        QString file;  // relative to the program folder
    };

    std::map<QString, tagDoor> Doors()
    {
        std::map<QString, tagDoor> doors;
        // The outside tools: the tool list opened by its ribbon command, its first tool (added with
        // a program when the list is empty) named by a double click on its row, then the list's OK.
        doors[QStringLiteral("TakeExtPlatforms (SaveExtPlatforms)")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                tagEntered named;
                testsupport::ModalScript script;
                script.Then<CExPlatformToolBox>([&entered](CExPlatformToolBox* box) {
                    // From the list's own loop, so that the name dialog it opens is played.
                    QTimer::singleShot(0, box, [&entered, box] {
                        QTreeWidget* list = box->List();
                        if (list->topLevelItemCount() == 0) {
                            box->SetFilePicker([](QWidget*, const QString&) { return QStringLiteral("/opt/tools/tool.exe"); });
                            box->AddButton()->click();
                        }
                        QTreeWidgetItem* row = list->topLevelItem(0);
                        list->clearSelection();
                        row->setSelected(true);
                        emit list->itemDoubleClicked(row, 1);
                        box->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                        entered.stayedOpen = box->isVisible();
                        if (entered.stayedOpen)
                            box->reject();
                    });
                });
                Enter<CModifyName>(script, "id1581", entry, text, &named);
                EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kToolListCommand));
                EXPECT_EQ(script.Done(), 2) << "the tool list and the name dialog opened";
                entered.field = named.field;
                return entered;
            },
            [] { return theApp.m_arrExtPlatforms.empty() ? QString() : theApp.m_arrExtPlatforms.front().strName; },
            QStringLiteral("Controllers/Config/explatform.txt")};
        doors[QStringLiteral("SetSourceName")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                Enter<CChangeSignalName>(script, "id1292", entry, text, &entered);
                EXPECT_TRUE(Tree().SelectItemByData(kInput1));
                Tree().OnCommand(CSignalSourceTree::ID_RENAME);
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] { return Held(1); }, QStringLiteral("Controllers/Config/SpM_Name.xml")};
        doors[QStringLiteral("SetControllerName")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                Enter<CModifyControlName>(script, "id1872", entry, text, &entered);
                Tree().setCurrentItem(Tree().RootItem());
                Tree().OnCommand(CSignalSourceTree::ID_RENAME);
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] {
                std::string name;
                CSignalSourceStore::GetInstance().GetControllerName(1, &name);
                return QString::fromStdString(name);
            },
            QStringLiteral("Controllers/Config/SpM_Name.xml")};
        doors[QStringLiteral("SetWallChannelName")] = {
            [this](Entry entry, const QString& text) {
                const tagPanelGeometry& geo = m_view->m_wall.geometry[0];
                g_ptRButtonDown = CPoint(geo.rcWall.left + geo.rcWall.Width() / geo.nCols / 2, geo.rcWall.top + 5);
                tagEntered entered;
                testsupport::ModalScript script;
                Enter<CModifyName>(script, "id1581", entry, text, &entered);
                EXPECT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kSetScreenName));
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] {
                tagNameSet names;
                CSignalSourceStore::GetInstance().GetWallChannelRecord(0, 1, &names);
                return names.Text(0);
            },
            QStringLiteral("Controllers/1/Config/OuputChannl.xml")};
        doors[QStringLiteral("SetWindowName")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                const tagWallWindow* window = FirstWindow();
                if (!window)
                    return entered;
                // The window clicked, then its menu's Set Window Name.
                const CRect& rc = window->rcWindow;
                const QPoint centre((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + 10);
                QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, centre);
                testsupport::ModalScript script;
                Enter<CModifyControlName>(script, "id1872", entry, text, &entered);
                EXPECT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kWindowName));
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [this] {
                const tagWallWindow* window = FirstWindow();
                tagWindowName name;
                return window && CSignalSourceStore::GetInstance().FindWindowName(0, window->nPos, &name) ? name.strName
                                                                                                         : QString();
            },
            QStringLiteral("Controllers/1/Config/WinName.txt")};
        // No door of the program's own: opened as its command (33202) opens it, a matrix type chosen.
        doors[QStringLiteral("matrix settings' name")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                script.Then<CMatrixSetting2>([&](CMatrixSetting2* d) {
                    auto* type = d->findChild<QComboBox*>(QStringLiteral("id1749"));
                    if (type->currentData().toInt() == 0)
                        type->setCurrentIndex(1);
                    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("id2075"));
                    edit->clear();
                    if (entry == Entry::Typed)
                        Type(edit, text);
                    else
                        Paste(edit, text);
                    entered.field = edit->text();
                    d->findChild<QPushButton*>(QStringLiteral("id1168"))->click();
                    entered.stayedOpen = d->isVisible();
                    if (entered.stayedOpen)
                        d->findChild<QPushButton*>(QStringLiteral("id2"))->click();
                });
                EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kMatrixSettingsCommand));
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] {
                tagMatrixKindInfo kind;
                return CMatrixManager::GetInstance().GetKindInfo(1, &kind) ? FixedText(kind.szName) : QString();
            },
            QStringLiteral("Controllers/1/Config/Matrix-Route.xml")};
        // The source groups: group 1 of the Signal sources tree and independent group 1 of the
        // Monitor inputs tree, renamed (or added by Add Group while there is none), and the
        // Monitor inputs tree's root.
        const QString groupFile = QStringLiteral("Controllers/1/Config/Group_SIGNAL.txt");
        doors[QStringLiteral("AddGroup, then Save")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                std::map<int, tagSourceGroup> groups;
                CSourceGroupStore::GetInstance().GetGroups(groups);
                testsupport::ModalScript script;
                Enter<CModifyControlName>(script, "id1872", entry, text, &entered);
                Tree().Refill();
                if (groups.count(1)) {
                    EXPECT_TRUE(Tree().SelectItemByData(CSignalSourceTree::kGroupBase + 1));
                    Tree().OnCommand(CSignalSourceTree::ID_RENAME_GROUP);
                } else {
                    Tree().setCurrentItem(Tree().RootItem());
                    Tree().OnCommand(CSignalSourceTree::ID_ADD_GROUP);
                }
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] {
                std::map<int, tagSourceGroup> groups;
                CSourceGroupStore::GetInstance().GetGroups(groups);
                return groups.count(1) ? groups[1].Name : QString();
            },
            groupFile};
        doors[QStringLiteral("AddIndependGroup, then SaveIndependent")] = {
            [this](Entry entry, const QString& text) {
                const bool rename = CSourceGroupStore::GetInstance().GetIndependGroupById(1, nullptr) != 0;
                return EnterInMonitorTree(entry, text, rename ? MakeGroupTreeId(0, 1, 0) : CMonitorTree::kRootData,
                                          rename ? CMonitorTree::ID_RENAME : CMonitorTree::ID_ADD_GROUP);
            },
            [] {
                tagIndependGroup group;
                return CSourceGroupStore::GetInstance().GetIndependGroupById(1, &group) ? group.Name : QString();
            },
            groupFile};
        doors[QStringLiteral("SetInterfaceText")] = {
            [this](Entry entry, const QString& text) {
                const tagPanelGeometry& geo = m_view->m_wall.geometry[0];
                g_ptRButtonDown = CPoint(geo.rcWall.left + 5, geo.rcWall.top + 5);
                tagEntered entered;
                testsupport::ModalScript script;
                Enter<CModifyName>(script, "id1581", entry, text, &entered);
                EXPECT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kSetWallName));
                EXPECT_EQ(script.Done(), 1);
                return entered;
            },
            [] { return FixedText(theApp.m_szInterfaceTexts[CDeviceList::GetInstance().GetCurrentIndex() - 1][0]); },
            QStringLiteral("Languages/Interface.ini")};
        doors[QStringLiteral("SetIndependGroupName")] = {
            [this](Entry entry, const QString& text) {
                return EnterInMonitorTree(entry, text, CMonitorTree::kRootData, CMonitorTree::ID_RENAME);
            },
            [] { return CSourceGroupStore::GetInstance().GetIndependGroupName(); }, groupFile};
        AddScreenControlDoors(doors);
        AddMoreNameDoors(doors);
        return doors;
    }

    // The audio dialog as the Signal sources tree opens it for card 1, its first input's row head
    // double-clicked; scene 1 of the Scenes page saved by its Save, then renamed by its Edit; a user
    // added by the user management's Add, then its OK.
    void AddMoreNameDoors(std::map<QString, tagDoor>& doors)
    {
        const QString audioFile = QStringLiteral("Controllers/1/Config/AudioMatrix.xml");
        CAudioDeviceStore::GetInstance().Load(m_folder.File(audioFile));
        doors[QStringLiteral("SetInputName, SetOutputName")] = {
            [](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                Enter<CModifyMatrixName>(script, "id1730", entry, text, &entered);
                CAudioMatrixSwitchDlgEx dialog;
                dialog.SetChannel(kAudioCard);
                dialog.show();
                const CRect head = dialog.Grid().RowHeader(1);
                const QPointF at((head.left + head.right) / 2, (head.top + head.bottom) / 2);
                for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
                    const bool pressed = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
                    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
                    QMouseEvent event(type, at, dialog.mapToGlobal(at), button,
                                      pressed ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(&dialog, &event);
                }
                EXPECT_EQ(script.Done(), 1) << "the name dialog opened";
                return entered;
            },
            [] {
                QString name;
                CAudioDeviceStore::GetInstance().GetInputName(kAudioCard, 1, &name, 2);
                return name;
            },
            audioFile};

        const auto sceneDoor = [this](int command) {
            return [this, command](Entry entry, const QString& text) {
                tagEntered entered;
                CScenesBar& scenes = m_frame->m_wndNavigationBar.m_wndScenesBar;
                // The page lists the shown group's scenes, as it does when it is shown.
                scenes.ReloadScenes(0);
                EXPECT_EQ(scenes.SelectScene(1, 0), 1) << "the Scenes page lists scene 1";
                testsupport::ModalScript script;
                Enter<CModifyScence>(script, "id1200", entry, text, &entered);
                // The Save's word that the scene was saved.
                script.Then<CAlarmInfo>([](CAlarmInfo* box) { box->accept(); });
                scenes.OnCommand(command);
                EXPECT_GE(script.Done(), 1) << "the scene dialog opened";
                return entered;
            };
        };
        const auto sceneName = [this] {
            tagSceneGroup header;
            header.no = 1;
            std::vector<tagSceneWindow> windows;
            return m_frame->m_wndNavigationBar.m_wndScenesBar.Store().GetSceneGroup(0, &header, &windows) ? header.name
                                                                                                           : QString();
        };
        const QString sceneFile = QStringLiteral("Controllers/1/Layouts/1.Layouts.scd");
        doors[QStringLiteral("SaveSceneGroup")] = {sceneDoor(CScenesBar::ID_SAVE_SCENE), sceneName, sceneFile};
        doors[QStringLiteral("RenameScene")] = {sceneDoor(CScenesBar::ID_EDIT_SCENE), sceneName, sceneFile};

        doors[QStringLiteral("CUserListEditor::Add, Modify, Remove, then ApplyUserChanges")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                script.Then<CUserManagement>([&entered, entry, text](CUserManagement* d) {
                    auto* name = d->findChild<QLineEdit*>(QStringLiteral("edit1200"));
                    name->clear();
                    if (entry == Entry::Typed)
                        Type(name, text);
                    else
                        Paste(name, text);
                    entered.field = name->text();
                    for (const char* password : {"edit1201", "edit1202"})
                        d->findChild<QLineEdit*>(QString::fromLatin1(password))->setText(QStringLiteral("pw"));
                    const size_t added = theApp.m_arrAddedUsers.size();
                    d->AddButton()->click();
                    // A name the list did not take leaves the dialog for another.
                    entered.stayedOpen = theApp.m_arrAddedUsers.size() == added;
                    if (entered.stayedOpen)
                        d->reject();
                    else
                        d->OkButton()->click();
                });
                EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kUserManagementCommand));
                EXPECT_EQ(script.Done(), 1) << "the user management opened";
                return entered;
            },
            [] {
                const tagUserInfo* newest = nullptr;
                for (const tagUserInfo& user : theApp.m_arrUsers) {
                    if (!newest || user.nIndex > newest->nIndex)
                        newest = &user;
                }
                return newest ? FixedText(newest->szName) : QString();
            },
            QStringLiteral("Tessaly/registry.reg")};
    }

    // The bytes of a store's file, in the folder its row names.
    QByteArray StoreBytes(const tagProgramStore& store, const QString& file) const
    {
        return (store.folder == StoreFolder::UserConfig ? m_config : m_folder).Read(file);
    }

    static constexpr int kAudioCard = 1;
    static constexpr uint kUserManagementCommand = 33116;
    testsupport::TempFolder m_config;
    testsupport::ScopedConfigHome m_configHome{m_config.Path()};

    // A screen protocol's own name: the multi-screen properties' Advanced of group 1, its Choose,
    // a double click on protocol 10 in the offered list; the choice's OK once the name dialog
    // took the name, else the choice cancelled. The protocol table offers protocol 10.
    void AddScreenControlDoors(std::map<QString, tagDoor>& doors)
    {
        EXPECT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/UserCustom.ini"), "[ScreenFactory]\r\n10=present\r\n"));
        m_frame->LoadScreenProtocolTable();
        constexpr int kProtocol = 10;
        doors[QStringLiteral("TakeScreenOptions (SaveScreenOptions)")] = {
            [this](Entry entry, const QString& text) {
                tagEntered entered;
                testsupport::ModalScript script;
                script.Then<CMultiScrControl>([](CMultiScrControl* d) {
                    QTimer::singleShot(0, d, [d] {
                        qobject_cast<QPushButton*>(GetDescendantWindow(d, 1691))->click();
                        d->reject();
                    });
                });
                script.Then<CScrConfigPanel>([](CScrConfigPanel* panel) {
                    QTimer::singleShot(0, panel, [panel] {
                        qobject_cast<QPushButton*>(panel->GetDlgItem(1979))->click();
                        panel->reject();
                    });
                });
                script.Then<CScreenProtocolOpt>([&entered](CScreenProtocolOpt* choice) {
                    QTimer::singleShot(0, choice, [&entered, choice] {
                        QListWidget* offered = choice->OfferedList();
                        for (int i = 0; i < offered->count(); ++i) {
                            QListWidgetItem* item = offered->item(i);
                            if ((item->data(Qt::UserRole).toUInt() & ~CScreenProtocolOpt::kNamedBit) == kProtocol)
                                emit offered->itemDoubleClicked(item);
                        }
                        if (entered.stayedOpen)
                            choice->reject();
                        else
                            qobject_cast<QPushButton*>(choice->GetDlgItem(1))->click();
                    });
                });
                Enter<CModifyMatrixName>(script, "id1730", entry, text, &entered);
                m_frame->OnMultiScrControl();
                EXPECT_EQ(script.Done(), 4);
                return entered;
            },
            [] {
                const tagScreenProtocol* entry = CScreenCtrlSettings::GetInstance()->FindProtocol(kProtocol);
                return entry ? entry->ScreenName() : QString();
            },
            QStringLiteral("Controllers/1/Config/UserCustom.ini")};
    }

    CMonitorTree& MonitorTree() { return m_frame->m_wndNavigationBar.m_wndMonitorTree; }
    // The node of the Monitor inputs tree selected, then its menu's command, which opens the name
    // dialog.
    tagEntered EnterInMonitorTree(Entry entry, const QString& text, uint32_t node, int command)
    {
        tagEntered entered;
        testsupport::ModalScript script;
        Enter<CModifyControlName>(script, "id1872", entry, text, &entered);
        MonitorTree().RefreshKeepSelection(2);
        EXPECT_TRUE(MonitorTree().SelectItemByData(MonitorTree().RootItem(), node));
        MonitorTree().OnCommand(command);
        EXPECT_EQ(script.Done(), 1);
        return entered;
    }

    const tagWallWindow* FirstWindow() const
    {
        const std::vector<tagWallWindow>& windows = m_view->m_wall.windows[0];
        return windows.empty() ? nullptr : &windows.front();
    }
};

TEST_F(unsavedStoresTold, ANameHoldingANulIsRefusedWhereTypedByEveryStoreTheFileKeptByteForByte)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const QString refusal = StoreValueRefusalText(XmlStoreValueFault::HoldsNul);
    ASSERT_FALSE(refusal.isEmpty());
    const QChar nul(u'\0');
    const struct {
        const char* where;
        QString text;
    } names[] = {
        {"first", nul + QStringLiteral("Lobby")},
        {"inside", QStringLiteral("Lobby") + nul + QStringLiteral("cam")},
        {"last", QStringLiteral("Lobby") + nul},
        {"alone", QString(nul)},
    };
    ASSERT_FALSE(m_view->m_wall.windows[0].empty()) << "the processor shows no window on Wall 1";
    // The source groups of controller 1, as the program's start loads them.
    theApp.LoadInputTables(1);
    const std::map<QString, tagDoor> doors = Doors();
    std::set<QString> reached;
    for (const tagProgramStore& store : ProgramStores()) {
        for (const tagStoreSetter& setter : store.setters) {
            const auto door = doors.find(QString::fromUtf8(setter.what));
            if (door == doors.end())
                continue;
            reached.insert(door->first);
            EXPECT_TRUE(StoreFileMatches(store.file, door->second.file)) << door->second.file.toStdString();
            int n = 0;
            for (const auto& name : names) {
                for (const Entry entry : {Entry::Typed, Entry::Pasted}) {
                    SCOPED_TRACE(testing::Message() << setter.what << " (" << setter.door << "), a NUL " << name.where
                                                    << (entry == Entry::Typed ? ", typed" : ", pasted"));
                    // A name the store takes first, so that the file holds the setter's element.
                    const QString before = QStringLiteral("Kept %1").arg(++n);
                    m_prompts.Forget();
                    EXPECT_FALSE(door->second.enter(Entry::Pasted, before).stayedOpen);
                    ASSERT_EQ(door->second.held(), before);
                    const QByteArray file = StoreBytes(store, door->second.file);
                    // What the Save of that name said is its own.
                    m_prompts.Forget();

                    const tagEntered entered = door->second.enter(entry, name.text);
                    if (!entered.field.contains(nul)) {
                        // The field took no NUL (a key press starting with one enters nothing).
                        EXPECT_EQ(entry, Entry::Typed) << "a pasted NUL reaches the field";
                        continue;
                    }
                    EXPECT_TRUE(entered.stayedOpen) << "the dialog stays open on the refusal";
                    EXPECT_EQ(m_prompts.Texts(), QStringList{refusal});
                    EXPECT_EQ(door->second.held(), before) << "the program holds the name it had";
                    EXPECT_EQ(StoreBytes(store, door->second.file), file) << "the file is left byte for byte";
                }
            }
        }
    }
    std::set<QString> every;
    for (const auto& [setter, door] : doors)
        every.insert(setter);
    EXPECT_EQ(reached, every) << "a door of the test whose setter the list of stores does not name";
    EXPECT_EQ(Notice(), QString()) << "nothing is told of a file";
}

// A folder takes the operators' registry's place while the program runs: the user management's
// next OK moves it aside whole, tells its new name in the status bar, and writes a new file that
// holds every operator the program lists.
TEST_F(unsavedStoresTold, AFolderInTheRegistrysPlaceIsMovedAsideToldByItsNewNameAndTheNewFileHoldsTheOperators)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const tagDoor door = Doors().at(QStringLiteral("CUserListEditor::Add, Modify, Remove, then ApplyUserChanges"));
    EXPECT_FALSE(door.enter(Entry::Pasted, QStringLiteral("First")).stayedOpen);
    const QString path = m_config.File(door.file);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(door.enter(Entry::Pasted, QStringLiteral("Second")).stayedOpen);
    const QStringList aside = QDir(QFileInfo(path).path()).entryList({QStringLiteral("registry.reg.damaged-*")}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1) << "the folder kept whole";
    EXPECT_TRUE(Notice().contains(aside[0])) << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(QStringLiteral("a new file holds what the program shows"))) << Notice().toStdString();
    ASSERT_TRUE(QFileInfo(path).isFile());
    QStringList shown;
    for (const tagUserInfo& user : theApp.m_arrUsers)
        shown << FixedText(user.szName);
    platform::DropRegistryCache();
    std::vector<tagUserInfo> written;
    CUserStore::Load(written);
    QStringList inFile;
    for (const tagUserInfo& user : written)
        inFile << FixedText(user.szName);
    shown.sort();
    inFile.sort();
    EXPECT_EQ(inFile, shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("First")) && shown.contains(QStringLiteral("Second")));
}

// Two edits of the controller list meet a file that does not take them: the controller switch's
// is kept for the next good save, the communication settings' OK is put back. Each is told its own
// fate, side by side in the status bar, and the next good save ends both.
TEST_F(unsavedStoresTold, EachEditOfOneFileIsToldItsOwnFate)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const QString relative = QStringLiteral("Controllers/Config/MultiDevice.xml");
    const QString path = m_folder.File(relative);
    const QByteArray kept = m_folder.Read(relative);
    ASSERT_FALSE(kept.isEmpty());
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    const auto settingsOk = [this](const QString& address) {
        bool stayedOpen = false;
        testsupport::ModalScript script;
        script.Then<CCommunicateSetting>([&](CCommunicateSetting* d) {
            if (!address.isEmpty())
                d->Edit(1177)->setText(address);
            d->Button(1)->click();
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->reject();
        });
        m_frame->OpenCommunicationSettings();
        EXPECT_EQ(script.Done(), 1) << "the communication settings opened";
        return stayedOpen;
    };

    // The controller switch's write of the current number.
    CDeviceList::GetInstance().SetCurrentIndex(1);
    EXPECT_TRUE(Notice().contains(QStringLiteral("kept in the program"))) << Notice().toStdString();
    EXPECT_TRUE(settingsOk(QStringLiteral("10.9.9.9"))) << "the settings stay open on the put back";
    for (const char* fate : {"kept in the program", "put back"})
        EXPECT_TRUE(Notice().contains(QLatin1String(fate))) << fate << ": " << Notice().toStdString();

    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(m_folder.Write(relative, kept));
    EXPECT_FALSE(settingsOk(QString()));
    EXPECT_EQ(Notice(), QString()) << "the good save ends every notice of the file";
}

TEST_F(unsavedStoresTold, TheNulRefusalReadsWholeInEachLanguage)
{
    const QString named = QStringLiteral("Lobby") + QChar(u'\0') + QStringLiteral("cam");
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        testsupport::ScopedInterfaceLanguage shown(language);
        m_prompts.Forget();
        EXPECT_TRUE(Rename(kInput1, named));
        ASSERT_EQ(m_prompts.Texts(), QStringList{StoreValueRefusalText(XmlStoreValueFault::HoldsNul)});
        EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("NUL")));
        for (const QRect& screen : prompttexts::kPromptScreens) {
            CInfoTip tip;
            EXPECT_PRED_FORMAT1(prompttexts::ReadWhole, prompttexts::UnreadTexts(tip, m_prompts.Texts(), screen));
        }
    }
    EXPECT_EQ(Loaded(1), QStringLiteral("Desk PC"));
}

// A wall's name its file does not take is put back and told where it was typed, the dialog left
// open, and in the status bar; writable again, the next OK keeps it, and the next start reads it.
TEST_F(unsavedStoresTold, AWallNameItsFileDoesNotTakeIsPutBackAndToldWithItsDialogOpen)
{
    testsupport::ScopedInterfaceLanguage english(2);
    const tagDoor door = Doors().at(QStringLiteral("SetInterfaceText"));
    EXPECT_FALSE(door.enter(Entry::Pasted, QStringLiteral("Hall")).stayedOpen);
    ASSERT_EQ(door.held(), QStringLiteral("Hall"));
    const QString path = m_folder.File(door.file);
    const QByteArray kept = m_folder.Read(door.file);
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    m_prompts.Forget();
    EXPECT_TRUE(door.enter(Entry::Pasted, QStringLiteral("Lobby")).stayedOpen) << "the dialog stays open";
    ASSERT_EQ(m_prompts.Texts().size(), 1) << "told where it was typed";
    EXPECT_TRUE(m_prompts.Texts()[0].contains(QStringLiteral("put back"))) << m_prompts.Texts()[0].toStdString();
    EXPECT_EQ(door.held(), QStringLiteral("Hall")) << "the program keeps what the file keeps";
    EXPECT_TRUE(Notice().contains(QStringLiteral("put back")));

    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(m_folder.Write(door.file, kept));
    m_prompts.Forget();
    EXPECT_FALSE(door.enter(Entry::Pasted, QStringLiteral("Lobby")).stayedOpen);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_EQ(Notice(), QString()) << "the notice goes with the good save";
    theApp.LoadInterfaceTexts();
    EXPECT_EQ(door.held(), QStringLiteral("Lobby")) << "as the next start reads it";
}

// The exit writes the scene polling interval and each screen's line from what the program holds.
// A file that does not take them is named in the exit's question with what exiting now loses, in
// each language, whole in the prompt box; Cancel keeps the program running with what it holds,
// and the next exit, the file writable again, writes it and asks the question alone.
TEST_F(unsavedStoresTold, TheExitNamesAFileItCouldNotWriteInItsQuestionAndTheNextExitWritesIt)
{
    const struct {
        const char* file;
        const char* lost;  // as the English question says it
        const char* section;
        const char* key;
        const char* written;
    } rows[] = {
        {"Controllers/Config/setting.ini", "the scene polling interval", "POLL", "PollTime", "23"},
        {"Controllers/1/Config/ScreenColor.ini", "the screens' matrix ports, inputs and power", "Panel1", "1",
         "42,42,42,42,42,42"},
    };
    tagScenePoll saved;
    CSceneStore::GetInstance()->GetPollSettings(&saved, 0);
    tagScenePoll poll = saved;
    poll.interval = 23;
    CSceneStore::GetInstance()->SetPollSettings(0, &poll);
    m_frame->m_PanelConfig[0].nCols = 1;
    m_frame->m_PanelConfig[0].nRows = 1;
    std::fill(std::begin(m_frame->m_vecScreenColors[0][0].nValues), std::end(m_frame->m_vecScreenColors[0][0].nValues), 42);
    m_prompts.SetAnswer(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = m_folder.File(row.file);
        const bool had = QFile::exists(path);
        const QByteArray kept = m_folder.Read(row.file);
        // The tests run as root, whom no permission stops: a folder takes the file's place.
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
        for (const int language : {0, 1, 2}) {
            SCOPED_TRACE(language);
            testsupport::ScopedInterfaceLanguage shown(language);
            m_prompts.Forget();
            EXPECT_FALSE(m_frame->close()) << "Cancel keeps the program running";
            ASSERT_EQ(m_prompts.Texts().size(), 1);
            const QString asked = m_prompts.Texts()[0];
            EXPECT_TRUE(asked.contains(path)) << asked.toStdString();
            EXPECT_TRUE(asked.endsWith(QStringLiteral("\n\n") + LoadResourceString(1010))) << asked.toStdString();
            for (const auto& other : rows) {
                if (&other != &row)
                    EXPECT_FALSE(asked.contains(m_folder.File(other.file))) << "only the file not written is named";
            }
            if (language == 2) {
                EXPECT_TRUE(asked.contains(QString::fromUtf8(row.lost))) << asked.toStdString();
                EXPECT_TRUE(asked.contains(QStringLiteral("Cancel keeps the program running"))) << asked.toStdString();
            }
            EXPECT_EQ(testsupport::HasCjk(asked), language < 2) << asked.toStdString();
            for (const QRect& screen : prompttexts::kPromptScreens) {
                CInfoTip tip;
                EXPECT_EQ(prompttexts::WhyUnread(tip, asked, screen), QString()) << screen.width();
            }
        }
        EXPECT_EQ(m_frame->m_bOnline, 1);

        ASSERT_TRUE(QDir().rmdir(path));
        if (had)
            ASSERT_TRUE(m_folder.Write(row.file, kept));
        m_prompts.Forget();
        EXPECT_FALSE(m_frame->close());
        EXPECT_EQ(m_prompts.Texts(), QStringList{LoadResourceString(1010)}) << "the question alone";
        EXPECT_EQ(platform::GetPrivateProfileString(QString::fromUtf8(row.section), QString::fromUtf8(row.key),
                                                    QStringLiteral("none"), path),
                  QString::fromUtf8(row.written))
            << "the next exit wrote what the program held";
    }
    CSceneStore::GetInstance()->SetPollSettings(0, &saved);
}

// The ribbon's Independent Monitors writes the monitor banks' switch for outside readers: a write
// its file does not take is told in the status bar and the switch put back; writable again, the
// command switches and writes it, and the notice goes.
TEST_F(unsavedStoresTold, IndependentMonitorsItsFileDoesNotTakeIsToldAndPutBack)
{
    testsupport::ScopedInterfaceLanguage english(2);
    constexpr uint kIndependentMonitorsCommand = 33227;
    const QString relative = QStringLiteral("Controllers/1/Config/setting.ini");
    const QString path = m_folder.File(relative);
    // The shown group with a monitor bank, as a processor with banks reports it: the command is
    // offered.
    m_frame->m_PanelConfig[0].nBank[0] = 1;
    const int before = m_frame->m_PanelConfig[0].bBank1;
    const bool had = QFile::exists(path);
    const QByteArray kept = m_folder.Read(relative);
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kIndependentMonitorsCommand));
    EXPECT_TRUE(Notice().contains(QStringLiteral("put back"))) << Notice().toStdString();
    EXPECT_TRUE(Notice().contains(path)) << Notice().toStdString();
    for (const tagPanelConfig& panel : m_frame->m_PanelConfig) {
        EXPECT_EQ(panel.bBank1, before) << "the switch put back";
        EXPECT_EQ(panel.bBank2, m_frame->m_PanelConfig[0].bBank2);
    }

    ASSERT_TRUE(QDir().rmdir(path));
    if (had)
        ASSERT_TRUE(m_folder.Write(relative, kept));
    EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kIndependentMonitorsCommand));
    const int on = before ? 0 : 1;
    EXPECT_EQ(m_frame->m_PanelConfig[0].bBank1, on);
    EXPECT_EQ(m_frame->m_PanelConfig[0].bBank2, on);
    for (const char* key : {"LeftMonitorEnable", "RightMonitorEnable"})
        EXPECT_EQ(platform::GetPrivateProfileInt(QStringLiteral("Dev_1_OutComb"), QLatin1String(key), -1, path), on) << key;
    EXPECT_EQ(Notice(), QString()) << "the notice goes with the good write";
}

// A flag of the settings of all controllers, turned through its door (`toggleAndOk`): a write the
// file does not take is told in the status bar, with the file's path, and the flag put back;
// writable again, the next OK turns the flag and writes it, and the notice goes.
void FlagPutBackThenWritten(testsupport::TempFolder& folder, const std::function<QString()>& notice, int* flag,
                            const char* section, const char* key, const std::function<void()>& toggleAndOk)
{
    const QString relative = QStringLiteral("Controllers/Config/setting.ini");
    const QString path = folder.File(relative);
    const int before = *flag;
    const bool had = QFile::exists(path);
    const QByteArray kept = folder.Read(relative);
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    toggleAndOk();
    EXPECT_EQ(*flag, before) << key << ": the flag put back";
    EXPECT_TRUE(notice().contains(QStringLiteral("put back"))) << notice().toStdString();
    EXPECT_TRUE(notice().contains(path)) << notice().toStdString();

    ASSERT_TRUE(QDir().rmdir(path));
    if (had)
        ASSERT_TRUE(folder.Write(relative, kept));
    toggleAndOk();
    EXPECT_EQ(*flag, before ? 0 : 1) << key;
    EXPECT_EQ(platform::GetPrivateProfileInt(QLatin1String(section), QLatin1String(key), -1, path), *flag) << key;
    EXPECT_EQ(notice(), QString()) << key << ": the notice goes with the good write";
    *flag = before;
}

// The module configuration's OK writes its two flags to the settings of all controllers.
TEST_F(unsavedStoresTold, TheModuleFlagsTheirFileDoesNotTakeAreToldAndPutBack)
{
    testsupport::ScopedInterfaceLanguage english(2);
    constexpr uint kModuleCommand = 33354;
    FlagPutBackThenWritten(m_folder, [this] { return Notice(); }, &g_bCallMatrixScene, "CallMatrixScene", "Enable", [this] {
        testsupport::ModalScript script;
        script.Then<CAppModulConfig>([](CAppModulConfig* dialog) {
            QCheckBox* box = dialog->GetBox(CAppModulConfig::IDC_CALL_MATRIX_SCENE);
            box->setChecked(!box->isChecked());
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kModuleCommand));
        EXPECT_EQ(script.Done(), 1) << "the module configuration opened";
    });
}

// The multi-screen properties' OK writes whether each group's wall shows its window names to the
// settings of all controllers.
TEST_F(unsavedStoresTold, TheShowNamesFlagsTheirFileDoesNotTakeAreToldAndPutBack)
{
    testsupport::ScopedInterfaceLanguage english(2);
    FlagPutBackThenWritten(m_folder, [this] { return Notice(); }, &g_bShowScreenName[1], "RunStatus", "ShowName_1", [this] {
        testsupport::ModalScript script;
        script.Then<CMultiScrControl>([](CMultiScrControl* dialog) {
            QCheckBox* box = dialog->ShowNameBox(1);
            box->setChecked(!box->isChecked());
            dialog->accept();
        });
        m_frame->OnMultiScrControl();
        EXPECT_EQ(script.Done(), 1) << "the multi-screen properties opened";
    });
}

// A group name typed longer than the source groups' file gives back (127 characters) is cut at
// whole characters as the store takes it, through each door that names a group: the program
// holds what the next start loads, never a name that comes back otherwise.
class typedFieldsCutWhole : public unsavedStoresTold {};

TEST_F(typedFieldsCutWhole, AGroupNameLongerThanItsFileGivesBackIsCutAtWholeCharactersAndComesBackSo)
{
    testsupport::ScopedInterfaceLanguage english(2);
    theApp.LoadInputTables(1);
    const std::map<QString, tagDoor> doors = Doors();
    const struct {
        const char* what;
        QString tail;  // after the letters that fill the name but one
        QString kept;  // what of the tail is kept
    } rows[] = {
        {"an emoji", QStringLiteral("\U0001F600"), QString()},
        {"a flag of two code points", QStringLiteral("\U0001F1E8\U0001F1F3"), QString()},
        {"an e and a combining accent", QStringLiteral("e\u0301"), QString()},
        {"a CJK character that fits", QStringLiteral("\u5927"), QStringLiteral("\u5927")},
    };
    for (const char* setter : {"AddGroup, then Save", "AddIndependGroup, then SaveIndependent", "SetIndependGroupName"}) {
        const tagDoor& door = doors.at(QString::fromUtf8(setter));
        int n = 0;
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << setter << ", " << row.what);
            const QString letters(126, QChar(u'a' + n++));
            EXPECT_FALSE(door.enter(Entry::Pasted, letters + row.tail).stayedOpen);
            EXPECT_EQ(door.held(), letters + row.kept);
            // The groups as the program's next start loads them from the file.
            theApp.LoadInputTables(1);
            EXPECT_EQ(door.held(), letters + row.kept);
        }
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

// A source renamed in the Signal sources tree is named at once by the wall's label of every
// window showing it: the wall is drawn again, and its label reads the new name.
class renamesFollowedEverywhere : public namesRefusedWhereTyped {
protected:
    class PaintCount : public QObject {
    public:
        int paints = 0;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    };
    class FixedMetrics : public ILabelMetrics {
    public:
        int TextWidth(const QString& text) const override { return 8 * static_cast<int>(text.size()); }
    };
    // The label lines the wall draws for the window, joined.
    QString Label(const tagWallWindow& window) const
    {
        const FixedMetrics metrics;
        const CWallLabels labels(m_view->LabelContext(), metrics, m_view->LabelSettings());
        QStringList texts;
        for (const tagLabelLine& line : labels.WindowLines(window, tagLabelPictures{}))
            texts << line.text;
        return texts.join(QStringLiteral(" | "));
    }
};

TEST_F(renamesFollowedEverywhere, ASourceRenamedInTheTreeIsNamedAtOnceByTheWallsLabels)
{
    testsupport::ScopedInterfaceLanguage english(2);
    // The windows of Wall 1 showing input 1, which the names file calls "Desk PC".
    std::vector<int> showing;
    for (const tagWallWindow& window : m_view->m_wall.windows[0]) {
        if (Label(window).contains(QStringLiteral("Desk PC")))
            showing.push_back(window.nPos);
    }
    ASSERT_FALSE(showing.empty()) << "no window of Wall 1 shows input 1";
    for (const QString& typed : {QStringLiteral("Lobby camera"), QStringLiteral("\u5927\u5385")}) {
        SCOPED_TRACE(typed.toStdString());
        QCoreApplication::processEvents();
        PaintCount paints;
        m_view->viewport()->installEventFilter(&paints);
        {
            testsupport::ModalScript script;
            script.Then<CChangeSignalName>([&](CChangeSignalName* d) {
                d->findChild<QLineEdit*>(QStringLiteral("id1292"))->setText(typed);
                paints.paints = 0;
                d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            });
            ASSERT_TRUE(Tree().SelectItemByData(kInput1));
            Tree().OnCommand(CSignalSourceTree::ID_RENAME);
            ASSERT_EQ(script.Done(), 1);
        }
        QCoreApplication::processEvents();
        m_view->viewport()->removeEventFilter(&paints);
        EXPECT_GT(paints.paints, 0) << "the wall was not drawn again";
        for (const int nPos : showing) {
            const tagWallWindow* window = m_view->m_wall.FindWindow(nPos, 0);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(Label(*window).contains(typed)) << Label(*window).toStdString();
        }
        EXPECT_EQ(Loaded(1), typed);
    }
}

TEST_F(renamesFollowedEverywhere, AScreenNamedFromTheWallsMenuShowsItsNameOnTheWallAtOnce)
{
    testsupport::ScopedInterfaceLanguage english(2);
    for (const QString& typed : {QStringLiteral("North"), QStringLiteral("\u5317\u5c4f")}) {
        SCOPED_TRACE(typed.toStdString());
        QCoreApplication::processEvents();
        PaintCount paints;
        m_view->viewport()->installEventFilter(&paints);
        const tagPanelGeometry& geo = m_view->m_wall.geometry[0];
        g_ptRButtonDown = CPoint(geo.rcWall.left + geo.rcWall.Width() / geo.nCols / 2, geo.rcWall.top + 5);
        {
            testsupport::ModalScript script;
            script.Then<CModifyName>([&](CModifyName* d) {
                d->findChild<QLineEdit*>(QStringLiteral("id1581"))->setText(typed);
                paints.paints = 0;
                d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
            });
            ASSERT_TRUE(m_view->ViewCommands().SendCommand(wallmenu::kSetScreenName));
            ASSERT_EQ(script.Done(), 1);
        }
        QCoreApplication::processEvents();
        m_view->viewport()->removeEventFilter(&paints);
        EXPECT_GT(paints.paints, 0) << "the wall was not drawn again";
        EXPECT_EQ(m_view->ScreenNameText(0, 1), typed);
        EXPECT_EQ(LoadedScreen(1), typed);
    }
}

// The matrix settings applied and then cancelled show on the matrix page at once, as OK does:
// the matrix's name heads its group, and its input count is the inputs the group lists.
TEST_F(renamesFollowedEverywhere, TheMatrixSettingsAppliedThenCancelledShowOnTheMatrixPageAtOnce)
{
    // Matrix 1 in use in the plug-in's records, the page showing it as the connect left it.
    testsupport::DeviceExFake plugIn;
    for (int id = 1; id <= CMatrixSetting2::kMaxMatrices; ++id) {
        tagMatrixInfo record;
        record.nMatrixId = id;
        record.bEnable = id == 1;
        record.nMatrixType = 1;
        record.nInputCount = 4;
        record.nOutputCount = 4;
        plugIn.SetMatrix(record);
    }
    CMatrixManager::GetInstance().Reload();
    m_frame->m_wndNavigationBar.RefreshMatrixPanels();
    CMatrixSwitch& page = m_frame->m_wndNavigationBar.m_wndMatrixSwitch;
    auto* box = page.findChild<QGroupBox*>(QStringLiteral("id1204"));
    auto* inputs = page.findChild<QComboBox*>(QStringLiteral("id1211"));
    ASSERT_TRUE(box && inputs);
    ASSERT_EQ(page.GroupMatrixId(1), 1);
    ASSERT_EQ(inputs->count(), 4);

    for (const auto& [typed, count] : {std::pair{QStringLiteral("Studio B"), 6}, {QStringLiteral("\u6f14\u64ad\u5385"), 3}}) {
        SCOPED_TRACE(typed.toStdString());
        testsupport::ModalScript script;
        script.Then<CMatrixSetting2>([&](CMatrixSetting2* d) {
            d->findChild<QLineEdit*>(QStringLiteral("id2075"))->setText(typed);
            d->findChild<CSpinButtonCtrl*>(QStringLiteral("id2007"))->SetPos32(count);
            d->findChild<QPushButton*>(QStringLiteral("id1733"))->click();
            // Shown while the dialog is still open, then the dialog is cancelled.
            EXPECT_EQ(box->title(), typed) << "not shown on Apply";
            d->findChild<QPushButton*>(QStringLiteral("id2"))->click();
        });
        EXPECT_TRUE(m_frame->GetCommandRouter()->SendCommand(kMatrixSettingsCommand));
        ASSERT_EQ(script.Done(), 1);
        EXPECT_EQ(box->title(), typed);
        EXPECT_EQ(inputs->count(), count);
        tagMatrixKindInfo kind;
        ASSERT_TRUE(CMatrixManager::GetInstance().GetKindInfo(1, &kind));
        EXPECT_EQ(FixedText(kind.szName), typed) << "Apply kept the name, Cancel took nothing back";
    }
}

// A cut mode renamed in the Signal sources tree, by its Edit Mode or by the tree's Rename, is named
// at once by the wall's label of the window it cuts: the wall is drawn again, and its label reads
// the new name.
TEST_F(renamesFollowedEverywhere, ACutModeRenamedInTheTreeIsNamedAtOnceByTheLabelOfTheWindowItCuts)
{
    testsupport::ScopedInterfaceLanguage english(2);
    // The tree lists named inputs: the names file names input 3 too. Each input's cut modes are
    // read as the program's start reads them, and the tree is filled again.
    QByteArray names = kNames;
    names.replace("<channel id=\"13\">", "<channel id=\"3\"><main>Lectern</main></channel><channel id=\"13\">");
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), names));
    ASSERT_EQ(m_frame->LoadOutputChannelsAndNames(1), 1);
    m_frame->LoadSignalModes(1);
    m_frame->m_wndNavigationBar.RefillSourceTree();
    // The window of Wall 1 the processor shows cut by one of input 3's quarters.
    int nPos = -1;
    int mode = 0;
    for (const tagWallWindow& window : m_view->m_wall.windows[0]) {
        if (window.nSource == 3 && window.nCutMode >= 1 && window.nCutMode <= 4) {
            nPos = window.nPos;
            mode = window.nCutMode;
        }
    }
    ASSERT_GE(nPos, 0) << "no window of Wall 1 is cut by a mode of input 3";
    const uint32_t node = 3u << 8 | static_cast<uint32_t>(mode);
    ASSERT_TRUE(Tree().SelectItemByData(node));
    const QString before = Tree().currentItem()->text(0);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(Label(*m_view->m_wall.FindWindow(nPos, 0)).contains(before))
        << Label(*m_view->m_wall.FindWindow(nPos, 0)).toStdString();

    const struct {
        const char* door;
        uint command;
        QString typed;
    } renames[] = {
        // The mode file keeps a name without blanks.
        {"Edit Mode", CSignalSourceTree::ID_EDIT_MODE, QStringLiteral("Lectern-close-up")},
        {"Rename", CSignalSourceTree::ID_RENAME, QStringLiteral("\u8bb2\u53f0\u7279\u5199")},
    };
    for (const auto& rename : renames) {
        SCOPED_TRACE(rename.door);
        QCoreApplication::processEvents();
        PaintCount paints;
        m_view->viewport()->installEventFilter(&paints);
        {
            testsupport::ModalScript script;
            if (rename.command == CSignalSourceTree::ID_EDIT_MODE) {
                script.Then<COpenWinMode>([&](COpenWinMode* d) {
                    d->findChild<QLineEdit*>(QStringLiteral("id1287"))->setText(rename.typed);
                    paints.paints = 0;
                    d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                });
            } else {
                script.Then<CChangeSignalName>([&](CChangeSignalName* d) {
                    d->findChild<QLineEdit*>(QStringLiteral("id1292"))->setText(rename.typed);
                    paints.paints = 0;
                    d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
                });
            }
            ASSERT_TRUE(Tree().SelectItemByData(node));
            Tree().OnCommand(rename.command);
            ASSERT_EQ(script.Done(), 1);
        }
        QCoreApplication::processEvents();
        m_view->viewport()->removeEventFilter(&paints);
        EXPECT_GT(paints.paints, 0) << "the wall was not drawn again";
        const tagWallWindow* window = m_view->m_wall.FindWindow(nPos, 0);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(Label(*window).contains(rename.typed)) << Label(*window).toStdString();
        EXPECT_EQ(Tree().currentItem()->text(0), rename.typed);
    }
}

}  // namespace namesrefusedwheretypedtest
