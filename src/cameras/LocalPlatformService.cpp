// The local platform's service (settings, start and stop, its device tree) through the service
// library, and the PTZ of network cameras through the network-camera library.
#include "cameras/LocalPlatform.h"

#include "app/Log.h"
#include "app/XmlMarkup.h"
#include "cameras/DevNetLibrary.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/RuntimeLibrary.h"

#include <QLoggingCategory>

#include <algorithm>

// With the QtWarningMsg threshold the qCDebug lines of the PTZ code stay silent unless a logging
// rule enables this category, while the warning about a too deep tree is shown.
Q_LOGGING_CATEGORY(lcLocalPlatform, "tessaly.cameras.localplatform", QtWarningMsg)

using namespace LOCALPLATFORM_SDK;

// Holds the loaded service library together with its entry points and ties its init and uninit
// calls to the object's lifetime. A null pointer means that the entry point was not found, so a
// caller tests the one it needs before the call.
struct CLocalPlatform::ServiceLibrary {
    platform::CRuntimeLibrary library;
    PFN_localplatformservice_init pInit = nullptr;
    PFN_localplatformservice_uninit pUninit = nullptr;
    PFN_localplatformservice_login pLogin = nullptr;
    PFN_localplatformservice_logout pLogout = nullptr;
    PFN_localplatformservice_devlist pDevList = nullptr;
    PFN_localplatformservice_startService pStartService = nullptr;
    PFN_localplatformservice_stopService pStopService = nullptr;
    PFN_localplatformservice_restartService pRestartService = nullptr;
    PFN_localplatformservice_getServiceConfig pGetServiceConfig = nullptr;
    PFN_localplatformservice_setServiceConfig pSetServiceConfig = nullptr;

    ServiceLibrary()
    {
        // When the library does not load, all pointers stay null and the methods of CLocalPlatform
        // fall back to 0 or an empty tree.
        if (!library.Load(QString::fromLatin1(kLibraryFile)))
            return;
        pInit = library.Resolve<PFN_localplatformservice_init>("localplatformservice_init");
        pUninit = library.Resolve<PFN_localplatformservice_uninit>("localplatformservice_uninit");
        pLogin = library.Resolve<PFN_localplatformservice_login>("localplatformservice_login");
        pLogout = library.Resolve<PFN_localplatformservice_logout>("localplatformservice_logout");
        pDevList = library.Resolve<PFN_localplatformservice_devlist>("localplatformservice_devlist");
        pStartService = library.Resolve<PFN_localplatformservice_startService>("localplatformservice_startService");
        pStopService = library.Resolve<PFN_localplatformservice_stopService>("localplatformservice_stopService");
        pRestartService =
            library.Resolve<PFN_localplatformservice_restartService>("localplatformservice_restartService");
        pGetServiceConfig =
            library.Resolve<PFN_localplatformservice_getServiceConfig>("localplatformservice_getServiceConfig");
        pSetServiceConfig =
            library.Resolve<PFN_localplatformservice_setServiceConfig>("localplatformservice_setServiceConfig");
        if (pInit)
            pInit();
    }
    ~ServiceLibrary()
    {
        // The destructor body runs before the members are destroyed, so the library member is
        // still there when pUninit is called.
        if (library.IsLoaded() && pUninit)
            pUninit();
    }
};

namespace {

// A tree no deeper than the service library reads (its wire refuses deeper ones).
constexpr int kMaxTreeDepth = 64;

bool WithinDepth(const _plant_group& group, int depth)
{
    // The root counts as depth 0, so depths 0 to 64 pass and a group at depth 65 makes the whole
    // tree fail. The test comes before the descent, which also bounds this recursion however deep
    // the tree is.
    if (depth > kMaxTreeDepth)
        return false;
    return std::all_of(group.children.begin(), group.children.end(),
                       [depth](const _plant_group& child) { return WithinDepth(child, depth + 1); });
}

// Flattens the tree into one map by camera id. A group's own devices are stored before those of
// its children, so when an id occurs twice the one visited last wins. It recurses without a limit
// of its own and relies on WithinDepth having passed the tree.
void StoreDevices(const _plant_group& group, std::map<int, tagCameraInfo>& cameras)
{
    for (const auto& [id, device] : group.devices) {
        // The device's port, login and access mode are not filled here and keep the defaults of
        // tagCameraInfo.
        tagCameraInfo camera;
        camera.nCameraId = device.nCameraId;
        camera.strName = platform::FromAnsi(device.strName).toStdWString();
        camera.strUrl = platform::FromAnsi(device.strUrl).toStdWString();
        camera.strIp = platform::FromAnsi(device.strIp).toStdWString();
        camera.nChannel = device.nChannel;
        camera.nPtz = 0;
        cameras[device.nCameraId] = std::move(camera);
    }
    for (const _plant_group& child : group.children)
        StoreDevices(child, cameras);
}

// A port as the camera record keeps it: a whole decimal number 1..65535, else 0.
int PortNumber(const std::wstring& text)
{
    // The length limit keeps std::stoi within range, as five digits give at most 99999. So "00080"
    // gives 80, "70000" is converted and then turned into 0, and "123456" is refused by its length
    // alone.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return 0;
    const int port = std::stoi(text);
    return port <= 65535 ? port : 0;
}

}  // namespace

