#pragma once
// The application object: process-wide state that the subsystems read and write directly.

#include "app/CameraTreeIndex.h"
#include "app/LockWinTable.h"
#include "app/PlatformLogin.h"
#include "app/StartupRecords.h"
#include "app/StringTable.h"
#include "app/UserStore.h"
#include "devices/clientsdk/ClientSDK.h"

#include <QCursor>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

// The steps of start-up that a test may watch (CBCGPTessalyApp::SetStartupObserver), in the
// order InitInstance takes them.
enum class StartupStep {
    ModuleSwitches,   // Controllers\Config\AppModule.ini
    Controllers,      // the controller list, the mix matrices, the matrix layouts' names
    DevicePath,       // the device plug-ins bound to the current controller
    LanguageSetting,  // [SoftWare] of setting.ini: the language file
    ProgramStrings,   // the program's own string table
    TimingTables,     // the output timing tables
    TimedPower,       // TimedScreenPower.ini
    MatrixTemplates,  // the matrix switch-command templates
    InputTables,      // source groups, input and output card tables of the current controller
    WindowNames,      // window names of the current controller, wall fonts
    PowerOff,         // power_on_off.txt
    LanguageTables,   // the other languages' string tables
    ApplyLanguage,    // the language's table and font
    ClientSdk,        // the network SDK
    ApplyLanguageAgain,
    Users,            // the user list of the registry
    InterfaceTexts,   // Languages\Interface.ini
    LoginLayout,      // layout.ini
    PlatformLogin,    // Config\TopPlant.ini
    LockTable,        // LockWinStatus.ini
    OutsideTools,     // explatform.txt
    AudioMode,        // [AUDIO_MODE] of Controllers\Config\TopPlant.ini
    Switches,         // the decoder and matrix-scene switches of setting.ini
    UsersAgain,       // the user list once more when it was empty
    Login,            // the login; only an operator who logged in goes on
    Workspace,        // the workspace values
    Tooltips,         // the program's tooltip for every kind of bar
    Frame,            // the main frame and its document
    Show,             // the main frame shown
    PlatformTimer,    // the platform's timer (upper-platform mode)
    ColourDepth,      // a warning for displays of fewer than 16 bits per pixel
};

// The steps of the shut-down (CBCGPTessalyApp::SetExitObserver), in the order ExitInstance takes
// them.
enum class ShutdownStep {
    FrameCache,         // both banks of the preview frame cache released
    ExitLogEntry,       // the operator's exit in the daily log
    KeyboardBridge,     // the control-keyboard bridge and the peer keyboard link closed and stopped
    CameraPolling,      // the camera polling worker stopped and joined
    PlatformLogout,     // the platform login ended (only when there is one)
    LockTable,          // LockWinStatus.ini
    WorkspaceValues,    // the workspace values written
    WorkspaceSettings,  // the workspace key's "Settings" deleted
    WindowPlacement,    // the stored window placement set to maximised
    WorkspaceKey,       // the workspace key deleted
    Libraries,          // the device plug-ins and the network SDK ended
};

class CBCGPTessalyApp {
public:
    CBCGPTessalyApp();
    ~CBCGPTessalyApp();

    // Constructs the one instance in its place (main() and the test programs call it once,
    // after QCoreApplication exists); Destroy() ends it.
    static void Create();
    static void Destroy();
    static bool Exists();

    // The start-up sequence, once, on the user-interface thread after Create(): reads the
    // configuration, lets an operator log in and opens the main frame (the application's main
    // window, GetMainWindow(); the caller deletes it after the main loop). False when the login
    // was cancelled: the program should end, and no window has been shown.
    bool InitInstance();

    // The main loop after a successful InitInstance: runs until the frame's orderly exit (or
    // the last window closing) ends it, then destroys the main window (its workers and the
    // libraries it started end with it) and runs ExitInstance. The loop's result.
    int Run();
    // The application's shut-down, once, after the main frame is gone (also when start-up
    // stopped early): the steps of ShutdownStep in order, each skipped when it fails (an
    // exception ends the sequence), then the threads a stop gave up on waited for a last time.
    // Returns 0.
    int ExitInstance();
    // Called before each step of ExitInstance (tests); an empty observer stops it. Returns the one
    // before.
    using ExitObserver = std::function<void(ShutdownStep)>;
    static ExitObserver SetExitObserver(ExitObserver observer);

    // Called before each step of InitInstance (tests); an empty observer stops it. Returns the
    // one before.
    using StartupObserver = std::function<void(StartupStep)>;
    static StartupObserver SetStartupObserver(StartupObserver observer);
    // What InitInstance runs for the login (IDOK or IDCANCEL); LoginAtStartup unless replaced
    // (tests). An empty function restores it; returns the one before.
    using StartupLogin = std::function<int()>;
    static StartupLogin SetStartupLogin(StartupLogin login);

