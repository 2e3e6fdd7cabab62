// Painting the screen layer: the numbered screen cells, the grids, the screens of a
// display-panel wall, the rubber band of a screen selection and the screen names.
#include "PaintFixture.h"
#include "wall/view/GdiPaint.h"

#include <QImage>
#include <QPainter>

using namespace walltest;

namespace {

using screens = PaintFixture;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

TEST_F(screens, CellsAreNumberedRowByRow)
{
    Start();
    Paint();
    const auto& cells = view.m_wall.screenCells;
    ASSERT_EQ(cells.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(cells[n - 1].nNumber, n);
        EXPECT_EQ(cells[n - 1].rc, Cell(n)) << n;
    }
    // Cell 2 is right of cell 1, cell 4 below it.
    EXPECT_EQ(cells[1].rc.left, cells[0].rc.right);
    EXPECT_EQ(cells[3].rc.top, cells[0].rc.bottom);
}

TEST_F(screens, PanelWithoutScreenLinesHasNoCells)
{
    Start();
    Paint();
    view.m_wall.geometry[0].gridScreens.Clear();
    view.m_wall.geometry[0].gridPlacement.Clear();
    Paint();
    EXPECT_TRUE(view.m_wall.screenCells.empty());
    const CRect wall = view.m_wall.geometry[0].rcWall;
    EXPECT_EQ(At(wall.left, wall.top), kScreenGrey);
    EXPECT_EQ(At(wall.right - 1, wall.bottom - 1), kScreenGrey);
    EXPECT_EQ(At(wall.right, wall.bottom - 1), kBackgroundGrey);
}

TEST_F(screens, SubCellLinesOnlyWhereWindowsArePlacedOnThem)
{
    struct Case {
        int mode;
        int logSub;
        bool dotted;
    };
    for (const Case c : {Case{0, 2, true}, Case{4, 2, true}, Case{2, 2, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " sub " << c.logSub);
        context.panelMode[0] = c.mode;
        Start();
        // A sub-cell count below 1 in a stored configuration counts as one sub-cell per screen.
        context.panelConfig[0].nLogSub = c.logSub;
        Paint();
        const CRect cell = Cell(1);
        const int x = (cell.left + cell.right) / 2;
        const auto& vert = view.m_wall.geometry[0].gridPlacement.vecVert;
        ASSERT_GE(vert.size(), 2u);
        const CRect column{vert[1].x1, cell.top + 2, vert[1].x1 + 1, cell.top + (cell.bottom - cell.top) / 2 - 2};
        EXPECT_NEAR(vert[1].x1, x, 1);
        EXPECT_EQ(CountColour(column, kBlack) > 0, c.dotted);
        EXPECT_EQ(CountColour(column, kWhite) > 0, c.dotted);
        // Screen lines are solid in every mode.
        const CRect screenLine{cell.right, cell.top + 2, cell.right + 1, cell.bottom - 2};
        EXPECT_EQ(CountColour(screenLine, kBlack), screenLine.Height());
        context.panelConfig[0].nLogSub = 2;
    }
}

// Dotted lines are copied from strips drawn once per length: wherever they go, however they are
// clipped or moved, and in either direction they set the pixels the dotted pen sets.
TEST_F(screens, DottedLinesSetThePixelsOfTheDottedPen)
{
    Start();
    struct Case {
        CPoint from, to;
        QRect clip;  // empty: none
        int shift;   // the painter moved by this much on both axes
    };
    const Case cases[] = {
        {{10, 10}, {10, 90}, {}, 0},       {{12, 20}, {150, 20}, {}, 0},     {{13, 11}, {13, 96}, {}, 0},
        {{40, 100}, {40, 15}, {}, 0},      {{150, 33}, {20, 33}, {}, 0},     {{30, 7}, {30, 60}, {0, 20, 200, 17}, 0},
        {{5, 50}, {190, 50}, {33, 0, 41, 120}, 3}, {{20, 20}, {20, 21}, {}, -2}, {{0, 0}, {0, 119}, {}, 0},
        {{60, 60}, {199, 60}, {}, 0},      {{70, 5}, {70, 110}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        QImage copied(200, 120, QImage::Format_RGB32);
        copied.fill(QColor(90, 140, 30));
        QImage drawn = copied;
        for (int pass = 0; pass < 2; ++pass) {  // the second pass finds the strip made by the first
            QPainter dc(&copied);
            if (!c.clip.isEmpty())
                dc.setClipRect(c.clip);
            dc.translate(c.shift, c.shift);
            view.DrawGridLine(dc, c.from, c.to, 0, 1);
        }
        {
            QPainter dc(&drawn);
            if (!c.clip.isEmpty())
                dc.setClipRect(c.clip);
            dc.translate(c.shift, c.shift);
            dc.setBackgroundMode(Qt::OpaqueMode);
            dc.setBackground(kWhite);
            dc.setPen(QPen(kBlack, 1, Qt::DotLine, Qt::FlatCap));
            GdiLine(dc, c.from, c.to);
        }
        EXPECT_TRUE(copied == drawn);
    }
}

TEST_F(screens, DisplayPanelScreenColours)
{
    struct Case {
        const char* name;
        int input;
        int power;
        bool selected;
        QColor fill;
    };
    const Case cases[] = {
        {"HDMI on", 4, 1, false, QColor(211, 235, 72)},
        {"BNC on", 0, 1, false, QColor(190, 234, 87)},
        {"last code", 21, 1, false, QColor(211, 235, 72)},
        {"switched off", 4, 0, false, kScreenGrey},
        {"power neither on nor off", 4, 2, false, kScreenGrey},
        {"code past the table", 22, 1, false, kScreenGrey},
        {"negative code", -1, 1, false, kScreenGrey},
        {"selected", 4, 1, true, QColor(65, 240, 252)},
    };
    context.panelMode[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.screens[0].assign(6, tagScreenStatus{});
        for (tagScreenStatus& s : context.screens[0]) {
            s.nInput = c.input;
            s.nPower = c.power;
        }
        Start();
        ASSERT_FALSE(view.m_layout.displayScreens[0].empty());
        tagDisplayScreen& first = view.m_layout.displayScreens[0].front();
        first.bSelected = c.selected ? 1 : 0;
        Paint();
        const CRect rs = first.rcScreen;
        EXPECT_EQ(At(rs.left + 6, rs.bottom - 8), c.fill);
        // The selected screen's inner frame.
        if (c.selected) {
            EXPECT_EQ(At(rs.left + 3, rs.bottom - 8), QColor(115, 115, 115));
        }
    }
}

TEST_F(screens, RubberBandInvertsItsOutlineOnly)
{
    context.panelMode[0] = 1;
    Start();
    const CRect cell = Cell(1);
    const CRect band{cell.left + 10, cell.top + 10, cell.left + 60, cell.top + 50};
    Paint();
    const QColor edgeBefore = At(band.left + 20, band.top);
    const QColor cornerBefore = At(band.left, band.top);
    const QColor insideBefore = At(band.left + 20, band.top + 20);
    const QColor farCornerBefore = At(band.right - 1, band.bottom - 1);

    // Dragged from the bottom-right to the top-left: the band is the same rectangle.
    view.ptAnchor = {band.right, band.bottom};
    view.ptDragEnd = {band.left, band.top};
    view.bMouseDown = 1;
    Paint();
    auto inverted = [](const QColor& c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); };
    EXPECT_EQ(At(band.left + 20, band.top), inverted(edgeBefore));
    EXPECT_EQ(At(band.left, band.top), inverted(cornerBefore));
    EXPECT_EQ(At(band.right - 1, band.bottom - 1), inverted(farCornerBefore));
    EXPECT_EQ(At(band.left + 20, band.top + 20), insideBefore);

    // Without the drag flag there is no band.
    view.bMouseDown = 0;
    Paint();
    EXPECT_EQ(At(band.left + 20, band.top), edgeBefore);
}

TEST_F(screens, NamesSitInTheBottomRightCorner)
{
    const QColor cyan(0, 255, 255);
    view.names[1] = QStringLiteral("Lobby");
    struct Case {
        const char* name;
        int show;
        int mode;
        bool shown;
    };
    const Case cases[] = {{"switched on", 1, 0, true}, {"switched off", 0, 0, false}, {"panel in mode 2", 1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paintContext.bShowScreenNames[0] = c.show;
        context.panelMode[0] = c.mode;
        Start();
        Paint();
        const CRect one = Cell(1);
        const CRect corner{(one.left + one.right) / 2, (one.top + one.bottom) / 2, one.right, one.bottom};
        EXPECT_EQ(CountColour(corner, cyan) > 0, c.shown);
        // A screen without a name shows neither name nor corner number.
        EXPECT_EQ(CountColour(Cell(2), cyan), 0);
    }
}

}  // namespace
