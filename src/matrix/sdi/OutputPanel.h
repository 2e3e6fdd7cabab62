#pragma once
// The SDI matrix view's output ports. Each shows whether an input feeds it (closed when none
// does, after a routing read), which outputs the selected input feeds, and which the operator
// ticked with a rubber band for a reset. A double click switches the selected input onto the
// port; the context menu renames the port or resets (disconnects) the ticked ports, or the port
// under the cursor.
//
// With the mapping shown, each fed port shows the number of the input feeding it.

#include "matrix/sdi/SdiPortPanel.h"

class CInputPanel;

class COutputPanel : public CSdiPortPanel {
    Q_OBJECT
public:
    explicit COutputPanel(QWidget* parent = nullptr);
    ~COutputPanel() override;

    void SetInputPanel(CInputPanel* panel) { m_pInputPanel = panel; }
    // A new grid of `count` ports: with markUnrouted, the ports no input feeds are closed, the
    // others normal; without it all are normal.
    void SetPortCount(int count, bool markUnrouted);
    // Every port that is not closed becomes normal (ticked ones too), then each listed output
    // takes `state`.
    void ShowRoutes(const std::vector<int>& outputs, int state);
    // The same, except that ports in state 2 keep it.
    void ShowRoutesKeepMarks(const std::vector<int>& outputs, int state);
    // Ticked ports go back to their saved look, the others not closed to normal; then the block
    // from `first` takes state 2.
    void MarkBlock(int first, int columns, int rows);
    // Ports neither closed nor ticked become normal.
    void ClearMarks();
    // Every port, closed ones too, takes `state`.
    void MarkAll(int state);
    // Hovered ports show whether the selected input (the first of the input panel's selection)
    // feeds them; nothing changes without a selection.
    void RefreshHover();
    void SetShowMapping(bool bShow);
    bool GetShowMapping() const { return m_bShowMapping; }

    // The drop: the hot spot is the press point's offset within the dragged block's first
    // cell. FindDropPort takes the cursor's screen point, finds the centre of the block's
    // first port and the output port whose cell holds it: 1 with the port, else 0.
    void SetDropHotSpot(int x, int y) { m_ptDropHotSpot = {x, y}; }
    int FindDropPort(const QPoint& global, int& port) const;

protected:
    QString PortName(int port) const override;
    void DrawPortOverlay(QPainter& painter, int port, const tagPortCell& cell) override;
    void OnBandTracked(bool drawn, CPoint press, CPoint end) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<int> TickedPorts() const;
    // Ticked ports back to the look they had; true when there were any.
    bool RestoreTicked();
    void OnRename();
    void OnResetChannel();

    CInputPanel* m_pInputPanel = nullptr;
    CPoint m_ptPress;
    bool m_bShowMapping = false;
    int m_nTarget = 0;
    CPoint m_ptDropHotSpot;
};
