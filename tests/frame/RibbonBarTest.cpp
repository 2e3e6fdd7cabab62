/*
 * Checks the logo, owner banner and power-off countdown that the main tools bar places beside its
 * categories, and that a status bar keeps right clicks away from its elements. Placement is tested
 * on a whole shown frame, because the room for a drawing depends on the active category's panels
 * and on the frame's width; logo loading and the counting itself run on a bare bar. Time is not
 * waited for: the tests call OnTimer themselves. The countdown works on process-wide globals, so
 * those tests hold a ScopedPowerOff from before their first change.
 */
#include "RibbonFrameSupport.h"

#include "frame/MyRibbonStatusBar.h"
#include "frame/QuorlinMainToolsBar.h"
#include "ui/RibbonStatusPane.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

using namespace frametest;

namespace {

// The power-off values as start-up reads them, restored after a test.
class ScopedPowerOff {
public:
    // The values are copied here, so the object has to be declared before a test assigns the first
    // of them; otherwise the changed value would be the one put back.
    ScopedPowerOff()
        : m_lockTime(g_nPowerLockTime), m_fontSize(g_nPowerOffFontSize), m_alignLeft(g_bPowerOffAlignLeft),
          m_colour(g_crPowerOffColor), m_state(g_nPowerOffState)
    {
    }
    // Runs as well when a failed ASSERT leaves the test early, so its lock time or font size does
    // not reach the next test.
    ~ScopedPowerOff()
    {
        g_nPowerLockTime = m_lockTime;
        g_nPowerOffFontSize = m_fontSize;
        g_bPowerOffAlignLeft = m_alignLeft;
        g_crPowerOffColor = m_colour;
        g_nPowerOffState = m_state;
    }

private:
    int m_lockTime, m_fontSize, m_alignLeft;
    std::uint32_t m_colour;
    int m_state;
};

// A program folder holding the logos asked for: a 40 x 24 tile of one colour each.
struct LogoFolder {
    testsupport::TempFolder folder;
    // Declared after folder and therefore destroyed before it: the redirection of the program
    // folder ends while the folder still exists. It is a pointer so that it can be created last,
    // once the files are written.
    std::unique_ptr<testsupport::ScopedAppDir> appDir;

    LogoFolder(bool bmp, bool png)
    {
        if (bmp)
            Tile(QColor(0x20, 0xa0, 0x40)).save(folder.File("embededlogo.bmp"), "BMP");
        if (png) {
            QImage half = Tile(QColor(0xff, 0x00, 0xff));
            // One half-transparent white pixel on opaque magenta. Weighed by its opacity, a
            // channel of 0xff is stored as about 0x80; reading the pixel back divides by the
            // opacity again and gives about 0xff, with a little lost to rounding. The test
            // therefore allows a small difference.
            half.setPixelColor(0, 0, QColor(0xff, 0xff, 0xff, 0x80));
            half.save(folder.File("embededlogo.png"), "PNG");
        }
        appDir = std::make_unique<testsupport::ScopedAppDir>(folder.Path());
    }

