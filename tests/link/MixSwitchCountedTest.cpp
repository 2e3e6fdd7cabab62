// Roads that switch an output of the mixed matrix count the change (CMixMatrixStore::OutputChanges)
// before the switch goes out, against the simulated Korvath 500 of processor-korvath.json: a read
// of the outputs the connection watcher begun before a switch, even one that reads that output
// after it, is then not taken. The simulator holds each switch back, so the device call waits, and
// the count is looked at during that wait.
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/MixMatrixStore.h"
#include "matrix/MatrixProcessorLink.h"
#include "platform/DeviceWait.h"
#include "scenes/ImportToDevice.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace mixswitchcountedtest {

constexpr int kReceiveMs = 30000;

// The count of output changes when a device call of this thread first waits.
class CountAtFirstWait : public platform::IDeviceWaitHook {
public:
    std::optional<unsigned> counted;

    void Waiting(const char*, int) override
    {
        if (!counted)
            counted = CMixMatrixStore::GetInstance().OutputChanges();
    }
    void WaitEnded() override {}
};

class mixSwitchCounted : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-korvath.json"))));
        // The switches are held back, never left unanswered: a limit a loaded machine keeps to.
        contrl::Timeouts timeouts = testsupport::ProcessorLink::ShortTimeouts();
        timeouts.nReceiveMs = kReceiveMs;
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port(), timeouts);
        ASSERT_TRUE(m_link->Connected());
        CDeviceList& devices = CDeviceList::GetInstance();
        m_savedController = devices.GetDevice(devices.GetCurrentIndex());
    }
    void TearDown() override
    {
        platform::SetDeviceWaitHook(nullptr);
        CDeviceList& devices = CDeviceList::GetInstance();
        devices.EditDevice(devices.GetCurrentIndex()) = m_savedController;
        m_link.reset();
    }

    // The program's current controller is reached over the network at 127.0.0.1 and that port.
    static void CurrentControllerAt(int port)
    {
        CDeviceList& devices = CDeviceList::GetInstance();
        tagControllerInfo& controller = devices.EditDevice(devices.GetCurrentIndex());
        controller.nNetMode = 1;
        controller.strIP = QStringLiteral("127.0.0.1");
        controller.nPort = port;
    }

    // The input the simulator's Korvath output shows; 0 for none.
    int KorvathInput(int output)
    {
        const QJsonObject korvath = m_sim.Processor().value(QStringLiteral("korvath")).toObject();
        for (const QJsonValue& o : korvath.value(QStringLiteral("outputs")).toArray()) {
            if (o.toObject().value(QStringLiteral("output")).toInt() == output)
                return o.toObject().value(QStringLiteral("input")).toInt();
        }
        return 0;
    }

    // A backup's scene 1 whose one window puts the input on the output; timing type 60 has no
    // table, so the switch is the import's only call before the scene is saved.
    QString SceneFile(int output, int input)
    {
        const QByteArray text = "[Setting]\r\nno_0=1\r\nvalid_0=1\r\n[background]\r\nrowcount0=1\r\ncolumncount0=1\r\n"
                                "HResolute0=1920\r\nVResolute0=1080\r\nRefresh0=60\r\nOutputType0=60\r\n"
                                "[0wind0]\r\nResolution=1920*1080@60\r\noutputType=60\r\nMixOutputChannelID=" +
                                QByteArray::number(output) + "\r\nMixInputChannelID=" + QByteArray::number(input) +
                                "\r\n";
        EXPECT_TRUE(m_folder.Write(QStringLiteral("Layouts/1.Layouts.scd"), text));
        return m_folder.File(QStringLiteral("Layouts/1.Layouts.scd"));
    }

    // The MIX matrix processor of the matrix list, reached on its link's own connection to the
    // simulator.
    static tagMatrixInfo SimMixMatrix(int port)
    {
        tagMatrixInfo m;
        m.nMatrixId = 1;
        m.bEnable = 1;
        m.nMatrixType = 8;
        m.nLinkType = 2;
        SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
        m.nTcpPort = port;
        return m;
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    tagControllerInfo m_savedController;
};

TEST_F(mixSwitchCounted, EachRoadCountsTheChangeBeforeTheSwitchGoesOutTheMatrixLinkOnlyAtTheCurrentController)
{
    enum class Road { Import, MatrixLink };
    struct Case {
        const char* what;
        Road road;
        int controllerPortOffset;  // the current controller's port from the simulator's
        int output, input;
        bool counted;
    };
    const Case cases[] = {
        {"the import of a backup's scene", Road::Import, 0, 2, 4, true},
        {"the matrix list's MIX processor at the current controller's address", Road::MatrixLink, 0, 5, 3, true},
        {"the matrix list's MIX processor elsewhere", Road::MatrixLink, 1, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentControllerAt(m_sim.Port() + c.controllerPortOffset);
        CImportToDevice import;
        import.SetDeviceHandle(m_link->Handle());
        QString file;
        CKorvath500MatrixLink link;
        if (c.road == Road::Import)
            file = SceneFile(c.output, c.input);
        else
            ASSERT_NE(link.Connect(SimMixMatrix(m_sim.Port())), 0);
        ASSERT_TRUE(m_sim.Delay(QStringLiteral("KORVATHS_500_SwithChannel"), 100));
        const unsigned before = CMixMatrixStore::GetInstance().OutputChanges();

        CountAtFirstWait hook;
        platform::SetDeviceWaitHook(&hook);
        if (c.road == Road::Import)
            import.ImportScene(1, file);
        else
            EXPECT_EQ(link.Switch(c.input, c.output), 1);
        platform::SetDeviceWaitHook(nullptr);

        EXPECT_EQ(KorvathInput(c.output), c.input) << "the switch reached the processor";
        ASSERT_TRUE(hook.counted) << "the switch was not held back";
        EXPECT_EQ(*hook.counted, before + (c.counted ? 1 : 0)) << "the count while the switch was under way";
        EXPECT_EQ(CMixMatrixStore::GetInstance().OutputChanges(), before + (c.counted ? 1 : 0));
    }
}

}  // namespace mixswitchcountedtest
