// The local platform service's library (see LocalPlatformServices.h): one logged-in link to the
// service, on which the calls go one at a time.
#include "devices/localplatform/LocalPlatformServices.h"

#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkConnection.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/localplatform/LocalPlatformWire.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <memory>
#include <mutex>

using namespace ClientSDK;
using LOCALPLATFORM_SDK::_plant_group;
namespace wire = localplatform::wire;

namespace {

// What the entries share. The lock is held to read or replace timeouts and link, while the network
// work of Call and login runs outside it. The link is a shared_ptr so that a call still waiting
// for its answer keeps its connection alive when another thread drops it here.
struct Library {
    std::mutex lock;
    clientsdk::Timeouts timeouts;
    std::shared_ptr<CClientSdkConnection> link;
};

// A function-local static is built on first use, and once even when threads race for it, so no
// entry depends on the order in which globals are constructed.
Library& TheLibrary()
{
    static Library library;
    return library;
}

// Gives a copy taken under the lock. Login passes this function to Open, so it must not hold the
// lock itself at that point: std::mutex is not recursive.
clientsdk::Timeouts LibraryTimeouts()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    return library.timeouts;
}

// One call on the logged-in link. A link that failed is dropped: the next login opens another.
int Call(const char* call, const QJsonObject& request, QJsonObject* reply)
{
    Library& library = TheLibrary();
    std::shared_ptr<CClientSdkConnection> link;
    {
        std::lock_guard<std::mutex> guard(library.lock);
        link = library.link;
    }
    if (!link)
        return CLIENT_NOT_LOGGED_IN;
    const int result = link->Call(call, request, reply);
    if (result == CLIENT_NETWORK_ERROR) {
        std::lock_guard<std::mutex> guard(library.lock);
        // Only the link that failed is dropped. Another thread may have logged in during the
        // exchange, and its new link must stay.
        if (library.link == link)
            library.link.reset();
    }
    return result;
}

// For calls of which only the result code matters: the request has no fields and the reply is
// discarded.
int SimpleCall(const char* call)
{
    QJsonObject reply;
    return Call(call, {}, &reply);
}

}  // namespace

namespace LOCALPLATFORM_SDK {

// Nothing to prepare: the shared state is built on first use and the link is opened by login.
LOCALPLATFORM_SDK_API int localplatformservice_init()
{
    return 0;
}

// Drops the link without sending the logout call. The time limits stay as they were set.
LOCALPLATFORM_SDK_API int localplatformservice_uninit()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    library.link.reset();
    return 0;
}

LOCALPLATFORM_SDK_API int localplatformservice_login(const char* ip, int port, const char* user, const char* password)
{
    Library& library = TheLibrary();
    {
        // A new login ends the one before, also when it fails.
        std::lock_guard<std::mutex> guard(library.lock);
        library.link.reset();
    }
    // Tested after the old link is dropped, so bad arguments leave no link either.
    if (!ip || !user || !password || port <= 0 || port > 65535)
        return CLIENT_BAD_ARGUMENT;
    std::unique_ptr<CClientSdkConnection> opened;
    // Runs with the lock free, since LibraryTimeouts takes it. The finished link is put in place
    // under the lock below.
    const int result = CClientSdkConnection::Open(ip, port, user, password, &opened, &LibraryTimeouts);
    if (result != CLIENT_SUCCESS)
        return result;
    std::lock_guard<std::mutex> guard(library.lock);
    library.link = std::move(opened);
    return CLIENT_SUCCESS;
}

// The argument is ignored because there is one link. The link is dropped whatever the service
// answers, and the result still tells how the call went; without a login it is
// CLIENT_NOT_LOGGED_IN.
LOCALPLATFORM_SDK_API int localplatformservice_logout(int)
{
    const int result = SimpleCall(wire::kLogout);
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    library.link.reset();
    return result;
}

// The result code is not passed on: no login, a lost link, a refusal and an unreadable tree all
// give the same empty group with id 0.
LOCALPLATFORM_SDK_API _plant_group localplatformservice_devlist()
{
    QJsonObject reply;
    _plant_group tree;
    if (Call(wire::kDevList, {}, &reply) != CLIENT_SUCCESS || !wire::ReadTree(reply, &tree))
        return _plant_group();
    return tree;
}

LOCALPLATFORM_SDK_API int localplatformservice_startService()
{
    return SimpleCall(wire::kStartService);
}

LOCALPLATFORM_SDK_API int localplatformservice_stopService()
{
    return SimpleCall(wire::kStopService);
}

LOCALPLATFORM_SDK_API int localplatformservice_restartService()
{
    return SimpleCall(wire::kRestartService);
}

// The caller's variables are written only after the whole answer has been read, so on any failure
// they keep their values.
LOCALPLATFORM_SDK_API int localplatformservice_getServiceConfig(std::string& forwardIp, int& forwardPort,
                                                                std::string& user, std::string& password, int& enable)
{
    QJsonObject reply;
    const int result = Call(wire::kGetServiceConfig, {}, &reply);
    if (result != CLIENT_SUCCESS)
        return result;
    wire::ServiceConfig config;
    if (!wire::ReadConfig(reply, &config))
        return CLIENT_BAD_MESSAGE;
    forwardIp = platform::ToAnsi(config.forwardIp);
    forwardPort = config.forwardPort;
    user = platform::ToAnsi(config.user);
    password = platform::ToAnsi(config.password);
    enable = config.enable;
    return CLIENT_SUCCESS;
}

LOCALPLATFORM_SDK_API int localplatformservice_setServiceConfig(std::string forwardIp, int forwardPort, std::string user,
                                                                std::string password, int enable)
{
    // The texts come in the ANSI code page and are converted here to QString, from which the JSON
    // request is built.
    wire::ServiceConfig config{platform::FromAnsi(forwardIp), forwardPort, platform::FromAnsi(user),
                               platform::FromAnsi(password), enable};
    std::fill(password.begin(), password.end(), '\0');
    QJsonObject reply;
    return Call(wire::kSetServiceConfig, wire::ConfigFields(config), &reply);
}

LOCALPLATFORM_SDK_API void localplatformservice_settimeouts(int connectMs, int replyMs)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    // A limit of 0 or -5 is stored as 1, so neither value is ever zero or negative.
    library.timeouts.nConnectMs = std::max(1, connectMs);
    library.timeouts.nReplyMs = std::max(1, replyMs);
}

}  // namespace LOCALPLATFORM_SDK
