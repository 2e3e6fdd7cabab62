#include "RibbonFrameSupport.h"
#include "frame/scenes/FrameScenesBarContext.h"

#include "frame/MyBCGPCaptionBar.h"
#include "frame/wall/FrameWallView.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"

#include "ui/UiPalette.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace frametest;

namespace {

// A wall view that answers scene calls as the processor would.
class CaptionRecordingView : public CFrameWallView {
public:
    // The arguments of one scene call, with the screen group reduced to its index so that it
    // compares as a plain number.
    struct Call {
        int sceneId, bMessages, bRebuild, panel;
    };
    std::vector<Call> calls;
    // What each recorded call returns: nonzero for a scene that was called, 0 for a call that
    // failed.
    int result = 1;

    int CallSceneAndRebuild(int sceneId, int bMessages, int bRebuild, ScreenGroup group, IWallFrame*) override
    {
        // Recorded before the result is returned, so a call made to fail still counts in calls.
        calls.push_back({sceneId, bMessages, bRebuild, group.Index()});
        return result;
    }
    // Goes through the override above, so either entry point leaves exactly one record and a
    // result of 0 becomes NotCalled.
    SceneCallOutcome CallSceneWithOutcome(int sceneId, int bMessages, int bRebuild, ScreenGroup group,
                                          IWallFrame* frame) override
    {
        return CallSceneAndRebuild(sceneId, bMessages, bRebuild, group, frame) ? SceneCallOutcome::Called
                                                                               : SceneCallOutcome::NotCalled;
    }
};

// Keeps the ids of the scenes passed on to the matrix. The bar passes one on only after the view's
// call succeeded, which AFailedCallKeepsTheCurrentScene relies on.
class RecordingScenes : public CScenesBar {
public:
    std::vector<int> matrixScenes;
    void CallMatrixScene(int sceneId) override { matrixScenes.push_back(sceneId); }
};

// Processor version words: bits 4-7 equal to 1 mark eight scene banks, bits 8-11 of 4 and above
// a processor of 23 scenes a bank.
constexpr unsigned kEightBanksOf40 = 0x0010;
constexpr unsigned kOneBankOf40 = 0x0000;
// Both fields are set here: bits 8-11 hold 4 and bits 4-7 hold 1, which gives 8 banks of 23, or
// 184 scenes.
constexpr unsigned kEightBanksOf23 = 0x0410;
constexpr unsigned kOneBankOf23 = 0x0400;
constexpr unsigned kGroupScenesDate = 0x130501;

// Gives each test a shown frame with a recording view and scene list attached, polling off and the
// layout inputs set for a frame that has the scene caption bar.
class captionbar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the frame is built, because the inputs decide whether the frame gets a scene
        // caption bar at all; {0, 5} further down yields a frame without one.
        inputs.Set({0, 4});
        savedPanel = g_nPanel;
        savedPolling = g_bScenePolling;
        g_bScenePolling = 0;
        // Wide enough for all forty buttons: the last starts at 10 + 30 * 39 = 1180 and ends at
        // 1212, and the 25 pixels kept free after it make 1237.
        Show(1240);
        frame->SetActiveView(&view);
        frame->SetScenesBar(&scenes);
    }
    void TearDown() override
    {
        // The store outlives the fixture, so it goes back to a fixed version, one bank of 40,
        // whatever the test had set.
        CSceneStore::GetInstance()->SetDeviceVersion(kOneBankOf40, kGroupScenesDate);
        g_nPanel = savedPanel;
        g_bScenePolling = savedPolling;
    }

    // Replaces the frame with a new one of the given width. The new frame has neither the view nor
    // the scene list of the old one, so a test that calls this itself must attach what it needs
    // again.
    void Show(int width)
    {
        frame = BuildFrame();
        frame->resize(width, 500);
        frame->show();
        // Lets the pending show and layout events run, since the tests read the bar's geometry
        // straight afterwards.
        QCoreApplication::processEvents();
    }

    CMyBCGPCaptionBar& Bar() { return frame->m_wndSceneCaptionBar; }

    // Clicks the middle of the button's image by its 0-based index. It does not ask whether the
    // button is shown, so it also serves to prove that a hidden one stays silent.
    void Click(int button) { QTest::mouseClick(&Bar(), Qt::LeftButton, {}, Bar().GetHotRect(button).center()); }

    // The state of every button in order: 0 is normal, 1 the current scene, 2 under the mouse.
    // Comparing the whole list also catches a second button left marked.
    std::vector<int> States()
    {
        std::vector<int> states;
        for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i)
            states.push_back(Bar().GetButton(i).nState);
        return states;
    }

    ScopedLayoutInputs inputs;
    CaptionRecordingView view;
    RecordingScenes scenes;
    // Declared after the view and the scene list it points to, so it is destroyed before them.
    std::unique_ptr<CMainFrame> frame;
    int savedPanel = 0;
    int savedPolling = 0;
};

