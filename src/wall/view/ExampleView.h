#pragma once
// The wall view: the panels of the current controller with their windows, where the operator
// opens, moves and closes windows and calls scenes.

#include <QString>
#include <QWidget>

class CMainFrame;

class CExampleView : public QWidget {
    Q_OBJECT
public:
    explicit CExampleView(QWidget* parent = nullptr);

    // Calls a stored scene on the panel and, with bRebuild, rebuilds the panel's windows from it.
    // 0 when the scene does not fit the wall, is missing or its call failed. frame may be null.
    virtual int CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, int panel, CMainFrame* frame);
    // Reads a scene file of an output-channel processor and applies it (on the processor too
    // with callOnDevice); nonzero on success.
    virtual int LoadSceneFile(const QString& path, int callOnDevice, int showErrors);
};
