#include "wall/view/ExampleView.h"

CExampleView::CExampleView(QWidget* parent) : QWidget(parent)
{
}

int CExampleView::CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, int panel, CMainFrame* frame)
{
    // The view holds no stored scenes yet: every scene counts as missing.
    return 0;
}

int CExampleView::LoadSceneFile(const QString& path, int callOnDevice, int showErrors)
{
    return 0;
}
