// Owner-drawn menus: colours, measuring, the classic and XP looks, and item images. Writes
// <build>/controls-ownermenu.png (both looks: normal, selected, checked, radio, disabled,
// separator, accelerator) for a look by eye.
#include "OwnerMenuFixture.h"

#include "controls/BackgroundUtil.h"
#include "controls/ButtonST.h"
#include "controls/MenuResources.h"
#include "platform/Registry.h"
#include "ui/ImageStrip.h"

#include "support/TestSupport.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QTest>

using namespace ownermenutest;

namespace {

// An owner-drawn item with its record, made the way the menu's own calls make them.
BCMenuData* AddOwnerItem(BCMenu& menu, const QString& text, unsigned flags, quintptr id)
{
    // The menu and the native item share this raw pointer: m_items keeps the record, and the item
    // data passed to AppendMenu leads MeasureItem and DrawItem back to it. Nothing here deletes
    // it, so a test must not free it while the menu still uses it.
    auto* record = new BCMenuData;
    record->SetText(text);
    record->flags = flags | MF_OWNERDRAW;
    record->commandId = id;
    menu.m_items.push_back(record);
    // The native item gets an empty string, since the text lives in the record. With MF_OWNERDRAW
    // the last argument is item data. A non-fatal EXPECT is required here, because a gtest ASSERT
    // returns without a value and would not compile in a function that returns a pointer.
    EXPECT_TRUE(menu.AppendMenu(record->flags, id, QString(), reinterpret_cast<quintptr>(record)));
    return record;
}

// A list of solid images of the colours.
std::unique_ptr<CImageList> SolidImages(const QList<QColor>& colours, int width = 16, int height = 15)
{
    // The list is created with room for one image and grows by one, so several colours still fit.
    // Each colour's position in the argument is its image index, which the tests rely on when they
    // tell image 0 from image 1.
    auto list = std::make_unique<CImageList>();
    list->Create(width, height, ILC_COLORDDB | ILC_MASK, 1, 1);
    for (const QColor& colour : colours) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        list->Add(image);
    }
    return list;
}

// Both fields must be set: imageSource and ownImageIndex start at -1, meaning no image. The list
// holds a single image, so it never counts as a set with faded and shadow copies, which takes
// three.
void GiveSolidImage(BCMenuData* record, const QColor& colour)
{
    record->ownImages = SolidImages({colour});
    record->imageSource = 0;
    record->ownImageIndex = 0;
}

// Compares whole QRgb values, so blended edge pixels of text do not count, and the colour must
// carry full alpha. The bounds are inclusive, as QRect's right() and bottom() are the last pixel
// inside. The area has to lie within the image.
QList<QPoint> PixelsOf(const QImage& image, QRgb colour, const QRect& area)
{
    QList<QPoint> found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == colour)
                found.push_back(QPoint(x, y));
    return found;
}

}  // namespace

// ---- colours and looks ----

class ownerMenuColours : public OwnerMenuTest {};

// The results are truncated, not rounded. Toward white by 0.25, 100 gives 100 + 155 * 0.25 =
// 138.75, so 138, and 50 gives 101.25, so 101. Toward black by 0.49, 50 gives 25.5, so 25. A
// factor of 0 or one above 1 leaves the colour as it was, while exactly 1 gives pure white or
// black.
TEST_F(ownerMenuColours, BlendsTowardWhiteAndBlack)
{
    const COLORREF rgb100_50_0 = QColorToColorref(QColor(100, 50, 0));
    const struct {
        double factor;
        bool towardWhite;
        QColor expected;
    } table[] = {
        {0.25, true, QColor(138, 101, 63)},
        {0.49, false, QColor(51, 25, 0)},
        {0.0, true, QColor(100, 50, 0)},
        {1.5, true, QColor(100, 50, 0)},
        {0.0, false, QColor(100, 50, 0)},
        {1.5, false, QColor(100, 50, 0)},
        {1.0, true, QColor(255, 255, 255)},
        {1.0, false, QColor(0, 0, 0)},
    };
    for (const auto& row : table) {
        const COLORREF result = row.towardWhite ? BCMenu::BlendTowardWhite(rgb100_50_0, row.factor)
                                                : BCMenu::BlendTowardBlack(rgb100_50_0, row.factor);
        EXPECT_EQ(Colour(result), row.expected) << row.factor << (row.towardWhite ? " toward white" : " toward black");
    }
}

TEST_F(ownerMenuColours, SystemColoursComeFromTheApplicationPalette)
{
    // Every expected colour is read from the palette, so the table states which role and group
    // serve each index. COLOR_GRAYTEXT is the one taken from the Disabled group, COLOR_3DFACE and
    // COLOR_BTNFACE share the Button role, and an unknown index such as 99 gives black.
    const QPalette palette = FixedPalette();
    const struct {
        int index;
        QColor expected;
    } rows[] = {
        {COLOR_MENU, palette.color(QPalette::Active, QPalette::Window)},
        {COLOR_WINDOW, palette.color(QPalette::Active, QPalette::Base)},
        {COLOR_MENUTEXT, palette.color(QPalette::Active, QPalette::WindowText)},
        {COLOR_HIGHLIGHT, palette.color(QPalette::Active, QPalette::Highlight)},
        {COLOR_HIGHLIGHTTEXT, palette.color(QPalette::Active, QPalette::HighlightedText)},
        {COLOR_3DFACE, palette.color(QPalette::Active, QPalette::Button)},
        {COLOR_BTNFACE, palette.color(QPalette::Active, QPalette::Button)},
        {COLOR_3DSHADOW, palette.color(QPalette::Active, QPalette::Dark)},
        {COLOR_GRAYTEXT, palette.color(QPalette::Disabled, QPalette::WindowText)},
        {COLOR_BTNTEXT, palette.color(QPalette::Active, QPalette::ButtonText)},
        {COLOR_3DHILIGHT, palette.color(QPalette::Active, QPalette::Light)},
        {COLOR_3DDKSHADOW, palette.color(QPalette::Active, QPalette::Shadow)},
        {COLOR_3DLIGHT, palette.color(QPalette::Active, QPalette::Midlight)},
        {99, QColor(0, 0, 0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Colour(GetSysColor(row.index)), row.expected) << row.index;
    // This means at least the font's height, so a line of menu text always fits in an item. A
    // metric that is not supported gives 0.
    EXPECT_GT(GetSystemMetrics(SM_CYMENU), QFontMetrics(GetMenuFont()).height() - 1);
    EXPECT_EQ(GetSystemMetrics(0), 0);
}

TEST_F(ownerMenuColours, TheDefaultsDrawClassicAndDrawModeOneDrawsXP)
{
    // These are statics, so they have to be checked before SetDrawModes below changes them.
    // XPDrawMode is already 1 here, yet the XP look is off: without the new shell it is
    // ClassicDrawMode that decides.
    EXPECT_EQ(BCMenu::ShellClass, 1);
    EXPECT_FALSE(BCMenu::HasNewShell());
    EXPECT_FALSE(BCMenu::IsXPLuna());
    EXPECT_EQ(BCMenu::ClassicDrawMode, 0);
    EXPECT_EQ(BCMenu::XPDrawMode, 1);
    EXPECT_TRUE(BCMenu::ClassicSelectDisabled);
    EXPECT_FALSE(BCMenu::XPSelectDisabled);
    EXPECT_TRUE(BCMenu::XPShadedImages);

    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Item"));
    EXPECT_FALSE(BCMenu::IsXPLookActive());
    // The column left of the text: menu background in the classic look, the blended face in XP.
    EXPECT_EQ(DrawOwnerItem(menu, &record, 0).pixel(5, 5), Rgb(GetSysColor(COLOR_MENU)));
    // The single argument reaches ClassicDrawMode, and that alone switches the look for the same
    // menu and record. Nothing is cached in either of them, so the next drawing already uses the
    // blended face colour.
    BCMenu::SetDrawModes(1);
    EXPECT_EQ(BCMenu::ClassicDrawMode, 1);
    EXPECT_TRUE(BCMenu::IsXPLookActive());
    EXPECT_EQ(DrawOwnerItem(menu, &record, 0).pixel(5, 5),
              Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_3DFACE), 0.25)));
}

