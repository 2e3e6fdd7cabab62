// The SDI matrix calls against the simulator: counts, the routing list, block switches, the
// switch of one input to every output and the one-to-one switch. Routes are compared as
// (input, output) pairs read at the record's byte offsets.
#include "ContrlFixture.h"

#include <QJsonObject>

#include <utility>

namespace {

using Routes = std::vector<std::pair<int, int>>;  // (input, output), ascending output

class sdi : public ContrlBasicTest {
protected:
    // Selects a processor with a matrix of 16 inputs and 24 outputs; ScenarioRoutes repeats its
    // routes and must change along with the file.
    QString Scenario() const override { return QStringLiteral("processor-sdi.json"); }

    // The routes as the library reads them; a failed read gives a single (-1, -1).
    Routes LibraryRoutes()
    {
        std::vector<_SDI_MATRIX_ITEM> items;
        // The pair (-1, -1) matches no expected list, which keeps a failed read apart from a
        // matrix with no routes.
        if (!SDI_MATRIX_GetInputOutputMap(m_handle, items))
            return {{-1, -1}};
        Routes routes;
        // Each record is read by position, the input at byte 0 and the output at byte 4, not
        // through its member names.
        for (const _SDI_MATRIX_ITEM& item : items)
            routes.emplace_back(IntAt(&item, 0), IntAt(&item, 4));
        return routes;
    }

    // The routes as the simulator holds them.
    Routes SimulatorRoutes()
    {
        Routes routes;
        // A key that is absent yields an empty value in Qt's JSON classes, so a processor without
        // a matrix gives an empty list here.
        const QJsonObject sdi = m_sim.Processor().value(QStringLiteral("sdiMatrix")).toObject();
        for (const QJsonValue& v : sdi.value(QStringLiteral("map")).toArray())
            routes.emplace_back(v.toObject().value(QStringLiteral("input")).toInt(),
                                v.toObject().value(QStringLiteral("output")).toInt());
        return routes;
    }

    // The routes of the repository's scenario.
    static Routes ScenarioRoutes() { return {{1, 1}, {1, 2}, {2, 3}, {9, 10}, {16, 24}}; }
};

}  // namespace

TEST_F(sdi, CountsAndRoutesAsTheProcessorHoldsThem)
{
    long inputs = -1, outputs = -1;
    ASSERT_NE(SDI_MATRIX_GetInputOutputCount(m_handle, inputs, outputs), 0);
    EXPECT_EQ(inputs, 16);
    EXPECT_EQ(outputs, 24);
    int nInputs = -1, nOutputs = -1;
    ASSERT_NE(SDI_MATRIX_GetInputOutputCount(m_handle, &nInputs, &nOutputs), 0);
    EXPECT_EQ(nInputs, 16);
    EXPECT_EQ(nOutputs, 24);

    EXPECT_EQ(SimulatorRoutes(), ScenarioRoutes());
    EXPECT_EQ(LibraryRoutes(), ScenarioRoutes());

    // The caller's vector is replaced, not added to.
    std::vector<_SDI_MATRIX_ITEM> items(40, _SDI_MATRIX_ITEM{77, 77});
    ASSERT_NE(SDI_MATRIX_GetInputOutputMap(m_handle, items), 0);
    // Starting from 40 dummy records, the 5 routes must be all that is left; appending would give
    // 45.
    EXPECT_EQ(items.size(), ScenarioRoutes().size());
}

TEST_F(sdi, SwitchToAllPutsTheInputOnEveryOutput)
{
    // Output 0 stands for every output, so input 5 ends up on outputs 1 to 24 and the scenario's
    // routes are gone.
    ASSERT_NE(SDI_MATRIX_Switch(m_handle, 5, 0, 1, 1), 0);
    Routes expected;
    for (int output = 1; output <= 24; ++output)
        expected.emplace_back(5, output);
    EXPECT_EQ(SimulatorRoutes(), expected);
    EXPECT_EQ(LibraryRoutes(), expected);
}

