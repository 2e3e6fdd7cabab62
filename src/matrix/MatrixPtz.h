#pragma once
// PTZ commands for cameras behind a matrix: a link of their own (serial line, TCP, UDP, or the
// processor's raw data) and the Pelco-style ASCII commands of such matrices ("30Ua", "~Ua",
// "3Ma12#a"). CAsciiMatrixProtocol::MatrixPtz runs one command through them; nothing else in the
// program fills a link or calls it.

#include "link/NetCommucate.h"

#include <QString>

// The link settings of a PTZ-capable matrix.
struct tagMatrixPtzLink {
    int nLinkType = 0;        // 2 TCP, 3 UDP, any other value the serial line
    char16_t szIP[64] = {};   // numeric address, zero-terminated
    int nTcpPort = 0;
    int nLocalPort = 0;       // UDP: the port sent from
    int nRemotePort = 0;      // UDP: the matrix's port
    int nComPort = 0;
    int nBaudRate = 0;
    int nDataBits = 8;
    int nStopBits = 1;
    int nParity = 0;
    int bThroughProcessor = 0;  // nonzero: the bytes go to the processor as raw data
};

class CMatrixPtzBase {
public:
    CMatrixPtzBase();
    virtual ~CMatrixPtzBase();
    CMatrixPtzBase(const CMatrixPtzBase&) = delete;
    CMatrixPtzBase& operator=(const CMatrixPtzBase&) = delete;

    // Keeps the settings and opens the channel (nothing through the processor). The serial
    // opening's result for the serial line, 0 otherwise: a network link is not checked here.
    int Open(const tagMatrixPtzLink* link);

    // One PTZ command (the PTZ pad's numbers 0 to 13); 1.
    virtual int Ptz(int nCamera, int nCommand, int nSpeed, int bStop);
    // The camera, or the camera on a monitor; 1.
    virtual int SelectCamera(int nCamera);
    virtual int SelectMonitorCamera(int nCamera, int nMonitor);
    // The bytes to the processor (HT_SendRawData) or over the channel; the result of that call.
    virtual int Send(const char* pData, int nLength);

protected:
    CNetCommucate m_channel;
    tagMatrixPtzLink m_link;
};

class CPelcoMatrixPorotol : public CMatrixPtzBase {
public:
    ~CPelcoMatrixPorotol() override;
    int Ptz(int nCamera, int nCommand, int nSpeed, int bStop) override;
    int SelectCamera(int nCamera) override;
    int SelectMonitorCamera(int nCamera, int nMonitor) override;
    // Nothing to end: the channel closes with the object.
    void Close() {}

    // The text of one command: the speed s = nSpeed x 6, 63 from 64 up (or below 0), 1 for 0;
    // empty for a command outside 0..13.
    static QString PtzText(int nCommand, int nSpeed, int bStop);

private:
    int SendText(const QString& text);
};
