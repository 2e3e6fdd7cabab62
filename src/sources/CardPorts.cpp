/*
 * Computes where each card's connectors sit on the chassis, which of them a click hits, and draws
 * their pictures. InputPorts and OutputPorts turn channel ids into a column and one of four rows,
 * and the resulting ports feed OnFace, HitRect and HitPort. InputPicture and OutputPicture map a
 * card type, and for a few types a table value, to a picture. Picture then hands out the image,
 * painted with QPainter on first request and cached from then on. The geometry is tied together:
 * rows, click areas and picture sizes have to be changed as one.
 */
#include "sources/CardPorts.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <initializer_list>

namespace cardpanel {

namespace {

// Channels run from top to bottom: 1, 2 and 3 sit at 120, 200 and 280, and channel 4, with
// remainder 0, at 360.
constexpr int kRows[4] = {360, 120, 200, 280};  // by local number mod 4

bool IsOneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

int LocalNumber(int id, int perFace)
{
    // Takes off one face at most: with 72 per face, id 75 becomes 3 and id 72 stays 72.
    return id > perFace ? id - perFace : id;
}

int ColumnX(int column)
{
    // The 6 pixels inset the connector within its slot; the panel subtracts the same 6 to place
    // the card body.
    return 6 + column * kSlotWidth;
}

}  // namespace

std::vector<tagCardPort> InputPorts(const std::vector<tagSourceRecord>& sources)
{
    std::vector<tagCardPort> ports;
    for (const tagSourceRecord& source : sources) {
        const int id = source.nSlotId;
        const int type = source.nCardType;
        const int local = LocalNumber(id, kFaceChannels);
        // Four channels share a column: local numbers 1 to 4 give column 0, and 5 starts column 1.
        const int x = ColumnX((local - 1) / 4);
        // A C++ remainder takes the sign of its dividend, so a negative number would index before
        // the array; adding 4 and reducing again keeps the index within 0 to 3.
        const int row = kRows[((local % 4) + 4) % 4];
        // Even channels of these types produce no port, so they can be neither drawn nor clicked.
        // The odd ones land on rows 120 and 280, which leaves 160 pixels for each connector.
        if (IsOneOf(type, {9, 11, 14, 6})) {
            // Two connectors per four channels: the odd channels carry them.
            if (local % 4 == 1 || local % 4 == 3)
                ports.push_back({id, x, row, type});
        } else if (type == 13) {
            // The audio card's two connectors, placed from three channels back.
            if (id % 2 == 1) {
                const int audioX = ColumnX((local - 3 - 1) / 4);
                // Both connectors carry the same id, so a click on either one leads to the same
                // channel.
                ports.push_back({id, audioX, 120, type});
                ports.push_back({id, audioX, 280, type});
            }
        } else {
            ports.push_back({id, x, row, type});
        }
    }
    return ports;
}

std::vector<tagCardPort> OutputPorts(const std::map<int, tagOUTPUTSOURCE>& outputs, int outputCardMode)
{
    // The map is walked in key order, so the ports come out by ascending id. A layout other than 4
    // or 2 yields an empty list.
    std::vector<tagCardPort> ports;
    for (const auto& [id, card] : outputs) {
        const int type = card.nCardType;
        if (outputCardMode == 4) {
            const int local = LocalNumber(id, kFaceChannels);
            const int x = ColumnX((local - 1) / 4);
            // In this layout a type found in neither list gets no port, and its card is not drawn.
            if (IsOneOf(type, {2, 3, 12, 16, 7, 10, 4, 18}))
                ports.push_back({id, x, kRows[((local % 4) + 4) % 4], type});
            else if (IsOneOf(type, {11, 14, 6}) && (local % 4 == 1 || local % 4 == 3))
                ports.push_back({id, x, kRows[local % 4], type});
        } else if (outputCardMode == 2) {
            // The map key counts outputs here, two to a card, so a face holds half as many. Key 37
            // becomes local 1 and its ports 73 and 74, the first ids of the second face.
            const int local = LocalNumber(id, kFaceChannels / 2);
            const int x = ColumnX((local - 1) / 2);
            const bool odd = local % 2 != 0;
            if (IsOneOf(type, {2, 3, 12, 16, 7, 10, 4, 18, 6})) {
                // Output 5 sits in column 2 and gives ports 9 and 10 at 120 and 200; output 6
                // fills the same column with ports 11 and 12 at 280 and 360. The panel gets back
                // to the output with (id + 1) / 2.
                ports.push_back({2 * id - 1, x, odd ? 120 : 280, type});
                ports.push_back({2 * id, x, odd ? 200 : 360, type});
            } else {
                // One connector only: the even port id of the pair stays unused. Unlike the
                // four-output layout, this branch also accepts types that are not listed.
                ports.push_back({2 * id - 1, x, odd ? 120 : 280, type});
            }
        }
    }
    return ports;
}

std::vector<tagCardPort> SlotHeaders()
{
    std::vector<tagCardPort> headers;
    for (int k = 1; k <= kSlotCount; ++k)
        headers.push_back({k, (k - 1) * kSlotWidth, 0, 0});
    return headers;
}

bool OnFace(const tagCardPort& port, int face)
{
    // A face other than 1 counts as the first. There is no upper limit, so an id beyond 144 would
    // still belong to the second face.
    return face == 1 ? port.nId > kFaceChannels : port.nId <= kFaceChannels;
}

QRect HitRect(const tagCardPort& port, bool output)
{
    // Input types 9 and 13 have pictures 153 pixels high and rows 160 apart, so they get the tall
    // area. The ordinary area covers 60 pixels: on row 120 it runs from 130 to 189, and the next
    // row's begins at 210.
    const bool tall = output ? port.nType == 6 : (port.nType == 9 || port.nType == 13);
    // Right and bottom edges are outside, as a click test of a window rectangle counts them.
    return tall ? QRect(QPoint(port.x, port.y + 17), QPoint(port.x + 39, port.y + 139))
                : QRect(QPoint(port.x, port.y + 10), QPoint(port.x + 39, port.y + 69));
}

const tagCardPort* HitPort(const std::vector<tagCardPort>& ports, int face, bool output, const QPoint& point)
{
    // Where areas overlap, the port earlier in the list wins. The result points into the caller's
    // vector and is valid only until that vector is rebuilt or changed.
    for (const tagCardPort& port : ports)
        if (OnFace(port, face) && HitRect(port, output).contains(point))
            return &port;
    return nullptr;
}

CardPicture InputPicture(int type, int tableValue)
{
    // The table value matters for types 4 and 17 alone. None makes the panel skip the connector,
    // but the card body is still drawn and the port can still be clicked.
    switch (type) {
    case 1: return CardPicture::Vga;
    case 2: return CardPicture::Dvi;
    case 3: return CardPicture::DoubleBnc;
    case 4:
    case 17:
        // 0 and 1 both mean HDMI here, whereas an output of type 18 shows DVI for 0.
        switch (tableValue) {
        case 0:
        case 1: return CardPicture::Hdmi;
        case 2: return CardPicture::Dvi;
        case 3: return CardPicture::Rj45;
        default: return CardPicture::None;
        }
    case 6: return CardPicture::DualLinkDviIn;
    case 7:
    case 9: return CardPicture::LargeDsub;
    case 10: return CardPicture::SingleBnc;
    case 11:
    case 14: return CardPicture::Rj45;
    case 12: return CardPicture::Optical;
    case 13: return CardPicture::AudioDsub;
    case 15: return CardPicture::DisplayPort;
    case 16: return CardPicture::DarkConnector;
    default: return CardPicture::None;
    }
}

CardPicture OutputPicture(int type, int tableValue)
{
    // The numbering is separate from that of the inputs: type 10 is a single BNC there and three
    // sockets here.
    switch (type) {
    case 2: return CardPicture::Dvi;
    case 3: return CardPicture::DoubleBnc;
    case 4: return CardPicture::Hdmi;
    case 6: return CardPicture::DualLinkDviOut;
    case 7: return CardPicture::Rca;
    case 10: return CardPicture::ThreeRca;
    case 11:
    case 14: return CardPicture::Rj45;
    case 12: return CardPicture::Optical;
    case 16: return CardPicture::DarkConnector;
    case 18:
        // The kind is only recorded on the client: DVI unless it says HDMI or HDBaseT.
        return tableValue == 1 ? CardPicture::Hdmi : tableValue == 3 ? CardPicture::Rj45 : CardPicture::Dvi;
    default: return CardPicture::None;
    }
}

QSize PictureSize(CardPicture picture)
{
    // These sizes are the canvas DrawConnector and DrawBody paint on, so changing one moves what
    // is laid out from its width and height. An empty size means there is nothing to draw.
    switch (picture) {
    case CardPicture::None: return {};
    case CardPicture::EmptySlot:
    case CardPicture::CardBody: return {50, 529};
    case CardPicture::SmallCardBody: return {50, 260};
    case CardPicture::Vga: return {36, 76};
    case CardPicture::Dvi: return {36, 76};
    case CardPicture::DoubleBnc: return {36, 78};
    case CardPicture::Hdmi: return {36, 77};
    case CardPicture::Rj45: return {36, 75};
    case CardPicture::DualLinkDviIn: return {35, 76};
    case CardPicture::LargeDsub: return {36, 153};
    case CardPicture::SingleBnc: return {36, 78};
    case CardPicture::Optical: return {36, 80};
    case CardPicture::AudioDsub: return {36, 153};
    case CardPicture::DisplayPort: return {37, 144};
    case CardPicture::DarkConnector: return {36, 76};
    case CardPicture::Rca: return {36, 80};
    case CardPicture::ThreeRca: return {35, 74};
    case CardPicture::DualLinkDviOut: return {36, 78};
    }
    return {};
}

namespace {

const QColor kMetal(196, 198, 204);
const QColor kMetalDark(120, 124, 132);
const QColor kShell(70, 74, 82);
const QColor kHole(28, 30, 34);

// A connector plate: the rounded metal frame every connector sits in, with its name under it.
void Plate(QPainter& p, const QSize& size, const QString& name)
{
    p.setPen(kMetalDark);
    p.setBrush(kMetal);
    // The half-pixel offset puts the one-pixel outline on pixel centres, which keeps it sharp
    // under antialiasing and inside the image.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(8);
    p.setFont(font);
    p.setPen(kHole);
    // The name takes the bottom 12 pixels, so connector shapes have to end above them.
    p.drawText(QRect(0, size.height() - 12, size.width(), 11), Qt::AlignCenter, name);
}

// A trapezoid shell (D-sub, DVI) from y to y + h, narrowing downward.
void Trapezoid(QPainter& p, int x, int y, int w, int h, int inset)
{
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w, y);
    // The inset applies to both sides: a shell 24 wide with inset 3 is 18 wide at the bottom.
    path.lineTo(x + w - inset, y + h);
    path.lineTo(x + inset, y + h);
    path.closeSubpath();
    p.setPen(kHole);
    p.setBrush(kShell);
    p.drawPath(path);
}

void Pins(QPainter& p, int x, int y, int cols, int rows, int step)
{
    // Pins are drawn without an outline, which would swamp a radius of 1.2. Odd rows shift by half
    // a step, giving the staggered pattern; x and y are the centre of the first pin.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 200, 90));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            p.drawEllipse(QPointF(x + c * step + (r % 2) * step / 2.0, y + r * step), 1.2, 1.2);
}

void Round(QPainter& p, int cx, int cy, int r, const QColor& ring)
{
    p.setPen(kHole);
    p.setBrush(ring);
    p.drawEllipse(QPoint(cx, cy), r, r);
    p.setBrush(kHole);
    // The hole grows with the ring in whole pixels: radius 10 gives 4, radius 7 gives 3.
    p.drawEllipse(QPoint(cx, cy), r / 3 + 1, r / 3 + 1);
}

void DrawConnector(QPainter& p, CardPicture picture, const QSize& s)
{
    const int w = s.width();
    const int h = s.height();
    // In each case the plate comes first, because it fills the whole canvas and would hide a shape
    // drawn before it.
    switch (picture) {
    case CardPicture::Vga:
        Plate(p, s, QStringLiteral("VGA"));
        Trapezoid(p, 6, 14, w - 12, 40, 3);
        Pins(p, 11, 22, 5, 3, 4);
        break;
    case CardPicture::Dvi:
    case CardPicture::DualLinkDviIn:
    case CardPicture::DualLinkDviOut:
        Plate(p, s, picture == CardPicture::Dvi ? QStringLiteral("DVI") : QStringLiteral("DVI-DL"));
        Trapezoid(p, 5, 12, w - 10, 46, 2);
        // The dual-link forms pack 6 columns of 8 pins at step 4 into the shell that holds 4
        // columns of 6 at step 5.
        Pins(p, 10, 18, picture == CardPicture::Dvi ? 4 : 6, picture == CardPicture::Dvi ? 6 : 8,
             picture == CardPicture::Dvi ? 5 : 4);
        break;
    case CardPicture::DoubleBnc:
        Plate(p, s, QStringLiteral("BNC"));
        Round(p, w / 2, 22, 10, QColor(210, 210, 214));
        Round(p, w / 2, 48, 10, QColor(210, 210, 214));
        break;
    case CardPicture::SingleBnc:
        Plate(p, s, QStringLiteral("BNC"));
        Round(p, w / 2, 34, 12, QColor(210, 210, 214));
        break;
    case CardPicture::Hdmi:
        Plate(p, s, QStringLiteral("HDMI"));
        Trapezoid(p, 9, 18, w - 18, 36, 3);
        // Only the brush changes; the outline uses the pen Trapezoid left set.
        p.setBrush(QColor(40, 40, 40));
        p.drawRect(13, 22, w - 27, 6);
        break;
    case CardPicture::Rj45:
        Plate(p, s, QStringLiteral("RJ45"));
        p.setPen(kHole);
        p.setBrush(kShell);
        p.drawRect(7, 16, w - 14, 34);
        p.setBrush(kHole);
        p.drawRect(w / 2 - 5, 44, 10, 6);
        Pins(p, 11, 20, 4, 1, 4);
        break;
    case CardPicture::LargeDsub:
    case CardPicture::AudioDsub:
        Plate(p, s, picture == CardPicture::LargeDsub ? QStringLiteral("D-SUB") : QStringLiteral("AUDIO"));
        Trapezoid(p, 6, 16, w - 12, h - 40, 4);
        // The row count follows the height: (153 - 56) / 5 gives 19 rows, the last centred at 114,
        // inside a shell that ends at 129.
        Pins(p, 12, 24, 3, (h - 56) / 5, 5);
        break;
    case CardPicture::Optical:
        Plate(p, s, QStringLiteral("FIBER"));
        p.setPen(kHole);
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(8, 16, w - 16, 22);
        p.drawRect(8, 42, w - 16, 22);
        break;
    case CardPicture::DisplayPort:
        Plate(p, s, QStringLiteral("DP"));
        // Two sockets on one plate, each with its lower left corner cut off.
        for (int y : {20, 80}) {
            QPainterPath path;
            path.moveTo(8, y);
            path.lineTo(w - 8, y);
            path.lineTo(w - 8, y + 40);
            path.lineTo(14, y + 40);
            path.lineTo(8, y + 34);
            path.closeSubpath();
            p.setPen(kHole);
            p.setBrush(kShell);
            p.drawPath(path);
        }
        break;
    case CardPicture::DarkConnector:
        Plate(p, s, QStringLiteral("SDI"));
        Round(p, w / 2, 34, 13, QColor(50, 50, 56));
        break;
    case CardPicture::Rca:
        Plate(p, s, QStringLiteral("CVBS"));
        Round(p, w / 2, 34, 11, QColor(236, 200, 40));
        break;
    case CardPicture::ThreeRca:
        Plate(p, s, QStringLiteral("YPbPr"));
        Round(p, w / 2, 16, 7, QColor(60, 180, 70));
        Round(p, w / 2, 35, 7, QColor(60, 90, 210));
        Round(p, w / 2, 54, 7, QColor(210, 50, 50));
        break;
    default: break;
    }
}

// A card's face plate or an empty slot cover: long metal plate, screws at both ends, a handle
// for cards.
void DrawBody(QPainter& p, const QSize& s, bool card)
{
    const QColor face = card ? QColor(92, 98, 110) : QColor(168, 170, 176);
    p.setPen(QColor(60, 62, 68));
    p.setBrush(face);
    // An outlined rectangle paints one pixel beyond its width and height, hence the 1 taken off to
    // stay on the canvas.
    p.drawRect(QRect(0, 0, s.width() - 1, s.height() - 1));
    p.setPen(face.lighter(130));
    p.drawLine(1, 1, 1, s.height() - 2);
    p.setBrush(QColor(200, 200, 204));
    p.setPen(QColor(80, 80, 86));
    for (int y : {8, s.height() - 9})
        p.drawEllipse(QPoint(s.width() / 2, y), 4, 4);
    if (card) {
        p.setBrush(QColor(50, 52, 58));
        p.drawRoundedRect(QRect(s.width() / 2 - 6, s.height() - 40, 12, 24), 3, 3);
    } else {
        p.setPen(QColor(150, 152, 158));
        // The grooves keep 40 pixels clear at both ends so that they do not run through the
        // screws.
        for (int y = 40; y < s.height() - 40; y += 12)
            p.drawLine(10, y, s.width() - 10, y);
    }
}

QImage Draw(CardPicture picture)
{
    const QSize size = PictureSize(picture);
    // None ends here with a null image, before a painter is opened on it.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The transparent ground lets the card body show around a connector's rounded corners.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (picture == CardPicture::EmptySlot)
        DrawBody(p, size, false);
    else if (picture == CardPicture::CardBody || picture == CardPicture::SmallCardBody)
        DrawBody(p, size, true);
    else
        DrawConnector(p, picture, size);
    return image;
}

}  // namespace

const QImage& Picture(CardPicture picture)
{
    // The array is sized by DualLinkDviOut, so that has to stay the highest enumerator; a value
    // beyond it would index past the end.
    static std::array<QImage, static_cast<size_t>(CardPicture::DualLinkDviOut) + 1> images;
    // Separate flags are needed because a null image is a valid result for None and cannot mark a
    // picture as not yet drawn.
    static std::array<bool, images.size()> drawn{};
    const auto index = static_cast<size_t>(picture);
    // Drawing waits for the first request because text needs a running Qt application. The
    // returned reference stays valid, as the cached image is not replaced afterwards.
    if (!drawn[index]) {
        images[index] = Draw(picture);
        drawn[index] = true;
    }
    return images[index];
}

}  // namespace cardpanel
