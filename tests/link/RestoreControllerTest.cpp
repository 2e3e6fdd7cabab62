// The restore from a backup and Disconnect, with the whole frame (ribbon, status bar, wall view)
// against two simulated processors: controller C1 a splicing processor or the simulated matrix of
// two groups, controller C2 an SDI matrix, each at a simulator of its own. The operator works
// through the frame's doors only: the Controller combo, Connect, Disconnect, Refresh, the restore
// command with its confirmation, and the drop on a wall. The watcher polls only when the test lets
// it, so what reaches a processor is what these doors sent.
//
// A restore whose backup selects the other controller ends on that one: the combo names it, the
// link, the walls and the processor type are its own (connected when the other one was), its
// processor answered the reads, the other one's got no call, and the prompt says which
// controller is current. After a Disconnect, or a controller switch whose connect failed, the
// program knows no group of the processor: a drop says the processor has not been read, and a
// restore gives its prompt alone, marks no group unread and starts no retry.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/OperatorNotice.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonComboBox.h"

#include <QRegularExpression>

namespace restorecontrollertest {

constexpr uint kRefresh = 33215;
constexpr uint kConnect = 33220;
constexpr uint kDisconnect = 33221;
constexpr uint kRestore = 33325;
constexpr uint kControllerCombo = 33337;
constexpr int kWallController = 1;
constexpr int kSdiController = 2;
constexpr int kGroups = 2;
// What the SDI matrix's connect reads: its routes.
const QString kSdiRead = QStringLiteral("SDI_MATRIX_GetInputOutputMap");

QString Restored()
{
    return QStringLiteral("备份文件,恢复成功!");
}

QString RestoredOn(const QString& controller)
{
    return Restored() + QStringLiteral("\n当前控制器已改为备份中选定的: ") + controller;
}

class RestoreControllerFixture : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        CUnreadRetry::SetSecondForTests(60000);
        ASSERT_TRUE(m_sdi.Start(testsupport::SimScenario("processor-sdi.json")));
        m_retryHookBefore = CWallChanges::Get().SetRetryHook(nullptr);
        CWallChanges::Get().SetRetryHook([this] {
            ++m_nRetriesWanted;
            if (m_retryHookBefore)
                m_retryHookBefore();
        });
    }

    void TearDown() override
    {
        CMainFrame::SetBackupFolderChooser({});
        CWallChanges::Get().SetRetryHook(m_retryHookBefore);
        if (m_view)
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    // The wall's processor of type `type` (4 splicing, 2 the simulated matrix) as C1, the second
    // simulator as C2 of type `secondType` (6 the SDI matrix); the whole frame shown on C1, not
    // connected, as the program starts.
    void StartOn(int type, int secondType = 6)
    {
        m_nWallType = type;
        if (m_sim.IsRunning()) {
            ASSERT_TRUE(m_sim.Clear());
            ASSERT_TRUE(m_sim.Resume());
            ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::FourGroups(type == 2, kGroups)));
        } else {
            ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), wallreads::FourGroups(type == 2, kGroups)));
            ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        }
        ASSERT_TRUE(m_sdi.Clear());
        ASSERT_TRUE(m_sdi.Resume());
        UseControllers({{.nId = kWallController, .nType = type, .nPort = m_sim.Port()},
                        {.nId = kSdiController, .nType = secondType, .nPort = m_sdi.Port()}},
                       kWallController);
        // The connection watcher on, as the communication settings switch it on.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/setting.ini"),
                                   "[AUTOCHECKSOURCELIST]\r\nFLAG=1\r\nPollTime=12\r\n"));
        if (!m_view) {
            ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, false));
            m_frame->CreateRibbonBar();
        }
        m_frame->LoadControllerConfig(kWallController);
        m_frame->FillControllerCombo();
    }

    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }
    CRibbonComboBox* Combo() const
    {
        return qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(kControllerCombo));
    }
    QString ComboText() const
    {
        CRibbonComboBox* combo = Combo();
        return combo && combo->GetCurSel() >= 0 ? combo->GetItem(combo->GetCurSel()) : QString();
    }

    // Until the sequence a command started has ended (at once when it started none).
    bool ConnectEnded(QSignalSpy& spy) { return !m_frame->IsConnecting() || WaitForEnd(spy); }

    // The operator picks the controller in the combo (a switch connects), or presses Connect on
    // the current one; the online value the connect ended with.
    int ConnectTo(int controller)
    {
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        if (controller == CDeviceList::GetInstance().GetCurrentIndex()) {
            EXPECT_TRUE(Send(kConnect));
        } else {
            CRibbonComboBox* combo = Combo();
            EXPECT_TRUE(combo && combo->SelectItem(QStringLiteral("C%1").arg(controller)));
            EXPECT_TRUE(Send(kControllerCombo));
        }
        if (!ConnectEnded(spy))
            return -1;
        QCoreApplication::processEvents();
        return m_frame->m_bOnline;
    }

    // The operator's restore from a backup of this program's configuration whose controller list
    // selects `selected`, picked and confirmed; the prompts from the confirmation on, once the
    // restore's own has shown.
    QStringList Restore(int selected)
    {
        QByteArray list = m_folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml"));
        list.replace(QRegularExpression(QStringLiteral("selected=\"\\d+\"")).match(QString::fromUtf8(list)).captured().toUtf8(),
                     QStringLiteral("selected=\"%1\"").arg(selected).toUtf8());
        EXPECT_TRUE(m_backup.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), list));
        EXPECT_TRUE(m_backup.Write(QStringLiteral("Controllers/1/Layouts/readme.txt"), "no scene"));
        CMainFrame::SetBackupFolderChooser([this](QWidget*) { return m_backup.Path(); });
        testsupport::PromptRecorder prompts;
        EXPECT_TRUE(Send(kRestore));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString& text : prompts.Texts()) {
                    if (text.startsWith(Restored()))
                        return true;
                }
                return false;
            },
            kHangGuardMs));
        QCoreApplication::processEvents();
        QStringList texts = prompts.Texts();
        if (!texts.isEmpty() && texts.front().contains(QDir::toNativeSeparators(m_backup.Path())))
            texts.removeFirst();
        return texts;
    }

    wallreads::WallList Wall(int group) const { return wallreads::HeldWall(*m_view, group); }
    bool WallsEmpty() const { return wallreads::WallEmpty(*m_view); }
    bool AnyUnread() const
    {
        for (int g = 0; g < 4; ++g) {
            if (CWallChanges::Get().Unread(g))
                return true;
        }
        return false;
    }
    int Calls(testsupport::SimProcess& sim) { return static_cast<int>(sim.CallOrder().size()); }
    QString Notice() const { return m_frame->GetOperatorNotice(); }

    // A drop of input 1 on Wall 1's first screen; what the open returned.
    int Drop() { return wallreads::OpenOnScreen(*m_view, 0, 2, 1, 0, 1); }

    testsupport::SimProcess m_sdi;
    testsupport::TempFolder m_backup;
    wallreads::CWatcherPollGate m_polls;
    std::unique_ptr<CExampleView> m_view;
    CWallChanges::RetryHook m_retryHookBefore;
    int m_nRetriesWanted = 0;
    int m_nWallType = 4;
};

