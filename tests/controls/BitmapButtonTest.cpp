// The picture buttons: setters and their result codes, the check box, image placement, the
// pixels painted for flat, raised, pressed and transparent looks, the drop-down menu, the shaded
// faces and the XP fill.

#include "OwnerMenuFixture.h"

#include "controls/ButtonST.h"
#include "controls/MenuResources.h"
#include "controls/ShadeButtonST.h"
#include "controls/WinXPButtonST.h"
#include "ui/CommandRouter.h"
#include "ui/PopupMenu.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace bitmapbuttontest {

using namespace ownermenutest;

// A COLORREF keeps red in its low byte and blue in its third. Pure green reads the same in either
// order, so it can be compared with Qt's green directly.
constexpr COLORREF kGreen = 0x00FF00;
const QColor kParent(10, 120, 200);

QImage Solid(int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A parent of one colour holding the button at (10, 10).
struct Stage {
    // The parent takes ownership of the button, so tests pass one made with new and leave its
    // deletion to the Stage. Attaching comes last, once the button has its parent and its size.
    explicit Stage(CButtonST* b, QSize size = QSize(60, 40)) : button(b)
    {
        parent.resize(120, 70);
        parent.setAutoFillBackground(true);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, kParent);
        parent.setPalette(palette);
        button->setParent(&parent);
        button->setGeometry(QRect(QPoint(10, 10), size));
        button->PreSubclassWindow();
    }
    // The pixel at a point of the button, as the parent shows it.
    QColor At(int x, int y) { return parent.grab().toImage().pixelColor(10 + x, 10 + y); }

    QWidget parent;
    CButtonST* button;
};

class ButtonTest : public OwnerMenuTest {};

class bitmapButton : public ButtonTest {};
class bitmapButtonPaint : public ButtonTest {};
class buttonDropDown : public ButtonTest {};
class shadeButton : public ButtonTest {};
class xpButton : public ButtonTest {};

// ---- setters ------------------------------------------------------------------------------------

