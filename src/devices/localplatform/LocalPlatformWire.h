#pragma once
// The wire protocol between the local platform service's library and the service
// (docs/local-platform-protocol.md): the platform protocol's framing and login, these calls, and
// the reader of the device tree.

#include "devices/localplatform/LocalPlatformServices.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace localplatform::wire {

inline constexpr const char* kLogout = "localplatformservice_logout";
inline constexpr const char* kDevList = "localplatformservice_devlist";
inline constexpr const char* kStartService = "localplatformservice_startService";
inline constexpr const char* kStopService = "localplatformservice_stopService";
inline constexpr const char* kRestartService = "localplatformservice_restartService";
inline constexpr const char* kGetServiceConfig = "localplatformservice_getServiceConfig";
inline constexpr const char* kSetServiceConfig = "localplatformservice_setServiceConfig";
// Every call name, the login exchange's first.
QStringList CallNames();

// The forwarding settings as the get answer and the set request carry them.
struct ServiceConfig {
    QString forwardIp;
    int forwardPort = 0;
    QString user;
    QString password;
    int enable = 0;
};
QJsonObject ConfigFields(const ServiceConfig& config);
// False when a field is missing or of the wrong type (*config untouched).
bool ReadConfig(const QJsonObject& object, ServiceConfig* config);

// A tree deeper than this, or with more groups and devices together, is refused whole: no
// service has one, and a damaged or hostile answer must not exhaust the stack or the memory.
constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 65536;

// The answer of the device-list call: "tree" holds the root group with its "groups" and
// "devices" nested. False when it is no tree within the limits (*root untouched).
bool ReadTree(const QJsonObject& answer, LOCALPLATFORM_SDK::_plant_group* root);

}  // namespace localplatform::wire
