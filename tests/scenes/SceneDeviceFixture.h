#pragma once
// Scene save and call against the simulated processor: a plain scene context on a temporary
// Layouts folder and log folder, the processor library linked to the simulator.

#include "app/Log.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "scenes/SceneDeviceContext.h"
#include "scenes/SceneTransfer.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class SceneDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedLogDir = *GetLogDir();
        ASSERT_TRUE(SetLogDir(m_folder.Path() + QStringLiteral("Log")));
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        m_context.store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        m_context.store.SetDeviceVersion(0, 0x130501);  // 40 device scenes, kept per group
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("processor-basic.json"))));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port(), LinkTimeouts());
        ASSERT_TRUE(m_link->Connected());
        m_context.lDeviceHandle = m_link->Handle();
        contrl::ForgetSentCalls();
    }

    void TearDown() override
    {
        m_link.reset();
        platform::DropProfileCache();
        SetLogDir(m_savedLogDir);
    }

    static contrl::Timeouts LinkTimeouts()
    {
        contrl::Timeouts t = testsupport::ProcessorLink::ShortTimeouts();
        t.nReconnectMs = 60000;  // a link that died stays dead for the test
        return t;
    }

    // The calls that reached the processor since the last look, scene and window calls only.
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> calls;
        for (const std::string& c : contrl::SentCalls())
            if (c.find("Scene") != std::string::npos || c.find("Window") != std::string::npos ||
                c == "HT_SendRawData" || c == "KORVATHS_500_SwithChannel")
                calls.push_back(c);
        contrl::ForgetSentCalls();
        return calls;
    }

    QString Logs() const { return testsupport::DailyLogs(m_folder.Path() + QStringLiteral("Log")); }

    // A window of the wall view as the scene save reads it.
    static tagWallWindow WallWindow(int nPos, int source, CRect wall, std::array<int, 4> cut = {0, 0, 0, 0})
    {
        tagWallWindow w;
        w.nPos = nPos;
        w.nSource = source;
        w.rcWall = wall;
        for (int i = 0; i < 4; ++i)
            w.rcSourceCut[i] = cut[i];
        return w;
    }

    // The windows the simulator's group holds: id and rectangle (left, top, right, bottom) each.
    std::vector<std::vector<int>> SimWindows(int group)
    {
        std::vector<std::vector<int>> out;
        for (const QJsonValue& v : m_sim.Windows(group)) {
            const QJsonObject w = v.toObject();
            std::vector<int> row{w.value(QStringLiteral("id")).toInt()};
            for (const QJsonValue& r : w.value(QStringLiteral("rect")).toArray())
                row.push_back(r.toInt());
            out.push_back(row);
        }
        return out;
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CSceneDeviceContext m_context;
    CSceneTransfer m_transfer{m_context};
    QString m_savedLogDir;
};
