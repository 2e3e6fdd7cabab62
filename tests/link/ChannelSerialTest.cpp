// Serial channels and the serial port class over a pseudo terminal pair.
#include "ChannelTestSupport.h"
#include "link/COMFraming.h"
#include "link/LineSpeed.h"
#include "link/NetCommucate.h"
#include "link/nComm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace {

using namespace channeltest;
using std::chrono::milliseconds;

constexpr int kSerialCom = 5;

// Writes bytes to the line after a pause, from a thread of its own, one byte every gapMs
// when gapMs is given.
class LaterWrite {
public:
    LaterWrite(int fd, QByteArray bytes, int afterMs, int gapMs = 0)
        : m_thread([=] {
              std::this_thread::sleep_for(milliseconds(afterMs));
              if (gapMs == 0) {
                  WriteAll(fd, bytes);
                  return;
              }
              for (char c : bytes) {
                  WriteAll(fd, QByteArray(1, c));
                  std::this_thread::sleep_for(milliseconds(gapMs));
              }
          })
    {
    }
    ~LaterWrite() { m_thread.join(); }

private:
    std::thread m_thread;
};

class channel_serial : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        pty.Map({kSerialCom});
    }
    struct termios Line() const
    {
        struct termios t {};
        EXPECT_EQ(0, ::tcgetattr(pty.master(), &t));  // a master reports its slave's line
        return t;
    }
    std::string Read(CNetCommucate& ch, int size)
    {
        char buf[2048];
        const int n = ch.ReadData(buf, size, 3);
        return n > 0 ? std::string(buf, n) : std::string();
    }

    PtyPort pty;
};

TEST_F(channel_serial, PortNumbersOutsideOneTo1024TouchNoDevice)
{
    pty.Map({0, 12, 1024, 1025});
    const struct {
        int com;
        bool opens;
    } cases[] = {{0, false}, {1025, false}, {-1, false}, {1024, true}, {12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.com);
        {
            CnComm port;
            EXPECT_EQ(c.opens, port.Open(static_cast<unsigned>(c.com), 9600));
            EXPECT_EQ(c.opens, port.IsOpen());
        }
        CNetCommucate ch;
        ch.SetMode(1);
        EXPECT_EQ(c.opens ? 1 : 0, ch.OpenSerial(c.com, 9600, 3));
        char buf[4];
        EXPECT_EQ(c.opens ? 0 : -1, ch.ReadData(buf, sizeof buf, 3));  // open: a silent line
    }
}

// A port that shows the line settings it wrote; a pseudo terminal keeps the parity sense,
// the stop bits and the rate, but always reports 8 data bits and no parity.
class InspectablePort : public CnComm {
public:
    using CnComm::lineSettings;
};

TEST_F(channel_serial, LineFollowsEachCallsArgumentOrder)
{
    struct Case {
        const char* call;
        int baud, dataBits, parity, stopBits;
        tcflag_t size;
        bool parityOn, odd, twoStopBits;
    };
    // Swapping data bits and parity would ask for 0 to 2 data bits, which fails the open.
    const Case cases[] = {
        {"channel", 9600, 8, 0, 1, CS8, false, false, false},
        {"channel", 19200, 7, 2, 1, CS7, true, false, false},
        {"channel", 4800, 7, 1, 2, CS7, true, true, true},
        {"framing", 57600, 7, 1, 2, CS7, true, true, true},
        {"port", 9600, 7, 1, 2, CS7, true, true, true},
        {"port", 38400, 6, 2, 1, CS6, true, false, false},
        // One and a half stop bits: the UART's own with 5 data bits, else two.
        {"port", 1200, 5, 0, 0, CS5, false, false, true},
        {"channel", 115200, 8, 1, 3, CS8, true, true, true},
        // Rates outside the termios table.
        {"channel", 250000, 8, 0, 1, CS8, false, false, false},
        {"port", 31250, 8, 1, 1, CS8, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.baud));
        CNetCommucate ch;
        ch.SetMode(1);
        InspectablePort port;
        const std::string call = c.call;
        if (call == "channel") {
            ASSERT_EQ(1, ch.OpenSerialEx(kSerialCom, c.baud, c.parity, c.dataBits, c.stopBits));
        } else if (call == "framing") {
            tagCOMFraming framing;
            framing.nDataBits = c.dataBits;
            framing.nStopBits = c.stopBits;
            framing.nParity = c.parity;
            ASSERT_EQ(1, ch.OpenSerialEx(kSerialCom, c.baud, framing.nParity, framing.nDataBits, framing.nStopBits));
        } else {
            ASSERT_TRUE(port.OpenEx(kSerialCom, c.baud, c.dataBits, c.parity, c.stopBits));
            EXPECT_EQ(c.size, port.lineSettings().c_cflag & CSIZE);
            EXPECT_EQ(c.parityOn, (port.lineSettings().c_cflag & PARENB) != 0);
        }
        const struct termios t = Line();
        EXPECT_EQ(c.odd, (t.c_cflag & PARODD) != 0);
        EXPECT_EQ(c.twoStopBits, (t.c_cflag & CSTOPB) != 0);
        EXPECT_EQ(c.baud, serialline::CurrentSpeed(pty.master()));
        EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
        EXPECT_FALSE(t.c_oflag & OPOST);
        EXPECT_FALSE(t.c_iflag & (ICRNL | IXON));
        EXPECT_TRUE(t.c_iflag & INPCK);
    }
}

