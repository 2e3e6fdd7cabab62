#pragma once
// The MEbell platform's two web services: the camera service lists the cameras to the user ids
// it accepts, the address service the addresses to the root names it accepts. Read from the
// scenario's "mebell" section; spoken as HTTP GET requests (docs/mebell-protocol.md).

#include "Role.h"

#include <QList>
#include <QStringList>

class MebellRole : public Role {
public:
    QString Name() const override { return QStringLiteral("mebell"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    // The HTTP answer to a request of the service named by call with its query value; refused
    // (403) when the value is not accepted.
    QByteArray Answer(const QString& call, const QString& value, bool refuse, bool shortBody);

    struct Camera {
        int id = 0;
        QString path, code, name, kind;
    };
    struct Address {
        int id = 0;
        QString parent, path, name;
    };
    struct World {
        QStringList users;  // user ids the camera service accepts
        QStringList roots;  // root names the address service accepts
        QList<Camera> cameras;
        QList<Address> addresses;
    };

private:
    World m_world;
    // How many more requests answer 200 with a body that is no list.
    int m_garbageAnswers = 0;
};
