#pragma once
// One thumbnail of a preview strip: the newest picture of its input from the frame cache over a
// light grey ground, and the input's number as a caption along the bottom. A thumbnail of
// channel 0 shows only the ground.

#include <QWidget>

class CImageDisplayEx : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 15;

    explicit CImageDisplayEx(QWidget* parent = nullptr);

    void SetChannel(int channel) { nChannel = channel; }
    int GetChannel() const { return nChannel; }
    void SetHighlight(bool highlight) { bHighlight = highlight; }
    bool IsHighlighted() const { return bHighlight; }
    // Draws the channel's cached picture over the area above the caption; false when the cache
    // holds none.
    bool DrawFromCache(QPainter& painter) const;

    int nChannel = 0;
    bool bHighlight = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};
