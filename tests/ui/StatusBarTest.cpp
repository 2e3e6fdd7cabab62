/*
 * Checks the status bar from values down to pixels: the arithmetic and drawing of the progress
 * element, the placing of panes and extended elements, and the way an update rule changes a pane's
 * text and width. Each test builds a Frame, adds elements and calls Show before it reads geometry,
 * because sizes and visibility mean nothing until the window is shown and laid out. State reaches
 * the elements through the frame's router when RunIdleUpdate is called.
 */
#include "RibbonTestSupport.h"

#include "ui/RibbonProgressBar.h"
#include "ui/RibbonStatusPane.h"
#include "ui/UiPalette.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// The same element goes through all the cases, so each one also starts from the range and position
// left by the one before.
TEST(statusbar, TheProgressElementShowsRangeAndPosition)
{
    struct Case {
        int min;
        int max;
        int pos;
        int expectedMin;
        int expectedMax;
        int expectedPos;
        double filled;  // share of the bar
    };
    // The last row spans 4,000,000,000, more than a 32-bit int can hold, so the share has to be
    // worked out in a wider type. In the row with equal ends the position is held to 5 and nothing
    // is filled, although 5 is also the maximum.
    const Case cases[] = {
        {0, 100, 0, 0, 100, 0, 0.0},
        {0, 100, 50, 0, 100, 50, 0.5},
        {0, 200, 50, 0, 200, 50, 0.25},
        {10, 20, 20, 10, 20, 20, 1.0},
        {0, 100, 150, 0, 100, 100, 1.0},   // past the end: kept at the end
        {0, 100, -5, 0, 100, 0, 0.0},
        {100, 0, 25, 0, 100, 25, 0.25},    // ends given the wrong way round
        {5, 5, 9, 5, 5, 5, 0.0},           // an empty range draws nothing and divides by nothing
        {-2000000000, 2000000000, 0, -2000000000, 2000000000, 0, 0.5},
    };
    Frame frame;
    auto* progress = new CRibbonProgressBar(32956, 200, 20);
    frame.status->AddExtendedElement(progress, "Process");
    frame.Show();
    frame.router.RunIdleUpdate();
    EXPECT_TRUE(progress->isEnabled());  // no handler for its id: still drawn in colour
    const QColor chunk = CUiPalette::Current().clrProgressChunk;
    for (const Case& c : cases) {
        progress->SetRange(c.min, c.max);
        // The range has to be set first, because the position is held to the range in force. After
        // 10..20, setting 150 first would keep 20, and the new range 0..100 would then leave it
        // there instead of at 100.
        progress->SetPos(c.pos);
        EXPECT_EQ(c.expectedMin, progress->GetRangeMin());
        EXPECT_EQ(c.expectedMax, progress->GetRangeMax());
        EXPECT_EQ(c.expectedPos, progress->GetPos());

        // The bar without its border of 2 on each side: a width of 200 leaves 196, so position 50
        // of 0..200 should fill 49.
        const QRect inner = QRect(QPoint(0, 0), progress->size()).adjusted(2, 2, -2, -2);
        const QRect filled = progress->GetChunkRect();
        // The tolerance of one pixel allows for rounding to whole pixels.
        EXPECT_NEAR(c.filled * inner.width(), filled.width(), 1.0) << c.min << ".." << c.max << " @ " << c.pos;

        // What is drawn: the chunk's colour inside the filled part, none beyond it.
        const QImage look = progress->grab().toImage();
        const int y = progress->height() / 2;
        // Compares each colour channel with a tolerance of 40, so shading within the chunk still
        // counts as its colour.
        auto isChunk = [&](int x) {
            const QColor colour = look.pixelColor(x, y);
            return qAbs(colour.green() - chunk.green()) < 40 && qAbs(colour.red() - chunk.red()) < 40 &&
                   qAbs(colour.blue() - chunk.blue()) < 40;
        };
        // A chunk of a few pixels or none has no middle worth sampling, so the check is left out.
        if (filled.width() > 4) {
            EXPECT_TRUE(isChunk(filled.left() + filled.width() / 2));
        }
        // The sample lies just inside the right end, at x 196 for a width of 200. It is skipped
        // when the chunk reaches that far, as in the full cases.
        if (filled.width() < inner.width() - 4) {
            EXPECT_FALSE(isChunk(inner.right() - 1));
        }
    }
}

