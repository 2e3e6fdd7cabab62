#pragma once
// The network SDK against the simulator's platform role, with time-outs short enough for tests.

#include "devices/clientsdk/ClientSDK.h"
#include "platform/CodePage.h"
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

class ClientSdkTest : public ::testing::Test {
protected:
    static clientsdk::Timeouts ShortTimeouts()
    {
        clientsdk::Timeouts t;
        t.nConnectMs = 2000;
        t.nReplyMs = 1000;
        return t;
    }

    void SetUp() override
    {
        clientsdk::SetTimeouts(ShortTimeouts());
        ClientSDK::client_init();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
    }

    void TearDown() override
    {
        ClientSDK::client_uninit();
        clientsdk::SetTimeouts(clientsdk::Timeouts());
    }

    // Texts as the SDK's callers hand them over: in the ANSI code page.
    static std::string Ansi(const QString& text) { return platform::ToAnsi(text); }
    static QString Wide(const std::string& text) { return platform::FromAnsi(text); }

    int Login(const QString& user = QStringLiteral("op"), const QString& password = QStringLiteral("secret"))
    {
        return ClientSDK::client_login("127.0.0.1", m_sim.Port(), Ansi(user).c_str(), Ansi(password).c_str());
    }

    // Logs in as op; fails the test when that does not work.
    int Handle()
    {
        const int handle = Login();
        EXPECT_GE(handle, 0);
        return handle;
    }

    // The simulator's record of one processor.
    QJsonObject SimDevice(const QString& id)
    {
        for (const QJsonValue& d : m_sim.Platform().value(QStringLiteral("devices")).toArray())
            if (d.toObject().value(QStringLiteral("id")).toString() == id)
                return d.toObject();
        return {};
    }

    QJsonObject SimWall(const QString& id, int wall)
    {
        for (const QJsonValue& w : SimDevice(id).value(QStringLiteral("walls")).toArray())
            if (w.toObject().value(QStringLiteral("wall")).toInt() == wall)
                return w.toObject();
        return {};
    }

    static std::vector<int> Ints(const QJsonValue& value)
    {
        std::vector<int> out;
        for (const QJsonValue& v : value.toArray())
            out.push_back(v.toInt());
        return out;
    }

    testsupport::SimProcess m_sim;
};
