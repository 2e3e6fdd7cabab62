#pragma once
// The dialogs of the audio-video synchronous map. The input dialog binds the map to an audio
// matrix or to the processor's audio cards and gives each video input (and each quarter picture
// of a four-picture input) its audio input and whether audio follows it; the output dialog,
// opened from it, gives each audio output its window (or, on a mixed matrix, video output).
// The bound device changes the map at once; the lists and the file change on OK.

#include "matrix/audio/ChannelMatrixOutputSynMap2.h"

#include <QDialog>

class CXListCtrl;
class QComboBox;
class QPushButton;

class CChannelAudioMatrixSynMap : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 544, IDC_LIST = 1990, IDC_DEVICE = 2100, IDC_MATRIX = 2101 };

    CChannelAudioMatrixSynMap(tagAVSyncDialogContext context, QWidget* parent = nullptr);

    CXListCtrl& List() const { return *m_list; }
    QComboBox* DeviceCombo() const { return m_comboDevice; }
    QComboBox* MatrixCombo() const { return m_comboMatrix; }
    QPushButton* OutputButton() const { return m_pOutputs; }

    void OnOK();
    // "设置输出通道映射": the output dialog in the mode the device combo shows.
    void OnOutputMap();

private:
    void OnDeviceChanged();
    void OnMatrixChanged();
    void InitColumns(bool bCardMode);
    void FillRows(bool bCardMode);
    int SelectedMatrixId() const;

    tagAVSyncDialogContext m_context;
    CXListCtrl* m_list = nullptr;
    QComboBox* m_comboDevice = nullptr;
    QComboBox* m_comboMatrix = nullptr;
    QPushButton* m_pOutputs = nullptr;
};
