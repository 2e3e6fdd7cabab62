// The source trees, their menus and the dialogs they open, as an operator who chose English meets
// them: every text they show is English, except the names the operator gave the inputs, groups
// and modes, which the tests list as data.
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "matrix/MatrixManager.h"
#include "sources/ContrlMatrixMapSetDlg.h"
#include "sources/ContrlPanel.h"
#include "sources/ContrlPanelData.h"
#include "sources/ContrlPanelDataVideo16.h"
#include "sources/HDMIImageConfig.h"
#include "sources/IPCardPropContext.h"
#include "sources/IPNetworkCardProp.h"
#include "sources/MixMatrixChanMap.h"
#include "sources/MonitorTree.h"
#include "sources/MonitorTreeContext.h"
#include "sources/OpenWinMode.h"
#include "sources/OutputCardSetting.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SignalSourceTree.h"
#include "sources/SourceGroupStore.h"
#include "sources/SourceTreeContext.h"
#include "sources/VGAtoYpbpr.h"
#include "sources/VgaChannelSetting.h"
#include "sources/WindowConfig.h"
#include "EnglishEverywhereCheck.h"
#include "support/InterfaceLanguage.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"
#include "ui/PopupMenu.h"
#include "wall/commands/SourceModes.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace englishsources {

// Names the operator gave: inputs, groups and cut modes keep them in every language.
const QStringList kSourcesData = {QStringLiteral("北厅摄像机"), QStringLiteral("会议室"), QStringLiteral("左上")};

using englishcheck::InputRecord;
using englishcheck::NoCjkText;

// The trees' plain context, reading the interface texts from the program's string tables as
// the program's own context does.
class EnglishSourceContext : public CSourceTreeContext {
public:
    QString ResourceString(unsigned id) const override { return LoadResourceString(id); }
};

// The dialog of the channel map for a mixed-matrix processor, over the test's inputs.
class EnglishMixMapContext : public IMixMatrixChanMapContext {
public:
    explicit EnglishMixMapContext(const EnglishSourceContext& source) : m_source(source) {}
    std::vector<tagSourceRecord> Sources() const override { return m_source.sources[0]; }
    std::vector<tagMixOutput> LogPhyMap() const override { return {}; }
    std::unique_ptr<ISourceTreeContext> MakeSourceTreeContext() override
    {
        auto made = std::make_unique<EnglishSourceContext>();
        made->nProcessorType = 5;
        made->nLanguage = 2;
        made->sources[0] = m_source.sources[0];
        made->sourceNames = m_source.sourceNames;
        return made;
    }

private:
    const EnglishSourceContext& m_source;
};

// English for the length of each test, a scratch program folder with a matrix manager, and a
// context of a splicing processor whose inputs are a camera (1, DVI), a VGA input (2), an audio
// card (3), a four-picture card with a cut mode "左上" (4) and a network card (5), input 1 in the
// group "会议室".
class SourcesInEnglish {
public:
    void SetUp()
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        m_manager.SetControllerPaths(m_folder.Path(), 1);
        m_manager.Reload();
        m_manager.SetDriver(&m_driver);
        m_store.Load(m_folder.File("Group_SIGNAL.txt"));
        m_context.pGroupStore = &m_store;
        m_context.nLanguage = GetLanguageIndex();
        m_context.sources[0] = {InputRecord(1, 2), InputRecord(2, 1), InputRecord(3, 13), InputRecord(4, 9),
                                InputRecord(5, 11)};
        m_context.sourceNames = {{1, QStringLiteral("北厅摄像机")},
                                 {2, QStringLiteral("Desk PC")},
                                 {3, QStringLiteral("Audio")},
                                 {4, QStringLiteral("Quad")},
                                 {5, QStringLiteral("Decoder")}};
        tagSignalMode mode;
        mode.id = 5;
        SetFixedText(mode.name, QStringLiteral("左上"));
        m_context.cutModes[0][4].vecModes.push_back(mode);
        m_store.AddGroup(1, QStringLiteral("会议室"));
        m_store.MoveChannelToGroup(1, 1);
        // Matrix 1 "DVI-A" with eight inputs, input 3 in its group "会议室" and input 2 in the
        // independent group "会议室" too.
        tagMatrixInfo matrix;
        matrix.nMatrixId = 1;
        matrix.bEnable = 1;
        matrix.nInputCount = 8;
        matrix.nOutputCount = 16;
        m_manager.vecFactories.assign(1, tagMatrixFactoryRes());
        m_manager.vecFactories[0].vecMatrix.push_back(matrix);
        m_manager.mapLinkFlags[1] = {0, 1};
        SetFixedText(m_manager.mapMatrixNames[1].szName, QStringLiteral("DVI-A"));
        m_store.AddMatrixGroup(1, 1, QStringLiteral("会议室"));
        m_store.MoveMatrixInput(1, 1, 3);
        m_store.AddIndependGroup(1, QStringLiteral("会议室"));
        m_store.AddIndependMember(1, 1, 2);
        // A menu a command might open is closed at once; the menus are read where they are built.
        m_previousMenu = SetPopupMenuHandler([](QMenu&, const QPoint&) { return 0; });
    }
    ~SourcesInEnglish() { SetPopupMenuHandler(m_previousMenu); }

    // The packed ids of every node of a tree, expanded.
    template <class Tree>
    static std::vector<uint32_t> NodeData(Tree& tree)
    {
        tree.expandAll();
        std::vector<uint32_t> nodes;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            nodes.push_back(Tree::ItemData(*it));
        return nodes;
    }
    // The window shown as the operator sees it: its texts in English but for the listed data.
    static QStringList Shown(QWidget& window) { return englishcheck::ShownCjkTexts(window, kSourcesData); }
    static void Check(QWidget& window, const std::string& name) { englishcheck::CheckWindow(window, kSourcesData, name); }

    void Dialogs();
    void Prompts();
    void Trees();
    void Menus();

    testsupport::ScopedInterfaceLanguage m_language{englishcheck::Language()};
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::PromptRecorder m_prompts;
    testsupport::MatrixDriverFake m_driver;
    CMatrixManager m_manager;
    CSourceGroupStore m_store;
    EnglishSourceContext m_context;
    PopupMenuHandler m_previousMenu;
    std::unique_ptr<EnglishMixMapContext> m_mixContext;
};

