/*
 * Checks CDisplaySettings against its ini-style text file: the defaults, the limits applied on
 * reading, the keys written by Save and the steps behind ScaleSize. Load reads the file and
 * GetSettings fills the caller's struct; the setters change memory until Save writes to the loaded
 * path. ScaleSize combines the switch set by SetZoom with the factor last given to SetZoomFactor.
 */
#include "app/DisplaySettings.h"
#include "app/Log.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

const char kFontFile[] = "Controllers/Config/WindowFont.txt";

class display : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    QString FontPath() const { return theApp.g_strAppDir + "Controllers/Config/WindowFont.txt"; }

    // Can be called repeatedly in one test, reading the file again each time into the same
    // settings object. GetSettings returns the pointer it was given.
    tagDisplaySettings Loaded()
    {
        settings.Load(FontPath());
        tagDisplaySettings out;
        EXPECT_EQ(&out, settings.GetSettings(&out));
        return out;
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CDisplaySettings settings;
};

TEST_F(display, MissingFileGivesTheDefaults)
{
    const tagDisplaySettings s = Loaded();
    EXPECT_EQ(16, s.nWindowFontHeight);
    EXPECT_EQ(30, s.nScreenFontHeight);
    EXPECT_EQ(0, s.nZoom);
    EXPECT_EQ(QString::fromUtf8("宋体"), s.strWindowFontName);
    EXPECT_EQ(QString::fromUtf8("宋体"), s.strScreenFontName);
    // 16776960 is 0xFFFF00: blue 0xFF, green 0xFF, red 0x00.
    EXPECT_EQ(16776960u, s.crScreenColor);
    EXPECT_EQ(16776960u, s.crWindowBackColor);
    EXPECT_EQ(0, s.nWindowBackColorEnable);
    // 0x00BBGGRR: the default caption colour is cyan, not yellow.
    EXPECT_EQ(QColor(Qt::cyan), ColorrefToQColor(s.crScreenColor));
    EXPECT_FALSE(QFile::exists(folder.File(kFontFile)));
}

