/*
 * Plays a set of network cameras, each found by its own loopback address. Load checks the whole
 * scenario section and swaps the camera list in at once. A connection reaches NewLineSession,
 * which ties its session to a CameraServer holding just the address, and that server passes each
 * call back to the role's Accounts and Handle. Handle checks the account and its rights, then
 * changes the camera's open handles and its records. State and Control show the same records
 * through CameraState.
 */
#include "localplatform/NetworkCamerasRole.h"

#include "ScenarioReader.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/devnet/DevNetSDK.h"
#include "platformserver/PlatformSession.h"

#include <QHostAddress>
#include <QSet>

using namespace ClientSDK;
namespace sdkwire = clientsdk::wire;
namespace devnetwire = devnet::wire;

namespace {

// The server of one camera's sessions: the camera is looked up by its address at every call.
class CameraServer : public LoginServer {
public:
    // Holds the address and no Camera pointer, because Load replaces the camera list while
    // sessions may still be running; a call after that finds the new camera or none.
    CameraServer(NetworkCamerasRole& role, const QString& address) : m_role(role), m_address(address) {}
    QStringList CallNames() const override { return m_role.CallNames(); }
    const AccountBook& Accounts() const override { return m_role.Accounts(m_address); }
    int Handle(const QString& user, const QString& call, const QJsonObject& request, QJsonObject* reply) override
    {
        return m_role.Handle(m_address, user, call, request, reply);
    }
    void AddSession(PlatformSession*) override {}

private:
    NetworkCamerasRole& m_role;
    const QString m_address;
};

bool ReadCamera(ScenarioReader& in, const QStringList& calls, NetworkCamerasRole::Camera* camera)
{
    // Refuses any other key, so a misspelt one in the scenario is reported and not silently
    // ignored.
    in.OnlyKeys({"address", "port", "iterations", "accounts", "channels"});
    in.Text("address", &camera->address, true);
    const QHostAddress address(camera->address);
    // Looked at only while nothing has failed, so an address that could not be read is not
    // reported a second time as a wrong one.
    if (in.Ok() && (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback()))
        return in.Fail(in.Path("address"), QStringLiteral("expected a loopback IPv4 address (127.x.y.z)"));
    in.Int("port", &camera->port);
    if (in.Ok() && (camera->port < 0 || camera->port > 65535))
        return in.Fail(in.Path("port"), QStringLiteral("expected 0..65535"));
    camera->accounts.Read(in, calls);
    // Channel 1 stands when the scenario gives no list, as a missing array leaves the variable as
    // it was.
    QJsonArray channels{1};
    in.Array("channels", &channels);
    for (const QJsonValue& v : channels) {
        // JSON numbers are doubles, so a whole number is one that survives the cast: 2.0 equals 2
        // and passes, 2.5 becomes 2 and is refused.
        if (!v.isDouble() || v.toDouble() != static_cast<int>(v.toDouble()))
            return in.Fail(in.Path("channels"), QStringLiteral("expected channel numbers"));
        camera->channels.append(static_cast<int>(v.toDouble()));
    }
    return in.Ok();
}

}  // namespace

bool NetworkCamerasRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"cameras"});
    QJsonArray cameras;
    in.Array("cameras", &cameras, true);
    // Cameras gather here and not in m_cameras, so a section that fails halfway leaves the running
    // cameras untouched.
    QList<Camera> read;
    QSet<QString> addresses;
    for (qsizetype i = 0; i < cameras.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(cameras, "cameras", i);
        Camera camera;
        if (!ReadCamera(item, CallNames(), &camera))
            break;
        // Addresses must be unique, since Find and Accounts stop at the first camera that matches
        // and a second one could not be reached.
        if (addresses.contains(camera.address)) {
            item.Fail(item.Path("address"), QStringLiteral("%1 is listed twice").arg(camera.address));
            break;
        }
        addresses.insert(camera.address);
        read.append(camera);
    }
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // The open handles, the last handle and the records live in Camera, so a load starts them all
    // afresh and the next device login gets handle 1 again.
    m_cameras = read;
    return true;
}

// Open handles are not listed, but follow from the two records: logins 1 and 2 with logout 1 leave
// handle 2 open.
QJsonObject NetworkCamerasRole::CameraState(const Camera& c)
{
    QJsonArray channels;
    for (int channel : c.channels)
        channels.append(channel);
    return QJsonObject{{QStringLiteral("address"), c.address}, {QStringLiteral("port"), c.port},
                       {QStringLiteral("iterations"), c.accounts.Iterations()},
                       {QStringLiteral("accounts"), c.accounts.Json()}, {QStringLiteral("channels"), channels},
                       {QStringLiteral("logins"), c.logins},     {QStringLiteral("logouts"), c.logouts},
                       {QStringLiteral("ptz"), c.ptz}};
}

QJsonObject NetworkCamerasRole::State() const
{
    QJsonArray cameras;
    for (const Camera& c : m_cameras)
        cameras.append(CameraState(c));
    return QJsonObject{{QStringLiteral("cameras"), cameras}};
}

Session* NetworkCamerasRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // The role's own port greets nobody: only a camera's address is a camera.
    return NewLineSession(QString(), link, faults, parent);
}

