// The last layers of the paint pass, probed pixel by pixel: the shadow around the screens, the
// monitor banks with the information box of the hovered monitor, and the marker the simulated
// matrix shows at the cursor while a window is carried.
#include "LayoutFixture.h"
#include "PaintFixture.h"

#include "wall/view/GdiPaint.h"
#include "wall/view/WallLabelContext.h"
#include "wall/view/WallLabels.h"

#include <QPainter>
#include <QPicture>

#include <functional>

using namespace walltest;

namespace {

QColor Grey(int g)
{
    return QColor(g, g, g);
}

const QColor kSurroundBlack(0, 0, 0);
const QColor kMonitorGrey(200, 200, 200);
const QColor kMonitorHighlight(205, 151, 205);
const QColor kTipFill(236, 244, 244);

class SurroundingsFixture : public PaintFixture {
protected:
    // The mouse cursor at a view point, wherever the view is scrolled when it is asked.
    void CursorAt(const CPoint& pt)
    {
        view.SetCursorSource([this, pt] {
            const CPoint scroll = view.GetScrollPosition();
            return view.viewport()->mapToGlobal(QPoint(pt.x - scroll.x, pt.y - scroll.y));
        });
    }

    // The shadow's rectangle around the screen area: l, t, r, b.
    CRect ShadowRect() const
    {
        const CRect area = view.ScreenArea(0);
        return {area.left - 4, area.top - 4, area.right + 1, area.bottom + 1};
    }

