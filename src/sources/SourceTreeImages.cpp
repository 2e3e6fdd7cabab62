/*
 * Paints one strip of fixed-size tree pictures in code and can paint a single input picture
 * elsewhere. DrawSourceTreeBitmap first fills each cell with the spare outline, then overwrites
 * the cells of the option pictures, the inputs and the folder. The draw helpers work in cell
 * coordinates from 0,0 and rely on the caller to have moved the painter there. Strip and single
 * picture share DrawInput and the look table, so both show the same connector.
 */
#include "sources/SourceTreeImages.h"

#include "controls/TreeOptionsCtrl.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

// One kind of input: its base index, the connector's label and colour.
struct InputLook {
    int base;
    const char* label;
    // Written without an alpha byte; QColor::fromRgb ignores alpha and gives an opaque colour.
    QRgb colour;
};

// Each base claims four indexes in a row, so bases must lie at least 4 apart and end below the
// image count: 131 takes 131 to 134 of 136.
constexpr InputLook kInputLooks[] = {
    {0, "VID", 0x8a6d3b},    {4, "QUAD", 0x6b4fa0},  {8, "VID", 0x9c7a2e},    {12, "DVI", 0x2d6cb5},
    {16, "VGA", 0x3f7f8c},   {24, "SDI", 0x7a5230},  {28, "DUAL", 0x4f6f2a},  {32, "HDMI", 0x1f8a5a},
    {36, "IP", 0xb0562a},    {40, "IP-E", 0xa8432e}, {44, "DP", 0x555fa8},    {48, "SFP", 0x4b7d9e},
    {52, "HDMI", 0x18795f},  {56, "FIB", 0x3d6e8a},  {60, "AUD", 0x8e3f70},   {127, "HDCP", 0x6a6a2a},
    {131, "HDBT", 0x2f7f7f},
};

const QRect kCell(0, 0, kSourceTreeImageSize.width(), kSourceTreeImageSize.height());

void ClearCell(QPainter& p, int index)
{
    // Painting transparent in SourceOver mode would change nothing; Clear really empties the cell.
    // The mode must go back, or the next drawing would erase too.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(kCell.translated(index * kCell.width(), 0), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// A small loudspeaker in the cell's top right corner: audio follows this input.
void DrawSpeaker(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 60));
    const QPolygonF speaker({QPointF(24, 3.5), QPointF(26, 3.5), QPointF(29, 1), QPointF(29, 9), QPointF(26, 6.5),
                             QPointF(24, 6.5)});
    p.drawPolygon(speaker);
    p.setPen(QPen(QColor(60, 45, 0), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(speaker);
}

// A connector with its label; without picture it is grey and crossed out.
void DrawInput(QPainter& p, const InputLook& look, bool bPicture, bool bAudio)
{
    const QColor colour = bPicture ? QColor::fromRgb(look.colour) : QColor(150, 150, 150);
    QLinearGradient fill(0, 1, 0, 15);
    fill.setColorAt(0, colour.lighter(135));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 2.5, 29, 11), 3, 3);
    QFont font;
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(bPicture ? Qt::white : QColor(235, 235, 235));
    p.drawText(QRectF(1, 2, 30, 12), Qt::AlignCenter, QString::fromLatin1(look.label));
    if (!bPicture) {
        p.setPen(QPen(QColor(200, 40, 40), 1.4));
        p.drawLine(QPointF(4, 13), QPointF(27, 3));
    }
    if (bAudio)
        DrawSpeaker(p);
}

// The root and the groups: a folder.
void DrawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    // The half-pixel coordinates make a one-pixel antialiased pen cover whole pixels, which keeps
    // the outline sharp.
    folder.moveTo(8.5, 3.5);
    folder.lineTo(14.5, 3.5);
    folder.lineTo(16.5, 5.5);
    folder.lineTo(24.5, 5.5);
    folder.lineTo(24.5, 13.5);
    folder.lineTo(8.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(QRectF(8.5, 7.5, 16, 6));
}

// An index no input uses: a faint dotted outline, so it is told apart from a blank.
void DrawSpare(QPainter& p)
{
    p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1.5, 2.5, 29, 11), 3, 3);
}

}  // namespace

QImage DrawSourceTreeBitmap()
{
    const int w = kCell.width();
    QImage strip(kSourceTreeImageCount * w, kCell.height(), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Clears the cell before moving the origin, because ClearCell works in strip coordinates. Save
    // and restore keep one picture's pen, brush and shift from reaching the next.
    auto at = [&](int index, auto draw) {
        ClearCell(p, index);
        p.save();
        p.translate(index * w, 0);
        draw();
        p.restore();
    };
    for (int i = 0; i < kSourceTreeImageCount; ++i)
        at(i, [&] { DrawSpare(p); });
    // The option tree's check and radio pictures at the indexes no input takes, centred.
    const int side = kCell.height();
    const QImage options = CTreeOptionsCtrl::DrawOptionImages(side);
    // The source square is taken at the same index as the target cell. With 32 x 16 cells, side is
    // 16 and the picture starts 8 pixels in.
    for (int index : {20, 21, 22, 23, 91, 92, 93, 94, 95, 96})
        at(index, [&] { p.drawImage(QPointF((w - side) / 2.0, 0), options, QRectF(index * side, 0, side, side)); });
    for (const InputLook& look : kInputLooks) {
        // Bit 0 of the offset means no picture and offsets 2 and 3 add audio, matching
        // PictureOffset: base 32 with offset 3 is index 35, crossed out with a speaker.
        for (int offset = 0; offset < 4; ++offset)
            at(look.base + offset, [&] { DrawInput(p, look, (offset & 1) == 0, offset >= 2); });
    }
    at(kImageRootAndGroups, [&] { DrawFolder(p); });
    return strip;
}

void DrawSourceInputPicture(QPainter& p, int base, bool bPicture)
{
    for (const InputLook& look : kInputLooks) {
        if (look.base == base) {
            DrawInput(p, look, bPicture, false);
            return;
        }
    }
}
