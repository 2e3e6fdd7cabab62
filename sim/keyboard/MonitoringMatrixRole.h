#pragma once
// The monitoring matrix (a CCTV camera and monitor switcher) the keyboard bridge drives, over
// UDP or a pty, in protocol 1, 2 or 3 (docs/keyboard-protocols.md). It keeps the camera on each
// monitor, what each camera does, the values of commands 15 and 17, the protocol-2 control
// frames and whether a login came; under protocol 2 it takes no command before a login with the
// scenario's user and password. It sends nothing back.

#include "ProtocolSession.h"
#include "Role.h"
#include "keyboard/MonitoringFrames.h"

#include <QList>
#include <QPair>

#include <map>

class MonitoringMatrixRole : public Role, private SessionProtocol {
public:
    QString Name() const override { return QStringLiteral("monitoringMatrix"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    bool SpeaksTcp() const override { return false; }
    bool Udp(UdpEndpoint* endpoint) const override;

private:
    struct Camera {
        bool moving = false;
        int command = 0, speed = 0;
        std::map<int, int> values;  // by command, 15 or 17
    };
    // What the keys of protocol 3 have entered so far.
    struct Keypad {
        enum class Entry { None, Monitor, Camera, Value17, Value15 };
        Entry entry = Entry::None;
        qint64 number = -1;  // -1: no digit yet
        int monitor = -1, camera = -1;  // picked by 61 ... 76 and 73 ... 76; -1: none
        int heldKey = -1;  // the function key pressed and not yet released
    };
    struct World {
        int protocol = 1;
        int user = 0;
        QByteArray password;  // the six bytes a protocol-2 login must carry
        bool hasUdp = false;
        UdpEndpoint udp;
        bool loggedIn = false;
        std::map<int, int> monitors;  // monitor -> camera shown
        std::map<int, Camera> cameras;
        QList<QPair<int, int>> controls;  // protocol-2 control frames: command, value
        Keypad keypad;
        int refused = 0;  // commands read but not taken
    };

    Session::CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override;
    // Does what the command says; false when the matrix does not take it.
    bool Apply(const MonitoringCommand& command);
    bool PressKey(int key, int value);

    World m_world;
};
