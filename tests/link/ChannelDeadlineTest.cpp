// A serial peer that never stops sending: a read with a total time-out still ends at that time.
#include "ChannelTestSupport.h"
#include "link/nComm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

using namespace channeltest;

constexpr int kCom = 6;

// Writes to the line as fast as it takes bytes, until told to stop.
class Flood {
public:
    explicit Flood(int fd)
        : m_thread([this, fd] {
              const QByteArray block(4096, 'F');
              while (!m_stop) {
                  if (::write(fd, block.constData(), size_t(block.size())) > 0) {
                      ++m_blocks;
                      continue;
                  }
                  pollfd p {fd, POLLOUT, 0};
                  ::poll(&p, 1, 10);
              }
          })
    {
    }
    ~Flood()
    {
        m_stop = true;
        m_thread.join();
    }
    long Blocks() const { return m_blocks; }

private:
    std::atomic<bool> m_stop {false};
    std::atomic<long> m_blocks {0};
    std::thread m_thread;
};

}  // namespace

TEST(channelDeadline, ASerialReadEndsAtItsTotalTimeWhileBytesKeepComing)
{
    PtyPort pty;
    ASSERT_TRUE(pty.ok());
    pty.Map({kCom});
    ::fcntl(pty.master(), F_SETFL, ::fcntl(pty.master(), F_GETFL) | O_NONBLOCK);
    CnComm port;
    ASSERT_TRUE(port.Open(kCom, 115200));
    COMMTIMEOUTS t;
    t.ReadTotalTimeoutConstant = 300;
    ASSERT_TRUE(port.SetTimeouts(t));

    // Far more than the line carries in the read's time: only a read that runs on for as long as
    // the peer sends fills it.
    constexpr int kSize = 256 * 1024 * 1024;
    const std::unique_ptr<char[]> buffer(new char[kSize]);
    Flood flood(pty.master());
    while (flood.Blocks() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto read = std::async(std::launch::async, [&] { return port.Read(buffer.get(), kSize); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const int got = read.get();
    EXPECT_GT(got, 0);
    EXPECT_LT(got, kSize) << "the read ran on until its buffer was full";
}
