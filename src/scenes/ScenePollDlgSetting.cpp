/*
 * Lets the operator choose which scenes of a group are polled, in what order and at what interval.
 * SetPollData supplies the present list and interval before DoModal, and FillSceneList turns them
 * into rows. While the dialog is open the rows hold the order and the check marks; OnStart reads
 * them back into the list. The dialog itself does not write the poll settings: StoreScenePollList
 * does that from a list and an interval handed to it.
 */
#include "scenes/ScenePollDlgSetting.h"

#include "app/AlarmInfo.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "scenes/SceneListTable.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_ScenePollDlgSetting.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kColumnWidths[] = {60, 100, 300};
const char* const kColumnTitles[] = {QT_TRANSLATE_NOOP("SceneListTable", "序号"), QT_TRANSLATE_NOOP("SceneListTable", "预案ID"),
                                     QT_TRANSLATE_NOOP("SceneListTable", "预案名称")};
constexpr int kSpinMax = 60;
// A typed minute or second count above this is taken back to 0.
constexpr int kMaxTypedValue = 59;
// With the seconds below this makes 2 * 60 + 30 = 150 seconds.
constexpr int kDefaultMinutes = 2;
constexpr int kDefaultSeconds = 30;
constexpr int kMinInterval = 5;

}  // namespace

CScenePollDlgSetting::CScenePollDlgSetting(CSceneStore* store, int group, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CScenePollDlgSetting>()), m_pStore(store), m_nGroup(group)
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    QTableWidget* list = List();
    SetUpSceneTable(list, kColumnTitles, kColumnWidths);

    MinutesSpin()->SetBuddy(MinutesEdit());
    SecondsSpin()->SetBuddy(SecondsEdit());
    MinutesSpin()->SetRange32(0, kSpinMax);
    SecondsSpin()->SetRange32(0, kSpinMax);
    // Shown until SetPollData gives the group's own.
    m_nInterval = kDefaultMinutes * 60 + kDefaultSeconds;
    for (QLineEdit* edit : {MinutesEdit(), SecondsEdit()})
        connect(edit, &QLineEdit::textChanged, this, [edit] { LimitTypedValue(edit); });

    connect(m_ui->id1909, &QPushButton::clicked, this, &CScenePollDlgSetting::OnUp);
    connect(m_ui->id1910, &QPushButton::clicked, this, &CScenePollDlgSetting::OnDown);
    connect(m_ui->id1911, &QPushButton::clicked, this, &CScenePollDlgSetting::OnSelectAll);
    connect(m_ui->id1912, &QPushButton::clicked, this, &CScenePollDlgSetting::OnSelectNone);
    connect(m_ui->id1074, &QPushButton::clicked, this, &CScenePollDlgSetting::OnStart);
    connect(m_ui->id6, &QPushButton::clicked, this, &CScenePollDlgSetting::OnStop);
    FillSceneList();
}

CScenePollDlgSetting::~CScenePollDlgSetting() = default;

// The interval is in seconds. The table is rebuilt from the new list, so check marks and moves
// made before this call are lost.
void CScenePollDlgSetting::SetPollData(const std::vector<tagScenePollItem>& list, int interval)
{
    m_vecList = list;
    m_nInterval = interval;
    FillSceneList();
}

int CScenePollDlgSetting::DoModal()
{
    const int result = exec();
    // Any other way out, such as the Escape key, is reported as kClosed.
    return result == kStart || result == kStop ? result : kClosed;
}

QTableWidget* CScenePollDlgSetting::List() const
{
    return m_ui->id1388;
}

QLineEdit* CScenePollDlgSetting::MinutesEdit() const
{
    return m_ui->id1390;
}

QLineEdit* CScenePollDlgSetting::SecondsEdit() const
{
    return m_ui->id1391;
}

CSpinButtonCtrl* CScenePollDlgSetting::MinutesSpin() const
{
    return m_ui->id1201;
}

CSpinButtonCtrl* CScenePollDlgSetting::SecondsSpin() const
{
    return m_ui->id1202;
}

