#pragma once
// The SDI matrix view of the frame's client area: the matrix's inputs (left) and outputs (right)
// as two panels of round ports side by side, laid out once when the view is first shown. The
// panels never move again; a view smaller than they need scrolls instead.
//
// Layout, from the view's client size w x h: rows that fit R = h / 80; panel width
// PW = 2 x (scroll-bar width) + 488; panel height PH = 80 R + 30; free width F = w - 2 PW (0 when
// the view is narrower than two panels); gap G = F / 5; left margin L = 2F / 5; top
// T = (h - PH) / 2 (0 when the panels are taller than the view). The inputs stand at (L, T), the
// outputs at (L + PW + G, T); the view scrolls over 2 (G / 2 + L + PW) by T + PH.
//
// The panels read the routing model and switch through it; the frame hands the view the counts
// after each routing read.

#include <QScrollArea>

class CInputPanel;
class COutputPanel;

// Whether the output ports show the numbers of their inputs and the selected inputs their own
// (the frame's command flips it; its check mark follows it).
extern int g_bShowSdiChannelMap;

class CSDIMatrixFormView : public QScrollArea {
    Q_OBJECT
public:
    // Control ids of the panels.
    static constexpr int kInputPanelId = 59648;
    static constexpr int kOutputPanelId = 59649;
    static constexpr int kRowHeight = 80;
    static constexpr int kPanelMargin = 30;

    explicit CSDIMatrixFormView(QWidget* parent = nullptr);
    ~CSDIMatrixFormView() override;

    // Lays the panels out for the client size and builds their grids with the routing model's
    // counts, no output marked. Runs once, when the view is first shown.
    void OnInitialUpdate();
    bool IsLaidOut() const { return m_bLaidOut; }
    // The size the view scrolls over once laid out.
    QSize GetScrollSize() const { return m_sizeScroll; }

    // After a routing read: both grids built again, the outputs no input feeds closed.
    void SetPortCounts(int inputs, int outputs);
    // After the selected input went on every output: every output marked.
    void MarkAllOutputs();
    // The inputs' numbers on the outputs, and on the selected inputs, shown or not.
    void ShowChannelMap(bool bOn);

    CInputPanel* GetInputPanel() const { return m_pInputPanel; }
    COutputPanel* GetOutputPanel() const { return m_pOutputPanel; }

protected:
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cursor is over the view but off both panels.
    void OnMouseMoveOutside();

    QWidget* m_pContent = nullptr;
    CInputPanel* m_pInputPanel = nullptr;
    COutputPanel* m_pOutputPanel = nullptr;
    QSize m_sizeScroll;
    bool m_bLaidOut = false;
    bool m_bLayoutQueued = false;
};
