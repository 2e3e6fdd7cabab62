/*
 * Plays a camera and monitor matrix whose state lives in one World value. The session has Cut
 * split the incoming bytes into frames and passes each one to Answer, which decodes it and gives
 * the command to Apply. Apply changes the World directly, except for the key presses of protocol
 * 3, which go to PressKey and build up a command over several frames. Whatever is not taken only
 * raises the refused count, since Answer returns no bytes. Load must succeed before the scenario's
 * values count, and it replaces the whole World.
 */
#include "keyboard/MonitoringMatrixRole.h"

#include "ScenarioReader.h"
#include "UdpEndpoint.h"
#include "keyboard/KeyboardFrames.h"

#include <QJsonArray>

#include <limits>

namespace {

using Kind = MonitoringCommand::Kind;

constexpr int kPasswordBytes = 6;
// The keys of the keypad's entries (the digit and function keys are in MonitoringFrames).
constexpr int kMonitorKey = 61;
constexpr int kCameraKey = 73;
// Opens an entry for command 17; kValue15Key pressed straight after it turns the entry into one
// for command 15.
constexpr int kValueKey = 74;
constexpr int kValue15Key = 15;
constexpr int kEnterKey = 76;
constexpr int kLoginKey = 47;

}  // namespace

bool MonitoringMatrixRole::Load(const QJsonObject& section, QString* error)
{
    // Everything is read into a local World, so a section that fails leaves the running matrix as
    // it was.
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"protocol", "user", "password", "udp", "monitors"});
    World world;
    QString password;
    in.Int("protocol", &world.protocol, true);
    in.Int("user", &world.user);
    in.Text("password", &password);
    ReadUdpEndpoint(in, false, &world.udp, &world.hasUdp);
    // The range checks run only while the reader has met no problem, so they judge values that
    // were read properly.
    if (in.Ok() && (world.protocol < 1 || world.protocol > 3))
        in.Fail(in.Path("protocol"), QStringLiteral("expected 1, 2 or 3"));
    if (in.Ok() && (world.user < 0 || world.user > 255))
        in.Fail(in.Path("user"), QStringLiteral("expected 0..255"));
    // The login carries the low byte of each of the first six characters, zeros after a
    // shorter password.
    for (int i = 0; i < kPasswordBytes; ++i)
        world.password.append(i < password.size() ? static_cast<char>(password.at(i).unicode() & 0xFF) : '\0');
    QJsonArray monitors;
    in.Array("monitors", &monitors);
    for (qsizetype i = 0; i < monitors.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(monitors, "monitors", i);
        item.OnlyKeys({"monitor", "camera"});
        int monitor = 0, camera = 0;
        item.Int("monitor", &monitor, true);
        item.Int("camera", &camera, true);
        // Checked before the assignment below, because the map would silently keep just the last
        // camera of a monitor listed twice.
        if (item.Ok() && world.monitors.count(monitor))
            item.Fail(item.Path("monitor"), QStringLiteral("monitor %1 is listed twice").arg(monitor));
        world.monitors[monitor] = camera;
    }
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    // Besides the scenario's values this resets what the sessions built up: login, cameras,
    // control frames, keypad and refused count all start afresh.
    m_world = world;
    return true;
}

bool MonitoringMatrixRole::Udp(UdpEndpoint* endpoint) const
{
    // Without a "udp" object the caller's endpoint stays untouched and false is returned.
    if (m_world.hasUdp)
        *endpoint = m_world.udp;
    return m_world.hasUdp;
}