TEST_F(bitmapButton, SettersRefuseWhatIsOutOfRangeAndChangeNothing)
{
    CButtonST button;
    COLORREF colour = 0;
    // The setters run while this table is being filled, and a braced list is evaluated from top to
    // bottom. The valid alignment 2 is therefore set after the refused ones, and the loop below
    // only compares stored results.
    struct Case {
        const char* what;
        int result;
        int expected;
    } const cases[] = {
        {"alignment 3", button.SetImageTextAlign(3), CButtonST::BTNST_INVALIDALIGN},
        {"alignment -1", button.SetImageTextAlign(-1), CButtonST::BTNST_INVALIDALIGN},
        {"set slot 6", button.SetColorSlot(6, 0x123456), CButtonST::BTNST_INVALIDINDEX},
        {"get slot -1", button.GetColorSlot(-1, &colour), CButtonST::BTNST_INVALIDINDEX},
        {"shift slot 6", button.ShiftColorSlot(6, 10), CButtonST::BTNST_INVALIDINDEX},
        {"delta 300", button.ShiftColorSlot(0, 300), CButtonST::BTNST_BADPARAM},
        {"delta -256", button.ShiftColorSlot(0, -256), CButtonST::BTNST_BADPARAM},
        {"alignment 2", button.SetImageTextAlign(2), CButtonST::BTNST_OK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(button.GetImageTextAlign(), 2) << "only the valid alignment was taken";
    // A second button shows that a refusal leaves the defaults alone: alignment 0, the button face
    // colour in even slots and the button text colour in odd ones.
    CButtonST fresh;
    EXPECT_EQ(fresh.SetImageTextAlign(3, true), CButtonST::BTNST_INVALIDALIGN);
    EXPECT_EQ(fresh.GetImageTextAlign(), 0);
    for (int slot = 0; slot < CButtonST::BTNST_MAX_COLORS; ++slot) {
        ASSERT_EQ(fresh.GetColorSlot(slot, &colour), 0);
        EXPECT_EQ(colour, GetSysColor(slot % 2 ? COLOR_BTNTEXT : COLOR_BTNFACE)) << slot;
    }
}

TEST_F(bitmapButton, ShiftingAColourSlotCutsItsOneDeltaSoNoChannelLeavesTheRange)
{
    // The channel with the least room decides the delta for all three, which keeps their
    // differences. For RGB(200, 50, 50) + 100, red leaves 55, so each channel gains 55. For -100,
    // green and blue leave 50, so each loses 50. White + 255 is cut to a shift of 0, and grey 128
    // - 255 to a shift of -128.
    struct Case {
        COLORREF colour;
        int delta;
        COLORREF expected;
    } const cases[] = {
        {0x003232C8, 100, 0x006969FF},   // RGB(200, 50, 50) + 100: RGB(255, 105, 105)
        {0x003232C8, -100, 0x00000096},  // RGB(200, 50, 50) - 100: RGB(150, 0, 0)
        {0x001E140A, 0, 0x001E140A},
        {0x00FFFFFF, 255, 0x00FFFFFF},
        {0x00808080, -255, 0x00000000},
    };
    for (const Case& c : cases) {
        CButtonST button;
        ASSERT_EQ(button.SetColorSlot(2, c.colour), 0);
        EXPECT_EQ(button.ShiftColorSlot(2, c.delta), 0);
        COLORREF shifted = 0;
        button.GetColorSlot(2, &shifted);
        EXPECT_EQ(shifted, c.expected) << std::hex << c.colour << " " << std::dec << c.delta;
    }
}

TEST_F(bitmapButton, AttachingReadsTheDefaultAndCheckableButtonAndTheStyleMessageFollows)
{
    // The type is read from the Qt button when it attaches. Before that it holds 31, which none of
    // the attached cases here report.
    CButtonST plain;
    EXPECT_EQ(plain.ButtonType(), 31u) << "until attached";
    EXPECT_TRUE(plain.IsFlatLook());
    plain.PreSubclassWindow();
    EXPECT_EQ(plain.ButtonType(), CButtonST::BS_PUSHBUTTON);
    EXPECT_FALSE(plain.IsDefaultButton());
    EXPECT_FALSE(plain.IsCheckBox());

    CButtonST byDefault;
    // The default flag has to be set before polishing, because attaching is the moment it is read.
    // Afterwards BM_SETSTYLE alone switches it off and on again.
    byDefault.setDefault(true);
    byDefault.ensurePolished();
    EXPECT_TRUE(byDefault.IsAttached()) << "polishing attaches";
    EXPECT_TRUE(byDefault.IsDefaultButton());
    EXPECT_EQ(byDefault.SendMessage(CButtonST::BM_SETSTYLE, CButtonST::BS_PUSHBUTTON), 0);
    EXPECT_FALSE(byDefault.IsDefaultButton());
    byDefault.SendMessage(CButtonST::BM_SETSTYLE, CButtonST::BS_DEFPUSHBUTTON);
    EXPECT_TRUE(byDefault.IsDefaultButton());

    CButtonST box;
    // Both Qt properties are set before attaching: checkable makes it a check box, and the checked
    // state is carried over as 1.
    box.setCheckable(true);
    box.setChecked(true);
    box.PreSubclassWindow();
    EXPECT_TRUE(box.IsCheckBox());
    EXPECT_EQ(box.GetCheckState(), 1) << "the Qt button's state is kept";
}

TEST_F(bitmapButton, ACheckBoxTogglesOnEveryClickAndAnswersTheCheckMessages)
{
    QWidget parent;
    auto* box = new CButtonST(&parent);
    box->resize(40, 20);
    box->setCheckable(true);
    box->PreSubclassWindow();
    QSignalSpy clicks(box, &QPushButton::clicked);
    // The box starts unchecked, so three clicks give 1, 0, 1.
    for (int expected : {1, 0, 1}) {
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->SendMessage(CButtonST::BM_GETCHECK), expected);
    }
    EXPECT_EQ(clicks.size(), 3) << "the parent hears every click";
    struct Case {
        std::uintptr_t wParam;
        int state;
    } const cases[] = {{0, 0}, {2, 1}, {0, 0}, {1, 1}, {7, 0}};
    // The clicks left the state at 1, so the first case really has to clear it. The values 1 and 2
    // both give state 1, and 0 and 7 give 0. Each case differs from the state before it, so a
    // message that was ignored would fail here.
    for (const Case& c : cases) {
        EXPECT_EQ(box->SendMessage(CButtonST::BM_SETCHECK, c.wParam), 0);
        EXPECT_EQ(box->GetCheckState(), c.state) << c.wParam;
    }

    // Neither the message nor the direct setter checks a plain push button.
    CButtonST push;
    push.PreSubclassWindow();
    push.SendMessage(CButtonST::BM_SETCHECK, 1);
    push.SetCheckState(1);
    EXPECT_EQ(push.GetCheckState(), 0) << "only a check box keeps a check";
}

TEST_F(bitmapButton, ADoubleClickIsTwoPresses)
{
    QWidget parent;
    auto* button = new CButtonST(&parent);
    button->resize(40, 20);
    QSignalSpy presses(button, &QPushButton::pressed);
    QSignalSpy clicks(button, &QPushButton::clicked);
    const QPointF at(10, 10);
    // This is the sequence Qt delivers for a double click: the second press arrives as a
    // MouseButtonDblClick in place of a MouseButtonPress. It has to count as a press as well, or
    // the second click would be lost.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event, so a release of the left button
        // carries no held button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
    EXPECT_EQ(presses.size(), 2);
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(bitmapButton, PicturesThatDoNotLoadLeaveTheButtonWithout)
{
    // Only number 300 is written, so 301 and 302 below stand for pictures that cannot be loaded.
    WriteBitmap(300, {Qt::red}, 16, 16);
    CButtonST button;
    EXPECT_EQ(button.SetBitmapsById(300, kGreen, 300, kGreen), 0);
    EXPECT_TRUE(button.HasBitmap(0) && button.HasBitmap(1));
    // The first picture would load, but the missing second one fails the whole call, and the pair
    // set just before is freed too. A failed call leaves no half-filled set.
    EXPECT_EQ(button.SetBitmapsById(300, kGreen, 301, kGreen), CButtonST::BTNST_INVALIDRESOURCE);
    EXPECT_FALSE(button.HasBitmap(0) || button.HasBitmap(1)) << "all pictures freed";

    // BTNST_AUTO_GRAY takes the place of a second icon and derives it from the first. Pure red
    // becomes 0.299 * 255 = 76.2, cut to 76.
    ASSERT_EQ(button.SetIconImages(Solid(8, 8, Qt::red), CButtonST::BTNST_AUTO_GRAY), 0);
    EXPECT_TRUE(button.HasIcon(0) && button.HasIcon(1));
    EXPECT_EQ(button.Icon(1).pixelColor(3, 3), QColor(76, 76, 76)) << "a grey copy";
    EXPECT_EQ(button.SetIconsById(302), CButtonST::BTNST_INVALIDRESOURCE);
    EXPECT_FALSE(button.HasIcon(0));
    // A null active image is a request for no bitmaps and returns 0, unlike an id that fails to
    // load.
    EXPECT_EQ(button.SetBitmapImages(QImage(), 0), 0) << "no active bitmap: none at all";
    EXPECT_FALSE(button.HasBitmap(0));
}

TEST_F(bitmapButton, GreyIconsKeepBlackAndMasksMarkTheTransparentColour)
{
    QImage icon(2, 1, QImage::Format_ARGB32);
    // With the usual weights, 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2, so the grey is 124.
    // Black stays at 0, and a null icon gives a null copy.
    icon.setPixel(0, 0, qRgb(200, 100, 50));
    icon.setPixel(1, 0, qRgb(0, 0, 0));
    const QImage grey = CButtonST::MakeGrayIcon(icon);
    EXPECT_EQ(grey.pixel(0, 0), qRgb(124, 124, 124));
    EXPECT_EQ(grey.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(CButtonST::MakeGrayIcon(QImage()).isNull());

    // Two green pixels surround a red one. The mask has index 1 where the pixel equals the
    // transparent colour and 0 where it differs. A width of zero gives a null mask.
    QImage bitmap = Solid(3, 1, Qt::green);
    bitmap.setPixel(1, 0, qRgb(255, 0, 0));
    const QImage mask = CButtonST::MakeMaskBitmap(bitmap, 3, 1, kGreen);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(1, 0), 0);
    EXPECT_TRUE(CButtonST::MakeMaskBitmap(bitmap, 0, 1, kGreen).isNull());
}

TEST_F(bitmapButton, ALinkTargetKeeps259CharactersAndOpensOnAClick)
{
    QStringList opened;
    // The opener is shared by the whole class and this one refers to a local list, so the previous
    // opener must be put back before the test ends. Otherwise a later click would write to a list
    // that is gone.
    const CButtonST::LinkOpener previous = CButtonST::SetLinkOpener([&opened](const QString& target) {
        opened << target;
        return false;  // a target that does not open shows nothing
    });
    QWidget parent;
    auto* button = new CButtonST(&parent);
    button->resize(40, 20);
    // 300 characters are cut to 259 when the target is stored, so the click below already passes
    // on the short form.
    button->SetLinkTarget(QString(300, QLatin1Char('a')));
    EXPECT_EQ(button->LinkTarget().size(), CButtonST::kLinkTargetChars);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{QString(259, QLatin1Char('a'))});
    // A null target switches the link off; the list still holds the one entry from the first
    // click.
    button->SetLinkTarget(QString());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1) << "no target, nothing opened";
    CButtonST::SetLinkOpener(previous);
}

