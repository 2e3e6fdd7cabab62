#pragma once
// The test's own end of a reply the simulator holds: unless cancelled first, it drops every link of
// the simulator after a while, from a thread of its own (the thread that would end the hold may be
// the one that waits for the held reply).

#include "app/Threads.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <stop_token>
#include <thread>

namespace testsupport {

class SimHoldRelease {
public:
    SimHoldRelease(int controlPort, unsigned afterMs)
        : m_thread([this, controlPort, afterMs](std::stop_token stop) {
              if (!SleepFor(stop, afterMs))
                  return;
              m_bReleased = true;
              const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
              sockaddr_in at{};
              at.sin_family = AF_INET;
              at.sin_port = htons(static_cast<uint16_t>(controlPort));
              at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
              if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
                  (void)!::write(fd, "drop\n", 5);
                  char reply[64];
                  (void)!::read(fd, reply, sizeof reply);
              }
              if (fd >= 0)
                  ::close(fd);
          })
    {
    }
    ~SimHoldRelease() { Cancel(); }
    SimHoldRelease(const SimHoldRelease&) = delete;
    SimHoldRelease& operator=(const SimHoldRelease&) = delete;

    void Cancel()
    {
        m_thread.request_stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    // True once it has dropped the links: nothing else ended the hold in time.
    bool Released() const { return m_bReleased.load(); }

private:
    std::atomic<bool> m_bReleased{false};
    std::jthread m_thread;
};

}  // namespace testsupport