TEST_F(ownerMenuColours, TheClassicThemeIsReadOnce)
{
    testsupport::TempFolder home;
    testsupport::ScopedConfigHome config(home.Path());
    // Entries cached from an earlier configuration folder would hide the temporary one, so the
    // cache is dropped before the key is created.
    platform::DropRegistryCache();
    platform::RegKey key;
    ASSERT_EQ(key.Create(QStringLiteral("Software\\Microsoft\\Plus!\\Themes\\Current")), platform::kRegOk);
    ASSERT_EQ(key.SetString(QString(), QStringLiteral("C:\\WINDOWS\\Resources\\Themes\\windows classic.THEME")),
              platform::kRegOk);
    EXPECT_TRUE(BCMenu::IsClassicThemeSelected());
    ASSERT_EQ(key.SetString(QString(), QStringLiteral("C:\\WINDOWS\\Resources\\Themes\\Luna.theme")), platform::kRegOk);
    // The registry now names another theme, but the answer is still the first one: the result is
    // kept after the first call and later changes are not seen.
    EXPECT_TRUE(BCMenu::IsClassicThemeSelected());
    // Without this the cached entries of the temporary folder would outlive it and reach later
    // tests. The folder is declared before the scoped setting, so the setting is undone first and
    // the folder is removed after it.
    platform::DropRegistryCache();
}

// ---- measuring ----

class ownerMenuMeasure : public OwnerMenuTest {};

TEST_F(ownerMenuMeasure, RecordsAndMenusStartEmpty)
{
    const BCMenuData record;
    // The stored text starts as a null string, while GetText gives an empty one. Code that must
    // tell "never set" from "set to nothing" has to look at the field.
    EXPECT_TRUE(record.text.isNull());
    EXPECT_EQ(record.GetText(), QString(""));
    EXPECT_EQ(record.ownImageIndex, -1);
    EXPECT_EQ(record.sharedImageIndex, -1);
    EXPECT_EQ(record.imageSource, -1);
    EXPECT_EQ(record.flags, 0u);
    EXPECT_EQ(record.commandId, 0u);
    EXPECT_EQ(record.ownImages, nullptr);

    const BCMenu menu;
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
    EXPECT_EQ(menu.m_imageWidth, 16);
    EXPECT_EQ(menu.m_imageHeight, 15);
    EXPECT_EQ(Colour(menu.m_maskColor), QColor(192, 192, 192));
    EXPECT_FALSE(menu.m_maskColorSet);
    // As long as m_maskColorSet is false, the mask in use is the current face colour and not the
    // 192 gray held in m_maskColor.
    EXPECT_EQ(Colour(menu.EffectiveMaskColor()), Colour(GetSysColor(COLOR_3DFACE)));
    EXPECT_FALSE(menu.m_embossDib);
    EXPECT_EQ(menu.m_checkImages, nullptr);
    EXPECT_EQ(menu.m_checkImageNormal, -1);
    EXPECT_EQ(menu.m_checkImageSelected, -1);
    EXPECT_FALSE(menu.m_loadedFromTemplate);
}

// Item height is the larger of the system menu height and the image height plus a margin: 15 + 4 =
// 19 in the classic look, 15 + 7 = 22 in XP with shaded images, 40 + 7 = 47 with tall ones. A
// separator takes half of each figure, with integer division, so 47 gives 23, and it has no width
// of its own.
TEST_F(ownerMenuMeasure, SizesFollowTheLookAndTheImageSize)
{
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    const QString text = QStringLiteral("Open File");
    const int textWidth = QFontMetrics(GetMenuFont()).horizontalAdvance(text);
    const struct {
        const char* name;
        int drawMode;
        bool shaded;
        int imageHeight;
        int margin;
        bool xp;
    } rows[] = {
        {"classic", 0, true, 15, 4, false},
        {"classic, tall images", 0, true, 40, 4, false},
        {"XP, shaded images", 1, true, 15, 7, true},
        {"XP, plain images", 1, false, 15, 4, true},
        {"XP, tall images", 1, true, 40, 7, true},
    };
    for (const auto& row : rows) {
        // The look and the shading flag are statics, so each row sets both before measuring. The
        // menu is new for each row and carries no image size over from the previous one.
        BCMenu::SetDrawModes(row.drawMode);
        BCMenu::XPShadedImages = row.shaded;
        BCMenu menu;
        menu.SetImageSize(16, row.imageHeight);
        BCMenuData separator;
        separator.flags = MF_SEPARATOR | MF_OWNERDRAW;
        BCMenuData item;
        item.SetText(text);
        MEASUREITEMSTRUCT measure;
        measure.itemData = reinterpret_cast<quintptr>(&separator);
        menu.MeasureItem(&measure);
        EXPECT_EQ(measure.itemWidth, 0u) << row.name;
        EXPECT_EQ(static_cast<int>(measure.itemHeight), qMax(menuHeight / 2, (row.imageHeight + row.margin) / 2))
            << row.name;
        measure.itemData = reinterpret_cast<quintptr>(&item);
        menu.MeasureItem(&measure);
        // With 16-wide images the classic look adds 2 * 16 + 1 = 33 to the text width. XP adds the
        // column and 8 more: 16 + 7 + 8 = 31 with shaded images and 16 + 4 + 8 = 28 with plain
        // ones.
        EXPECT_EQ(static_cast<int>(measure.itemWidth), row.xp ? 16 + row.margin + textWidth + 8 : textWidth + 2 * 16 + 1)
            << row.name;
        EXPECT_EQ(static_cast<int>(measure.itemHeight), qMax(menuHeight, row.imageHeight + row.margin)) << row.name;
    }
    // An item without a record measures nothing.
    BCMenu menu;
    // The item data stays at its default, which stands for no record. The width is preset to 5 so
    // that the check proves it is overwritten with zero and not just left alone.
    MEASUREITEMSTRUCT empty;
    empty.itemWidth = 5;
    menu.MeasureItem(&empty);
    EXPECT_EQ(empty.itemWidth, 0u);
}

