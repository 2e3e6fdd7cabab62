#pragma once
// The wire protocol between the MingSoft stand-in and the MingSoft server
// (docs/mingsoft-protocol.md): the platform protocol's framing and login, these calls, and the
// readers of the two forms of the resource tree.

#include "devices/mingsoft/MingSoftRes.h"

#include <QJsonObject>
#include <QStringList>

namespace mingsoft::wire {

inline constexpr const char* kGetRes = "GetMingSoftRes";
inline constexpr const char* kGetRes28 = "GetMingSoftRes2_8";
inline constexpr const char* kPtzEnable = "MingSoftPTZEnable";
inline constexpr const char* kPtzControl = "MingSoftPTZControl";
inline constexpr const char* kPtzStop = "MingSoftPTZStop";
// Every call name, the login exchange's first.
QStringList CallNames();

// The requests of the PTZ calls (texts in UTF-8, as the wire carries them).
QJsonObject PtzEnableRequest(const QString& camera, int id, int on, const QString& user, const QString& mac);
QJsonObject PtzControlRequest(const QString& camera, int id, const QString& command, int speed, const QString& user,
                              const QString& mac);
QJsonObject PtzStopRequest(const QString& camera, int id, const QString& command, const QString& user,
                           const QString& mac);

// A tree deeper than this, or with more groups and cameras together, is refused whole: no
// platform has one, and a damaged or hostile answer must not exhaust the stack or the memory.
constexpr int kMaxDepth = 64;
constexpr int kMaxNodes = 65536;

// The answer of GetMingSoftRes: "tree" holds the root group with its "groups" and "cameras"
// nested. False when it is no tree within the limits (*root untouched).
bool ReadTree29(const QJsonObject& answer, tagMingSoftResGroup* root);
// The answer of GetMingSoftRes2_8: "root", then flat lists of "groups" (each naming its parent
// by its position in the list, -1 the root) and "cameras" (each naming its group the same way).
bool ReadTree28(const QJsonObject& answer, tagMingSoftResGroup* root);

}  // namespace mingsoft::wire
