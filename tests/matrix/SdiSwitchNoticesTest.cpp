// A switch the simulated SDI matrix refuses or leaves unanswered is told to the operator on every
// road that makes one (a double click on an output, an input or a block dropped on the outputs,
// the reset of one output or of the ticked ones, one input on all outputs, one to one, the
// poller's scene call), with a line in the daily log, while the model, the output ports and the
// matrix keep the routes they had. A switch that goes through clears the matrix's notice.
#include "SdiViewFixture.h"

#include "app/OperatorNotice.h"
#include "frame/MainFrame.h"
#include "ui/PopupMenu.h"

#include <QMenu>

#include <algorithm>
#include <functional>
#include <memory>

namespace sdiswitchnoticestest {

using namespace sditest;

// What reached the operator: each notice's Simplified text, and the notices standing.
struct NoticeRecorder {
    QStringList told;
    COperatorNotices standing;

    OperatorNoticeHandler Handler()
    {
        return [this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (bSucceeded) {
                standing.Clear(NoticeDevice(notice.failure, notice.args));
                return;
            }
            told << DeviceFailureText(notice, 0);
            standing.Tell(notice);
        };
    }
};

class sdiSwitchNotices : public SdiViewTest {
protected:
    void SetUp() override
    {
        SdiViewTest::SetUp();
        if (HasFatalFailure())
            return;
        UseSim();
        // The frame takes the notices while it lives; the recorder takes them from it here.
        m_frame = std::make_unique<CMainFrame>();
        m_frame->SetActiveView(view.get());
        m_handlerBefore = SetOperatorNoticeHandler(notices.Handler());
        m_menuBefore = SetPopupMenuHandler([](QMenu&, const QPoint&) { return CSdiPortPanel::ID_RESET_CHANNEL; });
    }

    void TearDown() override
    {
        SetPopupMenuHandler(m_menuBefore);
        SetOperatorNoticeHandler(std::move(m_handlerBefore));
        if (m_frame)
            m_frame->SetActiveView(nullptr);
        m_frame.reset();
        SdiViewTest::TearDown();
    }

    // The centre of an output port on the screen, where a drop puts the block's first port.
    QPoint OutputGlobal(int port) { return SdiGlobal(Outputs(), SdiPortCentre(Outputs(), port)); }

    // Inputs first..last selected by a band after a click on input 15 (which feeds nothing).
    void SelectInputs(int first, int last)
    {
        SdiClick(Inputs(), SdiPortCentre(Inputs(), 15));
        SdiBandOver(Inputs(), first, last);
    }

    // The link again after a silent matrix cost it, the matrix answering again.
    void Reconnect()
    {
        ASSERT_TRUE(sim.Clear());
        link.reset();
        link.emplace(sim.Port());
        ASSERT_TRUE(link->Connected());
    }

