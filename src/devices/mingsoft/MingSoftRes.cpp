/*
 * Holds one login record and one logged-in connection for the process and sends both the tree
 * fetches and the PTZ calls through them. Fetch and Ptz each settle on a host and port and go
 * through Call, which gets a connection from LinkTo, runs the request and drops the connection if
 * it failed. The lock guards the shared state only for short copies and swaps; logging in and
 * waiting for a reply happen outside it. SetZozeDudiZezudeConfig has to come first, since LinkTo
 * and Fetch refuse to work without a record.
 */
#include "devices/mingsoft/MingSoftRes.h"

#include "devices/clientsdk/ClientSdkConnection.h"
#include "devices/mingsoft/MingSoftWire.h"
#include "platform/CodePage.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

using namespace ClientSDK;

namespace {

// A text field of the login record, read no further than its end.
template <size_t N>
std::string FieldText(const char (&field)[N])
{
    // strnlen stops at the field's size, so a 64-byte field filled without a terminator gives 64
    // characters instead of reading into the next field.
    return std::string(field, strnlen(field, N));
}

// The library's state: the login record, the time limits and the kept link.
struct Library {
    std::mutex lock;
    bool bConfigured = false;
    std::string strUser;
    std::string strPassword;
    std::string strIp;
    int nPort = 0;
    clientsdk::Timeouts timeouts;
    // Shared because a running call holds its own copy: Forget, Disconnect or a new login record
    // can reset this one while the call still uses the connection.
    std::shared_ptr<CClientSdkConnection> link;
    // Where the link goes, which can differ from strIp and nPort once a PTZ call has named another
    // server. They outlive a reset link, so they mean something only while link is set.
    std::string strLinkHost;
    int nLinkPort = 0;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

clientsdk::Timeouts LibraryTimeouts()
{
    return mingsoft::GetTimeouts();
}

// The kept link when it goes to host:port, otherwise a new one logged in as the configured user
// (and kept). CLIENT_SUCCESS with *link, or the failure.
int LinkTo(const std::string& host, int port, std::shared_ptr<CClientSdkConnection>* link, bool* fresh)
{
    Library& library = TheLibrary();
    std::string user, password;
    {
        std::lock_guard<std::mutex> guard(library.lock);
        if (!library.bConfigured)
            return CLIENT_NOT_LOGGED_IN;
        if (library.link && library.strLinkHost == host && library.nLinkPort == port) {
            *link = library.link;
            return CLIENT_SUCCESS;
        }
        user = library.strUser;
        password = library.strPassword;
    }
    // Opened without the lock: Open is given LibraryTimeouts, which takes the same non-recursive
    // mutex and would deadlock under it. The user and password were copied above for this reason.
    std::unique_ptr<CClientSdkConnection> opened;
    const int result = CClientSdkConnection::Open(host, port, user, password, &opened, &LibraryTimeouts);
    // The local copy of the password is overwritten once the login is over, whether it succeeded
    // or failed.
    std::fill(password.begin(), password.end(), '\0');
    if (result != CLIENT_SUCCESS)
        return result;
    std::lock_guard<std::mutex> guard(library.lock);
    library.link = std::move(opened);
    library.strLinkHost = host;
    library.nLinkPort = port;
    *link = library.link;
    *fresh = true;
    return CLIENT_SUCCESS;
}

void Forget(const std::shared_ptr<CClientSdkConnection>& link)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    // Another thread may already have replaced the failed link with a new one; comparing first
    // keeps that new one in place.
    if (library.link == link)
        library.link.reset();
}

// One call on the link to host:port. A link that failed is dropped. When a kept link turns out
// closed (the server restarted since), the call goes once more on a fresh login; one that timed
// out does not, so a silent server costs one time-out.
int Call(const std::string& host, int port, const char* call, const QJsonObject& request, QJsonObject* reply)
{
    // Two rounds at most: the second one returns whatever it gets.
    for (int attempt = 0;; ++attempt) {
        std::shared_ptr<CClientSdkConnection> link;
        bool fresh = false;
        int result = LinkTo(host, port, &link, &fresh);
        if (result != CLIENT_SUCCESS)
            return result;
        const auto start = std::chrono::steady_clock::now();
        result = link->Call(call, request, reply);
        if (result != CLIENT_NETWORK_ERROR && result != CLIENT_BAD_MESSAGE)
            return result;
        Forget(link);
        // The elapsed time tells a closed link from a silent server, as both end in a network
        // error. With a reply limit of 5000 ms, a failure after 20 ms counts as closed and is
        // tried again, while one after 5000 ms is returned as it is.
        const bool closed = std::chrono::steady_clock::now() - start <
                            std::chrono::milliseconds(mingsoft::GetTimeouts().nReplyMs);
        if (fresh || attempt > 0 || result != CLIENT_NETWORK_ERROR || !closed)
            return result;
    }
}

// Reads the tree into a local root and fills client only after both the call and the reader
// succeeded, so a failure leaves the caller's record as it was. The address stored is the copy
// taken under the lock, so it matches the server asked even if the login record changes meanwhile.
template <class Read>
int Fetch(const char* call, int form, s_cuclient& client, Read read)
{
    Library& library = TheLibrary();
    std::string host;
    int port = 0;
    {
        std::lock_guard<std::mutex> guard(library.lock);
        if (!library.bConfigured)
            return 0;
        host = library.strIp;
        port = library.nPort;
    }
    QJsonObject reply;
    tagMingSoftResGroup root;
    if (Call(host, port, call, {}, &reply) != CLIENT_SUCCESS || !read(reply, &root))
        return 0;
    client.nForm = form;
    client.nServerPort = port;
    client.strServerAddr = host;
    client.RootGroup = std::move(root);
    return 1;
}

QString Wire(const char* ansi)
{
    // A null text from the caller goes out as an empty one, because a string_view must not be
    // built from a null pointer.
    return platform::FromAnsi(ansi ? std::string_view(ansi) : std::string_view());
}

int Ptz(const char* server, int port, const char* call, const QJsonObject& request)
{
    // Checked before Call, so a bad server or port neither opens a connection nor replaces the
    // kept one. Ports 1 to 65535 pass.
    if (!server || port <= 0 || port > 65535)
        return CLIENT_BAD_ARGUMENT;
    QJsonObject reply;
    return Call(server, port, call, request, &reply);
}

}  // namespace

