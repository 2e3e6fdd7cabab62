// The list and font galleries: item sizes by their formulas, labels measured once per change,
// where an item's picture and label go, and copying between galleries.
#include "controls/BackgroundUtil.h"
#include "controls/RibbonListButton.h"
#include "controls/RibbonListFontButton.h"
#include "support/TestSupport.h"
#include "ui/BarFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr uint kPictures = 900;      // three pictures of 32 x 24: red, green, blue
constexpr uint kTallPictures = 901;  // the same, 32 x 52: as high as a font item's three lines
// qRgb sets the alpha to 255, as QImage::pixel does for an RGB32 image, so the two can be compared
// as whole values.
const QRgb kRed = qRgb(255, 0, 0);

// The gallery pictures as a bitmap resource of the test's own.
class GalleryResources {
public:
    // Writes both strips as "900.bmp" and "901.bmp" into a temporary folder and then makes that
    // folder the resource root. The root is shared by the whole program, so an object of this
    // class must exist before a gallery is built from these ids.
    GalleryResources()
    {
        for (const auto& [id, height] : {std::pair{kPictures, 24}, std::pair{kTallPictures, 52}}) {
            QImage strip(96, height, QImage::Format_RGB32);
            QPainter painter(&strip);
            painter.fillRect(0, 0, 32, height, Qt::red);
            painter.fillRect(32, 0, 32, height, Qt::green);
            painter.fillRect(64, 0, 32, height, Qt::blue);
            painter.end();
            EXPECT_TRUE(strip.save(folder.File(QStringLiteral("%1.bmp").arg(id))));
        }
        CBackgroundUtil::SetResourceRoot(folder.Path());
    }
    // Puts the usual root back for later tests. The body of a destructor runs before the members
    // are destroyed, so the root never points to a deleted folder.
    ~GalleryResources() { CBackgroundUtil::SetResourceRoot(QStringLiteral(":/bitmaps")); }

private:
    testsupport::TempFolder folder;
};

QImage Canvas(QSize size)
{
    // A new QImage has undefined contents; without the fill the searches for ink could hit
    // leftover pixels.
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    return canvas;
}



// Text edges blend into the white: a pixel is of the ink when it is close to the ink's colour.
bool IsInk(QRgb pixel, QRgb ink)
{
    // Each channel may differ by up to 99. For red ink, white fails on green and blue, which are
    // 255 away, while a slightly blended red still counts.
    return std::abs(qRed(pixel) - qRed(ink)) < 100 && std::abs(qGreen(pixel) - qGreen(ink)) < 100 &&
           std::abs(qBlue(pixel) - qBlue(ink)) < 100;
}

// The leftmost column holding a pixel of the ink; -1 when none does.
int LeftmostOf(const QImage& image, QRgb ink, const QRect& within)
{
    // The outer loop goes over the columns, so the first hit is the leftmost one whatever its
    // height. The right and bottom edges of a QRect are inclusive, and the rectangle must lie
    // inside the image.
    for (int x = within.left(); x <= within.right(); ++x)
        for (int y = within.top(); y <= within.bottom(); ++y)
            if (IsInk(image.pixel(x, y), ink))
                return x;
    return -1;
}

bool Holds(const QImage& image, QRgb ink)
{
    return LeftmostOf(image, ink, image.rect()) >= 0;
}

TEST(ribbonListGallery, ItemSizesFollowTheLookAndTheMeasuredText)
{
    struct Case {
        bool fonts, menuLook;
        QSize base, expected;
    };
    // The text is taken as 40 x 16. Beside the picture it widens the item: 87 is 32 + 40 + 15.
    // Below the picture it adds to the height, 42 being 24 + 16 + 2, and the width stays 32
    // although the text is wider.
    const Case cases[] = {
        {false, true, {0, 0}, {70, 20}},
        {false, true, {32, 24}, {87, 24}},
        {false, false, {32, 24}, {32, 42}},
        {true, true, {32, 24}, {87, 24}},
    };
    for (const Case& c : cases) {
        QSize size;
        if (c.fonts) {
            CRibbonListFontButton gallery(1, "Fonts", -1, -1);
            gallery.SetIconSize(c.base);
            // Setting the measured size by hand keeps the expected numbers independent of the
            // fonts on the machine.
            gallery.sizeMaxText = QSize(40, 16);
            size = gallery.GetIconSize();
        } else {
            CRibbonListButton gallery(1, "List", -1, -1, c.menuLook);
            gallery.SetIconSize(c.base);
            gallery.sizeMaxText = QSize(40, 16);
            size = gallery.GetIconSize();
        }
        EXPECT_EQ(size, c.expected) << c.fonts << c.menuLook << " " << c.base.width() << "x" << c.base.height();
    }
}

