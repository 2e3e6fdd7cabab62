// Matrix inputs of the monitor tree dropped and double-clicked onto the wall, against the
// simulator: the tree asks the wall view through the program's own context, the matrix switcher
// keeps the crosspoints it was given and the processor the inputs of its windows.

#include "MatrixSimFixture.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "frame/sources/FrameMonitorTreeContext.h"
#include "sources/MonitorTree.h"
#include "support/PromptRecorder.h"

#include <QTreeWidgetItem>

#include <memory>

namespace walltest {
namespace {

// Processor inputs 3 and 4 are cabled to outputs 9 and 10 of matrix 1; input 5 to nothing.
// Windows 0 (input 3) and 1 (input 5) cover screens 1 and 2 on the processor and in the view.
class matrixDrops : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        StartSim(QStringLiteral(R"([{"slot": 3, "type": 2}, {"slot": 4, "type": 2}, {"slot": 5, "type": 2}])"),
                 QStringLiteral(R"([{"id": 0, "card": 3, "rect": [0, 0, 1919, 1079]},
                                    {"id": 1, "card": 5, "rect": [1920, 0, 3839, 1079]}])"));
        Wire(3, 0, kMatrix, 9);
        Wire(4, 0, kMatrix, 10);
        Window(Screen(1), 3);
        Window(Screen(2), 5);
        commands.matrices.SetWindowSource(0, 3);
        commands.matrices.SetWindowSource(1, 5);
        commands.nSelectedMatrix = kMatrix;

        m_context = MakeWallMonitorTreeContext([this] { return &view; });
        tree.SetContext(m_context.get());
        // Beside the view: a release over the tree puts nothing on the wall.
        tree.setGeometry(view.geometry().right() + 20, 0, 200, 300);
        tree.show();
    }
    void TearDown() override
    {
        tree.SetContext(nullptr);
        MatrixSimFixture::TearDown();
    }

    // The cell of screen s (from 1) on the wall's screen grid, in view (and viewport) coordinates.
    CRect Screen(int s) const
    {
        const tagPanelGrid& grid = view.m_wall.geometry[0].gridScreens;
        const std::size_t c = (s - 1) % 3;
        const std::size_t r = (s - 1) / 3;
        return {grid.vecVert[c].x1, grid.vecHorz[r].y1, grid.vecVert[c + 1].x1, grid.vecHorz[r + 1].y1};
    }
    static CPoint Centre(const CRect& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
    QPoint Global(const CPoint& pt) const { return view.viewport()->mapToGlobal(QPoint(pt.x, pt.y)); }

    tagWallWindow& Window(const CRect& rc, int input, int kind = 2)
    {
        tagWallWindow& w = PutWindow(rc);
        w.nSource = input;
        w.nKind = kind;
        return w;
    }

    // The tree's node of the matrix input, selected as a press selects it.
    QTreeWidgetItem* SelectInput(int matrix, int input)
    {
        tree.clear();
        QTreeWidgetItem* item = tree.InsertNode(nullptr, QStringLiteral("in"), 0xA0000000u | matrix << 16 | input);
        tree.setCurrentItem(item);
        item->setSelected(true);
        return item;
    }
    // The input dragged from the tree and released at a view point.
    void DropAt(int matrix, int input, const CPoint& pt)
    {
        QTreeWidgetItem* item = SelectInput(matrix, input);
        ASSERT_TRUE(tree.OnBeginDrag(item, tree.viewport()->mapToGlobal(tree.visualItemRect(item).center())));
        tree.OnLButtonUp(Global(pt));
    }
    void DoubleClick(int matrix, int input)
    {
        SelectInput(matrix, input);
        tree.OnLButtonDblClk();
    }

    // The processor's window of that number: its input, -1 when it has none.
    int SimCard(int id)
    {
        for (const QJsonValue& w : m_sim.Windows(0)) {
            if (w[QStringLiteral("id")].toInt() == id)
                return w[QStringLiteral("card")].toInt();
        }
        return -1;
    }
    std::vector<int> SimCards()
    {
        std::vector<int> cards;
        for (const QJsonValue& w : m_sim.Windows(0))
            cards.push_back(w[QStringLiteral("card")].toInt());
        return cards;
    }
    // The crosspoints of outputs 1..16.
    std::vector<int> Crosspoints()
    {
        std::vector<int> inputs;
        for (int output = 1; output <= 16; ++output)
            inputs.push_back(Crosspoint(output));
        return inputs;
    }
    static std::vector<int> NoCrosspoints() { return std::vector<int>(16, 0); }

    // A monitor of a bank of panel 0 (both banks shown).
    tagMonitorProp& Monitor(bool left, int number, int matrix, int output, const CRect& rc, int highlight = 0)
    {
        context.panelConfig[0].bBank1 = 1;
        context.panelConfig[0].bBank2 = 1;
        tagMonitorBank& bank = left ? view.m_wall.bank1[0] : view.m_wall.bank2[0];
        tagMonitorProp m;
        m.nNumber = number;
        m.nMatrix = matrix;
        m.nOutput = output;
        m.nInput = 1;
        m.bHighlight = highlight;
        m.rc = rc;
        bank.monitors.push_back(m);
        return bank.monitors.back();
    }
    static std::vector<int> Highlights(const tagMonitorBank& bank)
    {
        std::vector<int> flags;
        for (const tagMonitorProp& m : bank.monitors)
            flags.push_back(m.bHighlight);
        return flags;
    }

    std::unique_ptr<IMonitorTreeContext> m_context;
    CMonitorTree tree;
};

}  // namespace

