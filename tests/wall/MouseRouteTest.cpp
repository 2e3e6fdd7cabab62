// Windows drawn with the monitor tree or the local camera tree in front: the matrix input routed
// to the processor, the camera put on a decoder card's picture, the operator's question when that
// takes a picture or output from another window, and the PTZ pad after a decoder window is moved.

#include "MouseFixture.h"
#include "SendDropFixture.h"
#include "cameras/PTZDialog.h"
#include "matrix/MatrixManager.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"

#include <algorithm>

namespace walltest {
namespace {

// Expected word for word: the recorder's texts are compared as whole strings, so the spaces and
// the doubled question marks count. It is the text for language 0; the decoder question below
// differs only in what is said to be used up.
const QString kMatrixQuestion =
    QStringLiteral("矩阵输出通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??");
const QString kDecoderQuestion =
    QStringLiteral("IP 解码卡输入通道已经全部开窗，该操作影响其他窗口的输入源。 是否继续 ??");
// Shared by both kinds of route: the matrix test expects it for language 1, the decoder test for
// language 2.
const QString kEnglishQuestion = QStringLiteral("The operation effect the signal of the other window, are you go on ?");

class mouse_route : public MouseFixture {
protected:
    // One switching order in a form that compares member by member, so a whole list of orders can
    // be checked with a single EXPECT_EQ, order and count included.
    struct Switch {
        int matrix, input, output;
        bool operator==(const Switch&) const = default;
    };

    // The base fixture comes first because it logs the operator in and adds input 2. The inputs
    // added here make 3 and 4 ordinary ones (type 2), which the matrix outputs feed, and 5 and 6
    // decoder cards (type 14).
    void SetUp() override
    {
        MouseFixture::SetUp();
        UseDevice(&device);
        commands.matrices.SetDriver(&driver);
        for (int input : {3, 4, 5, 6}) {
            tagSourceRecord r;
            r.nSlotId = input;
            r.nCardType = input >= 5 ? 14 : 2;
            commands.sources[0].push_back(r);
            commands.sourceModes[input] = {};
        }
    }

    // Matrix 1 (16 outputs, driven by the plug-in): its outputs 7 and 8 are cabled to processor
    // inputs 3 and 4.
    void WireMatrix()
    {
        // The cabling alone does not choose this route. Page kind 2 brings the monitor tree to the
        // front, and input 12 of matrix 1 is the selection there, so the next band asks for input
        // 12 through output 7 or 8.
        testsupport::UsePluginMatrix(commands.matrices, 1, 16);
        commands.matrices.mapWiring[CMatrixManager::WiringKey(3, 0)] = {1, 7};
        commands.matrices.mapWiring[CMatrixManager::WiringKey(4, 0)] = {1, 8};
        commands.nNavPageKind = 2;
        commands.nSelectedMatrix = 1;
        commands.nSelectedMatrixInput = 12;
    }

    // Camera 21 (rtsp://cam/21, sub-stream rtsp://cam/21s) of group 0; decoder cards 5 and 6 of
    // four pictures each, on the camera page.
    void CameraPage()
    {
        tagCameraInfo camera;
        camera.nCameraId = 21;
        camera.strUrl = L"rtsp://cam/21";
        camera.strSubUrl = L"rtsp://cam/21s";
        // The camera has to be known to the platform as well as selected: a selected id the
        // platform lacks makes the band fall back to the source tree's input, as a later test
        // shows.
        commands.localPlatform.UpdateCamera(camera.nCameraId, camera, 0);
        for (int card : {5, 6}) {
            commands.localPlatform.SetCard(card, tagIpDecoderCard());
            commands.localPlatform.SetChannelCount(card, 4);
        }
        // Page kind 3 makes the band read nSelectedCamera instead of the source tree's channel,
        // which stays at input 2 all the while.
        commands.nNavPageKind = 3;
        commands.nSelectedCamera = 21;
    }

