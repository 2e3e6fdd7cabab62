#include "devices/deviceex/DeviceExLink.h"

#include "devices/contrl/ContrlTransport.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "platform/DeviceWait.h"
#include "platform/SerialPorts.h"

#include <arpa/inet.h>

#include <map>
#include <memory>
#include <mutex>

namespace deviceex {
namespace {

using Clock = CContrlTransport::Clock;

// Answers are a few bytes; more than this is no answer of ours.
constexpr size_t kMaxAnswer = 4096;

template <class Char>
bool ReadField(const Char* field, int size, std::string* address)
{
    std::string text;
    for (int i = 0; i < size; ++i) {
        if (field[i] == 0) {
            in_addr parsed{};
            if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1)
                return false;
            *address = text;
            return true;
        }
        if (field[i] > 0x7F)
            return false;
        text += static_cast<char>(field[i]);
    }
    return false;  // no terminator: whatever follows the field is not the address
}

std::string LinkKey(const LinkAddress& link)
{
    if (link.kind == LinkAddress::Kind::Serial)
        return "COM" + std::to_string(link.com);
    return (link.kind == LinkAddress::Kind::Tcp ? "tcp " : "udp ") + link.host + ":" + std::to_string(link.port);
}

// One lock per link, kept for the library's life (a program has a handful of links).
std::mutex& LinkLock(const std::string& key)
{
    static std::mutex tableLock;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> guard(tableLock);
    std::unique_ptr<std::mutex>& lock = locks[key];
    if (!lock)
        lock = std::make_unique<std::mutex>();
    return *lock;
}

std::unique_ptr<CContrlTransport> Open(const LinkAddress& link, const Timeouts& t)
{
    switch (link.kind) {
    case LinkAddress::Kind::Serial: {
        const QString path = platform::ComPortDevicePath(link.com);
        if (path.isEmpty())
            return nullptr;
        return CContrlTransport::OpenSerial(path.toStdString(), link.baudRate, link.dataBits, link.parity,
                                            link.stopCode);
    }
    case LinkAddress::Kind::Tcp:
        return CContrlTransport::OpenTcp(link.host, link.port, t.nConnectMs);
    case LinkAddress::Kind::Udp:
        return CContrlTransport::OpenUdp(link.host, link.port, link.localPort);
    }
    return nullptr;
}

}  // namespace

bool ReadAddressField(const char16_t* field, int size, std::string* address)
{
    return ReadField(field, size, address);
}

bool ReadAddressField(const char* field, int size, std::string* address)
{
    return ReadField(reinterpret_cast<const unsigned char*>(field), size, address);
}

bool Exchange(const LinkAddress& link, std::string_view bytes, const AnswerCheck& answered, std::string* answer)
{
    // Made from a turn of the wait hook, inside another call that waits on this thread: that call
    // may hold this link's lock below us on the stack.
    if (platform::DeviceCallWaiting())
        return false;
    const Timeouts t = GetTimeouts();
    std::lock_guard<std::mutex> guard(LinkLock(LinkKey(link)));
    std::unique_ptr<CContrlTransport> transport = Open(link, t);
    if (!transport)
        return false;
    // What an earlier exchange left unread on a serial line is not this one's answer.
    transport->DiscardPending();
    if (!transport->SendAll(bytes, Clock::now() + std::chrono::milliseconds(t.nSendMs)))
        return false;
    if (!answered)
        return true;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(t.nReceiveMs);
    std::string received;
    while (!answered(received)) {
        // A device that keeps talking without ever finishing its answer gets no more time.
        if (Clock::now() >= deadline || received.size() > kMaxAnswer ||
            transport->Receive(received, deadline) != CContrlTransport::Wait::Data)
            return false;
    }
    if (answer)
        *answer = received;
    return true;
}

}  // namespace deviceex