    static QImage Tile(const QColor& colour)
    {
        QImage tile(40, 24, QImage::Format_ARGB32);
        tile.fill(colour);
        return tile;
    }
};

// A shown frame with its bars, the given width, and the first category active.
std::unique_ptr<CMainFrame> ShownFrame(int width)
{
    auto frame = BuildFrame();
    frame->resize(width, 600);
    frame->show();
    // Sizes and layout settle through events. Until these have been delivered, the bar's width and
    // the panels' rectangles, from which the tests calculate positions, are not final.
    QCoreApplication::processEvents();
    frame->m_wndRibbonBar.SetActiveCategory(frame->m_pCategories[0]);
    QCoreApplication::processEvents();
    return frame;
}

int RightOf(const QRect& rect)
{
    // The edge just past the rectangle. QRect::right() is one less: for x 0 and width 40 it gives
    // 39, this gives 40, which suits the distances measured below.
    return rect.x() + rect.width();
}

TEST(ribbonbar, LogoComesFromTheBitmapOrElseThePicture)
{
    struct Case {
        bool bmp;
        bool png;
        QColor colour;  // invalid: no logo
    };
    // With both files present the green bitmap wins over the magenta picture; the picture counts
    // only when there is no bitmap.
    const Case cases[] = {
        {false, false, QColor()},
        {true, false, QColor(0x20, 0xa0, 0x40)},
        {false, true, QColor(0xff, 0x00, 0xff)},
        {true, true, QColor(0x20, 0xa0, 0x40)},
    };
    for (const Case& c : cases) {
        LogoFolder logos(c.bmp, c.png);
        // A new bar for each case, since a bar keeps the first logo it has loaded.
        CQuorlinMainToolsBar bar;
        bar.LoadLogo();
        ASSERT_EQ(c.colour.isValid(), bar.HasLogo()) << c.bmp << c.png;
        if (!c.colour.isValid())
            continue;
        EXPECT_EQ(QSize(40, 24), bar.GetLogo().size());
        EXPECT_EQ(c.colour.rgb(), bar.GetLogo().pixelColor(10, 10).rgb());
        if (!c.bmp) {
            // Its colours weighed by their opacity, and read back as they were.
            EXPECT_EQ(QImage::Format_ARGB32_Premultiplied, bar.GetLogo().format());
            const QColor corner = bar.GetLogo().pixelColor(0, 0);
            EXPECT_NEAR(0x80, corner.alpha(), 1);
            EXPECT_NEAR(0xff, corner.red(), 2);
        }
        // A logo once loaded stays, whatever the folder holds later.
        LogoFolder other(true, false);
        // The program folder now holds a green bitmap. The magenta case is the telling one: the
        // bar would turn green if it read the folder again.
        bar.LoadLogo();
        EXPECT_EQ(c.colour.rgb(), bar.GetLogo().pixelColor(10, 10).rgb());
    }
}

TEST(ribbonbar, LogoOrBannerBesideTheFirstCategoryOfAWideFrame)
{
    ScopedLayoutInputs inputs;
    inputs.Set({0, 4});
    // Made before the frame, because the test does not call LoadLogo itself: the files have to be
    // in place when the frame sets up its bar.
    LogoFolder logos(true, false);
    const auto frame = ShownFrame(1200);
    CQuorlinMainToolsBar& bar = frame->m_wndRibbonBar;
    const int barWidth = bar.width();
    const int barHeight = bar.height();

    tagOwnerBanner banner;
    banner.bShown = 0;
    bar.SetOwnerBanner(banner);
    // The 40 x 24 tile ends 5 pixels from the right edge of the bar and 7 above its bottom; the
    // pixel sampled below is the tile's middle, 20 and 12 further in.
    EXPECT_EQ(QRect(barWidth - 5 - 40, barHeight - 7 - 24, 40, 24), bar.GetLogoRect());
    EXPECT_TRUE(bar.GetBannerRect().isEmpty());
    const QImage picture = bar.grab().toImage();
    EXPECT_EQ(QColor(0x20, 0xa0, 0x40).rgb(), picture.pixelColor(barWidth - 5 - 20, barHeight - 7 - 12).rgb());

    // The frame's settings hand the banner over: it takes the logo's place.
    banner.bShown = 1;
    banner.strOwnerName = "华东调度中心";
    banner.strTelephone = "021-5555 0100";
    banner.nFontHeight = 24;
    // Sent through the frame's signal and not set on the bar directly, so the connection between
    // the two is tested as well.
    emit frame->ownerBannerLoaded(banner);
    EXPECT_EQ(banner, bar.GetOwnerBanner());
    EXPECT_TRUE(bar.GetLogoRect().isEmpty());
    const QRect text = bar.GetBannerRect();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(barWidth - 15, RightOf(text));
    EXPECT_EQ(barHeight - 10, text.y() + text.height());
    // The text is aligned to the right, so its left edge depends on its length; it must stay more
    // than 15 pixels clear of the first category's panel.
    EXPECT_GT(text.x(), RightOf(frame->m_pCategories[0]->GetPanel(0)->GetRect()) + 15);

    // Banner keys missing from the settings: shown, with empty texts (a single blank).
    bar.SetOwnerBanner(tagOwnerBanner{QString(), QString(), 1, 30});
    EXPECT_FALSE(bar.GetBannerRect().isEmpty());
    EXPECT_TRUE(bar.GetLogoRect().isEmpty());

    // A banner too wide for the room beside the panel is not drawn.
    bar.SetOwnerBanner(tagOwnerBanner{QString(300, QChar(u'宽')), "1", 1, 30});
    EXPECT_TRUE(bar.GetBannerRect().isEmpty());

    // Another category, or a frame of 900 pixels or less: nothing.
    bar.SetOwnerBanner(banner);
    bar.SetActiveCategory(frame->m_pCategories[1]);
    EXPECT_TRUE(bar.GetBannerRect().isEmpty());
    // Going back brings the banner up again, which shows that the empty rectangle came from the
    // category and not from a lost banner. The resize that follows goes to exactly 900, the
    // largest width without a drawing.
    bar.SetActiveCategory(frame->m_pCategories[0]);
    EXPECT_FALSE(bar.GetBannerRect().isEmpty());
    frame->resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.GetBannerRect().isEmpty());
    banner.bShown = 0;
    // The banner is switched off so that it cannot be the reason for the missing logo; only the
    // width is left to explain it.
    bar.SetOwnerBanner(banner);
    EXPECT_TRUE(bar.GetLogoRect().isEmpty());
}

