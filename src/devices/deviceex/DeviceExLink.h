#pragma once
// One exchange with a device over its own link: a serial port, a TCP connection or UDP
// datagrams. The link is opened for the exchange and closed after it; exchanges on one link
// (the same port, or the same address and port) go one after another, whatever thread asks.

#include <functional>
#include <string>
#include <string_view>

namespace deviceex {

struct LinkAddress {
    enum class Kind { Serial, Tcp, Udp };
    Kind kind = Kind::Tcp;
    int com = 0, baudRate = 0, dataBits = 8, parity = 0, stopCode = 1;  // serial
    std::string host;        // TCP, UDP: a numeric address
    int port = 0;            // TCP, UDP: the device's port
    int localPort = 0;       // UDP: the port sent from (0: any)
};

// The numeric IPv4 address of a zero-terminated field; false for a field without a terminator
// or with something else than a numeric address.
bool ReadAddressField(const char16_t* field, int size, std::string* address);
bool ReadAddressField(const char* field, int size, std::string* address);

// Sends bytes and, when answered is given, reads until it says the answer is whole. False when
// the link cannot be opened, the bytes do not go out, or no whole answer comes within the
// time-outs.
using AnswerCheck = std::function<bool(std::string_view received)>;
bool Exchange(const LinkAddress& link, std::string_view bytes, const AnswerCheck& answered, std::string* answer);

}  // namespace deviceex