TEST_F(captionbar, ButtonsOfOneBankAreShownAndEachCallsItsScene)
{
    struct Case {
        unsigned version;
        int deviceScenes;
        int buttons;
    };
    const Case cases[] = {
        {kEightBanksOf40, 320, 40},
        {kOneBankOf40, 40, 40},
        {kEightBanksOf23, 184, 23},
        {kOneBankOf23, 23, 23},
    };
    ASSERT_GE(Bar().width(), 1240);
    // A value the calls below must carry as their panel, showing that the click uses the chosen
    // group.
    g_nPanel = 2;
    for (const Case& c : cases) {
        CSceneStore::GetInstance()->SetDeviceVersion(c.version, kGroupScenesDate);
        ASSERT_EQ(c.deviceScenes, CSceneStore::GetInstance()->GetDeviceSceneCount());
        EXPECT_EQ(c.buttons, Bar().GetSceneButtonCount()) << c.deviceScenes;
        view.calls.clear();
        scenes.matrixScenes.clear();
        // Runs over all forty positions even when only 23 are in use; the count after the loop
        // then shows that the remaining 17 clicks called nothing.
        for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i) {
            EXPECT_EQ(i < c.buttons, Bar().IsButtonShown(i)) << c.deviceScenes << " button " << i;
            Click(i);
            if (i >= c.buttons)
                continue;
            ASSERT_EQ(size_t(i + 1), view.calls.size()) << c.deviceScenes << " button " << i;
            const CaptionRecordingView::Call& call = view.calls.back();
            // Scene ids start at 1 while button indexes start at 0, so the first button calls
            // scene 1.
            EXPECT_EQ(i + 1, call.sceneId);
            EXPECT_EQ(1, call.bMessages);
            EXPECT_EQ(1, call.bRebuild);
            EXPECT_EQ(2, call.panel);
            EXPECT_EQ(i + 1, scenes.matrixScenes.back());
            std::vector<int> expected(CMyBCGPCaptionBar::kButtonCount, 0);
            expected[i] = 1;
            EXPECT_EQ(expected, States()) << c.deviceScenes << " button " << i;
        }
        EXPECT_EQ(size_t(c.buttons), view.calls.size()) << c.deviceScenes;
    }
}

TEST_F(captionbar, ShownButtonsArePaintedAndTheOthersAreNot)
{
    CSceneStore::GetInstance()->SetDeviceVersion(kEightBanksOf23, kGroupScenesDate);
    // Takes a scene number, so 5 marks the button with index 4; that is why the loop expects image
    // 1 at i == 4.
    Bar().SetActiveButton(5);
    const QImage picture = Bar().grab().toImage();
    // A point of the image's face left of the number.
    const QPoint face(4, 14);
    for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i) {
        const QRect hot = Bar().GetHotRect(i);
        const QColor painted = picture.pixelColor(hot.topLeft() + face);
        const QColor image = Bar().GetButtonImage(i == 4 ? 1 : 0).pixelColor(face);
        if (i < 23) {
            EXPECT_EQ(image.rgb(), painted.rgb()) << "button " << i;
        } else {
            // Compared with the normal image, which is what a button painted by mistake would show
            // here.
            EXPECT_NE(Bar().GetButtonImage(0).pixelColor(face).rgb(), painted.rgb()) << "button " << i;
        }
    }
}

