#include "scenes/ScenesBar.h"

#include "app/ModuleConfig.h"

CScenesBar::CScenesBar(QWidget* parent) : QWidget(parent)
{
}

void CScenesBar::CallMatrixScene(int)
{
    if (!CModuleConfig::GetInstance().GetMatrixControl())
        return;
    // The matrix layouts of scenes are loaded and switched by the scene list once it exists.
}

void CScenesBar::ReloadScenes(int)
{
    // The scene list holds no rows yet.
}

int CScenesBar::RefillList(int)
{
    return 0;
}

int CScenesBar::SelectScene(int, int)
{
    // The list has no rows to select yet.
    return 0;
}
