// The camera polling entries and the polling worker that steps them once a second.
#include "app/Threads.h"
#include "cameras/CameraLoopMap.h"
#include "cameras/CameraPolling.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

tagCameraLoopEntry PollingEntry(std::vector<int> ids, int cursor, int enabled)
{
    tagCameraLoopEntry e;
    e.cameraIds = std::move(ids);
    e.cursor = cursor;
    e.enabled = enabled;
    return e;
}

class camera_polling : public ::testing::Test {
protected:
    void TearDown() override
    {
        StopCameraPolling();
        CCameraLoopMap::GetInstance().Assign({});
    }
};

}  // namespace

TEST_F(camera_polling, NextCameraWrapsTheCursorAndAnEmptyEntryGivesNone)
{
    const struct {
        std::vector<int> ids;
        int cursor, result, camera, cursorAfter;
    } cases[] = {
        {{4, 5}, 5, 1, 5, 2},   // 5 mod 2 = 1: the second camera, then on to 2
        {{4, 5}, 0, 1, 4, 1},
        {{4, 5}, 2, 1, 4, 1},
        {{7}, -3, 1, 7, 1},     // a cursor below 0 is brought into range
        {{}, 3, 0, -1, 3},      // no camera: 0 and the output untouched
    };
    for (const auto& c : cases) {
        tagCameraLoopEntry entry = PollingEntry(c.ids, c.cursor, 1);
        int camera = -1;
        EXPECT_EQ(entry.NextCamera(&camera), c.result) << c.cursor;
        EXPECT_EQ(camera, c.camera) << c.cursor;
        EXPECT_EQ(entry.cursor, c.cursorAfter) << c.cursor;
    }

    tagCameraLoopEntry entry;
    for (int id : {3, 7, 3, 12, 7})
        entry.AddCamera(id);
    EXPECT_EQ(entry.cameraIds, (std::vector<int>{3, 7, 12}));
}

TEST_F(camera_polling, TheWorkerStepsEnabledEntriesOnlyAndOneRunsAtATime)
{
    CCameraLoopMap& map = CCameraLoopMap::GetInstance();
    map.Assign({{1, PollingEntry({1, 2, 3}, 0, 1)}, {2, PollingEntry({4, 5}, 0, 0)}, {3, PollingEntry({}, 0, 1)}});
    const int stragglers = StragglerThreadCount();

    ASSERT_TRUE(StartCameraPolling());
    EXPECT_FALSE(StartCameraPolling()) << "a second start while the worker runs starts none";
    EXPECT_TRUE(IsCameraPollingRunning());

    // The first sweep runs as the worker starts; wait for it, however slow the machine.
    QDeadlineTimer deadline(10000);
    tagCameraLoopEntry enabled;
    while (map.Find(1, &enabled) && enabled.cursor == 0 && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_GT(enabled.cursor, 0);

    StopCameraPolling();
    EXPECT_FALSE(IsCameraPollingRunning());
    EXPECT_EQ(StragglerThreadCount(), stragglers) << "the worker was joined, not left behind";
    tagCameraLoopEntry disabled;
    ASSERT_TRUE(map.Find(2, &disabled));
    EXPECT_EQ(disabled.cursor, 0);

    // Stopped, it may start again; a stop without a worker does nothing.
    EXPECT_TRUE(StartCameraPolling());
    StopCameraPolling();
    StopCameraPolling();
    EXPECT_FALSE(IsCameraPollingRunning());
}

TEST_F(camera_polling, TheDialogsEntryKeepsTheCursorOfAnEntryTheMapHolds)
{
    CCameraLoopMap& map = CCameraLoopMap::GetInstance();
    map.Assign({{9, PollingEntry({1, 2, 3}, 2, 0)}});
    const auto after = map.SetEntry(9, {4, 5}, 125, 1);
    EXPECT_EQ(after.at(9).cursor, 2);
    EXPECT_EQ(after.at(9).cameraIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(after.at(9).loopTime, 125);
    EXPECT_EQ(after.at(9).enabled, 1);
    EXPECT_EQ(map.SetEntry(4, {6}, 10, 0).at(4).cursor, 0) << "a new entry starts at its first camera";
    EXPECT_EQ(map.Step(), 1) << "one enabled entry took a camera";
}
