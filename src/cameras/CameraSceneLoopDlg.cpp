/*
 * Edits the camera order, the time per camera and the polling switch of one signal. SetLoopEntry
 * comes first, as it clears the list; AddCameraRow then adds the rows one at a time, and the
 * buttons move or delete the selected one. The rows themselves hold the order and the ids until
 * OnOK collects them, so the polling map stays as it was up to then. OnOK saves the map with the
 * new entry and, unless the file refuses it, updates the polling map, starts the worker and closes
 * the dialog.
 */
#include "cameras/CameraSceneLoopDlg.h"

#include "app/DialogUnits.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "app/Translations.h"
#include "cameras/CameraDialogText.h"
#include "cameras/CameraPolling.h"
#include "cameras/CameraSceneXml.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_CameraSceneLoopDlg.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace {

// With both spins at 59 the longest time is 59 * 60 + 59 = 3599 seconds.
constexpr int kCameraLoopSpinMax = 59;
constexpr int kCameraLoopIdColumnWidth = 100;
constexpr int kCameraLoopNameColumnWidth = 255;

// Each text is given in Simplified Chinese, Traditional Chinese and English, in that order.
const tagCameraDialogText kCameraLoopDlgCaption = {"摄像机轮询列表", "攝像機輪詢列表", "Camera Polling List"};
const tagCameraDialogText kCameraLoopIdHeading = {"摄像机ID", "攝像機ID", "Camera ID"};
const tagCameraDialogText kCameraLoopNameHeading = {"摄像机名称", "攝像機名稱", "Camera Name"};
const tagCameraDialogText kCameraLoopOtherContent = {
    "轮询列表无法保存: 其文件含有其他内容, 未作改动", "輪詢列表無法儲存: 其檔案含有其他內容, 未作改動",
    "The polling list cannot be saved: its file holds other content and is left as it is"};
const tagCameraDialogText kCameraLoopUnwritable = {
    "轮询列表无法保存: 其文件中的文字无法按原样写回, 未作改动; 请移走或修正该文件后再按确定",
    "輪詢列表無法儲存: 其檔案中的文字無法按原樣寫回, 未作改動; 請移走或修正該檔案後再按確定",
    "The polling list cannot be saved: its file holds text that cannot be written back as it reads and is "
    "left as it is; move the file aside or correct it, then press OK again"};

}  // namespace

CCameraSceneLoopDlg::CCameraSceneLoopDlg() : QDialog(nullptr), m_ui(std::make_unique<Ui::CCameraSceneLoopDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);

    QTreeWidget* list = List();
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    SetTexts();
    // The dialog stays open while the operator may change the language.
    RetranslateOnLanguageChange(this, [this] { SetTexts(); });
    // Sized after SetTexts, whose header labels give the list at least these two columns.
    list->header()->resizeSection(kColumnId, kCameraLoopIdColumnWidth);
    list->header()->resizeSection(kColumnName, kCameraLoopNameColumnWidth);

    MinutesSpin()->SetBuddy(m_ui->id1885);
    SecondsSpin()->SetBuddy(m_ui->id1886);
    MinutesSpin()->SetRange32(0, kCameraLoopSpinMax);
    SecondsSpin()->SetRange32(0, kCameraLoopSpinMax);
    MinutesSpin()->SetPos32(0);
    SecondsSpin()->SetPos32(0);

    connect(m_ui->id3, &QPushButton::clicked, this, &CCameraSceneLoopDlg::OnUp);
    connect(m_ui->id4, &QPushButton::clicked, this, &CCameraSceneLoopDlg::OnDown);
    connect(m_ui->id5, &QPushButton::clicked, this, &CCameraSceneLoopDlg::OnDelete);
    connect(m_ui->id1, &QPushButton::clicked, this, &CCameraSceneLoopDlg::OnOK);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the form's class is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CCameraSceneLoopDlg::~CCameraSceneLoopDlg() = default;

void CCameraSceneLoopDlg::SetTexts()
{
    RelabelCameraDialog(this, kCameraLoopDlgCaption,
                        {{"groupLoopTime", {"轮巡时间", "輪巡時間", "Polling Time"}},
                         {"labelMinutes", {"分", "分", "min"}},
                         {"labelSeconds", {"秒", "秒", "s"}},
                         {"id1596", {"开始轮巡", "開始輪巡", "Start Polling"}},
                         {"id3", {"向上", "向上", "Up"}},
                         {"id4", {"向下", "向下", "Down"}},
                         {"id5", {"删除", "刪除", "Delete"}},
                         {"id1", {"确定", "確定", "OK"}},
                         {"id2", {"取消", "取消", "Cancel"}}});
    List()->setHeaderLabels({CameraDialogText(kCameraLoopIdHeading), CameraDialogText(kCameraLoopNameHeading)});
}

bool CCameraSceneLoopDlg::Create(QWidget* parent)
{
    if (m_bCreated)
        return false;
    // The flags are passed along because setParent with a parent alone would turn the dialog into
    // a widget embedded in that parent instead of a window of its own.
    setParent(parent, windowFlags() | Qt::Dialog);
    m_bCreated = true;
    return true;
}

QTreeWidget* CCameraSceneLoopDlg::List() const
{
    return m_ui->id1882;
}

