/*
 * Plays a local platform service that holds accounts, a configuration, a running flag and a device
 * tree. Load fills these from the scenario, and Handle carries out one named call for a user after
 * checking the account and its rights. State shows the result along with counts of starts, stops
 * and restarts and a list of the configurations set, so a test can see which calls arrived.
 * Control can arm a single device list reply with a very deep tree, which the next fetch uses up.
 */
#include "localplatform/LocalPlatformServiceRole.h"

#include "ScenarioReader.h"
#include "devices/clientsdk/ClientSDK.h"
#include "platformserver/PlatformSession.h"

using namespace ClientSDK;
namespace lpwire = localplatform::wire;

namespace {

// State and the reply to the get call both use this, so they show the same fields.
QJsonObject ConfigState(const lpwire::ServiceConfig& c)
{
    return lpwire::ConfigFields(c);
}

// A chain of groups that many levels deep below the root, one device at the bottom.
QJsonObject DeepTree(int levels)
{
    // Built from the inside out: the innermost group gets the device, and each pass wraps the
    // result in one more group. With 3 levels the ids from the root down are -1, 1, 2, 3, so three
    // groups lie below the root.
    QJsonObject group{{QStringLiteral("id"), levels},
                      {QStringLiteral("name"), QStringLiteral("deep")},
                      {QStringLiteral("devices"), QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}}}};
    for (int level = levels - 1; level >= 0; --level)
        group = QJsonObject{{QStringLiteral("id"), level == 0 ? -1 : level},
                            {QStringLiteral("name"), QStringLiteral("deep")},
                            {QStringLiteral("groups"), QJsonArray{group}}};
    return group;
}

}  // namespace

bool LocalPlatformServiceRole::Load(const QJsonObject& section, QString* error)
{
    // A local World takes the values, so a scenario with a problem leaves the service as it was.
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"iterations", "accounts", "config", "running", "tree"});
    World world;
    world.accounts.Read(in, CallNames());
    QJsonObject config;
    // The nested reader runs only when the section has a "config"; otherwise the configuration
    // keeps its defaults.
    if (in.Object("config", &config) && in.Has("config")) {
        ScenarioReader c = in.Nested("config", config);
        c.OnlyKeys({"forwardIp", "forwardPort", "user", "password", "enable"});
        c.Text("forwardIp", &world.config.forwardIp);
        c.Int("forwardPort", &world.config.forwardPort);
        c.Text("user", &world.config.user);
        c.Text("password", &world.config.password);
        c.Int("enable", &world.config.enable);
    }
    in.Int("running", &world.running);
    if (in.Ok() && world.running != 0 && world.running != 1)
        in.Fail(in.Path("running"), QStringLiteral("expected 0 or 1"));
    // The default is a bare root with id -1, without groups or devices.
    QJsonObject tree{{QStringLiteral("id"), -1}, {QStringLiteral("name"), QStringLiteral("LocalPlatform")}};
    if (in.Object("tree", &tree) && in.Has("tree")) {
        // The library's own reader judges the tree, so the scenario holds only what it can read.
        LOCALPLATFORM_SDK::_plant_group read;
        // The tree is wrapped under "tree" just as Handle sends it in the device list reply. Only
        // the verdict counts: the parsed group is thrown away and the JSON itself is kept.
        if (!lpwire::ReadTree(QJsonObject{{QStringLiteral("tree"), tree}}, &read))
            in.Fail(in.Path("tree"),
                    QStringLiteral("expected a group {\"id\", \"name\", \"groups\", \"devices\"} of at most %1 levels "
                                   "and %2 groups and devices")
                        .arg(lpwire::kMaxDepth)
                        .arg(lpwire::kMaxNodes));
    }
    world.tree = tree;
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // The counters, the list of sets and an armed deep fetch lie outside World, so they carry over
    // from one load to the next.
    m_world = world;
    return true;
}

QJsonObject LocalPlatformServiceRole::State() const
{
    // "running" tells the present state, while the counters tell how often each call came; a
    // restart raises only its own counter, not starts or stops.
    return QJsonObject{{QStringLiteral("iterations"), m_world.accounts.Iterations()},
                       {QStringLiteral("accounts"), m_world.accounts.Json()},
                       {QStringLiteral("config"), ConfigState(m_world.config)},
                       {QStringLiteral("running"), m_world.running},
                       {QStringLiteral("starts"), m_starts},
                       {QStringLiteral("stops"), m_stops},
                       {QStringLiteral("restarts"), m_restarts},
                       {QStringLiteral("sets"), m_sets},
                       {QStringLiteral("tree"), m_world.tree}};
}

