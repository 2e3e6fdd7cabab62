// Matrix processors reached as devices of their own, beside the wall processor: an SDI matrix
// over TCP and a Korvath 500 mixed matrix over a pty, each with its own connection and handle.
#include "ContrlFixture.h"

#include <utility>

namespace {

class matrixDevices : public ContrlMatricesTest {
protected:
    // The SDI device's routes as (input, output) pairs; a failed read gives a single (-1, -1).
    static std::vector<std::pair<int, int>> SdiRoutes(long h)
    {
        std::vector<_SDI_MATRIX_ITEM> items;
        if (!SDI_MATRIX_GetInputOutputMap(h, items))
            return {{-1, -1}};
        std::vector<std::pair<int, int>> routes;
        for (const _SDI_MATRIX_ITEM& item : items)
            routes.emplace_back(IntAt(&item, 0), IntAt(&item, 4));
        return routes;
    }

    // The input the mixed matrix shows on an output; -1 when the query failed.
    static int MixInput(long h, int output)
    {
        auto channel = RecordOfInts<tagSWITCH_CHANNEL>({output, -1});
        return KORVATHS_500_QueryInputOutputMap(h, &channel) ? IntAt(&channel, 4) : -1;
    }
};

}  // namespace

TEST_F(matrixDevices, EachDeviceIsAnnouncedWithItsOwnPortAndPty)
{
    for (const char* role : {kWall, kSdi, kMix}) {
        EXPECT_GT(m_sim.TcpPort(role), 0) << role;
        EXPECT_FALSE(m_sim.PtyPath(role).isEmpty()) << role;
    }
    EXPECT_EQ(m_sim.TcpPort(kWall), m_sim.Port());
    EXPECT_NE(m_sim.TcpPort(kSdi), m_sim.TcpPort(kMix));
    EXPECT_NE(m_sim.PtyPath(kSdi), m_sim.PtyPath(kMix));
}

TEST_F(matrixDevices, HandlesAreIndependentAndClosingOneKeepsTheOthers)
{
    const long wall = ConnectTcpTo(kWall);
    const long sdi = ConnectTcpTo(kSdi);
    const long mix = ConnectSerialTo(kMix);
    ASSERT_NE(wall, -1);
    ASSERT_NE(sdi, -1);
    ASSERT_NE(mix, -1);
    EXPECT_NE(wall, sdi);
    EXPECT_NE(wall, mix);
    EXPECT_NE(sdi, mix);

    ASSERT_NE(SDI_MATRIX_Switch(sdi, 1, 10, 2, 2), 0);
    EXPECT_EQ(SdiRoutes(sdi), (std::vector<std::pair<int, int>>{{1, 10}, {2, 11}, {9, 18}, {10, 19}}));
    auto channel = RecordOfInts<tagSWITCH_CHANNEL>({3, 5});
    ASSERT_NE(KORVATHS_500_SwithChannel(mix, &channel), 0);
    EXPECT_EQ(MixInput(mix, 3), 5);

    // Each device answers for its own line only.
    EXPECT_EQ(SdiRoutes(wall), (std::vector<std::pair<int, int>>{{-1, -1}}));
    EXPECT_EQ(MixInput(sdi, 3), -1);
    EXPECT_FALSE(Section(kWall).contains(QStringLiteral("sdiMatrix")));

    ASSERT_NE(HT_CloseConnection(sdi), 0);
    EXPECT_EQ(SDI_MATRIX_One2One(sdi), 0) << "the closed device's handle fails";
    EXPECT_EQ(MixInput(mix, 1), 1);
    int value = -1;
    EXPECT_NE(HT_GetScreenSynModeType(wall, 0, &value), 0);

    ASSERT_NE(HT_CloseConnection(mix), 0);
    EXPECT_EQ(MixInput(mix, 1), -1);
    EXPECT_NE(HT_GetScreenSynModeType(wall, 0, &value), 0);
    // The SDI device keeps its routes for the next connection.
    const long again = ConnectSerialTo(kSdi, kCom + 1);
    ASSERT_NE(again, -1);
    EXPECT_EQ(SdiRoutes(again).size(), 4u);
}

TEST_F(matrixDevices, RoleCommandsNameTheirDevice)
{
    const QJsonObject windows = m_sim.Control(QStringLiteral("processor:sdi windows 0"));
    EXPECT_TRUE(windows.value(QStringLiteral("ok")).toBool());
    EXPECT_FALSE(windows.value(QStringLiteral("present")).toBool()) << "the SDI device has no group 0";
    EXPECT_TRUE(m_sim.Control(QStringLiteral("windows 0")).value(QStringLiteral("present")).toBool())
        << "the plain command is the wall processor's";
    EXPECT_FALSE(m_sim.Command(QStringLiteral("processor:sdi nonsense")));
    EXPECT_FALSE(m_sim.Command(QStringLiteral("processor:none rawdata")));
}
