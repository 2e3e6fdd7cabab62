#pragma once
// The processor library against a running simulator, with time-outs short enough for tests.

#include "devices/contrl/Contrl.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

// The int at a byte offset of a record, read without the record's declaration.
inline int IntAt(const void* record, size_t offset)
{
    int32_t v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
    return v;
}

// A record of ints filled by position, so that a test states the layout on its own.
template <class T>
T RecordOfInts(std::initializer_list<int> ints)
{
    T record;
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
    std::vector<int32_t> values(ints.begin(), ints.end());
    std::memcpy(static_cast<void*>(&record), values.data(), std::min(sizeof(T), values.size() * 4));
    return record;
}

// The ints of a record from a byte offset on.
inline std::vector<int> IntsAt(const void* record, size_t offset, int count)
{
    std::vector<int> ints;
    for (int i = 0; i < count; ++i)
        ints.push_back(IntAt(record, offset + 4 * static_cast<size_t>(i)));
    return ints;
}

// A JSON array of integers as the simulator's control interface writes them.
inline std::vector<int> JsonInts(const QJsonValue& value)
{
    std::vector<int> ints;
    for (const QJsonValue& v : value.toArray())
        ints.push_back(v.toInt());
    return ints;
}

class ContrlTest : public ::testing::Test {
protected:
    static constexpr int kCom = 7;

    static contrl::Timeouts ShortTimeouts()
    {
        contrl::Timeouts t;
        t.nConnectMs = 2000;
        t.nSendMs = 1000;
        t.nReceiveMs = 1000;
        t.nReconnectMs = 50;
        return t;
    }

    void SetUp() override
    {
        contrl::SetTimeouts(ShortTimeouts());
        HT_Initialize();
    }

    void TearDown() override
    {
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
    }

    static tagIPPort Address(const testsupport::SimProcess& sim)
    {
        tagIPPort address;
        std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
        address.nPort = sim.Port();
        return address;
    }

    // Connects over TCP; -1 when the connect failed.
    long ConnectTcp(const testsupport::SimProcess& sim)
    {
        tagIPPort address = Address(sim);
        long handle = -1;
        return HT_Connect(&address, &handle, 1) ? handle : -1;
    }

    // Connects over the simulator's pty as COM kCom; -1 when the connect failed.
    long ConnectSerial(const testsupport::SimProcess& sim)
    {
        if (!sim.MapComPort(kCom))
            return -1;
        tagCOMPort port{kCom, 115200};
        long handle = -1;
        return HT_Connect2(&port, &handle) ? handle : -1;
    }

    testsupport::TempFolder m_folder;
    // COM ports are mapped in the program folder, which is the test's own.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
};

// The library connected over TCP to a simulator playing one of the repository's scenarios,
// the basic processor unless a test class names another.
class ContrlBasicTest : public ContrlTest {
protected:
    virtual QString Scenario() const { return QStringLiteral("processor-basic.json"); }

    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(Scenario())));
        m_handle = ConnectTcp(m_sim);
        ASSERT_NE(m_handle, -1);
    }

    // Loads a scenario written here in place of the repository's.
    void LoadScenario(const char* json)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("scenario.json"), QByteArray(json)));
        ASSERT_TRUE(m_sim.Load(m_folder.File(QStringLiteral("scenario.json"))));
    }

    testsupport::SimProcess m_sim;
    long m_handle = -1;
};

// The wall processor and the matrix processors of processor-matrices.json, with their ptys.
// Each test runs its checks once over TCP and once over a pty on a fresh world (ForEachLink).
class ContrlMatricesTest : public ContrlTest {
protected:
    static constexpr const char* kWall = "processor";
    static constexpr const char* kSdi = "processor:sdi";
    static constexpr const char* kMix = "processor:mix";

    void SetUp() override
    {
        ContrlTest::SetUp();
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-matrices.json"), {.pty = true}));
    }

    // The device of that scenario section over TCP; -1 when the connect failed.
    long ConnectTcpTo(const QString& role)
    {
        tagIPPort address = Address(m_sim);
        address.nPort = m_sim.TcpPort(role);
        long handle = -1;
        return HT_Connect(&address, &handle, 1) ? handle : -1;
    }

    // The device of that section over its pty as COM com; -1 when the connect failed.
    long ConnectSerialTo(const QString& role, int com = kCom)
    {
        if (!m_sim.MapComPort(com, role))
            return -1;
        tagCOMPort port{com, 115200};
        long handle = -1;
        return HT_Connect2(&port, &handle) ? handle : -1;
    }

    // Runs check with a handle of the device over TCP, then over its pty, each time on the
    // scenario's world as it was loaded.
    template <class Check>
    void ForEachLink(const QString& role, Check check)
    {
        for (const bool serial : {false, true}) {
            SCOPED_TRACE(serial ? "over a pty" : "over TCP");
            ASSERT_TRUE(m_sim.Load(testsupport::SimScenario("processor-matrices.json")));
            const long handle = serial ? ConnectSerialTo(role) : ConnectTcpTo(role);
            ASSERT_NE(handle, -1);
            check(handle);
            HT_CloseConnection(handle);
        }
    }

    QJsonObject Section(const QString& role) { return m_sim.State().value(role).toObject(); }

    testsupport::SimProcess m_sim;
};
