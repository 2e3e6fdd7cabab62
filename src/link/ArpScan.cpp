/*
 * Finds devices on the local subnets by getting their hardware addresses resolved.
 * ReadAdapterAddresses lists the adapters, EnumerateLocalAddresses drops the virtual ones,
 * MakeArpProbes turns the rest into a flat list of questions, and CArpProber::Run asks them and
 * reports the answers. Run uses a raw ARP socket for a local address where one opens, and falls
 * back to datagrams and the kernel's neighbour table where none does. Addresses stay in network
 * byte order, except while the targets are counted up.
 */
#include "link/ArpScan.h"

#include "app/Threads.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include "platform/LogCategories.h"

const char g_strProcessorMacPrefix[] = "00-0C-30-";

namespace {

constexpr int kTargetsPerAddress = 255;
constexpr int kPasses = 3;
constexpr auto kPassPause = std::chrono::milliseconds(20);
// How often the answers are looked for while the scan waits.
constexpr int kPollMs = 50;
// The discard port: a datagram to it needs the target's hardware address and asks nothing of it.
constexpr uint16_t kUdpProbePort = 9;

// An ARP packet for IPv4 over Ethernet, without the link header.
struct ArpPacket {
    // The fields follow the wire order and the multi-byte ones hold network byte order. Packing
    // keeps padding out, and the assertion below checks 2+2+1+1+2+6+4+6+4 = 28.
    uint16_t htype;
    uint16_t ptype;
    uint8_t hlen;
    uint8_t plen;
    uint16_t oper;
    uint8_t sha[6];
    uint8_t spa[4];
    uint8_t tha[6];
    uint8_t tpa[4];
} __attribute__((packed));
static_assert(sizeof(ArpPacket) == 28);

class FileDescriptor {
public:
    // Takes ownership of the descriptor; a negative one means that none is held. Copying is
    // deleted because two owners would close the same number twice.
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

QString DriverOf(const QString& interfaceName)
{
    // The driver entry in sysfs is a symbolic link whose target ends in the driver's name. An
    // interface without a device behind it has no such link and gives an empty text.
    const QFileInfo link(QStringLiteral("/sys/class/net/%1/device/driver").arg(interfaceName));
    return link.isSymLink() ? QFileInfo(link.symLinkTarget()).fileName() : QString();
}

QString DescribeAdapter(const QString& name)
{
    const QString driver = DriverOf(name);
    // The product words added below are the ones IsVirtualAdapter searches for, so the two
    // functions must change together.
    QString description = driver.isEmpty() ? name : name + QLatin1Char(' ') + driver;
    // The host-only adapters of the two products carry their names only in the interface and
    // driver names on this system.
    if (name.startsWith(QLatin1String("vboxnet")) || driver.startsWith(QLatin1String("vbox")))
        description += QStringLiteral(" VirtualBox");
    else if (name.startsWith(QLatin1String("vmnet")) || driver.startsWith(QLatin1String("vmnet")))
        description += QStringLiteral(" VMware");
    return description;
}

// A raw ARP link on the interface that holds one local address, when the program may open one.
struct RawLink {
    std::unique_ptr<FileDescriptor> fd;
    int nIfIndex = 0;
    MacAddress ownMac{};
};

// Returns null on each failure, which Run takes as the sign to use datagrams for this local
// address. A half-made link closes its socket on the way out through FileDescriptor.
std::unique_ptr<RawLink> OpenRawLink(uint32_t local)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return nullptr;
    QString name;
    unsigned flags = 0;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET
            && reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr == local) {
            // Copied out here because freeifaddrs releases the list that holds the name.
            name = QString::fromLocal8Bit(a->ifa_name);
            flags = a->ifa_flags;
            break;
        }
    }
    freeifaddrs(list);
    // Loopback and point-to-point links without ARP answer no ARP.
    if (name.isEmpty() || (flags & IFF_LOOPBACK) || (flags & IFF_NOARP))
        return nullptr;

    auto link = std::make_unique<RawLink>();
    // With SOCK_DGRAM the kernel adds and strips the link header, which is why ArpPacket has none.
    // Being non-blocking, the socket lets Run read until the queue is empty without getting stuck.
    link->fd = std::make_unique<FileDescriptor>(::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_ARP)));
    if (link->fd->get() < 0)
        return nullptr;  // no CAP_NET_RAW: the datagram way is taken
    const QByteArray ifName = name.toLocal8Bit();
    link->nIfIndex = static_cast<int>(if_nametoindex(ifName.constData()));
    ifreq request{};
    std::strncpy(request.ifr_name, ifName.constData(), IFNAMSIZ - 1);
    if (link->nIfIndex == 0 || ::ioctl(link->fd->get(), SIOCGIFHWADDR, &request) != 0)
        return nullptr;
    std::memcpy(link->ownMac.data(), request.ifr_hwaddr.sa_data, 6);
    // Binding to the one interface keeps ARP traffic of the others out of this socket.
    sockaddr_ll bindTo{};
    bindTo.sll_family = AF_PACKET;
    bindTo.sll_protocol = htons(ETH_P_ARP);
    bindTo.sll_ifindex = link->nIfIndex;
    if (::bind(link->fd->get(), reinterpret_cast<const sockaddr*>(&bindTo), sizeof bindTo) != 0)
        return nullptr;
    return link;
}

