#pragma once
// One byte stream between the simulator and a client: a TCP connection or a pty line (or a UDP
// socket, UdpLink.h).

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>

class QTcpSocket;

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

signals:
    void Received(const QByteArray& bytes);
    void Closed();
};

class TcpLink : public Link {
    Q_OBJECT
public:
    TcpLink(QTcpSocket* socket, QObject* parent);
    void Send(const QByteArray& bytes) override;
    void Drop() override;
    bool IsConnection() const override { return true; }
    qint64 Pending() const override;

private:
    static constexpr qint64 kReadSlice = 256 * 1024;

    void OnGone();

    QTcpSocket* m_socket;
    bool m_gone = false;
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
