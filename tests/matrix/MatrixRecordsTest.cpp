// The matrices the plug-in library keeps, as the matrix manager offers them.
#include "matrix/MatrixManager.h"
#include "support/DeviceExFake.h"

#include <gtest/gtest.h>

namespace {

// Puts two records in use into a fake plug-in, reloads the manager and reads them back by position
// and by id. Positions run over the records in use alone, so they differ from the ids, and a
// lookup that finds nothing returns 0.
class matrix_records : public ::testing::Test {
protected:
    testsupport::DeviceExFake plugIn;
    CMatrixManager manager;
};

}  // namespace

TEST_F(matrix_records, OnlyRecordsInUseAreCountedOfferedAndFound)
{
    for (int id : {2, 5}) {
        tagMatrixInfo m;
        m.nMatrixId = id;
        m.bEnable = 1;
        m.nInputCount = id * 10;
        plugIn.SetMatrix(m);
    }
    manager.Reload();
    EXPECT_EQ(manager.GetMatrixCount(), 2);

    tagMatrixInfo info;
    tagMatrixKindInfo kind;
    // Positions start at 0: ids 2 and 5 sit at 0 and 1, so position 2 is already past the end.
    ASSERT_EQ(manager.GetMatrixAt(1, &info, &kind), 1);
    EXPECT_EQ(info.nMatrixId, 5);
    EXPECT_EQ(kind.nMatrixId, 5);
    EXPECT_EQ(kind.mapChannelNames.at(256).Text(2), QStringLiteral("Input 256"));
    EXPECT_EQ(kind.mapChannelNames.at(1).Text(0), QStringLiteral("输入通道1"));
    EXPECT_EQ(manager.GetMatrixAt(2, &info, &kind), 0);

    ASSERT_EQ(manager.FindMatrixByKind(2, &info, &kind), 1);
    EXPECT_EQ(info.nInputCount, 20);
    EXPECT_EQ(manager.FindMatrixByKind(3, &info, &kind), 0) << "matrix 3 is not in use";
    EXPECT_EQ(manager.FindMatrixByKind(7, &info, &kind), 0) << "no names for id 7";
}
