// The numeric spin control driven through its buttons and its click handler, and the marquee
// static's scrolling text and painting.
#include "controls/MatrixStatic.h"
#include "controls/NumSpinCtrl.h"

#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct Spin {
    Spin()
    {
        spin.SetBuddy(&edit);
    }
    CNumSpinCtrl spin;
    QLineEdit edit;
};

}  // namespace

TEST(numSpin, ClicksStepRoundClampAndWrap)
{
    struct Case {
        const char* name;
        double min, max, delta;
        int decimals;
        bool wrap;
        const char* start;
        int clicks;
        const char* shown;
    };
    const Case cases[] = {
        // 3 + 2 = 5 is no multiple of 2: one more.
        {"rounds up to a multiple", 0, 10, 2, -1, false, "3", 1, "6"},
        {"down rounds up too", 0, 10, 2, -1, false, "3", -1, "2"},
        {"past the top wraps", 0, 100, 5, 0, true, "100", 1, "0"},
        {"past the top clamps", 0, 100, 5, 0, false, "100", 1, "100"},
        {"past the bottom wraps", 0, 100, 5, 0, true, "0", -1, "100"},
        {"past the bottom clamps", 0, 100, 5, 0, false, "0", -1, "0"},
        {"two clicks", 0, 4096, 2, 0, false, "1024", 2, "1028"},
        // A delta below 1 has no whole part to keep to (it would divide by zero).
        {"delta below one", 0, 10, 0.5, -1, false, "3", 1, "3.5"},
        {"text after the digits", 0, 10, 1, -1, false, "4px", 1, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spin s;
        s.spin.SetRangeAndDelta(c.min, c.max, c.delta);
        s.spin.SetDecimalPlaces(c.decimals);
        s.spin.SetWrap(c.wrap);
        s.edit.setText(QString::fromLatin1(c.start));
        s.spin.OnDeltaPos(c.clicks);
        EXPECT_EQ(QString::fromLatin1(c.shown), s.edit.text());
    }
}

TEST(numSpin, ButtonsStepAndTheReleaseEndsTheScroll)
{
    Spin s;
    s.spin.SetRangeAndDelta(0, 10, 2);
    s.edit.setText("3");
    QSignalSpy ended(&s.spin, &CNumSpinCtrl::EndScroll);
    QString shownAtEnd;
    QObject::connect(&s.spin, &CNumSpinCtrl::EndScroll, [&] { shownAtEnd = s.edit.text(); });
    s.spin.UpButton()->click();
    EXPECT_EQ("6", s.edit.text());
    EXPECT_EQ(1, ended.count());
    EXPECT_EQ("6", shownAtEnd);  // the value is shown before the scroll ends
    s.spin.DownButton()->click();
    EXPECT_EQ("4", s.edit.text());
    EXPECT_EQ(2, ended.count());
}

TEST(numSpin, RangePositionsFormatsAndTheBuddy)
{
    Spin s;
    s.spin.SetRangeAndDelta(0, 1000000, 1);
    EXPECT_EQ(32767, s.spin.GetSteps());

    s.spin.SetRangeAndDelta(0, 100, 5);
    s.spin.SetValue(50);
    EXPECT_EQ(10, s.spin.GetPos());

    s.spin.SetDecimalPlaces(2);
    s.spin.SetValue(1.5);
    EXPECT_EQ("1.5", s.edit.text());
    s.spin.SetValue(2);
    EXPECT_EQ("2", s.edit.text());
    s.spin.SetDecimalPlaces(0);
    s.spin.SetValue(50);
    EXPECT_EQ("50", s.edit.text());  // no decimal point: nothing trimmed

    // The buddy takes digits only.
    s.edit.clear();
    QTest::keyClicks(&s.edit, "1a-2.5");
    EXPECT_EQ("125", s.edit.text());

    // Without a buddy: the value reads 0 and nothing is written anywhere.
    CNumSpinCtrl alone;
    alone.SetRangeAndDelta(0, 10, 1);
    EXPECT_EQ(0.0, alone.GetValue());
    alone.SetValue(5);
    alone.OnDeltaPos(1);
    EXPECT_EQ(0.0, alone.GetValue());
}

TEST(matrixStatic, OneLineScrollsLeftAfterPadding)
{
    // The order the image-display dialog sets it up in.
    CMatrixStatic m;
    m.setText("1");
    m.SetLines(1);
    m.SetColumns(18);
    m.SetSizeMode(1);
    m.SetColors(0, 0x3CFF, 0x1E67);
    m.AdjustWidth(18);
    m.AdjustHeight(1);
    m.SetText("Scroll Left ..");
    m.SetPadding(true, '!');
    m.StartScroll(150, 0);
    EXPECT_TRUE(m.IsScrolling());
    EXPECT_EQ(18 * (19 + 3) + 4 + 4, m.width());
    EXPECT_EQ(27 + 3 + 4, m.height());

    m.ScrollTick();
    EXPECT_EQ(18, m.Text().size());
    EXPECT_TRUE(m.Text().startsWith("croll"));
    EXPECT_TRUE(m.Text().endsWith("!S"));

    m.StopScroll();
    EXPECT_FALSE(m.IsScrolling());
}

TEST(matrixStatic, SeveralLinesScrollByDirection)
{
    struct Case {
        int direction;
        const char* text;
        const char* after;
    };
    const Case cases[] = {
        {0, "abcdef", "bcaefd"},
        {1, "abcdef", "cabfde"},
        {2, "abcdef", "defabc"},
        {3, "abcdef", "defabc"},
        {3, "abcdefghi", "ghiabcdef"},
        {1, "ab", "ab"},  // less than a line: nothing turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.text);
        CMatrixStatic m;
        m.SetColumns(3);
        m.SetLines(3);
        m.SetText(c.text);
        m.StartScroll(1000, c.direction);
        m.ScrollTick();
        EXPECT_EQ(QString::fromLatin1(c.after), m.Text());
    }
}

TEST(matrixStatic, SizesTextsAndPainting)
{
    CMatrixStatic m;
    m.SetSizeMode(0);
    EXPECT_EQ(14, m.CellWidth());
    EXPECT_EQ(2, m.GapY());
    m.SetSizeMode(2);
    EXPECT_EQ(10, m.CellWidth());
    EXPECT_EQ(14, m.CellHeight());
    EXPECT_EQ(1, m.GapX());

    // Columns and lines derived from the first text.
    m.SetText("abcdefgh");
    EXPECT_EQ(8, m.Columns());
    m.SetColumns(4);
    m.SetLines(0);
    EXPECT_EQ(2, m.Lines());

    char16_t buffer[9];
    EXPECT_EQ(0, m.GetText(buffer, 8));  // no room for the terminating zero
    EXPECT_EQ(8, m.GetText(buffer, 9));
    EXPECT_EQ(u"abcdefgh", std::u16string(buffer));

    m.setText("7");
    m.resize(120, 40);
    const QImage image = m.grab().toImage();
    EXPECT_EQ(QColor(0xDC, 0xDC, 0xDC).rgb(), image.pixel(2, 38));
    // The window text is drawn near the top, about the middle.
    bool inked = false;
    for (int y = 0; y < 20 && !inked; ++y)
        for (int x = 45; x < 75 && !inked; ++x)
            inked = image.pixel(x, y) != QColor(0xDC, 0xDC, 0xDC).rgb();
    EXPECT_TRUE(inked);
}
