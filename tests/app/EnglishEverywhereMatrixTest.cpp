// The matrix switchers' dialogs, pages and menus, the audio matrix and the audio-video sync maps,
// as an operator who chose English meets them: every text they show is English, except the names
// the operator gave matrices, channels and layouts, which the tests list as data.
#include "app/AudioDeviceStore.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/TessalyApp.h"
#include "matrix/ChangeMonitorProp.h"
#include "matrix/MatrixGroup.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSceneCall.h"
#include "matrix/MatrixSceneSave.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/MatrixToContrl.h"
#include "matrix/ModifyMatrixChannelProp.h"
#include "matrix/PCAudioMngDlg.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/ScrMatrixLink.h"
#include "matrix/ScreenSynMode.h"
#include "matrix/SelControlPanel.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioMatrixSwitchDlgEx.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/audio/ChannelAudioMatrixSynMap.h"
#include "matrix/audio/ChannelMatrixOutputSynMap2.h"
#include "matrix/audio/PCAudioMngModeDlg.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "matrix/keyboard/KeyboardSettting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "EnglishEverywhereCheck.h"
#include "ui/BarFonts.h"
#include "ui/NameComboBox.h"
#include "support/InterfaceLanguage.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/SdiPanelHand.h"
#include "support/SdiProgramFolder.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"
#include "ui/PopupMenu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace englishmatrix {

// Names the operator gave: the matrix and its layout keep them in every language (the switch
// page lists the layout with its number).
// The audio card the demo's channel names are of.
constexpr int kDemoAudioCard = 5;
const QStringList kMatrixData = {QStringLiteral("大厅矩阵"), QStringLiteral("早班"), QStringLiteral("[1] 早班")};

using englishcheck::InputRecord;
using englishcheck::NoCjkText;

// English for the length of each test, a scratch program folder, and a matrix manager whose
// matrix 1 (a DVI matrix named "大厅矩阵", 8 inputs, 16 outputs) is in use with its layout 1
// named "早班".
class MatrixInEnglish {
public:
    void SetUp()
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        m_manager.SetControllerPaths(m_folder.Path(), 1);
        m_manager.Reload();
        m_manager.SetDriver(&m_driver);
        tagMatrixInfo matrix;
        matrix.nMatrixId = 1;
        matrix.bEnable = 1;
        matrix.nMatrixType = 1;
        matrix.nProtocol = 7;
        matrix.nInputCount = 8;
        matrix.nOutputCount = 16;
        m_manager.vecFactories.assign(1, tagMatrixFactoryRes());
        m_manager.vecFactories[0].vecMatrix.push_back(matrix);
        m_manager.mapLinkFlags[1] = {0, 1};
        SetFixedText(m_manager.mapMatrixNames[1].szName, QStringLiteral("大厅矩阵"));
        m_manager.SetLayoutName(1, 1, QStringLiteral("早班"));
        m_previousMenu = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            m_menus.push_back(englishcheck::MenuFindings(menu, kMatrixData));
            return 0;
        });
    }
    ~MatrixInEnglish()
    {
        SetPopupMenuHandler(m_previousMenu);
        theApp.g_nLoginUserType = m_nUserType;
    }

    // The window shown as the operator sees it: its texts in English but for the listed data.
    static QStringList Shown(QWidget& window) { return englishcheck::ShownCjkTexts(window, kMatrixData); }
    static void Check(QWidget& window, const std::string& name) { englishcheck::CheckWindow(window, kMatrixData, name); }
    void ExpectEnglishPrompts()
    {
        if (!englishcheck::ForChinese())
            return;
        for (const QString& prompt : m_prompts.Texts())
            EXPECT_FALSE(testsupport::HasCjk(prompt)) << prompt.toStdString();
    }

    void Dialogs();
    void KeyboardDialog();
    void AudioDialogs();
    void SwitchPage();
    void Menus();
    void SdiViewAndMenus();

    testsupport::ScopedInterfaceLanguage m_language{englishcheck::Language()};
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::PromptRecorder m_prompts;
    testsupport::MatrixDriverFake m_driver;
    CMatrixManager m_manager;
    PopupMenuHandler m_previousMenu;
    std::vector<QStringList> m_menus;
    int m_nUserType = theApp.g_nLoginUserType;
};

