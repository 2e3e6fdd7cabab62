#pragma once
// The application object: process-wide state that the subsystems read and write directly.

#include "app/UserStore.h"

#include <QString>

#include <vector>

class CBCGPTessalyApp {
public:
    CBCGPTessalyApp();
    ~CBCGPTessalyApp();

    // Constructs the one instance in its place (main() and the test programs call it once,
    // after QCoreApplication exists); Destroy() ends it.
    static void Create();
    static void Destroy();
    static bool Exists();

    // Stores the processor type detected after a connect as the type of the current controller
    // (and of no other) in the controller list.
    void SetCurrentDeviceType(int type);

    // Program folder, ending with "/"; every configuration path is built from it.
    QString g_strAppDir;

    // ---- Users (user-interface thread only) ----
    // Appends the users of the registry to m_arrUsers; always 1.
    int LoadUsers();
    // Deletes the registry keys of m_arrDeletedUsers and writes every user of m_arrUsers.
    bool SaveUsers();
    // Moves m_arrAddedUsers into m_arrUsers, saves, and empties m_arrDeletedUsers.
    bool ApplyUserChanges();
    // Direct login: 1 when a user of m_arrUsers has exactly this name and this password, whose
    // record then becomes the logged-in user; else 0 and nothing changes.
    int LoginUser(const QString& name, const QString& password);
    // Makes the record the logged-in user.
    void SetLoginUser(const tagUserInfo& user);

    std::vector<tagUserInfo> m_arrUsers;         // saved users, in the registry's order
    std::vector<tagUserInfo> m_arrAddedUsers;    // added and not yet applied
    std::vector<tagUserInfo> m_arrDeletedUsers;  // removed; the next save deletes their keys

    // The logged-in user. The password is never kept: g_szLoginUserPassword stays empty.
    int g_nLoginUserId = 0;
    char16_t g_szLoginUserName[kUserNameChars] = {};
    char g_szLoginUserPassword[kPasswordHashChars] = {};
    int g_nLoginUserType = 0;
    int g_nLoginUserWall = 0;
};

// The one application object. It is constructed by main() rather than during static
// initialisation: its construction talks to the device libraries and reads files.
extern CBCGPTessalyApp& theApp;
