#pragma once
// "选择处理器": the chooser of the upper platform's processor the client works on.

#include "app/CameraTreeIndex.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace Ui {
class CSelControlPanel;
}

class CSelControlPanel : public QDialog {
    Q_OBJECT
public:
    explicit CSelControlPanel(QWidget* parent = nullptr);
    ~CSelControlPanel() override;

    // The processor record: preset by the caller (the current processor), replaced by the
    // chosen one on OK.
    tagClientDevice m_Device;

    // Lists the platform's processors in the platform's order (item data: position + 1) and
    // selects the one named as the preset. exec() runs it first.
    void OnInitDialog();
    int exec() override;
    // OK: the processor of the selected entry becomes m_Device, and its position is stored as
    // [TOPPLANT] RedaduzuControlIID. OK can only be pressed with an entry selected: without one
    // nothing is chosen and nothing is stored.
    void accept() override;

    QComboBox* ProcessorBox() const;
    QPushButton* OkButton() const;

private:
    std::unique_ptr<Ui::CSelControlPanel> m_ui;
};
