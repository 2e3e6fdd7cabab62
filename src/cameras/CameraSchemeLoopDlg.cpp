/*
 * Drives the tour dialog in a cycle: LoadTours fills both lists for one scene, a click on a tour
 * row refills the scheme list and the edits, and the buttons send what the lists and edits hold to
 * the platform. Add, delete and update touch the tour rows and the shared scheme table only after
 * TourCallDone has returned true. Two kinds of choice stay apart: delete and update act on the
 * selected tour row, start acts on the checked one. m_nPollScene and m_nPollTour carry the running
 * tour from LoadTours or OnStart to OnStop.
 */
#include "cameras/CameraSchemeLoopDlg.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "app/Translations.h"
#include "cameras/CameraDialogText.h"
#include "cameras/SchemeList.h"
#include "devices/clientsdk/ClientSdkSchemes.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_CameraSchemeLoopDlg.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace ClientSDK;

namespace {

// Each of these texts holds simplified Chinese, traditional Chinese and English, in that order.
const tagCameraDialogText kTourNameHeading = {"名称", "名稱", "Name"};
const tagCameraDialogText kTourDlgCaption = {"预案轮巡设置", "預案輪巡設置", "Scheme Tour Settings"};
// The 30 here is written out, so it has to change together with kMinLoopSeconds.
const tagCameraDialogText kTourTimeTooShort = {"轮巡时间应该大于 30 秒", "輪巡時間應該大於 30 秒",
                                               "The tour time must be more than 30 seconds"};
const tagCameraDialogText kTourNoSchemes = {"预案列表项不能为 0", "預案列表項不能為 0", "The scheme list must not be empty"};
// The "failed" texts of this block are shown by TourCallDone, for a failure that
// CheckClientSdkResult let pass.
const tagCameraDialogText kTourAddFailed = {"增加失败", "增加失敗", "Adding the tour failed"};
const tagCameraDialogText kTourDeleteFailed = {"删除失败", "刪除失敗", "Deleting the tour failed"};
const tagCameraDialogText kTourPickToUpdate = {"选择要更新的预案轮巡项", "選擇要更新的預案輪巡項",
                                               "Select the scheme tour to update"};
const tagCameraDialogText kTourUpdated = {"更新成功", "更新成功", "The tour was updated"};
const tagCameraDialogText kTourUpdateFailed = {"更新失败", "更新失敗", "Updating the tour failed"};
// The platform's texts end in a blank; so do their translations.
const tagCameraDialogText kTourPickToStart = {"请选择预案轮巡项 ", "請選擇預案輪巡項 ", "Select a scheme tour "};
const tagCameraDialogText kTourStartFailed = {"设置预案轮巡失败 ", "設置預案輪巡失敗 ", "Starting the scheme tour failed "};
const tagCameraDialogText kTourStopFailed = {"停止预案轮巡失败 ", "停止預案輪巡失敗 ", "Stopping the scheme tour failed "};

// Pixel widths; in the tour list the id column also carries the check box, which OnTourItemChanged
// watches.
constexpr int kTourIdColumnWidth = 80;
constexpr int kTourNameColumnWidth = 200;

void TellTourOperator(const tagCameraDialogText& text)
{
    ShowPrompt(CameraDialogText(text));
}

// The platform's answer to one of the dialog's calls: true when it was done. A refusal is told by
// CheckClientSdkResult; a failure that passes it (a positive code) by the dialog's own text.
bool TourCallDone(int result, const tagCameraDialogText& failure)
{
    // CheckClientSdkResult has told the operator already when it returns false, so no second
    // prompt follows here.
    if (!theApp.CheckClientSdkResult(result))
        return false;
    if (result != CLIENT_SUCCESS) {
        TellTourOperator(failure);
        return false;
    }
    return true;
}

// Check boxes are wanted in the tour list alone, where they mark the tour to start; the scheme
// list works by selection.
void SetUpTourList(CSchemeList* list, bool checkBoxes)
{
    list->header()->resizeSection(CSchemeList::kColumnId, kTourIdColumnWidth);
    list->header()->resizeSection(CSchemeList::kColumnName, kTourNameColumnWidth);
    list->SetCheckBoxes(checkBoxes);
}

}  // namespace