    // Every picture of both cards shown by a kind-14 window.
    void FillEveryPicture()
    {
        for (int card : {5, 6}) {
            for (int p = 0; p < 4; ++p) {
                tagCameraInfo other;
                // Ids run from 150 to 153 for card 5 and from 160 to 163 for card 6, clear of
                // camera 21. Each address is different too, so no picture counts as already
                // showing the selected camera.
                other.nCameraId = 100 + card * 10 + p;
                other.strUrl = QStringLiteral("rtsp://other/%1/%2").arg(card).arg(p).toStdWString();
                commands.localPlatform.UpdateCamera(other.nCameraId, other, 0);
                commands.localPlatform.SetChannelCamera(card, p, other.nCameraId);
                commands.localPlatform.SetChannelUrlText(card, p, QString::fromStdWString(other.strUrl));
            }
            // Both windows lie on one spot away from DrawBand's rectangle, so the band still
            // starts on bare wall. The reference is used up before the next PutWindow, whose
            // push_back may move the vector's elements.
            tagWallWindow& w = PutWindow({900, 500, 1000, 600});
            w.nKind = 14;
            w.nSource = card;
        }
    }

    int Opens() const { return static_cast<int>(std::count(device.calls.begin(), device.calls.end(), "open")); }
    // Needs at least one recorded context, so callers check Opens() first.
    const tagWINCONTEXT& LastOpen() const { return device.contexts.back(); }
    // A band of 200 x 150 view pixels inside screen 1 (40 to 440 across, 175 to 400 down), large
    // enough to open a window.
    void DrawBand() { Drag({200, 200}, {400, 350}, {{300, 280}}); }

    std::vector<Switch> Switches() const
    {
        // Copies the driver's record into Switch values, keeping the order in which the outputs
        // were switched.
        std::vector<Switch> out;
        for (const auto& [matrix, input, output] : driver.Switches())
            out.push_back({matrix, input, output});
        return out;
    }

