#pragma once
// What the owner-drawn menu tests share: a fixed palette and menu font, resource folders of
// their own, the class-wide settings put back after each test, and drawing one item into a
// picture.

#include "controls/BCMenu.h"
#include "controls/ControlResources.h"
#include "ui/BarFonts.h"
#include "ui/SystemMetrics.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ownermenutest {

// The palette every test paints with: each system colour distinct from the others.
inline QPalette FixedPalette()
{
    QPalette palette;
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } roles[] = {
        {QPalette::Window, QColor(236, 233, 216)},       // COLOR_MENU
        {QPalette::Base, QColor(250, 250, 250)},         // COLOR_WINDOW
        {QPalette::WindowText, QColor(0, 0, 0)},         // COLOR_MENUTEXT
        {QPalette::Highlight, QColor(49, 106, 197)},     // COLOR_HIGHLIGHT
        {QPalette::HighlightedText, QColor(255, 255, 254)},
        {QPalette::Button, QColor(212, 208, 200)},       // COLOR_3DFACE
        {QPalette::Dark, QColor(128, 128, 128)},         // COLOR_3DSHADOW
        {QPalette::ButtonText, QColor(1, 1, 1)},         // COLOR_BTNTEXT
        {QPalette::Light, QColor(255, 255, 255)},        // COLOR_3DHILIGHT
        {QPalette::Shadow, QColor(64, 64, 64)},          // COLOR_3DDKSHADOW
        {QPalette::Midlight, QColor(241, 239, 226)},     // COLOR_3DLIGHT
    };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& entry : roles)
            palette.setColor(group, entry.role, entry.colour);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));  // COLOR_GRAYTEXT
    return palette;
}

inline QColor Colour(COLORREF colour)
{
    return ColorrefToQColor(colour);
}

inline QRgb Rgb(COLORREF colour)
{
    return ColorrefToQColor(colour).rgb();
}

// What the tests paint on before an item is drawn, so unpainted pixels show.
constexpr QRgb kCanvas = 0xFFFF00FFu;

// Keeps the shared images and their ids as they were before the test.
class SharedImagesKeeper {
public:
    SharedImagesKeeper() : m_images(BCMenu::SharedImages), m_ids(BCMenu::SharedImageIds) {}
    ~SharedImagesKeeper()
    {
        BCMenu::SharedImages = m_images;
        BCMenu::SharedImageIds = m_ids;
    }

private:
    CImageList m_images;
    QList<unsigned> m_ids;
};

class OwnerMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_palette = QApplication::palette();
        m_font = GetMenuFont();
        QApplication::setPalette(FixedPalette());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        // Plain pixels, so text colours can be read back exactly.
        font.setStyleStrategy(QFont::NoAntialias);
        SetMenuFont(font);
        m_modes = {BCMenu::ClassicDrawMode, BCMenu::XPDrawMode};
        m_flags = {BCMenu::ClassicSelectDisabled, BCMenu::XPSelectDisabled, BCMenu::XPShadedImages};
        QDir(m_dir.path()).mkpath(QStringLiteral("bitmaps"));
        QDir(m_dir.path()).mkpath(QStringLiteral("menus"));
        QDir(m_dir.path()).mkpath(QStringLiteral("toolbars"));
        SetControlResourceRoot(ControlResourceKind::Bitmap, m_dir.filePath(QStringLiteral("bitmaps")));
        SetControlResourceRoot(ControlResourceKind::Menu, m_dir.filePath(QStringLiteral("menus")));
        SetControlResourceRoot(ControlResourceKind::Toolbar, m_dir.filePath(QStringLiteral("toolbars")));
    }

    void TearDown() override
    {
        BCMenu::ClassicDrawMode = m_modes[0];
        BCMenu::XPDrawMode = m_modes[1];
        BCMenu::ClassicSelectDisabled = m_flags[0];
        BCMenu::XPSelectDisabled = m_flags[1];
        BCMenu::XPShadedImages = m_flags[2];
        SetControlResourceRoot(ControlResourceKind::Bitmap, QStringLiteral(":/bitmaps"));
        SetControlResourceRoot(ControlResourceKind::Menu, QStringLiteral(":/menus"));
        SetControlResourceRoot(ControlResourceKind::Toolbar, QStringLiteral(":/toolbars"));
        SetMenuFont(m_font);
        QApplication::setPalette(m_palette);
    }

    // A bitmap resource of solid colours side by side, each width x height.
    void WriteBitmap(unsigned id, const QList<QColor>& colours, int width, int height) const
    {
        QImage image(width * static_cast<int>(colours.size()), height, QImage::Format_RGB32);
        for (int i = 0; i < colours.size(); ++i)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(i * width + x, y, colours[i].rgb());
        ASSERT_TRUE(image.save(m_dir.filePath(QStringLiteral("bitmaps/%1.bmp").arg(id)), "BMP"));
    }

    void WriteResource(const QString& kind, const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(kind + QLatin1Char('/') + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The item of the record drawn into a picture of its size (at the origin).
    static QImage DrawOwnerItem(BCMenu& menu, const BCMenuData* record, unsigned state, QSize size = QSize(180, 22),
                                unsigned id = 0, HMENU holder = nullptr)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kCanvas);
        QPainter painter(&image);
        DRAWITEMSTRUCT draw;
        draw.itemState = state;
        draw.itemID = id;
        draw.hwndItem = holder;
        draw.hDC = &painter;
        draw.rcItem = QRect(QPoint(0, 0), size);
        draw.itemData = reinterpret_cast<quintptr>(record);
        menu.DrawItem(&draw);
        painter.end();
        return image;
    }

    QTemporaryDir m_dir;

private:
    QPalette m_palette;
    QFont m_font;
    QList<int> m_modes;
    QList<bool> m_flags;
};

}  // namespace ownermenutest