    bool OnViewport(const CPoint& pt) const
    {
        const CPoint scroll = view.GetScrollPosition();
        return view.BackBuffer().rect().contains(pt.x - scroll.x, pt.y - scroll.y);
    }
};

using wallShadow = SurroundingsFixture;
using dropMarker = SurroundingsFixture;

// Probes of the shadow around a rectangle (l, t, r, b) over the plain background.
struct ShadowProbe {
    const char* what;
    std::function<CPoint(const CRect&)> at;
    int grey;
};

const ShadowProbe kShadowProbes[] = {
    {"right edge, innermost line", [](const CRect& s) { return CPoint{s.right, (s.top + s.bottom) / 2}; }, 100},
    {"right edge, third line", [](const CRect& s) { return CPoint{s.right + 2, (s.top + s.bottom) / 2}; }, 145},
    {"bottom edge, innermost line", [](const CRect& s) { return CPoint{(s.left + s.right) / 2, s.bottom}; }, 100},
    {"bottom edge, fourth line", [](const CRect& s) { return CPoint{(s.left + s.right) / 2, s.bottom + 3}; }, 165},
    {"top edge, innermost line", [](const CRect& s) { return CPoint{s.left + 14, s.top + 3}; }, 110},
    {"top edge, next line out", [](const CRect& s) { return CPoint{s.left + 14, s.top + 2}; }, 140},
    {"left edge, innermost line", [](const CRect& s) { return CPoint{s.left + 3, (s.top + s.bottom) / 2}; }, 110},
    {"left edge, second line out", [](const CRect& s) { return CPoint{s.left, (s.top + s.bottom) / 2}; }, 190},
    // Corners: the background (220) darkened, or the line beneath.
    {"bottom-right corner, off the lines", [](const CRect& s) { return CPoint{s.right + 3, s.bottom + 4}; }, 215},
    {"bottom-right corner over both lines", [](const CRect& s) { return CPoint{s.right, s.bottom}; }, 100 * 170 / 255},
    {"top-left corner", [](const CRect& s) { return CPoint{s.left + 3, s.top + 3}; }, 220 * 170 / 255},
    {"top-right corner", [](const CRect& s) { return CPoint{s.right + 1, s.top + 3}; }, 220 * 180 / 255},
    {"bottom-left corner", [](const CRect& s) { return CPoint{s.left + 4, s.bottom + 2}; }, 220 * 190 / 255},
    // The right edge's innermost line reaches one pixel further down than the others.
    {"below the right edge's second line", [](const CRect& s) { return CPoint{s.right + 1, s.bottom}; }, 220 * 180 / 255},
};

void ExpectShadow(const std::function<QColor(int, int)>& at, const CRect& s,
                  const std::function<bool(const CPoint&)>& shown)
{
    for (const ShadowProbe& probe : kShadowProbes) {
        const CPoint pt = probe.at(s);
        if (!shown(pt))
            continue;
        EXPECT_EQ(at(pt.x, pt.y), Grey(probe.grey)) << probe.what << " at " << pt.x << ", " << pt.y;
    }
}

TEST_F(wallShadow, LinesAndCornersAroundTheScreenArea)
{
    Start();
    Paint();
    const CRect s = ShadowRect();
    // The screen area is the screen grid's extent.
    const auto& grid = view.m_wall.geometry[0].gridScreens;
    EXPECT_EQ(view.ScreenArea(0), (CRect{grid.vecVert.front().x1, grid.vecVert.front().y1, grid.vecVert.back().x2,
                                         grid.vecVert.back().y2}));
    ExpectShadow([this](int x, int y) { return At(x, y); }, s, [](const CPoint&) { return true; });
    // Beyond the lines the background stays.
    EXPECT_EQ(At(s.right + 7, (s.top + s.bottom) / 2), kBackgroundGrey);
    EXPECT_EQ(At((s.left + s.right) / 2, s.bottom + 7), kBackgroundGrey);
    EXPECT_EQ(At((s.left + s.right) / 2, s.top - 2), kBackgroundGrey);
}

TEST_F(wallShadow, AScrolledViewShowsItAtTheScrolledPlace)
{
    Start();
    for (int k = 0; k < 3; ++k)
        view.OnMouseWheel(120);
    const CRect s = ShadowRect();
    // The bottom-right corner into the window.
    view.ScrollToPosition({std::max(0, s.right - 600), std::max(0, s.bottom - 400)});
    Paint();
    const CPoint scroll = view.GetScrollPosition();
    ASSERT_GT(scroll.x + scroll.y, 0) << "the view does not scroll";
    ASSERT_TRUE(OnViewport({s.right + 6, s.bottom + 6}));
    int probed = 0;
    ExpectShadow([this](int x, int y) { return At(x, y); }, s, [&](const CPoint& pt) {
        probed += OnViewport(pt) ? 1 : 0;
        return OnViewport(pt);
    });
    EXPECT_GE(probed, 4);
}

TEST_F(wallShadow, APartialPassDarkensOnlyWhatItRepaints)
{
    Start();
    Paint();
    const CRect s = ShadowRect();
    const CPoint corner{s.right + 3, s.bottom + 4};
    ASSERT_EQ(At(corner.x, corner.y), Grey(215));
    // A pass over the wall's middle only: the corner keeps its pixel instead of being darkened
    // once more.
    const CPoint scroll = view.GetScrollPosition();
    view.PaintWall(QRegion((s.left + s.right) / 2 - scroll.x, (s.top + s.bottom) / 2 - scroll.y, 20, 20));
    EXPECT_EQ(At(corner.x, corner.y), Grey(215));
    // A pass over the corner alone gives it again.
    view.PaintWall(QRegion(corner.x - 5 - scroll.x, corner.y - 5 - scroll.y, 10, 10));
    EXPECT_EQ(At(corner.x, corner.y), Grey(215));
}

TEST_F(wallShadow, APanelWithoutScreenLinesHasItAroundTheWall)
{
    Start();
    view.m_wall.geometry[0].gridScreens.Clear();
    view.m_wall.geometry[0].gridPlacement.Clear();
    Paint();
    const CRect wall = view.m_wall.geometry[0].rcWall;
    EXPECT_EQ(view.ScreenArea(0), wall);
    const CRect s{wall.left - 4, wall.top - 4, wall.right + 1, wall.bottom + 1};
    ExpectShadow([this](int x, int y) { return At(x, y); }, s, [](const CPoint&) { return true; });
}

TEST_F(wallShadow, DarkeningLeavesPixelsOffTheImageAndOutsideTheClip)
{
    // A painter on a small image, translated as a scrolled pass is, and clipped to its left half.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Grey(220));
    {
        QPainter dc(&image);
        dc.setClipRect(0, 0, 20, 40);
        dc.translate(-100, -100);
        CPixelDarkener darken(dc);
        darken.Darken(105, 110, 170);  // inside
        darken.Darken(125, 110, 170);  // right of the clip
        darken.Darken(95, 110, 170);   // left of the image
        darken.Darken(105, 145, 170);  // below the image
    }
    EXPECT_EQ(image.pixelColor(5, 10), Grey(146));
    EXPECT_EQ(image.pixelColor(25, 10), Grey(220));
    // A painter on something other than an image changes nothing and does not fail.
    QPicture picture;
    QPainter dc(&picture);
    CPixelDarkener none(dc);
    none.Darken(1, 1, 100);
}

// ---- Monitor banks ---------------------------------------------------------------------------

class BankFixture : public SurroundingsFixture {
protected:
    void SetUp() override
    {
        SurroundingsFixture::SetUp();
        // A left bank of 1 x 2 monitors and a right one of 2 x 3.
        AddBanks(context.panelConfig[0], 1, 2, 2, 3);
        labels.strings[CWallLabels::kIdNumber] = QStringLiteral("序号");
        view.SetLabelContext(&labels);
        Start();
    }

