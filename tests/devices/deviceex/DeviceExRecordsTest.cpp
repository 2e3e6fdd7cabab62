// The plug-in library's records: matrices and screen groups kept per controller, and the scene
// bytes it makes.
#include "DeviceExFixture.h"

#include "devices/deviceex/DeviceExStore.h"

#include <QFile>

namespace {

// The two classes add nothing to the fixture; they give the tests their suite names.
class deviceRecords : public DeviceExTest {};
class sceneCallbackData : public DeviceExTest {};

tagScreenDeviceConfig Screen(int seed)
{
    // The whole record is filled byte by byte, padding included, so that a comparison by memcmp is
    // meaningful. Seed 4 gives 4, 9, 14 and so on, wrapping at 256. Then the link kind gets a real
    // value and the address field its closing zero.
    tagScreenDeviceConfig s;
    auto* bytes = reinterpret_cast<unsigned char*>(&s);
    for (size_t i = 0; i < sizeof(s); ++i)
        bytes[i] = static_cast<unsigned char>(i * 5 + seed);
    s.nLinkKind = 2;
    s.szIP[63] = 0;
    return s;
}

}  // namespace

TEST_F(deviceRecords, AFreshControllerHasSixMatricesNotInUse)
{
    const std::vector<tagMatrixInfo> matrices = Matrices();
    ASSERT_EQ(matrices.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // A record's place in the list is its id less one, which the other tests use when they
        // look for matrix 3 at index 2.
        EXPECT_EQ(matrices[i].nMatrixId, i + 1);
        EXPECT_EQ(matrices[i].bEnable, 0);
        EXPECT_EQ(matrices[i].nDataBits, 8);
        EXPECT_EQ(matrices[i].nStopBits, 1);
        EXPECT_EQ(matrices[i].nParity, 0);
        EXPECT_EQ(matrices[i].nProtocol, 0);
    }
}

TEST_F(deviceRecords, AModifiedRecordComesBackWholeAlsoAfterAnotherController)
{
    const tagMatrixInfo matrix = Matrix(3, 2, 9);
    ASSERT_EQ(MATRIX_Modify(matrix), 1);
    const tagScreenDeviceConfig screen = Screen(4);
    ASSERT_EQ(SCREENWALL_Modify(3, screen), 1);

    // The comparison covers each record's full size, so bytes that the library does not interpret
    // must survive as well. It runs once straight after storing and once after a visit to
    // controller 2.
    const auto check = [&] {
        const std::vector<tagMatrixInfo> matrices = Matrices();
        ASSERT_EQ(matrices.size(), 6u);
        EXPECT_TRUE(SameBytes(&matrices[2], &matrix, sizeof(matrix)));
        tagScreenDeviceConfig read;
        ASSERT_EQ(SCREENWALL_GetScreenDeviceConfig(3, &read), 1);
        EXPECT_TRUE(SameBytes(&read, &screen, sizeof(screen)));
    };
    check();

    DeviceExSetDevPath(2);
    EXPECT_EQ(Matrices()[2].bEnable, 0) << "controller 2 has records of its own";
    tagScreenDeviceConfig other;
    ASSERT_EQ(SCREENWALL_GetScreenDeviceConfig(3, &other), 1);
    EXPECT_FALSE(SameBytes(&other, &screen, sizeof(screen)));
    // Going back must bring controller 1's records again. TearDown also restores the controller
    // that was bound before the test.
    DeviceExSetDevPath(1);
    check();
}

