// Routes from the matrices to the processor's inputs and the labels made of them.
#include "matrix/MatrixManager.h"

#include "app/FixedText.h"

#include <gtest/gtest.h>

namespace {

// Fills the manager's maps directly and checks the two-step lookup behind a route. The wiring map
// turns a processor input and sub-input into a matrix and output, and the route map turns that
// pair into the matrix input switched to it. One table of cases drives both the route call and the
// label call, so the two have to agree.
class matrix_routes : public ::testing::Test {
protected:
    matrix_routes()
    {
        // Matrix 2's output 6 is cabled to processor input 3; output 7 to input 3's sub-input 2;
        // output 8 to input 4, with nothing switched to it. Matrix 5 has no names.
        manager.mapWiring[CMatrixManager::WiringKey(3, 0)] = {2, 6};
        manager.mapWiring[CMatrixManager::WiringKey(3, 2)] = {2, 7};
        manager.mapWiring[CMatrixManager::WiringKey(4, 0)] = {2, 8};
        manager.mapWiring[CMatrixManager::WiringKey(9, 0)] = {5, 1};
        manager.mapRoutes[2] = {{6, 11}, {7, 12}};
        manager.mapRoutes[5] = {{1, 4}};
        // The manager can already hold names for matrix 5, so merely not setting any here would
        // not make it nameless.
        manager.mapMatrixNames.erase(5);
        tagMatrixKindInfo& names = manager.mapMatrixNames[2];
        // A fresh struct drops whatever names matrix 2 had, which leaves inputs 11 and 12 as the
        // named ones.
        names = tagMatrixKindInfo();
        names.nMatrixId = 2;
        SetFixedText(names.szName, QStringLiteral("SDI 矩阵"));
        names.mapChannelNames[11].SetAll(QStringLiteral("摄像机 11"));
        names.mapChannelNames[12].SetText(2, QStringLiteral("Lobby"));
    }

    CMatrixManager manager;
};

TEST_F(matrix_routes, RouteAndLabelOfAProcessorInput)
{
    struct Case {
        const char* name;
        int input;
        int sub;
        int language;
        int routed;
        int matrix, matrixInput, matrixOutput;
        const char* matrixName;
        const char* channelName;
    };
    // The first row traces as (3, 0) to matrix 2 output 6, then to matrix input 11. A wired output
    // with nothing switched returns 0 yet still reports matrix 2, output 8 and input 0; without
    // wiring all three read -1.
    const Case cases[] = {
        {"routed input", 3, 0, 0, 1, 2, 11, 6, "SDI 矩阵", "摄像机 11"},
        {"sub-input, name in that language only", 3, 2, 0, 1, 2, 12, 7, "SDI 矩阵", ""},
        {"sub-input in English", 3, 2, 2, 1, 2, 12, 7, "SDI 矩阵", "Lobby"},
        {"matrix without names", 9, 0, 0, 1, 5, 4, 1, "", ""},
        {"wired, nothing switched", 4, 0, 0, 0, 2, 0, 8, "", ""},
        {"not wired", 3, 1, 0, 0, -1, -1, -1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int matrix = -1;
        int input = -1;
        int output = -1;
        EXPECT_EQ(c.routed, manager.GetRouteOfControllerInput(c.input, c.sub, &matrix, &input, &output));
        EXPECT_EQ(c.matrix, matrix);
        EXPECT_EQ(c.matrixInput, input);
        EXPECT_EQ(c.matrixOutput, output);

        // Seeded with text, so an expected empty name shows that the call really wrote it.
        QString matrixName = QStringLiteral("unchanged");
        QString channelName = QStringLiteral("unchanged");
        int labelInput = -1;
        EXPECT_EQ(c.routed, manager.GetInputLabel(c.input, c.sub, c.language, matrixName, &labelInput, channelName));
        if (c.routed) {
            EXPECT_EQ(QString::fromUtf8(c.matrixName), matrixName);
            EXPECT_EQ(QString::fromUtf8(c.channelName), channelName);
            EXPECT_EQ(c.matrixInput, labelInput);
        } else {
            EXPECT_EQ(-1, labelInput);
        }
    }
    tagMatrixKindInfo info;
    EXPECT_EQ(1, manager.GetKindInfo(2, &info));
    EXPECT_EQ(QStringLiteral("SDI 矩阵"), FixedText(info.szName));
    EXPECT_EQ(0, manager.GetKindInfo(5, &info));
}

}  // namespace
