#pragma once
// The exchange both MEbell web-service libraries speak to their services
// (docs/mebell-protocol.md): one HTTP/1.1 GET per request on a connection of its own, answered
// with a status and a JSON body that holds the service's list.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mebell {

// No list of a service comes near these: a longer answer is refused whole.
constexpr size_t kMaxHeader = 16 * 1024;
constexpr size_t kMaxBody = 8 * 1024 * 1024;
constexpr int kMaxEntries = 20000;

// Where a service answers: a numeric IPv4 address, a port and the path of the service.
struct ServiceUrl {
    std::string host;
    int port = 80;
    std::string path;
};

// "http://<IPv4>[:<port>]<path>" whose path ends in pathEnd ("/VSMS/Camera"), with no query;
// false for anything else (*out untouched).
bool ParseServiceUrl(std::string_view url, std::string_view pathEnd, ServiceUrl* out);

// The request of a list: "GET <path>?<key>=<value> HTTP/1.1", the value in UTF-8,
// percent-encoded, then Host and "Connection: close".
std::string BuildRequest(const ServiceUrl& url, const char* key, const QString& value);

enum class HttpCut {
    Incomplete,  // more bytes are needed
    Ok,          // a whole answer: *status and *body (Content-Length bytes after the header)
    Bad,         // no answer of ours: no status line, no length, too long
};
HttpCut CutResponse(std::string_view bytes, int* status, std::string_view* body);

// A text of an answer in a record's field: in the ANSI code page, cut at a character boundary
// so that the terminator fits.
void SetField(char* field, size_t size, const QString& text);
template <size_t N>
void SetField(char (&field)[N], const QString& text)
{
    SetField(field, N, text);
}

// The list under key of a JSON body, each item an object read by read; false (*out untouched)
// when the body is no such list or holds more than kMaxEntries items.
template <class Record, class Read>
bool ReadList(std::string_view body, const char* key, std::vector<Record>* out, Read read)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    const QJsonValue list = document.object().value(QLatin1String(key));
    if (!document.isObject() || !list.isArray() || list.toArray().size() > kMaxEntries)
        return false;
    std::vector<Record> records;
    for (const QJsonValue& item : list.toArray()) {
        Record record;
        if (!item.isObject() || !read(item.toObject(), &record))
            return false;
        records.push_back(record);
    }
    *out = std::move(records);
    return true;
}

}  // namespace mebell