TEST_F(ownerMenuMeasure, TheNativeMenuAsksTheRecords)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    AddOwnerItem(menu, QStringLiteral("Open"), 0, 10);
    AddOwnerItem(menu, QString(), MF_SEPARATOR, 0);
    AddOwnerItem(menu, QStringLiteral("A much longer item text"), 0, 11);
    // The image size changes after the items were added and still counts, because the sizes are
    // asked for when the menu is laid out. Setting it after the popup is shown would be too late
    // for the geometry read below.
    menu.SetImageSize(16, 40);
    QMenu* native = menu.GetSafeHmenu();
    native->popup(QPoint(10, 10));
    // The geometry is read only once the window is exposed, when the layout has been done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(native));
    const QList<QAction*> actions = native->actions();
    ASSERT_EQ(actions.size(), 3);
    // With images 40 high and the classic margin of 4, a text item needs 44 and a separator half
    // of that, 22, unless the system height asks for more.
    EXPECT_EQ(native->actionGeometry(actions[0]).height(), qMax(GetSystemMetrics(SM_CYMENU), 44));
    EXPECT_EQ(native->actionGeometry(actions[1]).height(), qMax(GetSystemMetrics(SM_CYMENU) / 2, 22));
    // The width is read from the short first item on purpose of the rule that all rows of a menu
    // are as wide as the widest: its text is "Open", yet it must hold the long text plus 33.
    EXPECT_GE(native->actionGeometry(actions[0]).width(),
              QFontMetrics(GetMenuFont()).horizontalAdvance(QStringLiteral("A much longer item text")) + 33);
    native->hide();
}

// ---- drawing ----

class ownerMenuDraw : public OwnerMenuTest {};

TEST_F(ownerMenuDraw, ASelectedClassicItemWithAnImageIsFilledFromTheColumnOn)
{
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Copy"));
    GiveSolidImage(&record, Qt::red);
    const QImage selected = DrawOwnerItem(menu, &record, ODS_SELECTED);
    const QRgb highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    // The selection starts at x = 21, leaving the image's column in the menu colour. Pixel 20 is
    // the last one outside the fill, and (179, 21) is the item's last pixel.
    EXPECT_EQ(selected.pixel(21, 0), highlight);
    EXPECT_EQ(selected.pixel(179, 21), highlight);
    EXPECT_NE(selected.pixel(20, 0), highlight);
    // In a 22-high item dy is 1, so the image's corner is at (2, 3) and this pixel lies five
    // pixels inside it. It must stay red: the selection may not cover or tint the image.
    EXPECT_EQ(selected.pixel(2 + 5, 1 + 2 + 5), QColor(Qt::red).rgb());  // the image at (2, dy + 2)

    // Without an image or check the selection covers the whole item.
    BCMenuData plain;
    plain.SetText(QStringLiteral("Paste"));
    EXPECT_EQ(DrawOwnerItem(menu, &plain, ODS_SELECTED).pixel(0, 0), highlight);
    EXPECT_EQ(DrawOwnerItem(menu, &plain, 0).pixel(0, 0), Rgb(GetSysColor(COLOR_MENU)));
}

TEST_F(ownerMenuDraw, TheXPLookHasItsColumnAndSelectionColours)
{
    BCMenu::SetDrawModes(1);
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Find"));
    // The column of the XP look is the face colour a quarter of the way to white. It is 16 + 7 =
    // 23 pixels wide, so x = 22 is its last pixel and x = 23 the first in the window colour.
    const QRgb column = Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_3DFACE), 0.25));
    const QImage normal = DrawOwnerItem(menu, &record, 0);
    EXPECT_EQ(normal.pixel(0, 0), column);
    EXPECT_EQ(normal.pixel(22, 10), column);  // the column is image width + 7 wide
    EXPECT_EQ(normal.pixel(23, 10), Rgb(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(normal.pixel(170, 10), Rgb(GetSysColor(COLOR_WINDOW)));

    const QImage selected = DrawOwnerItem(menu, &record, ODS_SELECTED);
    const QRgb fill = Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.85));
    // A literal value, unlike the other expectations, so that a change in the blending itself is
    // noticed and not just repeated on both sides of the comparison.
    EXPECT_EQ(fill, QColor(224, 232, 246).rgb());
    // The frame of the selection is the plain highlight colour and runs along the item's outer
    // edge. The fill inside is its pale blend, and it covers the column and the text part alike.
    EXPECT_EQ(selected.pixel(0, 0), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(selected.pixel(179, 21), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(selected.pixel(5, 5), fill);
    EXPECT_EQ(selected.pixel(170, 10), fill);
}

TEST_F(ownerMenuDraw, ACheckedXPItemWithoutImageHasItsBoxCentredInTheColumn)
{
    BCMenu::SetDrawModes(1);
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Grid"));
    const QImage image = DrawOwnerItem(menu, &record, ODS_CHECKED);
    // Column 23 wide, item 22 high: the box's corner at ((23 - 16) / 2 + 0.5, (22 - 16) / 2 + 0.5).
    const QRect box(4, 3, 16, 16);
    const QRgb highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        EXPECT_EQ(image.pixel(corner), highlight) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(box.left() + 1, box.top() + 1), Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.85)));
    const QRgb column = Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_3DFACE), 0.25));
    // The pixels just left and right of the box still show the column, which pins its width to
    // exactly 16.
    EXPECT_EQ(image.pixel(box.left() - 1, box.top()), column);
    EXPECT_EQ(image.pixel(box.right() + 1, box.top()), column);
    // The tick's first stroke at (box.left + 5, box.top + 4 + 2).
    EXPECT_EQ(image.pixel(box.left() + 5, box.top() + 6), Rgb(GetSysColor(COLOR_MENUTEXT)));
}

