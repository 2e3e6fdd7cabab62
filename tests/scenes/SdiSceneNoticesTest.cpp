// An SDI matrix scene opened from the scene list on the simulated SDI matrix: a call the matrix
// refuses or leaves unanswered is told to the operator and reads no routes; a call it takes clears
// the notice and has the routes read again.
#include "ScenesBarFixture.h"

#include "app/OperatorNotice.h"

namespace sdiscenenoticestest {

// The SDI matrix holds scene 3 (index 2).
constexpr char kSdiSceneWorld[] = R"({"processor": {"machine": "sdi_matrix",
    "sdiMatrix": {"inputs": 16, "outputs": 24, "map": [{"input": 1, "output": 1}],
                  "scenes": [{"index": 2, "map": [{"input": 4, "output": 4}]}]}}})";

// The list's calls reach the simulated SDI matrix the way the frame makes them.
class SdiSceneContext : public CScenesBarContext {
public:
    explicit SdiSceneContext(CSceneDeviceContext& device) : m_device(device) {}
    int CallScene(int group, int sceneId) override
    {
        CScenesBarContext::CallScene(group, sceneId);
        return CSceneTransfer(m_device).CallScene(group, sceneId);
    }

private:
    CSceneDeviceContext& m_device;
};

class sdiSwitchNotices : public ScenesBarTest {
protected:
    void SetUp() override
    {
        ScenesBarTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_folder.Write(QStringLiteral("sdi.json"), kSdiSceneWorld));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("sdi.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        m_device.lDeviceHandle = m_link->Handle();
        m_device.nProcessorType = 6;
        m_device.store.SetFolder(context.store.GetFolder());
        m_sdi.nProcessorType = 6;
        m_sdi.sdiScenes = {{3, QStringLiteral("three")}};
        m_sdi.store.SetFolder(context.store.GetFolder());
        bar.SetContext(&m_sdi);
        bar.ReloadSdiScenes();
        m_handlerBefore = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (bSucceeded)
                m_standing.Clear(NoticeDevice(notice.failure, notice.args));
            else
                m_standing.Tell(notice);
        });
    }
    void TearDown() override
    {
        SetOperatorNoticeHandler(std::move(m_handlerBefore));
        bar.SetContext(&context);
        m_link.reset();
        ScenesBarTest::TearDown();
    }

    // The scene's output 4 as the matrix shows it: its input, 0 for none.
    int InputOnOutputFour()
    {
        for (const QJsonValue& route : m_sim.Processor().value("sdiMatrix").toObject().value("map").toArray()) {
            if (route.toObject().value("output").toInt() == 4)
                return route.toObject().value("input").toInt();
        }
        return 0;
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CSceneDeviceContext m_device;
    SdiSceneContext m_sdi{m_device};
    COperatorNotices m_standing;

private:
    OperatorNoticeHandler m_handlerBefore;
};

TEST_F(sdiSwitchNotices, ASceneTheMatrixRefusesOrLeavesUnansweredIsToldFromTheSceneList)
{
    const struct {
        const char* what;
        bool silent;
    } cases[] = {{"refused", false}, {"silent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.silent ? m_sim.Silence() : m_sim.Refuse(QStringLiteral("HT_CallScene")));
        m_sdi.calls.clear();
        bar.SelectScene(3, 0);
        bar.OnOpenScene();
        EXPECT_EQ(m_sdi.calls, QStringList{"call 3 0"}) << "no routes read";
        EXPECT_EQ(m_standing.Text(0), QString::fromUtf8("SDI矩阵调用场景3失败"));
        EXPECT_EQ(InputOnOutputFour(), 0);
        ASSERT_TRUE(m_sim.Clear());
        // A silent matrix cost the link: it is opened again.
        m_link.reset();
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        m_device.lDeviceHandle = m_link->Handle();
    }

    m_sdi.calls.clear();
    bar.OnOpenScene();
    EXPECT_EQ(m_sdi.calls, (QStringList{"call 3 0", "sdi map"}));
    EXPECT_TRUE(m_standing.IsEmpty()) << "the call the matrix took clears its notice";
    EXPECT_EQ(InputOnOutputFour(), 4);
}

}  // namespace sdiscenenoticestest