TEST_F(channel_serial, FramingRecordDefaultsToEightNoneOne)
{
    const tagCOMFraming framing;
    EXPECT_EQ(8, framing.nDataBits);
    EXPECT_EQ(1, framing.nStopBits);
    EXPECT_EQ(0, framing.nParity);
    CNetCommucate ch;
    ch.SetMode(1);
    EXPECT_EQ(1, ch.OpenSerialEx(kSerialCom, 9600, framing.nParity, framing.nDataBits, framing.nStopBits));
}

TEST_F(channel_serial, LineSettingsOutsideTheTables)
{
    CnComm port;
    ASSERT_TRUE(port.OpenEx(kSerialCom, 9600, 8, 1, 1));
    EXPECT_TRUE(port.SetLineState(9600, 8, 3, 1));  // parity 3 keeps odd parity
    EXPECT_TRUE(Line().c_cflag & PARODD);
    EXPECT_FALSE(port.SetLineState(9600, 9, 0, 1));
    EXPECT_FALSE(port.SetLineState(0, 8, 0, 1));
    EXPECT_FALSE(port.SetLineState(-9600, 8, 0, 1));

    // A line that cannot be set fails the open but leaves the port held until Close.
    port.Close();
    CNetCommucate ch;
    ch.SetMode(1);
    EXPECT_EQ(0, ch.OpenSerialEx(kSerialCom, 9600, 0, 9, 1));
    CNetCommucate other;
    other.SetMode(1);
    EXPECT_EQ(0, other.OpenSerial(kSerialCom, 9600, 3));
    EXPECT_EQ(1, ch.Close());
    EXPECT_EQ(1, other.OpenSerial(kSerialCom, 9600, 3));
}

TEST_F(channel_serial, ExchangeBothWays)
{
    CNetCommucate ch;
    ch.SetMode(1);
    ASSERT_EQ(1, ch.OpenSerial(kSerialCom, 115200, 3));
    EXPECT_EQ(6, ch.SendData("hello\n", 6, 3));
    EXPECT_EQ(QByteArray("hello\n"), ReadFor(pty.master(), 6, 1000));  // no translation on the way
    ASSERT_TRUE(WriteAll(pty.master(), QByteArray("world\r\n\x03", 8)));
    EXPECT_EQ(std::string("world\r\n\x03", 8), Read(ch, 8));
}

TEST_F(channel_serial, ReadEndsOnAFullBufferOnAGapOrOnSilence)
{
    CNetCommucate ch;
    ch.SetMode(1);
    ASSERT_EQ(1, ch.OpenSerial(kSerialCom, 9600, 3));

    ASSERT_TRUE(WriteAll(pty.master(), "0123456789"));
    EXPECT_EQ("0123", Read(ch, 4));
    EXPECT_EQ("456789", Read(ch, 64));

    // A reply trickling in byte by byte is read whole in one call ...
    {
        LaterWrite trickle(pty.master(), "trickle!", 0, 10);
        EXPECT_EQ("trickle!", Read(ch, 64));
    }
    // ... while a pause longer than the gap limit ends the read before its total time.
    ASSERT_TRUE(WriteAll(pty.master(), "abc"));
    {
        LaterWrite rest(pty.master(), "def", 400);
        EXPECT_EQ("abc", Read(ch, 1000));
        EXPECT_EQ("def", Read(ch, 1000));
    }

    char buf[8];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(0, ch.ReadData(buf, 4, 3));  // silent line
    EXPECT_EQ(std::string(8, '#'), std::string(buf, 8));
}