Session* NetworkCamerasRole::NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
{
    // One server per line, made at its first session and shared by later ones. Sessions are given
    // it by reference, and neither the map nor the unique_ptr moves it when other lines are added.
    std::unique_ptr<LoginServer>& server = m_servers[line];
    if (!server)
        server = std::make_unique<CameraServer>(*this, line);
    return new PlatformSession(*server, link, faults, parent);
}

QList<Role::AddressLine> NetworkCamerasRole::AddressLines() const
{
    QList<AddressLine> lines;
    // Each line is named by the camera's address, because NewLineSession takes the line's name as
    // the address to look up.
    for (const Camera& c : m_cameras)
        lines.append({c.address, QHostAddress(c.address), static_cast<quint16>(c.port)});
    return lines;
}

// Also the list ReadCamera hands to the account reader, so a new call has to be added here as well
// as in Handle.
QStringList NetworkCamerasRole::CallNames() const
{
    return {QLatin1String(sdkwire::kLogin), QLatin1String(sdkwire::kLoginProof), QLatin1String(sdkwire::kLogout),
            QLatin1String(devnetwire::kLogin),    QLatin1String(devnetwire::kLogout),         QLatin1String(devnetwire::kPtz)};
}

// The pointer leads into m_cameras and holds until the next Load, so use it within one call and do
// not store it.
NetworkCamerasRole::Camera* NetworkCamerasRole::Find(const QString& address)
{
    for (Camera& c : m_cameras)
        if (c.address == address)
            return &c;
    return nullptr;
}

const AccountBook& NetworkCamerasRole::Accounts(const QString& address) const
{
    // Static because the method returns a reference, which must stay valid after the call when no
    // camera has the address.
    static const AccountBook kNobody;
    for (const Camera& c : m_cameras)
        if (c.address == address)
            return c.accounts;
    return kNobody;
}

int NetworkCamerasRole::Handle(const QString& address, const QString& user, const QString& call,
                               const QJsonObject& request, QJsonObject* reply)
{
    Camera* camera = Find(address);
    const LoginAccount* account = camera ? camera->accounts.Find(user) : nullptr;
    if (!account)
        return CLIENT_NOT_LOGGED_IN;
    // A right is the name of a call, and "*" stands for all of them.
    if (!account->rights.contains(QStringLiteral("*")) && !account->rights.contains(call))
        return CLIENT_NO_RIGHT;

    if (call == QLatin1String(devnetwire::kLogin)) {
        int acceptMode = 0;
        if (!sdkwire::ReadInt(request, "acceptMode", &acceptMode))
            return CLIENT_BAD_MESSAGE;
        // Counts up from 1 and is not lowered by a logout, so a handle is not given out twice
        // between two loads.
        const int handle = ++camera->lastHandle;
        camera->open.insert(handle);
        camera->logins.append(QJsonObject{{QStringLiteral("handle"), handle},
                                          {QStringLiteral("user"), user},
                                          {QStringLiteral("acceptMode"), acceptMode}});
        reply->insert(QStringLiteral("handle"), handle);
        return CLIENT_SUCCESS;
    }
    int handle = 0;
    if (!sdkwire::ReadInt(request, "handle", &handle))
        return CLIENT_BAD_MESSAGE;
    if (call == QLatin1String(devnetwire::kLogout)) {
        // erase returns 0 for a handle that is not open, so a second logout of the same handle is
        // refused and leaves no record.
        if (!camera->open.erase(handle))
            return CLIENT_NOT_LOGGED_IN;
        camera->logouts.append(handle);
        return CLIENT_SUCCESS;
    }
    // A PTZ command: recorded as it came, then checked.
    int values[5] = {};
    // The order fixes the places in values: the channel must stay first, as the last check reads
    // values[0].
    const char* const keys[5] = {"channel", "command", "speed", "param", "stop"};
    QJsonObject record{{QStringLiteral("handle"), handle}};
    for (int i = 0; i < 5; ++i) {
        // A missing or unreadable field ends the call before anything is recorded.
        if (!sdkwire::ReadInt(request, keys[i], &values[i]))
            return CLIENT_BAD_MESSAGE;
        record.insert(QLatin1String(keys[i]), values[i]);
    }
    // Stands before the checks so that refused commands show up too: with channels [1], a command
    // for channel 2 on an open handle is recorded and answered with CLIENT_BAD_ARGUMENT.
    camera->ptz.append(record);
    if (!camera->open.count(handle))
        return CLIENT_NOT_LOGGED_IN;
    return camera->channels.contains(values[0]) ? CLIENT_SUCCESS : CLIENT_BAD_ARGUMENT;
}

bool NetworkCamerasRole::Control(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != QLatin1String("networkcamera"))
        return false;
    // A wrong word count and an unknown address both leave this null and get the usage reply; the
    // method still returns true, as the command word was its own.
    const Camera* camera = words.size() == 2 ? Find(words[1]) : nullptr;
    if (camera)
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("camera"), CameraState(*camera)}};
    else
        *reply = QJsonObject{{QStringLiteral("ok"), false},
                             {QStringLiteral("error"), QStringLiteral("usage: networkcamera ADDRESS (a camera's address)")}};
    return true;
}
