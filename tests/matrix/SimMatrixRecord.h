#pragma once
// The plug-in library's record of one of the simulator's matrix switchers: in use, protocol 7,
// 16 inputs and outputs, at address on link type linkType (2 TCP) of 127.0.0.1:port.

#include "app/FixedText.h"
#include "devices/deviceex/DeviceExTypes.h"

namespace matrixtest {

inline tagMatrixInfo SimMatrixRecord(int id, int address, int linkType, int port)
{
    tagMatrixInfo m;
    m.nMatrixId = id;
    m.bEnable = 1;
    m.nProtocol = 7;
    m.nMatrixType = 1;
    m.nAddress = address;
    m.nLinkType = linkType;
    SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
    m.nTcpPort = port;
    m.nInputCount = 16;
    m.nOutputCount = 16;
    return m;
}

}  // namespace matrixtest
