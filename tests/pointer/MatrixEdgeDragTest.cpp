// On the simulated matrix (processor type 2), whose windows cover whole screens, a window's edge
// dragged by the operator's hand: wherever the drag ends, on a screen border, inside a screen or on
// the wall's edge, the processor then holds the window on the screens the wall draws it over, and
// the window's label lines read where it now is and how large. A window carried onto another
// screen likewise. The demo's wall of 3 x 2 screens as a simulated matrix.
#include "ProgramFixture.h"

#include "wall/view/WallLabelContext.h"
#include "wall/view/WallLabels.h"

#include <QJsonDocument>

#include <functional>
#include <initializer_list>
#include <string>

namespace pointertest {
namespace {

// Window 0 (input 1) on screen 1, window 1 (input 3) on screen 4, window 2 (input 2) on screen 6.
constexpr int kTop = 0;
constexpr int kBottom = 1;

// Label lines measured as a fixed-width font would: only their texts are read here.
class FixedMetrics : public ILabelMetrics {
public:
    int TextWidth(const QString& text) const override { return 8 * static_cast<int>(text.size()); }
};

class matrixEdgeDragSends : public ProgramFixture {
protected:
    QString Scenario() override
    {
        return WallScenarioWithWindows(QJsonArray{SimWindowJson(kTop, 1, {0, 0, 0, 0}),
                                                  SimWindowJson(kBottom, 3, {0, 1, 0, 1}),
                                                  SimWindowJson(2, 2, {2, 1, 2, 1})},
                                       QStringLiteral("sim_matrix"));
    }

    // The demo's wall as the simulated matrix.
    void Configure() override
    {
        const QString list = QStringLiteral("Controllers/Config/MultiDevice.xml");
        QByteArray text = m_home.Read(list);
        const QByteArray splicing = "name=\"Demo wall\" type=\"4\"";
        ASSERT_TRUE(text.contains(splicing));
        text.replace(splicing, "name=\"Demo wall\" type=\"2\"");
        ASSERT_TRUE(m_home.Write(list, text));
    }

    const tagWallWindow& Window(int pos) const
    {
        const tagWallWindow* w = Wall().m_wall.FindWindow(pos, 0);
        EXPECT_NE(w, nullptr) << "no window " << pos;
        static const tagWallWindow none;
        return w ? *w : none;
    }
    // The screens the processor holds the window on: first column, first row, last column, last row.
    std::vector<int> Held(int pos)
    {
        std::vector<int> held;
        for (const QJsonValue& v : m_sim.Window(pos)[QStringLiteral("rect")].toArray())
            held.push_back(v.toInt());
        return held;
    }
    // The screens the wall draws the window over, in the same order.
    std::vector<int> Drawn(int pos) const
    {
        tagCellSpan span;
        Wall().m_wall.ScreenSpanOfWindow(pos, span, 0);
        return {span.nLeftLine, span.nTopLine, span.nRightLine - 1, span.nBottomLine - 1};
    }
    // The window's label lines of position and size, as the wall writes them.
    std::string PlaceLabels(int pos) const
    {
        const FixedMetrics metrics;
        const CWallLabels labels(Wall().LabelContext(), metrics, Wall().LabelSettings());
        const tagLabelLines lines = labels.WindowLines(Window(pos), tagLabelPictures{});
        QStringList texts;
        for (size_t n = 0; n < 2 && n < lines.size(); ++n)
            texts << lines[n].text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }
    // "Window position:[x,y]" and "Window size:[w,h]" (in the language shown) of those screens.
    std::string LabelsOf(std::initializer_list<int> screens) const
    {
        const std::vector<int> s(screens);
        const IWallLabelContext& texts = Wall().LabelContext();
        return QStringLiteral("%1:[%2,%3] | %4:[%5,%6]")
            .arg(texts.String(CWallLabels::kIdWindowPosition))
            .arg(s[0] * 1920)
            .arg(s[1] * 1080)
            .arg(texts.String(CWallLabels::kIdWindowSize))
            .arg((s[2] - s[0] + 1) * 1920)
            .arg((s[3] - s[1] + 1) * 1080)
            .toStdString();
    }

    const tagPanelGrid& Grid() const { return Wall().m_wall.geometry[0].gridScreens; }
    int ScreenWidth() const { return Grid().vecVert[1].x1 - Grid().vecVert[0].x1; }
    CPoint Middle(const CRect& r) const { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // The window chosen by a click on its body (a click on a window of whole screens sends nothing).
    void Choose(int pos)
    {
        const int calls = Moves();
        m_pointer.Click(WallGlobal(Middle(Window(pos).rcWindow)));
        ASSERT_EQ(Window(pos).bSelected, 1);
        QTest::qWait(100);
        ASSERT_EQ(Moves(), calls) << "the click sent the window";
    }
    // The window's right edge pressed at its middle height and let go at x.
    void DragRightEdgeTo(int pos, int x)
    {
        const CRect rc = Window(pos).rcWindow;
        const CPoint from{rc.right, (rc.top + rc.bottom) / 2};
        m_pointer.Drag(WallGlobal(from), WallGlobal({x, from.y}), 8);
    }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }
};

TEST_F(matrixEdgeDragSends, TheProcessorHoldsTheScreensTheWallDrawsAndTheLabelReadsThem)
{
    ASSERT_EQ(g_nProcessorType, 2);
    ASSERT_EQ(Held(kTop), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(Drawn(kTop), Held(kTop));
    const CRect wall = Wall().m_wall.geometry[0].rcWall;
    const int width = ScreenWidth();
    struct Case {
        const char* what;
        int pos;
        std::function<int(const CRect&)> to;  // where the right edge is let go, from the window's rectangle
        std::vector<int> held;
    };
    const Case cases[] = {
        // Over two screens exactly: the drawn rectangle is whole screens already.
        {"one screen width, ending on a screen border", kTop, [&](const CRect& rc) { return rc.right + width; },
         {0, 0, 1, 0}},
        {"half a screen on, ending inside the third screen", kTop,
         [&](const CRect& rc) { return rc.right + width / 2; }, {0, 0, 2, 0}},
        {"two screen widths, ending on the wall's edge", kBottom, [&](const CRect&) { return wall.right; },
         {0, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Choose(c.pos));
        const int moves = Moves();
        DragRightEdgeTo(c.pos, c.to(Window(c.pos).rcWindow));
        EXPECT_EQ(Drawn(c.pos), c.held);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "nothing sent";
        EXPECT_EQ(Held(c.pos), c.held);
        EXPECT_EQ(PlaceLabels(c.pos), LabelsOf({c.held[0], c.held[1], c.held[2], c.held[3]}));
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }

    // The top window, now over the top row, carried by its body onto screen 5.
    const int moves = Moves();
    const CPoint grab = Middle(Window(kTop).rcWindow);
    m_pointer.Drag(WallGlobal(grab), ScreenCentre(5), 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Moves() == moves + 1; }, kWaitMs)) << "no move sent";
    EXPECT_EQ(Held(kTop), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Drawn(kTop), Held(kTop));
    EXPECT_EQ(PlaceLabels(kTop), LabelsOf({1, 1, 1, 1}));
}

}  // namespace
}  // namespace pointertest
