// The local platform's decoder-card pictures: which picture shows a camera, which is free, where a
// picture lies on the card's output, and the camera tree's and monitor tree's selections.
#include "cameras/DecoderSlotCamera.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "sources/MonitorTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The rectangle comes back as left, width, top, height, not as two corners. Pictures are numbered
// row by row: picture 8 of 9 sits in column 2, row 2 of a 3 x 3 grid, so it starts at 2 * 640 =
// 1280 and 2 * 360 = 720. Two pictures halve only the height, and with three each picture covers
// the whole 1920 x 1080 output.
TEST(decoder_pictures, APictureLiesWhereTheCardsLayoutPutsItOrWhereItsCameraIsShown)
{
    struct Case {
        const char* name;
        int pictures;
        int picture;
        int shownAt;  // picture whose text is the camera's URL; -1 none
        int rect[4];  // horizontal start, width, vertical start, height
    };
    const Case cases[] = {
        {"one picture", 1, 0, -1, {0, 1920, 0, 1080}},
        {"lower half", 2, 1, -1, {0, 1920, 540, 540}},
        {"three fill the output", 3, 2, -1, {0, 1920, 0, 1080}},
        {"fourth of four", 4, 3, -1, {960, 960, 540, 540}},
        {"ninth of nine", 9, 8, -1, {1280, 640, 720, 360}},
        {"the camera's own picture", 4, 0, 2, {0, 960, 540, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLocalPlatform platform;
        tagCameraInfo camera;
        camera.nCameraId = 4;
        camera.strUrl = L"rtsp://cam/4";
        platform.UpdateCamera(camera.nCameraId, camera, 0);
        platform.SetCard(7, tagIpDecoderCard());
        platform.SetChannelCount(7, c.pictures);
        // Showing the camera's URL on another picture overrides the picture asked for. In the last
        // case picture 0 is requested but picture 2 has the URL, so the answer is column 0, row 1:
        // {0, 960, 540, 540}.
        if (c.shownAt >= 0)
            platform.SetChannelUrlText(7, c.shownAt, QStringLiteral("rtsp://cam/4"));
        // Starting from -1 makes any value the call fails to write show up in the comparison,
        // since no expected value is negative.
        int rect[4] = {-1, -1, -1, -1};
        ASSERT_EQ(platform.GetChannelRect(7, c.picture, 4, rect), 1);
        EXPECT_EQ(std::vector<int>(rect, rect + 4), std::vector<int>(c.rect, c.rect + 4));
    }
    // A platform without the card answers 0 instead of a default rectangle.
    CLocalPlatform none;
    int rect[4] = {};
    EXPECT_EQ(none.GetChannelRect(7, 0, 4, rect), 0);
}

// A picture counts as taken only if a reference in the list matches its card, its picture number
// and the URL it has now. Cards are searched in ascending order, 3 before 8.
TEST(decoder_pictures, AFreePictureIsOneNoWindowShowsWithItsCurrentUrl)
{
    CLocalPlatform platform;
    for (int card : {3, 8})
        platform.SetCard(card, tagIpDecoderCard());
    platform.SetChannelCount(3, 2);
    platform.SetChannelCount(8, 1);
    platform.SetChannelUrlText(3, 0, QStringLiteral("rtsp://a"));
    platform.SetChannelUrlText(3, 1, QStringLiteral("rtsp://b"));
    struct Case {
        const char* name;
        std::vector<tagDecoderChannelRef> inUse;
        int result, card, picture;
    };
    // When nothing is free the result is 0, yet card and picture still come back as 3 and 0, the
    // first picture. Callers must test the result and not the outputs.
    const Case cases[] = {
        {"nothing in use", {}, 1, 3, 0},
        {"first in use", {{3, 0, QStringLiteral("rtsp://a")}}, 1, 3, 1},
        {"a window with an older URL does not hold it", {{3, 0, QStringLiteral("rtsp://old")}}, 1, 3, 0},
        {"all in use", {{3, 0, "rtsp://a"}, {3, 1, "rtsp://b"}, {8, 0, ""}}, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int card = -1, picture = -1;
        EXPECT_EQ(platform.FindUnusedChannel(0, c.inUse, &card, &picture), c.result);
        EXPECT_EQ(card, c.card);
        EXPECT_EQ(picture, c.picture);
    }
    int card = -1, picture = -1;
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://b"), &card, &picture), 1);
    EXPECT_EQ(picture, 1);
    // Pictures beyond the card's count are not searched.
    EXPECT_EQ(platform.SetChannelUrlText(8, 4, QStringLiteral("rtsp://c")), 1);
    // Storing a text on picture 4 of a one-picture card succeeds, but the search stops at the
    // card's count and so misses it.
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://c"), &card, &picture), 0);
    // A text for a card that was never set is refused.
    EXPECT_EQ(platform.SetChannelUrlText(99, 0, QStringLiteral("rtsp://c")), 0);
    CLocalPlatform empty;
    // With no card at all there is no first picture to fall back on, so the outputs keep their old
    // values, unlike the case where all are in use.
    card = -1;
    EXPECT_EQ(empty.FindUnusedChannel(0, {}, &card, &picture), 0);
    EXPECT_EQ(card, -1);
}

// The two calls fail for different reasons: card type 14 is accepted but the send fails, and card
// type 11 is refused.
TEST(decoder_pictures, OnlyAnIpDecoderCardTakesACameraAndNothingIsRecordedWhenTheSendFails)
{
    CLocalPlatform platform;
    platform.SetCard(5, tagIpDecoderCard());
    platform.SetChannelCount(5, 1);
    tagCameraInfo camera;
    camera.nCameraId = 9;
    camera.strUrl = L"rtsp://cam/9";
    // The card has no address: the send fails and the picture keeps what it showed.
    EXPECT_EQ(SetDecoderSlotCamera(5, 14, 0, camera, platform), 0);
    EXPECT_EQ(SetDecoderSlotCamera(5, 11, 0, camera, platform), 0);
    // Both records are checked, the camera kept for the picture and the URL text, because either
    // one alone would make the picture look occupied.
    tagCameraInfo shown;
    EXPECT_EQ(platform.GetChannelCamera(5, 0, shown), 0);
    int card = 0, picture = 0;
    EXPECT_EQ(platform.FindChannelByUrl(QStringLiteral("rtsp://cam/9"), &card, &picture), 0);
}

// The item data carries the numbers: 0xA0020107 yields matrix 2 and input 7, and 0x20000015 yields
// camera 0x15.
TEST(decoder_pictures, TreesGiveTheSelectedMatrixInputAndCamera)
{
    CMonitorTree monitors;
    QTreeWidgetItem* matrix = monitors.InsertNode(nullptr, QStringLiteral("Matrix 2"), 0xA0020000u);
    QTreeWidgetItem* input = monitors.InsertNode(matrix, QStringLiteral("In 7"), 0xA0020107u);
    int m = 0, i = 0;
    EXPECT_EQ(monitors.GetSelectedMatrixInput(&m, &i), 0);
    monitors.setCurrentItem(matrix);
    // A matrix node names no input, so selecting it gives 0 just as having no selection does.
    EXPECT_EQ(monitors.GetSelectedMatrixInput(&m, &i), 0);
    monitors.setCurrentItem(input);
    ASSERT_EQ(monitors.GetSelectedMatrixInput(&m, &i), 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(i, 7);

    CLocalCameraPlatformTree cameras;
    QTreeWidgetItem* group = cameras.AddGroupItem(QStringLiteral("Lobby"), 0x10000000u, 9);
    QTreeWidgetItem* camera = cameras.AddGroupItem(QStringLiteral("Door"), 0x20000015u, 2, group);
    // Adding items selects nothing, so the camera id is 0 until a current item is set.
    EXPECT_EQ(cameras.GetSelectedCameraId(), 0);
    cameras.setCurrentItem(camera);
    EXPECT_EQ(cameras.GetSelectedCameraId(), 0x15);
}

}  // namespace
