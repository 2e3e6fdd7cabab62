/*
 * Lets the operator rename scenes and change their hot keys in a table that serves as the working
 * copy. FillList loads the rows from the scene store and the hot-key table, SelectRow copies a row
 * into the edits, and OnApply copies the edits back into the row. Only accept writes to the store
 * and the key table, so a cancel leaves both as they were. The dialog keeps plain pointers to
 * both, which must outlive it.
 */
#include "scenes/SceneManagrDialog.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/HotkeyManager.h"
#include "scenes/SceneListTable.h"
#include "scenes/SceneStore.h"
#include "ui/HotKeyCtrl.h"

#include "ui_SceneManagrDialog.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>

namespace {

// One width and one title for each value of Column, in the same order.
constexpr int kColumnWidths[] = {80, 80, 240, 180};
const char* const kColumnTitles[] = {QT_TRANSLATE_NOOP("SceneListTable", "序号"), QT_TRANSLATE_NOOP("SceneListTable", "预案ID"),
                                     QT_TRANSLATE_NOOP("SceneListTable", "预案名称"),
                                     QT_TRANSLATE_NOOP("SceneListTable", "热键")};
constexpr int kHotkeyRole = Qt::UserRole;

// Splits the packed hot key together with ModifiersOf: 0x0241 gives key 0x41 here and modifiers
// 0x02 there.
quint16 KeyOf(quint32 value)
{
    return static_cast<quint16>(value & 0xFF);
}

quint16 ModifiersOf(quint32 value)
{
    return static_cast<quint16>((value >> 8) & 0xFF);
}

}  // namespace

CSceneManagrDialog::CSceneManagrDialog(CSceneStore* store, CHotkeyManager* keys, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSceneManagrDialog>()), m_pStore(store), m_pKeys(keys)
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    QTableWidget* list = List();
    SetUpSceneTable(list, kColumnTitles, kColumnWidths);
    connect(list, &QTableWidget::cellClicked, this, [this](int row, int) { SelectRow(row); });
    connect(m_ui->id5, &QPushButton::clicked, this, &CSceneManagrDialog::OnApply);
    connect(m_ui->id1, &QPushButton::clicked, this, &CSceneManagrDialog::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    FillList();
}

CSceneManagrDialog::CSceneManagrDialog(QWidget* parent)
    : CSceneManagrDialog(CSceneStore::GetInstance(), &CHotkeyManager::GetInstance(), parent)
{
}

CSceneManagrDialog::~CSceneManagrDialog() = default;

int CSceneManagrDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QTableWidget* CSceneManagrDialog::List() const
{
    return m_ui->id2040;
}

QLineEdit* CSceneManagrDialog::NameEdit() const
{
    return m_ui->id1605;
}

CHotKeyCtrl* CSceneManagrDialog::HotkeyControl() const
{
    return m_ui->id2069;
}

quint32 CSceneManagrDialog::RowHotkey(int row) const
{
    // The packed value travels as user data on the row's number cell, since the hot-key column
    // holds only display text. 0 stands for no hot key.
    const QTableWidgetItem* item = List()->item(row, kNumber);
    return item ? item->data(kHotkeyRole).toUInt() : 0;
}

void CSceneManagrDialog::FillList()
{
    QTableWidget* list = List();
    const std::map<int, tagSceneRecord> scenes = m_pStore->GetScenes();
    list->setRowCount(static_cast<int>(scenes.size()));
    int row = 0;
    for (const auto& [id, scene] : scenes) {
        // Reset for each scene, so one without a key does not inherit the key of the row before.
        quint32 value = 0;
        tagHotkey key;
        if (m_pKeys->GetHotkey(CHotkeyManager::SceneKeyId(id), &key)) {
            // As the key-entry control takes it, so the row shows what the control would.
            HotkeyControl()->SetHotKey(static_cast<quint16>(key.vk), static_cast<quint16>(key.modifiers));
            value = HotkeyControl()->GetHotKey();
        }
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        number->setData(kHotkeyRole, value);
        list->setItem(row, kNumber, number);
        list->setItem(row, kSceneId, new QTableWidgetItem(QString::number(id)));
        list->setItem(row, kName, new QTableWidgetItem(scene.groups[0].name));
        list->setItem(row, kHotkey, new QTableWidgetItem(CHotKeyCtrl::HotKeyName(KeyOf(value), ModifiersOf(value))));
        ++row;
    }
    // The control served as a converter in the loop and would otherwise still show the last
    // scene's key.
    HotkeyControl()->SetHotKey(0, 0);
}

void CSceneManagrDialog::SelectRow(int row)
{
    if (row < 0 || row >= List()->rowCount())
        return;
    List()->selectRow(row);
    NameEdit()->setText(List()->item(row, kName)->text());
    const quint32 value = RowHotkey(row);
    HotkeyControl()->SetHotKey(KeyOf(value), ModifiersOf(value));
}

void CSceneManagrDialog::OnApply()
{
    const int row = List()->currentRow();
    if (row < 0 || row >= List()->rowCount())
        return;
    // The text and the packed value are both taken from the control here; they must change
    // together, because accept stores the value and never reads the text.
    const quint32 value = HotkeyControl()->GetHotKey();
    List()->item(row, kName)->setText(NameEdit()->text());
    List()->item(row, kHotkey)->setText(HotkeyControl()->GetHotKeyName());
    List()->item(row, kNumber)->setData(kHotkeyRole, value);
}

void CSceneManagrDialog::accept()
{
    // Fetched again rather than kept from FillList, so that the check below sees the scenes as
    // they are now.
    const std::map<int, tagSceneRecord> scenes = m_pStore->GetScenes();
    for (int row = 0; row < List()->rowCount(); ++row) {
        // The id is read back from the cell's text, which works because the table does not allow
        // editing in place.
        const int id = List()->item(row, kSceneId)->text().toInt();
        // A scene deleted while the dialog was open is not brought back.
        if (!scenes.count(id))
            continue;
        const quint32 value = RowHotkey(row);
        // Written for every remaining row, changed or not; a row without a hot key passes 0 for
        // both key and modifiers. Text in the edits that OnApply has not put into the row is not
        // stored.
        m_pKeys->SetHotkey(CHotkeyManager::SceneKeyId(id), KeyOf(value), ModifiersOf(value));
        m_pStore->SetSceneHotkey(id, static_cast<int>(value));
        m_pStore->SetSceneName(id, 0, List()->item(row, kName)->text());
    }
    QDialog::accept();
}