Session* LocalPlatformServiceRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new PlatformSession(*this, link, faults, parent);
}

QStringList LocalPlatformServiceRole::CallNames() const
{
    return lpwire::CallNames();
}

int LocalPlatformServiceRole::Handle(const QString& user, const QString& call, const QJsonObject& request,
                                     QJsonObject* reply)
{
    // The account is looked up on every call, so after a reload a user who is no longer listed
    // gets CLIENT_NOT_LOGGED_IN on the next one.
    const LoginAccount* account = m_world.accounts.Find(user);
    if (!account)
        return CLIENT_NOT_LOGGED_IN;
    // A right is the name of a call, and "*" grants them all. The test comes before any change, so
    // a refused call leaves no trace in the counters.
    if (!account->rights.contains(QStringLiteral("*")) && !account->rights.contains(call))
        return CLIENT_NO_RIGHT;

    if (call == QLatin1String(lpwire::kDevList)) {
        // A depth above 0 means a deep reply is armed. It is cleared once used, so the fetch after
        // it gets the scenario's tree again.
        if (m_deepFetch > 0) {
            reply->insert(QStringLiteral("tree"), DeepTree(m_deepFetch));
            m_deepFetch = 0;
        } else {
            reply->insert(QStringLiteral("tree"), m_world.tree);
        }
    } else if (call == QLatin1String(lpwire::kStartService)) {
        // Starting a service that already runs still succeeds and is counted; the same holds for
        // stopping one that is stopped.
        m_world.running = 1;
        ++m_starts;
    } else if (call == QLatin1String(lpwire::kStopService)) {
        m_world.running = 0;
        ++m_stops;
    } else if (call == QLatin1String(lpwire::kRestartService)) {
        m_world.running = 1;
        ++m_restarts;
    } else if (call == QLatin1String(lpwire::kGetServiceConfig)) {
        *reply = ConfigState(m_world.config);
    } else if (call == QLatin1String(lpwire::kSetServiceConfig)) {
        // Read into a local first, so a request that cannot be read changes neither the
        // configuration nor the list of sets.
        lpwire::ServiceConfig config;
        if (!lpwire::ReadConfig(request, &config))
            return CLIENT_BAD_MESSAGE;
        // Each accepted configuration is added in order of arrival, so State shows earlier ones as
        // well as the one in force.
        m_sets.append(QJsonArray{config.forwardIp, config.forwardPort, config.user, config.password, config.enable});
        m_world.config = config;
    }
    // The logout call needs nothing here: the library ends the link after it.
    return CLIENT_SUCCESS;
}

bool LocalPlatformServiceRole::Control(const QStringList& words, QJsonObject* reply)
{
    // False leaves the command to other roles; from here on the result is true, and wrong usage is
    // told in the reply.
    if (words.value(0) != QLatin1String("localplatform"))
        return false;
    // Starts as true because toInt sets it only when LEVELS is given; a word that is not a number
    // turns it false.
    bool ok = true;
    // Without LEVELS the depth is one more than kMaxDepth, the limit Load names for a scenario's
    // tree.
    const int levels = words.size() == 3 ? words[2].toInt(&ok) : lpwire::kMaxDepth + 1;
    // The lower bound of 1 is needed because a stored 0 means that nothing is armed. The upper one
    // limits the nesting DeepTree builds: 400 is taken, 401 gets the usage text.
    if (words.value(1) == QLatin1String("deep") && words.size() <= 3 && ok && levels >= 1 && levels <= 400) {
        // Arming again before a fetch replaces the depth; the replies do not queue up.
        m_deepFetch = levels;
        *reply = QJsonObject{{QStringLiteral("ok"), true}};
        return true;
    }
    *reply = QJsonObject{{QStringLiteral("ok"), false},
                         {QStringLiteral("error"), QStringLiteral("usage: localplatform deep [LEVELS]")}};
    return true;
}
