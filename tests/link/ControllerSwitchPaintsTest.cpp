// A controller switch and the frame's end while the processor holds a reply of the connect far
// longer than either may take: the mixed matrix's output query, or the link's greeting. Each ends
// the call at once: the window goes on painting, the new controller's connect reaches the
// processor (the switch), the frame is gone (the end) while the processor still holds the reply,
// the worker that waited for it has ended, and nothing the abandoned query read is taken. The hold
// ends, if nothing else ends it, by the test dropping the simulator's links from a thread of its
// own. Against tessaly-sim's mixed matrix (sim/scenarios/processor-korvath.json).
#include "link/ConnectFixture.h"

#include "app/MixMatrixStore.h"
#include "link/KorvathsQuery.h"
#include "support/SimHoldRelease.h"
#include "ui/CommandRouter.h"
#include "ui/RibbonComboBox.h"

#include <QPainter>
#include <QWidget>

namespace controllerswitchpaintstest {

// The processor's hold: past the end of the test.
constexpr int kHoldMs = 60000;
// What the test waits before it ends the hold itself; the library's time-out lies beyond it.
constexpr unsigned kReleaseAfterMs = 20000;
constexpr int kReceiveMs = 90000;
constexpr uint kControllerCombo = 33337;

enum class Held { OutputQuery, Greeting };
enum class Ending { Switch, Close };

// Asks for its next paint from each paint, and counts them.
class SwitchPaintProbe : public QWidget {
public:
    int Paints() const { return m_nPaints; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), (++m_nPaints % 2) ? Qt::white : Qt::darkGray);
        update();
    }

private:
    int m_nPaints = 0;
};

class controllerSwitchPaints : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetCallTimeouts(kReceiveMs);
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-korvath.json")));
        // Both mixed matrices at the simulator; controller 1 has a combination of 3 x 2, controller
        // 2 an empty one, so its connect reads no output and shows no window.
        UseControllers({{.nId = 1, .nType = 5, .nPort = m_sim.Port()}, {.nId = 2, .nType = 5, .nPort = m_sim.Port()}});
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/Config/MixMatrixMap.xml"),
                                   "<?xml version=\"1.0\" ?>\r\n<ROOT>\r\n<mixmatrix_list>\r\n"
                                   "<mix id=\"1\" comb_h=\"3\" comb_v=\"2\" resolution=\"0\" />\r\n"
                                   "<mix id=\"2\" comb_h=\"0\" comb_v=\"0\" resolution=\"0\" />\r\n"
                                   "</mixmatrix_list>\r\n</ROOT>\r\n"));
        CMixMatrixStore::GetInstance().LoadMixMatrix(m_folder.File(QStringLiteral("Controllers/Config/MixMatrixMap.xml")));
        m_frame->CreateRibbonBar();
        m_probe.resize(120, 80);
        m_probe.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_probe));
    }

    void TearDown() override
    {
        CMixMatrixStore::GetInstance().ClearPhyOutputs(1);
        ConnectTest::TearDown();
    }

    // A connect to controller 1 whose call of that kind the processor holds once it has come.
    void ConnectHeld(Held held)
    {
        const QString call =
            held == Held::OutputQuery ? QStringLiteral("KORVATHS_500_QueryInputOutputMap") : QStringLiteral("HT_Connect");
        const int before = m_sim.CallCount(call);
        ASSERT_TRUE(m_sim.Delay(call, kHoldMs, 1));
        m_frame->OnConnectRequest();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(call) > before; }, kHangGuardMs));
        if (held == Held::OutputQuery) {
            // The query starts with the first half's last step and may reach its held call before
            // that half's end is taken: the connect waits for the query only from then on.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->IsWaitingForKorvathsQuery(); }, kHangGuardMs));
        }
    }

    // The operator picks controller 2 in the ribbon's controller box.
    void SwitchToControllerTwo()
    {
        auto* combo = qobject_cast<CRibbonComboBox*>(m_frame->m_wndRibbonBar.FindByID(kControllerCombo));
        ASSERT_NE(combo, nullptr);
        ASSERT_TRUE(combo->SelectItem(QStringLiteral("C2")));
        ASSERT_TRUE(m_frame->GetCommandRouter()->SendCommand(kControllerCombo));
    }

    void EndWhileHeld(Held held, Ending ending)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectHeld(held));
        const int connects = m_sim.CallCount(QStringLiteral("HT_Connect"));
        const int stragglers = StragglerThreadCount();
        QSignalSpy finished(m_frame.get(), &CMainFrame::connectFinished);
        testsupport::SimHoldRelease release(m_sim.ControlPort(), kReleaseAfterMs);

        if (ending == Ending::Switch) {
            ASSERT_NO_FATAL_FAILURE(SwitchToControllerTwo());
            // The window paints, and the new controller's connect reaches the processor.
            const int paints = m_probe.Paints();
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_probe.Paints() > paints; }, kHangGuardMs));
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.CallCount(QStringLiteral("HT_Connect")) > connects; },
                                        kHangGuardMs));
        } else {
            // The frame's end as the program's close reaches it once the main loop has ended (the
            // close itself would end every later event loop of the test's process).
            m_frame.reset();
        }
        const bool bReleased = release.Released();
        release.Cancel();
        EXPECT_FALSE(bReleased) << "it waited for the held reply";
        EXPECT_EQ(StragglerThreadCount(), stragglers) << "the worker that waited for the reply did not end";
        if (ending == Ending::Close)
            return;

        // The new controller's connect ends online with nothing to read; nothing the old one's
        // query read (outputs 1 to 6, before the reply held) is taken, nor its progress.
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() >= 2; }, kHangGuardMs));
        EXPECT_EQ(finished.at(0).at(0).toInt(), 0) << "the connect given up";
        EXPECT_EQ(finished.at(1).at(0).toInt(), 1);
        EXPECT_EQ(CDeviceList::GetInstance().GetCurrentIndex(), 2);
        std::vector<tagPhyOutput> outputs;
        CMixMatrixStore::GetInstance().GetPhyOutputs(1, &outputs);
        EXPECT_TRUE(outputs.empty());
        EXPECT_EQ(g_nKorvathsQueryPos.load(), 0);
        EXPECT_TRUE(m_frame->m_vecGroupWindows[0].empty());
        EXPECT_EQ(m_frame->m_bOnline, 1);
        EXPECT_FALSE(m_prompts.Texts().contains(QStringLiteral("处理器连接超时")));
    }

    SwitchPaintProbe m_probe;
};

TEST_F(controllerSwitchPaints, ASwitchEndsTheHeldOutputQuery)
{
    EndWhileHeld(Held::OutputQuery, Ending::Switch);
}

TEST_F(controllerSwitchPaints, ASwitchEndsTheHeldGreeting)
{
    EndWhileHeld(Held::Greeting, Ending::Switch);
}

TEST_F(controllerSwitchPaints, TheFramesEndEndsTheHeldOutputQuery)
{
    EndWhileHeld(Held::OutputQuery, Ending::Close);
}

TEST_F(controllerSwitchPaints, TheFramesEndEndsTheHeldGreeting)
{
    EndWhileHeld(Held::Greeting, Ending::Close);
}

}  // namespace controllerswitchpaintstest
