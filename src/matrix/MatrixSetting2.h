#pragma once
// "矩阵设置": the matrix switchers of the current controller. The list shows the matrices in use
// (six at most); the controls show one of them, nCurMatrixId, and "应用" writes what they show
// back through the matrix manager: type, outside maker's protocol, address, link (serial line,
// TCP or UDP with their parameters), channel counts, name and the two link flags. "增加" puts
// the first unused record in use with the values shown, "删除" takes the current one out of
// use, "初始化" routes every input n to output n. Nothing is said to the operator.

#include "app/ConfigFileRecords.h"

#include <QDialog>

#include <memory>
#include <vector>

class CMatrixManager;
class QComboBox;
class QTreeWidget;

namespace Ui {
class CMatrixSetting2;
}

class CMatrixSetting2 : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1399 };
    static constexpr int kMaxMatrices = 6;
    static constexpr unsigned kFirstProtocolString = 1222;  // protocol n is string 1222 + n
    static constexpr int kProtocolCount = 50;

    // The manager edited, the frame's serial ports and the interface language (which words the
    // parity choices). The manager must outlive the dialog.
    CMatrixSetting2(CMatrixManager& manager, std::vector<tagComPortEntry> ports, int language,
                    QWidget* parent = nullptr);
    ~CMatrixSetting2() override;

    // Fills the list and shows the first matrix in use.
    void OnInitDialog();
    void FillMatrixList();
    void ShowMatrix(int matrixId);
    // A record made from the controls, put in use or not, then the matrix's name and outputs.
    // A name the store refuses is told, the dialog open, and nothing is saved: false.
    bool SaveMatrix(int matrixId, int bEnable);
    // False when SaveMatrix refused the name.
    bool ApplySettings();
    // The controls of the matrix's link with "矩阵已连接"; the radios' rule when enabling.
    void EnableLinkControls(int bEnable);
    // The radio of link type 1, 2 or 3 was clicked.
    void OnLinkType(int linkType);

    void OnListSelChanged();
    void OnAdd();
    void OnDelete();
    void OnInitRoutes();
    void OnApply() { ApplySettings(); }
    // "确定": ApplySettings, then the dialog ends with OK.
    void accept() override;

    int nCurMatrixId = 1;

    QWidget* GetDlgItem(int id) const;
    QTreeWidget* MatrixList() const;

signals:
    // The matrices' records or names were written (Apply, OK, Add, Delete): the views that show
    // them show them again now, whether the dialog ends with OK or Cancel.
    void matricesChanged();

private:
    void FillCombos();
    // The radios and the controls each link type enables.
    void ApplyLinkRule(int linkType);
    int CheckedLinkType() const;
    // Clears the controls that show a matrix and disables them: no matrix is left to show.
    void ShowNoMatrix();
    static bool SelectByData(QComboBox* combo, int value);

    std::unique_ptr<Ui::CMatrixSetting2> ui;
    CMatrixManager& m_manager;
    std::vector<tagComPortEntry> m_ports;
    int m_nLanguage = 0;
};