TEST(ribbonListGallery, LabelsAreMeasuredOnceUntilTheGalleryChanges)
{
    GalleryResources resources;
    CRibbonListButton gallery(1, "List", -1, -1, true, kPictures, 32, {"One", "Two", "Three"});
    // The strip is 96 pixels wide and is cut every 32, which gives three pictures.
    EXPECT_EQ(gallery.imagesList.GetCount(), 3);
    EXPECT_EQ(gallery.imagesList.GetImageSize(), QSize(32, 24));
    EXPECT_EQ(gallery.GetItemCount(), 3);
    EXPECT_EQ(gallery.GetIconsInRow(), 1);
    const QFontMetrics metrics(gallery.font());
    gallery.OnShowPopupMenu();
    EXPECT_EQ(gallery.sizeMaxText, QSize(metrics.horizontalAdvance("Three"), metrics.height()));

    // Writing to the label list directly does not tell the gallery of a change, so the size
    // measured before stays in use.
    gallery.arrLabels[0] = QStringLiteral("A label much longer than the others");
    gallery.OnShowPopupMenu();
    EXPECT_EQ(gallery.sizeMaxText.width(), metrics.horizontalAdvance("Three")) << "not measured again";

    // A group, with a bitmap that does not load: its labels still count.
    gallery.AddGroup("More", 999, 32, {"Four"});
    // A size of 0 x 0 marks the text as not measured. AddGroup resets it and drops the built
    // cells, so the next showing measures all labels again, including the long one written above.
    EXPECT_EQ(gallery.sizeMaxText, QSize(0, 0));
    EXPECT_EQ(gallery.GetBuiltCellCount(), 0);
    EXPECT_EQ(gallery.imagesList.GetCount(), 3);
    // Items are counted by the labels here: there are four, although just three pictures are
    // loaded.
    EXPECT_EQ(gallery.GetItemCount(), 4);
    gallery.OnShowPopupMenu();
    EXPECT_EQ(gallery.sizeMaxText.width(), metrics.horizontalAdvance(gallery.arrLabels[0]));

    // A menu item wider than every label, less the picture's width, widens the items.
    const QString wide = QStringLiteral("A menu item below the pictures, wider than any of the labels above");
    gallery.AddSubItem(5, wide);
    // Clear removes the labels but not the menu item, which is then the one text left to measure.
    gallery.Clear();
    EXPECT_EQ(gallery.sizeMaxText, QSize(0, 0));
    EXPECT_TRUE(gallery.arrLabels.isEmpty());
    gallery.OnShowPopupMenu();
    // The menu item spans picture and label together, so the 32 pixels of the picture are taken
    // off before its width counts as label width.
    EXPECT_EQ(gallery.sizeMaxText.width(), metrics.horizontalAdvance(wide) - 32);
}

TEST(ribbonFontGallery, AFontItemIsAsHighAsItsThreeLines)
{
    GalleryResources resources;
    CRibbonListFontButton::XItem item;
    // A negative height in a LOGFONT is the character height in pixels. Weight 700 is bold and 400
    // normal, and character set 1 is the default one.
    EXPECT_EQ(item.lf[0].lfHeight, -14);
    EXPECT_EQ(item.lf[0].lfWeight, 700);
    EXPECT_EQ(item.lf[1].lfHeight, -12);
    EXPECT_EQ(item.lf[1].lfWeight, 400);
    EXPECT_EQ(item.lf[1].lfCharSet, 1);
    item.strText = QStringLiteral("Title font");
    item.lf[0].lfFaceName = QStringLiteral("DejaVu Sans");
    item.lf[1].lfFaceName = QStringLiteral("DejaVu Serif");
    CRibbonListFontButton gallery(2, "Fonts", -1, -1, kPictures, 32, {item, item});
    EXPECT_EQ(gallery.GetItemCount(), 2);
    EXPECT_EQ(gallery.GetIconsInRow(), 1);
    gallery.OnShowPopupMenu();
    // The item's own text is measured in the bars' regular font, and the two sample lines in the
    // item's fonts.
    const int expected = QFontMetrics(GetBarsRegularFont()).height() + QFontMetrics(item.lf[0].ToFont()).height() +
                         QFontMetrics(item.lf[1].ToFont()).height();
    EXPECT_EQ(gallery.arrItems[0].nHeight, expected);
    // Both items are equal, so the greatest height is that of either one.
    EXPECT_EQ(gallery.sizeMaxText.height(), expected);
    // Even without a resource id the font gallery tries its bitmap.
    CRibbonListFontButton none(3, "Fonts", -1, -1, 0, 32, {item});
    EXPECT_EQ(none.imagesList.GetCount(), 0);
    EXPECT_EQ(none.GetItemCount(), 1);
}


