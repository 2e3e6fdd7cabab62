#pragma once
// The application window: ribbon, status bar, caption bars, navigation bar and panes, and the
// owner of the current controller's link state and tables.

#include "frame/FrameMessageMap.h"
#include "frame/FrameSettings.h"
#include "ui/CommandRouter.h"
#include "wall/view/PanelConfig.h"

#include <QMainWindow>
#include <QPointer>

#include <any>
#include <map>
#include <stop_token>
#include <vector>

class CBaseTabWnd;
class CBCGPTessalyDoc;
class CRibbonBar;
class CRibbonCategory;
class QTimer;

class CMainFrame : public QMainWindow {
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

signals:
    void ownerBannerLoaded(const tagOwnerBanner& banner);

private:
    void InitMessageMap();
    LRESULT DispatchFrameMessage(const tagFrameMessage& msg);
    void OnUpdateActivateCategory(uint id, CCmdUI* pCmdUI);
    void LoadPanelSettings(int N);
    void LoadOperatorTables(int N);

    CFrameMessageMap m_messageMap;
    CCommandRouter m_cmdRouter;
    std::map<uint, QTimer*> m_timers;
    QPointer<CRibbonBar> m_pRibbon;
    QPointer<QWidget> m_pNavigationTabWnd;
    QPointer<CBCGPTessalyDoc> m_pDocument;
};

// The application's main window as a CMainFrame, or null when there is none (callers then do
// nothing). Only the user-interface thread may call it.
CMainFrame* GetMainFrame();
// Makes w the application's main window (the start-up sequence and tests call it).
void SetMainWindow(QWidget* w);
QWidget* GetMainWindow();
