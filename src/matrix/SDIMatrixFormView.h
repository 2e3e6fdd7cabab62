#pragma once
// The SDI matrix view of the frame's client area: the matrix's inputs and outputs side by side.
//
// So far it holds only what the frame and the document call; the SDI matrix panels fill it in.

#include <QWidget>

class CSDIMatrixFormView : public QWidget {
    Q_OBJECT
public:
    explicit CSDIMatrixFormView(QWidget* parent = nullptr);

    // The row counts of the input and the output grid.
    void SetCounts(int nInputs, int nOutputs);
    int GetInputCount() const { return m_nInputs; }
    int GetOutputCount() const { return m_nOutputs; }
    // The output panel alone laid out again for that count, the outputs no input feeds marked
    // closed (after a scene call).
    void SetOutputCount(int nOutputs);
    // The output panel follows the routing again; both panels repaint.
    void RefreshOutputs();
    // A display option both panels keep.
    void SetPanelsOption(int bFlag);
    int GetPanelsOption() const { return m_bPanelsOption; }
    // The input cell selected in the input panel (0: none).
    void SelectInput(int nInput) { m_nSelectedInput = nInput; }
    int GetSelectedInput() const { return m_nSelectedInput; }

private:
    int m_nInputs = 0;
    int m_nOutputs = 0;
    int m_bPanelsOption = 0;
    int m_nSelectedInput = 0;
};

// The first selected input of the view's input panel: 1 with the input, the last input of the
// selection and its number of rows of eight; 0 when no input is selected.
int GetFirstSelectedSdiInput(const CSDIMatrixFormView& view, int* input, int* last, int* banks);
