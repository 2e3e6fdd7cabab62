/*
 * Shows the frames handed to it for one input. DrawFrame renders a frame into an off-screen image
 * of the dialog's size and asks for a repaint; paintEvent only copies that image, so repainting
 * needs no decoded picture. The shown flag, set in showEvent and cleared by accept and reject,
 * makes DrawFrame ignore frames that arrive while the view is closed.
 */
#include "cameras/JpegImageShow.h"

#include "app/ControlId.h"
#include "app/Language.h"
#include "cameras/ImageDisplayEx.h"
#include "devices/cximage/CxImage.h"

#include <QPainter>
#include <QPushButton>

CJpegImageShow::CJpegImageShow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("显示图像"));
    SetDlgCtrlID(this, IDD);
    resize(640, 400);
    m_pOk = new QPushButton(tr("确定"), this);
    SetDlgCtrlID(m_pOk, 1);
    m_pCancel = new QPushButton(tr("取消"), this);
    SetDlgCtrlID(m_pCancel, 2);
    // The buttons exist for Enter and Escape; the frames cover the whole dialog.
    m_pOk->hide();
    m_pCancel->hide();
    connect(m_pOk, &QPushButton::clicked, this, &CJpegImageShow::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CJpegImageShow::reject);
    m_blankTimer.setSingleShot(true);
    connect(&m_blankTimer, &QTimer::timeout, this, [this] {
        m_frame = QImage();
        update();
    });
}

void CJpegImageShow::showEvent(QShowEvent* event)
{
    bShown = 1;
    // The title is built at each showing, so nChannel must be set before the dialog is shown.
    setWindowTitle(GetLanguageIndex() > 1 ? QStringLiteral("[Channel ID: %1]").arg(nChannel)
                                          : LoadResourceString(945) + QString::number(nChannel));
    QDialog::showEvent(event);
}

void CJpegImageShow::DrawFrame(int part, const CxImage& image)
{
    if (!bShown || !isVisible() || !image.IsValid())
        return;
    const int w = static_cast<int>(image.GetWidth());
    const int h = static_cast<int>(image.GetHeight());
    CRect source;
    if (!PreviewPartRect(part, w, h, &source))
        return;
    // Each drawn frame restarts the single-shot timer, so it fires only after a full time-out
    // without one.
    m_blankTimer.start(CImageDisplayEx::FrameTimeout());
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(palette().window().color());
    QPainter painter(&frame);
    // The part's edges are inclusive, so right minus left is one less than its pixel count; a 640
    // by 400 dialog likewise passes 639 and 399.
    image.Stretch(&painter, 0, 0, width() - 1, height() - 1, source.left, source.top, source.right - source.left,
                  source.bottom - source.top);
    painter.end();
    m_frame = frame;
    update();
}

void CJpegImageShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_frame.isNull())
        painter.drawImage(0, 0, m_frame);
}

void CJpegImageShow::accept()
{
    bShown = 0;
    m_blankTimer.stop();
    m_frame = QImage();
    hide();
    QDialog::accept();
}

void CJpegImageShow::reject()
{
    bShown = 0;
    m_blankTimer.stop();
    m_frame = QImage();
    QDialog::reject();
}
