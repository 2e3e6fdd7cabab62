// The MEbell protocol's messages: the worked example of the documentation, the service URLs the
// libraries take, the answers they take whole or refuse, and the lists cut into the records.
#include "devices/mebell/address/MEbellAddress.h"
#include "devices/mebell/carema/MEBellCarema.h"
#include "devices/mebell/carema/MebellHttp.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mebell;

namespace {

// The length is that of the body in bytes, as HTTP counts it. A head passed in must end with its
// own line break, because the Content-Length line is joined directly to it; the blank line that
// ends the header is added here.
std::string Answer(const std::string& body, const std::string& head = "HTTP/1.1 200 OK\r\n")
{
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

TEST(http, TheWorkedExampleOfTheDocumentation)
{
    ServiceUrl url;
    ASSERT_TRUE(ParseServiceUrl("http://127.0.0.1:8080/VSMS/Camera", "/VSMS/Camera", &url));
    EXPECT_EQ(BuildRequest(url, "userId", QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")),
              "GET /VSMS/Camera?userId=6F9619FF-8B86-D011-B42D-00C04FC964FF HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n"
              "Accept: application/json\r\nConnection: close\r\n\r\n");
    ServiceUrl address{"127.0.0.1", 8080, "/VSMS/Address"};
    // The value is sent as percent-encoded UTF-8: two characters of three bytes each become 18
    // characters. The first 59 characters reach just into the Host line, which is enough to see
    // the encoding and the end of the request line.
    EXPECT_EQ(BuildRequest(address, "rootName", QStringLiteral("市局")).substr(0, 59),
              "GET /VSMS/Address?rootName=%E5%B8%82%E5%B1%80 HTTP/1.1\r\nHos");

    // The 94 is a count of UTF-8 bytes. The body has 80 characters, seven of them Chinese with
    // three bytes each: 73 + 21 = 94.
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: 94\r\n\r\n"
        R"({"cameras":[{"code":"C001","id":1,"kind":"枪机","name":"东门","path":"市局.一分局"}]})";
    int status = 0;
    // A view owns no bytes, so the answer it is cut from is a named string that lives as long as
    // the view is read.
    std::string_view body;
    ASSERT_EQ(CutResponse(answer, &status, &body), HttpCut::Ok);
    EXPECT_EQ(status, 200);
    std::vector<tgaViewCamera> cameras;
    ASSERT_TRUE(ReadCameraList(body, &cameras));
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].nId, 1);
    EXPECT_STREQ(cameras[0].szCode, "C001");
    // The records hold their texts in the ANSI code page while the JSON is UTF-8, so each Chinese
    // field is converted before it is compared.
    EXPECT_EQ(platform::FromAnsi(cameras[0].szName), QStringLiteral("东门"));
    EXPECT_EQ(platform::FromAnsi(cameras[0].szOrgPath), QStringLiteral("市局.一分局"));
    EXPECT_EQ(std::string(cameras[0].szKind), platform::ToAnsi(QStringLiteral("枪机")));
}

TEST(http, OnlyAnHttpUrlOfANumericAddressEndingInTheServicesPathIsTaken)
{
    // The scheme may be in either case, the port is 80 when none is given, and a prefix such as
    // /app may stand before the service's path. Ports 0 and 65536 lie just outside the range. The
    // path goes into the request line as it is, where a line break would start a new header line.
    // Port and path of a refused case are not compared.
    struct Case {
        const char* url;
        bool taken;
        int port;
        const char* path;
    } const cases[] = {
        {"http://192.168.1.9/VSMS/Camera", true, 80, "/VSMS/Camera"},
        {"HTTP://192.168.1.9:8080/app/VSMS/Camera", true, 8080, "/app/VSMS/Camera"},
        {"http://192.168.1.9:8080/VSMS/Address", false, 0, ""},
        {"https://192.168.1.9/VSMS/Camera", false, 0, ""},
        {"http://mebell.local/VSMS/Camera", false, 0, ""},
        {"http://192.168.1.9:0/VSMS/Camera", false, 0, ""},
        {"http://192.168.1.9:65536/VSMS/Camera", false, 0, ""},
        {"http://192.168.1.9/VSMS/Camera?user=1", false, 0, ""},
        {"http://192.168.1.9/VSMS/Camera\r\nX: y", false, 0, ""},
        {"127.0.0.1", false, 0, ""},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a refused URL shows in the host whether the parser wrote to
        // it.
        ServiceUrl url{"untouched", 1, ""};
        EXPECT_EQ(ParseServiceUrl(c.url, "/VSMS/Camera", &url), c.taken) << c.url;
        EXPECT_EQ(url.host, c.taken ? "192.168.1.9" : "untouched") << c.url;
        if (c.taken) {
            EXPECT_EQ(url.port, c.port) << c.url;
            EXPECT_EQ(url.path, c.path) << c.url;
        }
    }
}

TEST(http, AnAnswerIsTakenOnlyWhole)
{
    // Incomplete means that more bytes could still make the answer whole; Bad means that none
    // could. So a body one byte short is Incomplete, while a header without an end becomes Bad
    // once it has passed kMaxHeader. Bytes after the stated length are left out of the body.
    // Header names match in either case, which is why "content-length: 3" contradicts the first
    // length. A 403 is still a well-formed answer and is cut as Ok.
    struct Case {
        const char* name;
        std::string bytes;
        HttpCut cut;
        int status;
        std::string body;
    } const cases[] = {
        {"whole", Answer("{}"), HttpCut::Ok, 200, "{}"},
        {"more bytes than the length", Answer("{}") + "extra", HttpCut::Ok, 200, "{}"},
        {"a refusal", Answer("", "HTTP/1.1 403 Forbidden\r\n"), HttpCut::Ok, 403, ""},
        {"header not ended", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", HttpCut::Incomplete, 0, ""},
        {"body short", Answer("{}").substr(0, Answer("{}").size() - 1), HttpCut::Incomplete, 0, ""},
        {"no length", "HTTP/1.1 200 OK\r\n\r\n{}", HttpCut::Bad, 0, ""},
        {"two lengths that disagree", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\ncontent-length: 3\r\n\r\n{} ",
         HttpCut::Bad, 0, ""},
        {"a length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\n", HttpCut::Bad, 0, ""},
        {"no status line", "HTTP/2 200\r\nContent-Length: 0\r\n\r\n", HttpCut::Bad, 0, ""},
        {"a header past the limit", "HTTP/1.1 200 OK\r\nX: " + std::string(kMaxHeader, 'x'), HttpCut::Bad, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = 0;
        std::string_view body;
        EXPECT_EQ(CutResponse(c.bytes, &status, &body), c.cut);
        // Status stays 0 for any cut but Ok, even where the status line itself could be read.
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(std::string(body), c.body);
    }
}

TEST(http, ListsAreCutIntoTheFieldsAtACharacterBoundaryOrRefusedWhole)
{
    const QString longName = QString(100, QChar(0x4E1C));  // 东: two bytes each in GBK
    const std::string body = QStringLiteral(R"({"cameras":[{"id":7,"path":"p","code":"c","name":"%1","kind":"球机"}]})")
                                 .arg(longName)
                                 .toStdString();
    std::vector<tgaViewCamera> cameras;
    ASSERT_TRUE(ReadCameraList(body, &cameras));
    // The full name needs 200 bytes. The cut falls after 63 whole characters, 63 * 2 = 126; a 64th
    // would bring the text to 128 bytes before the terminator. Converting back gives exactly the
    // first 63, so no half character is left at the end.
    EXPECT_EQ(std::strlen(cameras[0].szName), 126u) << "63 characters of two bytes and the terminator";
    EXPECT_EQ(platform::FromAnsi(cameras[0].szName), longName.left(63));

    std::string many = R"({"addresses":[)";
    // The loop runs to kMaxEntries inclusive and so makes one item more than the limit. The comma
    // goes before each item but the first.
    for (int i = 0; i <= kMaxEntries; ++i)
        many += std::string(i ? "," : "") + R"({"id":1,"parent":"ROOT","path":"a","name":"a"})";
    many += "]}";
    // 4294967296 is 2 to the power of 32 and would become 0 if it were simply narrowed to a 32-bit
    // int, so it must be refused as out of range. An empty list is a valid answer, but a list
    // under another name is not, even when it is empty.
    struct Case {
        const char* name;
        std::string body;
        bool read;
    } const cases[] = {
        {"an address list", R"({"addresses":[{"id":10,"parent":"ROOT","path":"市局","name":"市局"}]})", true},
        {"an empty list", R"({"addresses":[]})", true},
        {"more items than the limit", many, false},
        {"an item without its parent", R"({"addresses":[{"id":10,"path":"a","name":"a"}]})", false},
        {"an id of text", R"({"addresses":[{"id":"10","parent":"ROOT","path":"a","name":"a"}]})", false},
        {"an id past int", R"({"addresses":[{"id":4294967296,"parent":"ROOT","path":"a","name":"a"}]})", false},
        {"a list of another name", R"({"cameras":[]})", false},
        {"no JSON", "<html>Service Unavailable</html>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tgaMEBellAddress> addresses(1);
        // One record with an id that no case contains: a refused list must leave both the size and
        // this id as they are.
        addresses[0].nId = -7;
        EXPECT_EQ(ReadAddressList(c.body, &addresses), c.read);
        if (!c.read)
            EXPECT_EQ(addresses.size() == 1 && addresses[0].nId == -7, true) << "untouched";
    }
}
