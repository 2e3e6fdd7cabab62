#pragma once
// Where the chassis drawing of the card panel puts each connector: the input cards from the
// frame's source records, the output cards from its output card map, and the twenty slot
// headers; which face of the chassis a port is on, where a click hits it and which picture it
// shows. Positions are client pixels of the drawing.

#include "app/DeviceRecords.h"
#include "devices/contrl/ContrlTypes.h"

#include <QImage>
#include <QRect>

#include <map>
#include <vector>

// One connector of the drawing: input channel, output (or dual-output port) number, or slot
// number for a slot header; the left top of its picture; the card type (0 for a header).
struct tagCardPort {
    int nId = 0;
    int x = 0;
    int y = 0;
    int nType = 0;

    bool operator==(const tagCardPort&) const = default;
};

// The pictures of the drawing and of the card popups.
enum class CardPicture {
    None,
    EmptySlot,     // 50 x 529, every slot
    CardBody,      // 50 x 529, under every card of the shown face
    SmallCardBody, // the card in the popups
    Vga,
    Dvi,
    DoubleBnc,
    Hdmi,
    Rj45,
    DualLinkDviIn,
    LargeDsub,     // double height
    SingleBnc,
    Optical,
    AudioDsub,     // double height
    DisplayPort,
    DarkConnector,
    Rca,           // composite (CVBS)
    ThreeRca,      // component (YPbPr)
    DualLinkDviOut,
};

namespace cardpanel {

constexpr int kSlotWidth = 50;  // the card body's width: every column is one slot
constexpr int kSlotCount = 20;
constexpr int kFaceChannels = 72;  // ids above it are on the second face

// The ports of the input cards, one record per channel in list order.
std::vector<tagCardPort> InputPorts(const std::vector<tagSourceRecord>& sources);
// The ports of the output cards by the output-card layout: 4 outputs per card, 2 (dual output:
// each output has two ports, 2 x n - 1 and 2 x n), anything else none.
std::vector<tagCardPort> OutputPorts(const std::map<int, tagOUTPUTSOURCE>& outputs, int outputCardMode);
std::vector<tagCardPort> SlotHeaders();

// Face 0 holds ids 1..72, face 1 the ids above.
bool OnFace(const tagCardPort& port, int face);
// The connector's clickable rectangle; taller for the double-height connectors.
QRect HitRect(const tagCardPort& port, bool output);
// The first port of the face whose rectangle holds the point; null when none does.
const tagCardPort* HitPort(const std::vector<tagCardPort>& ports, int face, bool output, const QPoint& point);

// The connector picture of an input card type; `tableValue` is the input's signal kind (1 HDMI,
// 2 DVI, 3 HDBaseT) for the types that take it.
CardPicture InputPicture(int type, int tableValue);
// The same for an output; `tableValue` is the output's kind in the output table, 0 without one.
CardPicture OutputPicture(int type, int tableValue);

QSize PictureSize(CardPicture picture);
// The picture, drawn by the program at its size; a null image for None.
const QImage& Picture(CardPicture picture);

}  // namespace cardpanel
