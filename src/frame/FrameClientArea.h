#pragma once
// The frame's client area: the part of the window between the bars and the panes. It holds the
// views; the one carrying the first-pane id fills it, the others keep out of the way.

#include <QWidget>

class CFrameClientArea : public QWidget {
    Q_OBJECT
public:
    explicit CFrameClientArea(QWidget* parent = nullptr);

    // Gives the view with the first-pane id the whole area now.
    void RecalcLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