TEST_F(bitmapButton, TheTooltipIsOneToolOverTheButtonWrappedAt400Pixels)
{
    QWidget parent;
    auto* button = new CButtonST(&parent);
    button->resize(40, 20);
    // The tool is created with the first usable text. A null string, or an id that yields no text,
    // must not leave an empty tool behind.
    button->SetTooltip(QString());
    EXPECT_FALSE(button->HasTooltipTool()) << "a null text changes nothing";
    button->SetTooltipById(987654);
    EXPECT_FALSE(button->HasTooltipTool()) << "an id without text changes nothing";

    // Sixty words are far wider than one tooltip line, so the text has to wrap.
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("word%1").arg(i);
    button->SetTooltip(words.join(QLatin1Char(' ')));
    EXPECT_TRUE(button->HasTooltipTool() && button->IsTooltipActive());
    parent.show();
    // The help event is sent by hand, so the test needs neither a resting mouse pointer nor Qt's
    // tooltip delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    const QStringList lines = QToolTip::text().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    // Widths are measured in the tooltip's own font, because the button's font could give other
    // line lengths.
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), CButtonST::kTooltipWidth) << line.toStdString();
    // Each line break replaces exactly one space: joining the lines with spaces returns the
    // original text, with no word lost, split or repeated.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    // The tooltip text belongs to the application and not to the button, so it is hidden here
    // before it can reach another test.
    QToolTip::hideText();

    button->ShowTooltip(false);
    EXPECT_FALSE(button->IsTooltipActive());
}