    // Workspace values (the bars' settings) under WorkspaceKey() + "\Settings2".
    int m_bShowFloaty = 1;
    int m_bShowToolTips = 1;
    int m_bShowToolTipDescription = 1;
    int m_bShowKeyTips = 1;
    // HKEY_CURRENT_USER's "Software\Tessaly\Examples\" + the program's file name without its
    // extension.
    QString WorkspaceKey() const;
    // The navigation bar's count of visible pages (its low byte, in byte 4 of 8) as the bar's
    // stored custom pages, under the workspace key + "\Settings2\BCGPOutlookBar-32975" named from
    // the program's file name lower-cased without ".exe". Only an existing key is written.
    void WriteOutlookCustomPages(int value);
    // Reads the workspace values; each one not stored keeps its default.
    void LoadWorkspaceValues();
    // Every kind of bar shows its tooltips as CRibbonTooltipCtrl, in the look's colours and at most
    // 150 pixels wide.
    static void RegisterTooltips();

    // Other rooms set the cursor back to it after a drag.
    QCursor m_hArrowCursor{Qt::ArrowCursor};

    // File name of the program; program folder + "version.txt".
    QString m_strExeName;
    QString m_strVersionFile;
    // 1 while the configuration is locked, 2 while the advanced password has unlocked it.
    int m_nConfigMode = 1;

    // Stores the processor type detected after a connect as the type of the current controller
    // (and of no other) in the controller list.
    void SetCurrentDeviceType(int type);

    // Program folder, ending with "/"; every configuration path is built from it.
    QString g_strAppDir;

    // The look of the bars: the [SoftWare] Skin value of setting.ini once the frame has read it.
    int m_nApplicationLook = 32969;

    // ---- Languages (user-interface thread) -------------------------------------------------------
    // [SoftWare] VelmoraMode and Language of Controllers\Config\setting.ini: the language file
    // (g_strLanguageFile) of the language named there, "Chinese" when none is.
    void LoadLanguageSetting();
    int m_bVelmoraMode = 0;
    // Reads the string tables of the other languages, Languages\strings\<name>.txt of the program
    // folder, into m_hLangModule[1..5]; a missing or damaged file leaves its entry null.
    void LoadLanguageModules();
    // Makes the language's table the one in use (a language without a table keeps the one in use)
    // and sets the interface font and the bars' fonts. flag changes nothing.
    void ApplyLanguage(int index, int flag);
    // The string tables by language index: [0] the program's own (set at start-up), [1..5] those
    // LoadLanguageModules read; null where there is none.
    std::shared_ptr<const CStringTable> m_hLangModule[6];
    // The entry ApplyLanguage chose last (null when that language had no table).
    std::shared_ptr<const CStringTable> m_hLangModuleInUse;

    // Reads Languages\Interface.ini: the version texts, the interface texts of controllers 1..4 and
    // the advanced password. A missing file or key gives empty texts.
    void LoadInterfaceTexts();
    // Version texts by language 0..3 (Simplified Chinese, Traditional Chinese, English, Spanish).
    static constexpr int kVersionLanguages = 4;
    static constexpr int kVersionTextChars = 1024;
    char16_t m_szVersionOwner[kVersionLanguages][kVersionTextChars] = {};
    char16_t m_szVersionText[kVersionLanguages][kVersionTextChars] = {};
    char16_t m_szVersionDescription[kVersionLanguages][kVersionTextChars] = {};
    // The advanced password ([ADVPASSWORD] KEYWORD): a password hash, or (as older files hold it)
    // the password itself. There is no built-in one: while it is empty the advanced password is off.
    char16_t m_szAdvPassword[1024] = {};
    // True when the typed text is the advanced password; always false while none is set. A
    // password held as typed is rewritten as its hash in Interface.ini at its first correct entry.
    bool CheckAdvPassword(const QString& typed);

    // ---- Lock table of windows ----
    CLockWinTable m_LockWinTable;
    // Controllers\Config\LockWinStatus.ini into m_LockWinTable; from then on every change of
    // the table is saved to it at once.
    void LoadLockWinStatus();
    // Writes the table to the file (shut-down); a failure goes to the daily log.
    void SaveLockWinStatus();
    QString LockWinStatusPath() const;

    // The standard and custom output timing tables.
    void LoadResolutionTables();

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
    // could not be written: the group's entry is then put back and the operator told.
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
    // The tool list's OK: the tools replace m_arrExtPlatforms and are saved. Empty when saved;
    // else the list is put back, the operator told, and the text for the dialog that took it.
    QString TakeExtPlatforms(std::vector<tagExtPlatform> tools);
    std::vector<tagExtPlatform> m_arrExtPlatforms;

    // Audio follow mode of the audio matrix and cards ([AUDIO_MODE] of
    // Controllers\Config\TopPlant.ini): manual, or automatic with a single channel or several.
    void LoadAudioMode();
    // manual non-zero: manual mode; single 1: single channel, else several. The channel flags
    // follow `single` in manual mode too. False when the file could not be written: the mode
    // then holds in the program, the operator is told, and the next good save writes it.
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
    // The scheme tour the platform runs among the current wall's tours of the scheme table, found
    // in scene order: its scene and tour id, and 1. 0 when the platform cannot be asked (the outs
    // untouched) or runs none of them (both outs 0).
    int QueryPollStatus(int* pScene, int* pTour);
    // Shows the operator an SDK failure (403 or negative); 0 then, else 1.
    int CheckClientSdkResult(int nResult);
};

// The one application object. It is constructed by main() rather than during static
// initialisation: its construction talks to the device libraries and reads files.
extern CBCGPTessalyApp& theApp;