    tagMonitorProp& Left(int k) { return view.m_wall.bank1[0].monitors.at(k); }
    tagMonitorProp& Right(int k) { return view.m_wall.bank2[0].monitors.at(k); }

    // A pixel of the monitor's body clear of its text.
    QColor Body(const tagMonitorProp& m) const { return At(m.rc.left + 2, m.rc.bottom - 3); }

    // Pixels darker than the monitor's greys in a rectangle: its text.
    int Ink(const CRect& rc) const
    {
        int count = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                count += At(x, y).lightness() < 120 ? 1 : 0;
        return count;
    }

    // A point whose information box (and its shadow) lies on plain background.
    CPoint PlainSpotForBox()
    {
        Paint();
        const QImage& image = view.BackBuffer();
        const CPoint scroll = view.GetScrollPosition();
        for (int y = 0; y + 120 < image.height(); y += 10) {
            for (int x = 0; x + 160 < image.width(); x += 10) {
                bool plain = true;
                for (int yy = y + 15; plain && yy < y + 120; yy += 3)
                    for (int xx = x - 2; plain && xx < x + 160; xx += 3)
                        plain = xx >= 0 && image.pixelColor(xx, yy) == kBackgroundGrey;
                if (plain)
                    return {x + scroll.x, y + scroll.y};
            }
        }
        ADD_FAILURE() << "no plain background for the box";
        return {};
    }

