/*
 * Turns JSON objects into length-prefixed messages and back, and reads typed values out of the
 * objects that arrive. Outgoing, FrameJson serialises an object and Frame wraps the bytes.
 * Incoming, a caller hands its receive buffer to CutFrame, removes the consumed bytes itself on
 * Ok, passes the payload to ParseObject and takes fields out with the Read functions. Nothing is
 * kept between calls, and the outputs of the cutting and reading functions are written only on
 * success.
 */
#include "devices/clientsdk/ClientSdkWire.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace clientsdk::wire {

namespace {

// Enough digits for kMaxMessage.
constexpr size_t kMaxLengthDigits = 8;

}  // namespace

// Written by hand: no code here ties it to the functions declared in ClientSDK.h and
// ClientSdkSchemes.h, so a call added there needs its entry here as well.
QStringList CallNames()
{
    return {QLatin1String(kLogin),
            QLatin1String(kLoginProof),
            QLatin1String(kLogout),
            QStringLiteral("client_query_devlist"),
            QStringLiteral("client_get_cardlist"),
            QStringLiteral("client_query_all_windows"),
            QStringLiteral("client_get_screen"),
            QStringLiteral("client_get_resolution"),
            QStringLiteral("client_screen_status"),
            QStringLiteral("client_query_poll_status"),
            QStringLiteral("client_get_cardurl"),
            QStringLiteral("client_set_cardurl"),
            QStringLiteral("client_get_cardip"),
            QStringLiteral("client_set_cardip"),
            QStringLiteral("client_set_ip_decoder_mode"),
            QStringLiteral("client_close_window"),
            QStringLiteral("client_win_topdown"),
            QStringLiteral("client_close_allwin"),
            QStringLiteral("client_query_window"),
            QStringLiteral("client_modify_source"),
            QStringLiteral("client_modify_window"),
            QStringLiteral("client_screens_power"),
            QStringLiteral("client_enable_screen"),
            QStringLiteral("client_get_outputmap"),
            QStringLiteral("client_set_outputmap"),
            QStringLiteral("client_save_scene"),
            QStringLiteral("client_update_scene"),
            QStringLiteral("client_call_scene"),
            QStringLiteral("client_save_scheme"),
            QStringLiteral("client_update_scheme"),
            QStringLiteral("client_call_scheme"),
            QStringLiteral("client_save_scheme_poll"),
            QStringLiteral("client_update_scheme_poll"),
            QStringLiteral("client_delete_scheme_poll"),
            QStringLiteral("client_enable_scheme_poll"),
            QStringLiteral("client_query_vga_channel"),
            QStringLiteral("client_set_vga_channel"),
            QStringLiteral("client_reset_vga_channel"),
            QStringLiteral("client_query_nvp_channel"),
            QStringLiteral("client_set_nvp_channel"),
            QStringLiteral("client_get_srcmode"),
            QStringLiteral("client_set_srcmode"),
            QStringLiteral("client_ptz"),
            QStringLiteral("client_test_output"),
            QStringLiteral("client_query_backgroud")};
}

std::string Frame(std::string_view payload)
{
    // The length counts bytes, not characters, and leaves out the colon and the comma: the payload
    // {"a":1} goes out as 7:{"a":1},
    std::string bytes = std::to_string(payload.size());
    bytes += ':';
    bytes += payload;
    bytes += ',';
    return bytes;
}

std::string FrameJson(const QJsonObject& object)
{
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return Frame(std::string_view(json.constData(), static_cast<size_t>(json.size())));
}

Cut CutFrame(std::string_view bytes, std::string* payload, size_t* consumed)
{
    size_t length = 0;
    size_t i = 0;
    for (; i < bytes.size() && bytes[i] != ':'; ++i) {
        const char c = bytes[i];
        // Digits only, no leading zero, no more than the largest message needs.
        if (c < '0' || c > '9' || i >= kMaxLengthDigits || (i == 1 && bytes[0] == '0'))
            return Cut::Garbage;
        // With at most 8 digits the value stays below 100,000,000, so this cannot overflow.
        length = length * 10 + static_cast<size_t>(c - '0');
    }
    // No colon yet: an empty buffer or a lone "12" may still grow into a frame.
    if (i == bytes.size())
        return Cut::Incomplete;
    // Refusing an oversized length here, before the body is awaited, keeps a caller from buffering
    // up to 99,999,999 bytes.
    if (i == 0 || length > kMaxMessage)
        return Cut::Garbage;
    const size_t start = i + 1;
    // The extra byte is the closing comma. For "2:{}," start is 2 and length 2, so 5 bytes are
    // needed and 5 are consumed; whatever follows belongs to the next frame.
    if (bytes.size() < start + length + 1)
        return Cut::Incomplete;
    if (bytes[start + length] != ',')
        return Cut::Garbage;
    payload->assign(bytes.substr(start, length));
    *consumed = start + length + 1;
    return Cut::Ok;
}

bool ParseObject(std::string_view payload, QJsonObject* object)
{
    QJsonParseError error;
    // fromRawData wraps the bytes without copying them, so payload's storage must stay alive
    // through the parse.
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray::fromRawData(payload.data(), static_cast<qsizetype>(payload.size())), &error);
    // A top-level array is valid JSON but is refused too.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    *object = doc.object();
    return true;
}

bool ToInt(const QJsonValue& value, int* out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. 3.0 passes as 3, while 3.5 and 2147483648 are refused.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(d);
    return true;
}

bool ReadInt(const QJsonObject& object, const char* key, int* out)
{
    // A missing key yields an undefined value, which ToInt refuses as not a number.
    return ToInt(object.value(QLatin1String(key)), out);
}

bool ReadText(const QJsonObject& object, const char* key, QString* out)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

bool ReadBool(const QJsonObject& object, const char* key, bool* out)
{
    const QJsonValue v = object.value(QLatin1String(key));
    if (!v.isBool())
        return false;
    *out = v.toBool();
    return true;
}

bool ReadInts(const QJsonObject& object, const char* key, int* out, int count)
{
    const QJsonValue v = object.value(QLatin1String(key));
    const QJsonArray a = v.toArray();
    // toArray gives an empty array for a value of another type, so without the isArray test a
    // count of 0 would accept it.
    if (!v.isArray() || a.size() != count)
        return false;
    // Collected here first, so that [1, 2, "x"] fails at its third element without having changed
    // out. The buffer limits count to 16.
    int values[16];
    if (count > 16)
        return false;
    for (int i = 0; i < count; ++i)
        if (!ToInt(a.at(i), &values[i]))
            return false;
    std::copy(values, values + count, out);
    return true;
}

QJsonArray IntArray(const int* values, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(values[i]);
    return a;
}

}  // namespace clientsdk::wire