TEST(ribbonbar, WithoutALogoNeitherLogoNorBannerIsDrawn)
{
    ScopedLayoutInputs inputs;
    inputs.Set({0, 4});
    // The banner depends on a loaded logo although it is drawn in the logo's place: even with
    // shown set to 1 and both texts given, its rectangle stays empty.
    LogoFolder none(false, false);
    const auto frame = ShownFrame(1200);
    for (int shown : {0, 1}) {
        frame->m_wndRibbonBar.SetOwnerBanner(tagOwnerBanner{"单位", "电话", shown, 30});
        EXPECT_TRUE(frame->m_wndRibbonBar.GetLogoRect().isEmpty()) << shown;
        EXPECT_TRUE(frame->m_wndRibbonBar.GetBannerRect().isEmpty()) << shown;
    }
}

TEST(ribbonbar, CountdownTextIsPaddedToTheLockTime)
{
    ScopedLayoutInputs inputs;
    ScopedPowerOff power;
    struct Case {
        int lockTime;
        int ticks;
        int language;
        const char* text;
    };
    // The remaining time is padded to as many digits as the lock time has: 60 - 53 gives "07", 100
    // - 93 gives "007" and 9 - 2 gives "7". Language 0 ends in the Chinese unit, the other
    // languages tried here in "S".
    const Case cases[] = {
        {60, 53, 0, "07秒"}, {60, 53, 2, "07S"}, {60, 0, 0, "60秒"},  {100, 93, 1, "007S"},
        {9, 2, 0, "7秒"},    {60, 59, 5, "01S"}, {1000, 0, 4, "1000S"},
    };
    for (const Case& c : cases) {
        SetLanguageIndex(c.language);
        g_nPowerLockTime = c.lockTime;
        CQuorlinMainToolsBar bar;
        bar.StartPowerOffCountdown();
        // Each call stands for one expiry of the timer, so no real time passes; with no ticks the
        // text shows the full lock time.
        for (int i = 0; i < c.ticks; ++i)
            bar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
        EXPECT_EQ(QString(c.text), bar.GetCountdownText()) << c.lockTime << " " << c.ticks;
    }
}

