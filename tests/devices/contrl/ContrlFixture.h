#pragma once
// The processor library against a running simulator, with time-outs short enough for tests.

#include "devices/contrl/Contrl.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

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
