// The matrix preview layout of the first panel: each screen divided into a diamond in its centre
// and four corner regions around it, with the sub-windows the controller's Matrix.ini puts in
// use. Nothing draws or hit-tests the polygons; they follow every zoom and relayout of the wall.
#include "wall/view/ExampleView.h"

#include "app/Log.h"
#include "app/PanelConfig.h"
#include "platform/Profile.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kPreviewSubWindows = 5;

// The five polygons of the record's screen on a wall of cols x rows equal screens, row by row;
// the two values each polygon carries stay as they are.
void LayoutPreviewScreen(tagScreenSubWin& record, int cols, int rows, const CRect& wall)
{
    const int r = (record.nScreen - 1) / cols;
    const int c = (record.nScreen - 1) % cols;
    const int width = wall.Width();
    const int height = wall.Height();
    const int left = wall.left + static_cast<int>(static_cast<double>(c) / cols * width);
    const int right = wall.left + static_cast<int>(static_cast<double>(c + 1) / cols * width);
    const int top = wall.top + static_cast<int>(static_cast<double>(r) / rows * height);
    const int bottom = wall.top + static_cast<int>(static_cast<double>(r + 1) / rows * height);
    const int cw = width / cols;
    const int ch = height / rows;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    const int qL = static_cast<int>(left + cw * 0.25);
    const int qR = static_cast<int>(left + cw * 0.75);
    const int qT = static_cast<int>(top + ch * 0.25);
    const int qB = static_cast<int>(bottom - ch * 0.25);

    const CPoint shapes[kPreviewSubWindows][5] = {
        {{qL, cy}, {cx, qB}, {qR, cy}, {cx, qT}, {qL, cy}},                // centre
        {{left, top}, {left, cy}, {qL, cy}, {cx, qT}, {cx, top}},          // top left
        {{cx, top}, {cx, qT}, {qR, cy}, {right, cy}, {right, top}},        // top right
        {{left, cy}, {left, bottom}, {cx, bottom}, {cx, qB}, {qL, cy}},    // bottom left
        {{cx, qB}, {cx, bottom}, {right, bottom}, {right, cy}, {qR, cy}},  // bottom right
    };
    record.vecQuads.resize(kPreviewSubWindows);
    for (int k = 0; k < kPreviewSubWindows; ++k) {
        tagSubWinQuad& quad = record.vecQuads[k];
        std::copy(std::begin(shapes[k]), std::end(shapes[k]), std::begin(quad.pt));
        quad.nShape = k;
        quad.nScreen = record.nScreen;
        quad.nState = 0;
    }
}

}  // namespace

void CExampleView::ReadMatrixPreview()
{
    m_vecPreviewScreens.clear();
    const tagPanelConfig cfg = m_context->PanelConfig(0);
    // A grid a damaged setting.ini gives has no screens to read: the preview stays empty.
    if (PanelGridScreens(cfg.nCols, cfg.nRows, "matrix preview: panel 1") == 0)
        return;
    const CRect wall = m_wall.geometry[0].rcWall;
    const platform::ProfileReader file(m_context->MatrixPreviewPath());
    for (int r = 0; r < cfg.nRows; ++r) {
        for (int c = 0; c < cfg.nCols; ++c) {
            tagScreenSubWin record;
            record.nScreen = r * cfg.nCols + c + 1;
            LayoutPreviewScreen(record, cfg.nCols, cfg.nRows, wall);
            const QString section = QStringLiteral("win%1").arg(record.nScreen);
            for (int k = 0; k < kPreviewSubWindows; ++k)
                record.bSubWin[k] = file.GetInt(section, QStringLiteral("subwin%1").arg(k), 0) != 0 ? 1 : 0;
            m_vecPreviewScreens.push_back(record);
        }
    }
}

void CExampleView::LayoutMatrixPreview()
{
    if (m_vecPreviewScreens.empty())
        return;
    const tagPanelConfig cfg = m_context->PanelConfig(0);
    // Another configuration may have left the first panel without columns or rows since the
    // read: the polygons keep their last place rather than be divided by nothing.
    if (cfg.nCols < 1 || cfg.nRows < 1) {
        if (!m_bPreviewGridLogged)
            WriteLog(GetLogDir(), 0, "matrix preview: panel 1 has %d columns and %d rows; its outlines stay as they were",
                     cfg.nCols, cfg.nRows);
        m_bPreviewGridLogged = 1;
        return;
    }
    m_bPreviewGridLogged = 0;
    const CRect wall = m_wall.geometry[0].rcWall;
    for (tagScreenSubWin& record : m_vecPreviewScreens)
        LayoutPreviewScreen(record, cfg.nCols, cfg.nRows, wall);
}