    RecordingDevice device;
    testsupport::MatrixDriverFake driver;
};

TEST_F(mouse_route, AMatrixInputGoesThroughAWiredOutputAndTheOperatorIsAskedBeforeTakingABusyOne)
{
    struct Case {
        const char* name;
        std::vector<int> shownInputs;  // processor inputs the wall's windows already show
        bool answer;
        int language;
        QString question;  // empty: none asked
        int opened;        // processor input opened; 0 none
        int output;        // matrix output switched; 0 none
    };
    // Output 7 feeds input 3 and output 8 feeds input 4. With input 3 in use the route moves on to
    // output 8 and needs no question; with both in use a yes falls back to the first, output 7.
    const Case cases[] = {
        {"a free output", {}, true, 0, {}, 3, 7},
        {"the first output busy", {3}, true, 0, {}, 4, 8},
        {"every output busy, yes", {3, 4}, true, 0, kMatrixQuestion, 3, 7},
        {"every output busy, no", {3, 4}, false, 0, kMatrixQuestion, 0, 0},
        {"every output busy, in English", {3, 4}, false, 1, kEnglishQuestion, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        device.calls.clear();
        device.contexts.clear();
        driver.Forget();
        // Routes and window sources left by the case before would make outputs look busy, so both
        // maps are emptied before the wiring is set again.
        commands.matrices.mapRoutes.clear();
        commands.matrices.mapWindowSources.clear();
        WireMatrix();
        commands.nLanguage = c.language;
        // Marks the inputs as shown under the numbers 100 and 101 without adding windows to the
        // wall's list. The list therefore holds just what the band opens, and its size can be
        // compared with 0 or 1.
        for (size_t i = 0; i < c.shownInputs.size(); ++i)
            commands.UpdateWindowSource(c.shownInputs[i], 100 + static_cast<int>(i));
        // Built anew for each case, so its texts start empty, and before the band, so that it can
        // answer the question.
        testsupport::PromptRecorder prompts(c.answer);

        DrawBand();

        EXPECT_EQ(prompts.Texts(), c.question.isEmpty() ? QStringList() : QStringList{c.question});
        ASSERT_EQ(Opens(), c.opened ? 1 : 0);
        ASSERT_EQ(Windows().size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_EQ(LastOpen().nInput, c.opened);
            EXPECT_EQ(Windows()[0].nSource, c.opened);
            EXPECT_EQ(Switches(), (std::vector<Switch>{{1, 12, c.output}}));
            EXPECT_EQ(commands.matrices.mapRoutes[1][c.output], 12);
        } else {
            // A refusal must come before anything is switched: neither the driver nor the route
            // map may have changed by then.
            EXPECT_TRUE(driver.Calls().empty());
            EXPECT_TRUE(commands.matrices.mapRoutes.empty());
        }
    }
}

TEST_F(mouse_route, NothingIsSwitchedOrOpenedWithoutAWiredOutputOrAMatrixInput)
{
    // Answers yes, so a question asked by mistake would not be what stops a band; the empty list
    // of texts at the end shows that none was asked.
    testsupport::PromptRecorder prompts(true);
    // Page and selection are set by hand here, because WireMatrix would connect the outputs too.
    commands.nNavPageKind = 2;
    commands.nSelectedMatrix = 1;
    commands.nSelectedMatrixInput = 12;
    DrawBand();  // matrix 1 is cabled to nothing
    WireMatrix();
    commands.nSelectedMatrix = 0;
    DrawBand();  // nothing selected in the monitor tree
    commands.nSelectedMatrix = 1;
    // With the selection valid again, only the band's size of 40 x 15 stands in the way, and the
    // matrix must not be switched for it.
    Drag({200, 200}, {240, 215});  // a band too low to open
    // The processor that opens nothing drawn switches no matrix for it.
    context.nProcessorType = 5;
    DrawBand();
    EXPECT_EQ(Opens(), 0);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(driver.Calls().empty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(mouse_route, ACameraGoesOnAFreeDecoderPictureOrOnTheOneAlreadyShowingIt)
{
    CameraPage();
    struct Case {
        const char* name;
        int shownOn;  // card picture (card * 10 + picture) already showing the camera; -1 none
        int card, picture;
        int cut[4];  // on the card's 1920 x 1080 output of four pictures
    };
    // Four pictures divide 1920 x 1080 into two by two, each 960 x 540. Picture 0 starts at (0, 0)
    // and picture 3 at (960, 540). The cut is listed as x, width, y, height.
    const Case cases[] = {
        {"a free picture", -1, 5, 0, {0, 960, 0, 540}},
        {"the picture showing it", 63, 6, 3, {960, 960, 540, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        device.contexts.clear();
        commands.slotCameras.clear();
        // 63 splits into card 6 and picture 3. The platform is not reset between cases, so the
        // case that writes a picture's address runs after the one that needs a free picture.
        if (c.shownOn >= 0)
            commands.localPlatform.SetChannelUrlText(c.shownOn / 10, c.shownOn % 10, QStringLiteral("rtsp://cam/21"));
        testsupport::PromptRecorder prompts(false);

        DrawBand();

        EXPECT_TRUE(prompts.Texts().isEmpty());
        ASSERT_EQ(Windows().size(), 1u);
        EXPECT_EQ(Windows()[0].nSource, c.card);
        EXPECT_EQ(Windows()[0].nKind, 14);
        EXPECT_EQ(Windows()[0].nCutMode, -1);
        // Stops the test before front() would read an empty list.
        ASSERT_FALSE(device.contexts.empty());
        const tagWINCONTEXT& open = device.contexts.front();
        EXPECT_EQ(open.nInput, c.card);
        EXPECT_EQ((std::vector<int>{open.nSrcX, open.nSrcWidth, open.nSrcY, open.nSrcHeight}),
                  std::vector<int>(std::begin(c.cut), std::end(c.cut)));
        ASSERT_EQ(commands.slotCameras.size(), 1u);
        EXPECT_EQ(commands.slotCameras[0].nInput, c.card);
        EXPECT_EQ(commands.slotCameras[0].nPicture, c.picture);
        EXPECT_EQ(commands.slotCameras[0].nCameraId, 21);
    }
}

TEST_F(mouse_route, EveryDecoderPictureInUseAsksAndARefusalOpensNothing)
{
    CameraPage();
    // Filled once for all the cases. Only the last one is answered with yes and takes a picture
    // over, so the refusals before it meet untouched cards.
    FillEveryPicture();
    struct Case {
        const char* name;
        bool answer;
        int language;
        QString question;
    };
    const Case cases[] = {
        {"refused", false, 0, kDecoderQuestion},
        {"refused in English", false, 2, kEnglishQuestion},
        {"accepted", true, 0, kDecoderQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the two windows of FillEveryPicture and drops whatever an earlier case opened on
        // top of them.
        Windows().resize(2);
        for (tagWallWindow& w : Windows())
            w.bSelected = 0;
        device.calls.clear();
        device.contexts.clear();
        commands.slotCameras.clear();
        commands.nLanguage = c.language;
        testsupport::PromptRecorder prompts(c.answer);

        DrawBand();

        EXPECT_EQ(prompts.Texts(), QStringList{c.question});
        if (!c.answer) {
            EXPECT_EQ(Opens(), 0);
            EXPECT_EQ(Windows().size(), 2u);
            EXPECT_TRUE(commands.slotCameras.empty());
            continue;
        }
        // The first picture of the first card is taken over.
        ASSERT_EQ(Windows().size(), 3u);
        EXPECT_EQ(Windows()[2].nSource, 5);
        ASSERT_EQ(commands.slotCameras.size(), 1u);
        EXPECT_EQ(commands.slotCameras[0].nInput, 5);
        EXPECT_EQ(commands.slotCameras[0].nPicture, 0);
    }
}

TEST_F(mouse_route, ACameraPageBandOpensNothingOfflineOrWithoutDecoderCards)
{
    testsupport::PromptRecorder prompts(true);
    CameraPage();
    commands.bOnline = false;
    DrawBand();
    commands.bOnline = true;
    // A new platform loses the camera along with the cards. The camera is put back, so that the
    // lack of cards is the one thing left to stop the band.
    commands.localPlatform = CLocalPlatform();
    tagCameraInfo camera;
    camera.nCameraId = 21;
    camera.strUrl = L"rtsp://cam/21";
    commands.localPlatform.UpdateCamera(camera.nCameraId, camera, 0);
    DrawBand();
    EXPECT_EQ(Opens(), 0);
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_TRUE(commands.slotCameras.empty());
}

TEST_F(mouse_route, ACameraThePlatformDoesNotKnowOpensTheSourceTreesInputWithTheWindowsOwnCut)
{
    CameraPage();
    commands.nSelectedCamera = 99;
    DrawBand();
    ASSERT_EQ(Windows().size(), 1u);
    // The base fixture's selection, input 2, is opened in the camera's place, and no camera is
    // noted for it.
    EXPECT_EQ(Windows()[0].nSource, kInput);
    EXPECT_EQ(Windows()[0].nCutMode, -1);
    EXPECT_TRUE(commands.slotCameras.empty());
}

TEST_F(mouse_route, MovingADecoderWindowSetsThePtzPadByItsCamera)
{
    CPTZDialog pad;
    commands.pPtzPad = &pad;
    // Camera 31 can be steered and camera 32 cannot; 77 in the cases below is left unregistered on
    // purpose.
    for (const auto& [id, ptz] : {std::pair{31, 1}, {32, 0}}) {
        tagCameraInfo camera;
        camera.nCameraId = id;
        camera.nPtz = ptz;
        commands.localPlatform.UpdateCamera(camera.nCameraId, camera, 0);
    }
    struct Case {
        const char* name;
        int kind;
        int cameraId;
        bool before;
        bool after;
    };
    // The last case uses the fixed camera 32 with the pad on: were the window's kind ignored, the
    // pad would go off as in the second case.
    const Case cases[] = {
        {"a steerable camera", 14, 31, false, true},
        {"a fixed camera", 11, 32, true, false},
        {"an unknown camera leaves the pad", 14, 77, true, true},
        {"not a decoder window", 2, 32, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Windows().clear();
        pad.EnablePtz(c.before);
        // Kind and camera are set before the drag because the pad is updated from the window that
        // was moved. The press at (600, 400) falls on its body.
        tagWallWindow& w = PutWindow({500, 300, 700, 450});
        w.nKind = c.kind;
        w.nCameraId = c.cameraId;
        Drag({600, 400}, {650, 420}, {{620, 410}});
        for (CPTZButton* b : pad.Buttons())
            EXPECT_EQ(b->IsActive() != 0, c.after);
    }
}

}  // namespace
}  // namespace walltest
