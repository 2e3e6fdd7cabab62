// The matrix preview layout of the first panel: one record per screen with the five sub-window
// polygons and the flags of the controller's Matrix.ini, and the polygons following the wall.
#include "ViewFixture.h"

#include "app/Log.h"
#include "support/TestSupport.h"

#include <array>
#include <limits>
#include <vector>

using namespace walltest;

namespace {

using Points = std::array<CPoint, 5>;

Points PointsOf(const tagSubWinQuad& q)
{
    return {q.pt[0], q.pt[1], q.pt[2], q.pt[3], q.pt[4]};
}

std::vector<int> Flags(const tagScreenSubWin& s)
{
    return {std::begin(s.bSubWin), std::end(s.bSubWin)};
}

class matrixPreview : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        context.strMatrixPreviewPath = m_folder.File(QStringLiteral("Controllers/1/Config/Matrix.ini"));
    }

    void WriteFile(const QByteArray& text)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/Matrix.ini"), text));
    }

    // Panel 0 of cols x rows screens, laid out by the view, then read.
    void Start(int cols, int rows)
    {
        context.panelConfig[0].nCols = cols;
        context.panelConfig[0].nRows = rows;
        view.OnInitialUpdate();
    }

    const std::vector<tagScreenSubWin>& Records() const { return view.m_vecPreviewScreens; }

    testsupport::TempFolder m_folder;
};

TEST_F(matrixPreview, TwoColumnsOnAThousandByFiveHundredWall)
{
    Start(2, 1);
    view.m_wall.geometry[0].rcWall = {0, 0, 1000, 500};
    view.ReadMatrixPreview();
    ASSERT_EQ(Records().size(), 2u);
    const tagScreenSubWin& screen = Records()[1];
    EXPECT_EQ(screen.nScreen, 2);
    ASSERT_EQ(screen.vecQuads.size(), 5u);
    // left 500, right 1000, top 0, bottom 500, cx 750, cy 250, qL 625, qR 875, qT 125, qB 375.
    const Points expected[5] = {
        {{{625, 250}, {750, 375}, {875, 250}, {750, 125}, {625, 250}}},
        {{{500, 0}, {500, 250}, {625, 250}, {750, 125}, {750, 0}}},
        {{{750, 0}, {750, 125}, {875, 250}, {1000, 250}, {1000, 0}}},
        {{{500, 250}, {500, 500}, {750, 500}, {750, 375}, {625, 250}}},
        {{{750, 375}, {750, 500}, {1000, 500}, {1000, 250}, {875, 250}}},
    };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const tagSubWinQuad& q = screen.vecQuads[k];
        EXPECT_EQ(PointsOf(q), expected[k]);
        EXPECT_EQ(q.nShape, k);
        EXPECT_EQ(q.nScreen, 2);
        EXPECT_EQ(q.nState, 0);
    }
    // Screen 1 ends where screen 2 begins.
    EXPECT_EQ(PointsOf(Records()[0].vecQuads[2])[3], (CPoint{500, 250}));
}

TEST_F(matrixPreview, UnevenCellsTruncateEachEdgeOnItsOwn)
{
    // 3 columns of a 1000-pixel wall at x 7: edges 7, 340, 673, 1007; cells 333 wide.
    Start(3, 1);
    view.m_wall.geometry[0].rcWall = {7, 0, 1007, 301};
    view.ReadMatrixPreview();
    ASSERT_EQ(Records().size(), 3u);
    const Points centre = PointsOf(Records()[1].vecQuads[0]);
    // left 340, right 673, cx 506, cy 150, qL 340 + 83.25, qR 340 + 249.75, qT 75.25, qB 301 - 75.25.
    EXPECT_EQ(centre, (Points{{{423, 150}, {506, 225}, {589, 150}, {506, 75}, {423, 150}}}));
}

TEST_F(matrixPreview, RecordsRowByRowWithTheFlagsOfTheFile)
{
    WriteFile("[win5]\nsubwin2=7\n[win2]\nsubwin0=abc\nsubwin4=-2\nsubwin1=0\n[WIN6]\nSUBWIN3=12x\n");
    Start(3, 2);
    ASSERT_EQ(Records().size(), 6u);
    const std::vector<int> none{0, 0, 0, 0, 0};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const tagScreenSubWin& s = Records()[n - 1];
        EXPECT_EQ(s.nScreen, n);
        ASSERT_EQ(s.vecQuads.size(), 5u);
        if (n == 5)
            EXPECT_EQ(Flags(s), (std::vector<int>{0, 0, 1, 0, 0}));
        else if (n == 2)
            EXPECT_EQ(Flags(s), (std::vector<int>{0, 0, 0, 0, 1}));  // no number counts as 0
        else if (n == 6)
            EXPECT_EQ(Flags(s), (std::vector<int>{0, 0, 0, 1, 0}));
        else
            EXPECT_EQ(Flags(s), none);
    }
    // Screen 4 starts the second row at the wall's left edge.
    const CRect wall = view.m_wall.geometry[0].rcWall;
    EXPECT_EQ(Records()[3].vecQuads[1].pt[0].x, wall.left);
    EXPECT_GT(Records()[3].vecQuads[1].pt[0].y, wall.top);
}

