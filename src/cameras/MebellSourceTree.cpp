#include "cameras/MebellSourceTree.h"

int CMebellSourceTree::BuildTree()
{
    // A tree that no page holds has no window to show anything in.
    if (!parentWidget())
        return 0;
    return 1;
}
