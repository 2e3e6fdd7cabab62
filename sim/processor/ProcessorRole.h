#pragma once
// The video-wall processor the processor library talks to: its hardware texts, slot cards and
// screen groups with their windows, read from the scenario's "processor" section.

#include "Role.h"
#include "devices/contrl/ContrlTypes.h"
#include "devices/contrl/ContrlWire.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <map>

class ProcessorRole : public Role {
public:
    ProcessorRole();

    QString Name() const override { return QStringLiteral("processor"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    bool Control(const QStringList& words, QJsonObject* reply) override;

    // Answers one call: false sends a failure. Unknown calls are false too.
    bool Handle(quint16 call, contrl::wire::Reader& request, contrl::wire::Writer& reply) const;
    bool Knows(quint16 call) const { return m_calls.count(call) != 0; }

    struct InputCard {
        int slot = 0;
        QString name;
        int type = 0;
        int valid = 1;
        int mask = 0;
        int picture[2] = {0, 0};  // width, height; 0 when the processor does not tell
        QString ip, netmask, gateway, mac;
        QString version;
    };
    struct OutputCard {
        int slot = 0;
        QString name;
        int type = 0;
        bool hasSignal = false;
        int signal = 0;  // answer of HT_GetOutputCardType
        QString version;
    };
    struct Window {
        int id = 0;
        int card = 0;
        int channel = 0;
        int cut[4] = {0, 0, 0, 0};   // x, width, y, height of the input picture
        int rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
    };
    struct Group {
        bool present = false;
        int enabled = 1;
        int cols = 0, rows = 0, gapH = 0, gapV = 0;
        bool hasResolution = false;
        int mode = 0;
        tagSCREEN_RESOLUTIONEX timing;
        QList<Window> windows;
    };
    struct World {
        bool hasHardwareType = false;
        QString hardwareType;
        QString machine;
        QJsonObject models;
        QString version, version2;
        QList<InputCard> inputs;
        QList<OutputCard> outputs;
        std::array<Group, 4> groups;
    };

private:
    using Handler = std::function<bool(contrl::wire::Reader&, contrl::wire::Writer&)>;
    void On(contrl::wire::Call call, Handler handler);
    void RegisterCalls();
    const Group* FindGroup(int group) const;
    const InputCard* FindInput(int slot) const;
    const OutputCard* FindOutput(int slot) const;

    World m_world;
    std::map<quint16, Handler> m_calls;
};
