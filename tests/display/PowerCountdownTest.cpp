// The power-off countdown window: its count and the end of the lock, its text by language, its
// place, size and translucency, and how it paints.
#include "app/LanguageFixture.h"

#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "display/PowerLockOwner.h"
#include "display/TicketTimerDlg.h"
#include "support/TestSupport.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

// Counts the releases, so a test can tell a lock released once from one released twice or not at
// all.
class CountdownLockOwner : public IPowerLockOwner {
public:
    void ReleasePowerLock() override { ++releases; }
    int releases = 0;
};

// The list is static because a Qt message handler is a plain function pointer: the lambda that
// fills it cannot capture the fixture.
QStringList& CountdownTraces()
{
    static QStringList traces;
    return traces;
}

// The countdown takes its settings from globals, so the fixture saves them before a test changes
// them and puts them back afterwards. Tests set the globals first, then call StartCountdown, and
// drive the ticks by hand through OnTimer without waiting for real seconds.
class powerCountdown : public ::testing::Test {
protected:
    powerCountdown()
        : m_lockTime(g_nPowerLockTime), m_fontSize(g_nPowerOffFontSize), m_colour(g_crPowerOffColor),
          m_state(g_nPowerOffState)
    {
        CountdownTraces().clear();
        // While this handler is installed, debug messages are collected and all others are
        // dropped; nothing is passed on to the previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg)
                CountdownTraces() << text;
        });
        SetLanguageIndex(0);
        m_window.SetOwner(&m_owner);
        // The countdown traces its seconds to the display room's debug messages, off by default.
        QLoggingCategory::setFilterRules(QStringLiteral("tessaly.display.debug=true"));
    }
    ~powerCountdown() override
    {
        QLoggingCategory::setFilterRules(QString());
        // The handler goes back after each test, since the one installed here would go on
        // swallowing the messages of later tests.
        qInstallMessageHandler(m_previous);
        g_nPowerLockTime = m_lockTime;
        g_nPowerOffFontSize = m_fontSize;
        g_crPowerOffColor = m_colour;
        g_nPowerOffState = m_state;
    }

    // The window as it paints now.
    QImage Picture() { return m_window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declared first, so it exists before the constructor sets the language and is destroyed after
    // the window.
    languagetest::ScopedLanguageState m_language;
    int m_lockTime, m_fontSize;
    std::uint32_t m_colour;
    int m_state;
    QtMessageHandler m_previous = nullptr;
    // Stands before m_window, which is given a pointer to it: members are destroyed in reverse
    // order, so the owner outlives the window.
    CountdownLockOwner m_owner;
    CTicketTimerDlg m_window;
};

TEST_F(powerCountdown, ALockTimeOfOneOrLessHidesAtTheFirstTickAndEndsTheLock)
{
    for (const int lockTime : {1, 0, -5}) {
        g_nPowerLockTime = lockTime;
        // The owner and the window serve all three rounds, so the count and the traces start
        // afresh in each.
        m_owner.releases = 0;
        CountdownTraces().clear();
        m_window.StartCountdown();
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_TRUE(m_window.IsCounting());
        // The lock time is shown as it was set, without a lower limit: -5 gives "-5 秒" until the
        // first tick.
        EXPECT_EQ(m_window.Text(), QStringLiteral("%1 秒").arg(lockTime));
        m_window.OnTimer(CTicketTimerDlg::kTimerId);
        EXPECT_TRUE(m_window.isHidden()) << lockTime;
        EXPECT_FALSE(m_window.IsCounting()) << lockTime;
        // The count ends at 0 even when it started at -5, so it is not simply lowered by one.
        EXPECT_EQ(m_window.GetSecondsLeft(), 0) << lockTime;
        EXPECT_EQ(m_owner.releases, 1) << lockTime;
        // The tick first tells the debug output the seconds it found.
        EXPECT_EQ(CountdownTraces(), QStringList{QStringLiteral("%1 秒").arg(lockTime)});
    }
    // A timer that is not the countdown's changes nothing.
    g_nPowerLockTime = 3;
    // The same window starts again after it has run out and hidden itself.
    m_window.StartCountdown();
    m_window.OnTimer(CTicketTimerDlg::kTimerId + 1);
    EXPECT_EQ(m_window.GetSecondsLeft(), 3);
    m_window.OnTimer(CTicketTimerDlg::kTimerId);
    EXPECT_EQ(m_window.Text(), QStringLiteral("2 秒"));
    EXPECT_TRUE(m_window.isVisible());

    // Without an owner the lock ends all the same.
    CTicketTimerDlg alone;
    // Set to 1 beforehand, so the 0 checked below has to come from the tick. With a lock time of 1
    // the first tick is also the last.
    g_nPowerOffState = 1;
    g_nPowerLockTime = 1;
    alone.StartCountdown();
    alone.OnTimer(CTicketTimerDlg::kTimerId);
    EXPECT_EQ(g_nPowerOffState, 0);
}