class restoreEndsOnOneController : public RestoreControllerFixture {};
class disconnectForgetsTheProcessor : public RestoreControllerFixture {};

// Each case starts on one controller, connected or not, and restores a backup that selects the
// other one, whose processor answers or is silent.
TEST_F(restoreEndsOnOneController, TheComboTheLinkAndTheWallsAreTheBackupsController)
{
    struct Case {
        const char* what;
        int from;
        bool connected;
        bool silent;  // the backup's controller's processor does not answer
    };
    const Case cases[] = {
        {"the SDI matrix current, the backup selects the wall's controller", kSdiController, true, false},
        {"the wall's controller current, the backup selects the SDI matrix", kWallController, true, false},
        {"the SDI matrix current, the wall's processor silent", kSdiController, true, true},
        {"the wall's controller current, the SDI matrix silent", kWallController, true, true},
        {"the SDI matrix current and not connected", kSdiController, false, false},
    };
    for (const int type : {4, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (type == 2 ? ", on the simulated matrix" : ""));
            ASSERT_NO_FATAL_FAILURE(StartOn(type));
            ASSERT_EQ(ConnectTo(c.from), 1);
            if (!c.connected) {
                ASSERT_TRUE(Send(kDisconnect));
            }
            const int to = c.from == kWallController ? kSdiController : kWallController;
            testsupport::SimProcess& other = c.from == kWallController ? m_sim : m_sdi;
            testsupport::SimProcess& backups = to == kWallController ? m_sim : m_sdi;
            if (c.silent) {
                ASSERT_TRUE(backups.Silence());
            }
            const int otherCalls = Calls(other);
            const int reads = to == kWallController ? m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0"))
                                                    : m_sdi.CallCount(kSdiRead);
            const int retriesWanted = m_nRetriesWanted;

            const QStringList prompts = Restore(to);
            EXPECT_EQ(prompts.last(), RestoredOn(QStringLiteral("C%1").arg(to)));
            EXPECT_EQ(ComboText(), QStringLiteral("C%1").arg(to));
            EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), to);
            EXPECT_EQ(g_nProcessorType, to == kWallController ? type : 6);
            EXPECT_EQ(Calls(other), otherCalls) << "the other controller's processor was called after the restore";
            const bool online = c.connected && !c.silent;
            EXPECT_EQ(m_frame->m_bOnline, online ? 1 : 0);
            EXPECT_EQ(prompts.size(), c.silent ? 2 : 1) << prompts.join(QStringLiteral(" / ")).toStdString();
            if (online && to == kWallController) {
                // The connect's read and the restore's.
                EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList/0")) - reads, 2);
                for (int g = 0; g < kGroups; ++g)
                    EXPECT_EQ(Wall(g), m_sim.WindowsById(g)) << "group " << g + 1;
            } else {
                if (online) {
                    EXPECT_GT(m_sdi.CallCount(kSdiRead), reads);
                }
                // An SDI matrix, or a processor not read, shows no window on a wall.
                EXPECT_TRUE(WallsEmpty());
            }
            EXPECT_FALSE(AnyUnread());
            EXPECT_EQ(m_nRetriesWanted, retriesWanted);
            if (c.silent) {
                ASSERT_TRUE(backups.Resume());
            }
            if (m_frame->m_bOnline) {
                ASSERT_TRUE(Send(kDisconnect));
            }
        }
    }
}

