/*
 * Turns the SDK's device calls into JSON requests on the link that belongs to a login handle.
 * client_init must come first; client_login then opens a link and files it under a new handle. The
 * device calls build a request with the small On... helpers and pass it to Invoke, which looks up
 * the handle, sends the request and decodes the answer into the caller's out-values. Handles,
 * timeouts and the initialised flag live in one Sdk object behind one mutex, which is not held
 * while a link is opened or called. Narrow texts change between the ANSI code page and UTF-8 on
 * the way.
 */
#include "devices/clientsdk/ClientSDK.h"
#include "devices/clientsdk/ClientSdkSchemes.h"

#include "devices/clientsdk/ClientSdkConnection.h"
#include "devices/clientsdk/ClientSdkWire.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

namespace wire = clientsdk::wire;

namespace {

using namespace ClientSDK;

// SDK-wide state: whether it is initialised and the logged-in handles.
struct Sdk {
    // Guards the fields below. It is released before a link is opened or called, so a slow answer
    // on one handle does not block the lookup of another.
    std::mutex lock;
    bool bInitialised = false;
    // The number client_login tries next. client_uninit does not reset it, so a handle from before
    // an uninit is not given out again until the count wraps.
    int nNextHandle = 1;
    // Shared, so that a call already running keeps its link alive after client_logout or
    // client_uninit has taken it out of the map.
    std::map<int, std::shared_ptr<CClientSdkConnection>> handles;
    clientsdk::Timeouts timeouts;
};

Sdk& TheSdk()
{
    // Built on first use, which C++ does once even when several threads arrive together.
    static Sdk sdk;
    return sdk;
}

// Returns an owning copy, or null for an unknown or logged-out handle. The lock ends with this
// function, so a caller must keep the copy for as long as it uses the link.
std::shared_ptr<CClientSdkConnection> Find(int handle)
{
    Sdk& sdk = TheSdk();
    std::lock_guard<std::mutex> guard(sdk.lock);
    const auto it = sdk.handles.find(handle);
    return it == sdk.handles.end() ? nullptr : it->second;
}

// The wire speaks UTF-8; the SDK's narrow texts are in the ANSI code page.
QString FromAnsi(const std::string& text)
{
    // fromStdString expects UTF-8, so ANSI bytes have to be converted first or characters outside
    // ASCII would be garbled.
    return QString::fromStdString(platform::AnsiToUtf8(text));
}

std::string ToAnsi(const QString& text)
{
    return platform::Utf8ToAnsi(text.toStdString());
}

// Assigns out only once the text has been read, so a failed read leaves it as it was.
bool ReadAnsi(const QJsonObject& o, const char* key, std::string* out)
{
    QString text;
    if (!wire::ReadText(o, key, &text))
        return false;
    *out = ToAnsi(text);
    return true;
}

// Sends a call on the handle's link and hands a successful answer to decode, which reads it
// into temporaries; the caller's out-values are written only when decode succeeds.
template <class Decode>
int Invoke(int handle, const char* call, const QJsonObject& request, Decode decode)
{
    const std::shared_ptr<CClientSdkConnection> connection = Find(handle);
    if (!connection)
        return CLIENT_NOT_LOGGED_IN;
    QJsonObject reply;
    const int result = connection->Call(call, request, &reply);
    if (result != CLIENT_SUCCESS)
        return result;
    // The platform accepted the call but its answer could not be read. After CLIENT_BAD_MESSAGE a
    // change may therefore already have taken effect.
    return decode(reply) ? CLIENT_SUCCESS : CLIENT_BAD_MESSAGE;
}

// For calls whose answer holds nothing the caller needs: a successful reply counts, whatever its
// content.
int Invoke(int handle, const char* call, const QJsonObject& request)
{
    return Invoke(handle, call, request, [](const QJsonObject&) { return true; });
}

// The base of the request builders: OnWall, OnPicture and OnChannel add their keys to this object,
// and OnWindow adds to OnWall's, so a key changed here changes in the requests built on it.
QJsonObject OnDevice(const std::string& id)
{
    return {{QStringLiteral("device"), FromAnsi(id)}};
}

QJsonObject OnWall(const std::string& id, int wall)
{
    QJsonObject o = OnDevice(id);
    o.insert(QStringLiteral("wall"), wall);
    return o;
}

// One picture of a decoder card.
QJsonObject OnPicture(const std::string& id, int card, int picture)
{
    QJsonObject o = OnDevice(id);
    o.insert(QStringLiteral("card"), card);
    o.insert(QStringLiteral("picture"), picture);
    return o;
}

QJsonObject OnWindow(const std::string& id, int wall, int window)
{
    QJsonObject o = OnWall(id, wall);
    o.insert(QStringLiteral("window"), window);
    return o;
}

// The window's new input and cut.
QJsonObject SourceChange(const std::string& id, int wall, int window, const _source_& source)
{
    QJsonObject o = OnWindow(id, wall, window);
    // The source's nChannel travels as "card". client_query_window likewise starts its _source_
    // with the window's card id, not with its channel.
    o.insert(QStringLiteral("card"), source.nChannel);
    // Each offset is followed by its extent: x 10, width 200, y 20 and height 100 go out as [10,
    // 200, 20, 100], the order ReadWindow takes them in.
    const int cut[4] = {source.nCutX, source.nCutWidth, source.nCutY, source.nCutHeight};
    o.insert(QStringLiteral("cut"), wire::IntArray(cut, 4));
    return o;
}

// Each item of the array read by item; false when the key is not an array or an item fails.
template <class Item, class ReadItem>
bool ReadList(const QJsonObject& o, const char* key, std::list<Item>* out, ReadItem readItem)
{
    // A missing key gives an undefined value, which is not an array and so fails. An empty array
    // succeeds and leaves out empty.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return false;
    // Items gather here and move to out after the last one, so a single bad element rejects the
    // whole list and the caller's list stays as it was.
    std::list<Item> items;
    for (const QJsonValue& element : v.toArray()) {
        Item item;
        if (!element.isObject() || !readItem(element.toObject(), &item))
            return false;
        items.push_back(std::move(item));
    }
    *out = std::move(items);
    return true;
}

// Reads the id the platform gave (a new scene, scheme or tour) into out, only when there is one.
auto GivenId(const char* key, int& out)
{
    // Holds the caller's variable by reference, which works because Invoke runs the decoder before
    // it returns. If out is 7 and the answer has no readable id, the call ends in
    // CLIENT_BAD_MESSAGE and out is still 7.
    return [key, &out](const QJsonObject& r) {
        int given = 0;
        if (!wire::ReadInt(r, key, &given))
            return false;
        out = given;
        return true;
    };
}

// An array of ints; false when the key is not one or an item is no int.
bool ReadTourIdList(const QJsonObject& o, const char* key, std::list<int>* out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return false;
    std::list<int> ids;
    for (const QJsonValue& item : v.toArray()) {
        int value = 0;
        if (!wire::ToInt(item, &value))
            return false;
        ids.push_back(value);
    }
    *out = std::move(ids);
    return true;
}

// The ids keep the list's order, duplicates included; an empty list gives an empty array.
QJsonArray SchemeIdsJson(const std::list<int>& values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// The wire's "id" and "url" land in strNodeName and strKey, so match these members by the keys
// here, not by their names. A camera left half filled by a failing key is dropped by ReadList.
bool ReadCamera(const QJsonObject& o, _camera_* camera)
{
    return ReadAnsi(o, "id", &camera->strNodeName) && ReadAnsi(o, "name", &camera->strDisplayName) &&
           ReadAnsi(o, "url", &camera->strKey) && wire::ReadInt(o, "kind", &camera->nKind);
}

bool ReadDevice(const QJsonObject& o, _device_* device)
{
    return ReadAnsi(o, "id", &device->strId) && ReadAnsi(o, "name", &device->strName);
}

// A damaged or hostile tree must not exhaust the stack.
constexpr int kMaxTreeDepth = 64;

// Reads a group and its subgroups, one call deeper for each level. The root is depth 0 and depth
// 64 is still read; a group at depth 65 fails, which fails each list above it, so the tree is
// rejected as a whole and not cut short.
bool ReadGroup(const QJsonObject& o, Group* group, int depth)
{
    if (depth > kMaxTreeDepth || !ReadAnsi(o, "id", &group->strId) || !ReadAnsi(o, "name", &group->strName))
        return false;
    const auto child = [depth](const QJsonObject& c, Group* g) { return ReadGroup(c, g, depth + 1); };
    // Only the root must carry "devices". A deeper group is accepted without that key, and if it
    // has one it is not read.
    return ReadList(o, "groups", &group->children, child) && ReadList(o, "cameras", &group->cameras, ReadCamera) &&
           (depth > 0 || ReadList(o, "devices", &group->devices, ReadDevice));
}

// All six keys are required: one card lacking a key fails the entire card list.
bool ReadCard(const QJsonObject& o, _card_info_* card)
{
    return wire::ReadInt(o, "id", &card->nCardId) && wire::ReadInt(o, "type", &card->nCardType) &&
           wire::ReadInt(o, "valid", &card->nValid) && wire::ReadInt(o, "mask", &card->nMask) &&
           wire::ReadInt(o, "pictures", &card->nPictureCount) && ReadAnsi(o, "name", &card->strName);
}

// A window of the wire: {"id", "card", "channel", "cut": [x, width, y, height],
// "rect": [left, top, right, bottom]}.
bool ReadWindow(const QJsonObject& o, _window_info_* w)
{
    int cut[4], rect[4];
    if (!wire::ReadInt(o, "id", &w->nWindowId) || !wire::ReadInt(o, "card", &w->nCardId) ||
        !wire::ReadInt(o, "channel", &w->nChannel) || !wire::ReadInts(o, "cut", cut, 4) ||
        !wire::ReadInts(o, "rect", rect, 4))
        return false;
    // The two arrays are ordered differently: cut alternates offset and extent, while rect gives
    // two corners. A rect of [0, 10, 100, 60] sets left 0, top 10, right 100 and bottom 60.
    w->nCutX = cut[0], w->nCutWidth = cut[1], w->nCutY = cut[2], w->nCutHeight = cut[3];
    w->nLeft = rect[0], w->nTop = rect[1], w->nRight = rect[2], w->nBottom = rect[3];
    return true;
}

}  // namespace

namespace ClientSDK {

// Calling it again while initialised changes nothing: the logins stay and the handle count goes
// on.
int client_init()
{
    Sdk& sdk = TheSdk();
    std::lock_guard<std::mutex> guard(sdk.lock);
    sdk.bInitialised = true;
    return CLIENT_SUCCESS;
}

int client_uninit()
{
    Sdk& sdk = TheSdk();
    // Declared outside the locked block, so the links swapped into it are let go when the function
    // returns, after the lock has been released.
    std::map<int, std::shared_ptr<CClientSdkConnection>> handles;
    {
        std::lock_guard<std::mutex> guard(sdk.lock);
        sdk.bInitialised = false;
        handles.swap(sdk.handles);
    }
    // The links close as the last call on each of them returns; the server ends the logins then.
    return CLIENT_SUCCESS;
}

int client_login(const char* ip, int port, const char* user, const char* password)
{
    Sdk& sdk = TheSdk();
    {
        std::lock_guard<std::mutex> guard(sdk.lock);
        // Comes before the argument check, so without client_init even bad arguments give
        // CLIENT_NOT_LOGGED_IN. The flag is read again below because client_uninit can run while
        // the link is being opened without the lock.
        if (!sdk.bInitialised)
            return CLIENT_NOT_LOGGED_IN;
    }
    if (!ip || !user || !password || port <= 0 || port > 65535)
        return CLIENT_BAD_ARGUMENT;
    // Declared before the second guard, so if the SDK has ended meanwhile, the lock is released
    // before the new link is destroyed.
    std::unique_ptr<CClientSdkConnection> connection;
    const int result = CClientSdkConnection::Open(ip, port, user, password, &connection);
    if (result != CLIENT_SUCCESS)
        return result;
    std::lock_guard<std::mutex> guard(sdk.lock);
    if (!sdk.bInitialised)
        return CLIENT_NOT_LOGGED_IN;  // ended while we were logging in
    // A handle is never 403 (it would read as "no right") and never wraps to a negative value.
    int handle = sdk.nNextHandle;
    // Passes over 403 and numbers still logged in. With the count at 403 and 404 free, this login
    // gets 404 and the next one starts at 405; after the largest int the count goes on from 1.
    while (handle == CLIENT_NO_RIGHT || sdk.handles.count(handle))
        handle = handle == std::numeric_limits<int>::max() ? 1 : handle + 1;
    sdk.nNextHandle = handle == std::numeric_limits<int>::max() ? 1 : handle + 1;
    sdk.handles[handle] = std::move(connection);
    return handle;
}

int client_logout(int handle)
{
    Sdk& sdk = TheSdk();
    std::shared_ptr<CClientSdkConnection> connection;
    {
        std::lock_guard<std::mutex> guard(sdk.lock);
        const auto it = sdk.handles.find(handle);
        if (it == sdk.handles.end())
            return CLIENT_NOT_LOGGED_IN;
        // Taken out of the map before the logout is sent, so later calls with this handle get
        // CLIENT_NOT_LOGGED_IN and a second logout cannot send it twice. The handle stays gone
        // even when the call below fails.
        connection = it->second;
        sdk.handles.erase(it);
    }
    QJsonObject reply;
    return connection->Call(wire::kLogout, {}, &reply);
}

int client_query_devlist(int handle, Group& group)
{
    return Invoke(handle, "client_query_devlist", {}, [&](const QJsonObject& r) {
        Group tree;
        // An answer without a "tree" object reads as an empty object, which has no "groups" array,
        // so it fails and does not pass for an empty tree.
        if (!ReadGroup(r.value(QStringLiteral("tree")).toObject(), &tree, 0))
            return false;
        group = std::move(tree);
        return true;
    });
}

int client_get_cardlist(int handle, std::string id, std::list<_card_info_>& cards)
{
    // ReadList fills a list of its own first, so it can be handed the caller's cards directly
    // without breaking Invoke's rule on out-values.
    return Invoke(handle, "client_get_cardlist", OnDevice(id),
                  [&](const QJsonObject& r) { return ReadList(r, "cards", &cards, ReadCard); });
}

int client_query_all_windows(int handle, std::string id, int wall, std::list<_window_info_>& windows)
{
    return Invoke(handle, "client_query_all_windows", OnWall(id, wall),
                  [&](const QJsonObject& r) { return ReadList(r, "windows", &windows, ReadWindow); });
}

int client_get_screen(int handle, std::string id, int wall, _screen_mode_& mode)
{
    return Invoke(handle, "client_get_screen", OnWall(id, wall), [&](const QJsonObject& r) {
        int v[4];
        if (!wire::ReadInts(r, "mode", v, 4))
            return false;
        // Filled by position: the four numbers follow the order of the struct's fields, so
        // reordering _screen_mode_ would silently swap them.
        mode = _screen_mode_{v[0], v[1], v[2], v[3]};
        return true;
    });
}

int client_get_resolution(int handle, std::string id, int wall, _resolution_info_& resolution)
{
    return Invoke(handle, "client_get_resolution", OnWall(id, wall), [&](const QJsonObject& r) {
        const QJsonObject o = r.value(QStringLiteral("resolution")).toObject();
        // Read into a local first, so an answer with a good width but a bad height leaves the
        // caller's resolution untouched.
        _resolution_info_ info;
        if (!wire::ReadInt(o, "mode", &info.nMode) || !wire::ReadInt(o, "width", &info.nWidth) ||
            !wire::ReadInt(o, "height", &info.nHeight) || !wire::ReadInt(o, "refresh", &info.nRefreshRate))
            return false;
        resolution = info;
        return true;
    });
}

int client_screen_status(int handle, std::string id, int wall, int& status)
{
    return Invoke(handle, "client_screen_status", OnWall(id, wall),
                  [&](const QJsonObject& r) { return wire::ReadInt(r, "status", &status); });
}

int client_enable_screen(int handle, std::string id, int wall, int enable)
{
    QJsonObject request = OnWall(id, wall);
    // Sent as the int given, not reduced to 0 or 1; client_screens_power sends a JSON true or
    // false instead.
    request.insert(QStringLiteral("enable"), enable);
    return Invoke(handle, "client_enable_screen", request);
}

int client_get_outputmap(int handle, std::string id, int wall, std::list<_output_map_>& maps)
{
    return Invoke(handle, "client_get_outputmap", OnWall(id, wall), [&](const QJsonObject& r) {
        const QJsonValue v = r.value(QStringLiteral("maps"));
        if (!v.isArray())
            return false;
        // Replaces the caller's list and does not add to it: an empty "maps" array clears the list
        // and still gives CLIENT_SUCCESS.
        std::list<_output_map_> read;
        for (const QJsonValue& item : v.toArray()) {
            const QJsonObject o = item.toObject();
            _output_map_ map;
            if (!wire::ReadInt(o, "screen", &map.nScreen) || !wire::ReadInt(o, "channel", &map.nChannel))
                return false;
            read.push_back(map);
        }
        maps = std::move(read);
        return true;
    });
}

int client_set_outputmap(int handle, std::string id, int wall, _output_map_ map)
{
    // Sends a single pair, although the query returns a list, so several changes take one call
    // each.
    QJsonObject request = OnWall(id, wall);
    request.insert(QStringLiteral("screen"), map.nScreen);
    request.insert(QStringLiteral("channel"), map.nChannel);
    return Invoke(handle, "client_set_outputmap", request);
}

int client_query_poll_status(int handle, std::string id, std::list<int>& tours)
{
    return Invoke(handle, "client_query_poll_status", OnDevice(id), [&](const QJsonObject& r) {
        std::list<int> ids;
        if (!ReadTourIdList(r, "tours", &ids))
            return false;
        tours = std::move(ids);
        return true;
    });
}

int client_get_cardurl(int handle, std::string id, int card, int picture, std::string& url)
{
    return Invoke(handle, "client_get_cardurl", OnPicture(id, card, picture), [&](const QJsonObject& r) { return ReadAnsi(r, "url", &url); });
}

int client_set_cardurl(int handle, std::string id, int card, int picture, std::string resource)
{
    QJsonObject request = OnPicture(id, card, picture);
    request.insert(QStringLiteral("url"), FromAnsi(resource));
    return Invoke(handle, "client_set_cardurl", request);
}

int client_get_cardip(int handle, std::string id, int card, _ip_info_* info)
{
    // A null info is refused before the handle is looked up, so nothing is sent.
    if (!info)
        return CLIENT_BAD_ARGUMENT;
    QJsonObject request = OnDevice(id);
    request.insert(QStringLiteral("card"), card);
    return Invoke(handle, "client_get_cardip", request, [&](const QJsonObject& r) {
        const QJsonObject a = r.value(QStringLiteral("address")).toObject();
        _ip_info_ read;
        if (!ReadAnsi(a, "ip", &read.strIp) || !ReadAnsi(a, "netmask", &read.strMask) ||
            !ReadAnsi(a, "gateway", &read.strGateway) || !ReadAnsi(a, "mac", &read.strMac))
            return false;
        *info = std::move(read);
        return true;
    });
}

int client_set_cardip(int handle, std::string id, int card, _ip_info_ info)
{
    QJsonObject request = OnDevice(id);
    request.insert(QStringLiteral("card"), card);
    // The same four keys that client_get_cardip reads, all sent each time. An empty member goes
    // out as an empty text, so a caller changing one of them must fill in the others too.
    request.insert(QStringLiteral("address"), QJsonObject{{QStringLiteral("ip"), FromAnsi(info.strIp)},
                                                          {QStringLiteral("netmask"), FromAnsi(info.strMask)},
                                                          {QStringLiteral("gateway"), FromAnsi(info.strGateway)},
                                                          {QStringLiteral("mac"), FromAnsi(info.strMac)}});
    return Invoke(handle, "client_set_cardip", request);
}

int client_set_ip_decoder_mode(int handle, std::string id, int card, int mode)
{
    QJsonObject request = OnDevice(id);
    request.insert(QStringLiteral("card"), card);
    request.insert(QStringLiteral("mode"), mode);
    return Invoke(handle, "client_set_ip_decoder_mode", request);
}

int client_close_window(int handle, std::string id, int wall, int window)
{
    return Invoke(handle, "client_close_window", OnWindow(id, wall, window));
}

int client_win_topdown(int handle, std::string id, int wall, int window, int level)
{
    QJsonObject request = OnWindow(id, wall, window);
    request.insert(QStringLiteral("level"), level);
    return Invoke(handle, "client_win_topdown", request);
}

int client_close_allwin(int handle, std::string id, int wall)
{
    return Invoke(handle, "client_close_allwin", OnWall(id, wall));
}

int client_query_window(int handle, std::string id, int wall, int window, _source_* source, _windows_* rect)
{
    if (!source || !rect)
        return CLIENT_BAD_ARGUMENT;
    return Invoke(handle, "client_query_window", OnWindow(id, wall, window), [&](const QJsonObject& r) {
        // One wire window is split over two structs, filled by position. _windows_ takes left,
        // right, top, bottom, so a wire rect of [0, 10, 100, 60] is passed on as 0, 100, 10, 60.
        // The window's channel must be readable but is not handed on.
        _window_info_ w;
        if (!ReadWindow(r.value(QStringLiteral("window")).toObject(), &w))
            return false;
        *source = _source_{w.nCardId, w.nCutX, w.nCutWidth, w.nCutY, w.nCutHeight};
        *rect = _windows_{w.nWindowId, w.nLeft, w.nRight, w.nTop, w.nBottom};
        return true;
    });
}

int client_modify_source(int handle, std::string id, int wall, int window, _source_ source)
{
    return Invoke(handle, "client_modify_source", SourceChange(id, wall, window, source));
}

int client_modify_window(int handle, std::string id, int wall, _source_ source, _windows_ rect)
{
    // The window to change is named by rect.nPos, as this call has no parameter of its own for it.
    QJsonObject request = SourceChange(id, wall, rect.nPos, source);
    // The wire carries rectangles as left, top, right, bottom.
    const int r[4] = {rect.nLeft, rect.nTop, rect.nRight, rect.nBottom};
    request.insert(QStringLiteral("rect"), wire::IntArray(r, 4));
    return Invoke(handle, "client_modify_window", request);
}

int client_screens_power(int handle, std::string id, int wall, int screen, bool on)
{
    QJsonObject request = OnWall(id, wall);
    request.insert(QStringLiteral("screen"), screen);
    request.insert(QStringLiteral("on"), on);
    return Invoke(handle, "client_screens_power", request);
}

namespace {

QJsonObject OnScene(const std::string& id, int wall, int scene, const char* name)
{
    QJsonObject o = OnWall(id, wall);
    o.insert(QStringLiteral("scene"), scene);
    // A null name leaves the key out, which is what client_call_scene relies on; an empty name is
    // still sent. Saving and updating refuse null before they get here.
    if (name)
        o.insert(QStringLiteral("name"), FromAnsi(name));
    return o;
}

}  // namespace

int client_save_scene(int handle, std::string id, int wall, int& scene, const char* name)
{
    if (!name)
        return CLIENT_BAD_ARGUMENT;
    // The scene number goes both ways: its incoming value is put into the request and the id in
    // the answer replaces it, so the caller must set it before the call.
    return Invoke(handle, "client_save_scene", OnScene(id, wall, scene, name),
                  GivenId("scene", scene));
}

int client_update_scene(int handle, std::string id, int wall, int scene, const char* name)
{
    if (!name)
        return CLIENT_BAD_ARGUMENT;
    return Invoke(handle, "client_update_scene", OnScene(id, wall, scene, name));
}

int client_call_scene(int handle, std::string id, int wall, int scene)
{
    return Invoke(handle, "client_call_scene", OnScene(id, wall, scene, nullptr));
}

namespace {

// Takes the base object from the caller because the calls differ in it: saving and calling a
// scheme name a wall, updating one names only the device.
QJsonObject OnScheme(QJsonObject o, int scene, int scheme, const char* name)
{
    o.insert(QStringLiteral("scene"), scene);
    o.insert(QStringLiteral("scheme"), scheme);
    if (name)
        o.insert(QStringLiteral("name"), FromAnsi(name));
    return o;
}

}  // namespace

int client_save_scheme(int handle, std::string id, int wall, int scene, const char* name, int& scheme)
{
    if (!name)
        return CLIENT_BAD_ARGUMENT;
    // As with a scene, the incoming scheme number is sent first and then replaced by the one in
    // the answer.
    return Invoke(handle, "client_save_scheme", OnScheme(OnWall(id, wall), scene, scheme, name),
                  GivenId("scheme", scheme));
}

int client_update_scheme(int handle, std::string id, int scene, int scheme, const char* name)
{
    if (!name)
        return CLIENT_BAD_ARGUMENT;
    return Invoke(handle, "client_update_scheme", OnScheme(OnDevice(id), scene, scheme, name));
}

int client_call_scheme(int handle, std::string id, int wall, int scene, int scheme)
{
    return Invoke(handle, "client_call_scheme", OnScheme(OnWall(id, wall), scene, scheme, nullptr));
}

namespace {

// A tour of a scene: its id, and for a save or an update its name, time and schemes.
QJsonObject OnTour(const std::string& id, int scene, int tour)
{
    QJsonObject o = OnDevice(id);
    o.insert(QStringLiteral("scene"), scene);
    o.insert(QStringLiteral("tour"), tour);
    return o;
}

// Saving and updating both send this full set, so an update has to be given the fields that stay
// the same as well.
void AddSchemeTourFields(QJsonObject* o, const std::string& name, int loopSeconds, const std::list<int>& schemes)
{
    o->insert(QStringLiteral("name"), FromAnsi(name));
    o->insert(QStringLiteral("loop"), loopSeconds);
    o->insert(QStringLiteral("schemes"), SchemeIdsJson(schemes));
}

}  // namespace

int client_save_scheme_poll(int handle, std::string id, int wall, int scene, std::string name, int loopSeconds,
                            std::list<int> schemes, int& tour)
{
    // A new tour is addressed by wall and scene, and the value tour comes in with is not sent,
    // unlike the scene in client_save_scene. Later calls on the tour use OnTour, which names no
    // wall.
    QJsonObject request = OnWall(id, wall);
    request.insert(QStringLiteral("scene"), scene);
    AddSchemeTourFields(&request, name, loopSeconds, schemes);
    return Invoke(handle, "client_save_scheme_poll", request, GivenId("tour", tour));
}

int client_update_scheme_poll(int handle, std::string id, int scene, int tour, std::string name, int loopSeconds,
                              std::list<int> schemes)
{
    QJsonObject request = OnTour(id, scene, tour);
    AddSchemeTourFields(&request, name, loopSeconds, schemes);
    return Invoke(handle, "client_update_scheme_poll", request);
}

int client_delete_scheme_poll(int handle, std::string id, int scene, int tour)
{
    return Invoke(handle, "client_delete_scheme_poll", OnTour(id, scene, tour));
}

int client_enable_scheme_poll(int handle, std::string id, int scene, int tour, bool on)
{
    QJsonObject request = OnTour(id, scene, tour);
    request.insert(QStringLiteral("on"), on);
    return Invoke(handle, "client_enable_scheme_poll", request);
}

static QJsonObject OnChannel(const std::string& id, int channel)
{
    QJsonObject o = OnDevice(id);
    o.insert(QStringLiteral("channel"), channel);
    return o;
}

int client_query_vga_channel(int handle, std::string id, int channel, _channel_param_* param)
{
    if (!param)
        return CLIENT_BAD_ARGUMENT;
    return Invoke(handle, "client_query_vga_channel", OnChannel(id, channel), [&](const QJsonObject& r) {
        _channel_param_ read;
        // Reads nine ints as one array starting at nContrast, and client_set_vga_channel sends
        // them the same way. The struct must keep nine ints in a row from there, in the wire's
        // order; a field added or moved affects both functions.
        if (!wire::ReadInts(r, "param", &read.nContrast, 9))
            return false;
        *param = read;
        return true;
    });
}

int client_set_vga_channel(int handle, std::string id, int channel, _channel_param_ param)
{
    QJsonObject request = OnChannel(id, channel);
    request.insert(QStringLiteral("param"), wire::IntArray(&param.nContrast, 9));
    return Invoke(handle, "client_set_vga_channel", request);
}

int client_query_nvp_channel(int handle, std::string id, int channel, _nvp_channel_param_& param)
{
    return Invoke(handle, "client_query_nvp_channel", OnChannel(id, channel), [&](const QJsonObject& r) {
        _nvp_channel_param_ read;
        // The same method with eight ints starting at nReserved. That field travels too, so a
        // query followed by a set sends it back as it was read.
        if (!wire::ReadInts(r, "param", &read.nReserved, 8))
            return false;
        param = read;
        return true;
    });
}

int client_set_nvp_channel(int handle, std::string id, int channel, _nvp_channel_param_ param)
{
    QJsonObject request = OnChannel(id, channel);
    request.insert(QStringLiteral("param"), wire::IntArray(&param.nReserved, 8));
    return Invoke(handle, "client_set_nvp_channel", request);
}

int client_reset_vga_channel(int handle, std::string id, int channel)
{
    return Invoke(handle, "client_reset_vga_channel", OnChannel(id, channel));
}

int client_get_srcmode(int handle, std::string id, int channel, int* mode)
{
    if (!mode)
        return CLIENT_BAD_ARGUMENT;
    return Invoke(handle, "client_get_srcmode", OnChannel(id, channel),
                  [&](const QJsonObject& r) { return wire::ReadInt(r, "mode", mode); });
}

int client_set_srcmode(int handle, std::string id, int channel, int mode)
{
    // The mode is sent as given, under the same key client_get_srcmode reads.
    QJsonObject request = OnChannel(id, channel);
    request.insert(QStringLiteral("mode"), mode);
    return Invoke(handle, "client_set_srcmode", request);
}

int client_test_output(int handle, std::string id, int wall, _output_test_ test)
{
    QJsonObject request = OnWall(id, wall);
    request.insert(QStringLiteral("mode"), test.nMode);
    request.insert(QStringLiteral("submode"), test.nSubMode);
    request.insert(QStringLiteral("r"), test.nR);
    request.insert(QStringLiteral("g"), test.nG);
    request.insert(QStringLiteral("b"), test.nB);
    return Invoke(handle, "client_test_output", request);
}

int client_query_backgroud(int handle, std::string id, int wall, _backgroud_info_& info)
{
    return Invoke(handle, "client_query_backgroud", OnWall(id, wall), [&](const QJsonObject& r) {
        // The answer's key is "background" while the call's name is spelt like the function. Both
        // strings are part of the exchange with the platform, so respelling either is not a local
        // change.
        const QJsonObject b = r.value(QStringLiteral("background")).toObject();
        _backgroud_info_ read;
        if (!wire::ReadInt(b, "enable", &read.nEnable) || !wire::ReadInt(b, "value", &read.nValue) ||
            !wire::ReadInts(b, "extra", read.nExtra, 2) || !wire::ReadInt(b, "startCol", &read.nStartCol) ||
            !wire::ReadInt(b, "startRow", &read.nStartRow) || !wire::ReadInt(b, "width", &read.nWidth) ||
            !wire::ReadInt(b, "height", &read.nHeight))
            return false;
        info = read;
        return true;
    });
}

int client_ptz(int handle, std::string resourceId, int command, int speed, int stop)
{
    // Names the camera alone, without device or wall, so none of the On... helpers is used.
    return Invoke(handle, "client_ptz",
                  QJsonObject{{QStringLiteral("camera"), FromAnsi(resourceId)},
                              {QStringLiteral("command"), command},
                              {QStringLiteral("speed"), speed},
                              {QStringLiteral("stop"), stop}});
}

}  // namespace ClientSDK

namespace clientsdk {

void SetTimeouts(const Timeouts& timeouts)
{
    Sdk& sdk = TheSdk();
    std::lock_guard<std::mutex> guard(sdk.lock);
    // Values below 1 are raised to 1, so 0 and -5 both become 1. The two are set under one lock,
    // so GetTimeouts cannot return one old and one new value.
    sdk.timeouts.nConnectMs = std::max(1, timeouts.nConnectMs);
    sdk.timeouts.nReplyMs = std::max(1, timeouts.nReplyMs);
}

Timeouts GetTimeouts()
{
    Sdk& sdk = TheSdk();
    std::lock_guard<std::mutex> guard(sdk.lock);
    // A copy made under the lock: a later SetTimeouts does not change what the caller holds.
    return sdk.timeouts;
}

}  // namespace clientsdk