TEST_F(deviceRecords, WrongIdsAndGroupsChangeNothing)
{
    // One good record is stored first, so that there is a file whose bytes can be compared
    // afterwards.
    ASSERT_EQ(MATRIX_Modify(Matrix(2, 2, 2)), 1);
    const QByteArray before = m_folder.Read(QStringLiteral("Controllers/1/Config/DeviceEx.dat"));
    tagScreenDeviceConfig screen = Screen(1);
    struct Case {
        const char* what;
        int result;
    };
    // The calls are made while this table is being filled, in the order written. The loop below
    // only looks at the results.
    const Case cases[] = {
        {"matrix id 0", MATRIX_Modify(Matrix(0, 2, 1))},
        {"matrix id 7", MATRIX_Modify(Matrix(7, 2, 1))},
        {"group 0", SCREENWALL_Modify(0, screen)},
        {"group 5", SCREENWALL_Modify(5, screen)},
        {"read group 5", SCREENWALL_GetScreenDeviceConfig(5, &screen)},
        {"read into nothing", SCREENWALL_GetScreenDeviceConfig(1, nullptr)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, 0) << c.what;
    EXPECT_EQ(m_folder.Read(QStringLiteral("Controllers/1/Config/DeviceEx.dat")), before);
}

TEST_F(deviceRecords, ADamagedFileGivesNoRecordsAndIsNeverOverwritten)
{
    ASSERT_EQ(MATRIX_Modify(Matrix(1, 2, 1)), 1);
    const QString name = QStringLiteral("Controllers/1/Config/DeviceEx.dat");
    QByteArray damaged = m_folder.Read(name);
    // A single flipped bit has to be enough for the file to be rejected. The other two kinds of
    // damage are a file cut to 40 bytes and one with foreign content.
    damaged[100] = static_cast<char>(damaged.at(100) ^ 0x01);
    for (const QByteArray& bytes : {damaged, damaged.left(40), QByteArray("not ours")}) {
        ASSERT_TRUE(m_folder.Write(name, bytes));
        // The list starts with three entries, so finding it empty proves that a failed read clears
        // what the caller had.
        std::vector<tagMatrixFactoryRes> factories(3);
        EXPECT_EQ(MATRIX_GetFactoryRes(factories), 0);
        EXPECT_TRUE(factories.empty());
        EXPECT_EQ(MATRIX_Modify(Matrix(2, 2, 2)), 0);
        EXPECT_EQ(SCREENWALL_Modify(1, Screen(1)), 0);
        tagScreenDeviceConfig screen;
        EXPECT_EQ(SCREENWALL_GetScreenDeviceConfig(1, &screen), 0);
        EXPECT_EQ(MATRIX_SwitchChannel(7, 1, 1, 1), 0);
        // The refused changes above must leave the damaged bytes as they were: a fresh set of
        // records written over them would destroy what might still be recovered.
        EXPECT_EQ(m_folder.Read(name), bytes);
    }
}

TEST_F(sceneCallbackData, TwoCallsGiveEqualBytesNamingMatrixAndScene)
{
    ASSERT_EQ(MATRIX_Modify(Matrix(2, 2, 5)), 1);
    unsigned char first[1024] = {}, second[1024] = {};
    // The length goes both ways: the room in the buffer on the way in, the size of the command on
    // the way out, here 13 bytes.
    int firstLength = 1024, secondLength = 1024;
    ASSERT_EQ(MATRIX_CallSceneCallbackData(2, 2, 12, first, &firstLength), 1);
    ASSERT_EQ(MATRIX_CallSceneCallbackData(2, 2, 12, second, &secondLength), 1);
    // A5 is the address stored in the record, not the matrix id 2.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(first), firstLength), "P7 A5 SC 12\r\n");
    EXPECT_EQ(firstLength, secondLength);
    // All 1024 bytes are compared, so the part behind the command has to be equal too.
    EXPECT_TRUE(SameBytes(first, second, sizeof(first)));

    // The length needs a fresh value, since each call overwrites it. Saving differs from calling
    // only in SS in place of SC.
    int saveLength = 1024;
    ASSERT_EQ(MATRIX_SaveSceneCallbackData(2, 2, 12, second, &saveLength), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(second), saveLength), "P7 A5 SS 12\r\n");
}

TEST_F(sceneCallbackData, BadIdsAndLengthsWriteNothing)
{
    ASSERT_EQ(MATRIX_Modify(Matrix(2, 2, 5)), 1);
    tagMatrixInfo idle = Matrix(3, 2, 6);
    idle.bEnable = 0;
    ASSERT_EQ(MATRIX_Modify(idle), 1);
    struct Case {
        const char* what;
        int matrixId;
        int length;
    };
    // The room offered may be at most 1024. With 5 bytes the 12-byte command "P7 A5 SC 1\r\n" does
    // not fit, and it is refused instead of being cut short.
    const Case cases[] = {
        {"no record", 7, 1024}, {"not in use", 3, 1024}, {"length 0", 2, 0},
        {"length 1025", 2, 1025}, {"shorter than the command", 2, 5},
    };
    for (const Case& c : cases) {
        // The buffer is larger than the 1025 bytes claimed, so that case is refused for its number
        // alone. The 0xEE filling makes a write at the start visible.
        unsigned char buffer[1100];
        std::memset(buffer, 0xEE, sizeof(buffer));
        int length = c.length;
        EXPECT_EQ(MATRIX_CallSceneCallbackData(c.matrixId, c.matrixId, 1, buffer, &length), 0) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
        EXPECT_EQ(buffer[0], 0xEE) << c.what;
    }
    int length = 1024;
    EXPECT_EQ(MATRIX_CallSceneCallbackData(2, 2, 1, nullptr, &length), 0);
    // The address of length serves only as a buffer pointer that is not null, so that the missing
    // length is the one thing wrong.
    EXPECT_EQ(MATRIX_CallSceneCallbackData(2, 2, 1, reinterpret_cast<unsigned char*>(&length), nullptr), 0);
}
