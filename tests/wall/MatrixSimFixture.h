#pragma once
// The mouse fixture's wall against the simulator: a processor whose group 0 is the wall's 3 x 2
// screens, and matrix 1 of the plug-in library, which is the simulator's matrix at address 2 (32
// inputs, 16 outputs) reached over TCP, its crosspoints kept by the simulator.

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
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

namespace walltest {

class MatrixSimFixture : public MouseFixture {
protected:
    static constexpr int kMatrix = 1;
    static constexpr int kSimMatrixAddress = 2;

    // Starts the simulator with the processor's input cards and group 0's windows (JSON arrays),
    // connects the processor and makes matrix 1 the simulator's matrix. Each input card becomes a
    // source of the first list, with an empty cut-mode table.
    void StartSim(const QString& inputCards, const QString& windows)
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        const QString scenario = QStringLiteral(R"({"processor": {"machine": "dual_mode", "inputCards": %1,
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": %2}]},
            "matrixSwitcher": {"matrices": [{"address": 2, "inputs": 32, "outputs": 16}]}})")
                                     .arg(inputCards, windows);
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        UseDevice(&m_device);

        DeviceExSetDevPath(1);
        tagMatrixInfo m;
        m.nMatrixId = kMatrix;
        m.bEnable = 1;
        m.nProtocol = 7;
        m.nMatrixType = 1;
        m.nAddress = kSimMatrixAddress;
        m.nLinkType = 2;
        SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
        m.nTcpPort = m_sim.TcpPort(QStringLiteral("matrixSwitcher"));
        m.nInputCount = 32;
        m.nOutputCount = 16;
        ASSERT_EQ(MATRIX_Modify(m), 1);
        commands.matrices.Reload();

        for (const QJsonValue& card : QJsonDocument::fromJson(inputCards.toUtf8()).array()) {
            tagSourceRecord r;
            r.nSlotId = card[QStringLiteral("slot")].toInt();
            r.nCardType = card[QStringLiteral("type")].toInt();
            commands.sources[0].push_back(r);
            commands.sourceModes[r.nSlotId] = {};
        }
    }

    void TearDown() override
    {
        MouseFixture::TearDown();
        HT_Uninitialize();
        g_lDeviceHandle = 0;
        contrl::SetTimeouts(contrl::Timeouts());
    }

    // Matrix output `output` is cabled to processor input `input` (sub-input `sub`).
    void Wire(int input, int sub, int matrix, int output)
    {
        commands.matrices.mapWiring[CMatrixManager::WiringKey(input, sub)] = {matrix, output};
    }

    // The matrix input the simulator's matrix switched to an output; 0 for none.
    int Crosspoint(int output) { return m_sim.Crosspoint(kSimMatrixAddress, output); }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
    testsupport::SimProcess m_sim;
    CProcessorWindowDevice m_device;
};

}  // namespace walltest