QJsonObject MonitoringMatrixRole::State() const
{
    QJsonArray monitors;
    // The maps are sorted by number, so monitors and cameras are listed in the same order however
    // the commands came in.
    for (const auto& [monitor, camera] : m_world.monitors)
        monitors.append(QJsonObject{{QStringLiteral("monitor"), monitor}, {QStringLiteral("camera"), camera}});
    QJsonArray cameras;
    for (const auto& [number, camera] : m_world.cameras) {
        QJsonObject o{{QStringLiteral("camera"), number}, {QStringLiteral("moving"), camera.moving}};
        // A stopped camera's record still holds its last command and speed; they are shown only
        // while they apply.
        if (camera.moving) {
            o.insert(QStringLiteral("command"), camera.command);
            o.insert(QStringLiteral("speed"), camera.speed);
        }
        // The key carries the command number, so command 15 with value 3 shows as "value15": 3.
        for (const auto& [command, value] : camera.values)
            o.insert(QStringLiteral("value%1").arg(command), value);
        cameras.append(o);
    }
    QJsonArray controls;
    for (const auto& [command, value] : m_world.controls)
        controls.append(QJsonArray{command, value});
    // The password is not shown: the state is printed and logged by the tests.
    QJsonObject state{{QStringLiteral("protocol"), m_world.protocol}, {QStringLiteral("user"), m_world.user},
                      {QStringLiteral("loggedIn"), m_world.loggedIn}, {QStringLiteral("monitors"), monitors},
                      {QStringLiteral("cameras"), cameras},       {QStringLiteral("controls"), controls},
                      {QStringLiteral("refused"), m_world.refused}};
    // Only the protocol 3 keypad has a selection; -1 stands for a monitor or camera not picked
    // yet.
    if (m_world.protocol == 3)
        state.insert(QStringLiteral("selected"), QJsonObject{{QStringLiteral("monitor"), m_world.keypad.monitor},
                                                             {QStringLiteral("camera"), m_world.keypad.camera}});
    if (m_world.hasUdp)
        state.insert(QStringLiteral("udp"), UdpEndpointJson(m_world.udp));
    return state;
}

Session* MonitoringMatrixRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProtocolSession(*this, link, faults, parent);
}

QStringList MonitoringMatrixRole::CallNames() const
{
    return {QStringLiteral("MatrixSwitch"), QStringLiteral("MatrixCamera"), QStringLiteral("MatrixControl"),
            QStringLiteral("MatrixLogin"),  QStringLiteral("MatrixLogout"), QStringLiteral("MatrixKey")};
}

Session::CutResult MonitoringMatrixRole::Cut(const QByteArray& bytes)
{
    // The protocol is looked up for each cut, so after a reload the next bytes are read under the
    // new one.
    return CutMonitoringFrame(m_world.protocol, bytes);
}

qsizetype MonitoringMatrixRole::MaxRequest() const
{
    return kMaxKeyboardFrame;
}

QByteArray MonitoringMatrixRole::Answer(const SimRequest& request, AnswerMode mode)
{
    // The order of the tests matters: in Refuse mode the frame is neither decoded nor applied, and
    // Apply sees only commands that decoded. Each refused frame counts once, whichever test
    // stopped it.
    MonitoringCommand command;
    if (mode == AnswerMode::Refuse || !DecodeMonitoringFrame(m_world.protocol, request.body, &command) ||
        !Apply(command))
        ++m_world.refused;
    return {};
}

bool MonitoringMatrixRole::Apply(const MonitoringCommand& c)
{
    // Under protocol 2 everything but a login is refused until one succeeds, a logout included.
    // Protocols 1 and 3 have no such gate.
    if (m_world.protocol == 2 && !m_world.loggedIn && c.kind != Kind::Login)
        return false;
    switch (c.kind) {
    case Kind::Login:
        // Protocol 3 logins carry no credentials, so only protocol 2 compares them. A wrong login
        // changes nothing: a matrix already logged in stays so.
        if (m_world.protocol == 2 && (c.user != m_world.user || c.password != m_world.password))
            return false;
        m_world.loggedIn = true;
        return true;
    case Kind::Logout:
        m_world.loggedIn = false;
        return true;
    case Kind::Switch:
        // A monitor the scenario did not list is added here; the same goes for cameras in the
        // cases below.
        m_world.monitors[c.monitor] = c.camera;
        return true;
    case Kind::Motion: {
        Camera& camera = m_world.cameras[c.camera];
        camera.moving = true;
        camera.command = c.command;
        camera.speed = c.speed;
        return true;
    }
    case Kind::Stop:
        m_world.cameras[c.camera].moving = false;
        return true;
    case Kind::Value:
        m_world.cameras[c.camera].values[c.command] = c.value;
        return true;
    case Kind::Control:
        // Control frames are kept as a list, not a map, so repeats and their order stay visible in
        // State.
        m_world.controls.append({c.command, c.value});
        return true;
    case Kind::Key:
        return PressKey(c.key, c.value);
    }
    return false;
}

