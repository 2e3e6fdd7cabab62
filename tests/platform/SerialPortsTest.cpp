/*
 * Checks the mapping between COM port numbers and device paths in both directions, with and
 * without a comports.ini in a temporary folder that stands in as the application's directory. The
 * last test writes through a mapped port to a pseudo-terminal and reads the bytes back at its
 * master end.
 */
#include "platform/Paths.h"
#include "platform/SerialPorts.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using testsupport::TempFolder;

namespace {

class serialports : public ::testing::Test {
protected:
    // Declared before m_scope, which takes its path at construction and is destroyed first.
    TempFolder m_folder;
    testsupport::ScopedAppDir m_scope{m_folder.Path()};
};

TEST_F(serialports, ComNumbersMapToDevices)
{
    ASSERT_TRUE(m_folder.Write("comports.ini", "; this machine's adapters\n[ComPorts]\ncom3=/dev/ttyUSB0\nCOM12=/dev/ttyACM1\nCOM4=\n"));
    struct Case {
        int com;
        const char* device;
    };
    // Unmapped COMn falls back to /dev/ttyS(n-1), so 31 gives ttyS30; the empty COM4 entry does
    // too, giving ttyS3. Zero and negative numbers give an empty path.
    const Case cases[] = {
        {1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {3, "/dev/ttyUSB0"}, {4, "/dev/ttyS3"}, {12, "/dev/ttyACM1"},
        {31, "/dev/ttyS30"}, {0, ""}, {-1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.device), platform::ComPortDevicePath(c.com)) << c.com;
        if (c.com > 0)
            EXPECT_EQ(c.com, platform::ComPortNumber(QString::fromUtf8(c.device))) << c.device;
    }
    EXPECT_EQ(0, platform::ComPortNumber("/dev/ttyS2"));  // COM3 is mapped elsewhere
    EXPECT_EQ(0, platform::ComPortNumber("/dev/ttyUSB7"));
}

TEST_F(serialports, WithoutTheMapFileTheDefaultsHold)
{
    EXPECT_EQ(QStringLiteral("/dev/ttyS4"), platform::ComPortDevicePath(5));
    EXPECT_EQ(5, platform::ComPortNumber("/dev/ttyS4"));
}

TEST_F(serialports, AComPortCanBeAPseudoTerminal)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The slave side can be opened only after grantpt and unlockpt.
    ASSERT_EQ(0, ::grantpt(master));
    ASSERT_EQ(0, ::unlockpt(master));
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    ASSERT_TRUE(m_folder.Write("comports.ini", "[ComPorts]\r\nCOM7=" + slave.toLocal8Bit() + "\r\n"));

    QFile port(platform::ComPortDevicePath(7));
    ASSERT_TRUE(port.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_EQ(3, port.write("AT\n", 3));
    char buf[16] = {};
    const ssize_t n = ::read(master, buf, sizeof buf);
    // The terminal may turn "\n" into "\r\n" on output, so line ends are trimmed before comparing.
    EXPECT_EQ(QByteArray("AT"), QByteArray(buf, n > 0 ? static_cast<int>(n) : 0).trimmed());
    port.close();
    ::close(master);
}

}  // namespace