TEST_F(ownerMenuDraw, ADisabledClassicTextIsEmbossed)
{
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Wide MW item"));
    const QImage image = DrawOwnerItem(menu, &record, ODS_GRAYED);
    // The area starts where the text does, at x = 25, so the image column cannot add pixels of the
    // same colours.
    const QRect textArea(25, 0, 150, 22);
    const QList<QPoint> gray = PixelsOf(image, Rgb(GetSysColor(COLOR_GRAYTEXT)), textArea);
    const QList<QPoint> light = PixelsOf(image, Rgb(GetSysColor(COLOR_3DHILIGHT)), textArea);
    // Both lists have to hold something, otherwise the loops below would pass without checking a
    // single pixel.
    ASSERT_FALSE(gray.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    // The highlight copy lies one pixel down and right, under the gray text.
    for (const QPoint& p : light)
        EXPECT_EQ(image.pixel(p - QPoint(1, 1)), Rgb(GetSysColor(COLOR_GRAYTEXT))) << p.x() << "," << p.y();
    // The other direction: next to each gray pixel, one down and right, lies either the highlight
    // copy or more gray text drawn over it. Any other colour would mean the two copies are offset
    // wrongly or drawn in the wrong order.
    for (const QPoint& p : gray) {
        const QRgb below = image.pixel(p + QPoint(1, 1));
        EXPECT_TRUE(below == Rgb(GetSysColor(COLOR_3DHILIGHT)) || below == Rgb(GetSysColor(COLOR_GRAYTEXT)));
    }
    // Selected, a grayed text takes the menu colour.
    const QImage selected = DrawOwnerItem(menu, &record, ODS_GRAYED | ODS_SELECTED);
    // The embossing is dropped when the item is selected: no gray is left, and the letters stand
    // in the menu colour on the highlight.
    EXPECT_FALSE(PixelsOf(selected, Rgb(GetSysColor(COLOR_MENU)), textArea).isEmpty());
    EXPECT_TRUE(PixelsOf(selected, Rgb(GetSysColor(COLOR_GRAYTEXT)), textArea).isEmpty());
}

// Only the part before the first tab and the part after the last one are drawn. The empty stretch
// between them proves that "middle" is skipped, because its ink would have to fall there.
TEST_F(ownerMenuDraw, ATextWithTwoTabsShowsItsFirstAndLastParts)
{
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Open\tmiddle\tCtrl+O"));
    const QImage image = DrawOwnerItem(menu, &record, 0);
    const QFontMetrics metrics(GetMenuFont());
    const QRgb ink = Rgb(GetSysColor(COLOR_MENUTEXT));
    const int mainEnd = 25 + metrics.horizontalAdvance(QStringLiteral("Open"));
    // For an item 180 wide this gives 180 - 16 - 1 = 163. The accelerator is right-aligned to that
    // point, so its start follows from its width.
    const int acceleratorRight = 180 - 16 - 1;  // the right edge moves left by the image width
    const int acceleratorStart = acceleratorRight - metrics.horizontalAdvance(QStringLiteral("Ctrl+O"));
    EXPECT_FALSE(PixelsOf(image, ink, QRect(QPoint(25, 0), QPoint(mainEnd, 21))).isEmpty());
    // Two pixels are left free on each side, since a glyph may reach slightly past its advance
    // width.
    EXPECT_TRUE(PixelsOf(image, ink, QRect(QPoint(mainEnd + 2, 0), QPoint(acceleratorStart - 2, 21))).isEmpty());
    EXPECT_FALSE(PixelsOf(image, ink, QRect(QPoint(acceleratorStart, 0), QPoint(acceleratorRight, 21))).isEmpty());
    EXPECT_TRUE(PixelsOf(image, ink, QRect(QPoint(acceleratorRight + 2, 0), QPoint(179, 21))).isEmpty());
}

TEST_F(ownerMenuDraw, CheckMarksFollowTheCheckImagesAndRadioItems)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    BCMenuData* tick = AddOwnerItem(menu, QStringLiteral("Tick"), 0, 20);
    BCMenuData* radio = AddOwnerItem(menu, QStringLiteral("Radio"), 0, 21);
    // The range and the checked item are positions counted from zero, so this marks the second
    // item, "Radio". The record itself holds no radio state. That is why the drawing calls below
    // pass the command id and the native menu, through which the item can be looked up.
    ASSERT_TRUE(CheckMenuRadioItem(menu.GetSafeHmenu(), 1, 1, 1, MF_BYPOSITION));
    const QRgb text = Rgb(GetSysColor(COLOR_MENUTEXT));
    const QRgb boxFill = Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_MENU), 0.6));
    // Classic box at (1, dy + 2) = (1, 3); the tick at (box + 4, box + 4), the dot at (box + 5, box + 4).
    const QImage ticked = DrawOwnerItem(menu, tick, ODS_CHECKED, QSize(180, 22), 20, menu.GetSafeHmenu());
    // Inside the box, one pixel from its corner at (1, 3), the fill is the menu colour blended 0.6
    // toward white.
    EXPECT_EQ(ticked.pixel(2, 4), boxFill);
    // The tick starts at (5, 7), and its first stroke begins two rows lower, so (5, 9) is ink. At
    // x = 8 the stroke starts at row 10, which leaves (8, 9) blank. The dot starts at (6, 7) and
    // covers (8, 9) but not (5, 9), so these two pixels tell the marks apart.
    EXPECT_EQ(ticked.pixel(5, 9), text);
    EXPECT_NE(ticked.pixel(8, 9), text);
    const QImage dotted = DrawOwnerItem(menu, radio, ODS_CHECKED, QSize(180, 22), 21, menu.GetSafeHmenu());
    EXPECT_EQ(dotted.pixel(8, 9), text);
    EXPECT_NE(dotted.pixel(5, 9), text);

    // Custom check ids without their images: no box at all; with the images: image 0.
    menu.m_checkImageNormal = 5;
    menu.m_checkImageSelected = 6;
    const QImage none = DrawOwnerItem(menu, tick, ODS_CHECKED, QSize(180, 22), 20, menu.GetSafeHmenu());
    EXPECT_EQ(none.pixel(2, 4), Rgb(GetSysColor(COLOR_MENU)));
    EXPECT_NE(none.pixel(5, 9), text);
    // release() hands the list over to the shared pointer, which alone frees it from then on.
    // Image 0 serves the normal state and image 1 the selected one.
    menu.m_checkImages = std::shared_ptr<CImageList>(SolidImages({Qt::green, Qt::blue}).release());
    const QImage custom = DrawOwnerItem(menu, tick, ODS_CHECKED, QSize(180, 22), 20, menu.GetSafeHmenu());
    // The custom image has its corner at (2, 3), so this pixel is five in from both sides.
    EXPECT_EQ(custom.pixel(2 + 5, 3 + 5), QColor(Qt::green).rgb());
    const QImage customSelected =
        DrawOwnerItem(menu, tick, ODS_CHECKED | ODS_SELECTED, QSize(180, 22), 20, menu.GetSafeHmenu());
    EXPECT_EQ(customSelected.pixel(2 + 5, 3 + 5), QColor(Qt::blue).rgb());
}

