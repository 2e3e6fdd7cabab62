#pragma once
// The application window: ribbon, status bar, caption bars, navigation bar and panes, and the
// owner of the current controller's link state and tables.

#include "app/ConfigFileRecords.h"
#include "app/DeviceRecords.h"
#include "app/OperatorNotice.h"
#include "app/PanelConfig.h"
#include "app/ScreenGroup.h"
#include "app/SettingRecords.h"
#include "app/Threads.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/OutsideCameraGroups.h"
#include "cameras/PTZDialog.h"
#include "cameras/PlatformNodeList.h"
#include "controls/OffOnlineMessage.h"
#include "display/TicketTimerDlg.h"
#include "settings/BkmapFile.h"
#include "frame/FrameCommandTable.h"
#include "frame/FrameDialogs.h"
#include "frame/FrameMessageMap.h"
#include "frame/MyBCGPCaptionBar.h"
#include "frame/MyRibbonStatusBar.h"
#include "frame/OutlookBar.h"
#include "frame/QuorlinMainToolsBar.h"
#include "frame/WorkspaceBar.h"
#include "link/GroupsAsRead.h"
#include "link/Presence.h"
#include "matrix/PCAudioMngDlg.h"
#include "scenes/AlarmWatch.h"
#include "sources/MonitorTree.h"
#include "ui/CaptionBar.h"
#include "ui/CommandRouter.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"
#include "wall/view/WallFrame.h"
#include "wall/view/WallWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QSize>
#include <QTime>

#include <any>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

struct tagCameraInfo;

class CBaseTabWnd;
class CExampleView;
class CBCGPTessalyDoc;
class CSDIMatrixFormView;
class CScenesBar;
class CAlarmServer;
class CRibbonBar;
class CRibbonCategory;
class CRibbonProgressBar;
class CRibbonStatusPane;
class QLocalServer;
class QTimer;
class CLinkBackRereads;
struct tagKorvathsOutputs;
struct tagKorvathsQueryPlan;
struct tagKorvathsReread;
struct tagKorvathsQueryRun;
struct tagSdiRouteRead;

enum class UnwrittenLeaving;

class CMainFrame : public QMainWindow, public IWallFrame {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // ---- Global settings (Controllers\Config\setting.ini) ----

    // Reads the global settings for controller N into the members below, the panel records,
    // the scene store's polling records and the globals the file feeds; missing or malformed
    // values give their defaults. Needs no widget of the frame. Returns 1.
    int LoadSettings(int N);
    // Program folder + "Controllers\Config\setting.ini".
    static QString SettingFilePath();
    // The operator-area and projector tables of controller N.
    static QString UserAreaFilePath(int N);
    static QString ProjectorTableFilePath(int N);

    QString m_strSettingFile = SettingFilePath();
    tagCommSettings m_CommSettings;
    tagPanelConfig m_PanelConfig[4] = {};
    // What of each group the processor gave over the link: a reload of the files keeps it.
    CGroupsAsRead m_groupsAsRead;
    int m_bFontOverlay = 0;            // download the text-overlay history after a connect
    int m_bAutoCheckSourceList = 0;    // run the connection watcher after a connect
    int m_nPollTime = 0;               // the watcher's start delay and period, seconds
    tagAlarmUdpSettings m_AlarmUdp;
    tagWebServiceSettings m_WebService;
    std::vector<tagProjectorTableEntry> m_vecProjectorTable;
    std::vector<tagUserRegion> m_vecUserAreas;
    int m_bUserAreasEnabled = 0;
    // Kept until the ribbon is built, which takes it from here; later loads also reach a
    // ribbon that exists through ownerBannerLoaded.
    tagOwnerBanner m_OwnerBanner;

    // ---- Controller configuration ----

    // Loads everything the frame and the stores hold for controller N, replacing what they held
    // for the one before: at start, on a change of controller and after a restore. A missing
    // file leaves its reader's defaults and the later steps still run; nothing is written, so a
    // controller without a folder gets none until something is saved.
    void LoadControllerConfig(int N);
    // Points the scene store at controller N's Layouts folder and reads its scenes. Returns 1.
    int LoadSceneStore(int N);
    // One step of scene polling on the active wall view: processor types 2, 4 and 5 call the
    // scene on the processor, types 1 and 3 apply the scene file of the controller's Layouts
    // folder. The view's result; 0 for other types or when no wall view is active.
    int CallPollScene(int sceneId, int group);

