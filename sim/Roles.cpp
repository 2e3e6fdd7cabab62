// The roles the simulator knows; a new role adds one line here.
#include "Role.h"

#include "alarmbox/AlarmBoxRole.h"
#include "alarmclient/AlarmClientRole.h"
#include "forwarding/ForwardingServerRole.h"
#include "keyboard/MonitoringMatrixRole.h"
#include "keyboard/SenderRoles.h"
#include "localplatform/LocalPlatformServiceRole.h"
#include "localplatform/NetworkCamerasRole.h"
#include "mebell/MebellRole.h"
#include "mingsoft/MingSoftRole.h"
#include "outsidewall/OutsideWallRole.h"
#include "platformserver/PlatformRole.h"
#include "presence/PresenceRole.h"
#include "plugin/MatrixSwitcherRole.h"
#include "plugin/ScreenWallRole.h"
#include "processor/ProcessorRole.h"

#include <functional>

namespace {

// A name and the function that builds its role, so that listing the names constructs no role.
struct RoleEntry {
    const char* name;
    std::function<std::unique_ptr<Role>()> make;
};

// The order here is the order RoleNames reports. A name must not start with "processor:", as
// MakeRole takes such names before it looks in this table.
const RoleEntry kRoles[] = {
    {"processor", [] { return std::make_unique<ProcessorRole>(); }},
    {"platform", [] { return std::make_unique<PlatformRole>(); }},
    {"keyboard", [] { return std::make_unique<KeyboardRole>(); }},
    {"monitoringMatrix", [] { return std::make_unique<MonitoringMatrixRole>(); }},
    {"peerStation", [] { return std::make_unique<PeerStationRole>(); }},
    {"matrixSwitcher", [] { return std::make_unique<MatrixSwitcherRole>(); }},
    {"screenWall", [] { return std::make_unique<ScreenWallRole>(); }},
    {"mingsoft", [] { return std::make_unique<MingSoftRole>(); }},
    {"mebell", [] { return std::make_unique<MebellRole>(); }},
    {"localPlatformService", [] { return std::make_unique<LocalPlatformServiceRole>(); }},
    {"networkCameras", [] { return std::make_unique<NetworkCamerasRole>(); }},
    {"presence", [] { return std::make_unique<PresenceRole>(); }},
    {"alarmbox", [] { return std::make_unique<AlarmBoxRole>(); }},
    {"alarmClient", [] { return std::make_unique<AlarmClientRole>(); }},
    {"forwardingServer", [] { return std::make_unique<ForwardingServerRole>(); }},
    {"outsideWall", [] { return std::make_unique<OutsideWallRole>(); }},
};

}  // namespace

std::unique_ptr<Role> MakeRole(const QString& name)
{
    // Further processors of a scenario ("processor:sdi"), each a device of its own.
    static const QString kFurtherProcessor = QStringLiteral("processor:");
    // "processor:sdi" makes a processor that is given the whole name, prefix included. A bare
    // "processor:" fails the size test, matches no entry below and ends as null, while plain
    // "processor" comes from the table.
    if (name.startsWith(kFurtherProcessor) && name.size() > kFurtherProcessor.size())
        return std::make_unique<ProcessorRole>(name);
    // Names are compared exactly, case included: "alarmbox" finds its role and "alarmBox" does
    // not. Each call builds a new role, which the caller owns.
    for (const RoleEntry& r : kRoles)
        if (name == QLatin1String(r.name))
            return r.make();
    // An unknown name is no error here; the caller has to test for null.
    return nullptr;
}

// Lists the table only: further processors have names made up by the scenario, so they cannot
// appear here.
QStringList RoleNames()
{
    QStringList names;
    for (const RoleEntry& r : kRoles)
        names << QLatin1String(r.name);
    return names;
}
