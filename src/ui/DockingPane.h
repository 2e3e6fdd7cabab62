#pragma once
// A docking pane: a pane at a side of the frame window (a QMainWindow) that the operator can
// float and dock again, usually holding a tab window. Panes keep no arrangement between runs.

#include <QDockWidget>
#include <QPointer>
#include <QSize>

class QMainWindow;

class CDockingPane : public QDockWidget {
    Q_OBJECT
public:
    explicit CDockingPane(const QString& caption = QString(), QWidget* parent = nullptr);

    uint GetID() const { return m_nID; }
    void SetID(uint id) { m_nID = id; }

    // The size the pane asks for when it is first docked or floated (none: the content's).
    void SetDefaultSize(QSize size);
    QSize GetDefaultSize() const { return m_sizeDefault; }

    // Without a gripper the pane has no title bar, so the mouse cannot drag, float or close it.
    void EnableGripper(bool bEnable);
    bool IsGripperEnabled() const { return m_bGripper; }

    // The sides of the frame the pane may dock at; docking elsewhere is refused.
    void EnableDocking(Qt::DockWidgetAreas areas);
    bool CanFloat() const;

    // Docks the pane at a side of the frame window it belongs to (its nearest QMainWindow
    // parent). False without a frame or for a side the pane may not dock at.
    bool DockToFrameWindow(Qt::DockWidgetArea area = Qt::BottomDockWidgetArea);
    // Floats the pane, over rect (global coordinates) when one is given. False when the pane
    // may not float.
    bool FloatPane(const QRect& rect = QRect());
    // Docked: at a side of its frame, not floating.
    bool IsDocked() const;
    bool IsFloating() const { return isFloating(); }

    // Shows or hides the pane; bDelay leaves the frame's new layout to the event loop,
    // bActivate raises a shown pane and gives it the focus.
    void ShowControlBar(bool bShow, bool bDelay = false, bool bActivate = false);

    QSize sizeHint() const override;

signals:
    // The pane went from docked to floating or back, by the operator or by a call. Placing a
    // pane at a side for the first time is no change.
    void dockStateChanged(bool bDocked);

private:
    QMainWindow* FrameWindow() const;
    void OnTopLevelChanged(bool bFloating);

    uint m_nID = 0;
    QSize m_sizeDefault;
    bool m_bGripper = true;
    QPointer<QWidget> m_pNoTitle;
};