int SetZozeDudiZezudeConfig(tagMingSoftLoginData& data)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    // Overwritten before the assignment below, which may take a new buffer or write a shorter text
    // and leave old characters behind.
    std::fill(library.strPassword.begin(), library.strPassword.end(), '\0');
    library.strUser = FieldText(data.szUser);
    library.strPassword = FieldText(data.szPassword);
    library.strIp = FieldText(data.szIp);
    library.nPort = data.nPort;
    library.bConfigured = true;
    // A new login record is a new account: the kept link was someone else's.
    library.link.reset();
    return 1;
}

int GetMingSoftRes(s_cuclient& client)
{
    return Fetch(mingsoft::wire::kGetRes, 29, client, mingsoft::wire::ReadTree29);
}

int GetMingSoftRes2_8(s_cuclient& client)
{
    return Fetch(mingsoft::wire::kGetRes28, 28, client, mingsoft::wire::ReadTree28);
}

int MingSoftPTZEnable(const char* server, int port, const char* cameraCode, int cameraId, int on, const char* user,
                      const char* mac)
{
    return Ptz(server, port, mingsoft::wire::kPtzEnable,
               mingsoft::wire::PtzEnableRequest(Wire(cameraCode), cameraId, on, Wire(user), Wire(mac)));
}

int MingSoftPTZControl(const char* server, int port, const char* cameraCode, int cameraId, const char* command,
                       int speed, const char* user, const char* mac)
{
    return Ptz(server, port, mingsoft::wire::kPtzControl,
               mingsoft::wire::PtzControlRequest(Wire(cameraCode), cameraId, Wire(command), speed, Wire(user), Wire(mac)));
}

int MingSoftPTZStop(const char* server, int port, const char* cameraCode, int cameraId, const char* command,
                    const char* user, const char* mac)
{
    return Ptz(server, port, mingsoft::wire::kPtzStop,
               mingsoft::wire::PtzStopRequest(Wire(cameraCode), cameraId, Wire(command), Wire(user), Wire(mac)));
}

namespace mingsoft {

void SetTimeouts(const clientsdk::Timeouts& timeouts)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    library.timeouts.nConnectMs = std::max(1, timeouts.nConnectMs);
    library.timeouts.nReplyMs = std::max(1, timeouts.nReplyMs);
}

// Takes the library's lock, so code in this file must not call it while holding that lock.
clientsdk::Timeouts GetTimeouts()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    return library.timeouts;
}

// Drops only the library's own reference: a call in progress finishes on its copy. The login
// record stays, so the next call logs in again.
void Disconnect()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    library.link.reset();
}

}  // namespace mingsoft
