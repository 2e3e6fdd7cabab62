/*
 * Shows logical walls as rows of a table and reads the edited table back. FillList draws m_rows
 * into the cells, and OnBnClickedOk turns the cells into a new m_rows once every operator is found
 * among the users. Cells count screens from 1 with the last one included, while m_rows counts from
 * 0 with an exclusive end. Choosing a count or a colour changes m_rows first and then redraws the
 * table.
 */
#include "settings/CombGroupCtrl.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "controls/ColumnHeads.h"
#include "controls/ListCtrlEx.h"
#include "controls/MYColorDialog.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_CombGroupCtrl.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace {

constexpr int kAdvancedUser = 2;
constexpr int kColumns = 7;
constexpr uint kColumnStrings[kColumns] = {1072, 1073, 1074, 1075, 1076, 1077, 1078};
constexpr int kGroupColumnWidths[kColumns] = {100, 60, 60, 60, 60, 80, 80};
// The values are column positions, so their order must match kColumnStrings and
// kGroupColumnWidths.
enum Column { kNumber, kRowFrom, kRowTo, kColFrom, kColTo, kOperator, kColour };

// The operator choices, the lookup in FindUser and the name stored on OK all use this conversion,
// so they compare as equal text.
QString NameOf(const tagUserInfo& user)
{
    return QString::fromUtf16(user.szName);
}

QStringList Numbers(int count)
{
    QStringList numbers;
    for (int n = 1; n <= count; ++n)
        numbers << QString::number(n);
    return numbers;
}

}  // namespace

// The users are copied once here. Later lookups use that copy, and the pointers FindUser returns
// stay valid because m_users is not changed afterwards.
CCombGroupCtrl::CCombGroupCtrl(ICombGroupContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCombGroupCtrl>()), m_context(context), m_users(context.Users())
{
    ui->setupUi(this);
    ApplyDialogTemplate(this);
    connect(ui->id1536, &QComboBox::currentIndexChanged, this, &CCombGroupCtrl::OnCountChanged);
    connect(ui->id1522, &QTableWidget::cellDoubleClicked, this, [this](int row) { OnDoubleClickList(row); });
    connect(ui->id1, &QPushButton::clicked, this, &CCombGroupCtrl::OnBnClickedOk);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CCombGroupCtrl::~CCombGroupCtrl() = default;

QWidget* CCombGroupCtrl::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

CListCtrlEx* CCombGroupCtrl::List() const
{
    return ui->id1522;
}

// Wall k gets the single screen in row k and column k. For k = 2 the ranges are 1 to 2 with the
// end exclusive, shown as "2" to "2", and the colour value is 10000 * 2 + 19990 = 39990. The
// operator stays empty and has to be chosen before OK accepts the row.
std::vector<tagLogicalWall> CCombGroupCtrl::DefaultRows(int nCount)
{
    std::vector<tagLogicalWall> rows;
    for (int k = 1; k <= nCount; ++k)
        rows.push_back({k, k - 1, k, k - 1, k, static_cast<COLORREF>(10000 * k + 19990), QString()});
    return rows;
}

void CCombGroupCtrl::OnInitDialog()
{
    const tagPanelConfig panel = m_context.FirstPanel();
    m_arrRows = Numbers(panel.nRows);
    m_arrCols = Numbers(panel.nCols);
    for (const tagUserInfo& user : m_users)
        if (user.nType == kAdvancedUser)
            m_arrOperators << NameOf(user);
    {
        // The first item added to an empty combo box becomes current. Unblocked, that would run
        // OnCountChanged, which replaces m_rows with default walls and fills a table whose columns
        // are not set up yet.
        const QSignalBlocker quiet(ui->id1536);
        // The number is also stored as item data, which SetGroupRows searches and OnCountChanged
        // reads.
        for (int n = 2; n <= 5; ++n)
            ui->id1536->addItem(QString::number(n), n);
        ui->id1536->setCurrentIndex(-1);
    }
    CListCtrlEx* list = ui->id1522;
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setColumnCount(kColumns);
    QStringList headers;
    for (int c = 0; c < kColumns; ++c) {
        headers << LoadResourceString(kColumnStrings[c]);
        list->setColumnWidth(c, kGroupColumnWidths[c]);
    }
    list->setHorizontalHeaderLabels(headers);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    WidenColumnsToHeads(list->horizontalHeader());
    list->verticalHeader()->hide();
    // The same choices on every row.
    list->SetComboCell(-1, kRowFrom, m_arrRows);
    list->SetComboCell(-1, kRowTo, m_arrRows);
    list->SetComboCell(-1, kColFrom, m_arrCols);
    list->SetComboCell(-1, kColTo, m_arrCols);
    list->SetComboCell(-1, kOperator, m_arrOperators);
    FillList();
    if (m_context.LoginUserType() != 0) {
        ui->id1->setEnabled(false);
        ui->id1536->setEnabled(false);
    }
}

void CCombGroupCtrl::SetGroupRows(std::vector<tagLogicalWall> rows)
{
    m_rows = std::move(rows);
    {
        // Without the blocker, setting the count would run OnCountChanged and replace the rows
        // just handed in with defaults. A size outside 2 to 5 is not found, giving index -1: the
        // box is blank but the rows are still listed.
        const QSignalBlocker quiet(ui->id1536);
        ui->id1536->setCurrentIndex(ui->id1536->findData(static_cast<int>(m_rows.size())));
    }
    FillList();
}

int CCombGroupCtrl::GetGroupRows(std::vector<tagLogicalWall>& rows) const
{
    // A count or colour choice changes m_rows before OK is pressed, so the rows count as confirmed
    // only once the dialog has been accepted.
    rows = m_rows;
    return 1;
}

// An empty name matches nobody, which is how a row without an operator gets refused. Of several
// users with the same name the first is returned.
const tagUserInfo* CCombGroupCtrl::FindUser(const QString& name) const
{
    for (const tagUserInfo& user : m_users)
        if (!name.isEmpty() && NameOf(user) == name)
            return &user;
    return nullptr;
}

void CCombGroupCtrl::FillList()
{
    CListCtrlEx* list = ui->id1522;
    // Going through zero rows discards the old cells, so nothing of the previous walls remains in
    // the new rows.
    list->setRowCount(0);
    list->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const tagLogicalWall& wall = m_rows[static_cast<size_t>(i)];
        list->SetItemText(i, kNumber, QString::number(i + 1));
        // Only the start is raised by one: an exclusive end counted from 0 equals the last screen
        // counted from 1. Rows 0 to 2 appear as "1" and "2".
        list->SetItemText(i, kRowFrom, QString::number(wall.nRowFrom + 1));
        list->SetItemText(i, kRowTo, QString::number(wall.nRowTo));
        list->SetItemText(i, kColFrom, QString::number(wall.nColFrom + 1));
        list->SetItemText(i, kColTo, QString::number(wall.nColTo));
        // An operator who is not among the users is shown as blank, and OK then refuses the row
        // until another is chosen.
        list->SetItemText(i, kOperator, FindUser(wall.strUserName) ? wall.strUserName : QString());
        list->SetItemText(i, kColour, QStringLiteral("Color!!"));
        list->SetRowColor(i, 0, wall.crColor);
        // The colour cell's text is the same on every row, so the value itself travels in the
        // number cell's user data, where OnBnClickedOk picks it up.
        list->item(i, kNumber)->setData(Qt::UserRole, static_cast<uint>(wall.crColor));
    }
}

