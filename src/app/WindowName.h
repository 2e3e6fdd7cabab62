#pragma once
// The operator's name for a window of the wall, as the wall draws it after the window's caption.

#include <QString>

struct tagWindowName {
    int nPanel = 0;   // 0..3
    int nWindow = 0;  // the window number
    QString strName;
};