TEST_F(matrixPreview, WithoutTheFileEveryFlagIsClearAndThePolygonsLaidOut)
{
    Start(3, 2);
    ASSERT_EQ(Records().size(), 6u);
    const CRect wall = view.m_wall.geometry[0].rcWall;
    for (const tagScreenSubWin& s : Records())
        EXPECT_EQ(Flags(s), (std::vector<int>{0, 0, 0, 0, 0})) << s.nScreen;
    EXPECT_EQ(Records().front().vecQuads[1].pt[0], (CPoint{wall.left, wall.top}));
    EXPECT_EQ(Records().back().vecQuads[4].pt[2], (CPoint{wall.right, wall.bottom}));
}

TEST_F(matrixPreview, AWheelStepMovesThePolygonsWithTheWallAndKeepsTheFlags)
{
    WriteFile("[win1]\nsubwin0=1\n[win6]\nsubwin4=1\n");
    Start(3, 2);
    const CRect before = view.m_wall.geometry[0].rcWall;
    // The file changes meanwhile: the flags read stay.
    WriteFile("[win1]\nsubwin0=0\nsubwin1=1\n");
    view.OnMouseWheel(120);
    const CRect after = view.m_wall.geometry[0].rcWall;
    ASSERT_NE(after, before);
    ASSERT_EQ(Records().size(), 6u);
    EXPECT_EQ(Flags(Records()[0]), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Flags(Records()[5]), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(Records().front().vecQuads[1].pt[0], (CPoint{after.left, after.top}));
    EXPECT_EQ(Records().back().vecQuads[4].pt[2], (CPoint{after.right, after.bottom}));
    // A new read takes the new file.
    view.ReadMatrixPreview();
    EXPECT_EQ(Flags(Records()[0]), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(matrixPreview, NoColumnsGiveNoRecordsAndLaterKeepThePolygons)
{
    testsupport::TempFolder logs;
    ASSERT_TRUE(SetLogDir(logs.Path()));
    Start(0, 2);
    EXPECT_TRUE(Records().empty());

    context.panelConfig[0].nCols = 3;
    view.ReadMatrixPreview();
    ASSERT_EQ(Records().size(), 6u);
    const std::vector<tagScreenSubWin> kept = Records();
    // Another configuration took the columns away: the records stay as they were, and the
    // layout says so once.
    context.panelConfig[0].nCols = 0;
    view.OnMouseWheel(120);
    view.OnMouseWheel(-120);
    view.LayoutMatrixPreview();
    ASSERT_EQ(Records().size(), 6u);
    for (size_t n = 0; n < kept.size(); ++n) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(PointsOf(Records()[n].vecQuads[k]), PointsOf(kept[n].vecQuads[k])) << n << "/" << k;
    }
    EXPECT_EQ(testsupport::DailyLogs(logs.Path()).count(QStringLiteral("its outlines stay as they were")), 1);
    // Rows taken away as well.
    context.panelConfig[0].nCols = 3;
    context.panelConfig[0].nRows = 0;
    view.LayoutMatrixPreview();
    EXPECT_EQ(PointsOf(Records()[5].vecQuads[4]), PointsOf(kept[5].vecQuads[4]));
}

using panelGridBounds = matrixPreview;

// A grid a damaged setting.ini gives reads no screens (nor hangs on them), says so in the log, and
// a sound grid afterwards reads the file again.
TEST_F(panelGridBounds, AGridOutOfBoundsReadsNoScreens)
{
    testsupport::TempFolder logs;
    ASSERT_TRUE(SetLogDir(logs.Path()));
    WriteFile("[win1]\r\nsubwin0=1\r\n");
    Start(2, 1);
    for (const int value : {0, -1, 70000, std::numeric_limits<int>::max()}) {
        for (const auto& [cols, rows] : {std::pair{value, 2}, std::pair{2, value}, std::pair{value, value}}) {
            SCOPED_TRACE(testing::Message() << cols << " x " << rows);
            context.panelConfig[0].nCols = cols;
            context.panelConfig[0].nRows = rows;
            view.ReadMatrixPreview();
            EXPECT_TRUE(Records().empty());
            EXPECT_TRUE(testsupport::DailyLogs(logs.Path())
                            .contains(QStringLiteral("matrix preview: panel 1: %1 columns and %2 rows").arg(cols).arg(rows)));
        }
    }
    context.panelConfig[0].nCols = 2;
    context.panelConfig[0].nRows = 1;
    view.ReadMatrixPreview();
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(Flags(Records()[0]), (std::vector<int>{1, 0, 0, 0, 0}));
}

}  // namespace
