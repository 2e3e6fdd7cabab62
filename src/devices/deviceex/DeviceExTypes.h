#pragma once
// The records the device plug-in library exchanges with its callers. They are laid out byte for
// byte as the callers and the library's own records file expect them (offsets checked below);
// the reserved blocks are the library's and are kept as the caller hands them in.

#include <cstddef>
#include <vector>

// One matrix switcher of the current controller.
struct tagMatrixInfo {
    int nProtocol = 0;                    // outside maker's protocol 1..50
    int nMatrixId = 0;                    // 1..6
    int bEnable = 0;                      // nonzero: in use
    unsigned char byReserved1[128] = {};  // the library's
    int nMatrixType = 0;                  // 1 DVI, 2 VGA, 3 AV, 4 RGB, 7 SDI, 8 MIX
    int nAddress = 0;                     // the matrix's address on its line
    int nLinkType = 0;                    // 1 serial line, 2 TCP, 3 UDP
    int nComPort = 0;                     // the n of "COM%d"
    int nBaudRate = 0;
    int nDataBits = 8;
    int nStopBits = 1;  // stop-bit code: 1 one, 2 two, other values one and a half
    int nParity = 0;    // 0 none, 1 odd, 2 even
    char16_t szIP[64] = {};  // numeric address, zero-terminated
    int nTcpPort = 0;
    int nRemotePort = 0;  // UDP: the matrix's port
    int nLocalPort = 0;   // UDP: the port sent from
    int nInputCount = 0;
    int nOutputCount = 0;
    unsigned char byReserved2[272] = {};  // the library's
    int bLoopThrough = 0;  // 1: the matrix hangs on the processor's serial loop-out
};

static_assert(sizeof(tagMatrixInfo) == 596);
static_assert(offsetof(tagMatrixInfo, nMatrixType) == 140);
static_assert(offsetof(tagMatrixInfo, nDataBits) == 160);
static_assert(offsetof(tagMatrixInfo, szIP) == 172);
static_assert(offsetof(tagMatrixInfo, nTcpPort) == 300);
static_assert(offsetof(tagMatrixInfo, nOutputCount) == 316);
static_assert(offsetof(tagMatrixInfo, bLoopThrough) == 592);

// One factory of matrix switchers: a block the callers do not read, then its matrices.
struct tagMatrixFactoryRes {
    unsigned char byFactory[132] = {};
    std::vector<tagMatrixInfo> vecMatrix;
};

// The link of one screen group's display wall.
struct tagScreenDeviceConfig {
    int nReserved0 = 0;
    int nLinkKind = 0;  // 1 serial port, 2 network (TCP)
    int nBaudRate = 0;
    int nComPort = 0;   // the n of "COM%d"
    int nDataBits = 8;
    int nStopBits = 1;
    int nParity = 0;
    char szIP[64] = {};  // numeric address, zero-terminated
    int nPort = 0;       // TCP port
    unsigned char byReserved1[148] = {};
    int nInterval = 0;  // the group's communication interval in ms
    int nReserved248 = 0;
    int bLoopThrough = 0;  // 1: the group's commands go out through the processor
    unsigned char byReserved2[32] = {};
};

static_assert(sizeof(tagScreenDeviceConfig) == 288);
static_assert(offsetof(tagScreenDeviceConfig, nLinkKind) == 4);
static_assert(offsetof(tagScreenDeviceConfig, szIP) == 28);
static_assert(offsetof(tagScreenDeviceConfig, nPort) == 92);
static_assert(offsetof(tagScreenDeviceConfig, nInterval) == 244);
static_assert(offsetof(tagScreenDeviceConfig, bLoopThrough) == 252);
