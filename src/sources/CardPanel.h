#pragma once
// The processor's chassis as the card panel draws it: twenty slots, the cards of one face (ids
// 1..72 or 73..144) of either the inputs or the outputs, each card with its connectors, and the
// slot numbers. The ports are built once from the frame's source records and output card map;
// afterwards only the types of output ports change. A click on a convertible output opens its
// settings popup beside the connector, a click on an input connector the card's own panel.

#include "app/DeviceRecords.h"
#include "devices/contrl/ContrlTypes.h"
#include "sources/CardPorts.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

class CContrlPanelData;
class CContrlPanelData_Video16;
class COutputCardSetting;

class CCardPanel : public QWidget {
    Q_OBJECT
public:
    static QColor Background() { return QColor(236, 233, 216); }

    explicit CCardPanel(QWidget* parent = nullptr);
    ~CCardPanel() override;

    // What the ports are built from: the controller's input records, the output card map and the
    // output-card layout (4 outputs per card, 2 for dual output).
    void SetCards(std::vector<tagSourceRecord> inputs, std::map<int, tagOUTPUTSOURCE> outputs, int outputCardMode);
    void BuildPorts(int dualOutput);
    void DrawPanel(QPainter& painter) const;
    // The drawing as the screen shows it.
    QImage Render() const;
    // The first output port with that id takes the type; the whole drawing is repainted.
    void SetOutputPortType(int portId, int type);

    // "<<" and ">>": both faces at once.
    void ShowFace(int face);
    // "输入卡" and "输出卡": the other side, from its first face; the side shown asks nothing.
    void ShowInputs();
    void ShowOutputs();
    bool InputsShown() const { return m_nSide == 1; }
    void HidePopups();

    const std::vector<tagCardPort>& InputPorts() const { return m_vecInputs; }
    const std::vector<tagCardPort>& OutputPorts() const { return m_vecOutputs; }
    const std::vector<tagCardPort>& SlotHeaders() const { return m_vecHeaders; }
    // The slot numbers as drawn on the shown face.
    std::vector<int> SlotNumbers() const;
    COutputCardSetting* OutputSetting() const { return m_pOutputSetting; }
    CContrlPanelData* CardData() const { return m_pCardData; }
    // The picture values of an analogue input (types 9 and 10), beside the card's own panel.
    CContrlPanelData_Video16* PictureData() const { return m_pPictureData; }

    // The left click of the drawing at a client point.
    void OnLButtonDown(const QPoint& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int ShownFace() const { return m_nSide == 1 ? m_nInputFace : m_nOutputFace; }
    const std::vector<tagCardPort>& ShownPorts() const { return m_nSide == 1 ? m_vecInputs : m_vecOutputs; }
    CardPicture PictureOf(const tagCardPort& port) const;
    // The screen point beside a connector where a popup's top left goes.
    QPoint PopupPoint(const QRect& connector) const;

    CContrlPanelData* m_pCardData;
    COutputCardSetting* m_pOutputSetting;
    CContrlPanelData_Video16* m_pPictureData;
    int m_nInputFace = 0;
    int m_nOutputFace = 0;
    int m_nSide = 1;  // 1 inputs, 0 outputs
    int m_nDualOutput = 0;
    std::vector<tagSourceRecord> m_vecSources;
    std::map<int, tagOUTPUTSOURCE> m_mapOutputs;
    int m_nOutputCardMode = 4;
    std::vector<tagCardPort> m_vecInputs;
    std::vector<tagCardPort> m_vecOutputs;
    std::vector<tagCardPort> m_vecHeaders;
};
