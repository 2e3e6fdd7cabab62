// A matrix input renamed on the matrix page, by the operator's hand on the demo program, shows
// under its new name at once wherever the program shows that input: the page itself and the
// Monitor inputs tree, which reads the same record; the route file holds it, and the program's
// next start (a new matrix manager loading the folder) reads it back. Renamed in the Monitor
// inputs tree, the page follows the same way.
#include "ProgramFixture.h"
#include "support/ChildProcess.h"

#include "app/Helpers.h"
#include "app/ModifyMatrixName.h"
#include "app/Language.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/ModifyMatrixChannelProp.h"
#include "platform/Paths.h"
#include "scenes/ModifyScence.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "sources/MonitorTree.h"
#include "support/ModalScript.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace renamesshowneverywheretest {

using pointertest::GlobalCentre;
using pointertest::kWaitMs;

class renamesShownEverywhere : public pointertest::ProgramFixture {
protected:
    // The matrix as scripts/demo records it for the device library: matrix 1 is the simulator's
    // matrix switcher, screen group 1 its screen wall.
    void Configure() override
    {
        testsupport::ChildProcess records;
        ASSERT_TRUE(records.Start(QStringLiteral(TESSALY_SOURCE_DIR "/scripts/demo-device-records"),
                                  {m_home.File(QStringLiteral("Controllers/1/Config/DeviceEx.dat")),
                                   QString::number(std::max(m_sim.TcpPort(QStringLiteral("matrixSwitcher")), 1)),
                                   QString::number(std::max(m_sim.TcpPort(QStringLiteral("screenWall/1")), 1))}));
        // However long a busy machine makes it take; what it says goes to the test's own output.
        ASSERT_TRUE(records.WaitFinished(-1));
        ASSERT_EQ(records.ExitCode(), 0) << "demo-device-records failed";
    }

    CMonitorTree& MonitorTree() const { return m_frame->m_wndNavigationBar.m_wndMonitorTree; }
    CMatrixSwitch& MatrixPage() const { return m_frame->m_wndNavigationBar.m_wndMatrixSwitch; }

    // The text of the Monitor inputs tree's item of input i of matrix m, in a group or not.
    QString TreeName(int m, int i) const
    {
        QStringList seen;
        for (QTreeWidgetItemIterator it(&MonitorTree()); *it; ++it) {
            const uint32_t data = CMonitorTree::ItemData(*it);
            if (IsMatrixTreeId(data) && ((data >> 16) & 0xFF) == static_cast<uint32_t>(m) &&
                (data & 0xFF) == static_cast<uint32_t>(i))
                return (*it)->text(0);
            seen << QStringLiteral("%1=%2").arg(data, 0, 16).arg((*it)->text(0));
        }
        return QStringLiteral("<none of %1>").arg(seen.join(u','));
    }
    // The inputs the page's first group lists.
    QStringList PageInputs() const
    {
        QStringList texts;
        if (auto* inputs = MatrixPage().findChild<QComboBox*>(QStringLiteral("id1211"))) {
            for (int k = 0; k < inputs->count(); ++k)
                texts << inputs->itemText(k);
        }
        return texts;
    }
    // The name of input i of matrix 1 as the program's next start reads the route file.
    QString Restarted(int i) const
    {
        CMatrixManager fresh;
        fresh.SetControllerPaths(m_home.Path(), 1);
        fresh.Reload();
        tagMatrixKindInfo kind;
        if (!fresh.GetKindInfo(1, &kind) || !kind.mapChannelNames.count(i))
            return QStringLiteral("<none>");
        return kind.mapChannelNames.at(i).Text(0);
    }
};

TEST_F(renamesShownEverywhere, AMatrixInputRenamedOnTheMatrixPageShowsInTheMonitorTreeAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kMonitorPage));
    ASSERT_EQ(TreeName(1, 2).toStdString(), "Studio camera 2") << "the demo's name";
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kMatrixPage));
    auto* inputs = MatrixPage().findChild<QComboBox*>(QStringLiteral("id1211"));
    auto* rename = MatrixPage().findChild<QPushButton*>(QStringLiteral("id1729"));
    ASSERT_TRUE(inputs && rename);
    ASSERT_EQ(MatrixPage().GroupMatrixId(1), 1);
    inputs->setCurrentIndex(1);

    const QString typed = QStringLiteral("Anchor desk");
    testsupport::ModalScript script;
    script.Then<CModifyMatrixName>([&](CModifyMatrixName* d) {
        d->findChild<QLineEdit*>(QStringLiteral("id1730"))->setText(typed);
        d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
    });
    m_pointer.Click(GlobalCentre(rename));
    ASSERT_TRUE(QTest::qWaitFor([&script] { return script.Done() == 1; }, kWaitMs)) << "no rename dialog";
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWaitMs));

    EXPECT_EQ(inputs->itemText(1), typed);
    EXPECT_EQ(TreeName(1, 2), typed) << "the Monitor inputs tree shows the new name at once";
    EXPECT_EQ(TreeName(1, 1), QStringLiteral("Studio camera 1"));
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join('\n').toStdString();
    EXPECT_EQ(Restarted(2), typed);
}