TEST_F(bitmapButton, ACursorResourceGivesTheButtonItsCursorAndHotSpot)
{
    // A cursor file: an icon directory of type 2 whose two words after the sizes are the hot spot.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Solid(16, 16, Qt::red).save(&buffer, "ICO"));
    }
    // Icon and cursor files share one layout of little-endian words. Byte 2 is the low byte of the
    // type, 1 for icons and 2 for cursors. Bytes 10 and 12 start the two words of the first entry
    // that a cursor reads as the hot spot, giving (5, 9).
    bytes[2] = 2;
    bytes[10] = 5;
    bytes[12] = 9;
    QDir(m_dir.path()).mkpath(QStringLiteral("cursors"));
    WriteResource(QStringLiteral("cursors"), QStringLiteral("40.cur"), bytes);
    // This root is shared state too, so the last line of the test sets it back to the built-in
    // path.
    SetControlResourceRoot(ControlResourceKind::Cursor, m_dir.filePath(QStringLiteral("cursors")));

    CButtonST button;
    EXPECT_EQ(button.SetCursorById(40), 0);
    EXPECT_TRUE(button.HasOwnCursor());
    EXPECT_EQ(button.cursor().hotSpot(), QPoint(5, 9));
    // Number 41 does not exist. The failed call also removes the cursor set before, as with
    // bitmaps and icons.
    EXPECT_EQ(button.SetCursorById(41), CButtonST::BTNST_INVALIDRESOURCE);
    EXPECT_FALSE(button.HasOwnCursor()) << "the old cursor is gone";
    SetControlResourceRoot(ControlResourceKind::Cursor, QStringLiteral(":/cursors"));
}

// ---- placement ---------------------------------------------------------------------------------

