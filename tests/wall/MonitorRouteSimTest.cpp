// A window drawn with the monitor tree in front, against the simulator: the matrix switcher
// takes the switch over its own link and the processor opens the window on the input the
// matrix output is cabled to.

#include "MouseFixture.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/commands/WindowDevice.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

namespace walltest {
namespace {

class monitorRouteSim : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), R"({"processor": {"machine": "dual_mode",
            "inputCards": [{"slot": 3, "name": "DVI-3", "type": 2, "valid": 1, "mask": 1}],
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": []}]},
            "matrixSwitcher": {"matrices": [{"address": 2, "inputs": 32, "outputs": 16}]}})"));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        UseDevice(&m_device);

        // Matrix 1 of the plug-in library: the simulator's matrix at address 2 over TCP; its output
        // 9 is cabled to processor input 3.
        DeviceExSetDevPath(1);
        tagMatrixInfo m;
        m.nMatrixId = 1;
        m.bEnable = 1;
        m.nProtocol = 7;
        m.nMatrixType = 1;
        m.nAddress = 2;
        m.nLinkType = 2;
        SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
        m.nTcpPort = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
        m.nInputCount = 32;
        m.nOutputCount = 16;
        ASSERT_EQ(MATRIX_Modify(m), 1);
        commands.matrices.Reload();
        commands.matrices.mapWiring[CMatrixManager::WiringKey(3, 0)] = {1, 9};
        tagSourceRecord r;
        r.nSlotId = 3;
        r.nCardType = 2;
        commands.sources[0].push_back(r);
        commands.sourceModes[3] = {};
        commands.nNavPageKind = 2;
        commands.nSelectedMatrix = 1;
        commands.nSelectedMatrixInput = 14;
    }
    void TearDown() override
    {
        MouseFixture::TearDown();
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        contrl::SetTimeouts(contrl::Timeouts());
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
};

}  // namespace

TEST_F(monitorRouteSim, AWindowDrawnFromTheMonitorTreeSwitchesTheMatrixAndOpensOnTheWiredInput)
{
    Drag({200, 200}, {400, 350}, {{300, 280}});
    const QJsonArray windows = m_sim.Windows(0);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0].toObject().value("card").toInt(), 3);
    EXPECT_EQ(m_sim.Crosspoint(2, 9), 14);
    EXPECT_EQ(commands.matrices.mapRoutes[1][9], 14);
}

}  // namespace walltest