TEST_F(captionbar, ImagesFitTheButtonsSoNeighboursNeverShareAPoint)
{
    for (int state : {0, 1, 2}) {
        const QImage& image = Bar().GetButtonImage(state);
        EXPECT_LE(image.width(), CMyBCGPCaptionBar::kButtonWidth);
        EXPECT_LE(image.height(), 32);
        EXPECT_EQ(Bar().GetButtonImage(0).size(), image.size());
    }
    for (int i = 0; i < CMyBCGPCaptionBar::kButtonCount; ++i) {
        const tagSceneButton& button = Bar().GetButton(i);
        EXPECT_EQ(i, button.nIndex);
        // Button rectangles are 32 wide but only 30 apart, so neighbours overlap: button 0 covers
        // x 10 to 41 and button 1 starts at 40. Clicks and hovering therefore go by the smaller
        // hot rectangles, which must not meet.
        EXPECT_EQ(QRect(10 + 30 * i, 0, 32, 32), Bar().GetButtonRect(i));
        EXPECT_TRUE(Bar().GetButtonRect(i).contains(Bar().GetHotRect(i)));
        if (i > 0) {
            EXPECT_FALSE(Bar().GetHotRect(i - 1).intersects(Bar().GetHotRect(i))) << i;
        }
    }
}

TEST_F(captionbar, ButtonsLeftOfTheCloseBoxOnly)
{
    CSceneStore::GetInstance()->SetDeviceVersion(kEightBanksOf40, kGroupScenesDate);
    Show(800);
    // The frame was just rebuilt, so the recording view has to be attached again or no click would
    // reach it.
    frame->SetActiveView(&view);
    // The last button shown ends 25 pixels or more left of the bar's right edge.
    const int shown = (Bar().GetClientRect().width() - 25 - 42) / 30 + 1;
    ASSERT_LT(shown, 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(i < shown, Bar().IsButtonShown(i)) << i;
        view.calls.clear();
        // Only buttons lying wholly inside the bar are clicked. Those between the limit and the
        // right edge are hidden yet clickable points, and they must call nothing.
        if (Bar().GetHotRect(i).right() < Bar().width()) {
            Click(i);
            EXPECT_EQ(i < shown ? 1u : 0u, view.calls.size()) << i;
        }
    }
}

TEST_F(captionbar, NoSceneIsCalledWhileScenePollingRunsOrWithoutAView)
{
    // Marks index 2, so the end of the test can tell that the refused clicks left the current
    // scene alone.
    Bar().SetActiveButton(3);
    g_bScenePolling = 1;
    Click(7);
    EXPECT_TRUE(view.calls.empty());
    g_bScenePolling = 0;

    frame->SetActiveView(nullptr);
    Click(7);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(1, Bar().GetButton(2).nState);
}

TEST_F(captionbar, AFailedCallKeepsTheCurrentScene)
{
    Click(2);
    ASSERT_EQ(1, Bar().GetButton(2).nState);
    view.result = 0;
    Click(9);
    // The view was asked a second time, but neither the marked button nor the scene list followed,
    // so both change only after a successful call.
    EXPECT_EQ(2u, view.calls.size());
    EXPECT_EQ(1, Bar().GetButton(2).nState);
    EXPECT_EQ(0, Bar().GetButton(9).nState);
    EXPECT_EQ(std::vector<int>{3}, scenes.matrixScenes);

    // Between the images nothing answers.
    view.result = 1;
    // QRect::right() is the last column inside the rectangle, so one more is the first column past
    // the image of button 4.
    const QRect gap(Bar().GetHotRect(4).right() + 1, 10, 1, 1);
    ASSERT_FALSE(Bar().GetHotRect(5).intersects(gap));
    QTest::mouseClick(&Bar(), Qt::LeftButton, {}, gap.topLeft());
    EXPECT_EQ(2u, view.calls.size());
}

