#pragma once
// The SDI matrix view as the operator meets it, offscreen: a program folder with the port
// pictures the build draws and a name file, controller 1 the current one, the routing model of the
// simulator's SDI line (16 inputs, 24 outputs; 1 -> 1 and 2, 2 -> 3, 9 -> 10, 16 -> 24) taken in
// as a routing read takes it, and a view of 1200 x 700 laid out. With UseSim the processor
// library talks to that line on tessaly-sim.

#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "devices/contrl/Contrl.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/InputPanel.h"
#include "matrix/sdi/OutputPanel.h"
#include "matrix/sdi/SDIMatrixFormView.h"
#include "support/ProcessorLink.h"
#include "support/SdiPanelHand.h"
#include "support/SdiProgramFolder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sditest {

using namespace testsupport;

inline const std::vector<_SDI_MATRIX_ITEM> kSimRoutes = {{1, 1}, {1, 2}, {2, 3}, {9, 10}, {16, 24}};

class SdiViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        ASSERT_NO_FATAL_FAILURE(LaySdiProgramFolder(m_folder));
        m_nLanguage = GetLanguageIndex();
        SetLanguageIndex(0);

        m_savedRouting = Routing();
        Routing() = CSDIMatrixRouting();
        ASSERT_EQ(Routing().Rebuild(16, 24, kSimRoutes), 1);
        view = std::make_unique<CSDIMatrixFormView>();
        view->resize(1200, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->IsLaidOut(); }));
        view->SetPortCounts(16, 24);
    }

    void TearDown() override
    {
        view.reset();
        link.reset();
        Routing() = m_savedRouting;
        g_bShowSdiChannelMap = 0;
        SetLanguageIndex(m_nLanguage);
    }

    // The processor library on the simulator's SDI line.
    void UseSim()
    {
        ASSERT_TRUE(sim.Start(SimScenario("processor-sdi.json")));
        link.emplace(sim.Port());
        ASSERT_TRUE(link->Connected());
    }
    // The routes the processor holds, read back as (input, output) pairs.
    std::vector<std::pair<int, int>> SimRoutes() const
    {
        std::vector<_SDI_MATRIX_ITEM> items;
        std::vector<std::pair<int, int>> routes;
        if (SDI_MATRIX_GetInputOutputMap(g_lDeviceHandle, items)) {
            for (const _SDI_MATRIX_ITEM& item : items)
                routes.emplace_back(item.nInput, item.nOutput);
        }
        return routes;
    }

    static CSDIMatrixRouting& Routing() { return CSDIMatrixRouting::GetInstance(); }
    static CSignalSourceStore& Names() { return CSignalSourceStore::GetInstance(); }
    CInputPanel& Inputs() const { return *view->GetInputPanel(); }
    COutputPanel& Outputs() const { return *view->GetOutputPanel(); }
    QString NamesFile() const { return m_folder.File(QStringLiteral("Controllers/Config/SpM_Name.xml")); }

    TempFolder m_folder;
    ScopedAppDir m_appDir{m_folder.Path()};
    SimProcess sim;
    std::optional<ProcessorLink> link;
    std::unique_ptr<CSDIMatrixFormView> view;
    CSDIMatrixRouting m_savedRouting;
    int m_nLanguage = 0;
};

}  // namespace sditest
