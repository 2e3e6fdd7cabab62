#pragma once
// The test's end of a simulator's pty line, for the roles that speak over a serial line.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// The test's end of a pty line.
class PtyLine {
public:
    explicit PtyLine(const QString& path) : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY)) {}
    ~PtyLine()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool IsOpen() const { return m_fd >= 0; }
    bool Write(const QByteArray& bytes) { return ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size(); }
    // Reads until count bytes came or the wait is over.
    QByteArray Read(qsizetype count, int waitMs = 5000)
    {
        QByteArray got;
        QDeadlineTimer deadline(waitMs);
        while (got.size() < count && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                break;
            char buf[256];
            const ssize_t n = ::read(m_fd, buf, static_cast<size_t>(qMin<qsizetype>(count - got.size(), sizeof(buf))));
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }

private:
    int m_fd;
};

