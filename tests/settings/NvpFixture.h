#pragma once
// The video-parameter dialogs against the simulator: input 3 a VGA card of 1280 x 720 with its
// own values (contrast 100, brightness 110, saturation 120, grey 130, crops 2, 4, 6, 8), held by
// the processor and by the platform's processor "P-NVP". The device is the program's, with the
// path (upper platform, extended firmware) chosen by the test; it keeps every record it set.

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "settings/NvpParamDevice.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nvptest {

class SimNvpDevice : public CNvpParamDevice {
public:
    bool platform = false;
    bool extended = true;
    std::vector<tagNVPParamConfig> sets;

    bool PlatformMode() const override { return platform; }
    bool ExtendedParams() const override { return extended; }
    int SetParam51(const tagNVPParamConfig& config) override
    {
        sets.push_back(config);
        return CNvpParamDevice::SetParam51(config);
    }
    int SetParam(const tagNVPParamConfig& config) override
    {
        sets.push_back(config);
        return CNvpParamDevice::SetParam(config);
    }
};

class NvpSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("video-params.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
    }
    void TearDown() override
    {
        if (g_nClientSdkHandle >= 0)
            ClientSDK::client_logout(g_nClientSdkHandle);
        g_nClientSdkHandle = m_nSdkHandle;
        theApp.g_strControlIID = m_strControlId;
    }
    // The network SDK logged in to the platform, its processor P-NVP.
    void LogInPlatform()
    {
        ClientSDK::client_init();
        g_nClientSdkHandle = ClientSDK::client_login("127.0.0.1", m_sim.TcpPort("platform"), "op", "secret");
        ASSERT_GE(g_nClientSdkHandle, 0);
        theApp.g_strControlIID = "P-NVP";
        m_device.platform = true;
    }

    static std::vector<int> JsonInts(const QJsonValue& value)
    {
        std::vector<int> ints;
        for (const QJsonValue& v : value.toArray())
            ints.push_back(v.toInt());
        return ints;
    }
    // [width, height, contrast, brightness, saturation, grey, crops left, right, top, bottom] as
    // the processor's input holds them, or the platform's card.
    std::vector<int> Held(int slot)
    {
        for (const QJsonValue& c : m_sim.Processor().value(QStringLiteral("inputCards")).toArray())
            if (c.toObject().value(QStringLiteral("slot")).toInt() == slot)
                return JsonInts(c.toObject().value(QStringLiteral("nvp")));
        return {};
    }
    std::vector<int> PlatformHeld(int card)
    {
        for (const QJsonValue& d : m_sim.Platform().value(QStringLiteral("devices")).toArray())
            for (const QJsonValue& c : d.toObject().value(QStringLiteral("cards")).toArray())
                if (c.toObject().value(QStringLiteral("id")).toInt() == card)
                    return JsonInts(c.toObject().value(QStringLiteral("nvp")));
        return {};
    }
    // The video-parameter calls the processor received, in order.
    QStringList NvpCalls()
    {
        QStringList calls;
        for (const QString& call : m_sim.CallOrder())
            if (call.contains(QStringLiteral("NVP")) || call.contains(QStringLiteral("nvp")) ||
                call.contains(QStringLiteral("reset_vga")))
                calls << call;
        return calls;
    }
    static QLineEdit* Edit(const QWidget& dialog, int id)
    {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(id));
        EXPECT_NE(edit, nullptr) << "edit " << id;
        return edit;
    }
    static std::vector<int> Record(const tagNVPParamConfig& r) { return std::vector<int>(&r.nChannel, &r.nChannel + 12); }

    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    SimNvpDevice m_device;
    int m_nSdkHandle = g_nClientSdkHandle;
    std::string m_strControlId = theApp.g_strControlIID;
};

}  // namespace nvptest
