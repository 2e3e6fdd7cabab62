#include "Link.h"

#include <QTcpSocket>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

TcpLink::TcpLink(QTcpSocket* socket, QObject* parent) : Link(parent), m_socket(socket)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A peer that sends a burst (a picture upload keeps megabytes in flight) is read a slice at a
    // time: the event loop gets round to its timers between slices, so an answer held back for a
    // few milliseconds goes out on time instead of after the whole burst has been copied in.
    m_socket->setReadBufferSize(kReadSlice);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { emit Received(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpLink::OnGone);
}

void TcpLink::OnGone()
{
    if (m_gone)
        return;
    m_gone = true;
    emit Closed();
}

void TcpLink::Send(const QByteArray& bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

qint64 TcpLink::Pending() const
{
    return m_socket->bytesToWrite();
}

void TcpLink::Drop()
{
    m_socket->abort();
    OnGone();
}

std::unique_ptr<PtyLink> PtyLink::Open(QObject* parent, QString* error)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        *error = QStringLiteral("cannot open a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        if (master >= 0)
            ::close(master);
        return nullptr;
    }
    const char* name = ::ptsname(master);
    const QString path = QString::fromLocal8Bit(name ? name : "");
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

void PtyLink::Drop()
{
    m_out.clear();
    m_writeNotifier.setEnabled(false);
    ::tcflush(m_slave, TCIOFLUSH);
}