void MatrixInEnglish::Dialogs()
{
    struct DialogCase {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const std::vector<tagComPortEntry> ports{{1, "COM1"}, {2, "COM2"}};
    const DialogCase dialogs[] = {
        {"monitor properties",
         [this] {
             auto dialog = std::make_unique<CChangeMonitorProp>();
             dialog->SetMatrixManager(&m_manager);
             return dialog;
         }},
        {"matrix groups", [] { return std::make_unique<CMatrixGroup>(GetLanguageIndex()); }},
        {"layout call", [this] { return std::make_unique<CMatrixSceneCall>(m_manager); }},
        {"layout save",
         [this] {
             auto dialog = std::make_unique<CMatrixSceneSave>(nullptr, &m_manager);
             dialog->SetMatrixId(1);
             return dialog;
         }},
        {"matrix settings",
         [this, &ports] { return std::make_unique<CMatrixSetting2>(m_manager, ports, GetLanguageIndex()); }},
        {"matrix switch",
         [this] {
             auto dialog = std::make_unique<CMatrixToContrl>(m_manager);
             dialog->SetParams(kMatrixKindDvi, 3);
             return dialog;
         }},
        {"channel properties",
         [] {
             auto dialog = std::make_unique<CModifyMatrixChannelProp>();
             dialog->SetChannel(3, 3, QStringLiteral("大厅矩阵"));
             return dialog;
         }},
        {"audio management", [] { return std::make_unique<CPCAudioMngDlg>(); }},
        {"audio mode", [] { return std::make_unique<CPCAudioMngModeDlg>(); }},
        {"screen matrix outputs",
         [] {
             auto dialog = std::make_unique<CScrMatrixLink>();
             tagPanelConfig panel;
             panel.nCols = 2;
             panel.nRows = 1;
             tagScreenColorEntry link;
             link.nScreen = 1;
             dialog->SetParams(panel, {link}, kMatrixKindDvi, 7);
             return dialog;
         }},
        {"screen sync", [] { return std::make_unique<CScreenSynMode>(); }},
        {"processor choice", [] { return std::make_unique<CSelControlPanel>(); }},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> dialog = c.make();
        Check(*dialog, c.name);
        if (englishcheck::ForChinese())
            EXPECT_PRED_FORMAT1(englishcheck::NoClippedText, englishcheck::ClippedHeads(*dialog)) << c.name;
    }
    ExpectEnglishPrompts();
}

void MatrixInEnglish::KeyboardDialog()
{
    CKeyboardBridge bridge;
    CKeyboardP2PLink peers;
    bridge.SetPeerLink(&peers);
    peers.SetBridge(&bridge);
    bridge.LoadConfig(m_folder.File("Controllers/Config/Keyboard.ini"));
    peers.LoadConfig(m_folder.File("Controllers/Config/Keyboard.ini"));
    {
        CKeyboardSettting dialog(bridge, peers, {{1, "COM1"}, {2, "COM2"}});
        Check(dialog, "keyboard");
    }
    bridge.CloseChannels();
    ExpectEnglishPrompts();
}

void MatrixInEnglish::AudioDialogs()
{
    CAudioCardLayout cards;
    CAudioDeviceStore names;
    {
        CAudioMatrixSwitchDlgEx crossbar(nullptr, &cards, &names);
        crossbar.SetChannel(3);
        Check(crossbar, "audio crossbar");
    }
    if (englishcheck::Look().forCuts) {
        // The demo's channel names, on the heads the crossbar paints itself: each whole or
        // shortened with an ellipsis, never cut to another word, nor in height; on every screen
        // the test has (1280 x 800 and 1024 x 768 in the fit checks), as the crossbar takes its
        // size from its screen.
        CAudioDeviceStore demoNames;
        ASSERT_EQ(demoNames.Load(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/Controllers/1/Config/AudioMatrix.xml")), 1);
        for (QScreen* screen : QGuiApplication::screens()) {
            const QString where = QStringLiteral("audio crossbar, %1x%2").arg(screen->size().width()).arg(screen->size().height());
            CAudioMatrixSwitchDlgEx crossbar(nullptr, &cards, &demoNames);
            crossbar.setScreen(screen);
            crossbar.move(screen->geometry().topLeft() + QPoint(10, 10));
            crossbar.SetChannel(kDemoAudioCard);
            crossbar.show();
            QApplication::processEvents();
            EXPECT_EQ(crossbar.height(), screen->size().height() * 8 / 10) << "not laid out on " << where.toStdString();
            QList<testsupport::PaintedText> heads;
            for (const CAudioMatrixSwitchDlgEx::HeadText& head : crossbar.HeadTexts())
                heads.append({QStringLiteral("%1, head %2").arg(where, head.number), head.rect, head.nameRect, head.name,
                              head.shown, crossbar.HeadFont()});
            EXPECT_PRED_FORMAT1(englishcheck::NoCutText, testsupport::CutPaintedTexts(heads));
        }
    }

    CAudioVideoSyncMap map(m_manager, cards);
    map.Load(1, m_folder.File("Controllers/Config/ChannelMatrixMap.xml"));
    tagAVSyncDialogContext context;
    context.pMap = &map;
    context.pMatrices = &m_manager;
    context.nProcessorType = 4;
    context.nController = 1;
    context.vecSources = {InputRecord(1, 1), InputRecord(2, 9), InputRecord(3, 13)};
    context.cardOutputCount = [](int card) { return card == 3 ? 2 : 0; };
    context.runOutputDialog = [](CChannelMatrixOutputSynMap2&) { return 0; };
    {
        CChannelAudioMatrixSynMap inputs(context);
        Check(inputs, "audio inputs");
    }
    for (int mode : {0, 1}) {
        CChannelMatrixOutputSynMap2 outputs(context);
        outputs.nMode = mode;
        Check(outputs, "audio outputs, mode " + std::to_string(mode));
    }
    ExpectEnglishPrompts();
}

void MatrixInEnglish::SwitchPage()
{
    // As wide as the navigation bar the page shows in, and in its font: the bars take the
    // interface language's font, and the page's controls inherit it there, not the font the
    // page's dialog units were measured in.
    QWidget host;
    host.setFont(GetBarsRegularFont());
    host.resize(280, 800);
    CAudioCardLayout cards;
    CAudioVideoSyncMap audio(m_manager, cards);
    CMatrixSwitch page(nullptr, &m_manager, &audio);
    ASSERT_TRUE(page.Create(&host));
    page.resize(280, 800);
    Check(host, "switch page");

    // A layout the operator named at length: the list shows its start with an ellipsis and the
    // whole name in its tool tip.
    const QString longName = QStringLiteral("Weather right, north wall, for the morning briefing and the evening shift");
    m_manager.SetLayoutName(1, 1, longName);
    page.RefreshSceneList(1);
    QApplication::processEvents();
    const auto* layouts = page.findChild<CNameComboBox*>(QStringLiteral("id2118"));
    ASSERT_NE(layouts, nullptr);
    ASSERT_TRUE(layouts->isVisible());
    const QString whole = QStringLiteral("[1] ") + longName;
    EXPECT_EQ(layouts->currentText(), whole);
    EXPECT_TRUE(layouts->DisplayedText().endsWith(QChar(0x2026))) << layouts->DisplayedText().toStdString();
    EXPECT_EQ(layouts->toolTip(), whole);
    m_manager.SetLayoutName(1, 1, QStringLiteral("早班"));
    page.RefreshSceneList(1);
    if (!englishcheck::ForChinese())
        return;

    // The page stays open while the operator switches to Chinese and back: the language command
    // relabels it each time.
    QWidget openedHost;
    openedHost.resize(400, 800);
    std::unique_ptr<CMatrixSwitch> opened;
    {
        testsupport::ScopedInterfaceLanguage chinese(0);
        opened = std::make_unique<CMatrixSwitch>(nullptr, &m_manager, &audio);
        ASSERT_TRUE(opened->Create(&openedHost));
        EXPECT_FALSE(Shown(openedHost).isEmpty()) << "the page starts in Chinese";
    }
    opened->ApplyLanguage(GetLanguageIndex());
    EXPECT_PRED_FORMAT1(NoCjkText, Shown(openedHost));
}

void MatrixInEnglish::Menus()
{
    // The administrator's menu of the matrix switch dialog's input list.
    theApp.g_nLoginUserType = 0;
    CMatrixToContrl dialog(m_manager);
    dialog.SetParams(kMatrixKindDvi, 3);
    dialog.show();
    dialog.OnListRightClick({5, 5});
    ASSERT_EQ(m_menus.size(), 1u);
    EXPECT_PRED_FORMAT1(englishcheck::MenuClean, m_menus.back());
}

// The SDI matrix view with its port menus: a program folder with the port pictures and the
// processor's names, 16 inputs and 24 outputs.
void MatrixInEnglish::SdiViewAndMenus()
{
    ASSERT_NO_FATAL_FAILURE(testsupport::LaySdiProgramFolder(m_folder));
    CSDIMatrixRouting& routing = CSDIMatrixRouting::GetInstance();
    const CSDIMatrixRouting saved = routing;
    routing = CSDIMatrixRouting();
    ASSERT_EQ(routing.Rebuild(16, 24, {{1, 1}, {2, 3}}), 1);
    {
        CSDIMatrixFormView view;
        view.resize(1200, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([&view] { return view.IsLaidOut(); }));
        view.SetPortCounts(16, 24);
        Check(view, "SDI matrix view");

        theApp.g_nLoginUserType = 0;
        CInputPanel& inputs = *view.GetInputPanel();
        COutputPanel& outputs = *view.GetOutputPanel();
        testsupport::SdiClick(inputs, testsupport::SdiPortCentre(inputs, 7));
        testsupport::SdiContextMenu(inputs, testsupport::SdiPortCentre(inputs, 7));
        testsupport::SdiContextMenu(outputs, testsupport::SdiPortCentre(outputs, 5));
        EXPECT_GE(m_menus.size(), 2u);
        for (const QStringList& menu : m_menus)
            EXPECT_PRED_FORMAT1(englishcheck::MenuClean, menu);
    }
    routing = saved;
    ExpectEnglishPrompts();
}

TEST(englishEverywhere, MatrixDialogs) { englishcheck::RunScene(&MatrixInEnglish::Dialogs); }
TEST(englishEverywhere, MatrixKeyboardDialog) { englishcheck::RunScene(&MatrixInEnglish::KeyboardDialog); }
TEST(englishEverywhere, MatrixAudioDialogs) { englishcheck::RunScene(&MatrixInEnglish::AudioDialogs); }
TEST(englishEverywhere, MatrixSwitchPage) { englishcheck::RunScene(&MatrixInEnglish::SwitchPage); }
TEST(englishEverywhere, MatrixMenus) { englishcheck::RunScene(&MatrixInEnglish::Menus); }
TEST(englishEverywhere, MatrixSdiViewAndMenus) { englishcheck::RunScene(&MatrixInEnglish::SdiViewAndMenus); }

TEST(textsFit, MatrixDialogs) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::Dialogs); }); }
TEST(textsFit, MatrixKeyboardDialog)
{
    englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::KeyboardDialog); });
}
TEST(textsFit, MatrixAudioDialogs) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::AudioDialogs); }); }
TEST(textsFit, MatrixSwitchPage) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::SwitchPage); }); }
TEST(textsFit, MatrixMenus) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::Menus); }); }
TEST(textsFit, MatrixSdiView) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&MatrixInEnglish::SdiViewAndMenus); }); }

}  // namespace englishmatrix
