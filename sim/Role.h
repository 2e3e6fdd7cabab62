#pragma once
// One part of the outside world the simulator plays (a processor, later the platform server,
// cards, matrix switchers, screens, alarm peers). A role reads its section of the scenario,
// answers its clients through sessions, reports its state and may add control commands.

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FaultBoard;
class Link;
class Session;
class QObject;

class Role {
public:
    virtual ~Role() = default;
    // The scenario section and the name printed with the role's addresses.
    virtual QString Name() const = 0;
    // Replaces the role's world with a scenario section; on error the world stays as it was.
    virtual bool Load(const QJsonObject& section, QString* error) = 0;
    virtual QJsonObject State() const = 0;
    virtual Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) = 0;
    // The names of the calls the role answers, as faults and call counts name them.
    virtual QStringList CallNames() const = 0;
    // True when clients may also reach the role over a serial line (a pty).
    virtual bool SpeaksSerial() const { return false; }
    // False for a role that takes no TCP connections (a device that speaks only UDP or serial).
    virtual bool SpeaksTcp() const { return true; }
    // Where the role exchanges datagrams, when its scenario gives it a UDP socket: the local
    // address and port it binds (port 0 picks one) and where what it sends goes (a null target:
    // to the sender of the last datagram received).
    struct UdpEndpoint {
        QHostAddress address = QHostAddress::LocalHost;
        quint16 port = 0;
        QHostAddress target;
        quint16 targetPort = 0;
    };
    virtual bool Udp(UdpEndpoint* endpoint) const { return false; }
    // A role that plays several devices, each on lines of its own (the screen groups of a
    // display wall), names them: each gets its own TCP port and pty, printed as
    // "LISTEN screenWall/2 ...". Empty: the role has one set of lines.
    virtual QStringList LineNames() const { return {}; }
    // True when each named line is served on a thread of its own, as devices that answer apart
    // from each other (the screens of an outside display wall): the role's sessions then run on
    // several threads at once and the role guards its state; its State and Load run on the
    // simulator's thread.
    virtual bool ServesLinesApart() const { return false; }
    virtual Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
    {
        return NewSession(link, faults, parent);
    }

    // Devices of the role reached over TCP at addresses of their own (the IP decoder cards inside
    // a processor): a line name ("card/3") and the address. All of them listen on one port, the
    // simulator's --card-port (0: the first picks one, the others follow it); their sessions
    // come from NewLineSession.
    struct AddressLine {
        QString line;
        QHostAddress address;
        quint16 port = 0;  // a port of the device's own; 0: the shared one
    };
    virtual QList<AddressLine> AddressLines() const { return {}; }

    // What the processor's serial loop-out sends reaches every role; a device hung on it takes
    // the bytes as if they came over a line of its own.
    virtual void TakeLoopOut(const QByteArray& bytes) {}
    // Set by the simulator before the role listens: the faults of every session, and where the
    // role's own loop-out bytes go.
    void Connect(FaultBoard* faults, std::function<void(const QByteArray&)> loopOut)
    {
        m_faults = faults;
        m_loopOut = std::move(loopOut);
    }

    // A control command of the role's own; false when the command is not the role's.
    virtual bool Control(const QStringList& words, QJsonObject* reply) { return false; }

protected:
    FaultBoard* Faults() const { return m_faults; }
    void SendLoopOut(const QByteArray& bytes) const
    {
        if (m_loopOut)
            m_loopOut(bytes);
    }

private:
    FaultBoard* m_faults = nullptr;
    std::function<void(const QByteArray&)> m_loopOut;
};

// The roles a scenario may name, in the order of the scenario's sections.
std::unique_ptr<Role> MakeRole(const QString& name);
QStringList RoleNames();