TEST_F(matrixDrops, OnAWindowOfItsMatrixOnlyTheMatrixSwitchesElseAFreeWiredOutputMovesTheWindow)
{
    // Window 0 shows processor input 3, which output 9 feeds: the matrix alone changes it.
    DropAt(kMatrix, 14, Centre(Screen(1)));
    EXPECT_EQ(Crosspoint(9), 14);
    EXPECT_EQ(SimCard(0), 3);
    EXPECT_EQ(Windows()[0].nSource, 3);

    // Window 1 shows input 5, which no matrix feeds: output 10, whose input 4 no window shows,
    // takes the matrix input and the window moves to input 4.
    DropAt(kMatrix, 15, Centre(Screen(2)));
    EXPECT_EQ(Crosspoint(10), 15);
    EXPECT_EQ(Crosspoint(9), 14);
    EXPECT_EQ(SimCard(1), 4);
    EXPECT_EQ(Windows()[1].nSource, 4);
    EXPECT_EQ(Windows()[1].nCutMode, 0);
    EXPECT_EQ(commands.matrices.WindowSource(1), 4);
}

TEST_F(matrixDrops, AFourPictureWindowGivesTheQuarterUnderThePointUnlessItShowsOne)
{
    const CRect rc = Screen(3);
    tagWallWindow& quad = Window(rc, 6, 9);
    const CPoint upperLeft{rc.left + 20, rc.top + 40};
    const CPoint lowerRight{rc.right - 20, rc.bottom - 20};
    const struct {
        int kind;
        int cutMode;
        CPoint at;
        int subInput;
    } cases[] = {{9, 0, lowerRight, 4}, {9, 0, upperLeft, 1}, {9, 2, lowerRight, 2}, {2, 0, lowerRight, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " cut mode " << c.cutMode << " at " << c.at.x);
        quad.nKind = c.kind;
        quad.nCutMode = c.cutMode;
        int input = 0, sub = -1, number = -1;
        ASSERT_EQ(view.GetWindowSourceAtPoint(Global(c.at), 0, &input, &sub, &number), 1);
        EXPECT_EQ(sub, c.subInput);
        EXPECT_EQ(input, 6);
        EXPECT_EQ(number, quad.nPos);
    }
    int input = 0, sub = 0, number = 0;
    EXPECT_EQ(view.GetWindowSourceAtPoint(Global({rc.left + 20, rc.bottom + 100}), 0, &input, &sub, &number), 0)
        << "screen 6 is empty";

    // Where windows overlap, the one on top is meant; a selected four-picture window gives its
    // first quarter.
    tagWallWindow& top = Window({rc.left + 100, rc.top + 50, rc.right, rc.bottom}, 5, 9);
    top.bSelected = 1;
    ASSERT_EQ(view.GetWindowSourceAtPoint(Global(lowerRight), 0, &input, &sub, &number), 1);
    EXPECT_EQ(number, top.nPos);
    ASSERT_EQ(view.GetSelectedWindowSource(0, &input, &sub, &number), 1);
    EXPECT_EQ((std::vector<int>{input, sub, number}), (std::vector<int>{5, 1, top.nPos}));
}

