#pragma once
// The output dialog of the audio-video synchronous map: each audio output of the bound matrix, or
// of each audio card among the inputs, and the window (processor types 2 and 4) or video output
// (type 5) it belongs to. OK renumbers the records 1, 2, 3 ... in row order and saves them.

#include "app/DeviceRecords.h"

#include <QDialog>

#include <functional>
#include <vector>

class CAudioVideoSyncMap;
class CChannelMatrixOutputSynMap2;
class CMatrixManager;
class CXListCtrl;

// What both dialogs work on, filled by the opening command.
struct tagAVSyncDialogContext {
    CAudioVideoSyncMap* pMap = nullptr;
    CMatrixManager* pMatrices = nullptr;
    int nProcessorType = 0;
    int nController = 0;
    // Processor types 2 and 4: the current controller's inputs.
    std::vector<tagSourceRecord> vecSources;
    // Processor type 5: the first number of each record of the processor's logical-output map.
    std::vector<int> vecMixOutputs;
    // The output count of an audio card whose channel map could be read; 0 when it could not.
    std::function<int(int card)> cardOutputCount;
    // Runs the output dialog (tests answer it); null runs it modally.
    std::function<int(CChannelMatrixOutputSynMap2& dialog)> runOutputDialog;
};

// Told where OK was pressed, the dialog left open, when the map's file holds a document of
// another root: the file is kept as it is and the map takes nothing.
QString AVSyncMapRefusalText();

class CChannelMatrixOutputSynMap2 : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 1401, IDC_LIST = 1991 };

    CChannelMatrixOutputSynMap2(const tagAVSyncDialogContext& context, QWidget* parent = nullptr);

    // 1 audio matrix, 0 audio cards; set before the dialog runs.
    int nMode = 0;

    CXListCtrl& List() const { return *m_list; }
    // Columns and rows from the map's output table (done when the dialog shows).
    void OnInitDialog();
    // "重置": rows with default numbers.
    void OnReset();
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddRow(const QString& label, int itemData, int windId);
    // The audio cards among the inputs whose map can be read, with their output counts.
    std::vector<std::pair<int, int>> ReadableCards() const;

    const tagAVSyncDialogContext& m_context;
    CXListCtrl* m_list = nullptr;
    bool m_bInitialised = false;
};