// Takes one key event. A function key moves the picked camera until its release; the other keys
// build an entry that begins with a monitor, camera or value key, gathers digits and ends with
// enter. For example 61, digit 2, 76, then 73, digit 5, 76 shows camera 5 on monitor 2.
bool MonitoringMatrixRole::PressKey(int key, int value)
{
    using Entry = Keypad::Entry;
    Keypad& k = m_world.keypad;
    const int function = FunctionKeyCommand(key);
    // Handled before the check for value 1 below, so releasing any key is accepted, even when it
    // has no effect.
    if (value == 0) {
        // Releases matter only for the function key held: its camera stops.
        if (function >= 0 && key == k.heldKey) {
            m_world.cameras[k.camera].moving = false;
            k.heldKey = -1;
        }
        return true;
    }
    if (function >= 0) {
        // Needs a camera picked earlier; the test is for below zero because camera 0 is a valid
        // pick.
        if (k.camera < 0)
            return false;
        Camera& camera = m_world.cameras[k.camera];
        camera.moving = true;
        camera.command = function;
        camera.speed = value;
        // Only the latest function key is remembered. If a second one is pressed while the first
        // is down, releasing the first does nothing and releasing the second stops the camera.
        k.heldKey = key;
        return true;
    }
    // Every other key is pressed with 1.
    if (value != 1)
        return false;
    // Starts an entry with no digits, or drops the current one when given None. It returns true so
    // that a case can return it as its result.
    const auto begin = [&k](Entry entry) {
        k.entry = entry;
        k.number = -1;
        return true;
    };
    const int digit = DigitOfKey(key);
    switch (key) {
    case kMonitorKey:
        return begin(Entry::Monitor);
    case kCameraKey:
        return begin(Entry::Camera);
    case kValueKey:
        return begin(Entry::Value17);
    case kValue15Key:
        // Taken only between kValueKey and the first digit: 74, 15, digits, 76 sets the value of
        // command 15, while 74, digits, 76 sets that of command 17.
        return k.entry == Entry::Value17 && k.number < 0 && begin(Entry::Value15);
    case kLoginKey:
        return true;
    case kEnterKey: {
        // Entry and number are copied first because begin wipes both. Enter thus closes the entry
        // even when it is refused, and the next one starts clean.
        const Entry entry = k.entry;
        // The cast loses nothing, since the digit step below drops any number above the int range.
        const int number = static_cast<int>(k.number);
        begin(Entry::None);
        if (entry == Entry::None || number < 0)
            return false;
        if (entry == Entry::Monitor) {
            // Picking a monitor shows nothing yet; it only says where the next camera called will
            // appear.
            k.monitor = number;
            return true;
        }
        if (entry == Entry::Camera) {
            // Calling a camera puts it on the monitor picked before, as on the matrix's own keypad.
            k.camera = number;
            if (k.monitor >= 0)
                m_world.monitors[k.monitor] = number;
            return true;
        }
        // A value belongs to the picked camera, so without one the entry is refused.
        if (k.camera < 0)
            return false;
        m_world.cameras[k.camera].values[entry == Entry::Value15 ? 15 : 17] = number;
        return true;
    }
    default:
        break;
    }
    if (digit < 0 || k.entry == Entry::None)
        return false;
    // The first digit finds -1, which qMax lifts to 0: digits 4 and 2 give 0 * 10 + 4 = 4, then
    // 42.
    k.number = qMax<qint64>(k.number, 0) * 10 + digit;
    // The 64-bit number has room for one digit past the int range, so the test comes after the
    // sum: 2147483647 is kept, and a further digit drops the entry and refuses the key.
    if (k.number > std::numeric_limits<int>::max())
        return !begin(Entry::None);
    return true;
}