TEST_F(ownerMenuDraw, TheTickIsSevenStrokesOfThreePixels)
{
    BCMenu menu;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(kCanvas);
    QPainter painter(&image);
    // The point given is the top left corner of the mark's bounds, not the start of its first
    // stroke.
    menu.PaintCheckMark(&painter, 1, 2, QColorToColorref(Qt::black));
    // The painter has to end before the image is read, so that everything painted has reached it.
    painter.end();
    // The start row of each stroke, relative to the given corner: two steps down, then four up.
    // Stroke k stands at x = 1 + k, so the third one is at x = 3 and covers y = 6 to 8.
    const int rows[7] = {2, 3, 4, 3, 2, 1, 0};
    // The whole canvas is compared, so a pixel painted outside the strokes fails the test as well
    // as a missing one.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const int k = x - 1;
            const bool inStroke = k >= 0 && k < 7 && y >= 2 + rows[k] && y < 2 + rows[k] + 3;
            EXPECT_EQ(image.pixel(x, y), inStroke ? QColor(Qt::black).rgb() : kCanvas) << x << "," << y;
        }
}

TEST_F(ownerMenuDraw, MissingImagesAndRecordsDrawWithoutACrash)
{
    BCMenu menu;
    // An own image without its list: drawn as a text item.
    BCMenuData record;
    record.SetText(QStringLiteral("Lost picture"));
    record.imageSource = 0;
    record.ownImageIndex = 0;
    // The record points to own image 0 but has no list. GetItemImage then reports nothing to show,
    // and both looks fall back to drawing the item as plain text.
    EXPECT_FALSE(menu.GetItemImage(&record).shown);
    EXPECT_EQ(DrawOwnerItem(menu, &record, ODS_GRAYED).pixel(5, 5), Rgb(GetSysColor(COLOR_MENU)));
    BCMenu::SetDrawModes(1);
    EXPECT_EQ(DrawOwnerItem(menu, &record, ODS_SELECTED).pixel(5, 5),
              Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.85)));
    // No record: nothing is drawn.
    const QImage untouched = DrawOwnerItem(menu, nullptr, ODS_SELECTED);
    // The count must be all 180 * 22 = 3960 pixels: without a record not even the background is
    // filled.
    EXPECT_EQ(PixelsOf(untouched, kCanvas, untouched.rect()).size(), 180 * 22);
}

TEST_F(ownerMenuDraw, EmbossesPutTheShadowOnThePictureAndTheHighlightBelowRight)
{
    // Only one pixel differs from the face colour, which is the background to the embossing. Any
    // other content would make the single shadow and highlight pixels below hard to tell apart.
    QImage picture(16, 15, QImage::Format_RGB32);
    picture.fill(Colour(GetSysColor(COLOR_3DFACE)));
    picture.setPixel(5, 6, qRgb(0, 0, 0));
    const COLORREF bg = QColorToColorref(QColor(10, 200, 30));
    // The two routines must give the same result for the same input, so both go through one set of
    // expectations.
    for (bool dib : {false, true}) {
        BCMenu menu;
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(kCanvas);
        QPainter painter(&image);
        if (dib)
            menu.EmbossDib(&painter, 10, 10, 16, 15, picture, bg);
        else
            menu.EmbossRop(&painter, 10, 10, 16, 15, picture, bg);
        painter.end();
        for (int y = 10; y < 25; ++y)
            for (int x = 10; x < 26; ++x) {
                QRgb expected = Rgb(bg);
                // The black pixel at (5, 6) of a picture placed at (10, 10) lands on (15, 16) in
                // the shadow colour. Its highlight copy is at (16, 17), one further in both
                // directions. The rest of the 16 by 15 area becomes the background passed in, and
                // nothing outside it is touched.
                if (x == 15 && y == 16)
                    expected = Rgb(GetSysColor(COLOR_3DSHADOW));
                else if (x == 16 && y == 17)
                    expected = Rgb(GetSysColor(COLOR_3DHILIGHT));
                EXPECT_EQ(image.pixel(x, y), expected) << (dib ? "dib " : "rop ") << x << "," << y;
            }
        EXPECT_EQ(image.pixel(9, 9), kCanvas);
    }
}

TEST_F(ownerMenuDraw, AGrayedXPItemIsCopiedInOneStep)
{
    QImage target(30, 10, QImage::Format_RGB32);
    target.fill(kCanvas);
    QPainter painter(&target);
    {
        // The buffer is copied to the target when this object is destroyed, so the inner block is
        // what triggers the copy. It has to close before painter.end(), while the painter can
        // still draw.
        BCMenuMemDC memory(&painter, QRect(10, 2, 12, 6));
        EXPECT_TRUE(memory.IsOffscreen());
        // Drawing into the buffer uses the target's own coordinates: the item's corner is (10, 2)
        // here as well, not (0, 0).
        memory.dc()->fillRect(QRect(10, 2, 12, 6), Qt::blue);
        memory.dc()->fillRect(QRect(12, 3, 1, 1), Qt::yellow);
        EXPECT_EQ(target.pixel(12, 3), kCanvas);  // nothing reaches the target before the copy
    }
    painter.end();
    EXPECT_EQ(target.pixel(12, 3), QColor(Qt::yellow).rgb());
    // The rectangle covers x 10 to 21 and y 2 to 7, so this is its last pixel. The next two checks
    // lie just outside it on either side.
    EXPECT_EQ(target.pixel(21, 7), QColor(Qt::blue).rgb());
    EXPECT_EQ(target.pixel(9, 2), kCanvas);
    EXPECT_EQ(target.pixel(22, 2), kCanvas);

    // A grayed XP item, drawn that way, looks as its text and column say.
    BCMenu::SetDrawModes(1);
    BCMenu menu;
    BCMenuData record;
    record.SetText(QStringLiteral("Grayed"));
    GiveSolidImage(&record, Qt::black);
    const QImage grayed = DrawOwnerItem(menu, &record, ODS_GRAYED | ODS_SELECTED);
    // The item is selected too, but the corner shows the plain column and no highlight frame,
    // because XPSelectDisabled is off by default.
    EXPECT_EQ(grayed.pixel(0, 0), Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_3DFACE), 0.25)));
    // The search starts at x = 31, beyond the column, so only the text can supply this colour: the
    // gray text colour blended 0.4 toward white.
    EXPECT_FALSE(PixelsOf(grayed, Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_GRAYTEXT), 0.4)), QRect(31, 0, 149, 22))
                     .isEmpty());
    EXPECT_EQ(grayed.pixel(4 + 3, 4 + 3), Rgb(GetSysColor(COLOR_3DSHADOW)));  // the embossed image at (dx, dy)
}

