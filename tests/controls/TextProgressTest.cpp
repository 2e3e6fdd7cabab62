// The self-painting progress bar: its message answers, the marquee and what a paint shows.
#include "controls/TextProgressCtrl.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using P = CTextProgressCtrl;

TEST(textProgress, positionRangeAndStep)
{
    P bar;
    // The answer is the old range, maximum in the high word and minimum in the low: 0 to 100 at
    // the start. The next answer shows the position still at 0, though the range now begins at 10.
    EXPECT_EQ(bar.SendMessage(P::PBM_SETRANGE32, 10, 50), (100u << 16) | 0u);
    EXPECT_EQ(bar.SendMessage(P::PBM_SETPOS, 70), 0);
    EXPECT_EQ(bar.GetPos(), 50);  // clamped to the maximum
    bar.SetPos(5);
    EXPECT_EQ(bar.GetPos(), 10);  // and to the minimum

    struct Case {
        int from, step, to;
    };
    // A step past one end goes on from the other by the excess: 45 + 10 = 55 is 5 too many, so 10
    // + 5 = 15; 20 - 15 = 5 is 5 too few, so 50 - 5 = 45. The answer is the position before the
    // step.
    for (const Case c : {Case{45, 10, 15}, Case{20, -15, 45}, Case{20, 10, 30}}) {
        bar.SetPos(c.from);
        bar.SetStep(c.step);
        EXPECT_EQ(bar.SendMessage(P::PBM_STEPIT), c.from);
        EXPECT_EQ(bar.GetPos(), c.to) << c.from << " " << c.step;
    }
    P::PBRANGE range;
    EXPECT_EQ(bar.SendMessage(P::PBM_GETRANGE, 1, reinterpret_cast<std::intptr_t>(&range)), 10);
    EXPECT_EQ(range.iHigh, 50);
    EXPECT_EQ(bar.SendMessage(P::PBM_SETRANGE, 0, (200 << 16) | 0), (50u << 16) | 10u);
    EXPECT_EQ(bar.GetRange(false), 200);
}

TEST(textProgress, coloursFallBackToTheSystemUntilSet)
{
    P bar;
    EXPECT_NE(bar.GetBarColor(), P::CLR_DEFAULT);
    EXPECT_EQ(bar.SendMessage(P::PBM_SETBARCOLOR, 0, 0x0000FF), P::CLR_DEFAULT);  // old value: not set
    EXPECT_EQ(bar.SendMessage(P::PBM_GETBARCOLOR), 0x0000FF);
    // CLR_DEFAULT takes the setting back, and GetBarColor gives a real colour again.
    bar.SendMessage(P::PBM_SETBARCOLOR, 0, P::CLR_DEFAULT);
    EXPECT_NE(bar.GetBarColor(), P::CLR_DEFAULT);
}

TEST(textProgress, marqueeTravelsPastTheEndAndBack)
{
    P bar;
    bar.SetWindowText("Busy ");
    bar.SetPos(40);
    EXPECT_EQ(bar.DisplayText(), "Busy 40%");
    EXPECT_EQ(bar.SendMessage(P::PBM_SETMARQUEE, 1, 1000), 1);
    EXPECT_EQ(bar.DisplayText(), "Busy ");  // the percentage goes with the marquee
    // The running block is 20 long, so the end lies at 100 + 20, where the block has just left the
    // bar.
    EXPECT_EQ(bar.MarqueeEnd(), 120);
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 120);
    // The moves are direct calls; no event loop runs here in which a timer could add its own.
    bar.MoveMarquee();
    EXPECT_EQ(bar.GetPos(), 119);  // turned at the end
    bar.SetPos(0);
    bar.MoveMarquee();
    EXPECT_EQ(bar.GetPos(), 1);  // and at the start
    bar.SetMarquee(false, 0);
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 100);
}

TEST(textProgress, paintSplitsBarAndTextColours)
{
    P bar;
    bar.resize(102, 22);
    bar.SetBarColor(0x0000FF);      // red
    bar.SetBkColor(0xFFFFFF);       // white
    bar.SetTextColor(0x000000);     // black over the background
    bar.SetTextBkColor(0xFF0000);   // blue over the bar
    bar.SetPos(30);
    // A border of 1 pixel leaves 100 x 20, so one percent is one pixel: 30 gives x 1 to 30, and
    // the rest starts at 31.
    const P::Areas areas = bar.Layout();
    EXPECT_EQ(areas.bar, QRect(1, 1, 30, 20));
    EXPECT_EQ(areas.after, QRect(31, 1, 70, 20));
    EXPECT_TRUE(areas.before.isEmpty());

    const QImage image = bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 3), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(95, 3), QColor(Qt::white));
    bool blueOnBar = false, blackOnBack = false;
    for (int y = 1; y < 21; ++y) {
        for (int x = 1; x < 101; ++x) {
            const QColor c = image.pixelColor(x, y);
            // Glyph shapes depend on the font, so text is sought by colour anywhere on its side,
            // with limits that allow for smoothed edges.
            blueOnBar |= x < 31 && c.blue() > 128 && c.red() < 128;
            blackOnBack |= x >= 31 && c.lightness() < 100;
        }
    }
    EXPECT_FALSE(blueOnBar);  // "30%" centred starts right of the bar
    EXPECT_TRUE(blackOnBack);

    // At 90 the bar reaches well past the middle, so centred text now lies over it. blueOnBar is
    // still false from the first scan.
    bar.SetPos(90);
    const QImage wide = bar.grab().toImage();
    for (int y = 1; y < 21 && !blueOnBar; ++y)
        for (int x = 1; x < 91; ++x)
            blueOnBar |= wide.pixelColor(x, y).blue() > 128 && wide.pixelColor(x, y).red() < 128;
    EXPECT_TRUE(blueOnBar);  // the text over the bar takes the text-on-bar colour

    P vertical(nullptr, true);
    vertical.resize(22, 102);
    vertical.SetPos(25);
    vertical.SendMessage(P::PBM_SETMARQUEE, 1, 1000);
    vertical.SetPos(50);
    const P::Areas up = vertical.Layout();
    // Upright, positions count from the bottom: 50 puts the block's top at 1 + 100 - 50 = 51 and
    // its 20 pixels end at 70. The 30 already passed lie below, the 50 to come above.
    EXPECT_EQ(up.bar, QRect(1, 51, 20, 20));
    EXPECT_EQ(up.before, QRect(1, 71, 20, 30));
    EXPECT_EQ(up.after, QRect(1, 1, 20, 50));
}

}  // namespace
