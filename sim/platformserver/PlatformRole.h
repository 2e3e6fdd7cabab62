#pragma once
// The upper platform server the network SDK talks to: accounts with their rights, the camera
// tree and the processors with their cards and walls, read from the scenario's "platform"
// section. Sessions change the world (windows, stream texts, screen power).

#include "Role.h"
#include "devices/clientsdk/Scram.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

class PlatformSession;

class PlatformRole : public Role {
public:
    PlatformRole();

    QString Name() const override { return QStringLiteral("platform"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    struct Account {
        QString user;
        QStringList rights;  // call names, "*" for every call
        clientsdk::scram::Credentials credentials;  // the password itself is not kept
    };
    struct Camera {
        QString id, name, url;
        int kind = 0;
    };
    struct CameraGroup {
        QString id, name;
        QList<CameraGroup> groups;
        QList<Camera> cameras;
    };
    struct Card {
        int id = 0;
        QString name;
        int type = 0, valid = 1, mask = 0, pictures = 1;
        QStringList urls;  // by picture
    };
    struct Window {
        int id = 0, card = 0, channel = 0;
        int cut[4] = {0, 0, 0, 0};   // x, width, y, height of the input picture
        int rect[4] = {0, 0, 0, 0};  // left, top, right, bottom
    };
    struct Wall {
        bool present = false;
        bool hasMode = false, hasResolution = false, hasStatus = false;
        int mode[4] = {0, 0, 0, 0};        // columns, rows, horizontal gap, vertical gap
        int resolution[4] = {0, 0, 0, 0};  // mode, width, height, refresh rate
        int status = 0;
        QList<int> power;  // per screen, 1 on
        QList<Window> windows;  // bottom first
    };
    struct Device {
        QString id, name;
        QList<Card> cards;
        std::array<Wall, 4> walls;
        QList<int> polling;
    };
    struct World {
        int iterations = clientsdk::scram::kMinIterations;
        QList<Account> accounts;
        CameraGroup tree;
        QList<Device> devices;
        // Calls answered with a fixed result (403 or a negative code) whoever asks.
        QMap<QString, int> answers;
    };

    const Account* FindAccount(const QString& user) const;
    // Keys for a name no account has, the same for each asking, with which no proof holds.
    clientsdk::scram::Credentials MadeUpCredentials(const QString& user) const;
    // One call of a logged-in account: the result, and on 0 the answer's fields in *reply.
    int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply);
    void AddSession(PlatformSession* session);

private:
    using Handler = std::function<int(const QJsonObject&, QJsonObject*)>;
    using DeviceHandler = std::function<int(Device&, const QJsonObject&, QJsonObject*)>;
    using WallHandler = std::function<int(Device&, Wall&, const QJsonObject&, QJsonObject*)>;
    void On(const char* call, Handler handler);
    void OnDevice(const char* call, DeviceHandler handler);
    void OnWall(const char* call, WallHandler handler);
    void RegisterCalls();
    // "platform answer CALL CODE": a fixed answer for the call, 0 removes it.
    bool AnswerCommand(const QStringList& words, QJsonObject* reply);

    World m_world;
    QByteArray m_secret;  // for made-up credentials
    std::map<QString, Handler> m_calls;
    QList<QPointer<PlatformSession>> m_sessions;
};