bool SendArpRequest(const RawLink& link, uint32_t local, uint32_t target)
{
    // The zeroed packet leaves tha at zero, since that is the address being asked for.
    ArpPacket packet{};
    packet.htype = htons(ARPHRD_ETHER);
    packet.ptype = htons(ETH_P_IP);
    packet.hlen = 6;
    packet.plen = 4;
    packet.oper = htons(1);
    std::memcpy(packet.sha, link.ownMac.data(), 6);
    std::memcpy(packet.spa, &local, 4);
    std::memcpy(packet.tpa, &target, 4);
    sockaddr_ll to{};
    to.sll_family = AF_PACKET;
    to.sll_protocol = htons(ETH_P_ARP);
    to.sll_ifindex = link.nIfIndex;
    to.sll_halen = 6;
    std::memset(to.sll_addr, 0xFF, 6);
    return ::sendto(link.fd->get(), &packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to)
           == static_cast<ssize_t>(sizeof packet);
}

void LogProbeFailure(const tagArpProbe& probe, int error)
{
    qCDebug(lcLink).noquote() << QStringLiteral("ARP probe pass %1 failed (error %2), local %3 => %4")
                              .arg(probe.nPass)
                              .arg(error)
                              .arg(DottedText(probe.dwLocal), DottedText(probe.dwTarget));
}

}  // namespace

bool IsVirtualAdapter(const QString& description)
{
    return description.contains(QLatin1String("VMware")) || description.contains(QLatin1String("VirtualBox"));
}

void EnumerateLocalAddresses(const std::vector<tagAdapterAddress>& adapters, std::vector<tagLocalAddress>& out,
                             uint32_t* shownMask)
{
    for (const tagAdapterAddress& adapter : adapters) {
        if (IsVirtualAdapter(adapter.strDescription))
            continue;
        if (shownMask)
            *shownMask = adapter.dwMask;
        if (adapter.dwAddress != 0)
            out.push_back(tagLocalAddress{adapter.dwAddress, adapter.dwMask});
    }
}

std::vector<tagAdapterAddress> ReadAdapterAddresses()
{
    std::vector<tagAdapterAddress> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return adapters;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        tagAdapterAddress adapter;
        adapter.strDescription = DescribeAdapter(QString::fromLocal8Bit(a->ifa_name));
        adapter.dwAddress = reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr;
        if (a->ifa_netmask)
            adapter.dwMask = reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr;
        adapters.push_back(adapter);
    }
    freeifaddrs(list);
    return adapters;
}

std::vector<tagArpProbe> MakeArpProbes(const std::vector<tagLocalAddress>& locals)
{
    std::vector<tagArpProbe> probes;
    probes.reserve(locals.size() * kPasses * kTargetsPerAddress);
    for (const tagLocalAddress& local : locals) {
        const uint32_t first = ntohl(local.dwAddress & local.dwMask) + 1;
        for (int pass = 0; pass < kPasses; ++pass)
            for (uint32_t i = 0; i < kTargetsPerAddress; ++i)
                probes.push_back(tagArpProbe{pass, local.dwAddress, local.dwMask, htonl(first + i)});
    }
    return probes;
}

bool IsProcessorMac(const MacAddress& mac)
{
    // MacText writes capitals and dashes, so the prefix must be spelled the same way to match.
    return (mac[0] == 0x00 && mac[1] == 0x08) || MacText(mac).startsWith(QLatin1String(g_strProcessorMacPrefix));
}

QString MacText(const MacAddress& mac)
{
    QStringList bytes;
    for (uint8_t b : mac)
        bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char('-'));
}

QString DottedText(uint32_t address)
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr in{};
    in.s_addr = address;
    return QString::fromLatin1(inet_ntop(AF_INET, &in, text, sizeof text));
}

std::vector<tagArpEntry> ParseArpTable(const QByteArray& text)
{
    std::vector<tagArpEntry> entries;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {  // the first line names the columns
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 4)
            continue;
        bool ok = false;
        // Base 0 lets the 0x in front of the flags select hexadecimal.
        const uint flags = fields[2].toUInt(&ok, 0);
        if (!ok || !(flags & 0x2))  // only complete entries name a hardware address
            continue;
        in_addr address{};
        if (inet_pton(AF_INET, fields[0].constData(), &address) != 1)
            continue;
        const QList<QByteArray> bytes = fields[3].split(':');
        if (bytes.size() != 6)
            continue;
        tagArpEntry entry;
        entry.dwAddress = address.s_addr;
        bool valid = true;
        uint any = 0;
        for (int k = 0; k < 6 && valid; ++k) {
            const uint value = bytes[k].toUInt(&valid, 16);
            valid = valid && bytes[k].size() == 2;
            entry.mac[static_cast<size_t>(k)] = static_cast<uint8_t>(value);
            any |= value;
        }
        // An address of six zero bytes names no device, so such an entry is dropped as well.
        if (valid && any != 0)
            entries.push_back(entry);
    }
    return entries;
}

