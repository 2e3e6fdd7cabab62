#pragma once
// Matrix switchers of outside makers as the device plug-in library drives them
// (docs/device-plugin-protocol.md): matrices by their address on the line, each with its input
// and output counts, one crosspoint per output and saved scenes. They take commands over TCP, UDP
// and a pty, and, for a matrix hung on the processor's serial loop-out, from the loop-out. A
// matrix given command templates also reads the operator's own text commands, as the client's
// template sender writes them; a matrix that speaks Pelco keeps the PTZ commands it receives.

#include "LoopLink.h"
#include "ProtocolSession.h"
#include "Role.h"
#include "plugin/CommandTemplate.h"

#include <map>
#include <memory>

class MatrixSwitcherRole : public Role, private SessionProtocol {
public:
    QString Name() const override { return QStringLiteral("matrixSwitcher"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    bool Udp(UdpEndpoint* endpoint) const override;
    void TakeLoopOut(const QByteArray& bytes) override;

    struct Matrix {
        int address = 0;
        int inputs = 0, outputs = 0;
        bool loopOut = false;  // hears the processor's serial loop-out
        int protocol = 0;      // of the last command taken
        std::map<int, int> crosspoints;  // output -> input; an output not listed shows nothing
        std::map<int, std::map<int, int>> scenes;
        // The operator's commands: switch, close, call scene, save scene.
        CommandTemplate templates[4];
        int channelPad = 0, addrPad = 0, startAddr = 0;
        QList<QByteArray> texts;  // template commands taken, in order
        bool pelco = false;        // takes Pelco-style PTZ commands
        QList<QByteArray> ptzTexts;  // the PTZ commands taken, in order
        bool HasTemplates() const;
    };

private:
    struct World {
        bool hasUdp = false;
        UdpEndpoint udp;
        std::map<int, Matrix> matrices;  // by address
        int refused = 0;  // commands read but not taken
        QList<QByteArray> refusedTexts;  // template commands that could not be read or taken
    };

    Session::CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
    qsizetype MaxRequest() const override;
    // Does what the command line says; the refusal's reason, empty when it was taken.
    QString Apply(const QByteArray& line, bool fromLoopOut);
    // A template command at the start of the bytes, for the matrices that have templates.
    Session::CutResult CutTemplate(const QByteArray& bytes);
    QString ApplyTemplate(const QByteArray& text, bool fromLoopOut);
    bool AnyTemplates() const;
    // One Pelco command ("30Ua", "~Ua", "sa", "12#a") at the start of the bytes.
    static Session::CutResult CutPelco(const QByteArray& bytes);
    bool AnyPelco() const;

    World m_world;
    std::unique_ptr<LoopLink> m_loopLink;
    std::unique_ptr<Session> m_loopSession;
};
