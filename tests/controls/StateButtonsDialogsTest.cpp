// The state-picture button and the picture static, and the colour and font dialogs relabelled
// by the interface language.
#include "app/Language.h"
#include "controls/HBitButton.h"
#include "controls/ImageStatic.h"
#include "controls/MYColorDialog.h"
#include "controls/MYFondDialog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEnterEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kKey(255, 0, 255);

// A picture of one colour on the key colour, its corners left as key.
QImage Face(const QColor& colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    // A border of 4 pixels stays in the key colour. The face covers x 4 to 35 and y 4 to 25, so
    // (20, 15) lies on it while (1, 1) and (38, 28) do not.
    p.fillRect(4, 4, 32, 22, colour);
    return image;
}

QRgb Shown(QWidget& w, int x, int y)
{
    // grab() has the widget paint itself into a pixmap, so the result does not depend on what
    // covers it on the screen.
    return w.grab().toImage().pixel(x, y);
}

// Four state pictures in res/ of a program folder of the test's own.
class stateBitmapButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder.File("res")));
        const std::pair<const char*, QColor> faces[] = {
            {"n.bmp", Qt::blue}, {"h.bmp", Qt::green}, {"p.bmp", Qt::red}, {"d.bmp", Qt::gray}};
        for (const auto& [name, colour] : faces)
            ASSERT_TRUE(Face(colour).save(m_folder.File(QStringLiteral("res/") + name), "BMP"));
    }
    testsupport::TempFolder m_folder;
    // Initialised after m_folder, whose path it takes, and destroyed before the folder is.
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};
};

}  // namespace

TEST_F(stateBitmapButton, MouseAndEnablingPickTheStatePicture)
{
    QWidget host;
    host.resize(200, 100);
    CHBitButton button;
    ASSERT_TRUE(button.LoadStateBitmaps("n.bmp", "h.bmp", "p.bmp", "d.bmp"));
    // Of this rectangle the position counts; the size of 100 x 100 gives way to that of the normal
    // picture.
    ASSERT_TRUE(button.CreateButton(&host, QRect(10, 10, 100, 100), 1500));
    host.show();
    EXPECT_EQ(QSize(40, 30), button.size());  // the normal picture's size
    EXPECT_EQ(QColor(Qt::blue).rgb(), Shown(button, 20, 15));

    // The events are sent straight to the button, so the real pointer's place does not matter.
    // State() gives 0 for normal, 1 with the pointer over the button, 2 for pressed and 3 for
    // disabled.
    QEnterEvent enter(QPointF(20, 15), QPointF(20, 15), QPointF(30, 25));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(1, button.State());
    EXPECT_EQ(QColor(Qt::green).rgb(), Shown(button, 20, 15));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(2, button.State());
    EXPECT_EQ(QColor(Qt::red).rgb(), Shown(button, 20, 15));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(20, 15));
    // Back to 1 and not to 0: no leave event has come, so the pointer still counts as over the
    // button.
    EXPECT_EQ(1, button.State());
    button.EnableButton(false);
    EXPECT_EQ(3, button.State());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(QColor(Qt::gray).rgb(), Shown(button, 20, 15));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(0, button.State());

    // The shape is the picture without its key colour.
    EXPECT_TRUE(button.HasRegion());
    EXPECT_TRUE(button.Region().contains(QPoint(20, 15)));
    EXPECT_FALSE(button.Region().contains(QPoint(1, 1)));
    EXPECT_FALSE(button.Region().contains(QPoint(38, 28)));

}

TEST_F(stateBitmapButton, APadOfShapedButtonsForALookByEye)
{
    // Shaded faces, one for each state, on a pad of four buttons in the four states.
    for (int state = 0; state < 4; ++state) {
        QImage face(48, 48, QImage::Format_RGB32);
        face.fill(kKey);
        QPainter p(&face);
        QRadialGradient shade(QPointF(18, 18), 30);
        shade.setColorAt(0, Qt::white);
        shade.setColorAt(1, QColor::fromHsv(60 * state + 180, 200, 160));
        p.setBrush(shade);
        p.setPen(Qt::NoPen);
        // Antialiasing is off by default, so an edge pixel is either key colour or face. Blended
        // pixels would no longer equal the key colour and could stay visible as a rim.
        p.drawEllipse(2, 2, 44, 44);
        // The painter has to let go of the image before it is saved.
        p.end();
        ASSERT_TRUE(face.save(m_folder.File(QStringLiteral("res/s%1.bmp").arg(state)), "BMP"));
    }
    QWidget pad;
    pad.resize(240, 70);
    CHBitButton buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i].LoadStateBitmaps("s0.bmp", "s1.bmp", "s2.bmp", "s3.bmp");
        // The size of 1 x 1 is replaced by the picture's 48 x 48. A step of 58 leaves gaps of 10,
        // and the last button ends at 10 + 174 + 48 = 232 of 240.
        buttons[i].CreateButton(&pad, QRect(10 + 58 * i, 10, 1, 1), 1600 + i);
    }
    pad.show();
    // Button 0 is left alone, 1 is entered, 2 is pressed and 3 is disabled, which gives the states
    // 0 to 3 in order.
    QEnterEvent enter(QPointF(24, 24), QPointF(24, 24), QPointF(24, 24));
    QApplication::sendEvent(&buttons[1], &enter);
    QTest::mousePress(&buttons[2], Qt::LeftButton, {}, QPoint(24, 24));
    buttons[3].EnableButton(false);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}),
              (std::vector<int>{buttons[0].State(), buttons[1].State(), buttons[2].State(), buttons[3].State()}));
    testsupport::WriteWindowPicture(pad, "controls-statebuttons.png");
}