void SourcesInEnglish::Dialogs()
{
    struct DialogCase {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const DialogCase dialogs[] = {
        {"cascade", [this] { return std::make_unique<CContrlMatrixMapSetDlg>(m_manager, &m_context); }},
        {"control panel",
         [] {
             auto panel = std::make_unique<CContrlPanel>();
             panel->SetCards({InputRecord(1, 2), InputRecord(2, 1)}, {{1, tagOUTPUTSOURCE{1, "DVI", 2}}}, 0);
             return panel;
         }},
        {"input card",
         [] {
             auto popup = std::make_unique<CContrlPanelData>();
             popup->SetCardInfo(2, 1, 0, 0);
             return popup;
         }},
        {"picture", [] { return std::make_unique<CContrlPanelData_Video16>(); }},
        {"output card", [] { return std::make_unique<COutputCardSetting>(); }},
        {"channel type",
         [] {
             auto dialog = std::make_unique<CHDMIImageConfig>();
             dialog->SetChannel(1);
             return dialog;
         }},
        {"network card",
         [] {
             auto dialog = std::make_unique<CIPNetworkCardProp>(nullptr, std::make_unique<CIPCardPropContext>());
             dialog->SetCard(5, 11);
             return dialog;
         }},
        {"network card, address part",
         [] {
             auto dialog = std::make_unique<CIPNetworkCardProp>(nullptr, std::make_unique<CIPCardPropContext>());
             dialog->SetCard(5, 11);
             dialog->show();
             dialog->OnAdvanced();
             return dialog;
         }},
        {"channel map",
         [this] {
             m_mixContext = std::make_unique<EnglishMixMapContext>(m_context);
             return std::make_unique<CMixMatrixChanMap>(*m_mixContext);
         }},
        {"cut mode",
         [] {
             auto dialog = std::make_unique<COpenWinMode>();
             tagCutMode mode;
             mode.nId = 5;
             mode.nWidth = 960;
             mode.nHeight = 540;
             dialog->SetMode(mode, QStringLiteral("左上"));
             return dialog;
         }},
        {"VGA to YPbPr",
         [] {
             auto dialog = std::make_unique<CVGAtoYpbpr>();
             dialog->SetChannel(2, 0);
             return dialog;
         }},
        {"VGA input", [] { return std::make_unique<CVgaChannelSetting>(); }},
        {"window settings", [] { return std::make_unique<CWindowConfig>(); }},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> dialog = c.make();
        Check(*dialog, c.name);
        if (englishcheck::ForChinese())
            EXPECT_PRED_FORMAT1(englishcheck::NoClippedText, englishcheck::ClippedHeads(*dialog)) << c.name;
    }
    for (const QString& prompt : m_prompts.Texts()) {
        if (englishcheck::ForChinese())
            EXPECT_FALSE(testsupport::HasCjk(prompt)) << prompt.toStdString();
    }
}

void SourcesInEnglish::Prompts()
{
    // The cascade dialog refuses a second input on a matrix output already bound, naming both.
    CContrlMatrixMapSetDlg dialog(m_manager, &m_context);
    dialog.show();
    const std::pair<int, int> cases[] = {{0, 0}, {2, 0}, {0, 3}, {2, 3}};
    const QString texts[] = {
        QStringLiteral("[Desk PC] and [北厅摄像机] are bound to the same matrix output port"),
        QStringLiteral("[Desk PC - mode 2] and [北厅摄像机] are bound to the same matrix output port"),
        QStringLiteral("[Desk PC] and [北厅摄像机 - mode 3] are bound to the same matrix output port"),
        QStringLiteral("[Desk PC - mode 2] and [北厅摄像机 - mode 3] are bound to the same matrix output port"),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto [ownSub, otherSub] = cases[i];
        m_manager.ClearWiring();
        m_manager.SetWiring(1, otherSub, 1, 7);
        m_prompts.Forget();
        dialog.EnableBindingControls(1);
        dialog.SelectControllerInput(2, ownSub, 0, 0);
        dialog.MatrixCombo()->setCurrentIndex(dialog.MatrixCombo()->findData(1));
        dialog.SetChosenOutput(7);
        static_cast<QPushButton*>(dialog.GetDlgItem(1733))->click();
        EXPECT_EQ(m_prompts.Texts(), QStringList{texts[i]});
    }
}

void SourcesInEnglish::Trees()
{
    QWidget host;
    host.resize(320, 900);
    CSignalSourceTree tree;
    tree.SetContext(&m_context);
    ASSERT_EQ(tree.CreateTree(&host, 1142), 1);
    tree.Refill();
    tree.expandAll();
    Check(host, "source tree");

    EnglishSourceContext mix;
    mix.nProcessorType = 5;
    mix.nLanguage = GetLanguageIndex();
    mix.sources[0] = m_context.sources[0];
    QWidget mixHost;
    mixHost.resize(320, 900);
    CSignalSourceMixMatrixTree mixTree;
    mixTree.SetContext(&mix);
    ASSERT_EQ(mixTree.CreateTree(&mixHost, 1143), 1);
    mixTree.FillTree(0);
    mixTree.expandAll();
    Check(mixHost, "mixed matrix tree");
    // Without a processor's list: numbered inputs.
    mixTree.FillFromCardCount();
    Check(mixHost, "mixed matrix tree, numbered");

    // An input name a device reports at its whole field length (15 bytes), in a pane too narrow
    // for it: the item shows shortened, and its tool tip shows it whole.
    const QString fullLength = QStringLiteral("WWWWWWWWWWWWWWW");
    m_context.sourceNames[2] = fullLength;
    tree.Refill();
    tree.expandAll();
    tree.resize(110, 400);
    QApplication::processEvents();
    QTreeWidgetItem* named = nullptr;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if ((*it)->text(0).contains(fullLength))
            named = *it;
    }
    ASSERT_NE(named, nullptr);
    const QRect rect = tree.visualItemRect(named);
    ASSERT_FALSE(rect.isEmpty());
    QHelpEvent help(QEvent::ToolTip, rect.center(), tree.viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(tree.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), named->text(0));
    QToolTip::hideText();
    m_context.sourceNames[2] = QStringLiteral("Desk PC");
}

