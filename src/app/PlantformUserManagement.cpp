/*
 * Lets an administrator pick a system user and a wall and edit that user's marked screens there.
 * The constructor wires the controls and OnInitDialog builds four grids, of which one is on show.
 * Choosing a user or wall loads the stored marks from CUserRights into that grid; the apply button
 * and OK write them back through SaveUserRights. m_nCurWall ties the visible grid to the wall
 * being read or stored, so the two must change together.
 */
#include "app/PlantformUserManagement.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/PlantformUserManagerWnd.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "app/TessalyApp.h"
#include "app/UserRights.h"

#include "ui_PlantformUserManagement.h"

#include <algorithm>

CPlantformUserManagement::CPlantformUserManagement(const RightsWalls& walls, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CPlantformUserManagement>()), m_walls(walls)
{
    ui->setupUi(this);
    for (int wall = 0; wall < 4; ++wall)
        connect(WallButton(wall), &QPushButton::clicked, this, [this, wall] { ShowWall(wall); });
    connect(ui->combo1178, &QComboBox::activated, this, [this] { ShowUserRights(); });
    connect(ui->button1733, &QPushButton::clicked, this, &CPlantformUserManagement::SaveUserRights);
    connect(ui->okButton, &QPushButton::clicked, this, &CPlantformUserManagement::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CPlantformUserManagement::reject);
    OnInitDialog();
}

// Defined here because the unique_ptr must see the complete Ui class, which the header only
// declares.
CPlantformUserManagement::~CPlantformUserManagement() = default;

QPushButton* CPlantformUserManagement::WallButton(int wall) const
{
    QPushButton* const buttons[] = {ui->button1862, ui->button1863, ui->button1864, ui->button1865};
    return buttons[wall];
}

QComboBox* CPlantformUserManagement::UserCombo() const { return ui->combo1178; }
QPushButton* CPlantformUserManagement::ApplyButton() const { return ui->button1733; }
QPushButton* CPlantformUserManagement::OkButton() const { return ui->okButton; }

void CPlantformUserManagement::FillUserCombo()
{
    QStringList names;
    for (const tagUserInfo& user : theApp.m_arrUsers)
        if (user.nType == kUserTypeSystem)
            names.push_back(FixedText(user.szName));
    // The list is a sorted one.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    ui->combo1178->addItems(names);
    // Adding items to an empty combo box selects the first one; clearing that makes the operator
    // choose a user before marks are loaded or stored.
    ui->combo1178->setCurrentIndex(-1);
}

void CPlantformUserManagement::OnInitDialog()
{
    FillUserCombo();
    for (int wall = 0; wall < 4; ++wall)
        WallButton(wall)->setEnabled(wall < g_nWallCount && m_walls[static_cast<size_t>(wall)].bEnabled != 0);

    // A configuration without columns or rows still gives the grids a size: a count of 0 counts
    // as 1 rather than dividing by it.
    int cmax = 0;
    int rmax = 0;
    for (const tagRightsWall& wall : m_walls) {
        cmax = std::max(cmax, wall.nCols);
        rmax = std::max(rmax, wall.nRows);
    }
    cmax = std::max(cmax, 1);
    rmax = std::max(rmax, 1);
    // Integer steps run left to right: with 4 columns and 3 rows, 1040 * 3 / 4 = 780, and 4/5 of
    // that is 624. Cells are then 250 x 208. The largest counts among the walls set the cell size,
    // so the walls share one scale.
    const int gridHeight = kDialogWidth * rmax / cmax * 4 / 5;
    const int lineBottom = ui->line1971->geometry().bottom() + 1;
    setFixedSize(kDialogWidth, lineBottom + gridHeight + 40);

    const int cellWidth = 1000 / cmax;
    const int cellHeight = gridHeight / rmax;
    for (int wall = 0; wall < 4; ++wall) {
        const tagRightsWall& config = m_walls[static_cast<size_t>(wall)];
        auto* grid = new CPlantformUserManagerWnd(this);
        grid->setObjectName(QStringLiteral("grid%1").arg(wall));
        // The extra 2 pixels hold the grid's one-pixel frame on each side; a negative count is
        // taken as 0.
        grid->setGeometry(20, lineBottom + 20, cellWidth * std::max(config.nCols, 0) + 2,
                          cellHeight * std::max(config.nRows, 0) + 2);
        grid->BuildGrid(config.nRows, config.nCols, cellWidth, cellHeight);
        m_grids[static_cast<size_t>(wall)] = grid;
        if (wall != 0)
            grid->hide();
    }
    // The line only marks where the grids begin, so it is hidden once its position has been used.
    ui->line1971->hide();
}

void CPlantformUserManagement::ShowUserRights()
{
    if (ui->combo1178->currentIndex() < 0)
        return;
    tagUserScreenRights user;
    if (!CUserRights::GetInstance().FindUser(WideToAnsi(ui->combo1178->currentText()), &user))
        return;
    Grid(m_nCurWall)->MarkScreens(user.vecScreens[m_nCurWall]);
}

bool CPlantformUserManagement::SaveUserRights()
{
    CPlantformUserManagerWnd* grid = Grid(m_nCurWall);
    // No user chosen means nothing to store, and that counts as success so that OK can still close
    // the dialog.
    if (ui->combo1178->currentIndex() < 0 || !grid->isVisibleTo(this))
        return true;
    std::vector<int> screens;
    grid->GetMarkedScreens(screens);
    XmlStoreValueFault fault = XmlStoreValueFault::None;
    CUserRights::GetInstance().SetUserScreens(WideToAnsi(ui->combo1178->currentText()), kUserTypeSystem, m_nCurWall,
                                              screens, &fault);
    // Rights the file would not keep are refused where they were marked; a write that failed is
    // told by the store and the rights hold for this run.
    if (fault == XmlStoreValueFault::None)
        return true;
    ShowPrompt(StoreValueRefusalText(fault));
    return false;
}

void CPlantformUserManagement::ShowWall(int wall)
{
    if (wall < 0 || wall > 3)
        return;
    for (int k = 0; k < 4; ++k)
        Grid(k)->setVisible(k == wall);
    // Set before the marks are loaded, because ShowUserRights reads and fills the grid of
    // m_nCurWall.
    m_nCurWall = wall;
    ShowUserRights();
}

void CPlantformUserManagement::accept()
{
    if (SaveUserRights())
        QDialog::accept();
}
