#pragma once
// "音频管理": the eight audio slots of one wall, each showing the camera whose sound it carries.
// The operator drops cameras of the platform's camera tree onto the slots, ticks or clears them
// and applies the result to the audio name lists. The frame keeps one and shows it modeless; the
// slots are read from the lists again on every show, so edits not applied are dropped.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CPCAudioMngDlg;
}
class QCheckBox;
class QPushButton;

class CPCAudioMngDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWalls = 4;
    static constexpr int kSlots = 8;

    explicit CPCAudioMngDlg(QWidget* parent = nullptr);
    ~CPCAudioMngDlg() override;

    // A camera of the camera tree (its number) dropped at a point of the dialog (client
    // coordinates): the slot box under the point shows it, ticked, and takes its key. A camera
    // the tree does not know, or a point beside the boxes, changes nothing.
    void DropCameraOnChannel(int cameraId, const QPoint& point);

    // The slot's box, 1..8; null for another.
    QCheckBox* SlotBox(int slot) const;
    // The button of wall 0..3; null for another.
    QPushButton* WallButton(int wall) const;
    QPushButton* ApplyButton() const;
    QPushButton* ModeButton() const;
    QPushButton* OkButton() const;
    QPushButton* CancelButton() const;
    // The camera key of a slot (wall 0..3, slot 1..8) as edited; empty for another.
    QString GetKey(int wall, int slot) const;
    int GetCurrentWall() const { return nCurrentWall; }
    int GetDroppedCamera() const { return nDroppedCamera; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads every wall's keys from the lists and shows the current wall's cameras.
    void OnShow();
    void OnWall(int wall);
    // The current wall's ticked slots go into the lists, the others out of them.
    void OnApply();
    void OnMode();
    void ClearBox(int slot);
    // Shows the camera of the key in the slot's box, ticked; false (box cleared) when the camera
    // tree has no camera of that key.
    bool ShowCamera(int slot, const QString& key);

    std::unique_ptr<Ui::CPCAudioMngDlg> m_ui;
    QCheckBox* m_boxes[kSlots] = {};
    QString strKeys[kWalls][kSlots];
    int nCurrentWall = 0;
    int nDroppedCamera = 1;
};
