/*
 * Does the text work of a web-service request without touching a socket. ParseServiceUrl checks
 * and splits the URL, BuildRequest makes the GET request from its parts, and CutResponse finds the
 * status and body in the bytes received so far. While it reports Incomplete, it can be called
 * again with more bytes, as it keeps no state between calls. SetField then stores a text of the
 * answer in a fixed char array.
 */
#include "devices/mebell/carema/MebellHttp.h"

#include "platform/CodePage.h"

#include <QHostAddress>
#include <QUrl>

#include <cctype>
#include <charconv>
#include <cstring>

namespace mebell {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A decimal number of at most digits digits, all of text.
bool ReadDecimal(std::string_view text, size_t digits, long long* value)
{
    // Signs and blanks are refused too. The callers allow at most 9 digits, which always fit a
    // long long, so the result of from_chars needs no test.
    if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    std::from_chars(text.data(), text.data() + text.size(), *value);
    return true;
}

}  // namespace

bool ParseServiceUrl(std::string_view url, std::string_view pathEnd, ServiceUrl* out)
{
    constexpr std::string_view kScheme = "http://";
    if (!StartsWithNoCase(url, kScheme))
        return false;
    url.remove_prefix(kScheme.size());
    const size_t slash = url.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view authority = url.substr(0, slash);
    const std::string_view path = url.substr(slash);
    // The path's end must match in case as well. A query or fragment is refused because
    // BuildRequest appends its own "?", and blanks or line breaks would split the request line.
    if (path.size() < pathEnd.size() || path.substr(path.size() - pathEnd.size()) != pathEnd ||
        path.find_first_of("?# \t\r\n") != std::string_view::npos)
        return false;
    ServiceUrl parsed;
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        long long port = 0;
        // Five digits reach 99999, hence the range test. A colon with nothing after it fails in
        // ReadDecimal.
        if (!ReadDecimal(authority.substr(colon + 1), 5, &port) || port < 1 || port > 65535)
            return false;
        parsed.port = static_cast<int>(port);
    }
    // Numeric addresses only: a name would need a lookup that no time limit bounds.
    QHostAddress address;
    if (!address.setAddress(QString::fromLatin1(host.data(), static_cast<qsizetype>(host.size()))) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    parsed.host = std::string(host);
    parsed.path = std::string(path);
    *out = std::move(parsed);
    return true;
}

// The value is percent-encoded, so "a b&c" is sent as "a%20b%26c" and cannot start another
// parameter. The key and path go out as they are.
std::string BuildRequest(const ServiceUrl& url, const char* key, const QString& value)
{
    std::string request = "GET " + url.path + "?" + key + "=" + QUrl::toPercentEncoding(value).toStdString();
    request += " HTTP/1.1\r\nHost: " + url.host + ":" + std::to_string(url.port);
    request += "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    return request;
}

// On Ok, *body is a view into bytes and lives only as long as that buffer. Otherwise *status and
// *body are untouched. The status is handed out unjudged, so a 404 with a length is also Ok.
HttpCut CutResponse(std::string_view bytes, int* status, std::string_view* body)
{
    const size_t end = bytes.find("\r\n\r\n");
    // Without the blank line the header may still be arriving, but only up to kMaxHeader, so a
    // peer cannot keep the caller waiting on an endless header.
    if (end == std::string_view::npos)
        return bytes.size() > kMaxHeader ? HttpCut::Bad : HttpCut::Incomplete;
    if (end > kMaxHeader)
        return HttpCut::Bad;
    const std::string_view header = bytes.substr(0, end);
    // "HTTP/1.x NNN reason"
    long long code = 0;
    // In "HTTP/1.1 200 OK" the space is at index 8, the code at 9 to 11 and the next space at 12.
    // A header that ends after the code is accepted; "2000" is not.
    if (!StartsWithNoCase(header, "HTTP/1.") || header.size() < 12 || header[9 - 1] != ' ' ||
        !ReadDecimal(header.substr(9, 3), 3, &code) || (header.size() > 12 && header[12] != ' ' && header[12] != '\r'))
        return HttpCut::Bad;
    long long length = -1;
    size_t lineStart = header.find("\r\n");
    // Starts at the line break after the status line. The last line has no break after it, so
    // lineEnd is npos and ends the loop.
    while (lineStart != std::string_view::npos) {
        lineStart += 2;
        const size_t lineEnd = header.find("\r\n", lineStart);
        std::string_view line = header.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                            : lineEnd - lineStart);
        if (StartsWithNoCase(line, "content-length:")) {
            line.remove_prefix(std::strlen("content-length:"));
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            // Two lengths that disagree, or one too long for any list: no answer of ours.
            long long value = 0;
            if (!ReadDecimal(line, 9, &value) || value > static_cast<long long>(kMaxBody) || (length >= 0 && value != length))
                return HttpCut::Bad;
            length = value;
        }
        lineStart = lineEnd;
    }
    // The length is required, so an answer sent in chunks without one is refused.
    if (length < 0)
        return HttpCut::Bad;
    const size_t start = end + 4;
    // The blank line was found, so start is at most bytes.size() and the subtraction cannot wrap.
    // Bytes beyond the length are ignored.
    if (bytes.size() - start < static_cast<size_t>(length))
        return HttpCut::Incomplete;
    *status = static_cast<int>(code);
    *body = bytes.substr(start, static_cast<size_t>(length));
    return HttpCut::Ok;
}

// size is the whole array and must be at least 1: one byte is kept back for the terminating zero.
void SetField(char* field, size_t size, const QString& text)
{
    const std::string ansi = platform::ToAnsi(text);
    const std::string_view cut = platform::CutAnsi(ansi, size - 1);
    std::memcpy(field, cut.data(), cut.size());
    // Zeroes the rest, which ends the text and leaves nothing of a longer earlier one.
    std::memset(field + cut.size(), 0, size - cut.size());
}

}  // namespace mebell
