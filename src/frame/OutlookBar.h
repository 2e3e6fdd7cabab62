#pragma once
// The navigation bar at the left of the frame: the pages from which the operator picks what to
// put on the wall (signal sources, scenes, matrix switching, matrix monitors, cameras). The bar
// creates, lays out, labels and switches the windows of those pages; the windows themselves
// belong to their rooms.
//
// It also keeps g_nNavPageKind, the kind of page the operator looks at, which the wall's drop
// handling reads.

#include "cameras/FindCameraDlg.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/MebellSourceTree.h"
#include "cameras/MingSoftSourceTree.h"
#include "cameras/PTZDialog.h"
#include "cameras/RedaduzuCameraSourceTree.h"
#include "frame/SplitterCtrl.h"
#include "matrix/MatrixSwitch.h"
#include "scenes/ModeDialog.h"
#include "scenes/ScenesBar.h"
#include "sources/MonitorTree.h"
#include "sources/SignalSourceTree.h"
#include "ui/NavigationBar.h"

// The bar's own tab window: only its class differs from the plain one, and tells the bar that
// the window is the one it made.
class COutlookWnd : public CNavigationTabWnd {
    Q_OBJECT
public:
    using CNavigationTabWnd::CNavigationTabWnd;
};

class COutlookBar : public CNavigationBar {
    Q_OBJECT
public:
    // The pages by index, in the order they are inserted.
    enum Page { kSourcesPage, kScenesPage, kMatrixPage, kMonitorPage, kCameraPage, kPageCount };
    // The windows the bar creates, in the order it creates them.
    enum PageWindow { kSourceTreeWnd, kScenesBarWnd, kMatrixSwitchWnd, kMonitorTreeWnd, kCameraSplitterWnd,
                      kPtzPadWnd, kFindCameraWnd, kCameraTreeWnd, kMebellTreeWnd, kMingSoftTreeWnd, kUpperTreeWnd };

    static constexpr uint kCameraSplitterId = 150;
    static constexpr int kPtzPadHeight = 150;
    static constexpr int kFindPadHeight = 30;
    static constexpr int kMinCameraRowHeight = 30;

    COutlookBar();
    ~COutlookBar() override;

    // Makes the bar a pane of parent with the caption (which stays: page names do not replace
    // it), its size and id, with page animation, and builds its pages. False without a parent
    // or when the bar's tab window is not its own.
    bool Create(const QString& caption, QWidget* parent, const QRect& rect, uint id);
    // Creates the page windows not created yet, in their order, and stops at the first that
    // cannot be made (logged; a later call tries it again). The first time (bFirstTime) the
    // pages are inserted, later the module switches are applied again, the first page made
    // active and the number of pages shown stored with the workspace.
    void BuildPages(int bFirstTime);
    // Hands the language to the pages and labels them in it. Returns 1.
    int ApplyLanguage(int nLanguage);
    // The page labels in the language; 0 when the tab window is not the bar's own.
    int RelabelPages(int nLanguage);
    // The matrix pages (the switching panel and the monitor tree) rebuilt from the matrix manager
    // (another controller, changed matrix or communication settings). Returns 1.
    int RefreshMatrixPanels();
    // The source tree rebuilt from the frame's input records (the mixed matrix's tree for
    // processor type 5): after a connect and whenever the records change.
    // The Signal sources tree as a start shows it, before any connect: the default inputs.
    void ShowStartInputs();
    void RefillSourceTree();
    // The camera page shows the tree of the platform in use: the upper platform's while it is on,
    // MEbell's or MingSoft's while that outside platform is switched on, else the local camera
    // tree.
    void ShowCameraTreeOfPlatform();
    // The camera tree the page shows now.
    QWidget* ShownCameraTree();

    // Members in the order they are built; they go in the reverse order.
    SplitterCtrl m_wndCameraSplitter;       // the camera page: PTZ pad, find-camera pad, camera tree
    CMatrixSwitch m_wndMatrixSwitch;        // page 2, shown with the MatrixControl module
    CScenesBar m_wndScenesBar;              // page 1
    CSignalSourceTree m_wndSourceTree;      // page 0
    CLocalCameraPlatformTree m_wndCameraTree;
    // The outside platforms' camera trees: made with the camera page, shown in the local tree's
    // place while their platform is in use.
    CMebellSourceTree m_wndMebellTree;
    CMingSoftSourceTree m_wndMingSoftTree;
    // The upper platform's camera tree, shown while the upper platform is on.
    CRedaduzuCameraSourceTree m_wndUpperTree;
    CPTZDialog m_wndPtzPad;
    CFindCameraDlg m_wndFindCamera;
    // Held for the scene list, which asks whether it has a window; the bar never creates it.
    CModeDialog m_wndModeDialog;
    CMonitorTree m_wndMonitorTree;          // page 3, shown with the MatrixControl module

protected:
    // Creates one page window with the bar (or the camera splitter) as parent; false when it
    // could not be made.
    virtual bool CreatePageWindow(PageWindow which);
    // The page in front tells the wall what a dropped item is.
    void OnPageChanged(int nPage) override;
    // Timer events of the bar and of the windows it hosts also bring the page kind up to date.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsPageWindowCreated(PageWindow which) const;
    bool BuildCameraPage();
    void InsertPages();
    // Shows or hides the monitor and matrix pages by the MatrixControl module switch.
    void ApplyMatrixModule();
    void ShowPage(int nPage, bool bShow);
    // g_nNavPageKind for the page window given (null: nothing).
    void UpdatePageKind(const QWidget* page);
    static bool IsPage(const QWidget* hosted, const QWidget* page);
    static uint SourcesPageLabel();

    bool m_bSplitterCreated = false;
};