TEST_F(sdi, BlockSwitchesMoveOutputsAndInputZeroDisconnects)
{
    // The steps build on each other: after is the full state once that step has run. In the third,
    // input 1 and output 10 as a 2 x 2 block pair inputs 1, 2, 9, 10 with outputs 10, 11, 18, 19,
    // as the second row lies 8 further on; the old route from input 9 to output 10 is replaced.
    const struct {
        long input, output, columns, rows;
        Routes after;
        const char* what;
    } steps[] = {
        {3, 2, 1, 1, {{1, 1}, {3, 2}, {2, 3}, {9, 10}, {16, 24}}, "output 2 moves from input 1 to input 3"},
        {3, 2, 1, 1, {{1, 1}, {3, 2}, {2, 3}, {9, 10}, {16, 24}}, "the same pair twice keeps one route"},
        {1, 10, 2, 2, {{1, 1}, {3, 2}, {2, 3}, {1, 10}, {2, 11}, {9, 18}, {10, 19}, {16, 24}}, "2 x 2 block in rows of 8"},
        {0, 10, 2, 1, {{1, 1}, {3, 2}, {2, 3}, {9, 18}, {10, 19}, {16, 24}}, "input 0 disconnects a 2 x 1 block"},
        {0, 5, 1, 1, {{1, 1}, {3, 2}, {2, 3}, {9, 18}, {10, 19}, {16, 24}}, "disconnecting an idle output"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_NE(SDI_MATRIX_Switch(m_handle, s.input, s.output, s.columns, s.rows), 0);
        EXPECT_EQ(SimulatorRoutes(), s.after);
    }
    EXPECT_EQ(LibraryRoutes(), steps[std::size(steps) - 1].after);
}

TEST_F(sdi, OneToOneRoutesEachInputToTheOutputOfItsNumber)
{
    ASSERT_NE(SDI_MATRIX_One2One(m_handle), 0);
    Routes expected;
    for (int n = 1; n <= 16; ++n)
        expected.emplace_back(n, n);
    EXPECT_EQ(LibraryRoutes(), expected) << "outputs 17..24 have no input of their number";
}

TEST_F(sdi, SwitchesOutsideTheMatrixAreRefusedAndChangeNothing)
{
    // Two columns from input 8 would need number 9, which lies in the next row of 8; two rows from
    // output 17 reach 25 of 24, and two rows from input 9 reach 17 of 16.
    const struct {
        long input, output, columns, rows;
        const char* what;
    } refused[] = {
        {17, 1, 1, 1, "an input beyond the 16"},
        {1, 25, 1, 1, "an output beyond the 24"},
        {-1, 1, 1, 1, "a negative input"},
        {1, -3, 1, 1, "a negative output"},
        {8, 8, 2, 1, "a block running over the end of its row"},
        {1, 17, 1, 2, "a block below the last output"},
        {9, 1, 1, 2, "an input block below the last input"},
        {1, 1, 0, 1, "no columns"},
        {1, 1, 1, 0, "no rows"},
        {2, 0, 2, 1, "a block onto every output"},
        {0, 0, 1, 1, "no input onto every output"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(SDI_MATRIX_Switch(m_handle, r.input, r.output, r.columns, r.rows), 0) << r.what;
    // All 11 calls reached the simulator, so these refusals come from the processor and not from
    // the library.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SDI_MATRIX_Switch")), static_cast<int>(std::size(refused)));

    // A number the processor's ints cannot hold is refused before it is sent.
    EXPECT_EQ(SDI_MATRIX_Switch(m_handle, 1L << 40, 1, 1, 1), 0);
    // Cut to 32 bits this column count would be 1 and the switch would look valid, so the range
    // has to be checked on the long itself.
    EXPECT_EQ(SDI_MATRIX_Switch(m_handle, 1, 1, 1L << 33 | 1, 1), 0);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("SDI_MATRIX_Switch")), static_cast<int>(std::size(refused)));

    EXPECT_EQ(SimulatorRoutes(), ScenarioRoutes());
}

TEST_F(sdi, ProcessorOfAnotherLineRefusesTheFamily)
{
    LoadScenario(R"({"processor": {"machine": "dual_mode"}})");
    // Set to -1 so the checks below show that a refused read leaves the caller's values alone.
    long inputs = -1, outputs = -1;
    EXPECT_EQ(SDI_MATRIX_GetInputOutputCount(m_handle, inputs, outputs), 0);
    EXPECT_EQ(inputs, -1);
    EXPECT_EQ(outputs, -1);
    std::vector<_SDI_MATRIX_ITEM> items(2, _SDI_MATRIX_ITEM{7, 8});
    EXPECT_EQ(SDI_MATRIX_GetInputOutputMap(m_handle, items), 0);
    EXPECT_EQ(items.size(), 2u) << "a failed read leaves the caller's vector";
    EXPECT_EQ(SDI_MATRIX_Switch(m_handle, 1, 0, 1, 1), 0);
    EXPECT_EQ(SDI_MATRIX_One2One(m_handle), 0);
}
