// The preview thumbnails, their enlarged view and the input finder, probed by their pixels.
#include "app/ControlId.h"
#include "app/Language.h"
#include "cameras/FindInputImageByContent.h"
#include "cameras/ImageDisplayEx.h"
#include "cameras/Input64Image.h"
#include "cameras/JpegFrameCache.h"
#include "controls/MatrixStatic.h"
#include "devices/cximage/CxImage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

// Four colours far enough apart that a swapped, mirrored or upside-down quarter cannot pass for
// the right one within the tolerance of Near.
const QColor kUpperLeft(220, 30, 30), kUpperRight(30, 200, 30), kLowerLeft(30, 30, 220), kLowerRight(230, 220, 30);

// A JPEG of four coloured quarters, decoded as the render thread decodes frames.
std::unique_ptr<CxImage> FourColours(const QColor& ul = kUpperLeft, const QColor& ur = kUpperRight,
                                     const QColor& ll = kLowerLeft, const QColor& lr = kLowerRight)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 160, 120, ul);
    painter.fillRect(160, 0, 160, 120, ur);
    painter.fillRect(0, 120, 160, 120, ll);
    painter.fillRect(160, 120, 160, 120, lr);
    // Painting is ended before the image is read for encoding.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 95);
    auto image = std::make_unique<CxImage>(CXIMAGE_FORMAT_UNKNOWN);
    image->Decode(reinterpret_cast<const uint8_t*>(jpeg.constData()), static_cast<uint32_t>(jpeg.size()),
                  CXIMAGE_FORMAT_JPG);
    return image;
}

// Near enough for a JPEG's colours.
::testing::AssertionResult Near(const QColor& expected, QRgb actual)
{
    const QColor a(actual);
    // Each component may be off by 24, so an expected 220 accepts 196 to 244. All three must fit.
    if (std::abs(a.red() - expected.red()) <= 24 && std::abs(a.green() - expected.green()) <= 24 &&
        std::abs(a.blue() - expected.blue()) <= 24)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << a.name().toStdString() << ", expected "
                                         << expected.name().toStdString();
}

QRgb PictureCentre(QWidget& widget)
{
    const QImage shot = widget.grab().toImage();
    // The centre is taken of the area above the caption. For a thumbnail of 187 by 139 with its
    // 15-pixel caption that is the point (93, 62).
    return shot.pixel(shot.width() / 2, (shot.height() - CImageDisplayEx::kCaptionHeight) / 2);
}

// Processes events while it waits, because the widgets' timers fire only when this thread's event
// loop runs. The condition is tested once more after the deadline and may be called many times, so
// it must not change what it looks at.
bool WaitFor(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

void Mouse(QWidget* target, QEvent::Type type, const QPoint& global)
{
    // The event goes straight to the target, even when the point lies outside it, just as Qt keeps
    // sending moves to the widget where a button was pressed. A release reports no buttons as
    // still held.
    QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// WCAG 2 relative luminance and contrast ratio.
double RelativeLuminance(const QColor& colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    // The order of the arguments does not matter. Equal colours give 1, and black on white gives
    // 1.05 / 0.05 = 21, the largest value.
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Holds one thumbnail of 187 by 139 and a cache in which a single picture serves channels 5 to 8,
// a quarter each. The cache, frame timeout and language are shared by the program, so they are put
// back after each test.
class preview_thumbnail : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
        // Frames left by an earlier test would otherwise be found under the same channels.
        g_JpegFrameCache.ReleaseBank(0);
        // release hands the picture over to the cache, and the test keeps no pointer to it.
        // Channels 5, 6, 7 and 8 are its upper-left, upper-right, lower-left and lower-right
        // quarters.
        g_JpegFrameCache.Insert(0, 1, 5, 6, 7, 8, FourColours().release(), 1000);
        thumb.resize(187, 139);
        thumb.show();
    }
    void TearDown() override
    {
        // Some tests shorten the timeout or switch the language. Undoing it here, and not at the
        // end of those tests, also covers a test that an ASSERT has cut short.
        CImageDisplayEx::SetFrameTimeout(0);
        SetLanguageIndex(0);
        std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
        g_JpegFrameCache.ReleaseBank(0);
    }
    CImageDisplayEx thumb;
};

// The frame as a strip's host sees it: the drops that reach the wall.
class DropHost : public IPreviewStripHost {
public:
    void RefreshEncoderBar() override {}
    QWidget* GetWallView() override { return nullptr; }
    CInput64Image* GetStrip(int) override { return nullptr; }
    // Only records the channel and the screen position, so a test can tell a drop that reached the
    // wall from one the strip handled itself.
    void DropSourceOnWall(int channel, const QPoint& global) override { drops.push_back({channel, global}); }
    std::vector<std::pair<int, QPoint>> drops;
};

}  // namespace