TEST_F(ownerMenuDraw, WritesBothLooksForALookByEye)
{
    const QImage icons = CImageStrip::DrawStrip(4, 16);
    QImage strip(icons.size(), QImage::Format_RGB32);
    // The icons are laid over the face colour and that same colour is then given to Add as the
    // mask. What was transparent in the icons becomes transparent again in the list.
    strip.fill(Colour(GetSysColor(COLOR_3DFACE)));
    // The temporary painter ends with this statement, so the strip is complete before it is added
    // to the list.
    QPainter(&strip).drawImage(0, 0, icons);
    CImageList pictures;
    pictures.Create(16, 15, ILC_COLORDDB | ILC_MASK, 4, 1);
    pictures.Add(strip, GetSysColor(COLOR_3DFACE));

    QList<QImage> looks;
    for (int mode : {0, 1}) {
        BCMenu::SetDrawModes(mode);
        BCMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        const auto withPicture = [&](BCMenuData* record, int index) {
            record->ownImages = std::make_unique<CImageList>();
            // An ASSERT inside a lambda leaves only the lambda. On failure the record keeps its -1
            // values, the item shows no picture, and the test goes on with the failure recorded.
            ASSERT_TRUE(menu.CopyImage(&pictures, index, record->ownImages.get()));
            record->imageSource = 0;
            record->ownImageIndex = 0;
        };
        withPicture(AddOwnerItem(menu, QStringLiteral("&Normal"), 0, 1), 0);
        withPicture(AddOwnerItem(menu, QStringLiteral("&Selected"), 0, 2), 1);
        AddOwnerItem(menu, QStringLiteral("&Checked"), MF_CHECKED, 3);
        AddOwnerItem(menu, QStringLiteral("&Radio"), 0, 4);
        withPicture(AddOwnerItem(menu, QStringLiteral("&Disabled"), MF_GRAYED, 5), 2);
        AddOwnerItem(menu, QString(), MF_SEPARATOR, 0);
        withPicture(AddOwnerItem(menu, QStringLiteral("&Accelerator\tCtrl+Shift+A"), MF_CHECKED, 6), 3);
        AddOwnerItem(menu, QStringLiteral("Dis&abled checked"), MF_CHECKED | MF_GRAYED, 7);
        BCMenu* more = new BCMenu;
        ASSERT_TRUE(more->CreatePopupMenu());
        // The submenu is passed on as a handle: once in m_popups and once as the id argument of
        // its item, where MF_POPUP items carry the handle that other items use for a command id.
        menu.m_popups.push_back(more->GetSafeHmenu());
        AddOwnerItem(menu, QStringLiteral("&More"), MF_POPUP, reinterpret_cast<quintptr>(more->GetSafeHmenu()));
        // Position 3, counted from zero, is "Radio". This call also checks the item, which is why
        // it was added without MF_CHECKED.
        ASSERT_TRUE(CheckMenuRadioItem(menu.GetSafeHmenu(), 3, 3, 3, MF_BYPOSITION));

        QMenu* native = menu.GetSafeHmenu();
        native->popup(QPoint(20, 20));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(native));
        // Makes the second item the active one without a mouse, so that the picture shows it
        // selected. It has to come after the menu is shown and before the grab.
        native->setActiveAction(native->actions().at(1));
        const QImage picture = native->grab().toImage();
        native->hide();
        // The selected item shows the selection colour of its look.
        const QRgb selection = mode == 0 ? Rgb(GetSysColor(COLOR_HIGHLIGHT))
                                         : Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.85));
        // The item's geometry is used directly as pixels of the grabbed picture, which holds when
        // the device pixel ratio is 1.
        const QRect selectedItem = native->actionGeometry(native->actions().at(1));
        EXPECT_FALSE(PixelsOf(picture, selection, selectedItem).isEmpty()) << "draw mode " << mode;
        looks.push_back(picture);
    }

    // The extra 30 is three gaps of 10: left, between the two looks and right. The extra 20 is the
    // gap above and below, and so the second look starts at 20 plus the width of the first.
    QImage sheet(looks[0].width() + looks[1].width() + 30, qMax(looks[0].height(), looks[1].height()) + 20,
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(10, 10, looks[0]);
    painter.drawImage(20 + looks[0].width(), 10, looks[1]);
    painter.end();
    const QString path = QDir(QStringLiteral(TESSALY_BINARY_DIR)).filePath(QStringLiteral("controls-ownermenu.png"));
    EXPECT_TRUE(sheet.save(path, "PNG"));
}

// ---- images ----

class ownerMenuImages : public OwnerMenuTest {};