TEST_F(stateBitmapButton, OneFileForEveryStateAndMissingFiles)
{
    CHBitButton same;
    same.LoadStateBitmaps("h.bmp", "h.bmp", "h.bmp", "h.bmp");
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(same.StateBitmap(0).toImage(), same.StateBitmap(state).toImage()) << state;

    // A missing file leaves its state blank; a null name leaves it as it was.
    CHBitButton partial;
    partial.LoadStateBitmaps("n.bmp", "none.bmp", nullptr, "d.bmp");
    EXPECT_FALSE(partial.StateBitmap(0).isNull());
    EXPECT_TRUE(partial.StateBitmap(1).isNull());
    // State 2 was blank from the start, so keeping it as it was also reads as blank.
    EXPECT_TRUE(partial.StateBitmap(2).isNull());

    // Pictures come from the program folder, not from the folder the program was started in.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    CHBitButton elsewhere;
    elsewhere.LoadStateBitmaps("n.bmp", nullptr, nullptr, nullptr);
    // The current folder belongs to the whole process, so it is put back before the check and does
    // not reach later tests.
    QDir::setCurrent(before);
    EXPECT_FALSE(elsewhere.StateBitmap(0).isNull());

    // A button placed by a form keeps its size and has no shape.
    CHBitButton placed;
    // Loading alone neither sizes nor shapes the button; that comes with CreateButton, which is
    // not called here.
    placed.LoadStateBitmaps("n.bmp", nullptr, nullptr, nullptr);
    placed.resize(80, 60);
    EXPECT_FALSE(placed.HasRegion());
    EXPECT_EQ(QSize(80, 60), placed.size());
}

TEST(imageStatic, StretchesTheFirstOrTheSecondPicture)
{
    QPixmap first(2, 2);
    first.fill(Qt::red);
    QPixmap second(3, 1);
    second.fill(Qt::blue);
    CImageStatic image;
    image.resize(120, 60);
    // Pictures of 2 x 2 and 3 x 1 fill 120 x 60 without keeping their proportions, so even the
    // corner pixels must have the picture's colour.
    image.SetImages(first, second);
    EXPECT_EQ(QColor(Qt::red).rgb(), Shown(image, 0, 0));
    EXPECT_EQ(QColor(Qt::red).rgb(), Shown(image, 119, 59));
    image.ShowSecond(true);
    EXPECT_EQ(QColor(Qt::blue).rgb(), Shown(image, 60, 30));
    EXPECT_EQ(QColor(Qt::blue).rgb(), Shown(image, 119, 59));
}

TEST(relabelledDialogs, TextsFollowTheLanguage)
{
    // The language index outlives the test, so it is noted here and put back at the end.
    const int saved = GetLanguageIndex();
    auto labels = [](QWidget& d) {
        // Children at every depth are searched and nothing is said of their order, so the checks
        // ask whether a text is contained, not where.
        QStringList texts;
        for (QLabel* l : d.findChildren<QLabel*>())
            texts << l->text();
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
            texts << b->text();
        for (QGroupBox* g : d.findChildren<QGroupBox*>())
            texts << g->title();
        return texts;
    };
    struct Case {
        int language;
        const char* colourCaption;
        const char* colourTexts[4];  // a static label, hue, OK, a text without a role
        const char* fontCaption;
        const char* fontTexts[3];
    };
    // The fourth colour text is Qt's own and stays English in every language. Caption and label
    // are separate entries because they can differ: language 0 has 顏色 in the caption but 颜色: on
    // the label.
    const Case cases[] = {
        {0, "顏色", {"颜色:", "色调(&E):", "确定", "&Pick Screen Color"}, "字体", {"字体(&F):", "删除线(&K)", "取消"}},
        {1, "顏色", {"顏色:", "色調(&E):", "確定", "&HTML:"}, "字體", {"字體(&F):", "刪除線(&K)", "取消"}},
        // Every other language reads English.
        {5, "Color", {"Color", "Tone(&E):", "OK", "A&lpha channel:"}, "Font", {"Font(&F):", "Strickout(&K)", "Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SetLanguageIndex(c.language);
        // The dialogs are made anew for each case after the language is set, so no text from the
        // case before can remain.
        CMYColorDialog colour(0x0000FF, CMYColorDialog::CC_FULLOPEN);
        EXPECT_EQ(QString::fromUtf8(c.colourCaption), colour.windowTitle());
        const QStringList colourTexts = labels(colour);
        for (const char* t : c.colourTexts)
            EXPECT_TRUE(colourTexts.contains(QString::fromUtf8(t))) << t;
        // Qt's own label must be gone in every language, English included, which shows that the
        // relabelling runs there too.
        EXPECT_FALSE(colourTexts.contains("&Basic colors"));

        CMYFondDialog font(QFont(), CMYFondDialog::CF_EFFECTS);
        EXPECT_EQ(QString::fromUtf8(c.fontCaption), font.windowTitle());
        const QStringList fontTexts = labels(font);
        for (const char* t : c.fontTexts)
            EXPECT_TRUE(fontTexts.contains(QString::fromUtf8(t))) << t;
    }
    SetLanguageIndex(saved);
}
