/*
 * Edits a copy of the protocol table through two lists that divide its entries between them.
 * SetTable fills both lists from the copy; from then on the list items alone hold the edits, the
 * list an item sits in standing for its enable flag, until accept writes them back into the copy
 * and passes it to the taker. Ids are recovered from the item data and names from the item text,
 * so both must be kept up to date together.
 */
#include "display/ScreenProtocolOpt.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/ModifyMatrixName.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"

#include "ui_ScreenProtocolOpt.h"

namespace {

// An operator name counts once it has more than two characters, as the options file keeps it.
constexpr int kMinOwnNameChars = 3;

quint32 ItemData(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toUInt();
}

// The mask comes before the cast, so the id is never negative: data 0x80000005 gives 5.
int ItemId(const QListWidgetItem* item)
{
    return static_cast<int>(ItemData(item) & ~CScreenProtocolOpt::kNamedBit);
}

}  // namespace

CScreenProtocolOpt::CScreenProtocolOpt(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CScreenProtocolOpt>())
{
    ui->setupUi(this);
    connect(ui->buttonOffer, &QPushButton::clicked, this, &CScreenProtocolOpt::OnOffer);
    connect(ui->buttonWithdraw, &QPushButton::clicked, this, &CScreenProtocolOpt::OnWithdraw);
    connect(ui->buttonOfferAll, &QPushButton::clicked, this, &CScreenProtocolOpt::OnOfferAll);
    connect(ui->buttonWithdrawAll, &QPushButton::clicked, this, &CScreenProtocolOpt::OnWithdrawAll);
    connect(ui->listOffered, &QListWidget::itemDoubleClicked, this, &CScreenProtocolOpt::OnRename);
    connect(ui->buttonOk, &QPushButton::clicked, this, &CScreenProtocolOpt::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CScreenProtocolOpt::reject);
}

// Defaulted here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
CScreenProtocolOpt::~CScreenProtocolOpt() = default;

QListWidget* CScreenProtocolOpt::OfferedList() const
{
    return ui->listOffered;
}

QListWidget* CScreenProtocolOpt::WithheldList() const
{
    return ui->listWithheld;
}

QWidget* CScreenProtocolOpt::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

// The id prefix supplies the first bracket, so a name may hold one itself: "[12] Wall]A" gives
// "Wall]A". Text without a bracket is taken whole.
QString CScreenProtocolOpt::ItemName(const QListWidgetItem* item)
{
    const QString text = item->text();
    const qsizetype bracket = text.indexOf(QLatin1Char(']'));
    return (bracket < 0 ? text : text.mid(bracket + 1)).trimmed();
}

void CScreenProtocolOpt::SetTable(const std::map<int, tagScreenProtocol>& table)
{
    m_mapTable = table;
    ui->listOffered->clear();
    ui->listWithheld->clear();
    const int language = GetLanguageIndex();
    // The map runs in ascending id order, so plain appending leaves both lists sorted by id.
    for (const auto& [id, entry] : m_mapTable)
        AddItem(entry.bEnable ? ui->listOffered : ui->listWithheld, id, entry.Name(language),
                entry.ScreenName().size() >= kMinOwnNameChars);
}

void CScreenProtocolOpt::AddItem(QListWidget* list, int id, const QString& name, bool bNamed)
{
    auto* item = new QListWidgetItem(QStringLiteral("[%1] %2").arg(id).arg(name), list);
    item->setData(Qt::UserRole, static_cast<quint32>(id) | (bNamed ? kNamedBit : 0u));
}

void CScreenProtocolOpt::MoveItem(QListWidget* from, int row, QListWidget* to)
{
    // takeItem gives up the list's ownership of the item; insertItem below hands it to the other
    // list.
    QListWidgetItem* item = from->takeItem(row);
    if (!item)
        return;
    const quint32 id = static_cast<quint32>(ItemId(item));
    int place = to->count();
    for (int i = 0; i < to->count(); ++i) {
        // With 3 and 7 in the list, 5 gets place 1. A named item's data exceeds any bare id, so
        // the moved item lands ahead of all named ones; if nothing exceeds the id, it goes last.
        if (ItemData(to->item(i)) > id) {
            place = i;
            break;
        }
    }
    to->insertItem(place, item);
}

void CScreenProtocolOpt::OnOffer()
{
    const int row = ui->listWithheld->currentRow();
    if (row >= 0)
        MoveItem(ui->listWithheld, row, ui->listOffered);
}

void CScreenProtocolOpt::OnWithdraw()
{
    const int row = ui->listOffered->currentRow();
    if (row >= 0)
        MoveItem(ui->listOffered, row, ui->listWithheld);
}

void CScreenProtocolOpt::OnOfferAll()
{
    // Each pass removes row 0, which ends the loop, and MoveItem finds every item its own place in
    // the target.
    while (ui->listWithheld->count())
        MoveItem(ui->listWithheld, 0, ui->listOffered);
}

void CScreenProtocolOpt::OnWithdrawAll()
{
    while (ui->listOffered->count())
        MoveItem(ui->listOffered, 0, ui->listWithheld);
}

bool CScreenProtocolOpt::AskName(int id, QString* name)
{
    return CModifyMatrixName::Edit(id, name, this, [](const QString& typed) {
        return StoreValueRefusalText(StoreValueRule(typed.toStdString()));
    });
}

void CScreenProtocolOpt::OnRename(QListWidgetItem* item)
{
    if (!item || item->listWidget() != ui->listOffered)
        return;
    const int id = ItemId(item);
    QString name = ItemName(item);
    if (!AskName(id, &name))
        return;
    // The name slots hold 63 characters: a longer name would read back shorter than the list
    // shows it.
    name = CutWholeCharacters(name, kScreenNameChars - 1).trimmed();
    item->setText(QStringLiteral("[%1] %2").arg(id).arg(name));
    // Without the bit accept would not store the new name. The item keeps its row.
    item->setData(Qt::UserRole, static_cast<quint32>(id) | kNamedBit);
}

void CScreenProtocolOpt::accept()
{
    const std::pair<QListWidget*, int> lists[] = {{ui->listOffered, 1}, {ui->listWithheld, 0}};
    for (const auto& [list, enable] : lists) {
        for (int i = 0; i < list->count(); ++i) {
            const QListWidgetItem* item = list->item(i);
            const auto it = m_mapTable.find(ItemId(item));
            if (it == m_mapTable.end())
                continue;
            it->second.bEnable = enable;
            // SetName puts one text into every language slot, so items without the bit are skipped
            // to keep their separate names.
            if (ItemData(item) & kNamedBit)
                it->second.SetName(ItemName(item));
        }
    }
    // The copy already holds the edits here. After a refusal the lists are unchanged, so the next
    // OK repeats the whole write-back.
    if (m_fnTake) {
        const QString refusal = m_fnTake(m_mapTable);
        if (!refusal.isEmpty()) {
            ShowPrompt(refusal);
            return;
        }
    }
    QDialog::accept();
}