// Sends the probes pass by pass, then keeps collecting until over() is true. pending and raw are
// used on the calling thread alone and need no lock. An empty probe list returns without sending
// or waiting.
void CArpProber::Run(const std::vector<tagArpProbe>& probes, std::chrono::steady_clock::time_point deadline,
                     std::stop_token stop, const Found& found)
{
    using Clock = std::chrono::steady_clock;
    // Each target is reported once, with the first probe that asked it.
    std::map<uint32_t, tagArpProbe> pending;
    std::map<uint32_t, std::unique_ptr<RawLink>> raw;  // by local address; null: datagrams
    for (const tagArpProbe& probe : probes) {
        pending.emplace(probe.dwTarget, probe);
        // The null of a failed open is stored too, so each local address is tried only once.
        if (!raw.count(probe.dwLocal))
            raw[probe.dwLocal] = OpenRawLink(probe.dwLocal);
    }
    const FileDescriptor udp(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    bool usesTable = false;

    const auto report = [&](uint32_t target, const MacAddress& mac) {
        const auto it = pending.find(target);
        if (it == pending.end())
            return;
        // Copied before the erase invalidates the iterator. Because the target is erased before
        // found is called, a second answer from it ends at the check above.
        const tagArpProbe probe = it->second;
        pending.erase(it);
        qCDebug(lcLink).noquote() << QStringLiteral("ARP answer, local %1 => %2, MAC=%3")
                                  .arg(DottedText(probe.dwLocal), DottedText(target), MacText(mac));
        found(probe, mac);
    };
    const auto collect = [&] {
        for (const auto& [local, link] : raw) {
            if (!link)
                continue;
            ArpPacket packet{};
            // Ethernet pads short frames, but recv returns no more than the buffer takes, so a
            // padded packet still counts as 28 bytes. An empty queue returns -1 and ends the loop.
            while (::recv(link->fd->get(), &packet, sizeof packet, 0) == static_cast<ssize_t>(sizeof packet)) {
                if (ntohs(packet.oper) != 2)
                    continue;
                uint32_t sender = 0;
                std::memcpy(&sender, packet.spa, 4);
                MacAddress mac;
                std::memcpy(mac.data(), packet.sha, 6);
                report(sender, mac);
            }
        }
        // The table is read only once a datagram has been tried. Entries the kernel held before
        // the scan count as answers too, if their target is still pending.
        if (usesTable) {
            QFile table(QStringLiteral("/proc/net/arp"));
            if (table.open(QIODevice::ReadOnly))
                for (const tagArpEntry& entry : ParseArpTable(table.readAll()))
                    report(entry.dwAddress, entry.mac);
        }
    };
    const auto over = [&] { return stop.stop_requested() || Clock::now() >= deadline || pending.empty(); };

    int pass = -1;
    for (const tagArpProbe& probe : probes) {
        if (over())
            break;
        // True at each change of pass, also from pass 2 of one local address to pass 0 of the
        // next, so one address gives two pauses and two addresses give five.
        if (probe.nPass != pass && pass >= 0) {
            collect();
            SleepFor(stop, static_cast<unsigned>(kPassPause.count()));
        }
        pass = probe.nPass;
        const RawLink* link = raw[probe.dwLocal].get();
        bool sent = false;
        if (link) {
            sent = SendArpRequest(*link, probe.dwLocal, probe.dwTarget);
        } else if (udp.get() >= 0) {
            usesTable = true;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(kUdpProbePort);
            to.sin_addr.s_addr = probe.dwTarget;
            const char byte = 0;
            sent = ::sendto(udp.get(), &byte, 1, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 1;
        }
        // A failed send leaves the target pending, so a later pass can ask it again.
        if (!sent)
            LogProbeFailure(probe, errno);
    }
    while (!over()) {
        std::vector<pollfd> fds;
        for (const auto& [local, link] : raw)
            if (link)
                fds.push_back(pollfd{link->fd->get(), POLLIN, 0});
        // The deadline can pass between over() and this line, so a negative rest becomes 0. With
        // 30 ms left the wait is 30, with 4000 left it is 50, which bounds how late a stop request
        // is noticed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int wait = static_cast<int>(std::clamp<long long>(left, 0, kPollMs));
        if (fds.empty())
            SleepFor(stop, static_cast<unsigned>(wait));
        else
            ::poll(fds.data(), fds.size(), wait);
        collect();
    }
}
