#pragma once
// The source tree of the processor-matrix cascade dialog: the same inputs as the navigation
// bar's tree, but nothing is dragged from it and it lists no modes beyond the quarters. A click
// tells the dialog which input and mode the operator picked.

#include "sources/SignalSourceTree.h"

class CContrlMatrixMapSetDlg;

class CSigalSourceBar2 : public CSignalSourceTree {
    Q_OBJECT
public:
    CSigalSourceBar2() = default;

    int IsDragSource() const override { return 0; }
    // The dialog told of each click; null tells none.
    void SetDialog(CContrlMatrixMapSetDlg* dialog) { m_pDialog = dialog; }

    // Channel (bits 8..15) and mode (bits 0..7) of the selected node: 1. The root, a group node
    // or no selection: 0, outputs untouched.
    int GetSelection(int* channel, int* mode) const { return GetSelectedChannelAndMode(channel, mode); }

    // The tree's click, then the dialog learns the pick: an input or mode with its matrix wiring
    // enables the binding, the root or a group disables it.
    void OnLButtonDown(QMouseEvent* event) override;

private:
    CContrlMatrixMapSetDlg* m_pDialog = nullptr;
};
