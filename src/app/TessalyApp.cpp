#include "app/TessalyApp.h"

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/StoreList.h"
#include "app/StoreSaveNotice.h"
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>

namespace {

alignas(CBCGPTessalyApp) unsigned char g_appStorage[sizeof(CBCGPTessalyApp)];
bool g_appExists = false;

std::mutex g_registryMessagesLock;
QStringList g_registryMessages;

}  // namespace

CBCGPTessalyApp& theApp = *reinterpret_cast<CBCGPTessalyApp*>(g_appStorage);

namespace {

// The preview frame time-out outside these bounds is a mistake in the file.
constexpr int kDefaultFrameTimeout = 3000;
constexpr int kShortestFrameTimeout = 1000;
constexpr int kLongestFrameTimeout = 10000;

}  // namespace

CBCGPTessalyApp::CBCGPTessalyApp()
{
    // The members start at their defaults: no language tables, the first look, the configuration
    // locked, the login window's own layout.
    HT_Initialize();

    g_strAppDir = platform::AppDir();
    // Every file written under the program folder or the user configuration folder is on its list.
    InstallProgramFileGate();
    if (QCoreApplication::instance())
        m_strExeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

    m_strVersionFile = g_strAppDir + QStringLiteral("version.txt");
    const int frame = platform::GetPrivateProfileInt(QStringLiteral("Version"), QStringLiteral("frame"),
                                                     kDefaultFrameTimeout, m_strVersionFile);
    g_nPreviewFrameTimeout =
        frame > kLongestFrameTimeout || frame < kShortestFrameTimeout ? kDefaultFrameTimeout : frame;

    // A damaged or unreadable registry file is worth a line in the daily log, and the operator
    // hears of it when it cost the user list.
    platform::SetRegistryMessageSink([](const QString& message, const QString& shown) {
        WriteLog(GetLogDir(), 0, "%s", WideToUtf8(message).c_str());
        std::lock_guard<std::mutex> guard(g_registryMessagesLock);
        g_registryMessages << shown;
    });
    // The login tells what the registry reported before it; a file moved aside later (a folder
    // in its place while the program runs) is told in the status bar with its new name.
    platform::SetRegistryMovedAsideSink(NotifyStoreMovedAside);
}

CBCGPTessalyApp::~CBCGPTessalyApp() = default;

void CBCGPTessalyApp::Create()
{
    if (g_appExists)
        return;
    new (g_appStorage) CBCGPTessalyApp();
    g_appExists = true;
}

void CBCGPTessalyApp::Destroy()
{
    if (!g_appExists)
        return;
    theApp.~CBCGPTessalyApp();
    g_appExists = false;
}

bool CBCGPTessalyApp::Exists()
{
    return g_appExists;
}

void CBCGPTessalyApp::SetCurrentDeviceType(int type)
{
    CDeviceList::GetInstance().SetCurrentDeviceType(type);
}

int CBCGPTessalyApp::LoadUsers()
{
    CUserStore::Load(m_arrUsers);
    return 1;
}

bool CBCGPTessalyApp::SaveUsers()
{
    // A list that cannot be written stays in the program and goes with the next apply that
    // succeeds: told so in the status bar, as every store's file is.
    const bool saved = CUserStore::Save(m_arrUsers, m_arrDeletedUsers);
    if (saved)
        NotifyStoreLoadedOrSaved(platform::RegistryFilePath());
    else
        NotifyStoreNotSaved(platform::RegistryFilePath(), true, {this, [this] { return SaveUsers(); }});
    return saved;
}

bool CBCGPTessalyApp::ApplyUserChanges()
{
    m_arrUsers.insert(m_arrUsers.end(), m_arrAddedUsers.begin(), m_arrAddedUsers.end());
    m_arrAddedUsers.clear();
    const bool saved = SaveUsers();
    m_arrDeletedUsers.clear();
    return saved;
}

int CBCGPTessalyApp::LoginUser(const QString& name, const QString& password)
{
    const int found = CUserStore::CheckPassword(m_arrUsers, name, password);
    if (found < 0)
        return 0;
    SetLoginUser(m_arrUsers[static_cast<size_t>(found)]);
    return 1;
}

QStringList CBCGPTessalyApp::TakeRegistryMessages()
{
    std::lock_guard<std::mutex> guard(g_registryMessagesLock);
    return std::exchange(g_registryMessages, QStringList());
}

void CBCGPTessalyApp::SetLoginUser(const tagUserInfo& user)
{
    g_nLoginUserId = user.nIndex;
    std::copy(std::begin(user.szName), std::end(user.szName), std::begin(g_szLoginUserName));
    std::fill(std::begin(g_szLoginUserPassword), std::end(g_szLoginUserPassword), 0);
    g_nLoginUserType = user.nType;
    g_nLoginUserWall = user.nScrCtrl;
}
