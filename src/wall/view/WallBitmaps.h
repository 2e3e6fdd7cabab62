#pragma once
// The small pictures of the wall's windows, drawn by the program at their fixed sizes: the
// caption-button strip (56 x 14: restore, maximise in unit, full screen, close), the pressed
// form of each button (14 x 14), the audio mark (14 x 14) and the lock (14 x 16).

#include <QImage>

struct tagWallBitmaps {
    QImage imgButtons;        // 56 x 14
    QImage imgRestoreDown;    // 14 x 14 each
    QImage imgMaxDown;
    QImage imgFullDown;
    QImage imgCloseDown;
    QImage imgAudioMark;      // 14 x 14
    QImage imgLock;           // 14 x 16

    // Every picture drawn.
    static tagWallBitmaps Create();
};