int CScenePollDlgSetting::RowSceneId(int row) const
{
    // The scene id is kept as user data on the number cell, next to the check mark; a row without
    // that cell gives 0.
    const QTableWidgetItem* item = List()->item(row, kNumber);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool CScenePollDlgSetting::IsRowChecked(int row) const
{
    const QTableWidgetItem* item = List()->item(row, kNumber);
    return item && item->checkState() == Qt::Checked;
}

void CScenePollDlgSetting::SetRowChecked(int row, bool checked)
{
    if (QTableWidgetItem* item = List()->item(row, kNumber))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CScenePollDlgSetting::SelectRow(int row)
{
    QTableWidget* list = List();
    list->clearSelection();
    list->setCurrentCell(row, kNumber);
    list->selectRow(row);
}

// Builds the rows in two passes: first the polled scenes, checked and in polling order, then the
// others, unchecked. With a polled list of 20, 3, valid group scenes 1, 2, 3, 20 and 16 device
// scenes, the rows are 20, 3, 1, 2. Scene 20 is above the device count and shows only because it
// is polled.
void CScenePollDlgSetting::FillSceneList()
{
    QTableWidget* list = List();
    list->setRowCount(0);
    std::vector<tagSceneGroup> headers;
    // Without a store there are no headers, so the table stays empty.
    if (m_pStore)
        m_pStore->GetGroupHeaders(m_nGroup, headers);
    auto inList = [this](int id) {
        return std::any_of(m_vecList.begin(), m_vecList.end(), [id](const tagScenePollItem& e) { return e.sceneId == id; });
    };
    // The list's scenes that the group still holds, in polling order; a scene gone is dropped.
    for (const tagScenePollItem& entry : m_vecList) {
        const auto header = std::find_if(headers.begin(), headers.end(), [&entry](const tagSceneGroup& h) {
            return h.no == entry.sceneId && h.valid;
        });
        if (header != headers.end())
            AddRow(*header, true);
    }
    // Scenes the client alone keeps are offered only when they are polled already.
    const int deviceScenes = m_pStore ? m_pStore->GetDeviceSceneCount() : 0;
    for (const tagSceneGroup& header : headers) {
        if (header.no <= deviceScenes && !inList(header.no))
            AddRow(header, false);
    }
    // An interval of 150 seconds is shown as 2 minutes and 30 seconds.
    MinutesSpin()->SetPos32(m_nInterval / 60);
    SecondsSpin()->SetPos32(m_nInterval % 60);
}

void CScenePollDlgSetting::AddRow(const tagSceneGroup& header, bool checked)
{
    QTableWidget* list = List();
    // The count before the insertion is the index of the new last row.
    const int row = list->rowCount();
    list->insertRow(row);
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    number->setTextAlignment(Qt::AlignCenter);
    // The flags let the operator tick the number cell but not edit its text.
    number->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    number->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    number->setData(Qt::UserRole, header.no);
    list->setItem(row, kNumber, number);
    list->setItem(row, kSceneId, new QTableWidgetItem(QString::number(header.no)));
    list->setItem(row, kName, new QTableWidgetItem(header.name));
}

// Exchanges the contents of two rows instead of moving the rows themselves. The scene id sits in
// two places, the id column's text and the number cell's user data, and both must be exchanged or
// OnStart would store another scene than the row shows.
void CScenePollDlgSetting::SwapRows(int row, int other)
{
    QTableWidget* list = List();
    for (const int column : {kSceneId, kName}) {
        const QString text = list->item(row, column)->text();
        list->item(row, column)->setText(list->item(other, column)->text());
        list->item(other, column)->setText(text);
    }
    // The running number stays with its row; the check mark and the scene id move.
    QTableWidgetItem* a = list->item(row, kNumber);
    QTableWidgetItem* b = list->item(other, kNumber);
    const Qt::CheckState check = a->checkState();
    const QVariant id = a->data(Qt::UserRole);
    a->setCheckState(b->checkState());
    a->setData(Qt::UserRole, b->data(Qt::UserRole));
    b->setCheckState(check);
    b->setData(Qt::UserRole, id);
    // The selection follows the moved scene, so repeated clicks on up or down carry the same scene
    // further.
    SelectRow(other);
}

void CScenePollDlgSetting::OnUp()
{
    const QList<QTableWidgetSelectionRange> selected = List()->selectedRanges();
    if (selected.isEmpty())
        return;
    const int row = selected.front().topRow();
    // The first row has nowhere to go and stays; OnDown treats the last row likewise.
    if (row > 0)
        SwapRows(row, row - 1);
}

void CScenePollDlgSetting::OnDown()
{
    const QList<QTableWidgetSelectionRange> selected = List()->selectedRanges();
    if (selected.isEmpty())
        return;
    const int row = selected.front().topRow();
    if (row + 1 < List()->rowCount())
        SwapRows(row, row + 1);
}

void CScenePollDlgSetting::CheckAll(bool checked)
{
    for (int row = 0; row < List()->rowCount(); ++row)
        SetRowChecked(row, checked);
}

void CScenePollDlgSetting::OnSelectAll()
{
    CheckAll(true);
}

void CScenePollDlgSetting::OnSelectNone()
{
    CheckAll(false);
}

void CScenePollDlgSetting::LimitTypedValue(QLineEdit* edit)
{
    // Setting the text fires textChanged again, which calls this once more; 0 is not above the
    // limit, so it ends there.
    if (DecimalTextValue(edit->text()) > kMaxTypedValue)
        edit->setText(QStringLiteral("0"));
}

void CScenePollDlgSetting::OnStart()
{
    // Rebuilt from the checked rows from top to bottom, so the row order becomes the polling
    // order. This happens before the interval is checked; after a refusal the dialog stays open
    // and the next start builds the list anew.
    m_vecList.clear();
    for (int row = 0; row < List()->rowCount(); ++row) {
        if (IsRowChecked(row))
            m_vecList.push_back({RowSceneId(row), RowSceneId(row)});
    }
    m_nInterval = MinutesSpin()->GetPos32() * 60 + SecondsSpin()->GetPos32();
    // The limit itself is refused: 0 minutes and 5 seconds brings up the message, while 6 seconds
    // starts the polling.
    if (m_nInterval > kMinInterval) {
        done(kStart);
        return;
    }
    CAlarmInfo box(this);
    box.SetText(LanguageText("轮巡的最小时间为>5秒", "輪巡的最小時間爲>5秒", "Spooling Time shall be more 5 second"));
    box.DoModal();
}

void CScenePollDlgSetting::OnStop()
{
    // Neither the rows nor the spin controls are read, so the changes made in them are dropped.
    done(kStop);
}

// Returns 1 when a list to poll was stored and 0 when the list was too short; in that case the
// group is left with no poll items.
int StoreScenePollList(CSceneStore& store, int group, const std::vector<tagScenePollItem>& list, int interval)
{
    tagScenePoll emptied;
    // The settings are read first so that only the items are emptied and the rest is written back
    // as it was.
    store.GetPollSettings(&emptied, group);
    emptied.vecItems.clear();
    store.SetPollSettings(group, &emptied);
    // Polling needs at least two scenes to switch between.
    if (list.size() < 2)
        return 0;
    tagScenePoll poll;
    poll.interval = interval;
    for (const tagScenePollItem& entry : list)
        poll.vecItems.push_back({poll.vecItems.empty() ? 1 : 0, entry.sceneId});
    store.SetPollSettings(group, &poll);
    return 1;
}
