#pragma once
// Serial line rates outside the fixed speed table of termios.
//
// The kernel's own termios record (with a free bit rate) cannot share a translation unit with
// the C library's <termios.h>; these two functions keep it in one file of its own.

namespace serialline {

// Sets both directions of the open terminal fd to baud bits per second. True when the driver
// accepted a rate within 3 % of it (the nearest its clock divider reaches).
bool SetFreeSpeed(int fd, int baud);

// The output rate of the terminal fd as the driver reports it, or -1.
int CurrentSpeed(int fd);

}  // namespace serialline
