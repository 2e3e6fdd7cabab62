#pragma once
// The screen operation dialog of screen group 1 (wall 2 of the display-wall plug-in) under a
// protocol of the test's choice, its frames recorded instead of sent: "<wall>/<protocol> <hex>"
// for a frame, "pause <ms>" for a pause. The group's protocol and the current panel come back at
// the end.

#include "app/Globals.h"
#include "devices/deviceex/DeviceEx.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/ScreenOperate.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>
#include <memory>
#include <mutex>

inline tagPanelConfig ScreenPanel(int cols, int rows)
{
    tagPanelConfig panel;
    panel.nCols = cols;
    panel.nRows = rows;
    return panel;
}

class ScreenOperateFixture : public ::testing::Test {
protected:
    static constexpr int kGroup = 1;

    ScreenOperateFixture() : m_savedPanel(g_nPanel), m_savedProtocol(Settings().GetGroupProtocol(kGroup))
    {
        g_nPanel = kGroup;
    }
    ~ScreenOperateFixture() override
    {
        Settings().SetGroupProtocol(kGroup, m_savedProtocol);
        g_nPanel = m_savedPanel;
    }
    static CScreenCtrlSettings& Settings() { return *CScreenCtrlSettings::GetInstance(); }

    static QString FrameText(int wall, int protocol, const std::uint8_t* data, int count)
    {
        return QStringLiteral("%1/%2 %3").arg(wall).arg(protocol).arg(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(data), count).toHex(' ').toUpper()));
    }

    // The dialog of a group of that protocol.
    std::unique_ptr<CScreenOperate> Open(int protocol, const tagPanelConfig& panel)
    {
        Settings().SetGroupProtocol(kGroup, protocol);
        auto dialog = std::make_unique<CScreenOperate>(panel);
        dialog->Sender().SetTransport([this](int wall, int p, const std::uint8_t* data, int count) {
            std::lock_guard<std::mutex> g(m_lock);
            m_events << FrameText(wall, p, data, count);
            return 1;
        });
        dialog->Sender().SetSleeper([this](std::stop_token, unsigned ms) {
            std::lock_guard<std::mutex> g(m_lock);
            m_events << QStringLiteral("pause %1").arg(ms);
        });
        return dialog;
    }
    QStringList Events()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_events;
    }

    std::mutex m_lock;
    QStringList m_events;

private:
    int m_savedPanel;
    int m_savedProtocol;
};

// A display wall played by the simulator, reached as wall 2 of the display-wall plug-in over TCP
// (its line "screenWall/2"), in a scratch program folder; the plug-in's controller comes back at
// the end.
class SimulatedScreenWall {
public:
    SimulatedScreenWall() : m_appDir(m_folder.Path()), m_controller(DeviceExGetDevPath()) { DeviceExSetDevPath(1); }
    ~SimulatedScreenWall() { DeviceExSetDevPath(m_controller); }
    SimulatedScreenWall(const SimulatedScreenWall&) = delete;
    SimulatedScreenWall& operator=(const SimulatedScreenWall&) = delete;

    // Where a test may write a scenario of its own.
    const testsupport::TempFolder& Folder() const { return m_folder; }
    bool Start(const QString& scenario)
    {
        if (!m_sim.Start(scenario))
            return false;
        tagScreenDeviceConfig link;
        link.nLinkKind = 2;
        std::strcpy(link.szIP, "127.0.0.1");
        link.nPort = m_sim.TcpPort(QStringLiteral("screenWall/2"));
        return SCREENWALL_Modify(2, link) == 1;
    }
    testsupport::SimProcess& Sim() { return m_sim; }

private:
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir;
    int m_controller;
    testsupport::SimProcess m_sim;
};
