#pragma once
// "屏幕分组": divides the screens of the first wall into two to five logical walls, each a block
// of screen rows and columns with an operator (an advanced user) and a background colour. The
// frame hands the rows in with SetGroupRows and, after OK, takes them back with GetGroupRows;
// the dialog reads no file and sends nothing. Only an administrator may confirm.

#include "app/Colorref.h"
#include "app/PanelConfig.h"
#include "app/UserStore.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

namespace Ui {
class CCombGroupCtrl;
}

class CListCtrlEx;

struct tagLogicalWall {
    int nId = 0;        // 1-based
    int nRowFrom = 0;   // first screen row, 0-based
    int nRowTo = 0;     // end row, exclusive
    int nColFrom = 0;
    int nColTo = 0;
    COLORREF crColor = 0;
    QString strUserName;

    friend bool operator==(const tagLogicalWall&, const tagLogicalWall&) = default;
};

// What the dialog needs of the program around it.
class ICombGroupContext {
public:
    virtual ~ICombGroupContext() = default;
    // The first wall's configuration.
    virtual tagPanelConfig FirstPanel() const = 0;
    virtual std::vector<tagUserInfo> Users() const = 0;
    virtual int LoginUserType() const = 0;
    // The colour dialog, opened full at the initial colour; false when cancelled.
    virtual bool ChooseColor(COLORREF crInitial, COLORREF* pChosen) = 0;
};

class CCombGroupCtrl : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 385 };

    explicit CCombGroupCtrl(ICombGroupContext& context, QWidget* parent = nullptr);
    ~CCombGroupCtrl() override;

    void SetGroupRows(std::vector<tagLogicalWall> rows);
    int GetGroupRows(std::vector<tagLogicalWall>& rows) const;

    // Logical walls 1..n on the diagonal cells, with their default colours.
    static std::vector<tagLogicalWall> DefaultRows(int nCount);

    // The count box's choice, a double click on a row, OK.
    void OnCountChanged();
    void OnDoubleClickList(int nRow);
    void OnBnClickedOk();

    QWidget* GetDlgItem(int id) const;
    CListCtrlEx* List() const;

private:
    void OnInitDialog();
    void FillList();
    // The user of the list with exactly that name; null when none.
    const tagUserInfo* FindUser(const QString& name) const;

    std::unique_ptr<Ui::CCombGroupCtrl> ui;
    ICombGroupContext& m_context;
    std::vector<tagLogicalWall> m_rows;
    std::vector<tagUserInfo> m_users;
    QStringList m_arrRows;
    QStringList m_arrCols;
    QStringList m_arrOperators;
};