CLocalPlatform::CLocalPlatform() : m_pService(std::make_unique<ServiceLibrary>())
{
}

// Defaulted here and not in the class, because the unique_ptr needs the complete ServiceLibrary
// type to delete it.
CLocalPlatform::~CLocalPlatform() = default;
// A moved-from object has a null m_pService, which is why the service methods test that pointer
// before they look at an entry point.
CLocalPlatform::CLocalPlatform(CLocalPlatform&&) noexcept = default;
CLocalPlatform& CLocalPlatform::operator=(CLocalPlatform&&) noexcept = default;

// ---- The local platform service ----

void CLocalPlatform::ServiceLogin()
{
    // GetServiceConfig and FetchDeviceList log in anew before their request. Nothing is returned,
    // so they go on even when the login was skipped, and the outcome shows in the request that
    // follows.
    if (!m_pService || !m_pService->pLogin)
        return;
    const QString section = QStringLiteral("setting");
    const QString user = platform::GetPrivateProfileString(section, QStringLiteral("user"), QString(), strServiceIniPath, 256);
    QString password =
        platform::GetPrivateProfileString(section, QStringLiteral("password"), QString(), strServiceIniPath, 256);
    // Half a login is not sent. The log line names the ini file and the section, not the values.
    if (user.isEmpty() || password.isEmpty()) {
        const QByteArray path = platform::NativePath(strServiceIniPath).toUtf8();
        WriteLog(GetLogDir(), 0, "%s 的 [setting] 没有 user 和 password，不登录本地平台服务", path.constData());
        return;
    }
    // The service keeps addresses of up to 127 characters.
    const std::string ip = std::string(platform::CutAnsi(platform::ToAnsi(ServiceConfig.strServiceIp), 127));
    std::string secret = platform::ToAnsi(password);
    password.fill(QLatin1Char('\0'));
    // The temporary made from the user name lives until the end of this statement, so its pointer
    // is valid for the whole call. The password has a named string instead, so that it can be
    // overwritten afterwards.
    m_pService->pLogin(ip.c_str(), ServiceConfig.nServicePort, platform::ToAnsi(user).c_str(), secret.c_str());
    std::fill(secret.begin(), secret.end(), '\0');
}

int CLocalPlatform::GetServiceConfig(tagLocalServiceConfig* out)
{
    if (!m_pService || !m_pService->pGetServiceConfig)
        return 0;
    ServiceLogin();
    // The library fills these locals first, so on failure the caller's record is left untouched.
    std::string forwardIp, user, password;
    int forwardPort = 0, enable = 0;
    // The library reports success as 0, while this method returns 1 for success.
    if (m_pService->pGetServiceConfig(forwardIp, forwardPort, user, password, enable) != 0)
        return 0;
    out->strForwardIp = platform::FromAnsi(forwardIp);
    out->nForwardPort = forwardPort;
    out->strUser = platform::FromAnsi(user);
    out->strPassword = platform::FromAnsi(password);
    out->nEnable = enable;
    std::fill(password.begin(), password.end(), '\0');
    return 1;
}

int CLocalPlatform::SetServiceConfig(tagLocalServiceConfig config)
{
    // The values are kept in ServiceConfig before the library is asked, so they stay there even if
    // it refuses them. The service's own address and port, which ServiceLogin uses, are not
    // touched.
    ServiceConfig.nEnable = config.nEnable;
    ServiceConfig.strUser = config.strUser;
    ServiceConfig.strPassword = config.strPassword;
    ServiceConfig.strForwardIp = config.strForwardIp;
    ServiceConfig.nForwardPort = config.nForwardPort;
    if (!m_pService || !m_pService->pSetServiceConfig)
        return 0;
    return m_pService->pSetServiceConfig(platform::ToAnsi(config.strForwardIp), config.nForwardPort,
                                         platform::ToAnsi(config.strUser), platform::ToAnsi(config.strPassword),
                                         config.nEnable) == 0
               ? 1
               : 0;
}

int CLocalPlatform::StartService()
{
    // The library's value is passed on as it is, not turned round as in SetServiceConfig, and 0
    // also stands for a missing entry point. StopService and RestartService work the same way.
    return m_pService && m_pService->pStartService ? m_pService->pStartService() : 0;
}

int CLocalPlatform::StopService()
{
    return m_pService && m_pService->pStopService ? m_pService->pStopService() : 0;
}

int CLocalPlatform::RestartService()
{
    return m_pService && m_pService->pRestartService ? m_pService->pRestartService() : 0;
}

