#pragma once
// The scheme-tour dialog (template 487): the tours of one scene of the current wall on the upper
// platform. The operator builds a tour from the scene's schemes (dropped into the scheme list),
// adds, updates and deletes tours on the platform and starts or stops one. The scheme table
// changes only after the platform accepted a call; every refusal is told through the prompts and
// leaves lists and table as they were.
//
// A member of the wall view, whose window the view creates hidden when it is first set up; the
// owner of the scene's tours fills it with LoadTours and shows it. OK and Cancel only hide it.

#include "app/SchemeListTable.h"

#include <QDialog>

#include <list>
#include <memory>

namespace Ui {
class CCameraSchemeLoopDlg;
}

class CSchemeList;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class CCameraSchemeLoopDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 487;
    // Clicks this far from a tour row's left edge land on its check box.
    static constexpr int kCheckZonePixels = 32;
    // Loop times up to this many seconds are refused.
    static constexpr int kMinLoopSeconds = 30;

    CCameraSchemeLoopDlg();
    ~CCameraSchemeLoopDlg() override;

    // Makes the dialog's window a modeless child of parent. False when it exists already.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    // The scheme list's rectangle on the screen, while the dialog is visible: 1; else 0. A
    // scheme dragged from elsewhere lands in the list when dropped inside it.
    int GetSchemeListRect(QRect* rect) const;
    // A scheme dropped on the scheme list: appended when it belongs to the scene shown and the
    // list lacks it.
    void AddScheme(int sceneId, int schemeId, const QString& name);
    // Shows the scene's tours, the first tour's schemes, name and time, and which tour the
    // platform runs.
    void LoadTours(int sceneId, const std::list<tagSchemeTour>& tours);

    // The buttons: add (3), delete (4), update (5), start (9), stop (10), the scheme list's
    // delete (7).
    void OnAdd();
    void OnDelete();
    void OnUpdate();
    void OnStart();
    void OnStop();
    void OnRemoveScheme();
    // A click on a tour row, xInRow pixels from its left edge.
    void OnTourClick(int row, int xInRow);

    CSchemeList* TourList() const;
    CSchemeList* SchemeList() const;
    QLineEdit* NameEdit() const;
    QLineEdit* TimeEdit() const;
    QPushButton* StartButton() const;
    QPushButton* StopButton() const;

    // The scene and tour this client last started or found running; -1 before.
    int m_nPollScene = -1;
    int m_nPollTour = -1;
    // The scene whose tours are shown, which every platform call names.
    int m_nScene = 0;

protected:
    // A left click on the dialog's own background does nothing.
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The caption, the controls' texts and the lists' headings in the interface language.
    void SetTexts();
    // The time edit as a decimal number, when it is above the minimum; else the operator is
    // told and false comes back.
    bool ReadLoopTime(int* seconds) const;
    std::list<int> ListedSchemeIds() const;
    // The tour's schemes that the scene holds, in tour order, into the scheme list.
    void FillTourSchemes(const tagSchemeTour& tour, const std::list<tagSchemeItem>& schemes);
    void OnTourItemChanged(QTreeWidgetItem* item, int column);
    void UncheckOtherTours(int row);

    std::unique_ptr<Ui::CCameraSchemeLoopDlg> m_ui;
    bool m_bCreated = false;
    bool m_bUnchecking = false;
};