TEST_F(ownerMenuImages, WhichImageAnItemShows)
{
    SharedImagesKeeper keep;
    BCMenu::SharedImages = *SolidImages({Qt::red, Qt::green, Qt::blue, Qt::cyan});
    // The two statics run in parallel: entry i names the command that image i belongs to. Three
    // neighbouring entries of one id are an image with its faded and shadow copies.
    BCMenu::SharedImageIds = {77, 77, 77, 88};
    BCMenu menu;
    const auto sharedRecord = [](int index) {
        auto record = std::make_unique<BCMenuData>();
        record->sharedImageIndex = index;
        return record;
    };
    const auto ownRecord = [](int images, int index) {
        auto record = std::make_unique<BCMenuData>();
        record->ownImages = SolidImages(QList<QColor>(images, QColor(Qt::gray)));
        record->imageSource = 0;
        record->ownImageIndex = index;
        return record;
    };
    // Here shaded is the input, the value given to XPShadedImages, while threeD is the expected
    // value of the result's own shaded field. An expected index of -1 means there is no such
    // image.
    const struct {
        const char* name;
        std::unique_ptr<BCMenuData> record;
        bool shaded;
        bool shown;
        bool threeD;
        int index;
        int faded;
        int shadow;
    } rows[] = {
        {"shared, three entries of one id", sharedRecord(0), true, true, true, 0, 1, 2},
        {"shared, three entries, plain images", sharedRecord(0), false, true, false, 0, -1, -1},
        {"shared, an id of one entry", sharedRecord(3), true, true, false, 3, -1, -1},
        {"shared, entries of two ids", sharedRecord(2), true, true, false, 2, -1, -1},
        {"own list of three", ownRecord(3, 0), true, true, true, 0, 1, 2},
        {"own list of three, second image", ownRecord(3, 1), true, true, false, 1, -1, -1},
        {"own list of two", ownRecord(2, 0), true, true, false, 0, -1, -1},
        {"no image", std::make_unique<BCMenuData>(), true, false, false, -1, -1, -1},
    };
    // For index 0 the two following ids are also 77, so 1 and 2 are the copies. From index 2 the
    // next id is 88 and the run breaks, and index 3 has nothing after it. An own list counts as
    // shaded only with three images and index 0: the second image of three, or a list of two, is
    // shown as it is.
    for (const auto& row : rows) {
        BCMenu::XPShadedImages = row.shaded;
        const BCMenu::ItemImage image = menu.GetItemImage(row.record.get());
        EXPECT_EQ(image.shown, row.shown) << row.name;
        EXPECT_EQ(image.shaded, row.threeD) << row.name;
        EXPECT_EQ(image.index, row.index) << row.name;
        EXPECT_EQ(image.faded, row.faded) << row.name;
        EXPECT_EQ(image.shadow, row.shadow) << row.name;
    }
    // An own image comes before a shared one.
    auto both = ownRecord(3, 0);
    // Shared entry 3 exists and would be shown by itself, so this result can come only from the
    // own list being asked first.
    both->sharedImageIndex = 3;
    EXPECT_EQ(menu.GetItemImage(both.get()).list, both->ownImages.get());
}

TEST_F(ownerMenuImages, BitmapResourcesMapSixteenColoursAndGetShadedCopiesInXP)
{
    QImage sixteen(4, 15, QImage::Format_Indexed8);
    QList<QRgb> table;
    // The filler entries differ from the four colours set below, and the pixels use only entries 0
    // to 3, one per column.
    for (int i = 0; i < 16; ++i)
        table.push_back(qRgb(i * 3, i * 5, i * 7 + 1));
    table[0] = qRgb(0, 0, 0);
    table[1] = qRgb(128, 128, 128);
    table[2] = qRgb(192, 192, 192);
    table[3] = qRgb(255, 255, 255);
    sixteen.setColorTable(table);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 15; ++y)
            sixteen.setPixel(x, y, static_cast<uint>(x));
    sixteen = sixteen.copy();
    ASSERT_TRUE(sixteen.save(m_dir.filePath(QStringLiteral("bitmaps/40.bmp")), "BMP"));
    WriteBitmap(41, {QColor(0, 0, 0)}, 16, 15);

    BCMenu menu;
    // The image size has to match the 4-wide bitmap and the list, otherwise the bitmap would not
    // be one image of the list.
    menu.SetImageSize(4, 15);
    CImageList list;
    list.Create(4, 15, ILC_COLORDDB | ILC_MASK, 1, 1);
    ASSERT_TRUE(menu.AddBitmapResource(&list, 40));
    ASSERT_EQ(list.GetImageCount(), 1);
    const QImage icon = list.ExtractIcon(0);
    // The four standard colours turn into system colours: black into button text, the darker gray
    // into shadow, the lighter one into face, white into highlight. The face is also the mask, so
    // that column ends up transparent.
    EXPECT_EQ(icon.pixel(0, 0), Rgb(GetSysColor(COLOR_BTNTEXT)));
    EXPECT_EQ(icon.pixel(1, 0), Rgb(GetSysColor(COLOR_3DSHADOW)));
    EXPECT_EQ(qAlpha(icon.pixel(2, 0)), 0);  // the face is the mask colour
    EXPECT_EQ(icon.pixel(3, 0), Rgb(GetSysColor(COLOR_3DHILIGHT)));
    // There is no bitmap 42, and the call reports this by returning false.
    EXPECT_FALSE(menu.AddBitmapResource(&list, 42));

    // A true-colour bitmap keeps its colours; the XP look adds a faded and a shadow copy.
    BCMenu::SetDrawModes(1);
    CImageList shaded;
    shaded.Create(16, 15, ILC_COLORDDB | ILC_MASK, 1, 1);
    BCMenu xp;
    ASSERT_TRUE(xp.AddBitmapResource(&shaded, 41));
    ASSERT_EQ(shaded.GetImageCount(), 3);
    EXPECT_EQ(shaded.ExtractIcon(0).pixel(3, 3), qRgb(0, 0, 0));
    // The faded copy is blended 0.3 toward white, and 255 * 0.3 = 76.5 is cut to 76.
    EXPECT_EQ(shaded.ExtractIcon(1).pixel(3, 3), qRgb(76, 76, 76));
    // The shadow copy ignores the picture's own colour: its visible pixels all take the shadow
    // colour, blended 0.49 toward white.
    EXPECT_EQ(shaded.ExtractIcon(2).pixel(3, 3), Rgb(BCMenu::BlendTowardWhite(GetSysColor(COLOR_3DSHADOW), 0.49)));
}

TEST_F(ownerMenuImages, CopiesAndSharedImagesKeepTheirEntries)
{
    SharedImagesKeeper keep;
    BCMenu menu;
    const auto source = SolidImages({Qt::red, Qt::green});
    CImageList own;
    // No source, a negative index and an index equal to the image count are all refused. The later
    // count of 1 shows that these calls left nothing behind in the target list.
    EXPECT_FALSE(menu.CopyImage(nullptr, 0, &own));
    EXPECT_FALSE(menu.CopyImage(source.get(), -1, &own));
    EXPECT_FALSE(menu.CopyImage(source.get(), 2, &own));
    // The target was never created by the caller, so CopyImage has to set it up itself.
    ASSERT_TRUE(menu.CopyImage(source.get(), 1, &own));
    EXPECT_EQ(own.GetImageCount(), 1);
    EXPECT_EQ(own.ExtractIcon(0).pixel(2, 2), QColor(Qt::green).rgb());

    BCMenu::SetDrawModes(1);
    const unsigned command = 0x7A11;
    // The command must be unknown at this point. Otherwise the first call would replace existing
    // entries, and the count would not grow by three.
    ASSERT_FALSE(BCMenu::SharedImageIds.contains(command));
    const int before = BCMenu::SharedImages.GetImageCount();
    const int index = menu.AddSharedImage(source.get(), 0, command);
    ASSERT_GE(index, 0);
    EXPECT_EQ(BCMenu::SharedImageIndex(command), index);
    EXPECT_EQ(BCMenu::SharedImages.GetImageCount(), before + 3);
    // All three images are entered under the same command, which is how GetItemImage later
    // recognises the copies. The images and the ids must therefore always grow together.
    EXPECT_EQ(BCMenu::SharedImageIds.mid(index, 3), QList<unsigned>(3, command));
    // The same command again replaces its entries in place.
    EXPECT_EQ(menu.AddSharedImage(source.get(), 1, command), index);
    EXPECT_EQ(BCMenu::SharedImages.GetImageCount(), before + 3);
    EXPECT_EQ(BCMenu::SharedImages.ExtractIcon(index).pixel(2, 2), QColor(Qt::green).rgb());
    EXPECT_EQ(BCMenu::SharedImages.ExtractIcon(index + 1).pixel(2, 2),
              Rgb(BCMenu::BlendTowardWhite(QColorToColorref(Qt::green), 0.3)));
    // Image 5 does not exist in a source of two. The call gives -1 and the command is not entered
    // either, so a later lookup finds nothing.
    EXPECT_EQ(menu.AddSharedImage(source.get(), 5, command + 1), -1);
    EXPECT_EQ(BCMenu::SharedImageIndex(command + 1), -1);
}

