#pragma once
// One serial port, opened by its COM number, for reads and writes that end on time-outs.

#include <cstdint>
#include <string>

#include <termios.h>

// Time-outs of a serial port in milliseconds, with the meaning the device protocols were
// written against. A read ends when its buffer is full, when ReadIntervalTimeout passes
// between two bytes (0: no interval limit), or when the total time passes (multiplier times
// the bytes asked for plus the constant; both 0: no total limit). An interval of 0xFFFFFFFF
// with both totals 0 returns at once with what has arrived. A write gives up after its total.
struct COMMTIMEOUTS {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

class CnComm {
public:
    // Line errors; Read and Write clear them before they move bytes.
    enum : uint32_t {
        CE_RXOVER = 0x0001,
        CE_OVERRUN = 0x0002,
        CE_RXPARITY = 0x0004,
        CE_FRAME = 0x0008,
        CE_BREAK = 0x0010,
    };

    // The flags are the open flags of the original system; every caller passes false and 0
    // and they change nothing here.
    explicit CnComm(bool bOverlapped = false, uint32_t dwExtraOpenFlags = 0);
    virtual ~CnComm();
    CnComm(const CnComm&) = delete;
    CnComm& operator=(const CnComm&) = delete;

    // False when the port is closed. Drops what waits to go out, then closes.
    virtual bool Close();
    virtual void Init();
    virtual void UnInit();
    // Opens the device of the last SetPortName for this object alone (an open port is closed
    // first); false when it does not exist or someone else has it open.
    virtual bool OpenHandle();
    // Default time-outs (100 ms between bytes, 250 ms plus 1 ms a byte for a read or a
    // write) and an empty line in both directions.
    virtual bool SetupPort();

    // Port number and the device it names (platform::ComPortDevicePath).
    void SetPortName(int nPort);
    // Raw line at the given rate. Data bits 5 to 8; parity 0 none, 1 odd, 2 even, other
    // values keep the port's parity; stop bits 1 one, 2 two, other values one and a half.
    bool SetLineState(int nBaud, int nDataBits, int nParity, int nStopBits);
    // 8 data bits, no parity, one stop bit.
    bool Open(unsigned nPort, int nBaud);
    // Note the order: data bits before parity. False at once for port 0 or above 1024. A
    // failure after the device opened leaves it open (IsOpen) until Close.
    bool OpenEx(unsigned nPort, int nBaud, int nDataBits, int nParity, int nStopBits);
    bool IsOpen() const;

    // Bytes written within the write time-out; 0 when the port is closed or the write failed.
    int Write(const void* pBuffer, int nCount);
    // Bytes read (at most nCount), 0 when the time-outs passed without data or a line error
    // was cleared (what had arrived is dropped), -1 when the device failed. 0 when closed.
    int Read(void* pBuffer, int nCount);
    bool SetTimeouts(const COMMTIMEOUTS& timeouts);

protected:
    // The line settings last written to the port.
    const struct termios& lineSettings() const { return m_dcb; }
    // The line errors (CE_ flags) counted since the last call, which it clears. Serial
    // drivers count them; devices that cannot (a pseudo terminal) report none.
    virtual uint32_t takeLineErrors();

private:
    int m_nPort = 0;
    std::string m_szDevice;  // device path of m_nPort
    int m_hComm = -1;        // -1 while closed
    struct termios m_dcb {};
    COMMTIMEOUTS m_timeouts;
    uint32_t m_dwExtraOpenFlags = 0;

    // The driver's error counters when they were last read, in CE_ flag order; compared
    // at each takeLineErrors, because the driver counts and never clears.
    bool m_bHaveCounts = false;
    int m_nErrorCounts[5] = {};
};
