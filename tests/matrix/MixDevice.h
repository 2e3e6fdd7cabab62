#pragma once
// Reading back what the simulator's MIX matrix processor holds, over a connection of the test's
// own, so that a test sees the device's state and not the client's.

#include "devices/contrl/Contrl.h"

#include <cstring>

namespace matrixtest {

// The input the MIX device at 127.0.0.1:port shows on an output; -1 when the query failed.
inline int MixDeviceInput(int port, int output)
{
    tagIPPort address;
    std::strcpy(address.szIP, "127.0.0.1");
    address.nPort = port;
    long h = -1;
    if (!HT_Connect(&address, &h, 1))
        return -1;
    tagSWITCH_CHANNEL channel;
    channel.nOutput = output;
    const int input = KORVATHS_500_QueryInputOutputMap(h, &channel) ? channel.nInput : -1;
    HT_CloseConnection(h);
    return input;
}

}  // namespace matrixtest