TEST_F(bitmapButton, PlacementByAlignmentCaptionAndPress)
{
    // A 16 x 16 image is placed in 100 x 40. At alignment 0 with a caption it sits 3 from the left
    // and (40 - 16) / 2 = 12 from the top, and the title starts at 3 + 16 = 19. Without a caption
    // it is centred at (100 - 16) / 2 = 42 and the title keeps the full rectangle.
    struct Case {
        // Alignment 1 with a caption puts the image 3 from the top, while the title starts at 16,
        // the image height alone. Alignment 2 puts it at 100 - 16 - 3 = 81 and ends the title at
        // 80. Without a caption, alignment 2 stays at the top, row 0, instead of row 12.
        int align;
        bool caption;
        // A press moves the image by one pixel right and down, but not the title rectangle.
        bool pressed;
        // A check box does not shift its image when pressed: (42, 12) stays, where a push button
        // gives (43, 13).
        bool checkBox;
        QPoint image;
        QRect title;  // left, top, right, bottom as edges
    } const cases[] = {
        {0, true, false, false, {3, 12}, QRect(QPoint(19, 0), QPoint(99, 39))},
        {0, true, true, false, {4, 13}, QRect(QPoint(19, 0), QPoint(99, 39))},
        {0, false, false, false, {42, 12}, QRect(0, 0, 100, 40)},
        {0, false, true, false, {43, 13}, QRect(0, 0, 100, 40)},
        {0, false, true, true, {42, 12}, QRect(0, 0, 100, 40)},
        {1, true, false, false, {42, 3}, QRect(QPoint(0, 16), QPoint(99, 39))},
        {1, false, false, false, {42, 12}, QRect(0, 0, 100, 40)},
        {1, true, true, false, {43, 4}, QRect(QPoint(0, 16), QPoint(99, 39))},
        {2, true, false, false, {81, 12}, QRect(QPoint(3, 0), QPoint(80, 39))},
        {2, false, false, false, {42, 0}, QRect(0, 0, 100, 40)},
        {2, false, true, false, {43, 1}, QRect(0, 0, 100, 40)},
    };
    for (const Case& c : cases) {
        CButtonST button;
        button.resize(100, 40);
        // Whether this is a check box is read on attaching, so the flag must be set first.
        button.setCheckable(c.checkBox);
        button.PreSubclassWindow();
        ASSERT_EQ(button.SetImageTextAlign(c.align), 0);
        // The title goes in as the full rectangle and is narrowed in place, so it has to be reset
        // for each case.
        QRect title(0, 0, 100, 40);
        const QRect image = button.PlaceImage(c.caption, QRect(0, 0, 100, 40), &title, c.pressed, 16, 16);
        const std::string what = std::to_string(c.align) + (c.caption ? " caption" : "") +
                                 (c.pressed ? " pressed" : "") + (c.checkBox ? " check box" : "");
        EXPECT_EQ(image.topLeft(), c.image) << what;
        EXPECT_EQ(title, c.title) << what;
    }
}

// ---- pixels ------------------------------------------------------------------------------------

TEST_F(bitmapButtonPaint, AFlatButtonDrawsItsBorderOnlyWhilePressedAndARaisedOneAlways)
{
    const QColor shadow = SysColor(COLOR_3DSHADOW);
    const QColor hilight = SysColor(COLOR_3DHILIGHT);
    // Opposite corners are enough to tell the frames apart. A sunken flat button goes from shadow
    // to highlight, a raised one from highlight to dark shadow, and a pressed raised one has
    // shadow at both. Where no border is drawn, both corners show the parent.
    struct Case {
        const char* what;
        bool flat;
        bool border;
        bool pressed;
        QColor topLeft;
        QColor bottomRight;
    } const cases[] = {
        {"flat", true, true, false, kParent, kParent},
        {"flat pressed", true, true, true, shadow, hilight},
        {"flat pressed without border", true, false, true, kParent, kParent},
        {"raised", false, true, false, hilight, SysColor(COLOR_3DDKSHADOW)},
        {"raised pressed", false, true, true, shadow, shadow},
    };
    for (const Case& c : cases) {
        auto* button = new CButtonST;
        Stage stage(button);
        button->SetFlatLook(c.flat);
        button->SetBorderDrawn(c.border);
        // setDown gives the pressed look without a click, so nothing is released or triggered
        // before the pixels are read.
        button->setDown(c.pressed);
        EXPECT_EQ(stage.At(0, 0), c.topLeft) << c.what;
        EXPECT_EQ(stage.At(59, 39), c.bottomRight) << c.what;
    }
}

