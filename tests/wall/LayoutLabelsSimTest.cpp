// A matrix layout called back from the matrix switching page, against the simulator: once the
// re-apply worker has switched the layout's routes, the wall view repaints with nothing else asking
// it to, and each window's label names the matrix input its output now shows.

#include "MatrixSimFixture.h"
#include "matrix/MatrixSwitch.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "wall/view/WallLabelContext.h"
#include "wall/view/WallPaintContext.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTest>

#include <map>
#include <string>

namespace walltest {
namespace {

// The labels read the routes of the test's matrix manager; each paint pass keeps, per processor
// input, the matrix channel its label names.
class RouteLabelContext : public CWallLabelContext {
public:
    explicit RouteLabelContext(const CMatrixManager& matrices) : m_matrices(matrices) {}

    bool MatrixInputLabel(int input, int subInput, int language, QString& matrixName, int& matrixInput,
                          QString& channelName) const override
    {
        if (!m_matrices.GetInputLabel(input, subInput, language, matrixName, &matrixInput, channelName))
            return false;
        labelled[input] = channelName.toStdString();
        return true;
    }

    mutable std::map<int, std::string> labelled;

private:
    const CMatrixManager& m_matrices;
};

// Processor inputs 3 and 4, cabled from outputs 9 and 10 of matrix 1, shown by windows on screens
// 1 and 2. Layout 2 of matrix 1 puts inputs 14 and 15 on the two outputs; the matrix shows 5 and 6.
class layoutLabels : public MatrixSimFixture {
protected:
    void SetUp() override
    {
        MatrixSimFixture::SetUp();
        // The route document and the layouts live in the test's folder.
        commands.matrices.SetControllerPaths(m_folder.Path(), 1);
        StartSim(QStringLiteral(R"([{"slot": 3, "type": 2}, {"slot": 4, "type": 2}])"),
                 QStringLiteral(R"([{"id": 0, "card": 3, "rect": [0, 0, 1919, 1079]},
                                    {"id": 1, "card": 4, "rect": [1920, 0, 3839, 1079]}])"));
        if (HasFatalFailure())
            return;
        CMatrixManager& matrices = commands.matrices;
        matrices.SetWiring(3, 0, kMatrix, 9);
        matrices.SetWiring(4, 0, kMatrix, 10);
        ASSERT_EQ(matrices.SwitchChannelAndRecord(kMatrix, 14, 9), 1);
        ASSERT_EQ(matrices.SwitchChannelAndRecord(kMatrix, 15, 10), 1);
        matrices.SaveLayoutAs(kLayout);
        matrices.SetLayoutName(kMatrix, kLayout, QStringLiteral("Evening"));
        ASSERT_EQ(matrices.SwitchChannelAndRecord(kMatrix, 5, 9), 1);
        ASSERT_EQ(matrices.SwitchChannelAndRecord(kMatrix, 6, 10), 1);

        for (const auto& [screen, input] : {std::pair{1, 3}, std::pair{2, 4}}) {
            tagWallWindow& w = PutWindow(Cell(screen));
            w.nSource = input;
            w.nKind = 2;
        }
        labels.nLanguage = 2;  // "Input %1"
        paint.bMatrixControl = 1;
        view.SetLabelContext(&labels);
        view.SetPaintContext(&paint);
        view.m_bInitialised = 1;

        panel.SetWallRepaint([this] { view.InvalidateView(); });
        panel.InitPanels();
        auto* layouts = panel.findChild<QComboBox*>(QStringLiteral("id2118"));
        ASSERT_NE(layouts, nullptr);
        ASSERT_EQ(layouts->currentData().toInt(), kLayout);
    }

    void TearDown() override
    {
        commands.matrices.StopLayoutThread();
        view.SetLabelContext(nullptr);
        view.SetPaintContext(nullptr);
        MatrixSimFixture::TearDown();
    }

    // Screen s (from 1) of panel 0's grid.
    CRect Cell(int s) const
    {
        const tagPanelGrid& grid = view.m_wall.geometry[0].gridScreens;
        const std::size_t c = (s - 1) % 3;
        const std::size_t r = (s - 1) / 3;
        return {grid.vecVert[c].x1, grid.vecHorz[r].y1, grid.vecVert[c + 1].x1, grid.vecHorz[r + 1].y1};
    }

    static constexpr int kLayout = 2;

    RouteLabelContext labels{commands.matrices};
    CWallPaintContext paint;
    CAudioCardLayout cards;
    CAudioVideoSyncMap audio{commands.matrices, cards};
    CMatrixSwitch panel{nullptr, &commands.matrices, &audio};
};

}  // namespace

TEST_F(layoutLabels, TheWallRepaintsOnceTheLayoutIsSwitchedNamingTheInputsItsOutputsShow)
{
    // Whatever the view still had to paint is painted; the labels name the inputs shown now.
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(labels.labelled, (std::map<int, std::string>{{3, "Input 5"}, {4, "Input 6"}}));
    labels.labelled.clear();

    panel.OnCallLayout(1);
    // The worker ends with no event of this thread run meanwhile: only what it handed over can
    // repaint the wall after it.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !commands.matrices.IsLayoutThreadRunning(); }));
    ASSERT_EQ(Crosspoint(9), 14);
    ASSERT_EQ(Crosspoint(10), 15);

    EXPECT_TRUE(QTest::qWaitFor([this] { return labels.labelled.size() == 2; }, 5000)) << "the wall was not repainted";
    EXPECT_EQ(labels.labelled, (std::map<int, std::string>{{3, "Input " + std::to_string(Crosspoint(9))},
                                                           {4, "Input " + std::to_string(Crosspoint(10))}}));
}

}  // namespace walltest
