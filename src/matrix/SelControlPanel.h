#pragma once
// The chooser of the upper platform's processor the client works on.

#include "cameras/CameraTreeIndex.h"

#include <QDialog>

class QComboBox;

class CSelControlPanel : public QDialog {
    Q_OBJECT
public:
    explicit CSelControlPanel(QWidget* parent = nullptr);

    // The processor record: preset by the caller (the current processor), replaced by the
    // chosen one on OK.
    tagClientDevice m_Device;

    // Lists the platform's processors in the platform's order (item data: position + 1) and
    // selects the one named as the preset. exec() runs it first.
    void OnInitDialog();
    int exec() override;
    // OK: the processor of the selected entry becomes m_Device, and its position (-1 when no
    // entry is selected, which keeps the preset) is stored as [TOPPLANT] RedaduzuControlIID.
    void accept() override;

    QComboBox* ProcessorBox() const { return m_pProcessors; }

private:
    QComboBox* m_pProcessors;
};