TEST_F(bitmapButtonPaint, TheIdleBitmapShowsUntilPressedAndTheTransparentColourShowsTheParent)
{
    // Left half the transparent green, right half red; the idle picture is blue.
    QImage active = Solid(16, 16, Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            active.setPixel(x, y, qRgb(0, 255, 0));
    auto* button = new CButtonST;
    Stage stage(button);
    // The first picture is the active one and the second the idle one, each with its own
    // transparent colour.
    ASSERT_EQ(button->SetBitmapImages(active, kGreen, Solid(16, 16, Qt::blue), kGreen), 0);
    // Centred in 60 x 40, then 4 to the left: columns 18 to 33, rows 12 to 27.
    EXPECT_EQ(stage.At(30, 20), QColor(Qt::blue)) << "idle";
    button->setDown(true);
    EXPECT_EQ(stage.At(30, 20), QColor(Qt::red)) << "pressed";
    // Column 20 is bitmap column 2, in the green half, and column 30 is bitmap column 12, in the
    // red half. Column 35 would be bitmap column 17, beyond the last one, 15.
    EXPECT_EQ(stage.At(20, 20), kParent) << "the transparent colour";
    EXPECT_EQ(stage.At(35, 20), kParent) << "nothing past the bitmap's right edge";
    // Transparency is applied while drawing; the stored picture must stay intact for the next
    // paint.
    EXPECT_EQ(button->Bitmap(0).pixelColor(2, 2), QColor(Qt::green)) << "the bitmap keeps its pixels";

    button->setDown(false);
    // The button is released before it is disabled, so blue would show here if the disabled look
    // were missing. The test asks only for a different colour, not for a certain shade.
    button->setEnabled(false);
    EXPECT_NE(stage.At(30, 20), QColor(Qt::blue)) << "disabled: embossed";
}

TEST_F(bitmapButtonPaint, TheParentsBackgroundIsItsOwnPaintingUnderTheButton)
{
    // The stripes exist only in the parent's paintEvent and not in its palette, so copying a
    // background colour could not reproduce them.
    class Striped : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(0, 0, 40, height(), Qt::yellow);
            p.fillRect(40, 0, width() - 40, height(), Qt::cyan);
        }
    } parent;
    parent.resize(120, 70);
    auto* button = new CButtonST(&parent);
    button->setGeometry(10, 10, 60, 40);
    button->UseParentBackground();
    // The button is grabbed by itself, so the stripes must come from its own painting and not from
    // the parent behind it. With the button at x = 10, its column 29 is parent column 39, the last
    // yellow one, and column 31 is parent column 41, which is cyan.
    const QImage face = button->grab().toImage();
    EXPECT_EQ(face.pixelColor(29, 20), QColor(Qt::yellow));
    EXPECT_EQ(face.pixelColor(31, 20), QColor(Qt::cyan));
}

// ---- drop-down menu ----------------------------------------------------------------------------

