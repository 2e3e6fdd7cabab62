// The About dialog: its texts from the program folder and its layout around the logo.
#include "app/AboutSoft.h"
#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "frame/FrameDialogs.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class about : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder.Write(QStringLiteral("licenses/About.txt"), "[About]\r\nProduce=Maker Ltd\r\nCopyRight=(c) Maker\r\n");
        m_folder.Write(QStringLiteral("version.txt"), "[Version]\r\nVersion=2.1\r\n");
    }
    // The file suffix in `name` selects the image format. A failed save ends only this helper, not
    // the calling test.
    void Logo(const QString& name, int width, int height)
    {
        QImage logo(width, height, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(logo.save(m_folder.File(QStringLiteral("licenses/") + name)));
    }
    static QWidget* Control(const CAboutSoft& dialog, int id) { return GetDescendantWindow(&dialog, id); }
    static QString Text(const CAboutSoft& dialog, int id)
    {
        return qobject_cast<QPlainTextEdit*>(Control(dialog, id))->toPlainText();
    }

    // Must stay declared before m_appDir, whose initializer takes this folder's path; destruction
    // then runs in reverse, with the folder going last.
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
};

}  // namespace

TEST_F(about, WithoutALogoTheTemplateLayoutStays)
{
    CAboutSoft dialog;
    const QSize templateSize = DialogUnitsToPixels(dialog.font(), 0, 0, 287, 110).size();
    EXPECT_EQ(dialog.size(), templateSize);
    // Taken before OnInitDialog and OnTimer run, so the later comparison shows that neither moved
    // the control.
    const QRect copyright = Control(dialog, 2082)->geometry();
    dialog.OnInitDialog();
    // Called directly, so the test needs no event loop and no waiting.
    dialog.OnTimer(100);
    EXPECT_EQ(dialog.size(), templateSize);
    EXPECT_EQ(Control(dialog, 2082)->geometry(), copyright);
    EXPECT_EQ(Text(dialog, 2081), QStringLiteral("Maker Ltd"));
    EXPECT_EQ(Text(dialog, 2082), QStringLiteral("(c) Maker V2.1"));
    EXPECT_FALSE(Control(dialog, 2081)->isEnabled());
}

TEST_F(about, ALogoPushesTheTextsRightAndGrowsTheWindow)
{
    Logo(QStringLiteral("SoftwareLogo.png"), 300, 200);
    CAboutSoft dialog;
    dialog.OnInitDialog();
    dialog.OnTimer(100);
    const int w = dialog.width(), h = dialog.height();
    EXPECT_GE(w, 520);
    EXPECT_GE(h, 220);
    // The texts start at 320, the logo's width of 300 plus 20, and the width w - 330 leaves 10
    // pixels free at the right edge.
    EXPECT_EQ(Control(dialog, 2081)->geometry(), QRect(320, 20, w - 330, 80));
    EXPECT_EQ(Control(dialog, 2082)->geometry(), QRect(320, 60, w - 330, 80));
    EXPECT_EQ(Control(dialog, 1)->geometry(), QRect(w - 120, h - 70, 100, 30));

    // The picture is drawn at (10, 10).
    const QImage shot = dialog.grab().toImage();
    // With the 300 x 200 logo at (10, 10), this samples its centre, (160, 110).
    EXPECT_EQ(shot.pixelColor(10 + 150, 10 + 100), QColor(Qt::red));
}

TEST_F(about, TheBitmapComesBeforeThePngAndAMissingVersionLeavesV)
{
    // The two logos differ in width so that the text position tells which was loaded: 100 + 20
    // gives 120, while the PNG would give 320.
    Logo(QStringLiteral("SoftwareLogo.png"), 300, 200);
    Logo(QStringLiteral("SoftwareLogo.bmp"), 100, 50);
    // SetUp has already written this file, so it is removed before the dialog is created.
    QFile::remove(m_folder.File(QStringLiteral("version.txt")));
    CAboutSoft dialog;
    dialog.OnInitDialog();
    dialog.OnTimer(100);
    EXPECT_EQ(Control(dialog, 2081)->x(), 120);
    EXPECT_EQ(Text(dialog, 2082), QStringLiteral("(c) Maker V"));
}

TEST_F(about, TheFrameCommandOpensIt)
{
    // Only the registration under the class name is checked; no dialog is created here.
    RegisterFrameDialogs();
    EXPECT_TRUE(HasFrameDialog(QStringLiteral("CAboutSoft")));
}