TEST_F(preview_thumbnail, AChannelWithoutAPictureShowsTheGroundAndItsCaption)
{
    // The cache holds channels 5 to 8 only, so neither 9 nor 0 has a picture. Channel 0 still gets
    // its number as a caption.
    for (const int channel : {9, 0}) {
        SCOPED_TRACE(channel);
        thumb.SetChannel(channel);
        const QImage shot = thumb.grab().toImage();
        EXPECT_EQ(shot.pixel(90, 60), qRgb(0xF0, 0xF0, 0xF0));
        auto* caption = qobject_cast<CMatrixStatic*>(GetDescendantWindow(&thumb, CImageDisplayEx::kCaptionId));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QString::number(channel));
        EXPECT_EQ(caption->geometry(), QRect(0, 139 - 15, 187, 15));
        // The caption fills the bottom 15 rows, 124 to 138. The probe at (2, 137) lies in its
        // corner, away from the digits.
        EXPECT_EQ(shot.pixel(2, 139 - 2), qRgb(0xDC, 0xDC, 0xDC));
    }
    // A highlighted thumbnail's caption takes its highlight colour.
    thumb.SetHighlight(true);
    EXPECT_NE(thumb.grab().toImage().pixel(2, 139 - 2), qRgb(0xDC, 0xDC, 0xDC));
}

// The caption's number as drawn, plain and highlighted: its ground is the caption's commonest
// colour, the number's colour the pixel that stands out most from it (edges are blended, so the
// strongest pixel is the number's own colour).
TEST_F(preview_thumbnail, CaptionNumbersReadAgainstTheirGround)
{
    // A caption that took this pale text colour would draw 0xE0 on its 0xDC ground, a contrast of
    // about 1.04, and fail the limit of 4.5 by far.
    const QColor background = QColor(0x10, 0x10, 0x10), pale = QColor(0xE0, 0xE0, 0xE0);
    // A desktop whose text colour is pale leaves the number as it is.
    QPalette desktop = thumb.palette();
    desktop.setColor(QPalette::WindowText, pale);
    desktop.setColor(QPalette::Window, background);
    thumb.setPalette(desktop);
    thumb.SetChannel(48);
    for (const bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "plain");
        thumb.SetHighlight(highlighted);
        const QImage shot = thumb.grab().toImage();
        // Only the caption's rows are counted; the much larger picture area would otherwise supply
        // the commonest colour.
        const int top = shot.height() - CImageDisplayEx::kCaptionHeight;
        std::map<QRgb, int> counts;
        for (int y = top; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ++counts[shot.pixel(x, y)];
        const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                                return a.second < b.second;
                            })->first);
        // Starting from the ground means a contrast of 1, which any other colour beats. If no
        // number is drawn, digits stays equal to the ground and the check below fails.
        QColor digits = ground;
        for (const auto& [pixel, count] : counts) {
            if (ContrastRatio(QColor(pixel), ground) > ContrastRatio(digits, ground))
                digits = QColor(pixel);
        }
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(ContrastRatio(digits, ground), 4.5)
            << digits.name().toStdString() << " on " << ground.name().toStdString();
    }
}

TEST_F(preview_thumbnail, EachInputOfAQuadPictureShowsItsQuarter)
{
    const std::pair<int, QColor> cases[] = {{5, kUpperLeft}, {6, kUpperRight}, {7, kLowerLeft}, {8, kLowerRight}};
    for (const auto& [channel, colour] : cases) {
        thumb.SetChannel(channel);
        // The quarter is stretched over the picture area, so the centre falls well inside one
        // colour. If the whole picture were drawn, the centre would be where the four colours
        // meet.
        EXPECT_TRUE(Near(colour, PictureCentre(thumb))) << "channel " << channel;
    }
}

