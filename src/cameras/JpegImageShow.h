#pragma once
// The enlarged view of one input's preview, run modally from its thumbnail: the input's frames
// stretched over the whole dialog; without a frame for the frame time-out it goes blank.

#include <QDialog>
#include <QImage>
#include <QTimer>

class CxImage;
class QPushButton;

class CJpegImageShow : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 477 };
    static constexpr int kBlankTimer = 11;

    explicit CJpegImageShow(QWidget* parent = nullptr);

    // A frame of the view's input, drawn only while the view is shown: part 0 the whole picture,
    // 1..4 the quadrant showing the input.
    void DrawFrame(int part, const CxImage& image);
    bool HasFrame() const { return !m_frame.isNull(); }
    // OK (1) and Cancel (2): the view is no longer shown.
    void accept() override;
    void reject() override;

    int nChannel = 1;
    int bShown = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QTimer m_blankTimer;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
