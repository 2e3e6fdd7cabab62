// A pass fills the screen ground and each window body only where no opaque window drawn after it
// lies. What it shows is, byte for byte, what painting every layer whole, one over the other,
// shows: over a whole repaint and over part of the view, for every window pass of the wall.
#include "PaintFixture.h"

#include <QImage>
#include <QRegion>

#include <functional>

namespace coveredpainttest {

using namespace walltest;

class coveredPaint : public PaintFixture {
protected:
    // The layout `lay` painted over `exposed` (the whole view when empty), painting every layer
    // whole or not; a part is painted over the same picture of the wall without windows.
    QImage PaintedWith(const std::function<void()>& lay, const QRect& exposed, int wholeLayers)
    {
        view.m_wall.windows[0].clear();
        view.m_bPaintWholeLayers = 1;
        Paint();
        lay();
        view.m_bPaintWholeLayers = wholeLayers;
        view.PaintWall(exposed.isEmpty() ? QRegion(view.viewport()->rect()) : QRegion(exposed));
        view.m_bPaintWholeLayers = 0;
        return view.BackBuffer().copy();
    }

    // A window over the given screens' cells (from 1), moved in by `inset` pixels on each side.
    tagWallWindow& Over(int first, int last, int inset, COLORREF fill)
    {
        const CRect a = Cell(first);
        const CRect b = Cell(last);
        return AddWindow({a.left + inset, a.top + inset, b.right - inset, b.bottom - inset}, fill);
    }
};

TEST_F(coveredPaint, ShowsWhatPaintingEveryLayerWholeShows)
{
    struct Case {
        const char* name;
        int type;
        int mode;
        std::function<void()> lay;
        QRect exposed;  // view pixels; empty for all
    };
    const auto overlapping = [this] {
        Over(1, 5, 10, 0x3366CC);
        Over(2, 2, 30, 0x22AA44);
        AddWindow({Cell(2).left + 50, Cell(2).top + 60, Cell(2).left + 90, Cell(2).top + 90}, 0x808000);
        Over(2, 6, 25, 0x4040FF).bSelected = 1;
        Over(4, 4, 5, 0xA0A0A0);
    };
    const auto locked = [this] {
        Over(1, 1, 10, 0x3366CC).bLocked = 1;
        Over(1, 2, 40, 0x22AA44);
        Over(2, 5, 30, 0x4040FF).bLocked = 1;
        Over(4, 5, 60, 0x808000).bLocked = 1;
        Over(5, 5, 20, 0xCC3366);
    };
    const Case cases[] = {
        {"overlapping windows, one hidden whole", 4, 0, overlapping, {}},
        {"locked windows over and under plain ones", 4, 0, locked, {}},
        {"windows across screen borders and past the screen area", 2, 0,
         [this] {
             Over(1, 5, -40, 0x3366CC);
             const CRect last = Cell(6);
             AddWindow({last.left + 30, last.top + 30, last.right + 60, last.bottom + 50}, 0x22AA44);
         },
         {}},
        {"windows lower than their caption, empty and inverted ones", 4, 0,
         [this] {
             Over(1, 2, 20, 0x3366CC);
             const CRect c = Cell(1);
             AddWindow({c.left + 40, c.top + 40, c.left + 90, c.top + 48}, 0x22AA44);
             AddWindow({c.left + 60, c.top + 30, c.left + 61, c.top + 31}, 0x4040FF);
             AddWindow({c.left + 100, c.top + 30, c.left + 100, c.top + 90}, 0x808000);
             AddWindow({c.left + 150, c.top + 90, c.left + 120, c.top + 30}, 0xCC3366);
         },
         {}},
        {"quarter windows, plain and locked, and a card", 4, 0,
         [this] {
             paintContext.sources = {{3, 6, 1}, {4, 14, 4}};
             paintContext.splitCounts = {{4, 4}};
             Over(1, 4, 15, 0x3366CC).nSource = 3;
             Over(2, 5, 35, 0x22AA44).nSource = 4;
             tagWallWindow& quarter = Over(4, 6, 45, 0x4040FF);
             quarter.nSource = 3;
             quarter.bLocked = 1;
         },
         {}},
        {"mixed-matrix windows", 5, 0, overlapping, {}},
        {"windows of a matrix panel showing its outputs", 4, 2,
         [this] {
             Over(1, 5, 10, 0x3366CC);
             tagWallWindow& quarter = Over(2, 3, 30, 0x22AA44);
             quarter.nKind = 6;
             quarter.bLocked = 1;
             Over(2, 6, 50, 0x4040FF).bLocked = 1;
         },
         {}},
        {"the configured back colour and screen names", 4, 0,
         [this] {
             paintContext.settings.SetWindowBackColor(0x0000FF);
             paintContext.settings.SetWindowBackColorEnable(1);
             paintContext.bShowScreenNames[0] = 1;
             view.names = {{1, QStringLiteral("North")}, {5, QStringLiteral("Centre")}};
             Over(1, 4, 12, 0x3366CC);
             Over(4, 5, 30, 0x22AA44);
         },
         {}},
        {"part of the view over overlapping windows", 4, 0, overlapping, {120, 90, 333, 241}},
        {"part of the view over locked windows", 4, 0, locked, {200, 150, 301, 401}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.nProcessorType = c.type;
        context.panelMode[0] = c.mode;
        paintContext.bMatrixControl = c.mode == 2;
        const QImage whole = PaintedWith(c.lay, c.exposed, 1);
        const QImage covered = PaintedWith(c.lay, c.exposed, 0);
        EXPECT_TRUE(covered == whole);
        paintContext.sources.clear();
        paintContext.splitCounts.clear();
        paintContext.settings.SetWindowBackColorEnable(0);
        paintContext.bShowScreenNames[0] = 0;
        view.names.clear();
    }
}

}  // namespace coveredpainttest
