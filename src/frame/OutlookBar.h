#pragma once
// The navigation bar at the left of the frame: the pages from which the operator picks what to
// put on the wall (signal sources, scenes, matrix switching, monitors, cameras).
//
// So far it holds the signal-source tree, the scene list, the matrix switching panel, the monitor
// tree and the camera page; the other pages come later.

#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/MebellSourceTree.h"
#include "cameras/PTZDialog.h"
#include "matrix/MatrixSwitch.h"
#include "scenes/ScenesBar.h"
#include "sources/MonitorTree.h"
#include "sources/SignalSourceTree.h"
#include "ui/NavigationBar.h"

class COutlookBar : public CNavigationBar {
    Q_OBJECT
public:
    COutlookBar();

    // Makes the bar a pane of parent with the caption (which stays: page names do not replace
    // it), its size and id, with page animation, and builds its pages. False without a parent.
    bool Create(const QString& caption, QWidget* parent, const QRect& rect, uint id);
    // Creates the page windows not created yet and, the first time, inserts them as pages.
    void BuildPages(int bFirstTime);
    // Hands the language to the pages and labels them in it. Returns 1.
    int ApplyLanguage(int nLanguage);
    // The matrix pages (the switching panel and the monitor tree) rebuilt from the matrix manager
    // (another controller, changed matrix settings). Returns 1.
    int RefreshMatrixPanels();
    // The source tree rebuilt from the frame's input records (the mixed matrix's tree for
    // processor type 5): after a connect and whenever the records change.
    void RefillSourceTree();

    // Page 2 of the full bar: the matrix switching panel, shown with the MatrixControl module.
    CMatrixSwitch m_wndMatrixSwitch;
    // Page 1 of the full bar: the scene list.
    CScenesBar m_wndScenesBar;
    // Page 0: the signal-source tree.
    CSignalSourceTree m_wndSourceTree;
    // The MEbell platform's camera tree, given no page: a MEbell fetch asks it to rebuild.
    CMebellSourceTree m_wndMebellTree;
    // The matrix inputs by groups, after the scene list.
    CMonitorTree m_wndMonitorTree;
    // The camera page: the PTZ pad above the local camera tree.
    QWidget m_wndCameraPage;
    CPTZDialog m_wndPtzPad;
    CLocalCameraPlatformTree m_wndCameraTree;

protected:
    // The page in front tells the wall what a window drawn with the mouse shows.
    void OnPageChanged(int nPage) override;

private:
    static uint SourcesPageLabel();
    // Shows or hides the matrix page by the MatrixControl module switch.
    void ApplyMatrixModule();

    bool m_bScenesBarCreated = false;
    // Builds the camera page once; false when the tree could not be made.
    bool BuildCameraPage();
};