void SourcesInEnglish::Menus()
{
    // The source tree's menu on every node, for a splicing processor (type 4) and for one of
    // the others (type 1), which offers every entry.
    QWidget host;
    host.resize(320, 900);
    CSignalSourceTree tree;
    tree.SetContext(&m_context);
    ASSERT_EQ(tree.CreateTree(&host, 1142), 1);
    for (int processor : {4, 1}) {
        m_context.nProcessorType = processor;
        tree.Refill();
        const std::vector<uint32_t> nodes = NodeData<CSignalSourceTree>(tree);
        EXPECT_GE(nodes.size(), 6u);
        for (uint32_t data : nodes) {
            const std::unique_ptr<QMenu> menu = tree.BuildContextMenu(data);
            ASSERT_NE(menu, nullptr);
            EXPECT_PRED_FORMAT1(englishcheck::MenuClean, englishcheck::MenuFindings(*menu, kSourcesData))
                << "processor " << processor << " node " << std::hex << data;
        }
    }

    // The monitor tree's menu on every node that has one.
    CMonitorTreeContext monitorContext(m_store, m_manager);
    monitorContext.nLanguage = GetLanguageIndex();
    QWidget monitorHost;
    monitorHost.resize(300, 600);
    CMonitorTree monitors;
    monitors.SetContext(&monitorContext);
    ASSERT_EQ(monitors.CreateTree(&monitorHost, CMonitorTree::kControlId), 1);
    Check(monitorHost, "monitor tree");
    int menus = 0;
    for (uint32_t data : NodeData<CMonitorTree>(monitors)) {
        const std::unique_ptr<QMenu> menu = monitors.BuildContextMenu(data);
        if (!menu)
            continue;
        ++menus;
        EXPECT_PRED_FORMAT1(englishcheck::MenuClean, englishcheck::MenuFindings(*menu, kSourcesData)) << std::hex << data;
    }
    EXPECT_GE(menus, 4) << "the root, the matrix, a group and an input at least";
}

TEST(englishEverywhere, SourcesDialogs) { englishcheck::RunScene(&SourcesInEnglish::Dialogs); }
TEST(englishEverywhere, SourcesPrompts) { englishcheck::RunScene(&SourcesInEnglish::Prompts); }
TEST(englishEverywhere, SourcesTrees) { englishcheck::RunScene(&SourcesInEnglish::Trees); }
TEST(englishEverywhere, SourcesMenus) { englishcheck::RunScene(&SourcesInEnglish::Menus); }

TEST(textsFit, SourcesDialogs) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&SourcesInEnglish::Dialogs); }); }
TEST(textsFit, SourcesTrees) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&SourcesInEnglish::Trees); }); }
TEST(textsFit, SourcesMenus) { englishcheck::InEveryLanguage([] { englishcheck::RunScene(&SourcesInEnglish::Menus); }); }

}  // namespace englishsources