TEST_F(powerCountdown, TheTextFollowsTheLanguage)
{
    g_nPowerLockTime = 60;
    for (const auto& [language, text] : std::vector<std::pair<int, QString>>{{0, "60 秒"}, {1, "60 S"}, {2, "60 S"}, {4, "60 S"}}) {
        SetLanguageIndex(language);
        // Starting again while a countdown is running sets it back to 60 and writes the text anew
        // in the current language.
        m_window.StartCountdown();
        EXPECT_EQ(m_window.Text(), text) << language;
    }
    // The loop leaves language 4 set, so this tick turns "60 S" into "59 S".
    m_window.OnTimer(CTicketTimerDlg::kTimerId);
    EXPECT_EQ(m_window.Text(), QStringLiteral("59 S"));
}

TEST_F(powerCountdown, TheWindowSitsFlushRightAtTheTopTranslucentAndOnTop)
{
    g_nPowerLockTime = 60;
    m_window.StartCountdown();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Dialog units depend on the font, so the expected size is worked out from the window's own
    // font and not given in pixels.
    EXPECT_EQ(m_window.size(), DialogUnitsToPixels(m_window.font(), 0, 0, 115, 50).size());
    // QRect::right() is the last column inside the rectangle, so equal values mean no gap and no
    // overhang.
    EXPECT_EQ(m_window.geometry().right(), screen.right());
    EXPECT_EQ(m_window.geometry().top(), screen.top());
    // An alpha of 240 out of 255 is about 94 percent opaque.
    EXPECT_EQ(m_window.windowOpacity(), 240 / 255.0);
    EXPECT_TRUE(m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(m_window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(m_window.isWindow());
}

TEST_F(powerCountdown, ItPaintsTheSecondsCentredInTheFontColourOnGreen)
{
    g_nPowerLockTime = 60;
    g_nPowerOffFontSize = 28;
    const QColor text(0x12, 0x34, 0xAB);
    // The file's colour is 0xRRGGBB; bits above the 24 are no part of it.
    for (const std::uint32_t colour : {0x1234ABu, 0x7F1234ABu}) {
        g_crPowerOffColor = colour;
        m_window.StartCountdown();
        const QImage picture = Picture();
        const QColor background(128, 255, 128);
        EXPECT_EQ(picture.pixelColor(0, 0), background);
        EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1), background);
        // The bounds start reversed so that the first painted pixel sets both. With nothing
        // painted, left stays at the width and the right margin also comes out as the width, so
        // the centring check would pass; the count of text pixels catches that case.
        int inText = 0, left = picture.width(), right = -1;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // A COLORREF keeps red in its lowest byte, so 0x1234AB read that way would give
                // red 0xAB and blue 0x12.
                EXPECT_NE(c, QColor(0xAB, 0x34, 0x12)) << "not read as a COLORREF";
                inText += c == text;
                // Smoothed glyph edges are neither pure text colour nor background. They count
                // towards the extent of the text, but not towards inText.
                if (c != background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        EXPECT_GT(inText, 20) << std::hex << colour;
        // Compares the free columns on both sides. In a picture 200 wide with text from 60 to 140,
        // they are 60 and 200 - 1 - 140 = 59, a difference of 1.
        EXPECT_LE(std::abs(left - (picture.width() - 1 - right)), 3) << "centred: " << left << " / " << right;
    }
    // A picture to look at: the window holds too few colours for the pictures' blank check.
    g_nPowerOffFontSize = 60;
    g_crPowerOffColor = 0xFF0000;
    m_window.StartCountdown();
    EXPECT_TRUE(Picture().save(QStringLiteral(TESSALY_BINARY_DIR "/power-countdown.png"), "PNG"));
}

}  // namespace
