#pragma once
// The navigation bar at the left of the frame: the pages from which the operator picks what to
// put on the wall (signal sources, scenes, matrix switching, monitors, cameras).
//
// So far it holds the signal-source tree, the scene list and the matrix switching panel; the
// other pages come later.

#include "cameras/MebellSourceTree.h"
#include "matrix/MatrixSwitch.h"
#include "scenes/ScenesBar.h"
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
    // The matrix switching page rebuilt from the matrix manager (another controller, changed
    // matrix settings). Returns 1.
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

private:
    static uint SourcesPageLabel();
    // Shows or hides the matrix page by the MatrixControl module switch.
    void ApplyMatrixModule();

    bool m_bScenesBarCreated = false;
};