TEST_F(captionbar, SetActiveButtonMarksOneButton)
{
    struct Case {
        int button;
        int current;  // index of the button in state 1 afterwards; -1 none
    };
    // Applied in order: values outside 1..40 leave the state as it was.
    const Case cases[] = {{5, 4}, {0, 4}, {41, 4}, {-3, 4}, {40, 39}, {1, 0}};
    for (const Case& c : cases) {
        Bar().SetActiveButton(c.button);
        std::vector<int> expected(CMyBCGPCaptionBar::kButtonCount, 0);
        if (c.current >= 0)
            expected[c.current] = 1;
        EXPECT_EQ(expected, States()) << c.button;
    }

    // A mixed-matrix frame has no scene caption bar: nothing changes there.
    ScopedLayoutInputs mixed;
    mixed.Set({0, 5});
    // The bar is a member of every frame, but in this layout it was never given a parent, so the
    // call below reaches a bar that was not created.
    const auto other = BuildFrame();
    ASSERT_EQ(nullptr, other->m_wndSceneCaptionBar.parentWidget());
    other->m_wndSceneCaptionBar.SetActiveButton(3);
    EXPECT_EQ(0, other->m_wndSceneCaptionBar.GetButton(2).nState);
}

TEST_F(captionbar, HoverMarksTheButtonUnderTheMouse)
{
    Bar().SetActiveButton(2);
    QTest::mouseMove(&Bar(), Bar().GetHotRect(6).center());
    EXPECT_EQ(2, Bar().GetButton(6).nState);
    // Moving straight to the neighbour must clear the old mark as well as set the new one, without
    // a leave event in between.
    QTest::mouseMove(&Bar(), Bar().GetHotRect(7).center());
    EXPECT_EQ(0, Bar().GetButton(6).nState);
    EXPECT_EQ(2, Bar().GetButton(7).nState);
    // The current scene's button stays marked as such.
    QTest::mouseMove(&Bar(), Bar().GetHotRect(1).center());
    EXPECT_EQ(1, Bar().GetButton(1).nState);
    EXPECT_EQ(0, Bar().GetButton(7).nState);
    QTest::mouseMove(&Bar(), Bar().GetHotRect(8).center());
    // Sent directly to the bar, so the result does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Bar(), &leave);
    EXPECT_EQ(0, Bar().GetButton(8).nState);
    EXPECT_EQ(1, Bar().GetButton(1).nState);
}

