#pragma once
// Finding processors on the client's own networks. Every address of the client's subnets (the
// 255 after each network address) is asked for its hardware address three times; a device whose
// MAC address marks it as one of our processors is listed.
//
// The asking is an ARP request when the program may open a raw packet socket (CAP_NET_RAW), and
// otherwise a UDP datagram per target, which makes the kernel resolve the address; the answers
// are then read from its neighbour table (/proc/net/arp). One worker does all of it and stops at a
// deadline. The kernel's table is never flushed: that needs root and changes the machine's state.
//
// Addresses are IPv4 in network byte order.

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

// The MAC prefix of our processors.
extern const char g_strProcessorMacPrefix[];

using MacAddress = std::array<uint8_t, 6>;

// One IPv4 address of a network adapter as the system reports it.
struct tagAdapterAddress {
    QString strDescription;  // the adapter's name and driver (see ReadAdapterAddresses)
    uint32_t dwAddress = 0;
    uint32_t dwMask = 0;
};

// One local address to scan the subnet of.
struct tagLocalAddress {
    uint32_t dwAddress = 0;
    uint32_t dwMask = 0;
};

// One question: who has the target?
struct tagArpProbe {
    int nPass = 0;  // 0..2
    uint32_t dwLocal = 0;
    uint32_t dwMask = 0;
    uint32_t dwTarget = 0;
};

// True for the host-only adapters of VMware and VirtualBox, whose networks hold no processors:
// the description holds "VMware" or "VirtualBox" (letter case counts).
bool IsVirtualAdapter(const QString& description);

// The addresses to scan: every address other than 0.0.0.0 of every adapter that is not a virtual
// one, in the order given. *shownMask becomes the mask of the last address read (found devices
// are listed with it), and stays as it is when there is none.
void EnumerateLocalAddresses(const std::vector<tagAdapterAddress>& adapters, std::vector<tagLocalAddress>& out,
                             uint32_t* shownMask);

// The machine's IPv4 addresses (getifaddrs), loopback left out. The description is the interface
// name followed by its driver's name; host-only adapters of the two virtual machine products are
// described by the product's name as well ("vboxnet0 VirtualBox", "vmnet1 VMware").
std::vector<tagAdapterAddress> ReadAdapterAddresses();

// Three passes over the 255 addresses after each local address's network address, address by
// address.
std::vector<tagArpProbe> MakeArpProbes(const std::vector<tagLocalAddress>& locals);

// Our processors: the MAC starts 00-0C-30, or its first two bytes are 00 08.
bool IsProcessorMac(const MacAddress& mac);
// "00-0C-30-14-1E-28".
QString MacText(const MacAddress& mac);
// "10.20.30.40".
QString DottedText(uint32_t address);

// The complete entries of a neighbour table in the form of /proc/net/arp: address and MAC.
struct tagArpEntry {
    uint32_t dwAddress = 0;
    MacAddress mac{};
};
std::vector<tagArpEntry> ParseArpTable(const QByteArray& text);

class IArpProber {
public:
    using Found = std::function<void(const tagArpProbe& probe, const MacAddress& mac)>;
    virtual ~IArpProber() = default;
    // Asks every probe's target in turn and reports each target that answers once, through found,
    // on the calling thread. Returns when every target answered, at the deadline, or on a stop
    // request, whichever comes first.
    virtual void Run(const std::vector<tagArpProbe>& probes, std::chrono::steady_clock::time_point deadline,
                     std::stop_token stop, const Found& found) = 0;
};

// The prober of this machine (raw ARP when permitted, else UDP and the neighbour table).
class CArpProber : public IArpProber {
public:
    void Run(const std::vector<tagArpProbe>& probes, std::chrono::steady_clock::time_point deadline,
             std::stop_token stop, const Found& found) override;
};
