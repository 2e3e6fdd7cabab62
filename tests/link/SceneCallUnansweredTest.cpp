// A scene called by its button on the scene bar while the splicing processor holds its answer past
// the library's time limit, and carries the call out: the program cannot know whether the group
// took the scene, so the status bar says the wall could not be read, never that the group did not
// take the scene, and the notice goes when a read after the call shows the scene on the wall. So
// it is whether the link is back before the scene's audio follow-up on the processor's audio card
// (answered then) or not yet, and with no audio bound to the scene. A scene call the processor
// refuses is still told as not taken. The whole frame against the simulator; the watcher polls
// only when the test lets it.
#include "link/ConnectFixture.h"
#include "link/WallReadSupport.h"

#include "app/OperatorNotice.h"
#include "frame/MyBCGPCaptionBar.h"
#include "ui/CommandRouter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace scenecallunansweredtest {

using testsupport::kSharedScene;
using wallreads::WallList;

constexpr uint kRefresh = 33215;
constexpr uint kConnect = 33220;
constexpr int kWaitMs = 20000;
// Past the library's time limit of the test (500 ms): the answer comes after the call failed.
constexpr int kHeldMs = 1500;
// The processor's audio card: scene 3 switches its input 5 to output 1.
constexpr int kAudioCard = 9;
const QString kSceneCall = QStringLiteral("HT_CallSceneByScrGroupID");
const QString kPoll = QStringLiteral("HT_QueryAllSlotCardList");
const QString kAudioSwitch = QStringLiteral("HT_AudioSwitch");

// The basic processor with scene 3 on group 0 (the program holds it too) and an audio card.
QByteArray Scenario()
{
    QJsonObject root = wallreads::BasicWorldWithScene3();
    QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
    QJsonArray inputs = processor.value(QStringLiteral("inputCards")).toArray();
    inputs.append(QJsonObject{{"slot", kAudioCard}, {"name", "Audio 9"}, {"type", 13}, {"valid", 1}, {"mask", 0}});
    processor[QStringLiteral("inputCards")] = inputs;
    processor[QStringLiteral("audioCards")] = QJsonArray{QJsonObject{{"card", kAudioCard}}};
    root[QStringLiteral("processor")] = processor;
    return QJsonDocument(root).toJson();
}

class sceneCallUnansweredToldAsSuch : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        // The retry reads nothing while a case runs: what reads the group is the link's return.
        CUnreadRetry::SetSecondForTests(60000);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), Scenario()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        UseControllers({{.nId = 1, .nType = 4, .nPort = m_sim.Port()}});
        // The connection watcher on, as the communication settings switch it on.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/setting.ini"),
                                   "[AUTOCHECKSOURCELIST]\r\nFLAG=1\r\nPollTime=12\r\n"));
        // The scenes' audio follows them on the processor's audio cards.
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/ChannelMatrixMap.xml"),
                                   R"(<ROOT><Controller id="1" MapDevcieType="AudioCard" /></ROOT>)"));
        ASSERT_NO_FATAL_FAILURE(wallreads::ShowWholeFrame(*m_frame, m_view, true));
        m_frame->LoadControllerConfig(1);
        ASSERT_TRUE(testsupport::SaveSharedScene());
        QSignalSpy spy(m_frame.get(), &CMainFrame::connectFinished);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kConnect));
        ASSERT_TRUE(WaitForEnd(spy));
        ASSERT_EQ(m_frame->m_bOnline, 1);
        ASSERT_EQ(Shown(), Held());
        // Once the call nobody answered has ended, on the thread that made it, and before anything
        // else runs there: the link is brought back first when the case asks.
        m_hookBefore = contrl::SetUnansweredHook([this](long handle) {
            if (m_hookBefore)
                m_hookBefore(handle);
            if (m_bBringBack && QThread::currentThread() == m_frame->thread()) {
                m_bBringBack = false;
                BringTheLinkBack();
            }
        });
    }

    void TearDown() override
    {
        contrl::SetUnansweredHook(m_hookBefore);
        if (m_view)
            wallreads::EndWholeFrame(*m_frame, m_view, m_folder);
        ConnectTest::TearDown();
    }

    // The watcher polls until a poll has reached the processor again: the library's reconnect has
    // brought the link back. No event runs meanwhile.
    void BringTheLinkBack()
    {
        const int polls = m_sim.CallCount(kPoll);
        const bool back = testsupport::WaitUntil(
            [&] {
                m_polls.Allow();
                QThread::msleep(100);
                return m_sim.CallCount(kPoll) > polls;
            },
            kWaitMs);
        EXPECT_TRUE(back) << "the link did not come back";
    }

    // The scene's audio on the card, as the program kept it when the scene was saved.
    void BindAudio(bool bound)
    {
        const QString layout = QStringLiteral("Controllers/1/Layouts/1_%1_audio.layout").arg(kSharedScene);
        if (bound) {
            ASSERT_TRUE(m_folder.Write(layout, QStringLiteral("[audio_card_%1]\r\nout_1=5,1\r\n").arg(kAudioCard).toUtf8()));
        } else {
            QFile::remove(m_folder.File(layout));
        }
    }

    WallList Shown() const { return wallreads::ViewWindows(*m_view, 0); }
    WallList Held() { return m_sim.WindowsById(0); }
    QString Notice() const { return m_frame->GetOperatorNotice(); }
    QString NotTaken() const
    {
        return DeviceFailureText({DeviceFailure::SceneNotCalled, {QStringLiteral("1"), QString::number(kSharedScene)}},
                                 GetLanguageIndex());
    }
    static QString NotRead() { return QStringLiteral("未能从处理器读取屏组1的窗口"); }

    // The operator's click on the scene's button of the scene bar.
    void Click(int sceneId)
    {
        CMyBCGPCaptionBar& bar = m_frame->m_wndSceneCaptionBar;
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.GetHotRect(sceneId - 1).center());
        QCoreApplication::processEvents();
    }

    // Group 0 as the connect left it: the scene's windows are not shown.
    void BackToTheConnectsWindows()
    {
        ASSERT_TRUE(m_sim.Clear());
        ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenario.json"))));
        m_frame->ReloadGroupWindows();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == Held() && !CWallChanges::Get().Unread(0); }, kWaitMs));
        ASSERT_EQ(Held().size(), 3u);
    }

    wallreads::CWatcherPollGate m_polls;
    std::unique_ptr<CExampleView> m_view;
    contrl::UnansweredHook m_hookBefore;
    std::atomic<bool> m_bBringBack{false};
};