TEST_F(channel_serial, ChannelTimeoutsReachOnlyAnOpenPort)
{
    // With the channel's time-outs only the total time ends a read: a 300 ms pause then
    // splits a reply no more.
    struct Case {
        const char* name;
        bool before, after, reopen;
        const char* firstRead;
    };
    const Case cases[] = {
        {"port defaults", false, false, false, "abc"},
        {"set after opening", false, true, false, "abcdef"},
        {"set before opening", true, false, false, "abc"},
        {"set, then reopened", false, true, true, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetCommucate ch;
        ch.SetMode(1);
        if (c.before)
            ch.SetTimeouts(3000, 900, 3000);
        ASSERT_EQ(1, ch.OpenSerial(kSerialCom, 9600, 3));
        if (c.after)
            ch.SetTimeouts(3000, 900, 3000);
        if (c.reopen) {
            ASSERT_EQ(1, ch.OpenSerial(kSerialCom, 9600, 3));  // closes first
        }
        ASSERT_TRUE(WriteAll(pty.master(), "abc"));
        std::string got;
        {
            LaterWrite rest(pty.master(), "def", 300);
            got = Read(ch, 16);
        }
        EXPECT_EQ(c.firstRead, got);
        if (got.size() < 6) {
            EXPECT_EQ("def", Read(ch, 16));
        }
    }
}

TEST_F(channel_serial, PortInUseCannotBeOpenedAgain)
{
    CNetCommucate first, second;
    first.SetMode(1);
    second.SetMode(1);
    ASSERT_EQ(1, first.OpenSerial(kSerialCom, 9600, 3));
    EXPECT_EQ(0, second.OpenSerial(kSerialCom, 9600, 3));
    char buf[4];
    EXPECT_EQ(-1, second.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(0, second.SendData("x", 1, 3));
    EXPECT_EQ(1, first.Close());
    EXPECT_EQ(1, second.OpenSerial(kSerialCom, 9600, 3));
}

TEST_F(channel_serial, MissingDeviceFails)
{
    pty.Map({7}, QStringLiteral("/nonexistent/ttyX"));
    CNetCommucate ch;
    ch.SetMode(1);
    EXPECT_EQ(0, ch.OpenSerial(7, 9600, 3));
    char buf[4];
    EXPECT_EQ(-1, ch.ReadData(buf, sizeof buf, 3));
    EXPECT_EQ(0, ch.SendData("x", 1, 3));
}

TEST_F(channel_serial, ClosedPortRefusesEverything)
{
    CnComm port;
    char buf[4];
    EXPECT_EQ(0, port.Write("x", 1));
    EXPECT_EQ(0, port.Read(buf, sizeof buf));
    EXPECT_FALSE(port.Close());
    EXPECT_FALSE(port.SetTimeouts(COMMTIMEOUTS {}));
    EXPECT_FALSE(port.SetupPort());
    EXPECT_FALSE(port.SetLineState(9600, 8, 0, 1));
}

TEST_F(channel_serial, WriteGivesUpAfterItsTotalTime)
{
    CnComm port;
    ASSERT_TRUE(port.Open(kSerialCom, 9600));
    COMMTIMEOUTS t;
    t.WriteTotalTimeoutConstant = 100;
    ASSERT_TRUE(port.SetTimeouts(t));
    // Nobody reads the other side, so the line fills up.
    const QByteArray block(1 << 20, 'w');
    const int written = port.Write(block.constData(), int(block.size()));
    EXPECT_GT(written, 0);
    EXPECT_LT(written, block.size());
}

TEST_F(channel_serial, ACommandWrittenJustBeforeTheCloseStillArrives)
{
    // A matrix command sender closes its port right after the write; the other side reads later.
    CnComm port;
    ASSERT_TRUE(port.Open(kSerialCom, 9600));
    ASSERT_EQ(port.Write("02,90,07", 8), 8);
    ASSERT_TRUE(port.Close());
    EXPECT_EQ(ReadFor(pty.master(), 8, 2000), QByteArray("02,90,07"));
}

TEST_F(channel_serial, ReadAfterTheOtherSideHungUpFails)
{
    CNetCommucate ch;
    ch.SetMode(1);
    ASSERT_EQ(1, ch.OpenSerial(kSerialCom, 9600, 3));
    ASSERT_TRUE(WriteAll(pty.master(), "abc"));
    pty.CloseMaster();
    char buf[16];
    int n = 1;
    for (int i = 0; i < 5 && n > 0; ++i)
        n = ch.ReadData(buf, 2, 3);
    EXPECT_EQ(-1, n);
}

// A port whose driver reports the line errors the test gives it.
class ScriptedErrorPort : public CnComm {
public:
    uint32_t next = 0;

protected:
    uint32_t takeLineErrors() override { return std::exchange(next, 0u); }
};

// Waits until the terminal's input holds at least `bytes` (a pseudo terminal moves what its
// master writes to the slave's input a moment later); false when it does not within ms.
bool WaitForPtyInput(const std::string& slave, int bytes, int ms)
{
    const int fd = ::open(slave.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(ms);
    int queued = 0;
    while (::ioctl(fd, FIONREAD, &queued) == 0 && queued < bytes && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(5));
    ::close(fd);
    return queued >= bytes;
}

TEST_F(channel_serial, LineErrorDropsWhatCameInAndTheWriteStillGoesOut)
{
    ScriptedErrorPort port;
    ASSERT_TRUE(port.Open(kSerialCom, 9600));
    ASSERT_TRUE(WriteAll(pty.master(), "garbled"));
    ASSERT_TRUE(WaitForPtyInput(pty.slavePath(), 7, 5000)) << "the bytes never reached the port's input";

    char buf[32];
    port.next = CnComm::CE_FRAME;
    EXPECT_EQ(0, port.Read(buf, sizeof buf));
    ASSERT_TRUE(WriteAll(pty.master(), "clean"));
    const int n = port.Read(buf, sizeof buf);
    EXPECT_EQ("clean", std::string(buf, std::max(n, 0)));

    port.next = CnComm::CE_OVERRUN | CnComm::CE_RXPARITY;
    EXPECT_EQ(3, port.Write("cmd", 3));
    EXPECT_EQ(QByteArray("cmd"), ReadFor(pty.master(), 3, 1000));
}

}  // namespace
