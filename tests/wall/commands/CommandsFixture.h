#pragma once
// A wall view over a processor held by the simulator: the processor library connected to it (or
// the network SDK logged in to its platform), a view whose panels are laid out with screen cells
// of 200 x 200 view pixels from (100, 50), and the windows of the simulator's scenario added to
// the view's lists without sending anything. What the device holds is read back through the
// simulator's control interface.

#include "app/Globals.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "frame/wall/FrameWallView.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/WallFixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <vector>

namespace walltest {

// One window of a scenario: number, card, rectangle in the processor's units.
struct SimWindow {
    int nId = 0;
    int nCard = 1;
    CRect rc;
};

class CommandsFixture : public ::testing::Test {
protected:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 50;
    static constexpr int kCell = 200;

    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        contrl::Timeouts t;
        t.nConnectMs = 1000;
        t.nSendMs = 500;
        t.nReceiveMs = 500;
        t.nReconnectMs = 50;
        contrl::SetTimeouts(t);
        HT_Initialize();
        context.nProcessorType = 4;
    }

    void TearDown() override
    {
        if (m_bPlatform) {
            theApp.LogoutClientSdk();
            ClientSDK::client_uninit();
            clientsdk::Timeouts defaults;
            clientsdk::SetTimeouts(defaults);
            theApp.g_PlatformLogin.nEnable = 0;
            theApp.g_strControlIID.clear();
        }
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
        g_lDeviceHandle = 0;
    }

    // Starts the simulator with a processor of that machine whose groups are given as JSON
    // texts, and connects the processor library to it.
    void StartProcessor(const QByteArray& machine, const QList<QByteArray>& groups)
    {
        QByteArray json = R"({"processor": {"machine": ")" + machine + R"(", "models": {"ostrel": 1}, )"
                          R"("inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
                                            {"slot": 3, "name": "DVI-3", "type": 2, "mask": 1}], "groups": [)";
        for (int i = 0; i < groups.size(); ++i)
            json += (i ? "," : "") + groups[i];
        json += "]}}";
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), json));
        ASSERT_TRUE(m_sim.Start(m_folder.File(QStringLiteral("scenario.json"))));
        tagIPPort address;
        qstrncpy(address.szIP, "127.0.0.1", sizeof address.szIP);
        address.nPort = m_sim.Port();
        long handle = 0;
        ASSERT_NE(HT_Connect(&address, &handle, 1), 0);
        g_lDeviceHandle = handle;
    }

    // A group of 1920 x 1080 screens with its windows.
    static QByteArray Group(int group, int cols, int rows, int gapH, int gapV, const std::vector<SimWindow>& windows)
    {
        QByteArray json = QStringLiteral(R"({"group": %1, "enabled": 1, "cols": %2, "rows": %3, "gapH": %4, )"
                                         R"("gapV": %5, "resolution": {"mode": 3, "lineRate": 1125, )"
                                         R"("pixelRate": 2200, "refreshRate": 60, "height": 1080, "width": 1920}, )"
                                         R"("windows": [)")
                              .arg(group)
                              .arg(cols)
                              .arg(rows)
                              .arg(gapH)
                              .arg(gapV)
                              .toUtf8();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const SimWindow& w = windows[i];
            json += QStringLiteral(R"(%1{"id": %2, "card": %3, "channel": 1, "rect": [%4, %5, %6, %7]})")
                        .arg(i ? "," : "")
                        .arg(w.nId)
                        .arg(w.nCard)
                        .arg(w.rc.left)
                        .arg(w.rc.top)
                        .arg(w.rc.right)
                        .arg(w.rc.bottom)
                        .toUtf8();
        }
        return json + "]}";
    }

    // The simulator's platform with `user` logged in; the windows are those of processor
    // "P-001" of the scenario.
    void JoinPlatform(const QString& user, const QString& password)
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 1000;
        t.nReplyMs = 1000;
        clientsdk::SetTimeouts(t);
        ClientSDK::client_init();
        m_bPlatform = true;
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("platform-basic.json")));
        ASSERT_GE(theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), user, password), 0);
        theApp.g_PlatformLogin.nEnable = 1;
        theApp.g_strControlIID = "P-001";
    }

    // Panel `panel` of cols x rows screens of 1920 x 1080 with `sub` placement cells per screen,
    // laid out in the view.
    void UsePanel(int panel, int cols, int rows, int gapH = 0, int gapV = 0, int sub = 1)
    {
        tagPanelConfig cfg = PlainConfig(cols, rows, sub);
        cfg.nGapH = gapH;
        cfg.nGapV = gapV;
        context.panelConfig[panel] = cfg;
        tagPanelGeometry& geo = view.m_wall.geometry[panel];
        geo.nCols = cols;
        geo.nRows = rows;
        geo.rcWall = {kLeft, kTop, kLeft + cols * kCell, kTop + rows * kCell};
        view.m_wall.RebuildGrid(panel);
    }

    // The window joins the view's list of `panel` from its wall-pixel rectangle; nothing is sent.
    // Its saved place is the one the processor's list gives, kept as the program keeps it for a
    // window it read.
    tagWallWindow AddWindow(int number, const CRect& rcWall, int panel = 0, int source = 1)
    {
        tagWallWindow item;
        item.nPos = number;
        item.nGroup = panel;
        item.nSource = source;
        item.rcWall = rcWall;
        item.unitSpan[0] = rcWall.left;
        item.unitSpan[1] = rcWall.top;
        item.unitSpan[2] = rcWall.right;
        item.unitSpan[3] = rcWall.bottom;
        item.SaveReadPlace();
        view.m_wall.PlaceFromWallRect(item, panel);
        view.SendWindowToDevice(item, 0, 0, 0, 0);
        return item;
    }

    // The numbers of the simulator's windows of a group, bottom first.
    std::vector<int> DeviceWindows(int group)
    {
        return Ids(m_sim.Windows(group));
    }
    std::vector<int> PlatformWindows(int wall)
    {
        return Ids(m_sim.PlatformWindows(QStringLiteral("P-001"), wall));
    }
    std::vector<int> ViewWindows(int panel) const
    {
        std::vector<int> ids;
        for (const tagWallWindow& w : view.m_wall.windows[panel])
            ids.push_back(w.nPos);
        return ids;
    }
    // The rectangle the simulator holds for window `id`.
    CRect DeviceRect(int id)
    {
        const QJsonArray r = m_sim.Window(id).value(QStringLiteral("rect")).toArray();
        if (r.size() != 4)
            return {-1, -1, -1, -1};
        return {r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
    }

    static std::vector<int> Ids(const QJsonArray& windows)
    {
        std::vector<int> ids;
        for (const QJsonValue& w : windows)
            ids.push_back(w.toObject().value(QStringLiteral("id")).toInt());
        return ids;
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    testsupport::PromptRecorder m_prompts;
    bool m_bPlatform = false;
    CWallViewContext context;
    CFrameWallView view{nullptr, &context};
};

}  // namespace walltest