TEST_F(sceneCallUnansweredToldAsSuch, AHeldCallIsToldAsUnreadUntilTheReturnReadShowsTheScene)
{
    struct Case {
        const char* what;
        bool audio;     // the scene's audio is bound to the audio card
        bool linkBack;  // the link is back before the audio follow-up
    };
    const Case cases[] = {
        {"audio bound, the link back before it is switched", true, true},
        {"audio bound, the link not yet back", true, false},
        {"no audio bound", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(BackToTheConnectsWindows());
        ASSERT_NO_FATAL_FAILURE(BindAudio(c.audio));
        const int switches = m_sim.CallCount(kAudioSwitch);
        ASSERT_TRUE(m_sim.Delay(kSceneCall, kHeldMs));
        m_bBringBack = c.linkBack;
        Click(kSharedScene);
        EXPECT_FALSE(m_bBringBack) << "the call was answered";
        // The processor took the scene; the program does not know it.
        EXPECT_EQ(Held().size(), 1u);
        if (c.linkBack) {
            EXPECT_GT(m_sim.CallCount(kAudioSwitch), switches) << "the audio follow-up did not reach the processor";
        }
        EXPECT_TRUE(CWallChanges::Get().Unread(0));
        EXPECT_TRUE(Notice().contains(NotRead())) << Notice().toStdString();
        EXPECT_FALSE(Notice().contains(NotTaken())) << Notice().toStdString();

        // A read of the group after the call: the wall shows the scene, and the notice goes. The
        // link's return makes it, unless it came back while the call was still under way; then
        // the operator's Refresh does.
        const auto read = [&] { return !CWallChanges::Get().Unread(0); };
        if (c.linkBack) {
            // Until the watcher's polls (the one that found the link down, the one that found it
            // back) are taken, the frame holds the link down and a Refresh reads nothing: the
            // watcher goes on polling, and the operator presses Refresh again.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    if (!read()) {
                        m_polls.Allow();
                        m_frame->GetCommandRouter()->SendCommand(kRefresh);
                    }
                    return read();
                },
                kWaitMs));
        } else {
            EXPECT_TRUE(m_polls.PollsUntil(read, kWaitMs));
        }
        EXPECT_EQ(Shown(), Held());
        EXPECT_FALSE(Notice().contains(NotRead())) << Notice().toStdString();
        EXPECT_FALSE(Notice().contains(NotTaken())) << Notice().toStdString();
    }
}

// A call the processor refuses: the group did not take the scene, and the notice says so, until a
// read of the group shows the scene (another station called it): then it goes.
TEST_F(sceneCallUnansweredToldAsSuch, ARefusedCallIsStillToldAsNotTaken)
{
    for (const bool audio : {true, false}) {
        SCOPED_TRACE(audio ? "audio bound" : "no audio bound");
        ASSERT_NO_FATAL_FAILURE(BackToTheConnectsWindows());
        ASSERT_NO_FATAL_FAILURE(BindAudio(audio));
        const WallList before = Shown();
        ASSERT_TRUE(m_sim.Refuse(kSceneCall));
        Click(kSharedScene);
        EXPECT_TRUE(Notice().contains(NotTaken())) << Notice().toStdString();
        EXPECT_FALSE(CWallChanges::Get().Unread(0));
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(Held(), before);

        // A Refresh that shows the group as it was leaves the notice.
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kRefresh));
        QCoreApplication::processEvents();
        EXPECT_TRUE(Notice().contains(NotTaken())) << Notice().toStdString();
        const long other = ConnectLibrary();
        ASSERT_GE(other, 0);
        ASSERT_TRUE(HT_CallSceneByScrGroupID(other, kSharedScene - 1, 0));
        HT_CloseConnection(other);
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kRefresh));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shown() == Held(); }, kWaitMs));
        EXPECT_EQ(Held().size(), 1u);
        EXPECT_FALSE(Notice().contains(NotTaken())) << Notice().toStdString();
    }
}

}  // namespace scenecallunansweredtest