    std::unique_ptr<CMainFrame> m_frame;
    NoticeRecorder notices;

private:
    OperatorNoticeHandler m_handlerBefore;
    PopupMenuHandler m_menuBefore;
};

// The routes as the processor lists them: sorted, inputs without outputs left out.
std::vector<std::pair<int, int>> AsPairs(const CSDIMatrixRouting::RouteMap& routes)
{
    std::vector<std::pair<int, int>> pairs;
    for (const auto& [input, outputs] : routes) {
        for (const int output : outputs)
            pairs.emplace_back(input, output);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST_F(sdiSwitchNotices, EveryRoadTellsARefusedOrUnansweredSwitchAndKeepsTheRoutes)
{
    struct Road {
        const char* what;
        const char* call;  // the call the matrix refuses
        std::function<void()> select;
        std::function<void()> act;
        const char* notice;
        const char* logged;
    };
    const Road roads[] = {
        {"a double click on an output", "SDI_MATRIX_Switch", [&] { SdiClick(Inputs(), SdiPortCentre(Inputs(), 2)); },
         [&] { SdiDoubleClick(Outputs(), SdiPortCentre(Outputs(), 13)); }, "SDI矩阵未能切换: 输入2 → 输出13",
         "SDI矩阵切换失败 [2 ==> 13] 1×1"},
        {"one input dropped on an output", "SDI_MATRIX_Switch", [&] { SdiClick(Inputs(), SdiPortCentre(Inputs(), 9)); },
         [&] { SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 9), OutputGlobal(20)); },
         "SDI矩阵未能切换: 输入9 → 输出20", "SDI矩阵切换失败 [9 ==> 20] 1×1"},
        {"a block dropped on an output", "SDI_MATRIX_Switch", [&] { SelectInputs(1, 10); },
         [&] { SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 1), OutputGlobal(5)); },
         "SDI矩阵未能切换2×2块: 输入1 → 输出5", "SDI矩阵切换失败 [1 ==> 5] 2×2"},
        {"the reset of the output under the cursor", "SDI_MATRIX_Switch", [] {},
         [&] { SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 3)); }, "SDI矩阵未能断开输出3",
         "SDI矩阵断开输出失败 [3] 1×1"},
        {"the reset of the ticked outputs", "SDI_MATRIX_Switch", [&] { SdiBandOver(Outputs(), 1, 2); },
         [&] { SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 2)); }, "SDI矩阵未能断开2×1块: 输出1",
         "SDI矩阵断开输出失败 [1] 2×1"},
        {"one input on all outputs", "SDI_MATRIX_Switch", [&] { SdiClick(Inputs(), SdiPortCentre(Inputs(), 5)); },
         [&] { m_frame->OnSdiSwitchToAll(); }, "SDI矩阵未能将输入5切换到全部输出", "SDI矩阵切换失败 [5 ==> 全部输出]"},
        {"one to one", "SDI_MATRIX_One2One", [] {}, [&] { m_frame->OnSdiOneToOne(); }, "SDI矩阵未能一对一切换",
         "SDI矩阵一对一切换失败"},
        {"the poller's scene call", "HT_CallScene", [] {}, [&] { EXPECT_EQ(m_frame->CallSdiMatrixScene(6), 0); },
         "SDI矩阵调用场景6失败", "SDI矩阵调用场景6失败"},
    };
    for (const bool silent : {false, true}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(testing::Message() << road.what << (silent ? ", silent matrix" : ", refused"));
            road.select();
            const CSDIMatrixRouting::RouteMap routes = Routing().GetRoutes();
            const std::map<int, tagPortCell> ports = Outputs().GetPorts();
            const auto held = SimRoutes();
            ASSERT_EQ(AsPairs(routes), held) << "the view starts as the matrix has it";
            notices.told.clear();
            if (silent)
                ASSERT_TRUE(sim.Silence());
            else
                ASSERT_TRUE(sim.Refuse(QString::fromLatin1(road.call)));

            road.act();
            EXPECT_EQ(notices.told, QStringList{QString::fromUtf8(road.notice)});
            EXPECT_TRUE(DailyLogs(m_folder.Path() + "Log").contains(QString::fromUtf8(road.logged)));
            EXPECT_EQ(Routing().GetRoutes(), routes);
            EXPECT_EQ(Outputs().GetPorts(), ports);

            ASSERT_NO_FATAL_FAILURE(Reconnect());
            EXPECT_EQ(SimRoutes(), held);
            SdiClick(Outputs(), SdiPortCentre(Outputs(), 24));  // takes any ticks away
        }
    }
}

TEST_F(sdiSwitchNotices, TheNoticeReadsInEachLanguageAndGoesWhenTheMatrixNextTakesACall)
{
    ASSERT_TRUE(sim.Refuse(QStringLiteral("SDI_MATRIX_Switch")));
    SelectInputs(1, 10);
    SdiDragTo(Inputs(), SdiPortCentre(Inputs(), 1), OutputGlobal(5));
    ASSERT_FALSE(notices.standing.IsEmpty());
    EXPECT_EQ(notices.standing.Text(1), QString::fromUtf8("SDI矩陣未能切換2×2塊: 輸入1 → 輸出5"));
    EXPECT_EQ(notices.standing.Text(2),
              QString::fromUtf8("The SDI matrix did not switch the 2×2 block of input 1 to output 5"));

    // The one-to-one the matrix takes is the same device: the notice goes.
    m_frame->OnSdiOneToOne();
    EXPECT_TRUE(notices.standing.IsEmpty());
    EXPECT_TRUE(Routing().HasRoute(7, 7)) << "read back after the switch";

    const struct {
        DeviceFailure failure;
        QStringList args;
        const char* traditional;
        const char* english;
    } texts[] = {
        {DeviceFailure::SdiSwitch, {"2", "13"}, "SDI矩陣未能切換: 輸入2 → 輸出13",
         "The SDI matrix did not switch input 2 to output 13"},
        {DeviceFailure::SdiOneToAll, {"5"}, "SDI矩陣未能將輸入5切換到全部輸出",
         "The SDI matrix did not switch input 5 to every output"},
        {DeviceFailure::SdiOneToOne, {}, "SDI矩陣未能一對一切換", "The SDI matrix did not switch one to one"},
        {DeviceFailure::SdiDisconnect, {"3"}, "SDI矩陣未能斷開輸出3", "The SDI matrix did not disconnect output 3"},
        {DeviceFailure::SdiBlockDisconnect, {"1", "2×1"}, "SDI矩陣未能斷開2×1塊: 輸出1",
         "The SDI matrix did not disconnect the 2×1 block of output 1"},
        {DeviceFailure::SdiSceneNotCalled, {"6"}, "SDI矩陣調用場景6失敗", "The SDI matrix did not take scene 6"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.english);
        const tagOperatorNotice notice{t.failure, t.args, FailureCause::Unknown};
        EXPECT_EQ(DeviceFailureText(notice, 1), QString::fromUtf8(t.traditional));
        EXPECT_EQ(DeviceFailureText(notice, 2), QString::fromUtf8(t.english));
        EXPECT_EQ(NoticeDevice(t.failure, t.args), QStringLiteral("sdi")) << "one device";
    }
}

}  // namespace sdiswitchnoticestest
