#pragma once
// The platform-user dialog: each wall as a grid of numbered screens, in which an administrator
// marks the screens a System User (user type 3) may operate. Only the wall on show is stored, in
// CUserRights, by "应用" and by OK.

#include <QDialog>

#include <array>
#include <memory>

class CPlantformUserManagerWnd;
class QComboBox;
class QPushButton;

namespace Ui {
class CPlantformUserManagement;
}

// What the dialog needs of one wall's panel configuration.
struct tagRightsWall {
    int nCols = 0;
    int nRows = 0;
    int bEnabled = 0;  // enabled on the processor
};
using RightsWalls = std::array<tagRightsWall, 4>;

class CPlantformUserManagement : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 475 };
    // The dialog's width; its grids share it.
    static constexpr int kDialogWidth = 1040;

    explicit CPlantformUserManagement(const RightsWalls& walls, QWidget* parent = nullptr);
    ~CPlantformUserManagement() override;

    CPlantformUserManagerWnd* Grid(int wall) const { return m_grids[static_cast<size_t>(wall)]; }
    QPushButton* WallButton(int wall) const;
    QComboBox* UserCombo() const;
    QPushButton* ApplyButton() const;
    QPushButton* OkButton() const;
    int CurrentWall() const { return m_nCurWall; }

    // The marks of the selected user on the wall on show (a user without rights keeps the marks).
    void ShowUserRights();
    // Stores the marks of the wall on show for the selected user; false, told to the operator,
    // when the rights file refuses them.
    bool SaveUserRights();
    // Shows the grid of wall 0..3 and the selected user's marks on it.
    void ShowWall(int wall);

    void accept() override;

private:
    void OnInitDialog();
    void FillUserCombo();

    std::unique_ptr<Ui::CPlantformUserManagement> ui;
    RightsWalls m_walls;
    std::array<CPlantformUserManagerWnd*, 4> m_grids{};
    int m_nCurWall = 0;
};