TEST_F(matrixDrops, AMonitorOfAnotherMatrixRefusesTheDropAndOneOfTheMatrixTakesItWithTheHighlight)
{
    Monitor(true, 1, kMatrix, 3, {0, 200, 30, 230});
    Monitor(true, 2, 2, 4, {0, 240, 30, 270}, 1);
    Monitor(false, 1, kMatrix, 5, {1250, 200, 1290, 230});

    // Beside the wall and under no window: the refused drop has no effect at all.
    DropAt(kMatrix, 6, {15, 255});
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(view.m_wall.bank1[0].monitors[1].nInput, 1);
    EXPECT_EQ(Highlights(view.m_wall.bank1[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));

    DropAt(kMatrix, 6, {15, 215});
    EXPECT_EQ(Crosspoint(3), 6);
    EXPECT_EQ(view.m_wall.bank1[0].monitors[0].nInput, 6);
    EXPECT_EQ(Highlights(view.m_wall.bank1[0]), (std::vector<int>{1, 0}));
    const tagMatrixArrayChannel stored = CSignalSourceStore::GetInstance().GetLeftArray(0).at(1);
    EXPECT_EQ((std::vector<int>{stored.RelevantMatixIndex, stored.nInput, stored.nOutput}),
              (std::vector<int>{kMatrix, 6, 3}));

    // The second bank after the first.
    DropAt(kMatrix, 8, {1270, 215});
    EXPECT_EQ(Crosspoint(5), 8);
    EXPECT_EQ(CSignalSourceStore::GetInstance().GetRightArray(0).at(1).nInput, 8);
    EXPECT_EQ(Highlights(view.m_wall.bank2[0]), (std::vector<int>{1}));
}

TEST_F(matrixDrops, ADoubleClickGoesToTheHighlightedMonitorOfTheMatrixElseTheSelectedWindow)
{
    // Nothing highlighted, nothing selected: nothing happens.
    DoubleClick(kMatrix, 7);
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));

    // A highlighted monitor of another matrix in the second bank refuses; once it is not
    // highlighted, the matrix's own takes the input and the highlights stay.
    Monitor(true, 1, kMatrix, 3, {0, 200, 30, 230});
    Monitor(false, 1, kMatrix, 5, {1250, 200, 1290, 230}, 1);
    tagMonitorProp& other = Monitor(false, 2, 2, 6, {1250, 240, 1290, 270}, 1);
    DoubleClick(kMatrix, 7);
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    other.bHighlight = 0;
    DoubleClick(kMatrix, 7);
    EXPECT_EQ(Crosspoint(5), 7);
    EXPECT_EQ(view.m_wall.bank2[0].monitors[0].nInput, 7);
    EXPECT_EQ(Highlights(view.m_wall.bank2[0]), (std::vector<int>{1, 0}));
    EXPECT_EQ(CSignalSourceStore::GetInstance().GetRightArray(0).at(1).nInput, 7);

    // Without a highlighted monitor the selected window takes it.
    view.m_wall.bank2[0].monitors[0].bHighlight = 0;
    Windows()[0].bSelected = 1;
    DoubleClick(kMatrix, 8);
    EXPECT_EQ(Crosspoint(9), 8);
    EXPECT_EQ(SimCard(0), 3);
}