TEST_F(display, ValuesOfAnInstalledFile)
{
    // The expected values below mirror this fixture, so the two have to change together.
    QFile fixture(testsupport::Fixture("app/fixtures/WindowFont.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    ASSERT_TRUE(folder.Write(kFontFile, fixture.readAll()));

    const tagDisplaySettings s = Loaded();
    EXPECT_EQ(24, s.nWindowFontHeight);
    EXPECT_EQ(5, s.nScreenFontHeight);  // 3 is too small to read
    EXPECT_EQ(1, s.nZoom);
    EXPECT_EQ(QString::fromUtf8("微软雅黑"), s.strWindowFontName);
    EXPECT_EQ(QString::fromUtf8("黑体"), s.strScreenFontName);
    EXPECT_EQ(QColor(Qt::red), ColorrefToQColor(s.crScreenColor));
    EXPECT_EQ(QColor(Qt::green), ColorrefToQColor(s.crWindowBackColor));
    EXPECT_EQ(1, s.nWindowBackColorEnable);
}

TEST_F(display, FontHeightsBelowFiveReadAsFiveAndLongNamesAreCut)
{
    struct Case {
        const char* value;
        int height;
    };
    // An empty value counts as absent and gives the default 16, while "abc" reads as 0 and is then
    // raised to the minimum of 5, as "-12" is.
    const Case cases[] = {{"6", 6}, {"5", 5}, {"4", 5}, {"0", 5}, {"-12", 5}, {"", 16}, {"abc", 5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(folder.Write(kFontFile, QByteArray("[setting]\r\nwindow_height=") + c.value + "\r\n"));
        EXPECT_EQ(c.height, Loaded().nWindowFontHeight) << c.value;
    }

    ASSERT_TRUE(folder.Write(kFontFile, "[setting]\r\nscreen_name=" + QByteArray(200, 'F') + "\r\n"));
    EXPECT_EQ(QString(127, 'F'), Loaded().strScreenFontName);
}

TEST_F(display, SaveWritesEveryKeyUnderItsOwnSpelling)
{
    // Save takes no path, so a Load has to come first. It also supplies the font names, which no
    // setter here touches.
    Loaded();
    settings.SetWindowFontHeight(20);
    settings.SetScreenFontHeight(40);
    settings.SetZoom(1);
    settings.SetScreenColor(static_cast<int>(QColorToColorref(QColor(10, 20, 30))));
    settings.SetWindowBackColor(0);
    settings.SetWindowBackColorEnable(1);
    // Changes stay in memory until the dialog saves.
    EXPECT_FALSE(QFile::exists(folder.File(kFontFile)));
    settings.Save();

    const QString path = FontPath();
    // Save writes no "-" here, so a key that is missing or spelled differently shows up as a
    // mismatch.
    const auto key = [&](const char* name) { return platform::GetPrivateProfileString("setting", name, "-", path); };
    EXPECT_EQ(QString("40"), key("screen_height"));
    EXPECT_EQ(QString("20"), key("window_height"));
    EXPECT_EQ(QString("1"), key("Zoom"));
    EXPECT_EQ(QString::number(30 * 65536 + 20 * 256 + 10), key("screen_color"));
    // These spellings are part of the file format: changing one would leave the value in existing
    // files unread.
    EXPECT_EQ(QString("0"), key("window_backgroup_color"));
    EXPECT_EQ(QString("1"), key("window_backgroup_color_enble"));
    EXPECT_EQ(QString::fromUtf8("宋体"), key("screen_name"));
    EXPECT_EQ(QString::fromUtf8("宋体"), key("window_name"));

    CDisplaySettings again;
    again.Load(path);
    tagDisplaySettings s;
    again.GetSettings(&s);
    EXPECT_EQ(QColor(10, 20, 30), ColorrefToQColor(s.crScreenColor));
    EXPECT_EQ(40, s.nScreenFontHeight);
}

TEST_F(display, ScaleSizeFollowsTheZoomInSteps)
{
    struct Case {
        float factor;
        int size;
        int expected;
    };
    // The upper steps exclude their bound: 3.5 gives 300, but exactly 3.0 gives 250 and exactly
    // 2.5 gives 220. Bounds are compared as doubles, so 2.2f, slightly above 2.2, still gets 220.
    // Fractions are dropped: 15 * 2.5 = 37.5 gives 37, and -15 * 0.75 = -11.25 gives -11.
    const Case cases[] = {
        {1.0005f, 100, 100}, {1.0f, 100, 100},   {0.9995f, 100, 100},
        {3.5f, 100, 300},    {3.0f, 100, 250},   {2.6f, 100, 250},   {2.5f, 100, 220},
        {2.2f, 100, 220},    // a float 2.2 lies above the double 2.2
        {2.1f, 100, 200},    {1.9f, 100, 180},   {1.7f, 100, 160},   {1.5f, 100, 140},
        {1.3f, 100, 120},    {1.2f, 100, 120},   {1.1f, 100, 100},   {0.95f, 100, 100},
        {0.9f, 100, 95},     // a float 0.9 lies below the double 0.9
        {0.85f, 100, 95},    {0.75f, 100, 90},   {0.65f, 100, 85},   {0.55f, 100, 80},
        {0.45f, 100, 75},    {0.4f, 100, 75},    {0.3f, 100, 70},    {0.0f, 100, 70},
        {2.6f, 15, 37},      {0.45f, 15, 11},    {0.45f, -15, -11},  // truncated toward zero
    };
    settings.SetZoom(1);
    for (const Case& c : cases) {
        settings.SetZoomFactor(c.factor);
        EXPECT_EQ(c.expected, settings.ScaleSize(c.size)) << "factor " << c.factor << " size " << c.size;
    }

    // With zoom off, ScaleSize ignores the factor and returns the size unchanged.
    settings.SetZoom(0);
    for (float factor : {3.5f, 0.3f, 2.2f}) {
        settings.SetZoomFactor(factor);
        EXPECT_EQ(100, settings.ScaleSize(100)) << factor;
    }
}

}  // namespace