TEST_F(ownerMenuImages, ToolbarPicturesAreCountedWithoutSeparators)
{
    tagToolbarRecord record;
    record.width = 16;
    record.height = 15;
    // An id of 0 is a separator and has no picture in the bitmap. Button 103 is fifth in the list
    // but has the third picture, index 2.
    record.ids = {0, 101, 102, 0, 103};
    const QByteArray bytes = WriteToolbarRecord(record);
    WriteResource(QStringLiteral("toolbars"), QStringLiteral("500"), bytes);
    WriteBitmap(500, {Qt::red, Qt::green, Qt::blue}, 16, 15);
    BCMenu menu;
    EXPECT_EQ(menu.FindToolbarImage(101, 500), 0);
    EXPECT_EQ(menu.FindToolbarImage(102, 500), 1);
    EXPECT_EQ(menu.FindToolbarImage(103, 500), 2);
    EXPECT_EQ(menu.FindToolbarImage(999, 500), -1);
    // Searching for 0 must not match a separator, though the record contains that id twice.
    EXPECT_EQ(menu.FindToolbarImage(0, 500), -1);
    // A record cut anywhere is no record; a toolbar without its bitmap has no pictures.
    for (int length = 0; length < bytes.size(); ++length) {
        WriteResource(QStringLiteral("toolbars"), QStringLiteral("501"), bytes.left(length));
        WriteBitmap(501, {Qt::red, Qt::green, Qt::blue}, 16, 15);
        EXPECT_EQ(menu.FindToolbarImage(103, 501), -1) << length;
    }
    WriteResource(QStringLiteral("toolbars"), QStringLiteral("502"), bytes);
    // Toolbar 502 has a whole record but no bitmap, and 503 has neither. Both give -1.
    EXPECT_EQ(menu.FindToolbarImage(101, 502), -1);
    EXPECT_EQ(menu.FindToolbarImage(101, 503), -1);
}

TEST_F(ownerMenuImages, DestroyFreesThePopupsRecordsAndHandle)
{
    auto menu = std::make_unique<BCMenu>();
    ASSERT_TRUE(menu->CreatePopupMenu());
    AddOwnerItem(*menu, QStringLiteral("One"), 0, 1);
    auto* popup = new BCMenu;
    ASSERT_TRUE(popup->CreatePopupMenu());
    // A QPointer turns null when its object is deleted, so the two handles can still be asked
    // after Destroy without touching freed memory.
    const QPointer<QMenu> popupHandle = popup->GetSafeHmenu();
    const QPointer<QMenu> handle = menu->GetSafeHmenu();
    menu->m_popups.push_back(popupHandle);
    // The handles are registered in the static list by hand. Destroy has to take them out again,
    // or a stale pointer would remain there for all menus.
    BCMenu::OwnedPopupHandles.push_back(popupHandle);
    BCMenu::OwnedPopupHandles.push_back(handle);
    menu->m_checkImages = std::shared_ptr<CImageList>(SolidImages({Qt::red, Qt::blue}).release());
    EXPECT_TRUE(BCMenu::IsOwnedPopup(popupHandle));

    menu->Destroy();
    EXPECT_TRUE(popupHandle.isNull());
    EXPECT_TRUE(handle.isNull());
    EXPECT_FALSE(BCMenu::IsOwnedPopup(popupHandle.data()));
    EXPECT_FALSE(BCMenu::OwnedPopupHandles.contains(handle.data()));
    EXPECT_TRUE(menu->m_items.isEmpty());
    EXPECT_TRUE(menu->m_popups.isEmpty());
    EXPECT_EQ(menu->m_checkImages, nullptr);
    EXPECT_EQ(menu->GetSafeHmenu(), nullptr);
    // The destructor runs on the state that Destroy left: empty lists and a null handle. Anything
    // Destroy forgot to clear would be freed a second time here.
    menu.reset();  // destroying again after a Destroy is harmless
}

TEST_F(ownerMenuImages, TheControlsShareOneBitmapLoader)
{
    // The root is set through one control's class and read back through the common function, which
    // shows that the setting is shared. The bitmaps that follow are found as files in that folder,
    // named by their id.
    CBackgroundUtil::SetResourceRoot(m_dir.filePath(QStringLiteral("bitmaps")));
    EXPECT_EQ(ControlResourceRoot(ControlResourceKind::Bitmap), m_dir.filePath(QStringLiteral("bitmaps")));
    WriteBitmap(77, {Qt::yellow}, 8, 8);
    // A number and its text form lead to the same bitmap. Id 0 and an id without a file both give
    // a null image and no failure beyond that.
    EXPECT_EQ(LoadBitmapResource(77u).pixel(1, 1), QColor(Qt::yellow).rgb());
    EXPECT_EQ(LoadBitmapResource(QStringLiteral("77")).size(), QSize(8, 8));
    EXPECT_TRUE(LoadBitmapResource(0u).isNull());
    EXPECT_TRUE(LoadBitmapResource(78u).isNull());
    CButtonST button;
    // The zeros stand for bitmaps that are not given, so one valid id is enough for the button to
    // have a bitmap. With an id that cannot be loaded it stays without one.
    button.SetBitmapsById(77, 0, 0, 0);
    EXPECT_TRUE(button.HasBitmap());
    CButtonST missing;
    missing.SetBitmapsById(78, 0, 0, 0);
    EXPECT_FALSE(missing.HasBitmap());
}
