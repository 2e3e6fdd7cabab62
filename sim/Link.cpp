/*
 * Carries bytes over two kinds of link, a TCP connection and a pseudo-terminal, without blocking.
 * Send queues its bytes and tries to write them at once; what the system does not take yet goes
 * out when the write notifier fires. TcpLink leaves reading to whoever handles Readable, whereas
 * PtyLink reads by itself and hands the bytes on with Received. A TcpLink ends for good once its
 * connection is gone, while a dropped PtyLink stays open for further use.
 */
#include "Link.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

TcpLink::TcpLink(int descriptor, QObject* parent)
    : Link(parent),
      m_fd(descriptor),
      m_readNotifier(descriptor, QSocketNotifier::Read),
      m_writeNotifier(descriptor, QSocketNotifier::Write)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    // Small answers leave at once instead of waiting for earlier data to be acknowledged.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    // A socket is writable nearly all the time, so the notifier would fire without pause if it
    // were on with nothing queued.
    m_writeNotifier.setEnabled(false);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &Link::Readable);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, &TcpLink::OnWritable);
}

TcpLink::~TcpLink()
{
    // OnGone has already closed the descriptor and set it to -1 if the connection ended earlier.
    if (m_fd >= 0)
        ::close(m_fd);
}

// Returns the number of bytes read, 0 when nothing has arrived yet and -1 once the connection is
// gone. max must be above zero, since recv also gives 0 for an empty request and that is taken
// here as the peer closing.
qint64 TcpLink::Read(char* into, qint64 max)
{
    if (m_gone)
        return -1;
    for (;;) {
        const ssize_t n = ::recv(m_fd, into, static_cast<size_t>(max), 0);
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        // The peer closed the connection, or it broke.
        OnGone();
        return -1;
    }
}

void TcpLink::Send(const QByteArray& bytes)
{
    if (m_gone || bytes.isEmpty())
        return;
    m_out.append(bytes);
    OnWritable();
}

// m_outSent marks how much of m_out has gone, so a partial send moves no bytes. If 4 of 10 queued
// bytes are taken before the socket is full, the next round starts at offset 4, and the queue is
// emptied only when all 10 are out.
void TcpLink::OnWritable()
{
    while (!m_gone && m_outSent < m_out.size()) {
        const ssize_t n = ::send(m_fd, m_out.constData() + m_outSent, static_cast<size_t>(m_out.size() - m_outSent),
                                 MSG_NOSIGNAL);
        if (n > 0) {
            m_outSent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        OnGone();
        return;
    }
    if (m_outSent == m_out.size()) {
        m_out.clear();
        m_outSent = 0;
    }
    m_writeNotifier.setEnabled(!m_gone && Pending() > 0);
}

// Reached from a failed read, a failed write or Drop, but Closed is emitted only once. The
// notifiers go off before the descriptor is closed, as its number may be reused by another file,
// and the state is complete before listeners run.
void TcpLink::OnGone()
{
    if (m_gone)
        return;
    m_gone = true;
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    m_out.clear();
    m_outSent = 0;
    emit Closed();
}

void TcpLink::Drop()
{
    // What waits to go out is thrown away with the connection.
    OnGone();
}

std::unique_ptr<PtyLink> PtyLink::Open(QObject* parent, QString* error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        // The message is built first because close may change errno.
        if (master >= 0)
            ::close(master);
        return nullptr;
    }
    const char* name = ::ptsname(master);
    const QString path = QString::fromLocal8Bit(name ? name : "");
    // The link keeps its own descriptor on the terminal side: without one, reads on the master
    // fail on Linux whenever the last client closes the terminal.
    const int slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios tio{};
    if (slave < 0 || ::tcgetattr(slave, &tio) != 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        ::close(master);
        if (slave >= 0)
            ::close(slave);
        return nullptr;
    }
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<PtyLink>(new PtyLink(master, slave, path, parent));
}

PtyLink::PtyLink(int master, int slave, const QString& path, QObject* parent)
    : Link(parent),
      m_master(master),
      m_slave(slave),
      m_path(path),
      m_readNotifier(master, QSocketNotifier::Read),
      m_writeNotifier(master, QSocketNotifier::Write)
{
    m_writeNotifier.setEnabled(false);
    connect(&m_readNotifier, &QSocketNotifier::activated, this, &PtyLink::OnReadable);
    connect(&m_writeNotifier, &QSocketNotifier::activated, this, &PtyLink::OnWritable);
}

PtyLink::~PtyLink()
{
    m_readNotifier.setEnabled(false);
    m_writeNotifier.setEnabled(false);
    ::close(m_master);
    ::close(m_slave);
}

// Drains what is there and emits it as one block; an error or end of data just ends the round, and
// the link stays open.
void PtyLink::OnReadable()
{
    char buf[4096];
    QByteArray got;
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof(buf));
        if (n > 0) {
            got.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!got.isEmpty())
        emit Received(got);
}

void PtyLink::Send(const QByteArray& bytes)
{
    m_out.append(bytes);
    OnWritable();
}

void PtyLink::OnWritable()
{
    while (!m_out.isEmpty()) {
        const ssize_t n = ::write(m_master, m_out.constData(), m_out.size());
        if (n > 0) {
            m_out.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    m_writeNotifier.setEnabled(!m_out.isEmpty());
}

// There is no connection to end here, so only bytes still under way are discarded and Closed is
// not emitted.
void PtyLink::Drop()
{
    m_out.clear();
    m_writeNotifier.setEnabled(false);
    ::tcflush(m_slave, TCIOFLUSH);
}
