// The matrix preview outlines of the first panel.
#include "wall/view/ExampleView.h"

void CExampleView::ReadMatrixPreview()
{
    // No preview layout is read yet: the first panel has no outlines.
}

void CExampleView::LayoutMatrixPreview()
{
}
