#pragma once
// One byte stream between the simulator and a client: a TCP connection or a pty line (or a UDP
// socket, UdpLink.h).

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTcpServer>

#include <memory>

class Link : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Send(const QByteArray& bytes) = 0;
    // TCP: the connection ends. A pty line cannot be unplugged: what it holds is discarded.
    virtual void Drop() = 0;
    // True when the bytes are a stream that cannot be resynchronised after garbage (TCP).
    virtual bool IsConnection() const = 0;
    // True when each Received is one whole datagram, which Source() names while it is handed on.
    virtual bool IsDatagram() const { return false; }
    virtual QString Source() const { return {}; }
    // Bytes handed to Send that have not left yet.
    virtual qint64 Pending() const { return 0; }
    // A link that announces its bytes with Readable rather than handing them over in Received:
    // Read copies up to max of them to into and says how many (0: none now; -1: the link is
    // gone, Closed follows).
    virtual qint64 Read(char* into, qint64 max) { return -1; }

signals:
    void Received(const QByteArray& bytes);
    void Readable();
    void Closed();
};

// A TCP connection on its own descriptor: what arrives is read straight into the session's
// buffer, with no socket buffer in between, and what is sent goes out at once as far as the
// connection takes it.
class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(int descriptor, QObject* parent);
    ~TcpLink() override;
    void Send(const QByteArray& bytes) override;
    void Drop() override;
    bool IsConnection() const override { return true; }
    qint64 Pending() const override { return m_out.size() - m_outSent; }
    qint64 Read(char* into, qint64 max) override;

private:
    void OnWritable();
    // Closes the descriptor and says so, once.
    void OnGone();

    int m_fd;
    QByteArray m_out;  // waiting to go out, from m_outSent on
    qsizetype m_outSent = 0;
    QSocketNotifier m_readNotifier;
    QSocketNotifier m_writeNotifier;
    bool m_gone = false;
};

// Hands each connection it accepts on as a bare descriptor.
class DescriptorServer : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

signals:
    void Accepted(int descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { emit Accepted(static_cast<int>(descriptor)); }
};

// The master side of a pseudo-terminal. The slave is set raw and one slave descriptor stays
// open for the simulator's life, so a client may close and reopen the line at will.
class PtyLink : public Link {
    Q_OBJECT
public:
    static std::unique_ptr<PtyLink> Open(QObject* parent, QString* error);
    ~PtyLink() override;
    QString Path() const { return m_path; }
    void Send(const QByteArray& bytes) override;
    void Drop() override;
    bool IsConnection() const override { return false; }
    qint64 Pending() const override { return m_out.size(); }

private:
    PtyLink(int master, int slave, const QString& path, QObject* parent);
    void OnReadable();
    void OnWritable();

    int m_master;
    int m_slave;
    QString m_path;
    QByteArray m_out;
    QSocketNotifier m_readNotifier;
    QSocketNotifier m_writeNotifier;
};
