#pragma once
// One monitor of a monitor bank beside the wall (or one screen of the wall itself): the matrix
// output that feeds it, the input shown, its texts and its place in the view.

#include "app/FixedText.h"
#include "app/Rect.h"

struct tagMonitorProp {
    int nNumber = 0;             // monitor number, from 1
    int nMatrix = 0;             // associated matrix (kind key of the matrix manager)
    char16_t szLabel[32] = {};   // device-number text
    int nInput = 0;              // matrix input shown
    int nOutput = 0;             // matrix output that feeds the monitor
    char16_t szDescription[260] = {};
    int bHover = 0;              // set by the mouse handlers
    int bHighlight = 0;
    CRect rc;                    // view coordinates

    QString Label() const { return FixedText(szLabel); }
    void SetLabel(const QString& text) { SetFixedText(szLabel, text); }
    QString Description() const { return FixedText(szDescription); }
    void SetDescription(const QString& text) { SetFixedText(szDescription, text); }
};