TEST_F(preview_thumbnail, AQuadrantFrameShowsUntilTheFrameTimerThenTheCache)
{
    CImageDisplayEx::SetFrameTimeout(100);
    thumb.SetChannel(7);
    // The live frame's lower-left quarter is magenta while the cached one is blue, so the pixel
    // tells which of the two is on show.
    const std::unique_ptr<CxImage> live = FourColours(Qt::black, Qt::black, Qt::magenta, Qt::black);
    // Part 3 is the lower-left quarter and part 0, used further down, the whole picture.
    thumb.DrawFrame(3, *live);
    EXPECT_TRUE(Near(Qt::magenta, PictureCentre(thumb)));
    EXPECT_TRUE(WaitFor([&] { return Near(kLowerLeft, PictureCentre(thumb)); }));

    // A whole picture starts no timer.
    thumb.DrawFrame(0, *live);
    // The point (30, 20) is in the upper left, which is black only when the whole frame is drawn.
    // The lower-left quarter alone would be magenta there.
    EXPECT_TRUE(Near(Qt::black, thumb.grab().toImage().pixel(30, 20)));
}

TEST_F(preview_thumbnail, TheEnlargedViewTakesTheFramesAndClearsWithoutThem)
{
    CImageDisplayEx::SetFrameTimeout(100);
    thumb.SetChannel(7);
    CJpegImageShow& view = thumb.EnlargedView;
    // The channel is set before show, because the title checked next carries its number.
    view.nChannel = 7;
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("通道ID:7"));
    auto* cancel = qobject_cast<QPushButton*>(GetDescendantWindow(&view, 2));
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isHidden());

    // While the view is shown the thumbnail's frames go to it.
    const std::unique_ptr<CxImage> frame = FourColours();
    thumb.DrawFrame(3, *frame);
    ASSERT_TRUE(view.HasFrame());
    const QImage shot = view.grab().toImage();
    // The view shows just the lower-left quarter, so its centre has that one colour. There is no
    // caption to allow for here, unlike in PictureCentre.
    EXPECT_TRUE(Near(kLowerLeft, shot.pixel(shot.width() / 2, shot.height() / 2)));
    // With no further frames the view drops its picture once the 100 ms timeout has passed.
    EXPECT_TRUE(WaitFor([&] { return !view.HasFrame(); }));
    view.reject();
    EXPECT_EQ(view.bShown, 0);

    SetLanguageIndex(2);
    // The title is made again on each showing, so a language change takes effect when the view is
    // next opened.
    view.show();
    EXPECT_EQ(view.windowTitle(), QStringLiteral("[Channel ID: 7]"));
    view.accept();
    // A closed view draws nothing.
    view.DrawFrame(0, *frame);
    EXPECT_FALSE(view.HasFrame());
}

