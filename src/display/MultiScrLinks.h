#pragma once
// What the multi-screen control dialog hands the display-wall plug-in for one screen group: the
// group's link record (serial port, network address or the processor's loop-out) filled from the
// group's row as the operator left it.

#include "devices/deviceex/DeviceExTypes.h"

#include <QString>

#include <cstddef>

// The record's layout is the plug-in's; DeviceExTypes.h checks the size and the other offsets.
static_assert(offsetof(tagScreenDeviceConfig, nBaudRate) == 8);
static_assert(offsetof(tagScreenDeviceConfig, nComPort) == 12);
static_assert(offsetof(tagScreenDeviceConfig, nDataBits) == 16);
static_assert(offsetof(tagScreenDeviceConfig, nStopBits) == 20);
static_assert(offsetof(tagScreenDeviceConfig, nParity) == 24);

constexpr int kLinkSerial = 1;
constexpr int kLinkNetwork = 2;

// One group's row of the dialog.
struct tagMultiScrRow {
    bool bEnabled = false;  // "使能"
    bool bNetwork = false;  // "IP:" checked, else "COM:"
    QString strIP;
    QString strPort;
    QString strCom;   // the selected "COM%d" text
    QString strBaud;  // the selected rate
    bool bLoopOut = false;  // "处理器串口环出"
    bool bShowName = true;  // "显示屏幕名称"
};

// The current controller's address, which a group on the loop-out is given.
struct tagLoopOutAddress {
    QString strIP;
    int nPort = 0;
};

// The n of "COM<n>"; fallback when the text does not read so.
int ParseComNumber(const QString& text, int fallback);

// A link address the record can hold: a dotted IPv4 address (which fits its 64 bytes).
bool IsLinkIpAddress(const QString& text);

// Writes the row into the record as OK hands it over: an enabled group takes its kind, address,
// port (0 when the text is no number), COM number (the record's own when the text is no "COM%d")
// and rate; a disabled group keeps what the plug-in returned. Then every group takes its loop-out
// flag, with the controller's address when set, and the interval. The other bytes are left as
// they are.
void ApplyMultiScrRow(tagScreenDeviceConfig& record, const tagMultiScrRow& row, const tagLoopOutAddress& loopOut,
                      int interval);
