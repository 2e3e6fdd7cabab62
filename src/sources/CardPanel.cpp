/*
 * Draws the chassis and turns clicks on its connectors into popups. SetCards stores the records,
 * and BuildPorts then derives the port lists from them, so it has to run after SetCards and again
 * whenever the cards change. Painting and hit testing both read those lists, filtered by the shown
 * side and face, which keeps the clickable areas in step with the picture. A left click looks up
 * the port under the pointer, loads the matching popup, places it beside the connector and shows
 * it; a click on anything else closes the popups.
 */
#include "sources/CardPanel.h"

#include "app/InputTable.h"
#include "app/OutputTable.h"
#include "sources/ContrlPanelData.h"
#include "sources/ContrlPanelDataVideo16.h"
#include "sources/OutputCardSetting.h"

#include <QMouseEvent>
#include <QPainter>

CCardPanel::CCardPanel(QWidget* parent)
    : QWidget(parent), m_pCardData(new CContrlPanelData(this)), m_pOutputSetting(new COutputCardSetting(this)),
      m_pPictureData(new CContrlPanelData_Video16(this))
{
    m_pCardData->hide();
    m_pOutputSetting->hide();
    m_pPictureData->hide();
}

CCardPanel::~CCardPanel() = default;

void CCardPanel::SetCards(std::vector<tagSourceRecord> inputs, std::map<int, tagOUTPUTSOURCE> outputs,
                          int outputCardMode)
{
    // Only stored here: the port lists keep describing the earlier cards until BuildPorts runs.
    m_vecSources = std::move(inputs);
    m_mapOutputs = std::move(outputs);
    m_nOutputCardMode = outputCardMode;
}

void CCardPanel::BuildPorts(int dualOutput)
{
    // The rebuild also drops port types set through SetOutputPortType, since the stored output map
    // does not hold them.
    m_nDualOutput = dualOutput;
    m_vecInputs = cardpanel::InputPorts(m_vecSources);
    m_vecOutputs = cardpanel::OutputPorts(m_mapOutputs, m_nOutputCardMode);
    m_vecHeaders = cardpanel::SlotHeaders();
}

CardPicture CCardPanel::PictureOf(const tagCardPort& port) const
{
    if (m_nSide == 1) {
        // The start value 1 stands if the table writes nothing for this id, which shows types 4
        // and 17 as HDMI.
        int kind = 1;
        CInputTable::GetInstance().GetValue(port.nId, &kind);
        return cardpanel::InputPicture(port.nType, kind);
    }
    int kind = 0;
    if (port.nType == 18) {
        // The table is kept by output number; a dual-output port belongs to output (id + 1) / 2.
        const int output = m_nDualOutput ? (port.nId + 1) / 2 : port.nId;
        // An output the table does not know gets kind 0, which OutputPicture draws as DVI.
        if (!COutputTable::GetInstance().GetValue(output, &kind))
            kind = 0;
    }
    return cardpanel::OutputPicture(port.nType, kind);
}

std::vector<int> CCardPanel::SlotNumbers() const
{
    std::vector<int> numbers;
    // A face holds 72 channels, four to a slot, so its numbering moves on by 18: the first header
    // reads 1 on the first face and 19 on the second.
    const int offset = (m_nInputFace == 1 || m_nOutputFace == 1) ? 18 : 0;
    for (const tagCardPort& header : m_vecHeaders)
        numbers.push_back(header.nId + offset);
    return numbers;
}