TEST(ribbonListGallery, PicturesAndLabelsGoWhereTheLookPutsThem)
{
    GalleryResources resources;
    // Four labels for three pictures leave item 3 without a picture. "H" starts with an upright
    // stem, so its leftmost ink lies close to where the text begins.
    CRibbonListButton menu(1, "List", -1, -1, true, kPictures, 32, {"H", "H", "H", "H"});
    CRibbonPaletteIcon item;

    // Menu look: the picture centred in its part of the item shrunk by 2, 2, 4, 2; the text 11
    // pixels right of the picture's part.
    QImage canvas = Canvas({200, 30});
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        menu.DrawPaletteItem(&painter, QRect(0, 0, 200, 30), 0, item, QColor());
    }
    // The shrunk item starts at (2, 2) and is 26 high. The picture's part is 36 wide, so a 32 x 24
    // picture is centred at x = 2 + 2 and y = 2 + 1 and covers 4 to 35 and 3 to 26.
    EXPECT_EQ(canvas.pixel(4, 3), kRed);
    EXPECT_EQ(canvas.pixel(35, 26), kRed);
    EXPECT_NE(canvas.pixel(3, 3), kRed);
    EXPECT_NE(canvas.pixel(4, 2), kRed);
    // The search starts at 36, just right of the picture. The text begins at 49, and three more
    // pixels are allowed for the space a font leaves before the letter.
    const int text = LeftmostOf(canvas, qRgb(0, 0, 0), QRect(36, 0, 164, 30));
    EXPECT_GE(text, 2 + 36 + 11);
    EXPECT_LE(text, 2 + 36 + 11 + 3);

    // A text colour is used and the pen put back; an invalid one (the design's -1) leaves it.
    canvas = Canvas({200, 30});
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::green);
        menu.DrawPaletteItem(&painter, QRect(0, 0, 200, 30), 3, item, QColor(Qt::blue));
        // Checked while the painter is still active, since the pen belongs to it.
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
    }
    EXPECT_TRUE(Holds(canvas, qRgb(0, 0, 255)));
    EXPECT_FALSE(Holds(canvas, kRed)) << "no picture beyond the pictures";
    canvas = Canvas({200, 30});
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::green);
        menu.DrawPaletteItem(&painter, QRect(0, 0, 200, 30), 3, item, QColor());
    }
    EXPECT_TRUE(Holds(canvas, qRgb(0, 255, 0))) << "the label still";

    // Checked without a picture: the check mark; too narrow for text: nothing after the picture.
    item.bChecked = true;
    // At 44 pixels wide the item ends before 49, where the text would begin.
    canvas = Canvas({44, 30});
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::magenta);
        menu.DrawPaletteItem(&painter, QRect(0, 0, 44, 30), 7, item, QColor());
    }
    // The middle of the picture's part: 2 + 36 / 2 is 20, and 15 is half the height.
    EXPECT_NE(canvas.pixel(20, 15), qRgb(255, 255, 255)) << "framed and marked";
    EXPECT_FALSE(Holds(canvas, qRgb(255, 0, 255))) << "an empty text rectangle ends the drawing";

    // Label below: the picture top-aligned and centred in the item shrunk by 4.
    CRibbonListButton below(1, "List", -1, -1, false, kPictures, 32, {"H"});
    canvas = Canvas({80, 60});
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::black);
        below.DrawPaletteItem(&painter, QRect(0, 0, 80, 60), 0, CRibbonPaletteIcon(), QColor());
    }
    // Shrinking by 4 leaves 72 pixels of width, and (72 - 32) / 2 is 20, so the picture covers 24
    // to 55. It starts at the top edge, 4, and ends at 27.
    EXPECT_EQ(canvas.pixel(24, 4), kRed);
    EXPECT_EQ(canvas.pixel(55, 27), kRed);
    EXPECT_NE(canvas.pixel(23, 4), kRed);
    EXPECT_NE(canvas.pixel(24, 3), kRed);
    EXPECT_NE(LeftmostOf(canvas, qRgb(0, 0, 0), QRect(4, 30, 72, 26)), -1) << "the label below";
}

