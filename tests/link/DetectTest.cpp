// The processor type from the hardware-type text: each machine text against the simulator, the
// model counts, and the controllers whose type is never detected.
#include "ConnectFixture.h"

#include "link/ProcessorType.h"

#include <QFile>

using testsupport::SimScenario;

namespace {

class detect : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        ASSERT_TRUE(m_sim.Start(SimScenario("processor-basic.json")));
    }
};

QByteArray HardwareTypeScenario(const QString& text)
{
    QString escaped = text;
    escaped.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return QStringLiteral(R"({"processor": {"hardwareType": "%1"}})").arg(escaped).toUtf8();
}

}  // namespace

TEST_F(detect, EachHardwareTextGivesItsTypeAndScreensPerModule)
{
    struct Case {
        const char* text;
        int nType, nScreens, nOstrel;
    };
    const Case cases[] = {
        {"<this machine is two_mode>", 4, 4, 0},
        {"<this machine is dual_mode>", 4, 2, 0},
        {"<this machine is quad_mode>", 4, 4, 0},
        {"<this machine is mix_matrix>", 5, 4, 0},
        {"<this machine is sim_matrix>", 2, 4, 0},
        {"<this machine is sdi_matrix>", 4, 1, 0},
        {"<this machine is fiber_matrix>", 4, 1, 0},
        // The earlier text of the list wins, wherever it stands in the reply.
        {"<this machine is mix_matrix>\r\n<this machine is dual_mode>", 4, 2, 0},
        {"<this machine is sdi_matrix><this machine is sim_matrix>", 2, 4, 0},
        {"<this machine is hyper_mode>", 4, 4, 0},
        {"this machine is mix_matrix", 4, 4, 0},
        {"", 4, 4, 0},
        {"<this machine is quad_mode>\r\n<quorlin380 is 2>\r\n<ostrel is:3>", 4, 4, 3},
    };
    UseSimController(1);
    ASSERT_EQ(m_frame->ConnectProcessor(1), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LoadScenario(HardwareTypeScenario(QString::fromLatin1(c.text)));
        g_nOstrelCount = -1;

        EXPECT_EQ(m_frame->DetectProcessorType(), 0);

        EXPECT_EQ(g_nProcessorType, c.nType);
        EXPECT_EQ(g_nModeScreenCount, c.nScreens);
        EXPECT_EQ(g_nOstrelCount, c.nOstrel);
        EXPECT_EQ(StoredType(1), c.nType);
    }
}

TEST_F(detect, AProcessorThatDoesNotAnswerTheTypeIsASplicingProcessorOfFourScreens)
{
    UseSimController(1);
    ASSERT_EQ(m_frame->ConnectProcessor(1), 1);
    g_nModeScreenCount = 2;
    g_nOstrelCount = 3;
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_GetHarewareType")));

    m_frame->DetectProcessorType();

    EXPECT_EQ(g_nProcessorType, 4);
    EXPECT_EQ(g_nModeScreenCount, 4);
    EXPECT_EQ(g_nOstrelCount, 0);
}

TEST_F(detect, ModelCountsAreReadAfterTheirKeys)
{
    struct Case {
        const char* text;
        std::vector<int> counts;  // -1: left as it was
    };
    const Case cases[] = {
        {"<this machine is dual_mode>\r\n<quorlin380 is 2>\r\n<velmora is 1>\r\n<quorlin980 is:4>\r\n<ostrel is:3>\r\n"
         "<vessa_ctrl is 1>",
         {2, 1, 4, 3, 1}},
        {"<ostrel is:12>", {-1, -1, -1, 12, -1}},
        {"<quorlin380 is   -7>", {-7, -1, -1, -1, -1}},
        {"<velmora is x>", {-1, 0, -1, -1, -1}},
        // One character after the two keys that carry a colon is skipped whatever it is.
        {"<quorlin980 is145>", {-1, -1, 45, -1, -1}},
        {"<quorlin980 is99999999999>", {-1, -1, 2147483647, -1, -1}},
        // A key at the very end of the text has nothing after it.
        {"<ostrel is", {-1, -1, -1, 0, -1}},
        {"ostrel is:", {-1, -1, -1, 0, -1}},
        {"", {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int counts[5] = {-1, -1, -1, -1, -1};
        EXPECT_EQ(ParseModelCounts(c.text, counts), 0);
        EXPECT_EQ(std::vector<int>(counts, counts + 5), c.counts);
    }
}

TEST_F(detect, AnSdiMatrixIsNeverDetectedNorRetypedByAnotherController)
{
    testsupport::SimProcess sdi;
    ASSERT_TRUE(sdi.Start(SimScenario("processor-sdi.json")));
    UseControllers({{.nId = 1, .nType = 6, .nPort = sdi.Port()}, {.nId = 2, .nType = 1, .nPort = m_sim.Port()}});
    RecordingScenesBar scenes;
    m_frame->SetScenesBar(&scenes);

    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(scenes.calls, QStringList{"refill"});

    EXPECT_EQ(sdi.CallCount(QStringLiteral("HT_GetHarewareType")), 0);
    EXPECT_EQ(sdi.CallCount(QStringLiteral("HT_QueryAllSlotCardList")), 0);
    EXPECT_EQ(g_nProcessorType, 6);
    EXPECT_EQ(StoredType(1), 6);

    // The other controller (configured as an output-channel processor) is detected; the
    // SDI matrix keeps its type, in the list and in the file.
    m_frame->Disconnect();
    SelectController(2);
    ASSERT_EQ(Connect(), 1);
    EXPECT_EQ(g_nProcessorType, 4);
    EXPECT_EQ(StoredType(2), 4);
    EXPECT_EQ(StoredType(1), 6);
    CDeviceList::GetInstance().Load(ListPath());
    EXPECT_EQ(StoredType(1), 6);
    EXPECT_EQ(StoredType(2), 4);
}
