// The single splicing processor's output resolution: what a set leaves is what the next get
// reads.
#include "ContrlFixture.h"

namespace {

class splitOneResolution : public ContrlBasicTest {
protected:
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        LoadScenario(R"({"processor": {"machine": "two_mode", "hdmiOutputs": [1],
                                       "splitOne": {"width": 1280, "height": 720, "refresh": 60}}})");
    }

    // Gives width, height and refresh, or an empty list when the get fails. The record is not
    // filled beforehand, so its fields are looked at only after success, and a failed get can
    // never equal an expected triple.
    std::vector<int> Read()
    {
        tagSCREEN_RESOLUTIONEX read;
        if (!SplitOne_GetScreenWallResolution(m_handle, &read))
            return {};
        return {read.nDeLength, read.nDeHeight, read.nRefreshRate};
    }
};

TEST_F(splitOneResolution, ASetChangesTheNextGet)
{
    EXPECT_EQ((std::vector<int>{1280, 720, 60}), Read());
    ASSERT_EQ(1, SplitOne_SetScreenWallResolution(m_handle, 1920, 1080, 30));
    EXPECT_EQ((std::vector<int>{1920, 1080, 30}), Read());
}

TEST_F(splitOneResolution, ARefusedSetLeavesTheResolution)
{
    struct Case {
        int width, height, refresh;
    };
    // Each case has exactly one value that is not positive, so no check can hide behind another.
    for (const Case& c : {Case{0, 1080, 60}, Case{1920, -1, 60}, Case{1920, 1080, 0}})
        EXPECT_EQ(0, SplitOne_SetScreenWallResolution(m_handle, c.width, c.height, c.refresh)) << c.width;
    // Now the simulator turns the call down, so even valid values must return 0. The read below
    // covers all four failed attempts.
    m_sim.Refuse("SplitOne_SetScreenWallResolution");
    EXPECT_EQ(0, SplitOne_SetScreenWallResolution(m_handle, 1920, 1080, 60));
    EXPECT_EQ((std::vector<int>{1280, 720, 60}), Read());

    // A processor that is no single splicer has no such resolution.
    LoadScenario(R"({"processor": {"machine": "two_mode"}})");
    // Empty means the get itself failed.
    EXPECT_TRUE(Read().empty());
    EXPECT_EQ(0, SplitOne_SetScreenWallResolution(m_handle, 1920, 1080, 60));
}

}  // namespace
