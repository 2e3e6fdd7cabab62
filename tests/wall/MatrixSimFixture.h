#pragma once
// The mouse fixture's wall against the simulator: a processor whose group 0 is the wall's 3 x 2
// screens, and matrix 1 of the plug-in library, which is the simulator's matrix at address 2 (16
// inputs and outputs) reached over TCP, its crosspoints kept by the simulator.

#include "MouseFixture.h"
#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "devices/deviceex/DeviceEx.h"
#include "matrix/MatrixManager.h"
#include "matrix/SimMatrixRecord.h"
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

    // Starts the simulator with the scenario and connects the view's device to its processor.
    void ConnectSim(const QString& scenario)
    {
        contrl::Timeouts t;
        t.nReceiveMs = 1000;
        contrl::SetTimeouts(t);
        HT_Initialize();
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), scenario.toUtf8()));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        tagIPPort address;
        std::strcpy(address.szIP, "127.0.0.1");
        address.nPort = m_sim.TcpPort(QStringLiteral("processor"));
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
        UseDevice(&m_device);
    }
    // The plug-in library's matrix 1 becomes the simulator's matrix at address 2, over TCP; a
    // matrix manager knows it after its next Reload.
    void AddSimMatrix()
    {
        DeviceExSetDevPath(1);
        ASSERT_EQ(MATRIX_Modify(matrixtest::SimMatrixRecord(kMatrix, kSimMatrixAddress, 2,
                                                            m_sim.TcpPort(QStringLiteral("matrixSwitcher")))),
                  1);
    }
    // The simulator with the processor's input cards and group 0's windows (JSON arrays) and the
    // matrix switcher, matrix 1 known to the view's matrix manager. Each input card becomes a
    // source of the first list, with an empty cut-mode table.
    void StartSim(const QString& inputCards, const QString& windows)
    {
        ConnectSim(QStringLiteral(R"({"processor": {"machine": "dual_mode", "inputCards": %1,
            "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0, "windows": %2}]},
            "matrixSwitcher": {"matrices": [{"address": 2, "inputs": 16, "outputs": 16}]}})")
                       .arg(inputCards, windows));
        if (HasFatalFailure())
            return;
        AddSimMatrix();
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