TEST_F(preview_thumbnail, DroppedOutsideItsStripGoesToTheWallInsideItReorders)
{
    QWidget parent;
    CInput64Image strip;
    strip.nCardSlot = 1;
    strip.Create(&parent);
    DropHost host;
    strip.SetHost(&host);
    strip.resize(1000, 150);
    strip.RecalcLayout();
    parent.resize(1000, 400);
    parent.show();
    CImageDisplayEx* first = strip.Thumb(0);
    CImageDisplayEx* third = strip.Thumb(2);
    ASSERT_EQ(first->GetChannel(), 1);

    const QPoint start = first->mapToGlobal(QPoint(20, 20));
    // The strip is 150 high and its parent 400, so y = 300 is below the strip but still inside the
    // window.
    const QPoint outside = strip.mapToGlobal(QPoint(500, 300));
    // A press, and a move short of the drag distance, start nothing: the click moves nothing.
    Mouse(first, QEvent::MouseButtonPress, start);
    Mouse(first, QEvent::MouseMove, start + QPoint(2, 1));
    EXPECT_EQ(first->bDragging, 0);
    Mouse(first, QEvent::MouseButtonRelease, start + QPoint(2, 1));
    EXPECT_TRUE(host.drops.empty());
    EXPECT_EQ(strip.Thumb(0)->GetChannel(), 1);

    Mouse(first, QEvent::MouseButtonPress, start);
    // A move of 30 pixels is long enough to start the drag, where the move of (2, 1) before was
    // not.
    Mouse(first, QEvent::MouseMove, start + QPoint(30, 0));
    EXPECT_EQ(first->bDragging, 1);
    Mouse(first, QEvent::MouseMove, outside);
    Mouse(first, QEvent::MouseButtonRelease, outside);
    EXPECT_EQ(first->bDragging, 0);
    // An ASSERT, because the next lines read the first element.
    ASSERT_EQ(host.drops.size(), 1u);
    EXPECT_EQ(host.drops[0].first, 1);
    EXPECT_EQ(host.drops[0].second, outside);

    // On the third thumbnail: the first input moves there, the two behind it move up.
    Mouse(first, QEvent::MouseButtonPress, start);
    Mouse(first, QEvent::MouseMove, start + QPoint(30, 0));
    Mouse(first, QEvent::MouseButtonRelease, third->mapToGlobal(QPoint(30, 30)));
    // Still the one drop from before: a release over another thumbnail stays within the strip and
    // is not passed on to the host.
    EXPECT_EQ(host.drops.size(), 1u);
    EXPECT_EQ(strip.Thumb(0)->GetChannel(), 2);
    EXPECT_EQ(strip.Thumb(1)->GetChannel(), 3);
    EXPECT_EQ(strip.Thumb(2)->GetChannel(), 1);
}

TEST(input_finder, TheTextNarrowsTheListAndOkNeedsASelection)
{
    CFindInputImageByContent finder(
        {{3, QStringLiteral("Camera East")}, {5, QStringLiteral("camera west")}, {9, QStringLiteral("Gate")}});
    auto* name = qobject_cast<QLineEdit*>(GetDescendantWindow(&finder, CFindInputImageByContent::kNameId));
    auto* list = qobject_cast<QListWidget*>(GetDescendantWindow(&finder, CFindInputImageByContent::kListId));
    // The button is looked up by id 1, the number Windows dialogs give to OK.
    auto* ok = qobject_cast<QPushButton*>(GetDescendantWindow(&finder, 1));
    ASSERT_TRUE(name && list && ok);
    const auto listed = [&] {
        std::vector<int> channels;
        // Reads the channel stored with each row, since a row's index no longer matches the
        // original order once the list is narrowed.
        for (int i = 0; i < list->count(); ++i)
            channels.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return channels;
    };
    EXPECT_EQ(listed(), (std::vector<int>{3, 5, 9}));
    EXPECT_FALSE(ok->isEnabled());
    // Qt ignores click on a disabled button, so the result keeps the -1 that stands for no choice.
    ok->click();
    EXPECT_EQ(finder.nFoundChannel, -1);

    // The text may match anywhere in a name: "amera" is found in both "Camera East" and "camera
    // west". setText raises textChanged but not textEdited, so the list has to follow the former.
    name->setText(QStringLiteral("amera"));
    EXPECT_EQ(listed(), (std::vector<int>{3, 5}));
    name->setText(QStringLiteral("Camera"));  // not "camera west": letter case counts
    EXPECT_EQ(listed(), (std::vector<int>{3}));
    list->setCurrentRow(0);
    EXPECT_TRUE(ok->isEnabled());
    // Clearing the text brings back the whole list but not the selection, so OK is disabled again
    // until a row is picked.
    name->setText(QString());
    EXPECT_EQ(listed(), (std::vector<int>{3, 5, 9}));
    EXPECT_FALSE(ok->isEnabled());
    // Row 2 of the full list is "Gate". The dialog must report its channel, 9, and not the row.
    list->setCurrentRow(2);
    ok->click();
    EXPECT_EQ(finder.nFoundChannel, 9);
    EXPECT_EQ(finder.result(), QDialog::Accepted);
}
