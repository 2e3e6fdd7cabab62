#pragma once
// The camera search of the find-camera pad: the operator types a piece of a camera's name, the
// list shows the cameras of the platform in use that hold it (cameras/NetworkCameraSearch.h), and
// the picked row is handed back for the camera tree to jump to.
//
// Enter or "查找" searches while the text or the button has the focus and picks the selected row
// while the list has it; a double click picks the row clicked.

#include "cameras/NetworkCameraSearch.h"

#include <QDialog>

#include <memory>

class CRedaduzuFindCameraList;
class QLineEdit;
class QPushButton;

namespace Ui {
class CRedaduzuFindCameraDlg;
}

class CRedaduzuFindCameraDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 492 };

    // The search looks in sources (the program's platforms when none are given).
    explicit CRedaduzuFindCameraDlg(QWidget* parent = nullptr);
    CRedaduzuFindCameraDlg(const tagCameraSearchSources& sources, QWidget* parent);
    ~CRedaduzuFindCameraDlg() override;

    // IDOK when a row was picked, IDCANCEL otherwise.
    int DoModal();

    // Enter or "查找": by the window that has the focus.
    void OnOK();
    void OnSearch();
    // The first selected row becomes the result and the dialog closes; nothing without one.
    void PickSelected();

    QLineEdit* SearchEdit() const;
    CRedaduzuFindCameraList* List() const;
    QPushButton* FindButton() const;

    // The picked row's identifier and name columns and its item data.
    QString m_strGuid;
    QString m_strName;
    int m_nItemData = 0;

private:
    std::unique_ptr<Ui::CRedaduzuFindCameraDlg> ui;
    tagCameraSearchSources m_sources;
};