void CCombGroupCtrl::OnCountChanged()
{
    // An index of -1 means no count is chosen, and the present rows are kept.
    if (ui->id1536->currentIndex() < 0)
        return;
    m_rows = DefaultRows(ui->id1536->currentData().toInt());
    FillList();
}

void CCombGroupCtrl::OnDoubleClickList(int nRow)
{
    const QList<QTableWidgetSelectionRange> selected = ui->id1522->selectedRanges();
    // The first selected row takes precedence over the row that was clicked.
    const int row = selected.isEmpty() ? nRow : selected.first().topRow();
    // The number column shows the position plus one and is compared with nId, so the rows given to
    // SetGroupRows must carry the ids 1 to n in order for the right wall to be recoloured.
    const int id = DecimalTextValue(ui->id1522->GetItemText(row, kNumber));
    for (tagLogicalWall& wall : m_rows) {
        if (wall.nId != id)
            continue;
        COLORREF chosen = wall.crColor;
        if (m_context.ChooseColor(wall.crColor, &chosen)) {
            wall.crColor = chosen;
            FillList();
        }
        return;
    }
}

void CCombGroupCtrl::OnBnClickedOk()
{
    const CListCtrlEx* list = ui->id1522;
    // Collected apart from m_rows, so a refused operator in a later row leaves m_rows as it was
    // and the dialog open.
    std::vector<tagLogicalWall> rows;
    for (int i = 0; i < list->rowCount(); ++i) {
        // An operator who is not (or no longer) a user would own an area nobody can log in to.
        const tagUserInfo* user = FindUser(list->GetItemText(i, kOperator));
        if (!user) {
            ShowPrompt(tr("无效的用户名"));
            return;
        }
        tagLogicalWall wall;
        wall.nId = i + 1;
        // Reverses FillList: "2" to "3" becomes 1 to 3 with the end exclusive, two screen rows.
        wall.nRowFrom = DecimalTextValue(list->GetItemText(i, kRowFrom)) - 1;
        wall.nRowTo = DecimalTextValue(list->GetItemText(i, kRowTo));
        wall.nColFrom = DecimalTextValue(list->GetItemText(i, kColFrom)) - 1;
        wall.nColTo = DecimalTextValue(list->GetItemText(i, kColTo));
        wall.crColor = list->item(i, kNumber)->data(Qt::UserRole).toUInt();
        wall.strUserName = NameOf(*user);
        rows.push_back(wall);
    }
    m_rows = std::move(rows);
    accept();
}
