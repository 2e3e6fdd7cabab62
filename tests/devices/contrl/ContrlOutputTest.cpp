// The output settings of the screen groups change what the group reads answer afterwards.
#include "ContrlFixture.h"

#include <climits>

namespace {

class output : public ContrlBasicTest {
protected:
    // The base set-up comes first, then this scenario takes the place of the one it loaded. The
    // tests lean on the difference between the groups: group 0 is enabled and has no timing, group
    // 1 is disabled and has one with mode 7. The calls are reset last so that counts start from
    // the test itself.
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        LoadScenario(R"({"processor": {"machine": "dual_mode", "groups": [
            {"group": 0, "enabled": 1, "cols": 3, "rows": 2},
            {"group": 1, "enabled": 0, "cols": 2, "rows": 2,
             "resolution": {"mode": 7, "lineRate": 750, "pixelRate": 1650, "refreshRate": 60, "height": 720,
                            "width": 1280}}]}})");
        m_sim.ResetCalls();
    }

    // Fills the record in its own order, where height stands before width, the reverse of the
    // parameters. The porches, sync widths, rates and polarities are the same for all callers.
    static tagSCREEN_RESOLUTIONEX Timing(int group, int width, int height, int refresh)
    {
        return RecordOfInts<tagSCREEN_RESOLUTIONEX>({group, 1125, 2200, refresh, 88, 4, height, width, 44, 5, 1, 1});
    }
};

TEST_F(output, EachSettingIsWhatTheGroupsReadsAnswerAfterwards)
{
    // The scenario has group 1 disabled, so a 1 read back can come from this set alone.
    ASSERT_EQ(1, HT_SetScreenWallEnableStatus(m_handle, 1, 1));
    int enabled = 0;
    ASSERT_EQ(1, HT_GetScreenWallEnableStatus(m_handle, 1, &enabled));
    EXPECT_EQ(1, enabled);

    // The window count comes back as the mode of the group's resolution; -1 keeps it.
    const auto grid = RecordOfInts<tagSCREEN_COMB_MODE>({1, 4, 3, -16, 12});
    // The mode goes from the scenario's 7 to 24 here; the later set with -1 must leave it at 24.
    ASSERT_EQ(1, HT_SetCombMode(m_handle, &grid, 24));
    tagSCREEN_COMB_MODE read = RecordOfInts<tagSCREEN_COMB_MODE>({1});
    // The record holds just the group number before the read, so the other four ints, the negative
    // gap among them, must come from the processor.
    ASSERT_EQ(1, HT_GetCombMode(m_handle, &read));
    EXPECT_EQ(IntsAt(&grid, 0, 5), IntsAt(&read, 0, 5));
    ASSERT_EQ(1, HT_SetCombMode(m_handle, &grid, -1));
    tagSCREEN_RESOLUTIONEX resolution = RecordOfInts<tagSCREEN_RESOLUTIONEX>({1});
    long mode = 0;
    ASSERT_EQ(1, HT_GetScreenWallResolution(m_handle, &resolution, mode));
    EXPECT_EQ(24, mode);

    // The timing, with the processor's name for it.
    char text[kOutputTextSize];
    // With no zero byte in the buffer beforehand, the comparison also proves that the call writes
    // the terminator.
    std::memset(text, 'x', sizeof(text));
    const tagSCREEN_RESOLUTIONEX dvi = Timing(1, 1920, 1080, 60);
    ASSERT_EQ(1, HT_SetScreenWallResolution2(m_handle, &dvi, text));
    EXPECT_STREQ("<1920x1080@60>", text);
    ASSERT_EQ(1, HT_GetScreenWallResolution(m_handle, &resolution, mode));
    EXPECT_EQ(IntsAt(&dvi, 0, 12), IntsAt(&resolution, 0, 12));
    EXPECT_EQ(24, mode) << "a timing leaves the window count";

    // A group without a timing gets one; a null text buffer is allowed.
    const tagSCREEN_RESOLUTIONEX sdi = Timing(0, 1920, 1080, 30);
    ASSERT_EQ(1, HT_SetScreenWallResolution3_sdi(m_handle, &sdi));
    ASSERT_EQ(1, HT_SetScreenWallResolution2(m_handle, &sdi, nullptr));
    // The first int chooses the group, so the record is made anew for group 0 rather than reused
    // with group 1 in it.
    resolution = RecordOfInts<tagSCREEN_RESOLUTIONEX>({0});
    ASSERT_EQ(1, HT_GetScreenWallResolution(m_handle, &resolution, mode));
    // Byte 12 is the fourth int, the refresh rate.
    EXPECT_EQ(30, IntAt(&resolution, 12));
}

TEST_F(output, WhatAProcessorCannotTakeIsRefusedAndChangesNothing)
{
    // The whole state is kept and compared after the refusals, so a partial change anywhere in it
    // would fail the test.
    const QJsonObject before = m_sim.Processor();
    const auto grid = RecordOfInts<tagSCREEN_COMB_MODE>({0, 0, 2, 0, 0});
    const auto unknown = RecordOfInts<tagSCREEN_COMB_MODE>({3, 2, 2, 0, 0});
    const tagSCREEN_RESOLUTIONEX noHeight = Timing(1, 1920, 0, 60);
    const tagSCREEN_RESOLUTIONEX noRefresh = Timing(1, 1920, 1080, 0);
    EXPECT_EQ(0, HT_SetScreenWallEnableStatus(m_handle, 0, 2));
    EXPECT_EQ(0, HT_SetScreenWallEnableStatus(m_handle, 3, 1));
    EXPECT_EQ(0, HT_SetCombMode(m_handle, &grid, -1)) << "no columns";
    EXPECT_EQ(0, HT_SetCombMode(m_handle, &unknown, -1));
    EXPECT_EQ(0, HT_SetCombMode(m_handle, nullptr, -1));
    EXPECT_EQ(0, HT_SetScreenWallResolution2(m_handle, &noHeight, nullptr));
    EXPECT_EQ(0, HT_SetScreenWallResolution3_sdi(m_handle, &noRefresh));
    EXPECT_EQ(before, m_sim.Processor());

    // A window count beyond the processor's ints is not sent at all.
    const auto fine = RecordOfInts<tagSCREEN_COMB_MODE>({0, 2, 2, 0, 0});
    m_sim.ResetCalls();
    // The cast comes before the addition, so the sum 2147483648 is made as a long; this needs a
    // long wider than int.
    EXPECT_EQ(0, HT_SetCombMode(m_handle, &fine, static_cast<long>(INT_MAX) + 1));
    EXPECT_EQ(0, m_sim.CallCount("HT_SetCombMode"));
}

}  // namespace
