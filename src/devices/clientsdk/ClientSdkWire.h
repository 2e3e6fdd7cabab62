#pragma once
// The wire protocol between the network SDK and the platform server
// (docs/platform-protocol.md): messages framed as netstrings, each holding one JSON object,
// and the reading helpers both ends share.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace clientsdk::wire {

// No message of the protocol comes near this; a longer one is out of step, not a message.
constexpr size_t kMaxMessage = 16u * 1024 * 1024;

// The calls as the requests name them. The login takes two exchanges.
inline constexpr const char* kLogin = "client_login";
inline constexpr const char* kLoginProof = "client_login_proof";
inline constexpr const char* kLogout = "client_logout";
// Every call name, in the order of the documentation.
QStringList CallNames();

// "<length>:<bytes>," with the length in decimal.
std::string Frame(std::string_view payload);
// The JSON object as one message.
std::string FrameJson(const QJsonObject& object);

enum class Cut {
    Incomplete,  // more bytes are needed
    Ok,          // *payload holds the message's content, *consumed the length of the whole frame
    Garbage,     // the bytes do not start a message: the stream is out of step
};
Cut CutFrame(std::string_view bytes, std::string* payload, size_t* consumed);

// The message's JSON object; false when it is not one.
bool ParseObject(std::string_view payload, QJsonObject* object);

// Strict readers: false when the key is missing or holds another type or an int out of range.
bool ReadInt(const QJsonObject& object, const char* key, int* out);
bool ReadText(const QJsonObject& object, const char* key, QString* out);
bool ReadBool(const QJsonObject& object, const char* key, bool* out);
// An array of exactly count ints.
bool ReadInts(const QJsonObject& object, const char* key, int* out, int count);
bool ToInt(const QJsonValue& value, int* out);
QJsonArray IntArray(const int* values, int count);

}  // namespace clientsdk::wire
