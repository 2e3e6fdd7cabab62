#pragma once
// The application object: process-wide state that the subsystems read and write directly.

#include "app/PlatformLogin.h"
#include "app/StartupRecords.h"
#include "app/UserStore.h"
#include "cameras/CameraTreeIndex.h"
#include "devices/clientsdk/ClientSDK.h"

#include <QString>
#include <QStringList>

#include <list>
#include <string>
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

    // The look of the bars: the [SoftWare] Skin value of setting.ini once the frame has read it.
    int m_nApplicationLook = 32969;

    // ---- Start-up configuration (user-interface thread) ----------------------------------------
    // Each loader reads its file below g_strAppDir; a missing file or key gives the defaults.
    // n is the number of the current controller.

    // The module switches (Controllers\Config\AppModule.ini).
    void LoadModuleConfig();
    // The controller list, the mix matrices, the current controller's logical-output map and
    // the names of its matrix layouts.
    void LoadDeviceConfig();
    // The matrix switch-command templates (Controllers\Config\setting.ini).
    void LoadMatrixTemplates();
    // The source groups and the input and output card tables of controller n.
    void LoadInputTables(int n);
    // The window names of controller n and the wall's fonts and colours.
    void LoadWindowNames(int n);
    // The power-off lock and its countdown (Controllers/Config/power_on_off.txt) into the
    // g_nPowerOff... globals; clears g_nPowerOffState.
    void LoadPowerOnOffSetting();

    // Timed screen power of the four screen groups into g_TimedPower. A time is "hour:minute"; a
    // number a text does not give keeps the value of the last text that gave it, so "7:30"
    // followed by "22" reads as 22:30 (0 before any text gave one).
    void LoadTimedScreenPower();
    // Stores one group's entry (0..3) and writes it; false for another group or when the file
    // could not be written (the entry then holds for this run only).
    bool SaveTimedScreenPower(int group, const tagTimedPower& entry);
    // 1 when any group's entry is enabled, else 0.
    int HasTimedScreenPower() const;

    // The login window's layout (Controllers\Config\layout.ini) into m_LoginLayout.
    void LoadLoginLayout();
    tagLoginLayout m_LoginLayout;

    // Appends the outside tools of sections 1..10 of Controllers\Config\explatform.txt that have
    // a name and a path of more than two characters to what m_arrExtPlatforms holds.
    void LoadExtPlatforms();
    // Rewrites the file from m_arrExtPlatforms: sections 1..20 are emptied and the tools fill
    // sections 1, 2, ... in order (nSection stays as it was). False when the file could not be
    // written; it is then as it was.
    bool SaveExtPlatforms();
    std::vector<tagExtPlatform> m_arrExtPlatforms;

    // Audio follow mode of the audio matrix and cards ([AUDIO_MODE] of
    // Controllers\Config\TopPlant.ini): manual, or automatic with a single channel or several.
    void LoadAudioMode();
    // manual non-zero: manual mode; single 1: single channel, else several. The channel flags
    // follow `single` in manual mode too. False when the file could not be written.
    bool SetAudioMode(int manual, int single);
    int m_bManualAudio = 0;
    int m_bAutoAudio = 1;
    int m_bSingleAudioChannel = 1;
    int m_bMultiAudioChannel = 0;

    // ---- Interface texts (Languages\Interface.ini) ----
    // Per controller 1..4, 68 texts of up to 259 characters each; the first four name the
    // controller's walls ("2_2_1".."2_2_4" of the controller's section).
    static constexpr int kInterfaceTextControllers = 4;
    static constexpr int kInterfaceTextCount = 68;
    static constexpr int kInterfaceTextChars = 260;
    char16_t m_szInterfaceTexts[kInterfaceTextControllers][kInterfaceTextCount][kInterfaceTextChars] = {};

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
    // What the registry reported since the last call (a damaged file moved aside, a file that
    // cannot be read), oldest first; the login tells the operator before an empty user list
    // asks for a first administrator. Any thread.
    QStringList TakeRegistryMessages();

    std::vector<tagUserInfo> m_arrUsers;         // saved users, in the registry's order
    std::vector<tagUserInfo> m_arrAddedUsers;    // added and not yet applied
    std::vector<tagUserInfo> m_arrDeletedUsers;  // removed; the next save deletes their keys

    // The logged-in user. The password is never kept: g_szLoginUserPassword stays empty.
    int g_nLoginUserId = 0;
    char16_t g_szLoginUserName[kUserNameChars] = {};
    char g_szLoginUserPassword[kPasswordHashChars] = {};
    int g_nLoginUserType = 0;
    int g_nLoginUserWall = 0;

    // ---- Upper platform (network SDK) -----------------------------------------------------------
    // The platform login block, read from Config\TopPlant.ini by LoadPlatformLogin.
    tagPlatformLogin g_PlatformLogin;
    void LoadPlatformLogin();

    // Logs in with texts as typed; the handle goes to g_nClientSdkHandle only when it is one
    // (-1 otherwise). The SDK's result comes back for the caller's message.
    int LoginClientSdk(const QString& ip, int port, const QString& user, const QString& password);
    // Logs out when logged in; g_nClientSdkHandle is -1 afterwards.
    void LogoutClientSdk();

    // The snapshot of the platform's processors. The arrays hold the first kClientSdkSlots
    // processors of the platform's list, by position; later ones are never stored, so a
    // position from GetClientDeviceIndex must be checked against kClientSdkSlots before use.
    static constexpr int kClientSdkSlots = 4;
    tagClientDevice m_CurClientDevice;
    // The current processor's id, which every SDK call names.
    std::string& g_strControlIID = m_CurClientDevice.strId;
    std::list<ClientSDK::_card_info_> m_arrCardLists[kClientSdkSlots];
    std::list<ClientSDK::_window_info_> m_arrWindowLists[kClientSdkSlots][4];
    ClientSDK::_screen_mode_ m_ScreenModes[kClientSdkSlots][4];
    ClientSDK::_resolution_info_ m_Resolutions[kClientSdkSlots][4];
    int m_nScreenStatus[kClientSdkSlots][4] = {};
    // Fills the snapshot; 1 when at least one processor's cards were read.
    int SyncClientSdkDevice();
    // Empties the device tree, the card lists and the window lists (not the modes,
    // resolutions, statuses or the current processor).
    void ClearClientSdkSnapshot();
    // Position of the current processor in the platform's list; the list's length when absent.
    int GetClientDeviceIndex();
    // The scene and scheme of the current wall that the platform is polling; 1 when found.
    int QueryPollStatus(int* pScene, int* pScheme);
    // Shows the operator an SDK failure (403 or negative); 0 then, else 1.
    int CheckClientSdkResult(int nResult);
};

// The one application object. It is constructed by main() rather than during static
// initialisation: its construction talks to the device libraries and reads files.
extern CBCGPTessalyApp& theApp;
