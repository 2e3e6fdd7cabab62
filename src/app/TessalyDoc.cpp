/*
 * Remembers the shown view's index; repeating the current index changes nothing.
 */
#include "app/TessalyDoc.h"

CBCGPTessalyDoc::CBCGPTessalyDoc(QObject* parent) : QObject(parent)
{
}

void CBCGPTessalyDoc::SwitchView(int index)
{
    if (index == m_nCurView)
        return;
    m_nCurView = index;
}