void CCardPanel::DrawPanel(QPainter& p) const
{
    for (const tagCardPort& header : m_vecHeaders)
        p.drawImage(header.x, header.y, cardpanel::Picture(CardPicture::EmptySlot));
    const int face = ShownFace();
    const std::vector<tagCardPort>& ports = ShownPorts();
    // Bodies get a pass of their own before the connectors. Several ports share one card, so its
    // body is painted repeatedly at the same place and would cover connectors already drawn. The 6
    // taken off is the inset ColumnX adds, which brings the body back to the slot's left edge.
    for (const tagCardPort& port : ports)
        if (cardpanel::OnFace(port, face))
            p.drawImage(port.x - 6, 0, cardpanel::Picture(CardPicture::CardBody));
    for (const tagCardPort& port : ports) {
        if (!cardpanel::OnFace(port, face))
            continue;
        const CardPicture picture = PictureOf(port);
        if (picture != CardPicture::None)
            p.drawImage(port.x, port.y, cardpanel::Picture(picture));
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    p.setPen(Qt::black);
    const std::vector<int> numbers = SlotNumbers();
    for (size_t i = 0; i < m_vecHeaders.size(); ++i) {
        const tagCardPort& header = m_vecHeaders[i];
        // One-digit numbers start 6 pixels further right, so that they look centred like the
        // two-digit ones.
        const int x = header.x + (numbers[i] < 10 ? 22 : 16);
        p.drawText(QRect(x, header.y + 10, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                   QString::asprintf("%d", numbers[i]));
    }
}

QImage CCardPanel::Render() const
{
    // A widget of no size would give a null image, which QPainter cannot paint on; at least one
    // pixel avoids that.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Background());
    QPainter p(&image);
    DrawPanel(p);
    return image;
}

void CCardPanel::paintEvent(QPaintEvent*)
{
    // Drawn off screen and shown in one copy, so the slots never flicker.
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

void CCardPanel::SetOutputPortType(int portId, int type)
{
    // The ids here are port ids, which for dual output are not the keys of the output map. An
    // unknown id changes nothing and asks for no repaint.
    for (tagCardPort& port : m_vecOutputs) {
        if (port.nId == portId) {
            port.nType = type;
            update();
            return;
        }
    }
}

void CCardPanel::ShowFace(int face)
{
    m_nInputFace = face;
    m_nOutputFace = face;
    update();
}

void CCardPanel::ShowInputs()
{
    // Leaving early also keeps the face: a second press while the second face is shown does not
    // jump back to the first.
    if (m_nSide == 1)
        return;
    m_nInputFace = m_nOutputFace = 0;
    m_nSide = 1;
    update();
}

void CCardPanel::ShowOutputs()
{
    if (m_nSide == 0)
        return;
    m_nInputFace = m_nOutputFace = 0;
    m_nSide = 0;
    update();
}

void CCardPanel::HidePopups()
{
    m_pCardData->hide();
    m_pOutputSetting->hide();
    m_pPictureData->hide();
}

QPoint CCardPanel::PopupPoint(const QRect& connector) const
{
    // A connector at (6, 120) has a click area from (6, 130) to (45, 189), so its popup opens at
    // (46, 10) of this widget, converted to screen coordinates.
    return mapToGlobal(QPoint(connector.right() + 1, connector.top() - 120));
}

void CCardPanel::OnLButtonDown(const QPoint& point)
{
    if (m_nSide == 1) {
        m_pOutputSetting->hide();
        const tagCardPort* port = cardpanel::HitPort(m_vecInputs, m_nInputFace, false, point);
        if (!port) {
            m_pCardData->hide();
            m_pPictureData->hide();
            return;
        }
        // The card's own panel, for the channel clicked.
        const tagSourceRecord* source = nullptr;
        // The loop runs to the end, so of several records with one slot id the last is used.
        // Without a record, the type kept in the port stands in.
        for (const tagSourceRecord& s : m_vecSources)
            if (s.nSlotId == port->nId)
                source = &s;
        m_pCardData->SetCardInfo(port->nId, source ? source->nCardType : port->nType, -1, 0);
        m_pCardData->LoadVgaConfig(port->nId);
        m_pCardData->move(PopupPoint(cardpanel::HitRect(*port, false)));
        m_pCardData->show();
        // An analogue input's picture values, for the input clicked.
        const int type = source ? source->nCardType : port->nType;
        if ((type == 9 || type == 10) && m_pPictureData->ProcessorReached()) {
            m_pPictureData->LoadValues(port->nId, type);
            // Placed from the card panel's frame, so that panel has to be moved first.
            m_pPictureData->move(m_pCardData->frameGeometry().topRight() + QPoint(4, 0));
            m_pPictureData->show();
        } else {
            m_pPictureData->hide();
        }
        return;
    }
    m_pCardData->hide();
    m_pPictureData->hide();
    // The buttons set both faces together: the input face stands for the output face too.
    const tagCardPort* port = cardpanel::HitPort(m_vecOutputs, m_nInputFace, true, point);
    // Other output types have no settings to convert and fall through to the hide below.
    if (port && (port->nType == 7 || port->nType == 10 || port->nType == 18)) {
        // With dual output, ports 5 and 6 both give output 3, so either connector opens the same
        // settings.
        const int output = m_nDualOutput ? (port->nId + 1) / 2 : port->nId;
        m_pOutputSetting->Init(output, port->nType, m_nDualOutput ? 1 : 0);
        m_pOutputSetting->SetOwnerPanel(this);
        m_pOutputSetting->move(PopupPoint(cardpanel::HitRect(*port, true)));
        m_pOutputSetting->show();
        return;
    }
    m_pOutputSetting->hide();
}

void CCardPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        HidePopups();
    // Taken here: passed on, the panel's own press would hide the popup just shown.
    event->accept();
}
