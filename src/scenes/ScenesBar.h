#pragma once
// The scene list of the navigation bar.
//
// So far it holds only what the frame's bars call; the scene list fills it in.

#include <QWidget>

class CScenesBar : public QWidget {
    Q_OBJECT
public:
    explicit CScenesBar(QWidget* parent = nullptr);

    // After a scene was called on the wall: calls the matrix layout of the same id when the
    // matrix module is switched on. Virtual: tests see the calls without matrix switchers.
    virtual void CallMatrixScene(int sceneId);
    // Selects and shows the row of the scene (clearFirst: the other rows unselected first). 1 when
    // the list shows it; 0 without a window.
    virtual int SelectScene(int sceneId, int clearFirst);
    // Fills the list again with the scenes of the group (after a connect).
    virtual void ReloadScenes(int group);
    // Fills the list again (after a connect to an SDI matrix). 0 without a window.
    virtual int RefillList(int);
};