CSpinButtonCtrl* CCameraSceneLoopDlg::MinutesSpin() const
{
    return m_ui->id1887;
}

CSpinButtonCtrl* CCameraSceneLoopDlg::SecondsSpin() const
{
    return m_ui->id1888;
}

QCheckBox* CCameraSceneLoopDlg::PollingCheck() const
{
    return m_ui->id1596;
}

int CCameraSceneLoopDlg::RowCameraId(int row) const
{
    const QTreeWidgetItem* item = List()->topLevelItem(row);
    return item ? item->data(kColumnId, Qt::UserRole).toInt() : 0;
}

void CCameraSceneLoopDlg::SetLoopEntry(int signal, const tagCameraLoopEntry& entry)
{
    m_nSignal = signal;
    m_Entry = entry;
    // The entry's cameras are not listed here; rows come through AddCameraRow, which also brings
    // the name that the entry does not hold.
    List()->clear();
    PollingCheck()->setChecked(entry.enabled != 0);
    // A loop time of 135 shows as 2 minutes and 15 seconds; OnOK joins the two again.
    MinutesSpin()->SetPos32(entry.loopTime / 60);
    SecondsSpin()->SetPos32(entry.loopTime % 60);
}

void CCameraSceneLoopDlg::AddCameraRow(int id, const QString& name)
{
    QTreeWidget* list = List();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        if (RowCameraId(row) == id)
            return;
    }
    // Constructing the item with the list as its parent appends it and makes the list its owner.
    auto* item = new QTreeWidgetItem(list, {QString::number(id), name});
    // RowCameraId reads the id from this data, so the displayed text is never parsed back.
    item->setData(kColumnId, Qt::UserRole, id);
}

void CCameraSceneLoopDlg::SelectRow(int row)
{
    QTreeWidget* list = List();
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item)
        return;
    list->clearSelection();
    list->setCurrentItem(item);
    item->setSelected(true);
    list->setFocus();
}

void CCameraSceneLoopDlg::MoveRow(int row, int to)
{
    QTreeWidget* list = List();
    if (to != row) {
        // The take hands the item over without deleting it, and the insert gives it back to the
        // list. The target index counts the rows without the item: moving row 1 of 3 down leaves
        // two rows, and inserting at 2 appends it.
        QTreeWidgetItem* item = list->takeTopLevelItem(row);
        list->insertTopLevelItem(to, item);
    }
    SelectRow(to);
}

void CCameraSceneLoopDlg::OnUp()
{
    QTreeWidget* list = List();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->indexOfTopLevelItem(selected.first());
    // The top row keeps its place, but MoveRow still selects it again and gives the list the
    // focus.
    MoveRow(row, row > 0 ? row - 1 : row);
}

void CCameraSceneLoopDlg::OnDown()
{
    QTreeWidget* list = List();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = list->indexOfTopLevelItem(selected.first());
    MoveRow(row, row + 1 < list->topLevelItemCount() ? row + 1 : row);
}

void CCameraSceneLoopDlg::OnDelete()
{
    const QList<QTreeWidgetItem*> selected = List()->selectedItems();
    // Deleting a tree item also takes it out of its list.
    if (!selected.isEmpty())
        delete selected.first();
}

QString CCameraSceneLoopDlg::OtherContentRefusalText()
{
    return CameraDialogText(kCameraLoopOtherContent);
}

QString CCameraSceneLoopDlg::RefusalText(XmlStoreValueFault fault)
{
    // Every fault but Unwritable gets the other-content text, None included, so ask only after a
    // real refusal.
    return fault == XmlStoreValueFault::Unwritable ? CameraDialogText(kCameraLoopUnwritable) : OtherContentRefusalText();
}

void CCameraSceneLoopDlg::OnOK()
{
    std::vector<int> ids;
    // The row order becomes the polling order. An empty list is accepted and gives an entry
    // without cameras, which a polling step does not count.
    for (int row = 0; row < List()->topLevelItemCount(); ++row)
        ids.push_back(RowCameraId(row));
    const int loopTime = MinutesSpin()->GetPos32() * 60 + SecondsSpin()->GetPos32();
    const int enabled = PollingCheck()->isChecked() ? 1 : 0;
    // The whole map, with this entry, goes to the file before the map takes it: a file of other
    // content, or of text no save can write back, refuses it, told here with the dialog open, and
    // nothing changes.
    CCameraLoopMap& map = CCameraLoopMap::GetInstance();
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    // The result is not looked at: a write that fails without a refusal leaves the fault at None,
    // and the entry still goes into the map below.
    CCameraSceneXml::GetInstance()->SaveLoopList(map.WithEntry(m_nSignal, ids, loopTime, enabled),
                                                 CCameraSceneXml::LoopListPath(theApp.g_strAppDir), &fault);
    if (fault != XmlStoreValueFault::None) {
        ShowPrompt(RefusalText(fault));
        return;
    }
    // Written, or told as not written: the map holds the entry for the next good save. An entry
    // the map holds already keeps its cursor.
    m_Entry.cameraIds = ids;
    m_Entry.loopTime = loopTime;
    m_Entry.enabled = enabled;
    map.SetEntry(m_nSignal, ids, loopTime, enabled);
    // Called even with polling unticked here, since other entries may be enabled and Step checks
    // the flag of each. A worker that already runs is left alone.
    StartCameraPolling();
    accept();
}
