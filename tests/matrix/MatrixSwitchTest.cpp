// Choosing the matrix output wired to the processor for a matrix input, and switching it.
#include "matrix/MatrixManager.h"
#include "support/MatrixDriverFake.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Checks how a CMatrixManager picks among the matrix outputs wired to the processor and what a
// switch leaves behind in its routes. Wire supplies the wiring that the lookups go by, and the
// recording driver shows which switches get through.
class matrix_switch : public ::testing::Test {
protected:
    matrix_switch()
    {
        Wire(manager);
        testsupport::UsePluginMatrix(manager, 1, 16);
        manager.SetDriver(&driver);
    }

    // Matrix 1: output 5 to processor input 2, output 6 to input 1's sub-input 3. Matrix 2:
    // output 4 to input 7.
    static void Wire(CMatrixManager& m)
    {
        m.mapWiring[CMatrixManager::WiringKey(2, 0)] = {1, 5};
        m.mapWiring[CMatrixManager::WiringKey(1, 3)] = {1, 6};
        m.mapWiring[CMatrixManager::WiringKey(7, 0)] = {2, 4};
    }

    // Declared before the manager that is handed its address, so it is destroyed after it.
    testsupport::MatrixDriverFake driver;
    CMatrixManager manager;
};

TEST_F(matrix_switch, AFreeWiredOutputIsPreferredAndWhenAllAreShownTheLowestProcessorInputIsOffered)
{
    struct Case {
        const char* name;
        int matrix;
        std::vector<int> shown;  // processor inputs windows show
        int result, output, input, sub;
    };
    // Key order puts input 1's sub-input 3 before input 2, so output 6 comes first. A window on
    // input 1 moves the choice to output 5. With inputs 1 and 2 both shown the result drops to 0
    // and input 1 is offered again.
    const Case cases[] = {
        {"first in key order", 1, {}, 1, 6, 1, 3},
        {"the next one free", 1, {1}, 1, 5, 2, 0},
        {"all shown: lowest input, sub-input 1", 1, {1, 2}, 0, 6, 1, 1},
        {"another matrix", 2, {1, 2}, 1, 4, 7, 0},
        {"nothing wired", 3, {}, -1, -9, -9, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatrixManager m;
        Wire(m);
        for (size_t i = 0; i < c.shown.size(); ++i)
            m.UpdateWindowSource(c.shown[i], static_cast<int>(i));
        // The -9 marks show that a matrix with nothing wired leaves the caller's variables
        // untouched.
        int output = -9, input = -9, sub = -9;
        EXPECT_EQ(m.ChooseOutputForInput(c.matrix, 11, &output, &input, &sub), c.result);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(input, c.input);
        EXPECT_EQ(sub, c.sub);
    }
}

TEST_F(matrix_switch, WiredOutputsComeInTurnAndLeadBackToTheirProcessorInputs)
{
    // A second output for matrix 2 must not enter matrix 1's turn, which stays 6, 5, 6.
    manager.mapWiring[CMatrixManager::WiringKey(8, 0)] = {2, 9};
    EXPECT_EQ((std::vector<int>{manager.NextBoundOutput(1), manager.NextBoundOutput(1), manager.NextBoundOutput(1)}),
              (std::vector<int>{6, 5, 6}));
    EXPECT_EQ(manager.NextBoundOutput(3), 0);
    int input = 0, sub = 0;
    ASSERT_EQ(manager.FindControllerInput(1, 6, &input, &sub), 1);
    EXPECT_EQ(input, 1);
    EXPECT_EQ(sub, 3);
    // Output 4 is wired, but to matrix 2, so matrix 1 does not find it.
    EXPECT_EQ(manager.FindControllerInput(1, 4, &input, &sub), 0);
}

TEST_F(matrix_switch, ASwitchReachesTheDriverAndRecordsTheRouteOnlyForAValidMatrixAndOutput)
{
    EXPECT_EQ(manager.SwitchChannel(1, 11, 5), 1);
    EXPECT_EQ(manager.SwitchChannel(0, 11, 5), 0);
    EXPECT_EQ(manager.SwitchChannel(7, 11, 5), 0);
    EXPECT_EQ(manager.SwitchChannel(2, 11, 5), 0) << "matrix 2 has no record";
    EXPECT_EQ(manager.SwitchChannel(1, 11, 17), 0) << "matrix 1 has 16 outputs";
    EXPECT_EQ(driver.Switches(), (std::vector<std::tuple<int, int, int>>{{1, 11, 5}}));
    // Counted before the lookup below, because operator[] would itself add a missing matrix.
    EXPECT_EQ(manager.mapRoutes.size(), 1u);
    EXPECT_EQ(manager.mapRoutes[1][5], 11);
    int matrix = 0, matrixInput = 0, output = 0;
    // Processor input 2 leads to matrix 1's output 5 by the wiring, and from there to input 11 by
    // the route just recorded.
    EXPECT_EQ(manager.GetRouteOfControllerInput(2, 0, &matrix, &matrixInput, &output), 1);
    EXPECT_EQ(matrixInput, 11);
}

}  // namespace