// The two lists are counted and indexed apart, and extended elements run from left to right in the
// order they were added.
TEST(statusbar, PanesSitLeftExtendedElementsRightWithTheirLabels)
{
    Frame frame;
    auto* pane = new CRibbonStatusPane(59142, "Ready");
    auto* hiddenPane = new CRibbonStatusPane(59143, "Hidden");
    auto* progress = new CRibbonProgressBar(32956, 200, 20);
    auto* clock = new CRibbonStatusPane(59144, "12:00", true, "00:00:00");
    frame.status->AddElement(pane, "Status");
    frame.status->AddElement(hiddenPane, "Hidden", false);
    frame.status->AddExtendedElement(progress, "Process");
    frame.status->AddExtendedElement(clock, "Clock");
    frame.Show();

    // The hidden pane counts too: hiding affects what is shown, not membership.
    EXPECT_EQ(2, frame.status->GetCount());
    EXPECT_EQ(2, frame.status->GetExCount());
    EXPECT_EQ(progress, frame.status->GetExElement(0));
    // Index 2 is one past the end and gives nullptr; an unknown id and a null element below
    // likewise give an empty answer.
    EXPECT_EQ(nullptr, frame.status->GetExElement(2));
    EXPECT_EQ(progress, frame.status->FindByID(32956));
    EXPECT_EQ(nullptr, frame.status->FindByID(1));
    EXPECT_EQ(QString("Process"), frame.status->GetLabel(progress));
    EXPECT_TRUE(progress->toolTip().contains("Process"));
    EXPECT_EQ(QString(), frame.status->GetLabel(nullptr));

    const QRect bar = frame.status->rect();
    // The progress bar and the clock together need far less than half of the frame's default width
    // of 1100, so the middle divides the two groups.
    EXPECT_LT(pane->geometry().right(), bar.center().x());
    EXPECT_GT(progress->geometry().left(), bar.center().x());
    EXPECT_LT(progress->geometry().right(), clock->geometry().left());
    EXPECT_TRUE(bar.contains(clock->geometry()));
    EXPECT_EQ(200, progress->width());
    // isVisible is false for everything in a window not yet shown, so this says something only
    // after Show.
    EXPECT_FALSE(hiddenPane->isVisible());
    // The clock keeps the width of its widest text.
    EXPECT_GE(clock->width(), clock->fontMetrics().horizontalAdvance("00:00:00"));
}

TEST(statusbar, PaneTextFollowsItsUpdateHandlerAndTheBarMakesRoom)
{
    Frame frame;
    auto* pane = new CRibbonStatusPane(59142, "Off");
    auto* next = new CRibbonStatusPane(59145, "Next");
    frame.status->AddElement(pane, "Link");
    frame.status->AddElement(next, "Next");
    frame.Show();
    QString text = "Off";
    frame.router.AddUpdate(59142, [&](CCmdUI* pCmdUI) {
        // The id has no execute handler at this point, so without this call the pane would be
        // greyed.
        pCmdUI->Enable(true);
        pCmdUI->SetText(text);
    });
    frame.router.RunIdleUpdate();
    // The width with the short text, kept for comparison once the longer text is in.
    const int narrow = pane->width();
    EXPECT_TRUE(pane->isEnabled());

    text = "Connected to controller 2";
    frame.router.RunIdleUpdate();
    EXPECT_EQ(text, pane->GetText());
    // The new text is there right after the pass, but the new layout may wait for the event loop,
    // so pending events are run before widths are read.
    QCoreApplication::processEvents();
    EXPECT_GT(pane->width(), narrow);
    // The neighbour has to move along, or the wider pane would cover it.
    EXPECT_GT(next->x(), pane->geometry().right());
    // A static pane sends nothing when clicked.
    int runs = 0;
    // The id now has a handler and its rule enables it, so a click that was sent would be counted;
    // zero shows that the pane sent none.
    frame.router.AddCommand(59142, [&] { ++runs; });
    QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
    EXPECT_EQ(0, runs);
}

}  // namespace
