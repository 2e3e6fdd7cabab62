/*
 * Edits a working copy of the groups, m_groups. SetGroups fills the copy and the combo, ShowGroup
 * writes one group's members into the table, and OnSaveCurrentGroup reads the table back into that
 * group. Until that last step an edit lives only in the table's cells, and OK does not take it
 * over. Each combo entry carries its index in m_groups as item data, which both directions use to
 * find the group.
 */
#include "matrix/MatrixGroup.h"

#include "app/DialogUnits.h"
#include "controls/ColumnHeads.h"

#include "ui_MatrixGroup.h"

#include <QHeaderView>

#include <algorithm>

CMatrixGroup::CMatrixGroup(int language, QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CMatrixGroup>())
{
    ui->setupUi(this);
    // Language 0 gives the simplified heading, 1 the traditional one, and 2 or more the English
    // one.
    const bool english = language > 1;
    const auto heading = [language, english](const char* simplified, const char* traditional, const char* inEnglish) {
        return QString::fromUtf8(english ? inEnglish : language == 1 ? traditional : simplified);
    };
    ui->id1522->setColumnCount(3);
    ui->id1522->setHorizontalHeaderLabels({QStringLiteral("ID"), heading("输入通道ID", "輸入通道ID", "InputChannelID"),
                                           heading("输出通道ID", "輸出通道ID", "OutputChannelID")});
    WidenColumnsToHeads(ui->id1522->horizontalHeader());
    connect(ui->id1523, &QComboBox::currentIndexChanged, this, &CMatrixGroup::ShowGroup);
    connect(ui->id1522, &QTableWidget::itemChanged, this, [this] { OnMemberListItemChanged(); });
    connect(ui->id1528, &QPushButton::clicked, this, &CMatrixGroup::OnSaveCurrentGroup);
    connect(ui->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogTemplate(this);
    // An empty list is padded to the full count, so the dialog has groups to show even before the
    // caller hands any in.
    SetGroups({});
}

CMatrixGroup::~CMatrixGroup() = default;

QComboBox* CMatrixGroup::GroupCombo() const
{
    return ui->id1523;
}

QTableWidget* CMatrixGroup::MemberList() const
{
    return ui->id1522;
}

void CMatrixGroup::SetGroups(std::vector<tagMatrixChannelGroup> groups)
{
    m_groups = std::move(groups);
    // With 3 groups handed in, i runs from 3 to 9 and adds 群组4 to 群组10; more than ten are all
    // kept.
    for (int i = static_cast<int>(m_groups.size()); i < kGroupCount; ++i)
        m_groups.push_back({tr("群组%1").arg(i + 1), {}});
    // Clearing and refilling the combo moves its current index, which would run ShowGroup on a
    // half-filled list. With the signals blocked, ShowGroup has to be called by hand at the end.
    const QSignalBlocker block(ui->id1523);
    ui->id1523->clear();
    for (size_t i = 0; i < m_groups.size(); ++i)
        ui->id1523->addItem(m_groups[i].strName, static_cast<int>(i));
    ui->id1523->setCurrentIndex(0);
    ShowGroup(0);
}

void CMatrixGroup::ShowGroup(int entry)
{
    // For entry -1 the item data is invalid and reads 0, a valid position, so the test of entry
    // below is needed as well.
    const int position = ui->id1523->itemData(entry).toInt();
    // Filling the cells would otherwise raise itemChanged for each one, as if the operator had
    // edited them.
    const QSignalBlocker block(ui->id1522);
    ui->id1522->setRowCount(0);
    if (entry < 0 || position < 0 || position >= static_cast<int>(m_groups.size()))
        return;
    const std::vector<tagMatrixGroupMember>& members = m_groups[static_cast<size_t>(position)].members;
    ui->id1526->setText(QString::number(members.size()));
    ui->id1522->setRowCount(static_cast<int>(members.size()));
    for (int j = 0; j < static_cast<int>(members.size()); ++j) {
        const tagMatrixGroupMember& member = members[static_cast<size_t>(j)];
        // The ID is just the row number counted from 1; it is not part of the member, hence
        // read-only and not read back on saving.
        auto* id = new QTableWidgetItem(QString::number(j + 1));
        id->setFlags(id->flags() & ~Qt::ItemIsEditable);
        ui->id1522->setItem(j, 0, id);
        ui->id1522->setItem(j, 1, new QTableWidgetItem(QString::number(member.nInput)));
        ui->id1522->setItem(j, 2, new QTableWidgetItem(QString::number(member.nOutput)));
    }
}

void CMatrixGroup::OnSaveCurrentGroup()
{
    const int entry = ui->id1523->currentIndex();
    if (entry < 0)
        return;
    const int position = ui->id1523->itemData(entry).toInt();
    if (position < 0 || position >= static_cast<int>(m_groups.size()))
        return;
    std::vector<tagMatrixGroupMember>& members = m_groups[static_cast<size_t>(position)].members;
    // A cell without an item reads 0, like text that is not a number; blanks around a number are
    // ignored.
    auto cell = [this](int row, int column) {
        const QTableWidgetItem* item = ui->id1522->item(row, column);
        return item ? item->text().trimmed().toInt() : 0;
    };
    // Rows the group has no member for are not taken.
    const int rows = std::min(ui->id1522->rowCount(), static_cast<int>(members.size()));
    for (int j = 0; j < rows; ++j) {
        members[static_cast<size_t>(j)].nInput = cell(j, 1);
        members[static_cast<size_t>(j)].nOutput = cell(j, 2);
    }
}