// The Signal sources tree made as the program's start makes it, on the wall's controller: a restore
// that selects it again while the SDI matrix is current and not connected lists the inputs a start
// lists, not the SDI matrix's none.
TEST_F(restoreEndsOnOneController, WhileNotConnectedTheSourceTreeListsTheInputsAsAStartDoes)
{
    // The demo installation's input names, which the tree lists its inputs by.
    QFile names(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/Controllers/Config/SpM_Name.xml"));
    ASSERT_TRUE(names.open(QIODevice::ReadOnly));
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"), names.readAll()));
    ASSERT_NO_FATAL_FAILURE(StartOn(4));
    CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
    QWidget parent;
    tree.SetDefaultContext(MakeFrameSourceTreeContext(m_frame.get()));
    ASSERT_TRUE(tree.CreateTree(&parent, 1));
    const auto inputs = [&tree] { return tree.topLevelItemCount() ? tree.topLevelItem(0)->childCount() : 0; };
    const int atStart = inputs();
    ASSERT_GT(atStart, 0);
    ASSERT_EQ(ConnectTo(kSdiController), 1);
    ASSERT_TRUE(Send(kDisconnect));
    EXPECT_EQ(Restore(kWallController).last(), RestoredOn(QStringLiteral("C%1").arg(kWallController)));
    EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), kWallController);
    EXPECT_EQ(inputs(), atStart);
    tree.setParent(nullptr);
}

// After a Disconnect, and after a switch to a controller whose connect failed, a drop on Wall 1 of
// the simulated matrix opens nothing and says the processor has not been read, Refresh reads
// nothing, and a restore gives its prompt alone: no group is unread and no retry is wanted.
TEST_F(disconnectForgetsTheProcessor, ADropSaysTheProcessorIsNotReadAndARestoreReadsNothing)
{
    const QString notRead = DeviceFailureText({DeviceFailure::ProcessorNotRead, {}}, GetLanguageIndex());
    for (const bool failedSwitch : {false, true}) {
        SCOPED_TRACE(failedSwitch ? "a switch whose connect failed" : "a Disconnect");
        // C2 a simulated matrix too, whose processor does not answer.
        ASSERT_NO_FATAL_FAILURE(StartOn(2, 2));
        ASSERT_TRUE(m_sdi.Silence());
        ASSERT_EQ(ConnectTo(kWallController), 1);
        for (int g = 0; g < kGroups; ++g)
            ASSERT_EQ(Wall(g), m_sim.WindowsById(g)) << "group " << g + 1 << " after the connect";
        const int current = failedSwitch ? kSdiController : kWallController;
        if (failedSwitch) {
            ASSERT_EQ(ConnectTo(kSdiController), 0);
        } else {
            ASSERT_TRUE(Send(kDisconnect));
        }
        const int calls = Calls(m_sim) + Calls(m_sdi);
        const int retriesWanted = m_nRetriesWanted;

        EXPECT_EQ(Drop(), 0);
        EXPECT_TRUE(WallsEmpty());
        EXPECT_TRUE(Notice().contains(notRead)) << Notice().toStdString();
        ASSERT_TRUE(Send(kRefresh));
        QCoreApplication::processEvents();
        EXPECT_TRUE(WallsEmpty());
        EXPECT_EQ(Restore(current), QStringList{Restored()});
        EXPECT_TRUE(WallsEmpty());
        EXPECT_FALSE(AnyUnread());
        EXPECT_EQ(m_nRetriesWanted, retriesWanted);
        EXPECT_EQ(Calls(m_sim) + Calls(m_sdi), calls) << "a processor was called on a closed link";
        EXPECT_EQ(Drop(), 0);
        EXPECT_TRUE(Notice().contains(notRead)) << Notice().toStdString();
        ASSERT_TRUE(m_sdi.Resume());
    }
}

}  // namespace restorecontrollertest