TEST_F(renamesShownEverywhere, AMatrixInputRenamedInTheMonitorTreeShowsOnTheMatrixPageAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kMatrixPage));
    auto* inputs = MatrixPage().findChild<QComboBox*>(QStringLiteral("id1211"));
    ASSERT_NE(inputs, nullptr);
    ASSERT_EQ(inputs->itemText(2).toStdString(), "Presenter PC") << PageInputs().join(u',').toStdString();
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kMonitorPage));

    const QString typed = QStringLiteral("Guest laptop");
    testsupport::ModalScript script;
    script.Then<CModifyMatrixChannelProp>([&](CModifyMatrixChannelProp* d) {
        for (QLineEdit* edit : d->findChildren<QLineEdit*>()) {
            if (edit->text() == QStringLiteral("Presenter PC"))
                edit->setText(typed);
        }
        d->findChild<QPushButton*>(QStringLiteral("id1"))->click();
    });
    ASSERT_EQ(MonitorTree().SelectItemByData(MonitorTree().RootItem(), MakeMatrixTreeId(1, 0, 3)), 1);
    MonitorTree().OnCommand(CMonitorTree::ID_RENAME);
    ASSERT_EQ(script.Done(), 1);

    EXPECT_EQ(TreeName(1, 3), typed);
    EXPECT_EQ(inputs->itemText(2), typed) << "the matrix page shows the new name at once";
    EXPECT_EQ(Restarted(3), typed);
}

// A scene renamed with the Scenes page's Edit, by the operator's hand: its row, the matrix page's
// list of layouts and the layout names file (the matrix layout of its number takes the name, as a
// Save gives it) all follow at once, and the program's next start reads the name back from both
// files. A second Edit of the same scene is the name that holds.
class renamesFollowedEverywhere : public renamesShownEverywhere {
protected:
    CScenesBar& Scenes() const { return m_frame->m_wndNavigationBar.m_wndScenesBar; }
    // The matrix page's layouts of its first group (matrix 1), as "[id] name".
    QStringList PageLayouts() const
    {
        QStringList texts;
        if (auto* layouts = MatrixPage().findChild<QComboBox*>(QStringLiteral("id2118"))) {
            for (int k = 0; k < layouts->count(); ++k)
                texts << layouts->itemText(k);
        }
        return texts;
    }
    // The layout name of the scene number as the program's next start reads Layout_Name.xml.
    QString RestartedLayoutName(int sceneId) const
    {
        CMatrixManager fresh;
        fresh.SetControllerPaths(m_home.Path(), 1);
        fresh.Reload();
        fresh.LoadLayoutNames();
        for (const tagMatrixLayoutName& name : fresh.GetLayoutNames(1)) {
            if (name.nSceneId == sceneId)
                return name.strName;
        }
        return QStringLiteral("<none>");
    }
    // The scene's name in group 0 as the program's next start reads its file.
    static QString SceneFileName(int sceneId)
    {
        CSceneStore restarted;
        restarted.SetFolder(CSceneStore::GetInstance()->GetFolder());
        restarted.LoadAll();
        tagSceneGroup header;
        header.no = sceneId;
        std::vector<tagSceneWindow> windows;
        return restarted.GetSceneGroup(0, &header, &windows) ? header.name : QStringLiteral("<none>");
    }
    // The Scenes page's menu opened on the scene's row with the right button, its Save or Edit
    // clicked and its dialog confirmed with the name typed.
    void NameByHand(int row, int command, const QString& typed)
    {
        testsupport::ModalScript script;
        script.Then<CModifyScence>([&](CModifyScence* d) {
            d->NameEdit()->setText(typed);
            d->accept();
        });
        // The page opens its menu on the right button's press and runs it there: the hand lets
        // the button go and clicks Edit once the menu shows.
        bool offered = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            poll.stop();
            QAction* edit = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->data().toInt() == command)
                    edit = action;
            }
            m_pointer.Release(3);
            if (!edit || !edit->isEnabled()) {
                menu->close();
                return;
            }
            offered = true;
            m_pointer.Click(menu->mapToGlobal(menu->actionGeometry(edit).center()));
        });
        poll.start();
        m_pointer.MoveTo(ItemCentre(Scenes(), Scenes().topLevelItem(row)), 4);
        m_pointer.Press(3);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !poll.isActive(); }, kWaitMs)) << "no scene menu";
        ASSERT_TRUE(offered) << "the scene menu does not offer " << command;
        ASSERT_TRUE(QTest::qWaitFor([&script] { return script.Done() == 1; }, kWaitMs)) << "no scene dialog";
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, kWaitMs));
    }
};

