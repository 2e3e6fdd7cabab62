#pragma once
// The SDI matrix view's input ports. The operator selects inputs by a click (the output panel then
// shows where the input goes) or by a rubber band, and switches by dragging the selection onto an
// output port: the block of selected inputs lands on the block of the same shape from that port.
//
// Flags: the replace flag (on at first) lets a rubber band replace the selection. A press on a
// selected input starts a drag and clears it, so a band drawn after a drag changes nothing until
// a click on an unselected input, a double click, or a band over exactly the recorded selection
// sets it again.
//
// The drag follows the cursor with the block's picture and holds the mouse until the left button
// is released, wherever that is; Escape, a lost pointer or the panel hidden end it switching
// nothing.

#include "matrix/sdi/SdiPortPanel.h"

#include <QLabel>

class COutputPanel;
class CSDIMatrixRouting;

class CInputPanel : public CSdiPortPanel {
    Q_OBJECT
public:
    explicit CInputPanel(QWidget* parent = nullptr);
    ~CInputPanel() override;

    void SetOutputPanel(COutputPanel* panel) { m_pOutputPanel = panel; }
    // A new grid of `count` ports, all normal.
    void SetPortCount(int count);
    // The selected ports' block: first the lowest selected number, columns and rows spanned up
    // to the highest. 0, the values untouched, when no port is selected; else 1.
    int GetSelectionBlock(int& first, int& columns, int& rows) const;
    // Whether a selected port shows its own number.
    void SetShowNumber(bool bShow);
    bool GetShowNumber() const { return m_bShowNumber; }
    // Hovered ports back to normal (the cursor has left the panels).
    void ClearHover();

    bool IsReplacing() const { return m_bReplace; }
    bool IsDragging() const { return m_bDragging; }
    // The picture following the cursor while a drag runs; null otherwise.
    const QLabel* GetDragImage() const { return m_pDragImage.get(); }

protected:
    QString PortName(int port) const override;
    void DrawPortOverlay(QPainter& painter, int port, const tagPortCell& cell) override;
    void OnBandTracked(bool drawn, CPoint press, CPoint end) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The output panel shows where the input goes (nothing marked when the model has no entry).
    void ShowRoutesOf(int input);
    void BeginDrag(const QPoint& global);
    QImage MakeDragImage(int columns, int rows);
    void DropAt(const QPoint& global);
    void EndDrag();
    void OnRename();

    COutputPanel* m_pOutputPanel = nullptr;
    // Copies of the records of the ports the last rubber band selected.
    std::vector<tagPortCell> m_vecSelection;
    CPoint m_ptPress;
    bool m_bReplace = true;
    bool m_bDragging = false;
    int m_nRenameTarget = 0;
    bool m_bShowNumber = false;
    QImage m_imgDragPicture;
    bool m_bDragPictureRead = false;
    std::unique_ptr<QLabel> m_pDragImage;
    CPoint m_ptDragOrigin;
    CPoint m_ptHotSpot;
    int m_nDragColumns = 0;
    int m_nDragRows = 0;
};