TEST_F(matrixDrops, AnEmptyScreenOpensAWindowOnTheRoutedInputOnlyWithBothTreesSelected)
{
    const CPoint free = Centre(Screen(4));
    commands.nSelectedChannel = -1;
    commands.nSelectedMatrixInput = 12;
    DropAt(kMatrix, 12, free);
    commands.nSelectedChannel = 2;
    commands.nSelectedMatrix = 0;
    DropAt(kMatrix, 12, free);
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));
    EXPECT_EQ(Windows().size(), 2u);

    // Output 10's processor input 4 is shown by no window: the new window covers screen 4 on it.
    commands.nSelectedMatrix = kMatrix;
    DropAt(kMatrix, 12, free);
    EXPECT_EQ(Crosspoint(10), 12);
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5, 4}));
    ASSERT_EQ(Windows().size(), 3u);
    const tagWallWindow& opened = Windows().back();
    EXPECT_EQ(opened.nSource, 4);
    EXPECT_EQ(opened.rcWindow, Screen(4));
    const QJsonArray rect = m_sim.Windows(0)[2][QStringLiteral("rect")].toArray();
    EXPECT_EQ(rect, (QJsonArray{0, 1080, 1919, 2159}));

    // Off the wall nothing opens.
    DropAt(kMatrix, 12, {kWall.left + 100, kWall.bottom + 40});
    EXPECT_EQ(Windows().size(), 3u);
}

TEST_F(matrixDrops, AnOperatorSwitchesNothingWhereTheOperatorMayNotAct)
{
    Monitor(true, 1, kMatrix, 3, {0, 200, 30, 230}, 1);
    Windows()[0].bSelected = 1;
    commands.nSelectedMatrixInput = 12;
    LogIn(1);
    DropAt(kMatrix, 14, Centre(Screen(1)));
    DropAt(kMatrix, 15, Centre(Screen(2)));
    DropAt(kMatrix, 6, {15, 215});
    DoubleClick(kMatrix, 7);
    DropAt(kMatrix, 12, Centre(Screen(4)));
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));
    EXPECT_EQ(view.m_wall.bank1[0].monitors[0].nInput, 1);
    EXPECT_EQ(Windows().size(), 2u);

    // A System User of screen 1 only: window 0, not window 1 or screen 4.
    LogIn(3, {1});
    DropAt(kMatrix, 15, Centre(Screen(2)));
    DropAt(kMatrix, 12, Centre(Screen(4)));
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));
    DropAt(kMatrix, 14, Centre(Screen(1)));
    EXPECT_EQ(Crosspoint(9), 14);
}

TEST_F(matrixDrops, ADeclinedQuestionARefusedSwitchOrNoWiredOutputSendsNothing)
{
    {
        // Input 4 is shown too: every wired output is in use, and the operator says no.
        commands.matrices.SetWindowSource(5, 4);
        testsupport::PromptRecorder no(false);
        DropAt(kMatrix, 15, Centre(Screen(2)));
        EXPECT_EQ(no.Texts(), QStringList{CMatrixManager::BusyOutputsQuestion(GetLanguageIndex())});
        commands.matrices.RemoveWindowSource(5);
    }
    // Matrix 2 is wired to nothing; matrix 3, which has no record, refuses its switch.
    DropAt(2, 15, Centre(Screen(2)));
    Wire(6, 0, 3, 2);
    DropAt(3, 15, Centre(Screen(2)));
    EXPECT_EQ(Crosspoints(), NoCrosspoints());
    EXPECT_EQ(SimCards(), (std::vector<int>{3, 5}));
    EXPECT_EQ(Windows()[1].nSource, 5);
}

TEST_F(matrixDrops, AWindowTheProcessorDoesNotTakeKeepsItsInputAfterTheMatrixSwitched)
{
    // Window 7 is not on the processor, which refuses the change.
    tagWallWindow& stray = Window(Screen(3), 5);
    stray.nPos = 7;
    DropAt(kMatrix, 16, Centre(Screen(3)));
    EXPECT_EQ(Crosspoint(10), 16);
    EXPECT_EQ(stray.nSource, 5);
    EXPECT_EQ(commands.matrices.WindowSource(7), -1);
}

}  // namespace walltest
