#pragma once
// The main frame's wall view: a CExampleView given the program's contexts, which answer from the
// frame of the moment and the program's stores. The document makes it; so do tests that want the
// program's answers.

#include "wall/view/ExampleView.h"

class CFrameWallView : public CExampleView {
    Q_OBJECT
public:
    // With a context the view reads its panels through it, otherwise through the frame's.
    explicit CFrameWallView(QWidget* parent = nullptr, IWallViewContext* context = nullptr);
};