TEST_F(renamesFollowedEverywhere, ASceneRenamedByEditIsRenamedOnTheMatrixPageAndInTheLayoutNames)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kScenesPage));
    ASSERT_GE(Scenes().RowCount(), 1) << "the demo has scenes";
    const int sceneId = Scenes().RowSceneId(0);
    ASSERT_GT(sceneId, 0);
    // The demo's scene is the processor's alone: a Save keeps it here first, and names its layout.
    const struct {
        int command;
        QString typed;
    } names[] = {
        {CScenesBar::ID_SAVE_SCENE, QStringLiteral("Evening news")},
        {CScenesBar::ID_EDIT_SCENE, QStringLiteral("Morning briefing")},
        {CScenesBar::ID_EDIT_SCENE, QStringLiteral("\u665a\u95f4\u65b0\u95fb")},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed.toStdString());
        m_prompts.Forget();
        ASSERT_NO_FATAL_FAILURE(NameByHand(0, name.command, name.typed));
        if (name.command == CScenesBar::ID_EDIT_SCENE)
            EXPECT_TRUE(m_prompts.Texts().isEmpty()) << m_prompts.Texts().join('\n').toStdString();
        EXPECT_EQ(Scenes().RowName(0), name.typed);
        EXPECT_TRUE(PageLayouts().contains(QStringLiteral("[%1] %2").arg(sceneId).arg(name.typed)))
            << "the matrix page lists " << PageLayouts().join(u',').toStdString();
        EXPECT_EQ(RestartedLayoutName(sceneId), name.typed) << "Layout_Name.xml";
        EXPECT_EQ(SceneFileName(sceneId), name.typed) << "the scene file";
    }
}

// A scene renamed by Edit whose file cannot be written keeps its name in every view and in its
// file, and the operator is told the name was put back; writable again, the next Edit is kept.
TEST_F(renamesFollowedEverywhere, ASceneRenameItsFileDoesNotTakeIsPutBackEverywhereAndTold)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kScenesPage));
    ASSERT_GE(Scenes().RowCount(), 1) << "the demo has scenes";
    const int sceneId = Scenes().RowSceneId(0);
    ASSERT_GT(sceneId, 0);
    ASSERT_NO_FATAL_FAILURE(NameByHand(0, CScenesBar::ID_SAVE_SCENE, QStringLiteral("Evening news")));
    const QString path = platform::NativePath(CSceneStore::GetInstance()->ScenePath(sceneId));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    std::vector<tagOperatorNotice> told;
    const OperatorNoticeHandler previous = SetOperatorNoticeHandler([&](const tagOperatorNotice& notice, bool succeeded) {
        if (!succeeded)
            told.push_back(notice);
    });
    // A folder takes the file's place: the tests run as root, whom no permission stops.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    NameByHand(0, CScenesBar::ID_EDIT_SCENE, QStringLiteral("Morning briefing"));
    QCoreApplication::processEvents();
    SetOperatorNoticeHandler(previous);
    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();

    ASSERT_EQ(told.size(), 1u) << "the failed write is told";
    EXPECT_EQ(told[0].failure, DeviceFailure::StoreNotWrittenPutBack);
    EXPECT_TRUE(DeviceFailureText(told[0], 2).contains(QStringLiteral("put back"))) << DeviceFailureText(told[0], 2).toStdString();
    EXPECT_EQ(Scenes().RowName(0), QStringLiteral("Evening news"));
    EXPECT_TRUE(PageLayouts().contains(QStringLiteral("[%1] Evening news").arg(sceneId)))
        << "the matrix page lists " << PageLayouts().join(u',').toStdString();
    EXPECT_EQ(RestartedLayoutName(sceneId), QStringLiteral("Evening news")) << "Layout_Name.xml";

    // Writable again: the next Edit reaches every view and the file.
    ASSERT_NO_FATAL_FAILURE(NameByHand(0, CScenesBar::ID_EDIT_SCENE, QStringLiteral("Morning briefing")));
    EXPECT_EQ(Scenes().RowName(0), QStringLiteral("Morning briefing"));
    EXPECT_EQ(SceneFileName(sceneId), QStringLiteral("Morning briefing")) << "the scene file";
}