    CWallLabelContext labels;
};

using monitorBanksPaint = BankFixture;

TEST_F(monitorBanksPaint, HighlightedAndPlainFillsWithTheLabelInside)
{
    ASSERT_EQ(view.m_wall.bank1[0].monitors.size(), 2u);
    ASSERT_EQ(view.m_wall.bank2[0].monitors.size(), 6u);
    Left(1).bHighlight = 1;
    Right(4).bHighlight = 1;
    Paint();
    EXPECT_EQ(Body(Left(0)), kMonitorGrey);
    EXPECT_EQ(Body(Left(1)), kMonitorHighlight);
    EXPECT_EQ(Body(Right(0)), kMonitorGrey);
    EXPECT_EQ(Body(Right(4)), kMonitorHighlight);
    // A black outline round each.
    const tagMonitorProp& m = Right(3);
    EXPECT_EQ(At(m.rc.left, (m.rc.top + m.rc.bottom) / 2), kSurroundBlack);
    EXPECT_EQ(At(m.rc.right - 1, (m.rc.top + m.rc.bottom) / 2), kSurroundBlack);
    EXPECT_EQ(At((m.rc.left + m.rc.right) / 2, m.rc.bottom - 1), kSurroundBlack);
    // The device number sits in the middle third of the upper half, within the monitor.
    const CRect inner{m.rc.left + 1, m.rc.top + 1, m.rc.right - 1, m.rc.bottom - 1};
    const int ink = Ink(inner);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(Ink({inner.left, inner.top, inner.left + inner.Width() / 5, inner.bottom}), 0) << "not centred";
}

TEST_F(monitorBanksPaint, AMonitorWithoutALabelIsItsRectangleOnly)
{
    Right(2).SetLabel(QString());
    Paint();
    const tagMonitorProp& m = Right(2);
    EXPECT_EQ(Ink({m.rc.left + 1, m.rc.top + 1, m.rc.right - 1, m.rc.bottom - 1}), 0);
    EXPECT_EQ(Body(m), kMonitorGrey);
}

TEST_F(monitorBanksPaint, BanksSwitchedOffDrawNoMonitorAndNoBox)
{
    const CPoint spot = PlainSpotForBox();
    const CRect left = view.m_wall.bank1[0].rcBank;
    const CRect right = view.m_wall.bank2[0].rcBank;
    Left(0).bHover = 1;
    Right(0).bHover = 1;
    CursorAt(spot);
    context.panelConfig[0].bBank1 = 0;
    context.panelConfig[0].bBank2 = 0;
    Paint();
    EXPECT_EQ(CountColour(left, kMonitorGrey), 0);
    EXPECT_EQ(CountColour(right, kMonitorGrey), 0);
    EXPECT_EQ(At(spot.x + 1, spot.y + 60), kBackgroundGrey);
    EXPECT_EQ(At(spot.x + 150, spot.y + 60), kBackgroundGrey);
    // Either bank alone draws only its own.
    context.panelConfig[0].bBank2 = 1;
    Left(0).bHover = 0;
    Paint();
    EXPECT_EQ(CountColour(left, kMonitorGrey), 0);
    EXPECT_GT(CountColour(right, kMonitorGrey), 0);
    EXPECT_EQ(At(spot.x + 1, spot.y + 60), kTipFill);
}

TEST_F(monitorBanksPaint, TheHoveredMonitorsBoxBelowTheCursorWithItsShadowAndLines)
{
    const CPoint c = PlainSpotForBox();
    CursorAt(c);
    Left(1).bHover = 1;
    Left(1).SetDescription(QStringLiteral("A description far longer than the box is wide, cut at its edge"));
    Paint();
    EXPECT_EQ(At(c.x + 1, c.y + 60), kTipFill);
    EXPECT_EQ(At(c.x, c.y + 60), kSurroundBlack);
    EXPECT_EQ(At(c.x + 60, c.y + 20), kSurroundBlack);
    EXPECT_EQ(At(c.x + 60, c.y + 19), kBackgroundGrey);
    // The shadow right of the box and below it, over the background, and its corner.
    EXPECT_EQ(At(c.x + 150, c.y + 60), Grey(220 * 140 / 255));
    EXPECT_EQ(At(c.x + 153, c.y + 60), Grey(220 * 240 / 255));
    EXPECT_EQ(At(c.x + 154, c.y + 60), kBackgroundGrey);
    EXPECT_EQ(At(c.x + 150, c.y + 21), kBackgroundGrey);
    EXPECT_EQ(At(c.x + 150, c.y + 22), Grey(220 * 140 / 255));
    EXPECT_EQ(At(c.x + 60, c.y + 110), Grey(220 * 140 / 255));
    EXPECT_EQ(At(c.x + 60, c.y + 112), Grey(220 * 212 / 255));
    EXPECT_EQ(At(c.x + 1, c.y + 110), kBackgroundGrey);
    EXPECT_EQ(At(c.x + 2, c.y + 110), Grey(220 * 140 / 255));
    EXPECT_EQ(At(c.x + 150, c.y + 110), Grey(220 * 170 / 255));
    EXPECT_EQ(At(c.x + 153, c.y + 113), kBackgroundGrey);
    // Five lines of text inside the box; the long one ends at its edge.
    for (int top : {3, 20, 37, 54, 70})
        EXPECT_GT(Ink({c.x + 3, c.y + 20 + top, c.x + 149, c.y + 20 + top + 15}), 0) << "line at " << top;
    EXPECT_EQ(Ink({c.x + 150, c.y + 20, c.x + 160, c.y + 110}), 0);
}

// ---- Drop marker -----------------------------------------------------------------------------

TEST_F(dropMarker, OnlyWhileAWindowIsCarriedOnTheSimulatedMatrix)
{
    struct Case {
        const char* what;
        int type;
        WallCursor cursor;
        bool window;
        bool lines;
        bool drawn;
    };
    const Case cases[] = {
        {"carried", 2, kCursorMove, true, true, true},
        {"no window on the panel", 2, kCursorMove, false, true, false},
        {"the arrow shown", 2, kCursorArrow, true, true, false},
        {"a processor of type 4", 4, kCursorMove, true, true, false},
        {"no screen lines", 2, kCursorMove, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.nProcessorType = c.type;
        view.m_wall.windows[0].clear();
        Start();
        const CRect cell = Cell(5);
        if (c.window)
            AddWindow(Cell(1));
        const auto& grid = view.m_wall.geometry[0].gridScreens;
        const int w = grid.vecVert[1].x1 - grid.vecVert[0].x1;
        const int h = grid.vecHorz[1].y1 - grid.vecHorz[0].y1;
        // Clear of the cell's sub-cell lines and of its number.
        const CPoint p{cell.left + w / 4 + 3, cell.top + h / 4 + 5};
        CursorAt(p);
        view.SetWallCursor(c.cursor);
        if (!c.lines) {
            view.m_wall.geometry[0].gridScreens.Clear();
            view.m_wall.geometry[0].gridPlacement.Clear();
        }
        Paint();
        const QColor edge = At(p.x - w / 8, p.y);
        EXPECT_EQ(edge == kSurroundBlack, c.drawn) << edge.red();
        if (c.drawn) {
            EXPECT_EQ(At(p.x + w / 8 - 1, p.y), kSurroundBlack);
            EXPECT_EQ(At(p.x, p.y - h / 8), kSurroundBlack);
            EXPECT_EQ(At(p.x, p.y + h / 8 - 1), kSurroundBlack);
            EXPECT_NE(At(p.x + w / 8, p.y), kSurroundBlack);
            // Hollow.
            EXPECT_NE(At(p.x - w / 8 + 2, p.y), kSurroundBlack);
        }
    }
}

}  // namespace
