/*
 * Sets a terminal's rate through the kernel's termios2 calls, then reads the record back to judge
 * the rate the driver reports.
 */
#include "link/LineSpeed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cstdlib>

namespace serialline {

bool SetFreeSpeed(int fd, int baud)
{
    if (baud <= 0)
        return false;
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER makes the kernel take the rates from c_ispeed and c_ospeed.
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = static_cast<speed_t>(baud);
    t.c_ospeed = static_cast<speed_t>(baud);
    if (::ioctl(fd, TCSETS2, &t) != 0)
        return false;
    const int actual = CurrentSpeed(fd);
    // At 115200 a difference of 3456 still passes.
    return actual > 0 && std::abs(actual - baud) * 100 <= baud * 3;
}

int CurrentSpeed(int fd)
{
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return static_cast<int>(t.c_ospeed);
}

}  // namespace serialline
