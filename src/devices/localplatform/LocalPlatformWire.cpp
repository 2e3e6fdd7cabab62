/*
 * Turns the service's JSON answers into the library's records, and the forwarding settings into
 * request fields. ReadTree starts ReadGroup at the root; that reads the devices through ReadDevice
 * and calls itself for each subgroup, with one node count shared by the whole descent. Reading
 * stops at the first bad field. ReadTree and ReadConfig fill a local object and move it out only
 * when it is complete, so a refused answer leaves the caller's object alone.
 */
#include "devices/localplatform/LocalPlatformWire.h"

#include "devices/clientsdk/ClientSdkWire.h"
#include "platform/CodePage.h"

#include <QJsonArray>

#include <algorithm>

namespace sdkwire = clientsdk::wire;
using LOCALPLATFORM_SDK::_plant_device;
using LOCALPLATFORM_SDK::_plant_group;

namespace localplatform::wire {

namespace {

// An optional field: absent leaves *out as it is, present must be of the right type. The wire
// speaks UTF-8, the library's records the ANSI code page.
bool OptionalText(const QJsonObject& o, const char* key, std::string* out)
{
    if (!o.contains(QLatin1String(key)))
        return true;
    QString text;
    if (!sdkwire::ReadText(o, key, &text))
        return false;
    *out = platform::ToAnsi(text);
    return true;
}

bool OptionalInt(const QJsonObject& o, const char* key, int* out)
{
    // An absent key ends the test with true before ReadInt is reached, so the default in *out
    // stands.
    return !o.contains(QLatin1String(key)) || sdkwire::ReadInt(o, key, out);
}

bool OptionalArray(const QJsonObject& o, const char* key, QJsonArray* out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key gives an undefined value, which is accepted. An explicit JSON null is not
    // undefined and fails the array test below.
    if (v.isUndefined())
        return true;
    if (!v.isArray())
        return false;
    *out = v.toArray();
    return true;
}

// Only the id is required, as it becomes the key in the group's map. strGuid, nAcceptMode, strUser
// and strPassword are not read and keep their defaults.
bool ReadDevice(const QJsonObject& o, _plant_device* d)
{
    return sdkwire::ReadInt(o, "id", &d->nCameraId) && OptionalText(o, "name", &d->strName) &&
           OptionalText(o, "url", &d->strUrl) && OptionalText(o, "subUrl", &d->strSubUrl) &&
           OptionalText(o, "ip", &d->strIp) && OptionalText(o, "port", &d->strPort) &&
           OptionalInt(o, "channel", &d->nChannel) && OptionalInt(o, "ptz", &d->nPtz) &&
           OptionalInt(o, "status", &d->nStatus);
}

// Fills *g as it goes, so after false it may be half filled; the callers then discard it.
bool ReadGroup(const QJsonObject& o, _plant_group* g, int depth, int* nodes)
{
    // The root has depth 0, so 64 levels below it are accepted. The test comes before any reading,
    // which bounds the recursion.
    if (depth > kMaxDepth)
        return false;
    QJsonArray groups, devices;
    if (!sdkwire::ReadInt(o, "id", &g->id) || !OptionalText(o, "name", &g->name) ||
        !OptionalArray(o, "groups", &groups) || !OptionalArray(o, "devices", &devices))
        return false;
    *nodes += static_cast<int>(std::min<qsizetype>(groups.size() + devices.size(), kMaxNodes + 1));
    // Children are counted before any record is built for them. The sum cannot overflow: at most
    // 65536 is carried in and one step adds at most 65537, giving 131073. The root itself is not
    // counted.
    if (*nodes > kMaxNodes)
        return false;
    for (const QJsonValue& v : devices) {
        _plant_device device;
        if (!v.isObject() || !ReadDevice(v.toObject(), &device))
            return false;
        // If an id occurs twice in one group, the later device replaces the earlier, though both
        // were counted.
        g->devices[device.nCameraId] = std::move(device);
    }
    for (const QJsonValue& v : groups) {
        _plant_group child;
        if (!v.isObject() || !ReadGroup(v.toObject(), &child, depth + 1, nodes))
            return false;
        g->children.push_back(std::move(child));
    }
    return true;
}

}  // namespace

// The unqualified kLogout is this protocol's own call; the one from sdkwire is a separate entry.
QStringList CallNames()
{
    return {QLatin1String(sdkwire::kLogin),      QLatin1String(sdkwire::kLoginProof),
            QLatin1String(sdkwire::kLogout),     QLatin1String(kLogout),
            QLatin1String(kDevList),             QLatin1String(kStartService),
            QLatin1String(kStopService),         QLatin1String(kRestartService),
            QLatin1String(kGetServiceConfig),    QLatin1String(kSetServiceConfig)};
}

// The keys must stay the same as those ReadConfig reads.
QJsonObject ConfigFields(const ServiceConfig& config)
{
    return QJsonObject{{QStringLiteral("forwardIp"), config.forwardIp},
                       {QStringLiteral("forwardPort"), config.forwardPort},
                       {QStringLiteral("user"), config.user},
                       {QStringLiteral("password"), config.password},
                       {QStringLiteral("enable"), config.enable}};
}

// Unlike the tree's fields, all five are required.
bool ReadConfig(const QJsonObject& object, ServiceConfig* config)
{
    ServiceConfig read;
    if (!sdkwire::ReadText(object, "forwardIp", &read.forwardIp) ||
        !sdkwire::ReadInt(object, "forwardPort", &read.forwardPort) || !sdkwire::ReadText(object, "user", &read.user) ||
        !sdkwire::ReadText(object, "password", &read.password) || !sdkwire::ReadInt(object, "enable", &read.enable))
        return false;
    *config = std::move(read);
    return true;
}

bool ReadTree(const QJsonObject& answer, _plant_group* root)
{
    // A missing "tree" gives an undefined value, which the object test refuses.
    const QJsonValue tree = answer.value(QStringLiteral("tree"));
    _plant_group read;
    int nodes = 0;
    if (!tree.isObject() || !ReadGroup(tree.toObject(), &read, 0, &nodes))
        return false;
    *root = std::move(read);
    return true;
}

}  // namespace localplatform::wire
