// A screen group's wall timing read as the twelve values a scene file keeps, and set again by the
// raw "<sset,...>" block the scene call sends back.
#include "ContrlFixture.h"

#include <QJsonObject>

namespace {

class passby : public ContrlBasicTest {
protected:
    // The twelve values of a group, or {-1} when the read fails.
    std::vector<int> Values(int group)
    {
        tagSCREEN_RESOLUTION_PASSBY record;
        record.nGroup = group;
        if (!HT_GetScreenWallResolutionPassby(m_handle, &record))
            return {-1};
        EXPECT_EQ(record.nGroup, group);
        return std::vector<int>(std::begin(record.nValues), std::end(record.nValues));
    }

    bool SendRaw(const QByteArray& text)
    {
        return HT_SendRawData(m_handle, text.constData(), static_cast<int>(text.size())) != 0;
    }
};

}  // namespace

TEST_F(passby, TheTwelveValuesAreTheGroupsTimingInTheSceneFilesOrder)
{
    // lineRate, pixelRate, vFrontPorch, height, hFrontPorch, width, hSyncWidth, vSyncWidth,
    // refreshRate, mode, hPolarity, vPolarity of processor-basic.json.
    EXPECT_EQ(Values(0), (std::vector<int>{1125, 2200, 4, 1080, 88, 1920, 44, 5, 60, 3, 1, 1}));
    EXPECT_EQ(Values(1), (std::vector<int>{806, 1344, 3, 768, 24, 1024, 136, 6, 60, 1, 0, 0}));
    EXPECT_EQ(Values(2), std::vector<int>{-1}) << "a group without a timing";
    EXPECT_EQ(Values(7), std::vector<int>{-1}) << "no such group";
}

TEST_F(passby, ARawSsetBlockSetsTheGroupsTimingAndOtherBlocksChangeNothing)
{
    const std::vector<int> group1 = Values(1);
    ASSERT_TRUE(SendRaw("<sset,2,2250,4400,82,2160,384,3840,88,10,30,7,0,1>"));
    EXPECT_EQ(Values(2), (std::vector<int>{2250, 4400, 82, 2160, 384, 3840, 88, 10, 30, 7, 0, 1}));
    tagSCREEN_RESOLUTIONEX timing;
    timing.nGroup = 2;
    long mode = -1;
    ASSERT_NE(HT_GetScreenWallResolution(m_handle, &timing, mode), 0);
    EXPECT_EQ(timing.nDeLength, 3840);
    EXPECT_EQ(timing.nDeHeight, 2160);
    EXPECT_EQ(mode, 7);

    for (const char* other : {"<sset,1,1,2,3>", "<sset,1,1,2,3,4,5,6,7,8,9,10,11,12>;x", "sset,1,1,2,3,4,5,6,7,8,9,10,11,12",
                              "<sset,9,1,2,3,4,5,6,7,8,9,10,11,12>"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(SendRaw(other)) << "the processor still takes the block";
        EXPECT_EQ(Values(1), group1);
    }
    EXPECT_EQ(m_sim.RawData().size(), 5);
}