// The relative luminance of a colour as the web's accessibility guidelines define it.
double SceneDigitLuminance(const QColor& colour)
{
    // Undoes the sRGB curve for a channel from 0 to 1. The three weights add up to 1, so black
    // gives 0 and white gives 1.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Their contrast ratio, from 1 (the same) to 21 (black on white).
double SceneDigitContrast(const QColor& a, const QColor& b)
{
    const double la = SceneDigitLuminance(a);
    const double lb = SceneDigitLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The box the widest number ("40") takes on a button, in the coordinates of its image.
QRect SceneDigitBox(CMyBCGPCaptionBar& bar, int index)
{
    // Measured with the bar's own font and the flags for centred single-line text, then moved into
    // image coordinates and clipped to the hot rectangle.
    const QRect text = bar.fontMetrics().boundingRect(bar.GetButtonRect(index), Qt::AlignCenter | Qt::TextSingleLine,
                                                      QStringLiteral("40"));
    const QRect hot = bar.GetHotRect(index);
    return text.translated(-hot.topLeft()).intersected(QRect(QPoint(0, 0), hot.size()));
}

TEST_F(captionbar, NumbersReadOnEveryFaceInEveryLook)
{
    // The look applies to the whole program, so it is kept here and applied again at the end.
    const UiLook saved = CUiPalette::CurrentLook();
    for (const UiLook look : {UiLook::Blue, UiLook::Black, UiLook::Aqua, UiLook::Silver}) {
        CUiPalette::ApplyLook(look);
        for (const int state : {0, 1, 2}) {
            const QImage& face = Bar().GetButtonImage(state);
            const QColor digits = Bar().GetDigitColor(state);
            const QRect box = SceneDigitBox(Bar(), 0);
            ASSERT_FALSE(box.isEmpty());
            // Starts at the highest possible ratio, so any pixel can only lower it.
            double worst = 21;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    const QColor behind = face.pixelColor(x, y);
                    // Pixels that are not fully opaque are left out, because what is seen there
                    // also depends on the bar behind the image.
                    if (behind.alpha() == 255)
                        worst = std::min(worst, SceneDigitContrast(digits, behind));
                }
            }
            // The guidelines ask for at least 4.5 for text of normal size.
            EXPECT_GE(worst, 4.5) << "look " << int(look) << " state " << state;
        }
    }

    // As painted, in the dark look whose text colour is pale: a normal button, the current
    // scene's and the one under the mouse each show their number dark on their light face.
    CUiPalette::ApplyLook(UiLook::Black);
    Bar().SetActiveButton(5);
    QTest::mouseMove(&Bar(), Bar().GetHotRect(8).center());
    ASSERT_EQ(2, Bar().GetButton(8).nState);
    const QImage picture = Bar().grab().toImage();
    // One button of each kind: index 1 is normal, 4 is the current scene and 8 is under the mouse.
    for (const int index : {1, 4, 8}) {
        const QRect hot = Bar().GetHotRect(index);
        const QRect box = SceneDigitBox(Bar(), index).translated(hot.topLeft());
        // Smoothed digit edges blend into the face, so the darkest pixel in the box is taken as
        // the digit's colour.
        QColor darkest = Qt::white;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (SceneDigitLuminance(picture.pixelColor(x, y)) < SceneDigitLuminance(darkest))
                    darkest = picture.pixelColor(x, y);
        const QColor face = Bar().GetButtonImage(Bar().GetButton(index).nState).pixelColor(4, 14);
        EXPECT_GE(SceneDigitContrast(darkest, face), 4.5) << "button " << index;
    }
    CUiPalette::ApplyLook(saved);
}

}  // namespace

TEST_F(captionbar, TheSceneListCallsItsSceneOnTheWallViewAndMarksTheButton)
{
    // Declared before the list that uses it, so it is destroyed after the list.
    const std::unique_ptr<IScenesBarContext> context = MakeFrameScenesBarContext(frame.get());
    QWidget page;
    CScenesBar list;
    list.SetContext(context.get());
    ASSERT_EQ(list.Create(&page, CScenesBar::kControlId), 1);
    // The page lists the group the chosen wall shows, as choosing a wall refills it.
    g_nPanel = 1;
    ASSERT_EQ(list.ReloadScenes(1), 1);
    list.SelectScene(6, 0);
    list.OnOpenScene();
    ASSERT_EQ(1u, view.calls.size());
    EXPECT_EQ(6, view.calls[0].sceneId);
    EXPECT_EQ(1, view.calls[0].bMessages);
    EXPECT_EQ(1, view.calls[0].bRebuild);
    EXPECT_EQ(1, view.calls[0].panel);
    std::vector<int> expected(CMyBCGPCaptionBar::kButtonCount, 0);
    // Scene 6 belongs to the button with index 5.
    expected[5] = 1;
    EXPECT_EQ(expected, States());
}
