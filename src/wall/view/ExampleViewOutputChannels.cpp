// The routing grid of output-channel processors and their scene files.
#include "wall/view/ExampleView.h"

#include "wall/view/LayoutMath.h"

#include <algorithm>

void CExampleView::LayoutOutputChannels(int)
{
    // The grid's lines come from the input list and the output names; until they are read the
    // grid stays empty.
    InvalidateView();
}

int CExampleView::GetGridBounds(CRect& rect) const
{
    const auto& rows = m_outputChannels.inputRows;
    const auto& columns = m_outputChannels.outputColumns;
    if (rows.empty() || columns.empty()) {
        rect = {};
        return 0;
    }
    using layoutmath::Trunc;
    const int x1 = Trunc(rows.front().x1);
    const int y1 = Trunc(columns.front().y1);
    const int x2 = Trunc(rows.back().x2);
    const int y2 = Trunc(columns.back().y2);
    rect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return 1;
}

int CExampleView::LoadSceneFile(const QString&, int, int)
{
    // The view holds no routing grid yet: no scene file applies.
    return 0;
}