TEST(ribbonbar, CountdownEndsThePowerOffLock)
{
    ScopedPowerOff power;
    g_nPowerLockTime = 3;
    g_nPowerOffState = 1;
    // Declared before the bar, which is given its address, so the widget is still alive when the
    // bar is destroyed.
    QWidget wall;
    CQuorlinMainToolsBar bar;
    bar.SetLockOwner(&wall);
    bar.StartPowerOffCountdown();
    EXPECT_TRUE(bar.IsCountdownRunning());
    EXPECT_EQ(3, bar.GetCountdown());

    // Other timers of the bar leave it alone.
    bar.OnTimer(1012);
    EXPECT_EQ(3, bar.GetCountdown());
    bar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
    bar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
    EXPECT_EQ(1, bar.GetCountdown());
    // One tick is left and the lock still holds: the state is cleared only when the count reaches
    // 0.
    EXPECT_EQ(1, g_nPowerOffState);

    // Starting again while it runs counts from the full time.
    bar.StartPowerOffCountdown();
    EXPECT_EQ(3, bar.GetCountdown());
    for (int i = 0; i < 3; ++i)
        bar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
    EXPECT_EQ(0, bar.GetCountdown());
    EXPECT_FALSE(bar.IsCountdownRunning());
    EXPECT_EQ(0, g_nPowerOffState);

    // No window to repaint: the lock still ends.
    g_nPowerOffState = 1;
    // This bar gets no lock owner, so reaching 0 has to clear the state without a window to turn
    // to.
    CQuorlinMainToolsBar alone;
    alone.StartPowerOffCountdown();
    for (int i = 0; i < 3; ++i)
        alone.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
    EXPECT_EQ(0, g_nPowerOffState);
}

TEST(ribbonbar, CountdownIsDrawnBesideTheSecondCategory)
{
    ScopedLayoutInputs inputs;
    inputs.Set({0, 4, false, true});
    ScopedPowerOff power;
    g_nPowerLockTime = 60;
    g_nPowerOffFontSize = 40;
    // Red sits in the high byte of the three, as the search for red pixels below confirms. In a
    // Windows COLORREF the same number would be blue.
    g_crPowerOffColor = 0xFF0000;
    const auto frame = ShownFrame(1600);
    CQuorlinMainToolsBar& bar = frame->m_wndRibbonBar;
    CRibbonCategory* basic = frame->m_pCategories[1];
    // ShownFrame leaves the first category active. The events after the switch let the panels of
    // this one be laid out before the position of its last panel is read.
    bar.SetActiveCategory(basic);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.GetCountdownRect().isEmpty());  // not started

    bar.StartPowerOffCountdown();
    const int lastRight = RightOf(basic->GetPanel(basic->GetPanelCount() - 1)->GetRect());
    struct Case {
        int alignLeft;
        int left;   // -1: ends 15 pixels inside the bar instead
    };
    for (const Case& c : {Case{1, lastRight + 15}, Case{0, -1}}) {
        // The alignment is looked up whenever the rectangle is asked for, so changing the global
        // is enough and the countdown need not be started again.
        g_bPowerOffAlignLeft = c.alignLeft;
        const QRect text = bar.GetCountdownRect();
        ASSERT_FALSE(text.isEmpty()) << c.alignLeft;
        if (c.left >= 0) {
            EXPECT_EQ(c.left, text.x());
        } else {
            EXPECT_EQ(bar.width() - 15, RightOf(text));
        }
        EXPECT_EQ(bar.height() - 10, text.y() + text.height());
        // Drawn in the configured colour: red.
        bar.update();
        const QImage picture = bar.grab().toImage();
        int red = 0;
        // bottom() and right() are the last row and column inside the rectangle, hence the <=.
        // Smoothed edges of the digits mix with the background, so the thresholds count only
        // nearly pure red and the test asks for more than 20 such pixels, not an exact number.
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                red += pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
            }
        }
        EXPECT_GT(red, 20) << c.alignLeft;
    }

    // Too large for the room, another category, or a narrow frame: nothing.
    g_nPowerOffFontSize = 600;
    EXPECT_TRUE(bar.GetCountdownRect().isEmpty());
    g_nPowerOffFontSize = 40;
    bar.SetActiveCategory(frame->m_pCategories[0]);
    EXPECT_TRUE(bar.GetCountdownRect().isEmpty());
    bar.SetActiveCategory(basic);
    // The text returns with the font size and category, so the running countdown was only hidden
    // and the narrow frame below is tested on its own.
    EXPECT_FALSE(bar.GetCountdownRect().isEmpty());
    frame->resize(880, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.GetCountdownRect().isEmpty());
}

