#pragma once
// The upper platform server the network SDK talks to: accounts with their rights, the camera
// tree and the processors with their cards and walls, read from the scenario's "platform"
// section. Sessions change the world (windows, stream texts, screen power).

#include "Role.h"
#include "NvpChannel.h"
#include "VgaChannel.h"
#include "platformserver/LoginServer.h"

#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <utility>

class PlatformSession;

class PlatformRole : public Role, public LoginServer {
public:
    PlatformRole();

    QString Name() const override { return QStringLiteral("platform"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool Control(const QStringList& words, QJsonObject* reply) override;

    using Account = LoginAccount;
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
        VgaChannel vga;    // the sampling of a VGA input
        NvpChannel nvp;    // the video parameters
        // A card with an address of its own (types 11 and 14): the texts as they were set, empty
        // ip for none; and how many pictures a decoder card splits its output into.
        QString ip, netmask, gateway, mac;
        int decoderMode = 1;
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
        std::map<int, int> outputMap;  // screen (0-based) -> the output channel driving it
        QJsonArray testOutputs;  // the test patterns taken, in order: mode, sub-mode, R, G, B
        // The background as client_query_backgroud answers it: enable, the platform's value, its
        // two further ints, start column, start row, width, height.
        bool hasBackground = false;
        int background[8] = {};
        struct Scene {
            QString name;
            QList<Window> windows;
        };
        std::map<int, Scene> scenes;  // scene id (1 or more) -> what the wall showed when saved
    };
    // A scheme of a scene: what the wall it was saved from showed then.
    struct Scheme {
        int wall = 0;
        QString name;
        QList<Window> windows;
    };
    using SchemeKey = std::pair<int, int>;  // scene, scheme
    // A scheme tour of a scene: the schemes to cycle through and the time on each.
    struct Tour {
        int wall = 0;
        QString name;
        int loop = 0;
        QList<int> schemes;
    };
    using TourKey = std::pair<int, int>;  // scene, tour
    struct Device {
        QString id, name;
        QList<Card> cards;
        std::array<Wall, 4> walls;
        QList<int> polling;  // the ids of the tours running
        std::map<SchemeKey, Scheme> schemes;
        std::map<TourKey, Tour> tours;
    };
    struct World {
        AccountBook accounts;
        CameraGroup tree;
        QList<Device> devices;
        // Calls answered with a fixed result (403 or a negative code) whoever asks.
        QMap<QString, int> answers;
        // Every PTZ request taken, by camera resource id: {"command", "speed", "stop"} in order.
        QMap<QString, QJsonArray> ptz;
    };

    const AccountBook& Accounts() const override { return m_world.accounts; }
    int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply) override;
    void AddSession(PlatformSession* session) override;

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
    std::map<QString, Handler> m_calls;
    QList<QPointer<PlatformSession>> m_sessions;
};