    // ---- Scenes saved and called on the devices (src/scenes/MainFrameScenes.cpp) ----
    //
    // The wall as a scene on the upper platform or the processor: 1 saved, 0 refused.
    int SaveSceneToDevice(int sceneId, const QString& name, int* outId, int isNew, int group = -1);
    // The wall's windows into the scene store (see CSceneTransfer).
    int SaveWallScene(int group, int sceneId, const QString& name, const QString& unused, int processorType);
    int SaveGroupScene(int group, int sceneId, const QString& name, int processorType);
    int SaveSceneOfGroup(ScreenGroup group, int sceneId, const QString& name, int processorType);
    int SaveOutputChannelScene(int sceneId, const QString& name, const QString& unused, int processorType);
    int SaveSdiScene(int sceneId, const QString& name);
    // 1 called, 0 failed; *pUnanswered (when given) whether a failed call went unanswered, as
    // the processor's call ended, whatever the calls that follow it do.
    int CallScene(int group, int sceneId, bool* pUnanswered = nullptr);
    void ReopenSceneWindows(int group, int sceneIndex);
    // The scene save (1) or call (0) of every IP decoder card of the current device's inputs,
    // all at once; waits at most 1.5 s for them (src/scenes/IpSceneFanout.h). 1.
    int SendSceneToIpDevices(int sceneIndex, int save);
    // Upper-platform schemes (see CSceneTransfer): 1 saved or called, else 0.
    int SaveSchemeToDevice(int sceneId, int schemeId, const QString& name, int* outId, int isNew);
    int CallScheme(int wall, int sceneId, int schemeId);
    // With automatic audio: the wall's audio slots filled anew from the group's decoder-card windows.
    void RefreshCardAudio(int group);
    // The operator's cut modes of an input, changed in the input list the operator works on and in
    // the controller's SignalMode.ini together (src/scenes/SignalModeFile.h).
    QString AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize, const QString& name);
    QString UpdateSignalMode(int channel, int modeId, int hstart, int vstart, int hsize, int vsize,
                             const QString& name);
    QString RemoveSignalMode(int channel, int modeId);
    // The controller's SignalMode.ini, which LoadSignalModes reads.
    QString SignalModePath() const;

    // Each wall's background as the processor last took it from the background dialog.
    tagWallBackground m_WallBackground[4];

    // Program folder + "Controllers\<N>\".
    static QString ControllerDir(int N);
    // The current controller's folder, set by LoadControllerConfig.
    QString m_strControllerDir;

    // The view in the frame's client area (the wall view or the SDI matrix view).
    void SetActiveView(QWidget* view);
    QWidget* GetActiveView() const;
    // The SDI matrix view: the second view of the active document; without a document the
    // frame's active view when it is the SDI view. Null otherwise.
    CSDIMatrixFormView* GetSdiView() const;
    // Whether the SDI view is the one in the client area.
    bool IsSdiViewShown() const;
    // The document shows the view of the processor line: the SDI view for the SDI matrix
    // (type 6), the wall view for every other type.
    void ShowViewOfProcessorType();
    // After the processor type was set: the ribbon is built again when it was built for the
    // other side of the SDI matrix line, and the view of the type is shown.
    void FollowProcessorType();
    // The ribbon's layout carries the SDI matrix line's commands (it was built for type 6).
    bool m_bRibbonForSdiLine = false;

    // ---- The controller's smaller configuration files ----

    // ScreenColor.ini: 256 entries per panel; a missing value gives 0,-1,-1,-1,-1,0, one
    // without six numbers 255,-1,-1,-1,-1,1.
    void LoadScreenColors(int N);
    // The camera-scene polling list of the program folder's camera_scene\ files.
    void LoadCameraSceneLoopList();
    // The wall's output-channel names, the source and controller names, the input tables and
    // the processor name table. Returns 1.
    int LoadOutputChannelsAndNames(int N);
    // SignalMode.ini into m_mapInputCards[0]: inputs 1..144, each with modes 1..4 (the quadrants
    // of 1248x992 by default) and the valid modes of keys 5..32.
    void LoadSignalModes(int N);
    // The table LoadSignalModes takes in, read on the calling thread (any thread).
    static std::map<int, tagSourceRegions> ReadSignalModes(int N);
    // The projector list and the controller's alarm files. Returns 1.
    int LoadAlarmAndProjectorFiles(int N);
    // ProjectorList.ini of the current controller's folder into m_vecProjectors.
    void LoadProjectorList();
    // The screen-protocol table of Controllers\Config\UserCustom.ini.
    void LoadScreenProtocolTable();
    // The screen-control settings of controller N, the screen delays of ScreenCtrlParam.txt;
    // every screen group back in window mode.
    void LoadScreenCtrlParams(int N);
    // The machine's serial ports COM1..COM31 into m_vecComPorts; COM1 to COM3 when it has none.
    void EnumerateComPorts();
    // Where EnumerateComPorts learns the machine's serial devices (their paths); null restores
    // the system's list.
    static void SetComPortSourceForTests(std::function<QStringList()> source);
    // Stores the text as interface text `index` (0..67) of the current controller (1..4) and
    // writes it to Languages\Interface.ini ("2_2_<index + 1>" of the controller's section).
    // Empty when it was kept; else what the operator is told where it was typed: a text holding
    // a NUL is refused, and one the file did not take is put back (the status bar tells it too).
    QString SetInterfaceText(int index, QString text);

    std::vector<tagScreenColorEntry> m_vecScreenColors[4];
    // Per platform device index: input (card) number -> its named regions.
    std::map<int, tagSourceRegions> m_mapInputCards[4];
    std::vector<tagProjectorEntry> m_vecProjectors;
    tagProcessorName m_ProcessorNames[10];
    std::vector<tagComPortEntry> m_vecComPorts;

    // ---- Message routing ----

    // The frame's table of timers, private messages and bar notifications.
    CFrameMessageMap& GetMessageMap() { return m_messageMap; }
    // The frame's command table; bars attached to the frame send their clicks to it.
    CCommandRouter* GetCommandRouter() { return &m_cmdRouter; }

    // Runs the message's handler and returns its result (0 when nothing takes it). From another
    // thread the caller waits for the user-interface thread to run it, at most the send time-out
    // and never past a stop request on stop; a send given up that way returns 0 and its handler
    // does not run.
    LRESULT SendMessage(uint message, WPARAM wParam = 0, LPARAM lParam = 0, std::any data = {},
                        std::stop_token stop = {});
    // Queues the message for the user-interface thread and returns at once; any thread. The
    // frame must outlive the callers (it stops its workers before it ends); messages still
    // queued when it ends are dropped.
    void PostMessage(uint message, WPARAM wParam = 0, LPARAM lParam = 0, std::any data = {});
    static constexpr int kDefaultSendTimeout = 5000;  // ms
    static void SetSendTimeout(int ms);

    // Timers send WM_TIMER with their id every ms (at least 10) until killed; setting an id that
    // runs restarts it with the new period. User-interface thread only.
    void SetTimer(uint id, uint ms);
    // False when the timer was not running.
    bool KillTimer(uint id);
    bool IsTimerSet(uint id) const;

    // The ribbon that is the frame's own: its category changes reach the frame and its commands
    // the frame's command table.
    void AttachRibbonBar(CRibbonBar* ribbon);
    CRibbonBar* GetRibbonBar() const;
    // Tab windows of the frame report their page changes to it; the navigation bar's tab
    // window is the one whose changes the frame follows.
    void AttachTabWindow(CBaseTabWnd* tabWnd);
    void SetNavigationTabWindow(CBaseTabWnd* tabWnd);
    // A tabbed window's new tab: the tab's id and the tab window (may be null).
    void NotifyActiveTabChanged(int nTabId, QWidget* pTabWnd);

    void SetActiveDocument(CBCGPTessalyDoc* doc);
    CBCGPTessalyDoc* GetActiveDocument() const;

    LRESULT OnChangeActiveTab(int nTabId, QWidget* pTabWnd);
    LRESULT OnChangeRibbonCategory(CRibbonBar* pRibbon);
    // Follows the category the ribbon shows: the page kind, and the wall view in front.
    void SelectCategoryPage(CRibbonCategory* category);
    // Commands 33100..33105 (index = id - 33100).
    void ActivateCategory(int index);
    // Commands 32969..32972: the look index id - 32969 (another id gives look 0).
    void OnApplicationLook(uint id);

    // The frame's categories 1..3 of the live ribbon (the fourth stays empty).
    CRibbonCategory* m_pCategories[4] = {};
    // 0, 1 or 2: the kind of category that is active.
    int m_nRibbonPage = 0;

    // ---- Bars: ribbon, status bar, scene caption bar ----

    // Construction creates the bars through these, in its order. The ribbon comes with its logo,
    // the owner banner and the three categories; the scene caption bar sits under the bars placed
    // before it. Each returns false when its bar cannot be created.
    bool CreateRibbonBar();
    bool CreateStatusBar();
    bool CreateSceneCaptionBar();
    // Places a bar across the frame under the ribbon and under the bars placed before it (the
    // caption bars). The bar stays the caller's: a member of the frame.
    void DockTopBar(QWidget* bar);

    // Each appends its category to the ribbon, built for the present user, processor type,
    // platform mode, module switches and language, and returns it.
    CRibbonCategory* AddSoftwareCategory();
    CRibbonCategory* AddBasicCategory();
    CRibbonCategory* AddToolsCategory();
    // Builds the three categories again (after a change of language, module switches, outside
    // tools or wall names) and makes categories[activeIndex] active when it is 0, 1 or 2.
    // Nothing when the ribbon was never built.
    void RebuildRibbon(int activeIndex);
    // Relabels the four wall buttons with the current controller's wall names; an empty name
    // leaves its label.
    void UpdateWallButtonLabels();
    // The controller box (element 33337): the enabled controllers in ascending number, item data
    // the number, the current one selected.
    void FillControllerCombo();

    // The scene list of the navigation bar; null while there is none.
    void SetScenesBar(CScenesBar* scenes);
    CScenesBar* GetScenesBar() const;
    // The processor's group the wall chosen shows: the group its scenes, the caption bar's scene
    // buttons and the scene hot keys act on.
    ScreenGroup ShownGroup() const;
    // The scene list and the caption bar's scene buttons follow what the wall chosen shows: its
    // group's scenes listed, the scene last called on that group marked.
    void FollowShownGroup();

    // A device action the operator asked for that failed, or the success of its device that
    // clears it, taken into the status bar's notice pane (made with the status bar). A notice
    // goes after m_nNoticeShownMs; a lost link's stays until the link is back, an unread group's
    // until the group is read.
    void TakeOperatorNotice(const tagOperatorNotice& notice, bool bSucceeded);
    int m_nNoticeShownMs = kNoticeShownMs;
    // The standing notices shown again, in the language shown now.
    void ShowOperatorNotices();
    QString GetOperatorNotice() const { return m_strOperatorNotice; }
    // While a device call waits: its text takes the notice's place in the status bar; an empty
    // text gives the notice back.
    void ShowDeviceWaitText(const QString& text);
    // With bLost, the lost link's notice, naming the processor, the time the link went and what
    // brings it back, unless it stands already, and the unread groups that waited for Refresh wait
    // for the link's return; without, it goes (the link is back, or the operator let it go), and
    // so does what Refresh answered meanwhile.
    void TellLinkLost(bool bLost);
    // The lost link's notice by what brings the link back (the watcher's reconnect, or Connect).
    static DeviceFailure LinkLostFailure();
    // A lost link's notice, and those of the groups that wait for its return, told again by what
    // brings it back now (the watcher stopped).
    void RetellLinkLost();

    CQuorlinMainToolsBar m_wndRibbonBar;
    CMyRibbonStatusBar m_wndStatusBar;
    QPointer<CRibbonStatusPane> m_pNoticePane;
    QString m_strOperatorNotice;
    COperatorNotices m_operatorNotices;
    // Where notices went before this frame took them; given back when the frame ends.
    OperatorNoticeHandler m_noticeHandlerBefore;
    // Not created for a processor of type 5 (it then has no parent widget).
    CMyBCGPCaptionBar m_wndSceneCaptionBar;

    // ---- Connecting to the controller ----
    //
    // A connect runs as a sequence: the device calls on a worker, the steps that touch the frame,
    // its tables and its widgets on the user-interface thread (RunOnUi), in the order of the
    // steps, so the window keeps repainting and the progress element moves. While it runs the
    // frame is connecting: a second connect is refused, and a disconnect or anything else that
    // must not overlap it waits (WhenConnectIdle). The end of a sequence is connectFinished.

    // The connect entry (command, reconnect message, controller choice). Upper-platform mode:
    // the operator picks a processor of the platform, which is then read. Direct mode: opens the
    // link of the current controller and reads the device state (mixed matrix: ConnectMixMatrix
    // and timer 2032, else SyncAfterConnect). Refused while a connect runs.
    void OnConnectRequest();
    // WM_RECONNECT_MESSAGE: connects unless online. 1 when online already; else 0 and, when the
    // connect it starts ends offline, the connection watcher is stopped.
    LRESULT OnReconnectMessage();
    // Opens the link of the current controller: twice over the network, once over a serial line
    // (which is then closed), each failure logged; nFlag goes to the processor in the greeting.
    // The library's result. Device I/O: runs on the connect worker (or blocks its caller).
    int ConnectProcessor(int nFlag);
    // The direct connect of every processor type but the mixed matrix, started on its worker.
    void SyncAfterConnect();
    // The mixed matrix's connect: its first half on the worker, the second (FinishMixMatrixConnect)
    // once the output query has ended (its worker says so; timer 2032 shows its progress).
    void ConnectMixMatrix();
    void FinishMixMatrixConnect(int nController);
    // Reads the processor's hardware type into g_nProcessorType, g_nModeScreenCount and
    // g_nOstrelCount and stores the type as the current controller's. Device I/O. Returns 0.
    int DetectProcessorType();
    // Its two halves: the text as the processor answers it (empty when it does not; device I/O),
    // and the type it gives, set on the user-interface thread.
    std::string ReadHardwareType();
    void ApplyHardwareType(const char* pszText);
    // Empties the source records and the window records of indices 0..3.
    void ClearDeviceLists();
    // Clears the mark of every input card of the current device index.
    void ResetInputCardMarks();
    // Closes the link and goes offline. While a connect runs it waits for the end of the sequence.
    void Disconnect();

    // True from the connect request to the end of its sequence.
    bool IsConnecting() const { return m_bConnecting; }
    // Runs action now, or, while a connect runs, once its sequence has ended (in the order given).
    void WhenConnectIdle(std::function<void()> action);
    // Runs fn on the user-interface thread and waits for it (at once when already there); false,
    // and fn never runs, when the frame is stopping its workers. fn must not wait for the caller.
    bool RunOnUi(const std::function<void()>& fn) override;
    // The progress element: position within 0..nRange (nRange 0 keeps the range). Any thread.
    void ShowConnectProgress(int nPos, int nRange = 0);

    // ---- Creation of the window ----
    //
    // The constructor loads the current controller's configuration (no widget is needed for it);
    // LoadFrame then builds the window's content, and once the frame is shown InitialUpdateFrame
    // gives the views their first layout.

    // Creates the window's content for the document (which may be null): the client area with
    // the document's views, then the bars and panes (OnCreate). False when a bar or pane could
    // not be created; what was created before it stays.
    bool LoadFrame(CBCGPTessalyDoc* pDoc);
    // The bars and panes, in their order; 0, or -1 at the first that could not be created.
    int OnCreate(CBCGPTessalyDoc* pDoc);
    // The client area: the document creates its two views in it, then the placeholder view that
    // holds the area until the document shows one of them. Always true.
    bool OnCreateClient(CBCGPTessalyDoc* pDoc);
    // Once the frame is shown: lays the view in front out over the client area, then gives each
    // view its first update (once; later calls do nothing).
    void InitialUpdateFrame();
    // The part of the window between the bars and panes, holding the views; null before
    // OnCreateClient.
    QWidget* GetClientArea() const;
    // Lays the client area out again (after the view in front changed).
    void RecalcLayout();
    // The frame took a new size: the wall view lays its current panel out for it again.
    void OnSize();

    // The hidden online/offline notice, placed at the lower right.
    void CreateOnlineMessageWnd();
    // The navigation bar, docked at the left. False when it could not be created.
    bool CreateNavigationBar();
    // The plain caption bar under the ribbon. False when it could not be created.
    bool CreateCaptionBar();
    // The preview workspace pane, docked at the bottom and hidden. False when it could not be
    // created.
    bool CreateWorkspaceBar();
    // Arms timer 3000 (every 20 s) when timed screen power is on for some group; kills it when
    // none is.
    void StartTimedPowerTimer();
    // Timer 3000: each group whose timed power is on has its screens switched on in the minute of
    // its power-on time, then off in the minute of its power-off time, with its own protocol.
    void CheckTimedPower();
    // Whether now lies in the minute of target (hours and minutes only).
    static bool IsTimeInWindow(const QTime& now, int targetHour, int targetMinute);
    static constexpr uint kTimedPowerTimer = 3000;
    static constexpr uint kTimedPowerPeriod = 20000;  // ms

    // Writes the four window-name flags (g_bShowScreenName) as [RunStatus] ShowName_0..3.
    void SaveShowNameFlags();

    // ---- Presence channel (src/link/MainFramePresence.cpp) ----

    // Command 33220: every peer of ClientsIPList.ini is asked, off the user-interface thread,
    // whether it holds the processor; a holder is told to let go when the operator agrees, a peer
    // that does not answer is named to the operator, who may connect anyway. Then the connect
    // request (WM_RECONNECT_MESSAGE), unless the operator declined.
    void OnConnectCommand();
    // WM_REMOTE_MESSAGE: another client asks this one to let go (type 3): disconnect, preview
    // stopped, the notice posted. 1 handled; 0 for another type or a sender not listed.
    LRESULT OnRemoteMessage(const tagPresenceMessage& message);
    // WM_FORCED_OFF_MESSAGE: tells the operator which client took the processor. Returns 0.
    LRESULT OnForcedOffMessage(const tagPresenceMessage& message);

    // Program folder + "Controllers\Config\ClientsIPList.ini".
    static QString ClientsIPListPath();
    // The other clients of ClientsIPList.ini into m_vecPeerClients, in the file's order; the
    // local port of the last entry read becomes m_nUdpServerPort. Entries that do not read as
    // "a.b.c.d,port,port" are left out (logged).
    void LoadClientsIPList();
    // The presence channel as the frame's creation starts it: the library told this frame's
    // online state, its UDP server on m_nUdpServerPort and its client socket opened. From then on
    // this frame is the library's window: every connect's end, the watcher's state and the
    // disconnect tell it the online state (ReportPresenceState).
    void StartPresenceChannel();
    void ReportPresenceState();
    // The presence channel's sockets closed and the library's window taken back, when this frame
    // started the channel (the frame's end).
    void EndPresenceChannel();
    // What a device plug-in hands to the processor's serial loop-out, on the user-interface
    // thread: logged, sent with HT_Passthough and handed on as screenWallDataReceived.
    void OnScreenWallPassthrough(int nType, int nId, const QByteArray& data);

    int m_bReloadAllowed = 1;      // the reload command of the current group acts
    int m_bOnline = 0;             // the link is up and the device state has been read
    int m_bLinkUp = 0;             // the connection call succeeded
    int m_bConnectRequested = 0;   // set by the first connect request
    // The status bar's progress element, set by whoever builds the status bar; may be null.
    QPointer<CRibbonProgressBar> m_pProgressBar;
    // Input slot cards per platform device index (0 in direct mode).
    std::vector<tagSourceRecord> m_vecSources[4];
    // Pictures of an input as the local camera platform lists them; 1 when it is not listed.
    int GetSourceSplitCount(int channel) const override;
    // The input list and cut modes the operator works on: the platform's device in upper-platform
    // mode, else 0; -1 when the platform's device has no list.
    int SourceListIndex() const;
    // The display name of an input in the interface language (the current controller's, or the
    // platform device's in upper-platform mode) and, for a mode 1..255, its cut mode's name.
    // 1 when the name store knows the input; 0, both texts untouched, when it does not.
    int FillSourceName(int channel, int mode, QString* source, QString* modeName) const;
    // Windows the processor reports, per screen group.
    std::vector<tagDeviceWindow> m_vecGroupWindows[4];
    // The navigation bar's monitor tree and local camera tree, set by the bar that hosts them;
    // null until then.
    QPointer<CMonitorTree> m_pMonitorTree;
    QPointer<CLocalCameraPlatformTree> m_pCameraTree;
    // The PTZ pad of the navigation bar's camera page.
    CPTZDialog* GetPtzPad();
    // Command 33126 and the find-camera pad's "查找": the camera search, its pick selected in the
    // camera tree of the platform in use.
    void OnFindCamera();
    // The find-camera pad's "刷新": the cameras of the platform in use read again (the MEbell
    // lists, or the local platform's groups).
    void RefreshCameraPlatform();

    // Steps of the connect sequence that read further device state. Those that make device calls
    // run on the connect worker and hand what they change in the frame to RunOnUi; the others
    // run on the user-interface thread.
    void ReadOutputCards();
    void ReadQuadCardRegions();
    void ReadIPCardAddresses();
    void RefreshIPCardUrls();
    void MapIPCardUrlsToCameras();
    void ReadAllIPCardPictureRegions();

    // ---- IP decoder cards and quad cards ----
    //
    // The picture regions, addresses and stream URLs of the input cards with several pictures.
    // Device calls run on the calling thread; the frame's tables change on the user-interface
    // thread.

    // The quadrants of a quad card's four channels, from a picture size the caller knows.
    void SetQuadrantRects(int nCard, int nHeight, int nWidth);
    // The regions of one decoder card showing nPictures pictures (its split changed); the other
    // cards keep theirs. 1.
    int ReadIPCardPictureRegions(int nCard, int nPictures);
    // The decoder cards' URLs from the upper platform (device index of the platform's processor),
    // with one picture per card or as many as each card's record says. 1.
    int QueryPlatformCardUrls(int nDevice, bool bOnePicture);
    // Records which camera a decoder channel ((card << 16) | picture) now shows.
    void SetChannelCamera(int nKey, int nCamera);
    // Sets a decoder card's split; 1 when the card took it, 0 otherwise (or when the cards are
    // driven over I2C, another card type or an unknown card: without a connection).
    int SetIPCardMode(int nCard, int nCardType, int nPictures);
    // The split the card gives; 1 and *pPictures when read.
    int GetIPCardMode(int nCard, int nCardType, int* pPictures);
    // After a card's split changed: its picture size read again and its regions for nMode
    // pictures laid out.
    void RefreshIPCardConfig(int nSlot, int nMode);
    // The card type of the input slot's record; 0 without one.
    int GetSlotCardType(int nSlot) const;
    // 1 when the input slot holds an IP decoder card.
    int IsIPDecoderSlot(int nSlot) const;
    // What the mixed matrix's output shows: 0 when the processor is no mixed matrix or the output
    // names no input card; else the card's record in *pRecord and 2, or 3 for a decoder card whose
    // first picture shows a known camera (in *pCamera).
    int GetMixOutputCard(int nOutput, tagSourceRecord* pRecord, tagCameraInfo* pCamera) const;
    // The processor's preview encoders into the preview-card table; 0 in upper-platform mode,
    // without a decoder or encoder output card or when the list cannot be read, else 1.
    int ReadEncoderList();
    // The processor's output cards by slot id (ReadOutputCards fills it).
    std::map<int, tagOUTPUTSOURCE> m_mapOutputCards;
    // The SDI matrix's counts and routes into the routing model and the SDI view: read on the
    // calling thread, taken in on the user-interface thread. A failed read changes nothing.
    void ReadSdiMatrixMap();
    // User-interface thread: a read of the SDI matrix's routes into the model and the SDI view;
    // one a switch has overtaken is made again here.
    void TakeSdiRouteRead(const tagSdiRouteRead& read);
    // The scene poller's call of an SDI matrix scene, on its worker: the scene called on the
    // processor, then its routes read and taken into the model (with the counts the model has)
    // and the SDI view's output panel on the user-interface thread. The call's result.
    int CallSdiMatrixScene(int sceneId);
    // Enable state, splicing mode, resolution and window list of one group (types 2 and 4): read
    // on the worker, taken in on the user-interface thread.
    void ReadGroupState(int nGroup);
    // Group 0 of the mixed matrix after a connect, read on the connect worker and taken in on the
    // user-interface thread: output 1's resolution (unit size, resolution parameter, timing id of
    // that size), then, when the store has the combination, the grid, the processor's
    // logical/physical map and with bWithOutputMap the output map read anew; pQuery is the
    // output query's run of a type-5 connect, taken in after the map so its windows name cards
    // through it.
    void ReadMixMatrixGroup(int nController, bool bWithOutputMap, const tagKorvathsOutputs* pQuery = nullptr);
    void ReadFontOverlayHistory();

    // ---- The mixed matrix's output map ----
    //
    // The output query of a type-5 connect runs on its own worker (g_hKorvathsQueryThread),
    // which only reads the device into a run of its own; timer 2032 sees it done and the second
    // half of the connect takes the run in. A disconnect or the frame's end while the connect
    // waits for it stops the worker and drops the run.

    // Starts the query of the outputs of the current controller's combination (user-interface
    // thread): done at once, without a worker, when there is nothing to read.
    void StartKorvaths500Query(int nController);
    // What the query of nController's wall asks: false, and a plan that reads nothing, when the
    // processor is not a mixed matrix.
    bool MakeKorvathsQueryPlan(int nController, tagKorvathsQueryPlan* pPlan) const;
    // The synchronous read of the output map (the refresh): the outputs' resolutions into the
    // store and group 0's windows in cells of the configured unit size; the timing and the unit
    // size stay. Device I/O on the calling thread. Returns 1.
    int ReadKorvaths500OutputMap(int nController);
    // The processor's logical/physical input map into the store, without entries naming no slot
    // of the input cards; a failed read keeps the one there. Returns 1.
    int ReadKorvaths500LogPhyMap();
    // True while a type-5 connect waits for nothing but its output query.
    bool IsWaitingForKorvathsQuery() const;
    // User-interface thread.
    // Each window record of groups 0..3 (types 2, 3 and 4) takes the channel of its source card
    // whose region equals the record's source region; records without one keep 0.
    void RelinkWindowsToCardChannels();
    // The input cards but those never placed (type 13) into the two preview strips: slot ids up
    // to 64 into g_PreviewChannelsLow, higher ones into g_PreviewChannelsHigh.
    void SplitPreviewChannels();
    // The two lists to the two preview strips, which lay themselves out again (after a connect).
    void HandPreviewChannelsToStrips();

    // ---- Outside video platforms (src/cameras/MainFrameMebell.cpp) ----

    // Fetches the MEbell camera and address lists with the web-service record and has the MEbell
    // camera tree rebuilt: 1 then; 0 with the lists as they were when the switch is off or the
    // address service refused.
    int FetchMebellLists();
    // Searches of the platform node list: top nodes first, then their children (1 and *out).
    int FindPlatformNode(int id, PlatformNodeIter* out);
    int FindNodeOfDevice(int id, PlatformNodeIter* out);
    int FindPlatformChildByName(tagPlatformNode& node, const QString& name, PlatformNodeIter* out);
    // The registry's AEBELL list: every MEbell camera code with the first IP decoder card of the
    // source list (card 1 when there is none).
    void BuildAebellList();
    // Takes the platform login into m_OutsidePlatform, empties the node list and says the camera
    // list could not be read.
    void ReloadPlatformCameraList();

    std::list<tagPlatformNode> m_listPlatformNodes;
    tagOutsidePlatform m_OutsidePlatform;
    // The outside platform's camera groups, from which cameras are dropped on decoder windows.
    std::list<tagOutsideCameraGroup> m_listOutsideGroups;

    // ---- Device state of the screen groups ----
    //
    // A failed read changes nothing of what it would have set; the other reads still run.

    // What the processor answers for one group (enable state, splicing mode, the resolution when
    // the mode was read, the window list). Device I/O only: any thread. With pUnanswered the reads
    // end at the first call nobody answered, and *pUnanswered says so, taken at that call: what
    // would follow it waits for the library's reconnect.
    static tagGroupState ReadGroupFromDevice(int nGroup, bool* pUnanswered = nullptr);
    // Takes a group's answers into the tables: the group's window records replaced by those of
    // the list (when the list was read; emptied otherwise, or kept with bKeepUnreadWindows), the
    // record's enable state, grid and gaps, resolution and timing. User-interface thread.
    void TakeGroupState(const tagGroupState& state, bool bKeepUnreadWindows = false);
    // The groups the processor has (bit g for group g: their enable state or grid was read at the
    // connect, or their window list on any road since), and whether it gave the SDI matrix's
    // routes: the groups the connection watcher marks unread when the link comes back (left to the
    // retry when their read then fails), and the routes it reads again at the next polls when that
    // read did not get them.
    unsigned m_nGroupsTheProcessorHas = 0;
    // Groups the processor has whose window list the connect could not read: unread from then on,
    // told, and left to the retry; no window opens on them until a list of theirs is taken.
    void LeaveGroupsUnread(const std::vector<int>& groups);
    // Every wall of a group the processor has read back as the connect reads it, on this
    // (user-interface) thread: the group's grid taken, its wall rebuilt from its list. A list that
    // could not be read, or a link that is down, leaves that wall as it was, unread and told as
    // LeaveGroupsUnread leaves it. A read nobody answered ends it: that group and every later one
    // are left so, without a call, as on a link that is down. What it read and what it left.
    struct tagWallsReadBack {
        std::vector<int> read;    // the groups whose lists it took
        std::vector<int> unread;  // the groups it left unread, for a later read
    };
    tagWallsReadBack ReadWallsBack();
    bool m_bSdiRoutesRead = false;
    // The group's window records replaced by the processor's list, the rectangles converted with
    // the group's record and the card types looked up in the sources of device index nDevice; a
    // window the group cannot show, or a second one of a number, is left out with a log line.
    void TakeWindowList(int nGroup, const std::vector<tagWINDOWITEM>& items, int nDevice);
    // Reads the group's output resolution and takes it in (user-interface thread, device I/O).
    void ReadGroupResolution(int nGroup);
    // The resolution's part of TakeGroupState: g_nGroupResolution, the scene store's mode value,
    // the record's resolution fields and the group's timing.
    void TakeGroupResolution(int nGroup, const tagSCREEN_RESOLUTIONEX& resolution, long lMode);
    // The group's timing record from the processor's resolution, named by the group, into the
    // group's entry and every later one's: a later group whose read fails keeps this one.
    void StoreGroupTiming(int nGroup, const tagSCREEN_RESOLUTIONEX& resolution);
    // The id of the first custom timing of type 0 of that size, for a group whose output type
    // is 0; 1 when found.
    int FindTimingId(int nGroup, int nWidth, int nHeight, int* pId) const;
    // The id of the first custom timing of type 0 of that size, whatever a group's output type;
    // 1 when found.
    static int FindCustomTimingId(int nWidth, int nHeight, int* pId);
    // Reads one group's windows again (Refresh, a scene call): types 2 and 4 mark the group
    // unread, read its list and take it by the rules of a read-back (the group rebuilt from it
    // when nothing came between; kept, told and left to the retry when the list does not come);
    // type 5 reads its output map again (ReadKorvaths500OutputMap) and rebuilds its wall; other
    // types do nothing. Returns 0.
    int QueryGroupWindows(int nGroup);
    // The same from the upper platform (type 4): the records change only when the platform
    // answered; true then.
    bool QueryPlatformWindows(int nGroup);
    // Number of groups 0..3 whose record is enabled.
    int CountEnabledGroups() const;
    // The card type of the input card with that slot id in the sources of a device index; 0
    // when there is none.
    int CardTypeOf(int nDevice, int nSlotId) const;

    // ---- Wall window bookkeeping (user-interface thread) ----

    // The wall view: the first view of the active document; without a document the frame's
    // active view when it is a wall view. Null otherwise.
    CExampleView* GetWallView() const;
    // Scrolls the wall view to the group's wall (-1: visits 3 down to 0). Returns 1.
    int ScrollWallToGroup(int nGroup);
    // Empties the wall view's window list of the group (-1: of every group; another value
    // empties nothing) and repaints. 1, or 0 without a wall view.
    int ClearWallWindows(int nGroup);
    // Closes every window of walls 0..3 (processor types 2 and 4) on the device, the platform's
    // in upper-platform mode, and empties the view's and the frame's window lists of each group the
    // device accepted; stops at the first group the platform refuses. The mixed matrix (type 5)
    // makes one window of every output cell of the current group instead. 1 on the mixed-matrix
    // path; 0 otherwise and without a wall view.
    int ResetAllWindows();
    // Places the item on its group's placement grid from its wall rectangle (rcWall): span,
    // fractions and view rectangle. The item is not added to the view. Returns 1.
    int RegisterWallWindow(tagWallWindow& item);
    // The same on the wall view of another frame; 1 without doing anything when it has none.
    static int RegisterWallWindowInView(tagWallWindow& item, CMainFrame* pFrame);
    // What the wall view asks of its frame (IWallFrame): the scene calls and window lists over
    // this frame's tables, and the placement of a window of its own wall view.
    std::unique_ptr<ISceneCallContext> MakeSceneCalls() override;
    std::unique_ptr<IWindowListContext> MakeWindowLists() override;
    bool PlaceViewWindow(const CExampleView& view, tagWallWindow& item) override;
    // The first and last placement column and row of the item's wall rectangle, with nSub
    // sub-cells per screen. A left or top edge on a cell line starts in that cell; a right edge
    // on a line keeps the column it had, a bottom edge on a line ends in the cell above it.
    int ComputeWindowCells(tagWallWindow& item, int nGroup, int nSub) const;
    // The item's lock from the application's lock table (groups 0..3).
    void ApplyWindowLock(tagWallWindow& item, ScreenGroup group) const;
    // Builds the wall view's windows again from the window records, by processor type, without
    // any device call. Returns 1.
    int RebuildWallWindows();
    // The windows of one group's records put on the view (the group's list emptied before).
    void PlaceGroupWindows(int group);
    // The same for one group (the mixed matrix: its whole wall, group 0), the others left as
    // they are: for a group whose records were just read. With bOwnWall the group's own wall shows
    // it again. A window a read shows still where a Full Screen put it keeps that Full Screen's
    // restore point. 0 for a group outside 0..3.
    int RebuildGroupWindows(int nGroup, bool bOwnWall = true);
    // The processor's list of a group read when nothing came between (IWallFrame): the group's
    // records replaced, its windows rebuilt.
    bool TakeGroupList(int group, const std::vector<tagWINDOWITEM>& items, bool bOwnWall) override;
    // A group the scene road listed counts among those the processor has (IWallFrame).
    void NoteGroupListed(int group) override;
    void ShownGroupChanged() override { FollowShownGroup(); }
    // Asked by the wall view before it adds a window; every source may be shown.
    int CheckWindowSource(const tagWallWindow&) const { return 1; }

    // ---- Connection watcher (src/link/MainFrameWatcher.cpp) ----
    //
    // A worker that polls the processor's input cards every m_nPollTime seconds while
    // m_bAutoCheckSourceList is on (link/ConnectionWatcher.h). Its results reach the frame on the
    // user-interface thread; those of a watcher already stopped are dropped.

    // Nothing unless m_bAutoCheckSourceList; else a running watcher is stopped and a new one
    // polls the link of g_lDeviceHandle.
    void StartConnectThread();
    // When m_bAutoCheckSourceList is on and a watcher runs: asks it to stop and waits for it (a
    // sleep ends at once, a device call by its time-out). Nothing is ever terminated.
    void StopConnectThread();
    // m_bOnline and m_bLinkUp, and the caption through timer 100.
    void SetOnline(int bOnline);
    // Without the watcher nothing notices that the processor library dropped the link after a
    // call nobody answered (on any thread): the library tells the frame of such a call, and the
    // frame goes offline as the watcher's failed poll takes it (caption, Connect enabled, the lost
    // link told), so that Connect brings it back. Installed with the frame, removed with it.
    void WatchUnansweredCalls();
    void EndUnansweredCallWatch();
    void TakeUnansweredCall(long lHandle);
    // Offline when the current link is down and no watcher runs; a connect's end asks too. True
    // when it went offline.
    bool GoOfflineIfLinkDown();
    std::function<void(long)> m_unansweredHookBefore;
    static constexpr uint kCaptionTimer = 100;
    // Takes a freshly polled card list: m_vecNewSources, compared with the kept list of index 0 by
    // slot id, valid value and sub-channel mask; each difference written to the daily log; on any
    // difference the kept list replaced and the source tree rebuilt (the mixed matrix's only when
    // cards changed at an equal count). The result of the tree's rebuild; 0 without one or after
    // an exception.
    int ReloadSourcesIfChanged(std::vector<tagSourceRecord> records);
    ThreadHandle m_hConnectThread;
    std::vector<tagSourceRecord> m_vecNewSources;
    // The screens' adjustment and scene commands take the processor's line for themselves: while
    // the link is up (m_bLinkUp) it is closed with HT_CloseConnection and the flag cleared, so no
    // later call takes the closed link for an open one (src/link/MainFrameScreenLink.cpp).
    int IsLinkUp() const { return m_bLinkUp; }
    void CloseLinkForScreens();

    // ---- Window behaviour and exit (src/frame/MainFrameExit.cpp) ----

    // The operator's close (the close box, Alt+F4, command 33223). After ConfirmExitAndSave the
    // frame stops, in this order, scene polling, the connection watcher, the alarm service and
    // the alarm threads, each within its own time limit (a thread that misses it is logged and
    // joined at exit, never killed); a connect under way stops between its steps. Then the main
    // loop ends with 0, so the frame is destroyed and the application shuts down in order.
    // False when the operator stayed: nothing is stopped.
    bool OnCloseRequest();
    // Writes the scene poll interval of group 0 ([POLL] PollTime of setting.ini) and the screen
    // colours, then asks the operator whether to exit: 1, and offline, when confirmed; else 0.
    // The files are written either way; a file that could not be written is named in the question
    // with what exiting now loses.
    int ConfirmExitAndSave();
    // The controller's ScreenColor.ini.
    QString ScreenColorsPath() const;
    // Screens 1..columns x rows of every panel from m_vecScreenColors into the controller's
    // ScreenColor.ini, in one rewrite of the file; a panel without columns or rows writes none.
    // False (logged) when the file could not be written.
    bool SaveScreenColors();
    // The workspace pane went docked or floating: m_bWorkspaceDocked follows, and the wall view
    // lays the current panel out again for the client area's new size.
    void OnWorkspaceDockChanged(bool bDocked);
    // The docked pane shown or closed (its own close button included) changes the wall's client
    // area: the wall is laid out again once the frame has given the view its new size.
    void OnWorkspaceVisibilityChanged(bool bVisible);
    // The frame never becomes smaller than this, nor smaller than its bars and panes need.
    static constexpr QSize kMinimumSize{300, 200};
    void ApplyMinimumSize();

    // ---- Alarm threads (src/scenes/MainFrameAlarms.cpp) ----

    // Stops the alarm and remote-control service's thread. Its listening socket stops listening
    // at once, so a service started next listens on the port meanwhile; every client is closed as
    // the thread ends. A stop that lets the link go (the default: Disconnect, the close) ends a
    // scene call of a peer in flight and waits 300 ms; one that keeps it (bKeepsLink: the
    // communication settings' OK) lets that call finish and waits for it, bounded by the reply
    // time-outs of the call and of a read-back of every group, the window painting. Returns 1.
    int StopAlarmServer(bool bKeepsLink = false);
    // The alarm and remote-control service (src/scenes/AlarmServer.h) started anew on the
    // settings as read last (a running one is stopped first, keeping the link; should it still
    // hold the port, the new one tells so and listens once it has ended). Returns 1.
    int StartAlarmServer();
    // One command's text (ANSI bytes) as the service takes it: logged, read by the link
    // protocol and announced to the alarm client (CAlarmService::ParseAlarmCommand).
    int ParseAlarmCommand(const QByteArray& text, int* scene, int* channel, int* group, int* kind);
    // Asks every alarm thread to stop and waits for them together, at most 1000 ms: the link goes
    // (Disconnect, the close), and a scene call in flight ends with it. 1, or 0 when none was
    // running.
    int StopAlarmThreads();
    // Asks every alarm thread to stop and returns at once, the link kept: the boxes' poll ends, a
    // scene call already sent finishes with its read-back (the Alarm configuration dialog).
    void AskAlarmThreadsToStop();
    // Waits for the threads asked to stop, bounded by the reply time-outs of a scene call and of
    // its read-backs (a group each), the window painting meanwhile.
    void WaitForStoppedAlarmThreads();
    // The alarm polling thread in slot 0 (one already running is stopped first, keeping the
    // link); nothing when the alarm configuration counts no device. 1 when it started.
    int StartAlarmThread();
    // The service's thread; null while it does not run.
    ThreadHandle m_hAlarmServiceThread;
    // The service last started, its thread running or not.
    std::shared_ptr<CAlarmServer> m_pAlarmServer;
    // The alarm threads; a null handle is a free slot.
    static constexpr int kAlarmThreadSlots = 8;
    ThreadHandle g_hAlarmThreads[kAlarmThreadSlots];
    // Requested when the link goes: it ends the alarm threads' and the service's processor calls
    // (each has its own; a fresh one replaces a requested one at the next start).
    std::stop_source m_alarmThreadsLinkGoes;
    std::stop_source m_alarmServiceLinkGoes;
    // Whether the boxes' polling and the service run, and the status bar's word when a stop lasts
    // until the operator confirms their dialog again.
    CAlarmWatch m_alarmWatch;

    // ---- Caption ----

    // Runs the caption routine of language 0..5; any other value does nothing.
    void SetCaptionByLanguage(int nLanguage);
    // The caption routine of one language: makes it the language in use and stores it as
    // [SoftWare] Language of setting.ini, then sets the window title to the product name of the
    // processor type from the language's file and the online or offline suffix.
    void SetCaptionForLanguage(int nLanguage);
    // [DeviceCount] Count of setting.ini.
    int m_nDeviceCount = 4;
    // Whether the workspace pane is docked (rather than floating).
    int m_bWorkspaceDocked = 0;
    // The other clients of the presence channel, and this client's server port.
    std::vector<tagPeerClient> m_vecPeerClients;
    int m_nUdpServerPort = kDefaultUdpServerPort;

    CCaptionBar m_wndCaptionBar;
    CWorkspaceBar m_wndWorkspace;
    COutlookBar m_wndNavigationBar;
    CPCAudioMngDlg m_dlgAudio;
    // ---- Audio management (src/matrix/MainFrameAudio.cpp) ----
    // Empties the audio name lists (the platform offers no read of them) and shows m_dlgAudio.
    void ShowAudioManagement();
    // A camera of the camera tree dropped at the cursor: while the audio management is visible it
    // goes to the slot under the cursor; 1 when the dialog took the drop, else 0.
    int DropCameraOnAudioDialog(int cameraId);
    // The audio of a video input (quarter picture `channel`) follows it into a window: the
    // synchronous map's result, or 0 when the module switch is off or the processor opens no
    // windows of its own.
    int SwitchFollowAudio(int input, int channel, int window);
    COffOnlineMessage m_wndOnlineMessage;
    CTicketTimerDlg* m_pTicketTimer = nullptr;  // child of the frame, kept for the run

    // ---- Commands (the command table, src/frame/MainFrameCommands.cpp) ----

    // Binds every command id of the frame to its handler and update rule.
    void InitCommandTable();
    // What the update rules read, as the frame and the program stand now.
    tagCommandState GetCommandState() const;
    // The application menu: the commands no ribbon element sends that an administrator needs,
    // and the outside tools; empty for other users.
    void FillApplicationMenu();
    // Command 33337: connects to the controller chosen in the controller box.
    void OnControllerCombo();
    // The operator's change of controller, once no connect runs: the link, the ribbon, the wall
    // and the processor type become controller id's, the old link let go; connected to the new
    // one when bConnect.
    void ChangeController(int id, bool bConnect);
    // Before the stores are let go (another controller's, or a restore's files replace them):
    // every edit held for the next good save written once more, and those still unwritten named
    // with what going on loses, before `question` when one is asked. False on Cancel.
    bool ConfirmHeldEditsLost(UnwrittenLeaving leaving, const QString& question = QString());
    // Command 33336: the multi-device settings, then the controller box refilled.
    void OnKorvaths500Config();
    // Command 33200: the communication settings, then the settings read again.
    void OpenCommunicationSettings();
    // Command 33118: the language chosen in the language box, the caption and the ribbon in it.
    void OnLanguageChange();
    // Command 33333: the advanced password switches the configuration lock.
    void OnAdvancedPassword();
    // Commands 33348 (0) and 33350 (1): the 4K flag, kept in setting.ini.
    void Set4KMode(int b4K);
    // Command 33352: the hot-key panel.
    void OnHotkeys();
    // A dialog that edits hot keys: every hot key released while it runs, onOk and the save of the
    // table after OK, then the keys registered again in every case and the conflicts shown.
    void RunHotkeyDialog(const QString& className, const std::function<void()>& onOk);
    // The hot keys that could not be registered, in the conflict panel: at once when the frame
    // shows, else once it is shown. Nothing for an empty text.
    void ShowHotkeyConflicts(const QString& text);
    // Command 33354: the module switches, then the ribbon built again.
    void OnModuleConfig();
    // ---- Scene, matrix, audio and settings dialogs (src/frame/MainFrameDialogCommands.cpp) ----

    // Command 33210: the polling dialog of the group (g when the store keeps scenes per group, else
    // 0): its rows become the group's list, the first one next (polling on with two rows or more);
    // its stop button stops the group. Nothing in platform mode.
    // Command 33213: a scene file of the current controller's Layouts folder called on the group.
    void OnSceneFromFile();
    // Where the scene file comes from: the chooser gets the Layouts folder and gives the path
    // picked (empty: cancelled). An empty chooser goes back to the file dialog.
    static void SetSceneFileChooser(std::function<QString(const QString& folder)> chooser);
    // Command 33119: the test-module settings, scene polling paused; the six ints come back
    // whatever the dialog ended with.
    void OnProcessModule();
    // Command 33402: the alarm threads stopped; after OK the channel states reset and polling of
    // the alarm boxes started again.
    void OnAlarmConfig();
    // Command 35404: the audio-video sync map (types 2, 4 and 5) and what follows it.
    void OnAudioSyncMap();
    // After the sync map changed: the audio of every window of group 0 bound in the map switched
    // again, each switch logged.
    void ResyncFollowAudio();
    // Commands 33334, 33335 and 33338 of the SDI matrix line: the first selected input on every
    // output, the one-to-one routing, and the inputs' numbers on the ports shown or hidden. The
    // first and the last act only while the SDI view is shown.
    void OnSdiSwitchToAll();
    void OnSdiOneToOne();
    void OnSdiDisplayOption();
    // Runs the dialog with scene polling paused, restarted whatever the dialog returned.
    int RunWithPollingPaused(const QString& className, tagFrameDialogIo* pIo = nullptr);
    // The six ints of the test-module settings.
    int m_nProcessModule[6] = {};

    // The online or offline notice when the state differs from the one shown last; the disconnect
    // button's idle update calls it once a connect was asked for.
    void ShowOnlineState(int bOnline);
    // The state the notice showed last; the first connect after the start shows nothing.
    int m_bLastOnlineShown = 1;

    // ---- Screen power and display (src/frame/MainFrameScreenPower.cpp) ----

    // Commands 33331 and 33332: every screen of the current group on or off, the view's screens
    // following when the screens took it. Switching off first starts the power-off lock (when
    // it is used): in the countdown window (mode 1) or on the ribbon.
    void OnScreensOn();
    void OnScreensOff();
    // Every screen of the group through its display wall, with the group's rows and columns as
    // the data block; the power link's kind logged. The plug-in's result (a failure is logged).
    int PowerAllScreensOn(int nGroup, int nProtocol);
    int PowerAllScreensOff(int nGroup, int nProtocol);
    int PowerAllScreens(int nGroup, int nProtocol, int bOn);
    // Commands 33187 and 33188: the current group's screens to input 1 or 2.
    void SelectScreenInput(int nInput);
    // Command 33401: the screen control parameters, saved for the current controller on OK.
    void OnMultiScrControl();
    // Command 33244: the single splicing processor's HDMI output switched; the state changes
    // only when the processor took it.
    void OnHdmiOutput();
    // The power-off countdown window; null until the first switch-off that needs it.
    CTicketTimerDlg* GetTicketTimer() const { return m_pTicketTimer; }

    // ---- Wall, window and screen-group commands (src/frame/MainFrameWallCommands.cpp) ----

    // Command 33206: a window for the input selected in the source tree, on the emptiest screen
    // of the current group (processor types 2 and 4, the group in window or design mode), no
    // sooner than the rate limit allows.
    void OnNewWindow();
    // The rate limit: 1, and the time kept, when the last new window taken is more than 0.5 s
    // (network controller) or 1.2 s (serial) away.
    int CanOpenNewWindow();
    void OpenWindowFromSourceTree();
    void OpenWindowFromSignalTree();
    // Commands 33230 (close all, not on the mixed matrix), 33235 (lock), 33237 and 33238 (top,
    // bottom) on the wall view's current group.
    void OnCloseAllWindows();
    void OnWindowLock();
    void OnWindowTop();
    void OnWindowBottom();
    // Command 33239: quick-top mode off at once, on only after the operator confirmed it.
    void OnQuickTopMode();
    // Commands 33321..33324: wall k current, the scene list of the group it shows loaded; nothing
    // is read (the wall draws its group's record).
    void OnSelectScreenGroup(int k);
    // Commands 33329, 33330, 33343, 33346 and 33347: the current group's working mode (window,
    // pass-through, cascade, design) and the design applied to the processor. Window and
    // pass-through mode are kept in the controller's UserCustom.ini.
    void OnWindowMode();
    void OnPassThroughMode();
    void OnCascadeMode();
    void OnDesignMode();
    void OnApplyDesign();
    // Command 33227: both monitor banks of every panel on or off with the current group's.
    void OnMonitorBanks();
    // Command 33208: the operator areas edited (dialog input and output: std::vector<tagUserRegion>).
    void OnUserAreas();
    // The areas into the current controller's operator-area file; false, told as put back, when
    // the file did not take them.
    bool SaveUserAreas(const std::vector<tagUserRegion>& areas);
    // Command 33201: the splicing settings; a reset of the windows it asks for (output: int 1)
    // runs on timer 1124.
    void OnSplicingSettings();
    // Command 33224: the output cards read, then the card panel (input: int, 1 for a dual-mode
    // processor).
    void OnCards();
    // Commands 33225, 33231 and 33232: the scene caption bar or the workspace pane shown or hidden.
    void OnToggleSceneCaptionBar();
    void OnToggleWorkspace(uint id);
    // Timer 2031: the encoder list read again into the workspace pane's page buttons.
    void RefreshEncoderBar();
    static constexpr uint kResetWindowsTimer = 1124;
    // The time of day the frame's commands and timers go by; tests give their own (an empty
    // function goes back to the system clock).
    static void SetTimeOfDaySource(std::function<QTime()> source);
    static QTime TimeOfDay();

    // ---- Wall refresh (src/frame/MainFrameWallRefresh.cpp) ----

    // The card type kept for the output slot; 0 for a slot not known.
    int GetOutputCardType(int slot) const;
    // Command 33215: the current group's windows read again (types 0, 2, 4, 5; type 6 its
    // routes). Nothing while a reload runs.
    void ReloadGroupWindows();
    // The link is down (the frame offline, or the library gave it up): the operator is told that
    // the group was not refreshed, and true comes back.
    bool TellRefreshOnLinkDown(int nGroup);
    // The current group's windows from the processor or the platform, then the wall rebuilt.
    int RefreshWindowsFromDevice();
    // The same for the group given.
    int RefreshWindowsFromDevice(int group);
    // Group 0's windows carried over to the output size now configured (types 2 and 4; 0), the
    // mixed matrix's cells rebuilt (1). Nothing without the old output size.
    int SyncWindowPositions();
    // After a reload: what the group's windows show beside their input.
    void RefreshGroupWindowInfo(int group);

    // ---- Scene polling (src/link/MainFrameScenePolling.cpp) ----
    //
    // Each screen group steps through the scene list of its polling record (the scene store) on
    // timer 2022 + group. Device calls of the SDI matrix line's step run on a worker; what they
    // change in the frame is taken in on the user-interface thread.

    // One step of group g: the flagged scene (the first when none is) chosen and the flag moved
    // on, the scene bar following for the current group, then the scene called on the group.
    void PollSceneStep(int g);
    // Direct mode only: the watcher again when online, and timer 2022 + g of every enabled group
    // armed with its interval (bArm) or after 2 s.
    void StartScenePolling(int bArm);
    // Direct mode only: the watcher stopped (cooperatively) and the enabled groups' timers killed.
    void StopScenePolling();
    // Every group's polling off and its timer killed. Returns 4.
    int KillAllScenePolling();
    // Selects the scene in the navigation bar's scene list; 0 without one.
    int SelectSceneInBar(int sceneId);
    COutlookBar* GetOutlookBar() { return &m_wndNavigationBar; }
    static constexpr uint kScenePollTimer = 2022;  // + group
    // The scene id chosen by the last step.
    static int g_nCurSceneId;

    // ---- Link services (src/link/MainFrameLinkServices.cpp) ----

    // An EDID text file's 256 bytes to an input (WriteChannelEdid of sources/EdidFile.h): 1
    // written, -1 the processor refused, 0 no file, no bytes or more than 256.
    static int WriteChannelEdid(int channel, const QString& path);
    // The input's name in the interface language from the controller's list, the channel name
    // emptied: 1, or 0 (texts untouched) when the store does not know the input.
    int ResetChannelName(int slot, QString* name, QString* channelName) const;
    // An outside request (the keyboard hook's key): screens of the current group on (wParam 1) or
    // off. Returns 1.
    LRESULT OnScreenPowerKey(WPARAM wParam, LPARAM lParam);
    // The scene on the processor, then the current group's windows read again.
    void CallSceneOnCurrentGroup(int sceneId);
    // The scene bar's hot keys: scene 30 with the wall restored from the stored scene, and the
    // scene of the 4K flag; the window maximised.
    void OnHotKeyScene30();
    void OnHotKeyScene4K();
    // An outside program asks for the window: maximised. Returns 1.
    LRESULT OnCopyData();
    // The local camera platform's tree built again from the platform's groups (the camera page's
    // refresh does it too); nothing while the frame hosts none.
    void RebuildCameraPlatformTree();
    // The local socket outside programs reach the frame on (one per user account, owner only):
    // "maximize" and "screens on" / "screens off" lines. False when it cannot listen.
    bool StartOutsideRequests(const QString& name = QString());
    void StopOutsideRequests();
    static QString OutsideRequestsName();

    // ---- Restore from a backup folder (src/frame/MainFrameRestore.cpp) ----

    // Command 33325: the mixed matrix without eight scene banks imports the backup's scenes into
    // the processor with the restore; every other processor only restores.
    void OnRestoreBackup();
    // The operator picks a backup folder and confirms it; its configuration folders replace the
    // program's (all or nothing, see CBackupRestore), then the controller's configuration, the
    // wall, the scene list and the source tree are loaded again. 1 restored; 0 cancelled, no
    // backup or failed (told).
    int RestoreFromBackup();
    // The same for a backup holding Controllers\1\Layouts while the processor is online: the
    // layout import runs first and must end with OK; after the restore the first scene of group 0
    // is called. 1 restored; 0 otherwise (offline: without a word).
    int RestoreAndImportToDevice();
    // The walls read back once a restore's configuration is loaded (at once, or once the
    // controller it selects has connected), the wall, the scene list and the source tree shown
    // again, and the restore told; controller names the controller the restore made the current
    // one (empty: it stayed). Work of the operator's on a wall it replaces is told as overtaken
    // by the restore.
    void ReadBackRestoredWalls(const QString& controller);
    // Where the backup folder comes from (empty: cancelled); an empty chooser goes back to the
    // folder dialog.
    static void SetBackupFolderChooser(std::function<QString(QWidget* owner)> chooser);

    // ---- Outside tools and documents (src/frame/MainFrameOutsideTools.cpp) ----

    // Commands 33166 and 33207, and 33167: the EDID editors of the program folder, unless one of
    // the name runs already.
    void OpenEdidEditor();
    void OpenEEdit();
    // Commands 11..20: the outside tool numbered n = id - 10; nothing without one.
    void OpenToolByIndex(int n);
    // Command 33112: the tool list edited (CExPlatformToolBox; input and output:
    // std::vector<tagExtPlatform>); after OK the list is saved and the ribbon built again.
    void SetOutsideToolButtons();
    // The documents of the program's Doc folder opened, the frame no longer kept on top.
    void OpenDocFolderFiles();