// Records what reaches it of the mouse.
class RecordingWidget : public QWidget {
public:
    using QWidget::QWidget;
    int leftPresses = 0;
    int rightEvents = 0;
    int contextMenus = 0;

protected:
    // The base class is not called, so the events stay accepted and do not travel on to the parent
    // pane, where they would be counted a second time.
    void mousePressEvent(QMouseEvent* event) override { Count(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Count(event); }
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }

private:
    void Count(QMouseEvent* event)
    {
        // Right presses and releases both count, so either half of a click getting through is
        // noticed. For the left button only the press counts, which makes one click exactly 1.
        if (event->button() == Qt::RightButton)
            ++rightEvents;
        else if (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton)
            ++leftPresses;
    }
};

class RecordingPane : public CRibbonStatusPane {
public:
    using CRibbonStatusPane::CRibbonStatusPane;
    int rightEvents = 0;
    int contextMenus = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Counted first, then passed on, so the pane otherwise behaves like a normal one.
        rightEvents += event->button() == Qt::RightButton;
        CRibbonStatusPane::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent*) override { ++contextMenus; }
};

TEST(ribbonstatusbar, RightClicksReachNeitherTheBarNorItsElements)
{
    ScopedLayoutInputs inputs;
    inputs.Set({});
    const auto frame = ShownFrame(1000);
    CMyRibbonStatusBar& status = frame->m_wndStatusBar;
    auto* pane = new RecordingPane(59142, "就绪");
    status.AddElement(pane, "Status");
    // A part of an element added after the element joined the bar.
    auto* part = new RecordingWidget(pane);
    part->setGeometry(0, 0, 8, 8);
    // A child created after its parent became visible stays hidden until it is shown itself.
    part->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(status.isVisible());
    ASSERT_EQ(frame->width(), status.width());

    // The point (20, 5) lies outside the 8 x 8 part, on the pane itself; (4, 4) is the middle of
    // the part.
    QTest::mouseClick(pane, Qt::RightButton, {}, QPoint(20, 5));
    QTest::mouseClick(part, Qt::RightButton, {}, QPoint(4, 4));
    // A request for a context menu is an event separate from the right press, and the keyboard can
    // raise it without any click, so both kinds are sent by hand.
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, QPoint(4, 4), part->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(part, &keyboardMenu);
    QContextMenuEvent paneMenu(QContextMenuEvent::Mouse, QPoint(20, 5), pane->mapToGlobal(QPoint(20, 5)));
    QApplication::sendEvent(pane, &paneMenu);
    EXPECT_EQ(0, pane->rightEvents);
    EXPECT_EQ(0, pane->contextMenus);
    EXPECT_EQ(0, part->rightEvents);
    EXPECT_EQ(0, part->contextMenus);
    // The bar must not answer the clicks with a menu of its own either.
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());

    // The left button works as before.
    QTest::mouseClick(part, Qt::LeftButton, {}, QPoint(4, 4));
    // The left click gets through to the part, so the bar holds events back by button and does not
    // simply block the mouse.
    EXPECT_EQ(1, part->leftPresses);
}

}  // namespace