// The Scenes page's Save keeps the program's own copy of the scene before it tells the operator
// the scene was saved: the prompt comes once the scene file holds the name. A file that does not
// take the copy makes the save a failure, told in place of the prompt of success and in the
// status bar as put back, with the scene's name as it was in every view; writable again, the
// next Save is kept.
class unsavedStoresTold : public renamesFollowedEverywhere {
protected:
    static QString HeldName(int sceneId)
    {
        tagSceneGroup header;
        header.no = sceneId;
        std::vector<tagSceneWindow> windows;
        return CSceneStore::GetInstance()->GetSceneGroup(0, &header, &windows) ? header.name
                                                                                 : QStringLiteral("<none>");
    }
};

TEST_F(unsavedStoresTold, TheScenesPageSavesItsOwnCopyBeforeItSaysSavedAndTellsAFailedCopyInstead)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kScenesPage));
    ASSERT_GE(Scenes().RowCount(), 1) << "the demo has scenes";
    const int sceneId = Scenes().RowSceneId(0);
    ASSERT_GT(sceneId, 0);
    const QString done = LoadResourceString(1015);
    const QString failed = LoadResourceString(1016);
    ASSERT_FALSE(done.isEmpty() || failed.isEmpty() || done == failed);

    // Each prompt as it is shown, and the name the scene file held at that moment.
    QStringList shown;
    QStringList fileAtPrompt;
    const PromptHandler previousPrompt = SetPromptHandler([&](const QString& text, PromptKind) {
        shown << text;
        fileAtPrompt << SceneFileName(sceneId);
        return true;
    });
    std::vector<tagOperatorNotice> told;
    const OperatorNoticeHandler previousNotice =
        SetOperatorNoticeHandler([&](const tagOperatorNotice& notice, bool succeeded) {
            if (!succeeded)
                told.push_back(notice);
        });
    // Whatever stops the test, the handlers before come back.
    struct Restore {
        const OperatorNoticeHandler& notice;
        const PromptHandler& prompt;
        ~Restore()
        {
            SetOperatorNoticeHandler(notice);
            SetPromptHandler(prompt);
        }
    } restore{previousNotice, previousPrompt};
    const auto saveByHand = [&](const QString& typed) {
        shown.clear();
        fileAtPrompt.clear();
        told.clear();
        NameByHand(0, CScenesBar::ID_SAVE_SCENE, typed);
        QCoreApplication::processEvents();
    };

    saveByHand(QStringLiteral("Evening news"));
    EXPECT_EQ(shown.join(u'|').toStdString(), done.toStdString());
    EXPECT_EQ(fileAtPrompt.join(u'|').toStdString(), "Evening news") << "saved is said once the program's copy is written";
    EXPECT_TRUE(told.empty());

    // A folder takes the file's place: the tests run as root, whom no permission stops.
    const QString path = platform::NativePath(CSceneStore::GetInstance()->ScenePath(sceneId));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    saveByHand(QStringLiteral("Morning briefing"));
    ASSERT_TRUE(QDir().rmdir(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(saved);
    file.close();

    EXPECT_EQ(shown.join(u'|').toStdString(), failed.toStdString())
        << "a copy the file does not take is told in place of saved, never after it";
    ASSERT_FALSE(told.empty()) << "the failed write is told";
    for (const tagOperatorNotice& notice : told) {
        EXPECT_EQ(notice.failure, DeviceFailure::StoreNotWrittenPutBack);
        EXPECT_TRUE(DeviceFailureText(notice, 2).contains(QDir::toNativeSeparators(path)) ||
                    DeviceFailureText(notice, 2).contains(path))
            << DeviceFailureText(notice, 2).toStdString();
    }
    EXPECT_EQ(HeldName(sceneId), QStringLiteral("Evening news")) << "the program's copy is put back";
    EXPECT_EQ(Scenes().RowName(0), QStringLiteral("Evening news"));
    EXPECT_TRUE(PageLayouts().contains(QStringLiteral("[%1] Evening news").arg(sceneId)))
        << "the matrix page lists " << PageLayouts().join(u',').toStdString();
    EXPECT_EQ(RestartedLayoutName(sceneId), QStringLiteral("Evening news")) << "Layout_Name.xml";

    // Writable again: the next Save is kept, and said so once its file holds it.
    saveByHand(QStringLiteral("Morning briefing"));
    EXPECT_EQ(shown.join(u'|').toStdString(), done.toStdString());
    EXPECT_EQ(fileAtPrompt.join(u'|').toStdString(), "Morning briefing");
    EXPECT_EQ(Scenes().RowName(0), QStringLiteral("Morning briefing"));
    EXPECT_EQ(RestartedLayoutName(sceneId), QStringLiteral("Morning briefing")) << "Layout_Name.xml";
}

}  // namespace renamesshowneverywheretest