signals:
    void ownerBannerLoaded(const tagOwnerBanner& banner);
    // The connect sequence ended; bOnline as m_bOnline then is.
    void connectFinished(int bOnline);
    // Bytes a display wall sent back through a device plug-in (its type and id), on the
    // user-interface thread; the screen control reads them.
    void screenWallDataReceived(int nType, int nId, const QByteArray& data);
    // ShowOnlineState showed the state.
    void onlineStateShown(int bOnline);

private:
    // The peer round of the connect command, on its worker.
    ThreadHandle m_hPresenceRound;
    // The SDI matrix line's scene call of a polling step, on its worker.
    void StartSceneCallWorker(int sceneId);
    ThreadHandle m_hSceneCallThread;
    QPointer<QLocalServer> m_pOutsideRequests;
    void TakeOutsideRequest(const QByteArray& line);
    // The controller's UserCustom.ini, and a group's working mode written to it: false, told as
    // put back, when the file did not take it.
    QString UserCustomFilePath() const;
    bool WriteGroupMode(int g, int mode);
    // The mixed matrix's windows: one per output cell of the group's grid.
    void RebuildMixMatrixCells(int group);
    void InitMessageMap();
    // The frame's own timers bound to their work (src/frame/MainFrameTimers.cpp).
    void InitTimerMessages();
    LRESULT DispatchFrameMessage(const tagFrameMessage& msg);
    // The wall view once the frame gave it its first update; null before and without one.
    CExampleView* LaidOutWallView() const;
    void LoadPanelSettings(int N);
    void LoadOperatorTables(int N);
    // The constructor's loads and settings, in their order.
    void ConstructFrame();
    // What the destructor ends: the connect workers, the plug-in callback and, for a frame whose
    // window was created, the processor library and the presence sockets.
    void EndFrame();

    // What a connect sequence takes from the user-interface thread when it starts.
    struct ConnectStart {
        int nLanguage = 0;
        int nController = 0;
        int nNetMode = 0;
    };
    // How a connect worker's part ended.
    enum class ConnectWorkerEnd { Done, Failed, ContinuesOnTimer };
    void InitConnectMessages();
    ConnectStart TakeConnectStart() const;
    void StartConnectWorker(std::function<ConnectWorkerEnd(const ConnectStart&)> body);
    void RunConnectJobs(std::stop_token stop);
    void OnConnectWorkerEnded(ConnectWorkerEnd end);
    // Ends the watcher whatever the switch says (a connect that replaces the link, the frame's end).
    void EndConnectThread();
    // How long the frame waits, painting only, for a worker it stops (the retry, the watcher, the
    // alarm and scene-call workers): the stop ends the device call each is in within the library's
    // 50 ms, so only a worker that hangs reaches it, and is then left to the exit.
    static constexpr unsigned kWorkerStopMs = 2000;
    // The current controller's address as a wait for its workers names it ("127.0.0.1:4000", "COM3").
    std::string ProcessorWaitName() const;
    // A watcher's poll on the user-interface thread: online or offline, the cards, and after the
    // link came back the groups (each with the stamp taken before its read), or at a later poll
    // what that read did not get, the SDI matrix's routes or the mixed matrix's outputs (null:
    // not read) read again. A group's list is taken by the rules of a read-back: a group whose
    // list did not come, or came too early, keeps its windows and is left to the retry; a notice
    // the reads prove wrong goes.
    void TakeWatcherPoll(quint64 nGeneration, bool bSucceeded, std::vector<tagSourceRecord> records,
                         std::vector<tagGroupState> groups, std::vector<tagWallStamp> stamps,
                         const tagSdiRouteRead* pSdiRoutes, const tagKorvathsReread* pMixOutputs);

    // ---- The retry of unread groups (src/frame/connect/MainFrameUnreadRetry.cpp) ----

    // The retry made with the frame, its hook taken from the wall's changes; and ended with it.
    void StartUnreadRetries();
    void EndUnreadRetries();
    // A group came to be wanted by the retry: its worker starts unless it runs.
    void WantUnreadRetry();
    // Ends the retry's worker and waits for it (a disconnect, a connect, the close).
    void EndUnreadRetry();
    // The unread groups' notices go with their link.
    void ForgetUnreadGroupNotices();
    // The link is down: the unread groups whose retry ended wait for its return, and are told so.
    void TellUnreadGroupsLinkDown();
    std::unique_ptr<IUnreadRetryContext> m_pUnreadRetryContext;
    std::unique_ptr<CUnreadRetry> m_pUnreadRetry;
    CWallChanges::RetryHook m_retryHookBefore;
    // The mixed matrix's outputs the watcher read again, unless an output was switched (or other
    // outputs read taken) since its plan was made: then the next good poll reads them again.
    // True when taken.
    bool TakeKorvathsReread(const tagKorvathsReread& read);
    friend class CFrameWatcherContext;
    quint64 m_nWatcherGeneration = 0;  // changes with every watcher stopped
    // What the running watcher reads again (null before the first): shared with its thread.
    std::shared_ptr<CLinkBackRereads> m_pLinkBackRereads;
    ConnectWorkerEnd SyncAfterConnectSteps(const ConnectStart& start);
    ConnectWorkerEnd ConnectMixMatrixSteps(const ConnectStart& start);
    ConnectWorkerEnd FinishMixMatrixSteps(const ConnectStart& start, std::shared_ptr<tagKorvathsQueryRun> run);
    // The progress callback, the link and its log line; false when it did not open.
    bool OpenLink();
    // The version and (with bDetect) the hardware type read, then on the user-interface thread:
    // the link up (and with bOnline online), the caption, the tables emptied, the type taken in.
    // False when the frame is stopping.
    bool TakeLinkUp(const ConnectStart& start, bool bOnline, bool bDetect);
    // The card steps of a connect over the input records *pSources, as the user-interface thread
    // held them at the hand-over before: each step's own hand-over takes its reads in and, in the
    // same turn, the records for the next step (a hand-over costs the sequence more than most of
    // its reads).
    void ReadQuadCardRegions(std::vector<tagSourceRecord>* pSources);
    void ReadIPCards(std::vector<tagSourceRecord>* pSources);
    void ReadIPCardAddresses(const std::vector<tagSourceRecord>& sources);
    void ReadAllIPCardPictureRegions(const std::vector<tagSourceRecord>& sources);
    // The output slot card table read from the device (calling thread); false, logged, when the
    // processor gave no list.
    bool ReadOutputCardTable(std::map<int, tagOUTPUTSOURCE>* pCards);
    // The wall view on the group, its scene list, and the watcher when it is switched on.
    void ShowConnectedWall(int nGroup, int nNetMode);
    // Device reads of the sequence: true with the values when the read succeeded.
    bool ReadDeviceVersion(unsigned* pVersion, unsigned* pDate);
    bool ReadInputSlotCards(std::vector<tagSourceRecord>* pRecords);
    // The input slot cards into the source records, then the controller's signal modes, in one
    // hand-over with the output card table when one is given (*pOutputCards is taken); *pSources
    // gets the records as they then are. False when the frame is stopping.
    bool StoreInputsAndModes(int nController, std::map<int, tagOUTPUTSOURCE>* pOutputCards,
                             std::vector<tagSourceRecord>* pSources);
    void OnMixMatrixTimer();
    // Stops the output query's worker, whose call in flight ends with the stop, and waits for it
    // painting only, at most kWorkerStopMs.
    void StopKorvaths500Query();
    // Ends a type-5 connect that waits for its query, offline: worker stopped, run dropped.
    void AbandonKorvathsQuery();
    // A controller switch gives up the connect under way: one that waits for its query ends at
    // once, one whose worker runs ends once the worker's call has ended (within the library's
    // 50 ms), taking nothing. Nothing when no connect runs.
    void GiveUpConnect();
    // What the query or the refresh read, into the store, group 0's record, the timing (the query
    // only) and group 0's windows. User-interface thread.
    void TakeKorvathsOutputs(int nController, const tagKorvathsOutputs& read, bool bFromQuery);
    void TakeKorvathsLogPhyList(const std::vector<tagLOGPHY_MAP_CHANNEL>& entries);
    // Output 1's resolution into group 0's record.
    void TakeKorvathsGroup(const tagOUTPUT_CHANNL_RESOLUTION& first);
    void ChoosePlatformProcessor();
    void EndConnectSequence();
    void StopConnectWorkers();

    bool m_bConnecting = false;
    ConnectStart m_connectStart;
    std::vector<std::function<void()>> m_vecAfterConnect;
    bool m_bWorkerBusy = false;     // a connect job is given to the worker and has not ended
    ThreadHandle m_hConnectWorker;
    std::mutex m_jobLock;
    std::condition_variable_any m_jobReady;
    std::function<void()> m_connectJob;
    std::stop_source m_stopWorkers;
    // Requested when a controller switch gives up the connect under way: its worker's device call,
    // the link's open and greeting among them, and its hand-overs end; it ends taking nothing.
    std::stop_source m_connectGivenUp;
    // The output query of the type-5 connect in progress; null when none waits to be taken in.
    std::shared_ptr<tagKorvathsQueryRun> m_pKorvathsQuery;

    CFrameMessageMap m_messageMap;
    CCommandRouter m_cmdRouter;
    std::map<uint, QTimer*> m_timers;
    std::set<uint> m_deferredTimers;  // due while a device call waited; run once it has ended
    void OnFrameTimer(uint id);
    QPointer<CRibbonBar> m_pRibbon;
    QPointer<QWidget> m_pNavigationTabWnd;
    QPointer<CBCGPTessalyDoc> m_pDocument;
    QPointer<CScenesBar> m_pScenesBar;
    QPointer<QWidget> m_pTopBars;  // the ribbon and the caption bars, top to bottom
    QPointer<QWidget> m_pActiveView;
    QPointer<QWidget> m_pClientArea;
    bool m_bInitialUpdateDone = false;
    bool m_bWindowCreated = false;  // LoadFrame ran: this is the program's frame
    bool m_bPresenceStarted = false;  // this frame started the presence channel

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
};

// The connect progress the processor library reports: pUser is the frame (null does nothing).
void ConnectProgressCallback(int nPos, int nRange, void* pUser);

// The application's main window as a CMainFrame, or null when there is none (callers then do
// nothing). Only the user-interface thread may call it.
CMainFrame* GetMainFrame();
// Makes w the application's main window (the start-up sequence and tests call it).
void SetMainWindow(QWidget* w);
QWidget* GetMainWindow();
