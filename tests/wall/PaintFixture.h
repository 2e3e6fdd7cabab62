#pragma once
// A wall view painted offscreen: a 3 x 2 panel (two sub-cells per screen) laid out in a
// 1000 x 700 view, with a paint context filled per test. Probes read the back buffer at view
// points.

#include "ViewFixture.h"
#include "app/Colorref.h"
#include "cameras/JpegFrameCache.h"
#include "wall/view/WallBitmaps.h"

#include <QColor>
#include <QRegion>

#include <cstdlib>
#include <map>

namespace walltest {

// Screen names come from a table the test fills.
class PaintView : public RecordingView {
public:
    using RecordingView::RecordingView;
    std::map<int, QString> names;

    QString ScreenNameText(int, int screen) override
    {
        const auto it = names.find(screen);
        return it == names.end() ? QString() : it->second;
    }
};

class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.nProcessorType = 4;
        for (tagPanelConfig& cfg : context.panelConfig)
            cfg = PlainConfig();
        view.SetPaintContext(&paintContext);
        view.resize(1000, 700);
        view.show();
        QCoreApplication::processEvents();
    }

    void Start() { view.OnInitialUpdate(); }

    // Screen s (from 1) of panel 0 on the screen grid.
    CRect Cell(int s) const
    {
        const auto& grid = view.m_wall.geometry[0].gridScreens;
        const int c = (s - 1) % 3;
        const int r = (s - 1) / 3;
        return {grid.vecVert[c].x1, grid.vecHorz[r].y1, grid.vecVert[c + 1].x1, grid.vecHorz[r + 1].y1};
    }

    tagWallWindow& AddWindow(const CRect& rc, COLORREF fill = 0x00FF00, int nPos = -1)
    {
        tagWallWindow w;
        w.nPos = nPos >= 0 ? nPos : static_cast<int>(view.m_wall.windows[0].size());
        w.rcWindow = rc;
        w.clrFill = fill;
        w.clrCaption = 0xFF6464;
        w.UpdateCaptionRects();
        view.m_wall.windows[0].push_back(w);
        return view.m_wall.windows[0].back();
    }

    void Paint() { view.PaintWall(QRegion(view.viewport()->rect())); }

    QColor At(int x, int y) const
    {
        const CPoint scroll = view.GetScrollPosition();
        return view.BackBuffer().pixelColor(x - scroll.x, y - scroll.y);
    }

    // Pixels of the colour in a rectangle of view points.
    int CountColour(const CRect& rc, const QColor& colour) const
    {
        int count = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                count += At(x, y) == colour ? 1 : 0;
        return count;
    }

    static bool Near(const QColor& a, const QColor& b, int tolerance)
    {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    CWallViewContext context;
    CWallPaintContext paintContext;
    CJpegFrameCache frames;
    tagWallBitmaps bitmaps = tagWallBitmaps::Create();
    PaintView view{nullptr, &context};
};

inline const QColor kScreenGrey(180, 180, 180);
inline const QColor kBackgroundGrey(220, 220, 220);

}  // namespace walltest

// Readable colours in failure messages.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "RGB(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}
