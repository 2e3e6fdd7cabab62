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
};
