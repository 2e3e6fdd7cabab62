#pragma once
// The camera polling-list dialog (template 480): the cameras one signal shows one after another,
// the time per camera and whether polling is on. A member of the wall view, whose window the
// view creates hidden when it is first set up; while it is visible, cameras dropped from the
// upper platform's camera tree come in through AddCameraRow. OK writes the polling list with the
// entry, then stores it in the polling map and starts the polling worker; a list whose file holds
// other content is refused, told with the dialog open.

#include "app/XmlStorePrinter.h"
#include "cameras/CameraLoopMap.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CCameraSceneLoopDlg;
}

class CSpinButtonCtrl;
class QCheckBox;
class QTreeWidget;

class CCameraSceneLoopDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 480;
    // The columns of list 1882; the first carries the camera id as item data.
    enum Column { kColumnId, kColumnName };

    CCameraSceneLoopDlg();
    ~CCameraSceneLoopDlg() override;

    // Makes the dialog's window a modeless child of parent. False when it exists already.
    bool Create(QWidget* parent);
    bool IsCreated() const { return m_bCreated; }

    // The signal to edit and a copy of its entry: the list emptied, the check box and the
    // minute and second spins set from the entry (loop time / 60 and % 60).
    void SetLoopEntry(int signal, const tagCameraLoopEntry& entry);
    // Appends a row for the camera unless one carries its id already.
    void AddCameraRow(int id, const QString& name);

    // The buttons: up (3), down (4), delete (5), OK (1).
    void OnUp();
    void OnDown();
    void OnDelete();
    void OnOK();
    // OK's refusal when the polling list's file holds other content, in the interface language.
    static QString OtherContentRefusalText();
    // OK's refusal for that fault of the file: other content, or text no save writes back.
    static QString RefusalText(XmlStoreValueFault fault);

    QTreeWidget* List() const;
    CSpinButtonCtrl* MinutesSpin() const;
    CSpinButtonCtrl* SecondsSpin() const;
    QCheckBox* PollingCheck() const;
    // The camera id of a row (its item data); 0 outside the list.
    int RowCameraId(int row) const;
    int GetSignal() const { return m_nSignal; }

private:
    // The caption, the controls' texts and the list's headings in the interface language.
    void SetTexts();
    void SelectRow(int row);
    void MoveRow(int row, int to);

    std::unique_ptr<Ui::CCameraSceneLoopDlg> m_ui;
    bool m_bCreated = false;
    int m_nSignal = 0;
    tagCameraLoopEntry m_Entry;
};