TEST_F(buttonDropDown, TheFirstPopupOpensAtTheBottomLeftAndItsCommandArrivesQueued)
{
    tagMenuTemplateItem tools;
    // The items are written in a row: a popup is followed by its children, and MF_END marks the
    // last item of its level. Tools is the last at the top level, and Two closes the popup.
    tools.flags = MF_POPUP | MF_END;
    tools.text = QStringLiteral("Tools");
    tagMenuTemplateItem one;
    one.text = QStringLiteral("One");
    one.id = 501;
    tagMenuTemplateItem two;
    two.flags = MF_END;
    two.text = QStringLiteral("Two");
    two.id = 502;
    WriteResource(QStringLiteral("menus"), QStringLiteral("700"), WriteMenuTemplate({tools, one, two}));

    QWidget window;
    CCommandRouter router;
    // The router has to serve the window that is given to SetDropDownMenu, since the chosen
    // command is posted there.
    router.AddTarget(&window);
    QList<uint> ran;
    router.AddCommand(502, [&ran] { ran << 502; });
    auto* button = new CButtonST(&window);
    button->setGeometry(20, 30, 60, 24);
    EXPECT_EQ(button->SetDropDownMenu(700, &window), 0);
    ASSERT_TRUE(button->HasDropDownMenu());

    QPoint openedAt;
    unsigned firstId = 0;
    bool shownPressed = false;
    // The handler takes the place of the blocking menu and returns the id the user would have
    // picked. It captures locals by reference, so the previous handler is put back at the end of
    // the test.
    const PopupMenuHandler previous = SetPopupMenuHandler([&](QMenu& menu, const QPoint& global) {
        openedAt = global;
        firstId = GetMenuItemID(&menu, 0);
        // This is recorded inside the handler because the menu counts as shown only while it is
        // open; after the click it must be false again.
        shownPressed = button->IsMenuShown();
        return 502;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // The button is 24 high, so (0, 24) is the point just below its bottom left corner.
    EXPECT_EQ(openedAt, button->mapToGlobal(QPoint(0, 24)));
    EXPECT_EQ(firstId, 501u) << "the template's first popup";
    EXPECT_TRUE(shownPressed);
    EXPECT_FALSE(button->IsMenuShown());
    EXPECT_TRUE(ran.isEmpty()) << "posted, not sent";
    // The command sits in the event queue until events are processed, so it runs after the click
    // has been handled completely.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QList<uint>{502});

    // Menu 0 takes the menu away; a click then opens nothing.
    openedAt = QPoint(-1, -1);
    EXPECT_EQ(button->SetDropDownMenu(0, nullptr), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(openedAt, QPoint(-1, -1));
    SetPopupMenuHandler(previous);
}

TEST_F(buttonDropDown, AMenuOrToolbarThatDoesNotLoadGivesOneAndNoMenu)
{
    tagMenuTemplateItem popup;
    popup.flags = MF_POPUP | MF_END;
    popup.text = QStringLiteral("P");
    tagMenuTemplateItem item;
    item.flags = MF_END;
    item.text = QStringLiteral("I");
    item.id = 9;
    WriteResource(QStringLiteral("menus"), QStringLiteral("701"), WriteMenuTemplate({popup, item}));
    QWidget window;
    CButtonST button(&window);
    struct Case {
        const char* what;
        unsigned menu;
        unsigned toolbar;
    } const cases[] = {{"missing menu", 799, 0}, {"missing toolbar", 701, 798}};
    for (const Case& c : cases) {
        // A good menu is loaded before each case, so the check below shows that the failed call
        // took it away. In the second case the menu itself loads and only the toolbar is missing,
        // yet no menu is kept.
        ASSERT_EQ(button.SetDropDownMenu(701, &window), 0);
        EXPECT_EQ(button.SetDropDownMenu(c.menu, &window, 1, c.toolbar), CButtonST::BTNST_INVALIDRESOURCE) << c.what;
        EXPECT_FALSE(button.HasDropDownMenu()) << c.what;
    }
}

// ---- shaded faces ------------------------------------------------------------------------------

TEST_F(shadeButton, ALevelShadeWithoutGrainRunsFromShadowAtTheBottomToHighlight)
{
    CShadeButtonST button;
    button.resize(40, 20);
    // A constant random source makes the result repeatable, so single pixels can be compared.
    button.SetRandomSource([] { return 0; });
    button.BuildShade(CShadeButtonST::SHS_HSHADE, 0, 10, 0, 0);
    const CCeXDib& face = button.Face();
    ASSERT_EQ(face.Width(), 40);
    ASSERT_EQ(face.Height(), 20);
    // Each row holds one palette index, 255 * row / 20: 0, 89, 165 and 242 for these rows. Row 0
    // is the bottom of the picture, and the first and last columns must agree because the shade
    // runs only vertically.
    for (int row : {0, 7, 13, 19}) {
        const std::uint8_t* line = face.PixelData() + row * face.RowBytes();
        for (int col : {0, 39})
            EXPECT_EQ(line[col], 255 * row / 20) << row << "," << col;
    }
    const QColor shadow = SysColor(COLOR_3DSHADOW);
    // The palette carries the colours: index 0 is the shadow and 128 the button face, so the
    // pixels hold only a level between dark and light.
    EXPECT_EQ(face.GetPaletteEntry(0), shadow.rgb());
    EXPECT_EQ(face.GetPaletteEntry(128), SysColor(COLOR_3DFACE).rgb());
    // The 10 passed to BuildShade moves each channel a tenth of the way to 255, in whole numbers:
    // 160 would become 160 + 95 / 10 = 169.
    EXPECT_EQ(button.HighlightedFace().GetPaletteEntry(0), qRgb(shadow.red() + (255 - shadow.red()) / 10,
                                                                shadow.green() + (255 - shadow.green()) / 10,
                                                                shadow.blue() + (255 - shadow.blue()) / 10));
    EXPECT_EQ(button.HorizontalBorder().PixelData()[1], 255);
    EXPECT_EQ(button.HorizontalBorder().PixelData()[0], 0);

    // The same button is built again with a tint of 100, which replaces the palette colour
    // entirely. As a COLORREF, 0x0000FF is red.
    button.BuildShade(CShadeButtonST::SHS_NOISE, 0, 0, 100, 0x0000FF);
    EXPECT_EQ(button.Face().GetPaletteEntry(77), qRgb(255, 0, 0)) << "tinted all the way";
}

TEST_F(shadeButton, EveryKindBuildsOnTinyButtons)
{
    // Sizes where the hard bump has no rim and the metal no room for a scratch.
    const QSize sizes[] = {{1, 1}, {5, 1}, {1, 5}, {7, 3}};
    // Each of the nine kinds is built at each size with the default random source. The sizes of
    // the faces are checked but not their pixels, which depend on chance.
    for (const QSize& size : sizes)
        for (int kind = 0; kind <= 8; ++kind) {
            CShadeButtonST button;
            button.resize(size);
            button.BuildShade(kind, 40, 20, 10, 0x00FF00);
            EXPECT_EQ(button.Face().Width(), size.width()) << kind;
            EXPECT_EQ(button.PressedFace().Height(), size.height()) << kind;
            EXPECT_EQ(button.HoveredFace().Width(), size.width()) << kind;
        }
}

// ---- XP fill -----------------------------------------------------------------------------------

TEST_F(xpButton, PressedItFillsWithSlotZeroOutlinedAndRoundedCornersStayUnfilled)
{
    const QColor fill(250, 200, 20);
    // The edge is sampled at half height, well away from the corners, so it is black with round
    // corners as well. The idle case shows that neither fill nor outline is drawn until the button
    // is pressed.
    struct Case {
        bool round;
        bool pressed;
        QColor corner;
        QColor edge;
        QColor middle;
    } const cases[] = {
        {true, true, kParent, Qt::black, fill},
        {false, true, Qt::black, Qt::black, fill},
        {true, false, kParent, kParent, kParent},
    };
    for (const Case& c : cases) {
        auto* button = new CWinXPButtonST;
        Stage stage(button);
        button->SetColorSlot(CButtonST::BTNST_COLOR_BK_IN, QColorToColorref(fill));
        button->SetRoundCorners(c.round);
        button->setDown(c.pressed);
        const std::string what = std::string(c.round ? "round" : "square") + (c.pressed ? " pressed" : "");
        EXPECT_EQ(stage.At(0, 0), c.corner) << what;
        EXPECT_EQ(stage.At(0, 20), c.edge) << what;
        EXPECT_EQ(stage.At(30, 20), c.middle) << what;
    }
}

// ---- a sheet to look at ------------------------------------------------------------------------

TEST_F(bitmapButtonPaint, TheLooksGoOnOneSheet)
{
    QWidget sheet;
    // Eight columns of 70 and three rows of 50, each with a margin of 10, make a sheet of 570 x
    // 160.
    sheet.resize(8 * 70 + 10, 3 * 50 + 10);
    sheet.setAutoFillBackground(true);
    const QImage picture = [] {
        QImage image = Solid(16, 16, Qt::green);
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(2, 2, 12, 12);
        return image;
    }();
    int slot = 0;
    // The slot counts on across all three groups and wraps after eight. Slot 9, for example, lands
    // in column 1 of row 1, at (80, 60).
    const auto place = [&](CButtonST* button, const QString& caption) {
        button->setParent(&sheet);
        button->setGeometry(10 + (slot % 8) * 70, 10 + (slot / 8) * 50, 60, 40);
        button->setText(caption);
        button->PreSubclassWindow();
        ++slot;
    };
    struct Look {
        const char* caption;
        bool flat, pressed, enabled, check;
    } const looks[] = {{"flat", true, false, true, false},   {"3D", false, false, true, false},
                       {"pressed", true, true, true, false}, {"disabled", false, false, false, false},
                       {"check", false, false, true, true}};
    for (const Look& look : looks) {
        auto* button = new CButtonST;
        // This has to come before place, which attaches the button and thereby fixes whether it is
        // a check box.
        button->setCheckable(look.check);
        place(button, QString::fromLatin1(look.caption));
        button->SetBitmapImages(picture, kGreen);
        button->SetFlatLook(look.flat);
        button->setDown(look.pressed);
        button->setEnabled(look.enabled);
        if (look.check)
            button->SendMessage(CButtonST::BM_SETCHECK, 1);
    }
    for (int kind = 0; kind <= 8; ++kind) {
        auto* button = new CShadeButtonST;
        place(button, QString::number(kind));
        // The faces are built at the button's current size, so place has to set the geometry
        // first.
        button->BuildShade(kind, 8, 10, 0, 0);
    }
    auto* xp = new CWinXPButtonST;
    place(xp, QStringLiteral("rounded"));
    xp->SetColorSlot(CButtonST::BTNST_COLOR_BK_IN, 0x00E0C0A0);
    xp->SetRoundCorners(true);
    xp->setDown(true);
    // Only the saving is checked; the picture itself is meant for the eye.
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(TESSALY_BINARY_DIR "/controls-buttonst.png")));
}

}  // namespace bitmapbuttontest
