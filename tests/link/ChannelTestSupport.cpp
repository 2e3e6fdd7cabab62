/*
 * Supplies the channel tests with loopback ports, bounded reads and writes on raw descriptors, and
 * a pseudo terminal that stands in for a serial port. The two open helpers ask FreePort for a
 * number and hand it to the channel under test, starting over when the channel cannot take it.
 * PtyPort moves the process-wide program folder to a temporary one while it exists, so the COM
 * numbers written by Map are looked up there.
 */
#include "ChannelTestSupport.h"

#include "platform/Paths.h"

#include <QDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace channeltest {

int FreePort(int type)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = -1;
    // sin_port is still 0 here, so bind lets the kernel pick an unused port and getsockname reads
    // back which one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

int ListenOnFreePort(CNetCommucate& server, int backlog)
{
    // FreePort has closed its probe socket by now, so the port can be lost before Listen gets it;
    // each round asks for a new number.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = FreePort(SOCK_STREAM);
        if (port > 0 && server.Listen(port, backlog) == 1)
            return port;
    }
    return -1;
}

int OpenUdpServerOnFreePort(CNetCommucate& server)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int port = FreePort(SOCK_DGRAM);
        if (port > 0 && server.OpenUdpServer(port, 3, 100) == 1)
            return port;
    }
    return -1;
}

int OpenDescriptorCount()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

QByteArray ReadFor(int fd, int want, int ms)
{
    QByteArray got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (got.size() < want) {
        // Each poll gets only what is left of the one deadline, so bytes trickling in cannot
        // stretch the total wait beyond ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p {fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            break;
        char buf[4096];
        // Capped at the missing count, so bytes beyond want stay queued for the next call.
        const ssize_t n = ::read(fd, buf, std::min<size_t>(sizeof buf, size_t(want - got.size())));
        if (n <= 0)
            break;
        got.append(buf, int(n));
    }
    return got;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal interrupted the write before anything was sent, so the same offset is tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

PtyPort::PtyPort() : m_oldAppDir(platform::AppDir())
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slave = ::ptsname(m_master);
    m_ini = "[ComPorts]\n";
    platform::SetAppDir(m_folder.Path());
}

PtyPort::~PtyPort()
{
    // Restored even when no terminal could be opened, as the old folder was saved first.
    platform::SetAppDir(m_oldAppDir);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPort::CloseMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Keeps the destructor from closing the descriptor a second time and turns ok() false.
    m_master = -1;
}

void PtyPort::Map(std::initializer_list<int> coms, const QString& path)
{
    // m_ini keeps growing: Map({3}) and then Map({5}) leaves both lines in the file.
    for (int com : coms)
        m_ini += "COM" + QByteArray::number(com) + "="
            + (path.isEmpty() ? QByteArray::fromStdString(m_slave) : path.toUtf8()) + "\n";
    m_folder.Write(QStringLiteral("comports.ini"), m_ini);
}

}  // namespace channeltest