TEST(ribbonListGallery, CopyFromTakesWhatTheSourcesClassHas)
{
    GalleryResources resources;
    CRibbonListButton source(10, "Source", 1, 2, true, kPictures, 32, {"a", "b"});
    source.sizeMargin = QSize(3, 5);
    source.sizeMaxText = QSize(40, 16);
    source.AddGroup("Group", kPictures, 32, {"c"});
    // AddGroup has reset the measured size, so it is set again to have something to copy.
    source.sizeMaxText = QSize(41, 17);
    CRibbonListButton copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetID(), 10u);
    EXPECT_EQ(copy.imagesList.GetCount(), 6);
    // The qualified call reads the plain picture size; the gallery's own GetIconSize adds room for
    // the label.
    EXPECT_EQ(copy.CRibbonPaletteButton::GetIconSize(), QSize(32, 24));
    EXPECT_EQ(copy.arrLabels, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(copy.sizeMargin, QSize(3, 5));
    EXPECT_TRUE(copy.bMenuLook);
    EXPECT_EQ(copy.sizeMaxText, QSize(41, 17));
    EXPECT_EQ(copy.GetItemCount(), 3);
    EXPECT_EQ(copy.GetGroupCount(), 1);

    CRibbonListFontButton fonts(20, "Fonts", -1, -1, kPictures, 32, {CRibbonListFontButton::XItem()});
    // The source is of another gallery class. The id and the item count are taken over, while the
    // labels and the margin, which belong to the list gallery, keep their values from the first
    // copy.
    copy.CopyFrom(fonts);
    EXPECT_EQ(copy.GetID(), 20u);
    EXPECT_EQ(copy.GetItemCount(), 1);
    EXPECT_EQ(copy.arrLabels, (QStringList{"a", "b", "c"})) << "only the gallery's own part";
    EXPECT_EQ(copy.sizeMargin, QSize(3, 5));
}

// The three looks as their drop-downs show them, for a look by eye.
TEST(ribbonFontGallery, TheDropDownsAsTheyShow)
{
    GalleryResources resources;
    CRibbonListButton menu(1, "Menu look", -1, -1, true, kPictures, 32, {"Red", "Green", "Blue"});
    menu.SetCheckedItem(1);
    CRibbonListButton below(2, "Label below", -1, -1, false, kPictures, 32, {"Red", "Green", "Blue"});
    below.SetIconsInRow(3);
    std::vector<CRibbonListFontButton::XItem> items(3);
    const char* const faces[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].strText = QStringLiteral("Font %1").arg(i + 1);
        items[i].lf[0].lfFaceName = items[i].lf[1].lfFaceName = QString::fromLatin1(faces[i]);
    }
    CRibbonListFontButton fonts(3, "Fonts", -1, -1, kTallPictures, 32, items);
    QImage sheet = Canvas({720, 260});
    QPainter painter(&sheet);
    int x = 0;
    for (CRibbonPaletteButton* gallery : std::initializer_list<CRibbonPaletteButton*>{&menu, &below, &fonts}) {
        gallery->resize(80, 22);
        gallery->show();
        gallery->ShowDropDown();
        // Asserted because the popup is used straight away; without one the next line would go
        // through a null pointer.
        ASSERT_NE(gallery->GetPopup(), nullptr);
        // The popup is drawn into an image while it is still open, then closed before the next
        // gallery opens its own.
        const QImage popup = gallery->GetPopup()->grab().toImage();
        painter.drawImage(x, 0, popup);
        x += popup.width() + 10;
        gallery->GetPopup()->close();
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QStringLiteral(TESSALY_BINARY_DIR "/controls-galleries.png")));
}

}  // namespace