_plant_group CLocalPlatform::FetchDeviceList()
{
    // Without the library the root id stays 0: no tree to load.
    if (!m_pService || !m_pService->pDevList)
        return _plant_group();
    ServiceLogin();
    return m_pService->pDevList();
}

void CLocalPlatform::LoadDeviceTree(const _plant_group& tree)
{
    // Checked before StoreDevices recurses into the tree. A refused tree leaves the previous
    // DeviceTree and mapCameras in place.
    if (!WithinDepth(tree, 0)) {
        qCWarning(lcLocalPlatform) << "a device tree deeper than" << kMaxTreeDepth << "levels is not loaded";
        return;
    }
    // Built before the lock is taken, so other threads wait only while the results are put in
    // place. Tree and map change under one lock and stay in step; the map is replaced and not
    // merged, so a camera absent from the new tree is gone from it.
    std::map<int, tagCameraInfo> cameras;
    StoreDevices(tree, cameras);
    std::lock_guard lock(*m_pCameraLock);
    DeviceTree = tree;
    mapCameras = std::move(cameras);
}

// ---- PTZ of network cameras ----

int CLocalPlatform::PtzByDevNet(int group, int camera, int command, int speed, int stop)
{
    // Keeps one device login per camera id: the first command logs in and later ones reuse the
    // handle, until a failed command drops it and the next one logs in again. The method returns 0
    // on every path, so the value says nothing about success.
    tagCameraInfo info;
    int handle = 0;
    {
        // The lock covers only the reading of the maps. Login, PTZ and logout run without it, so a
        // slow device does not hold up other users of the camera maps.
        std::lock_guard lock(*m_pCameraLock);
        if (!GetCamera(group, camera, info))
            return 0;
        const auto it = mapDevNetLogin.find(camera);
        if (it != mapDevNetLogin.end())
            handle = it->second;
    }
    const std::string ip = platform::ToAnsi(QString::fromStdWString(info.strIp));
    const int port = PortNumber(info.strPort);
    // The shared pointer keeps the library object alive until this command is finished, even if
    // the current one is replaced meanwhile.
    const std::shared_ptr<const CDevNetLibrary> devnet = CDevNetLibrary::Current();
    if (!devnet || !devnet->pLogin || !devnet->pPtz || port == 0)
        return 0;

    if (handle != 0) {
        qCDebug(lcLocalPlatform) << "\n g_dev_netsdk_frame_var.p_dev_net_ptz 调用前!";
        // A non-zero result counts as failure: the login is ended and forgotten, and this command
        // is not repeated.
        if (devnet->pPtz(handle, info.nChannel, command, speed, 0, stop) != 0) {
            qCDebug(lcLocalPlatform) << "\n g_dev_netsdk_frame_var.p_dev_net_ptz 调用后!";
            if (devnet->pLogout)
                devnet->pLogout(handle);
            std::lock_guard lock(*m_pCameraLock);
            const auto it = mapDevNetLogin.find(camera);
            // The lock was released during the calls, so another thread may have stored a newer
            // login. If handle 7 failed and the map now holds 9, the 9 has to stay.
            if (it != mapDevNetLogin.end() && it->second == handle)
                mapDevNetLogin.erase(it);
        }
        return 0;
    }

    std::string user = platform::ToAnsi(QString::fromStdWString(info.strUser));
    std::string password = platform::ToAnsi(QString::fromStdWString(info.strPassword));
    handle = devnet->pLogin(info.nAcceptMode, ip.c_str(), port, user.c_str(), password.c_str());
    std::fill(password.begin(), password.end(), '\0');
    std::fill(info.strPassword.begin(), info.strPassword.end(), L'\0');
    if (handle == 0)
        return 0;
    qCDebug(lcLocalPlatform) << "\n g_dev_netsdk_frame_var.p_dev_net_login 成功!";
    // The result is not looked at here. The handle is stored either way, and if it does not work
    // the next command finds that out and drops it.
    devnet->pPtz(handle, info.nChannel, command, speed, 0, stop);
    const QString address = QString::number(reinterpret_cast<quintptr>(devnet->pPtz), 16).toUpper();
    qCDebug(lcLocalPlatform).noquote()
        << QStringLiteral("\n g_dev_netsdk_frame_var.p_dev_net_ptz value = %1 成功!").arg(address.rightJustified(8, QLatin1Char('0')));
    std::lock_guard lock(*m_pCameraLock);
    mapDevNetLogin[camera] = handle;
    return 0;
}

void CLocalPlatform::LogoutAllDevNet()
{
    std::map<int, int> logins;
    {
        std::lock_guard lock(*m_pCameraLock);
        // Taking the handles out under the lock means that a command starting afterwards finds
        // none to reuse, and the logouts then run without the lock.
        logins.swap(mapDevNetLogin);
    }
    const std::shared_ptr<const CDevNetLibrary> devnet = CDevNetLibrary::Current();
    if (!devnet || !devnet->pLogout)
        return;
    for (const auto& [camera, handle] : logins)
        devnet->pLogout(handle);
}