// setupUi has to run first: the list and button accessors used below read the controls it creates.
CCameraSchemeLoopDlg::CCameraSchemeLoopDlg() : QDialog(nullptr), m_ui(std::make_unique<Ui::CCameraSchemeLoopDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    SetTexts();
    // The dialog stays open while the operator may change the language.
    RetranslateOnLanguageChange(this, [this] { SetTexts(); });
    SetUpTourList(TourList(), true);
    SetUpTourList(SchemeList(), false);

    connect(m_ui->id3, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnAdd);
    connect(m_ui->id4, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnDelete);
    connect(m_ui->id5, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnUpdate);
    connect(m_ui->id7, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnRemoveScheme);
    connect(m_ui->id9, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnStart);
    connect(m_ui->id10, &QPushButton::clicked, this, &CCameraSchemeLoopDlg::OnStop);
    connect(m_ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    connect(TourList(), &CSchemeList::rowClicked, this, &CCameraSchemeLoopDlg::OnTourClick);
    // itemChanged also reports a box that was toggled without a mouse click, such as from the
    // keyboard, so the rule of one checked tour does not depend on rowClicked.
    connect(TourList(), &QTreeWidget::itemChanged, this, &CCameraSchemeLoopDlg::OnTourItemChanged);
}

// Defaulted here and not in the header, because unique_ptr needs the complete Ui class to delete
// it and the header only declares that class.
CCameraSchemeLoopDlg::~CCameraSchemeLoopDlg() = default;

void CCameraSchemeLoopDlg::SetTexts()
{
    // Runs from the constructor and again at each language change, so it may set nothing but
    // texts; rows, edits and button states have to survive it.
    RelabelCameraDialog(this, kTourDlgCaption,
                        {{"groupTours", {"预案轮巡", "預案輪巡", "Scheme Tours"}},
                         {"groupSchemes", {"预案列表", "預案列表", "Schemes"}},
                         {"groupStatus", {"轮巡状态", "輪巡狀態", "Tour State"}},
                         {"labelName", {"名称:", "名稱:", "Name:"}},
                         {"labelTime", {"时间(秒):", "時間(秒):", "Time (s):"}},
                         {"id3", {"增加", "增加", "Add"}},
                         {"id4", {"删除", "刪除", "Delete"}},
                         {"id5", {"更新", "更新", "Update"}},
                         {"id7", {"删除", "刪除", "Delete"}},
                         {"id9", {"开始", "開始", "Start"}},
                         {"id10", {"停止", "停止", "Stop"}},
                         {"id1", {"确定", "確定", "OK"}},
                         {"id2", {"取消", "取消", "Cancel"}}});
    for (CSchemeList* list : {TourList(), SchemeList()})
        list->setHeaderLabels({QStringLiteral("ID"), CameraDialogText(kTourNameHeading)});
}

bool CCameraSchemeLoopDlg::Create(QWidget* parent)
{
    if (m_bCreated)
        return false;
    // The Qt::Dialog flag keeps this a window of its own; setParent without flags would embed it
    // in the parent as a plain child. setParent also hides the widget, so it has to be shown
    // afterwards.
    setParent(parent, windowFlags() | Qt::Dialog);
    m_bCreated = true;
    return true;
}

CSchemeList* CCameraSchemeLoopDlg::TourList() const
{
    return m_ui->id1897;
}

CSchemeList* CCameraSchemeLoopDlg::SchemeList() const
{
    return m_ui->id1898;
}

QLineEdit* CCameraSchemeLoopDlg::NameEdit() const
{
    return m_ui->id1730;
}

QLineEdit* CCameraSchemeLoopDlg::TimeEdit() const
{
    return m_ui->id1200;
}

QPushButton* CCameraSchemeLoopDlg::StartButton() const
{
    return m_ui->id9;
}

QPushButton* CCameraSchemeLoopDlg::StopButton() const
{
    return m_ui->id10;
}

// The rectangle is in global coordinates, so a drop position has to be global too before it is
// compared. On 0 *rect is left untouched.
int CCameraSchemeLoopDlg::GetSchemeListRect(QRect* rect) const
{
    if (!isVisible())
        return 0;
    const CSchemeList* list = SchemeList();
    *rect = QRect(list->mapToGlobal(QPoint(0, 0)), list->size());
    return 1;
}

void CCameraSchemeLoopDlg::AddScheme(int sceneId, int schemeId, const QString& name)
{
    // A scheme id may be dropped once only; FindRowByData gives a negative row when no row carries
    // the id.
    if (sceneId != m_nScene || SchemeList()->FindRowByData(schemeId) >= 0)
        return;
    SchemeList()->AddRow(schemeId, name);
}

// Appends without clearing, so callers empty the scheme list first. The outer loop runs over the
// tour's ids to keep the tour's order: with tour ids 3, 7, 9 and a scene holding 9 and 3, the rows
// added are 3, then 9.
void CCameraSchemeLoopDlg::FillTourSchemes(const tagSchemeTour& tour, const std::list<tagSchemeItem>& schemes)
{
    // A scheme the scene no longer holds is left out.
    for (int id : tour.lstSchemeIds) {
        for (const tagSchemeItem& scheme : schemes) {
            if (scheme.nId == id)
                SchemeList()->AddRow(id, AnsiToWide2(scheme.strName.c_str()));
        }
    }
    TimeEdit()->setText(QString::number(tour.nLoopSeconds));
}

void CCameraSchemeLoopDlg::LoadTours(int sceneId, const std::list<tagSchemeTour>& tours)
{
    // Set before anything else, as the scheme lookup and the row check further down work with this
    // scene.
    m_nScene = sceneId;
    TourList()->clear();
    SchemeList()->clear();
    for (const tagSchemeTour& tour : tours)
        TourList()->AddRow(tour.nId, AnsiToWide2(tour.strName.c_str()));

    std::list<tagSchemeItem> schemes;
    // The first tour is shown without being selected, so delete and update still need a row picked
    // by the operator. Testing tours for empty keeps front() off an empty list.
    if (GetSchemeListTable()->GetSchemes(g_nPanel, m_nScene, &schemes) && !tours.empty()) {
        FillTourSchemes(tours.front(), schemes);
        NameEdit()->setText(AnsiToWide2(tours.front().strName.c_str()));
    }

    // The flag keeps OnTourItemChanged from reacting while the rows get their unchecked boxes.
    m_bUnchecking = true;
    for (int row = 0; row < TourList()->topLevelItemCount(); ++row)
        TourList()->SetRowChecked(row, false);
    m_bUnchecking = false;
    StartButton()->setEnabled(true);
    StopButton()->setEnabled(true);

    int scene = 0, tour = 0;
    // Start and stop exclude each other. A tour running in another scene also disables start, but
    // no row is checked for it: with scene 2 shown and scene 5 running, the poll members hold 5
    // and stop still reaches that tour.
    if (theApp.QueryPollStatus(&scene, &tour)) {
        m_nPollScene = scene;
        m_nPollTour = tour;
        StartButton()->setEnabled(false);
        StopButton()->setEnabled(true);
        if (scene == m_nScene) {
            const int row = TourList()->FindRowByData(tour);
            // The running tour may be absent from the list handed in; then no row is checked.
            if (row >= 0)
                TourList()->SetRowChecked(row, true);
        }
    } else {
        StartButton()->setEnabled(true);
        StopButton()->setEnabled(false);
    }
}

bool CCameraSchemeLoopDlg::ReadLoopTime(int* seconds) const
{
    // Text that is no number reads 0, and is refused with every other time too short.
    const int value = DecimalTextValue(TimeEdit()->text());
    // The limit itself is refused: 30 is too short, 31 passes. *seconds is written only on
    // success.
    if (value <= kMinLoopSeconds) {
        TellTourOperator(kTourTimeTooShort);
        return false;
    }
    *seconds = value;
    return true;
}

// Collects the ids from top to bottom, and this order goes to the platform and into the table as
// the order of the tour.
std::list<int> CCameraSchemeLoopDlg::ListedSchemeIds() const
{
    std::list<int> ids;
    for (int row = 0; row < SchemeList()->topLevelItemCount(); ++row)
        ids.push_back(SchemeList()->GetRowData(row));
    return ids;
}

void CCameraSchemeLoopDlg::OnAdd()
{
    if (SchemeList()->topLevelItemCount() == 0) {
        TellTourOperator(kTourNoSchemes);
        return;
    }
    // The ids and the name are taken once, so the platform, the table and the new row all get the
    // same values.
    const std::list<int> ids = ListedSchemeIds();
    const std::string name = WideToAnsi(NameEdit()->text());
    int seconds = 0;
    if (!ReadLoopTime(&seconds))
        return;
    // Filled in by the platform call; the new row and the table entry are keyed by this id.
    int tourId = 0;
    const int result =
        client_save_scheme_poll(g_nClientSdkHandle, theApp.g_strControlIID, g_nPanel, m_nScene, name, seconds, ids, tourId);
    if (!TourCallDone(result, kTourAddFailed))
        return;
    TourList()->AddRow(tourId, AnsiToWide2(name.c_str()));
    GetSchemeListTable()->SaveTour(m_nScene, tagSchemeTour{tourId, name, seconds, ids});
}

void CCameraSchemeLoopDlg::OnDelete()
{
    // Works on the selected row, whatever is checked, and does nothing without a selection.
    const int row = TourList()->GetFirstSelectedRow();
    if (row < 0)
        return;
    const int tourId = TourList()->GetRowData(row);
    const int result = client_delete_scheme_poll(g_nClientSdkHandle, theApp.g_strControlIID, m_nScene, tourId);
    if (!TourCallDone(result, kTourDeleteFailed))
        return;
    // takeTopLevelItem hands the item's ownership to the caller, so it has to be deleted here. The
    // tour id was read before, as the row is gone afterwards.
    delete TourList()->takeTopLevelItem(row);
    GetSchemeListTable()->RemoveTour(m_nScene, tourId);
}

void CCameraSchemeLoopDlg::OnUpdate()
{
    // An empty scheme list is sent as it is.
    const std::list<int> ids = ListedSchemeIds();
    int seconds = 0;
    // The time is checked before the selection, so with both wrong the operator is told about the
    // time first.
    if (!ReadLoopTime(&seconds))
        return;
    const std::string name = WideToAnsi(NameEdit()->text());
    const int row = TourList()->GetFirstSelectedRow();
    if (row < 0) {
        TellTourOperator(kTourPickToUpdate);
        return;
    }
    const int tourId = TourList()->GetRowData(row);
    const int result =
        client_update_scheme_poll(g_nClientSdkHandle, theApp.g_strControlIID, m_nScene, tourId, name, seconds, ids);
    if (!TourCallDone(result, kTourUpdateFailed))
        return;
    GetSchemeListTable()->UpdateTour(m_nScene, tagSchemeTour{tourId, name, seconds, ids});
    // This raises itemChanged as well, for the name column, which OnTourItemChanged ignores.
    TourList()->topLevelItem(row)->setText(CSchemeList::kColumnName, AnsiToWide2(name.c_str()));
    TellTourOperator(kTourUpdated);
}

void CCameraSchemeLoopDlg::OnStart()
{
    // Looks for the checked row, not the selected one; OnTourItemChanged sees to it that the
    // operator checks one tour at a time.
    const int row = TourList()->GetFirstCheckedRow();
    if (row < 0) {
        TellTourOperator(kTourPickToStart);
        return;
    }
    const int tourId = TourList()->GetRowData(row);
    const int result = client_enable_scheme_poll(g_nClientSdkHandle, theApp.g_strControlIID, m_nScene, tourId, true);
    if (!TourCallDone(result, kTourStartFailed))
        return;
    StartButton()->setEnabled(false);
    StopButton()->setEnabled(true);
    // Remembered after the platform agreed, so that OnStop names this tour even when LoadTours has
    // since switched to another scene.
    m_nPollScene = m_nScene;
    m_nPollTour = tourId;
}

void CCameraSchemeLoopDlg::OnStop()
{
    // Nothing was started or found running: there is nothing to stop.
    if (m_nPollScene == -1 || m_nPollTour == -1)
        return;
    // Names the remembered scene, not m_nScene: the running tour may belong to a scene that is not
    // shown.
    const int result =
        client_enable_scheme_poll(g_nClientSdkHandle, theApp.g_strControlIID, m_nPollScene, m_nPollTour, false);
    if (!TourCallDone(result, kTourStopFailed))
        return;
    StartButton()->setEnabled(true);
    StopButton()->setEnabled(false);
}

// Changes the dialog's list alone; platform and table learn of it when the operator presses add or
// update.
void CCameraSchemeLoopDlg::OnRemoveScheme()
{
    const int row = SchemeList()->GetFirstSelectedRow();
    if (row >= 0)
        delete SchemeList()->takeTopLevelItem(row);
}

void CCameraSchemeLoopDlg::OnTourClick(int row, int xInRow)
{
    CSchemeList* tours = TourList();
    if (row < 0 || row >= tours->topLevelItemCount())
        return;
    // Pixels 0 to 31 count as the check box and leave the edits and the scheme list alone; from 32
    // on the click loads the tour.
    if (xInRow < kCheckZonePixels) {
        UncheckOtherTours(row);
        return;
    }
    NameEdit()->setText(tours->topLevelItem(row)->text(CSchemeList::kColumnName));
    SchemeList()->clear();
    // The schemes are looked up through the selection; without a selected row the list stays
    // empty, as just cleared.
    const int selected = tours->GetFirstSelectedRow();
    if (selected < 0)
        return;
    std::list<tagSchemeItem> schemes;
    std::list<tagSchemeTour> list;
    CSchemeListTable* table = GetSchemeListTable();
    // Read from the table, which holds the tours as the platform last accepted them, so unsaved
    // changes to the scheme list are dropped by this click.
    if (!table->GetSchemes(g_nPanel, m_nScene, &schemes) || !table->GetTourList(g_nPanel, m_nScene, &list))
        return;
    const int tourId = tours->GetRowData(selected);
    for (const tagSchemeTour& tour : list) {
        if (tour.nId == tourId) {
            FillTourSchemes(tour, schemes);
            break;
        }
    }
}

void CCameraSchemeLoopDlg::UncheckOtherTours(int row)
{
    // Each SetRowChecked can raise itemChanged and so lead back into OnTourItemChanged; the flag
    // cuts that short.
    m_bUnchecking = true;
    for (int other = 0; other < TourList()->topLevelItemCount(); ++other) {
        if (other != row)
            TourList()->SetRowChecked(other, false);
    }
    m_bUnchecking = false;
}

void CCameraSchemeLoopDlg::OnTourItemChanged(QTreeWidgetItem* item, int column)
{
    // Passes only a box that has just become checked; clearing a box may leave no tour checked,
    // which OnStart then reports.
    if (m_bUnchecking || column != CSchemeList::kColumnId || item->checkState(CSchemeList::kColumnId) != Qt::Checked)
        return;
    // At most one tour is checked: the one to start.
    UncheckOtherTours(TourList()->indexOfTopLevelItem(item));
}

void CCameraSchemeLoopDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The left button ends here without reaching QDialog; other buttons get the base handling.
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}
