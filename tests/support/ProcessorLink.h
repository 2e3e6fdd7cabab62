#pragma once
// The processor library connected to a simulated processor for the length of a scope, with
// short time limits; g_lDeviceHandle is the link's handle meanwhile.

#include "app/Globals.h"
#include "devices/contrl/Contrl.h"

#include <cstring>

namespace testsupport {

class ProcessorLink {
public:
    static contrl::Timeouts ShortTimeouts()
    {
        contrl::Timeouts t;
        t.nConnectMs = 1000;
        t.nSendMs = 500;
        t.nReceiveMs = 500;
        return t;
    }

    explicit ProcessorLink(int port, const contrl::Timeouts& timeouts = ShortTimeouts())
    {
        contrl::SetTimeouts(timeouts);
        HT_Initialize();
        tagIPPort address;
        std::strncpy(address.szIP, "127.0.0.1", sizeof(address.szIP) - 1);
        address.nPort = port;
        long handle = 0;
        if (HT_Connect(&address, &handle, 1))
            g_lDeviceHandle = m_handle = handle;
    }
    ~ProcessorLink()
    {
        g_lDeviceHandle = 0;
        HT_Uninitialize();
        contrl::SetTimeouts(contrl::Timeouts());
    }
    ProcessorLink(const ProcessorLink&) = delete;
    ProcessorLink& operator=(const ProcessorLink&) = delete;

    bool Connected() const { return m_handle != 0; }
    long Handle() const { return m_handle; }

private:
    long m_handle = 0;
};

}  // namespace testsupport
