// Scenes called on the wall.
#include "wall/view/ExampleView.h"

int CExampleView::CallSceneAndRebuild(int, int, int, int, CMainFrame*)
{
    // The view holds no stored scenes yet: every scene counts as missing.
    return 0;
}
