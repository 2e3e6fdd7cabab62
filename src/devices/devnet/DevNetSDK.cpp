// The network-camera library (see DevNetSDK.h): one logged-in link per handle.
#include "devices/devnet/DevNetSDK.h"

#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkConnection.h"
#include "devices/clientsdk/ClientSdkWire.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

using namespace ClientSDK;
namespace sdkwire = clientsdk::wire;
namespace wire = devnet::wire;

namespace {

// The link is shared so that a call which copied its Login can finish on it after a logout has
// taken the entry out of the table.
struct Login {
    std::shared_ptr<CClientSdkConnection> link;
    int nCameraHandle = 0;  // the camera's own handle of this login
};

// The lock guards the other fields and is not held during calls to a camera.
struct Library {
    std::mutex lock;
    clientsdk::Timeouts timeouts;
    std::map<int, Login> logins;  // by the library's handle
    int nLastHandle = 0;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

// Given to the connection as a function. It takes the library's lock, so it must not run on a
// thread that already holds it.
clientsdk::Timeouts LibraryTimeouts()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    return library.timeouts;
}

// A handle no login holds: 1 and up, never 0 (a failed login) nor negative.
int NewHandle(Library& library)
{
    // The caller holds the lock. Counting goes on from the last handle, so a freed number is not
    // reused at once; after 0x7fffffff it starts again at 1, and if 1 is still held the result is
    // 2.
    do {
        library.nLastHandle = library.nLastHandle >= 0x7fffffff ? 1 : library.nLastHandle + 1;
    } while (library.logins.count(library.nLastHandle));
    return library.nLastHandle;
}

// Copies the entry out under the lock, so the caller can then wait on the link without holding up
// other handles.
bool Find(int handle, Login* login)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    const auto it = library.logins.find(handle);
    if (it == library.logins.end())
        return false;
    *login = it->second;
    return true;
}

QJsonObject HandleField(int cameraHandle)
{
    return QJsonObject{{QStringLiteral("handle"), cameraHandle}};
}

}  // namespace

DEVNET_SDK_API int dev_net_init()
{
    // Nothing to prepare: the library's state is built at its first use.
    return 0;
}

DEVNET_SDK_API void dev_net_uninit()
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    // Drops the table's hold on the links without a logout call; a call in progress keeps its own
    // link until it returns. The last handle and the time-outs stay, so later logins continue the
    // numbering.
    library.logins.clear();
}

DEVNET_SDK_API int dev_net_login(int acceptMode, const char* ip, int port, const char* user, const char* password)
{
    if (!ip || !user || !password || port <= 0 || port > 65535)
        return 0;
    std::unique_ptr<CClientSdkConnection> opened;
    if (CClientSdkConnection::Open(ip, port, user, password, &opened, &LibraryTimeouts) != CLIENT_SUCCESS)
        return 0;
    QJsonObject reply;
    Login login;
    // A reply without an integer "handle" is a failed login too, since later calls could not name
    // the login to the camera.
    if (opened->Call(wire::kLogin, {{QStringLiteral("acceptMode"), acceptMode}}, &reply) != CLIENT_SUCCESS ||
        !sdkwire::ReadInt(reply, "handle", &login.nCameraHandle))
        return 0;
    login.link = std::move(opened);
    Library& library = TheLibrary();
    // Locked only after the camera has answered, so a slow login does not block others. Choosing
    // the handle and storing it under one lock keeps two logins from getting the same number.
    std::lock_guard<std::mutex> guard(library.lock);
    const int handle = NewHandle(library);
    library.logins[handle] = std::move(login);
    return handle;
}

DEVNET_SDK_API void dev_net_logout(int handle)
{
    Login login;
    {
        Library& library = TheLibrary();
        std::lock_guard<std::mutex> guard(library.lock);
        const auto it = library.logins.find(handle);
        if (it == library.logins.end())
            return;
        // The entry leaves the table before the camera is told, so a second logout of this handle
        // returns at once and a new PTZ call gets CLIENT_NOT_LOGGED_IN.
        login = std::move(it->second);
        library.logins.erase(it);
    }
    // The camera is told when it can be; the link ends here either way.
    QJsonObject reply;
    login.link->Call(wire::kLogout, HandleField(login.nCameraHandle), &reply);
}

DEVNET_SDK_API int dev_net_ptz(int handle, int channel, int command, int speed, int param, int stop)
{
    Login login;
    if (!Find(handle, &login))
        return CLIENT_NOT_LOGGED_IN;
    // The camera knows its own handle, not the library's, so that one goes into the request.
    QJsonObject request = HandleField(login.nCameraHandle);
    request.insert(QStringLiteral("channel"), channel);
    request.insert(QStringLiteral("command"), command);
    request.insert(QStringLiteral("speed"), speed);
    request.insert(QStringLiteral("param"), param);
    request.insert(QStringLiteral("stop"), stop);
    QJsonObject reply;
    // The link's result code goes back unchanged; the reply's content is not used.
    return login.link->Call(wire::kPtz, request, &reply);
}

DEVNET_SDK_API void dev_net_settimeouts(int connectMs, int replyMs)
{
    Library& library = TheLibrary();
    std::lock_guard<std::mutex> guard(library.lock);
    // Zero and negative values become 1 ms.
    library.timeouts.nConnectMs = std::max(1, connectMs);
    library.timeouts.nReplyMs = std::max(1, replyMs);
}
