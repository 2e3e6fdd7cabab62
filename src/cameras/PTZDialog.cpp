#include "cameras/PTZDialog.h"

#include "app/ControlId.h"
#include "cameras/DevNetLibrary.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "cameras/OutsideCameraTree.h"
#include "matrix/keyboard/KeyboardBridge.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoCommand = -1;

// The pad's fixed picture size.
constexpr int kBackgroundWidth = 184;
constexpr int kBackgroundHeight = 132;

QRect Rect(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// The glyph of a direction button: the angle its arrow points to, in degrees (0 right,
// 90 down); NaN for a button without an arrow.
double ArrowAngle(int id)
{
    switch (id) {
    case 1751: return 180;
    case 1752: return 0;
    case 1753: return 90;
    case 1754: return -90;
    case 1756: return -135;
    case 1757: return -45;
    case 1758: return 135;
    case 1759: return 45;
    default: return std::nan("");
    }
}

// The caption of a lens button: zoom, focus and iris, each in and out.
QString LensText(int id)
{
    switch (id) {
    case 1761: return QStringLiteral("Z+");
    case 1762: return QStringLiteral("Z-");
    case 1763: return QStringLiteral("F+");
    case 1764: return QStringLiteral("F-");
    case 1765: return QStringLiteral("I+");
    case 1766: return QStringLiteral("I-");
    default: return QString();
    }
}

// The picture button draws a bitmap 4 pixels left of where it centres it; the pictures carry a
// margin of their transparent colour on the left, so that their face covers the button.
constexpr int kPadPictureMargin = 8;

QPixmap DrawButton(const CPTZDialog::tagPadButton& b, bool bActive)
{
    QPixmap pixmap(b.rect.width() + kPadPictureMargin, b.rect.height());
    pixmap.fill(ColorrefToQColor(CPTZDialog::PadKeyColour(b.nId)));
    QPainter p(&pixmap);
    p.translate(kPadPictureMargin, 0);
    const QColor face = bActive ? QColor(58, 110, 165) : QColor(150, 150, 150);
    const QColor ink = bActive ? QColor(255, 255, 255) : QColor(215, 215, 215);
    const QRectF box = QRectF(QRect(QPoint(0, 0), b.rect.size())).adjusted(0.5, 0.5, -0.5, -0.5);
    // Edges without blending, so no pixel mixes the face with the transparent colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(face.darker(130));
    p.setBrush(face);
    p.drawRoundedRect(box, 4, 4);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    if (b.nId == CPTZDialog::kCentreId) {
        p.drawEllipse(c, r * 0.45, r * 0.45);
    } else if (const double angle = ArrowAngle(b.nId); !std::isnan(angle)) {
        QPainterPath arrow;
        arrow.moveTo(r * 0.6, 0);
        arrow.lineTo(-r * 0.4, -r * 0.5);
        arrow.lineTo(-r * 0.4, r * 0.5);
        arrow.closeSubpath();
        p.translate(c);
        p.rotate(angle);
        p.drawPath(arrow);
    } else {
        QFont font = p.font();
        font.setPixelSize(static_cast<int>(r));
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, LensText(b.nId));
    }
    return pixmap;
}

QPixmap DrawBackground()
{
    QPixmap pixmap(kBackgroundWidth, kBackgroundHeight);
    pixmap.fill(QColor(225, 230, 236));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(170, 178, 190));
    p.setBrush(QColor(205, 212, 222));
    // The direction block and the lens block, in pad coordinates less the background's origin.
    const QPoint at = CPTZDialog::kBackgroundAt;
    p.drawRoundedRect(QRect(52 - at.x(), 22 - at.y(), 100, 92), 8, 8);
    p.drawRoundedRect(QRect(156 - at.x(), 22 - at.y(), 70, 92), 8, 8);
    return pixmap;
}

}  // namespace

// ---- CPTZButton ------------------------------------------------------------------------------

bool CPTZButton::event(QEvent* event)
{
    if (!m_bActive) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

// ---- CPTZDialog ------------------------------------------------------------------------------

const std::array<CPTZDialog::tagPadButton, CPTZDialog::kButtons>& CPTZDialog::PadButtons()
{
    static const std::array<tagPadButton, kButtons> buttons = {{
        {1756, 4, 447, 504, Rect(56, 26, 78, 48)},
        {1754, 0, 450, 493, Rect(91, 27, 113, 49)},
        {1757, 5, 451, 494, Rect(125, 26, 147, 48)},
        {1751, 2, 443, 502, Rect(56, 58, 78, 80)},
        {1755, kNoCommand, 453, 489, Rect(89, 58, 115, 84)},
        {1752, 3, 448, 491, Rect(123, 58, 145, 80)},
        {1758, 6, 444, 503, Rect(56, 88, 78, 110)},
        {1753, 1, 449, 492, Rect(91, 88, 113, 110)},
        {1759, 7, 452, 495, Rect(123, 88, 145, 110)},
        {1761, 10, 458, 500, Rect(160, 28, 182, 50)},
        {1762, 11, 459, 501, Rect(198, 26, 220, 48)},
        {1763, 9, 454, 496, Rect(160, 58, 182, 80)},
        {1764, 8, 455, 497, Rect(200, 57, 222, 79)},
        {1765, 12, 457, 499, Rect(160, 88, 182, 110)},
        {1766, 13, 456, 498, Rect(196, 88, 220, 110)},
    }};
    return buttons;
}

QRect CPTZDialog::SliderRect()
{
    return Rect(52, 128, 232, 148);
}

COLORREF CPTZDialog::PadKeyColour(int id)
{
    return id == 1759 ? 0x000000 : 0x00FF00;
}

QPixmap CPTZDialog::PadBitmap(int bitmap)
{
    if (bitmap == kBackgroundBitmap)
        return DrawBackground();
    for (const tagPadButton& b : PadButtons())
        if (b.nActiveBitmap == bitmap || b.nInactiveBitmap == bitmap)
            return DrawButton(b, b.nActiveBitmap == bitmap);
    return QPixmap();
}

CPTZDialog::CPTZDialog(QWidget* parent) : QWidget(parent)
{
    const auto& table = PadButtons();
    for (int i = 0; i < kButtons; ++i) {
        auto* button = new CPTZButton(this);
        SetDlgCtrlID(button, table[i].nId);
        button->setFocusPolicy(Qt::NoFocus);
        // The pad's design asks for a fourth placement the picture button does not know; the
        // button keeps its picture left of the caption.
        button->SetImageTextAlign(3);
        button->setGeometry(table[i].rect);
        connect(button, &QPushButton::pressed, this, [this, i] { OnButtonPressed(i); });
        connect(button, &QPushButton::released, this, [this, i] { OnButtonReleased(i); });
        m_buttons[i] = button;
    }
    m_pSpeed = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSpeed, kSpeedSliderId);
    m_pSpeed->setRange(kMinSpeed, kMaxSpeed);
    m_pSpeed->setValue(kDefaultSpeed);
    m_pSpeed->setGeometry(SliderRect());
    m_background = PadBitmap(kBackgroundBitmap);
    EnablePtz(1);
    CDevNetLibrary::Load();
}

CPTZDialog::~CPTZDialog()
{
    m_worker.reset();
    CLocalPlatform::GetInstance()->LogoutAllDevNet();
    CDevNetLibrary::Unload();
}

CCommandQueue& CPTZDialog::Queue() const
{
    return CKeyboardBridge::GetInstance().GetQueue();
}

void CPTZDialog::OnInitDialog()
{
    // The bridge sends the pad's requests itself when it forwards to a matrix.
    if (m_worker || CKeyboardBridge::GetInstance().IsTransEnabled())
        return;
    m_worker = std::make_unique<CPtzWorker>(Queue());
    m_worker->SetPlatforms(CurrentPtzPlatforms());
    m_worker->Start();
}

CPTZButton* CPTZDialog::Button(int id) const
{
    for (int i = 0; i < kButtons; ++i)
        if (PadButtons()[i].nId == id)
            return m_buttons[i];
    return nullptr;
}

void CPTZDialog::EnablePtz(int bEnable)
{
    for (int i = 0; i < kButtons; ++i) {
        const tagPadButton& b = PadButtons()[i];
        m_buttons[i]->SetActive(bEnable ? 1 : 0);
        // The up-left and down-right buttons show their picture in both states.
        const int bitmap = bEnable ? b.nActiveBitmap : b.nInactiveBitmap;
        const bool bBoth = b.nId == 1756 || b.nId == 1759;
        const COLORREF key = PadKeyColour(b.nId);
        CPTZButton* button = m_buttons[i];
        if (button->SetBitmapsById(bitmap, key, bBoth ? bitmap : 0, key) != CButtonST::BTNST_OK ||
            !button->HasBitmap()) {
            const QImage picture = PadBitmap(bitmap).toImage();
            button->SetBitmapImages(picture, key, bBoth ? picture : QImage(), key);
        }
    }
}

void CPTZDialog::PushPtz(int group, int camera, int command, int stop, int speed)
{
    Queue().Push(tagPtzCommand{group, 0, camera, command, stop, speed, 0});
}

void CPTZDialog::SendPtzStart(int command)
{
    SendPtz(command, 0);
}

void CPTZDialog::SendPtzStop(int command)
{
    SendPtz(command, 1);
}

void CPTZDialog::SendPtz(int command, int stop)
{
    const tagPtzPlatforms platforms = CurrentPtzPlatforms();
    // The worker follows the switches as they were when the request was made.
    if (m_worker)
        m_worker->SetPlatforms(platforms);
    CLocalCameraPlatformTree* tree = m_pCameraTree;
    const QTreeWidgetItem* item = tree && tree->IsCreated() ? tree->currentItem() : nullptr;
    const quint32 data = item && item->isSelected() ? CTreeOptionsCtrl::GetItemData(item) : 0;
    int camera = 0;
    if (platforms.nUpperPlatform) {
        // The upper platform's tree, when the page shows it, names the camera by its number.
        if (m_pOutsideTree)
            camera = m_pOutsideTree->GetSelectedCameraId();
        else if (tree)
            camera = static_cast<int>(data);
        else
            return;
        // A start without a camera still goes and finds none; a stop for none is pointless.
        if (stop && camera == 0)
            return;
    } else if (platforms.nThirdPartyEnable) {
        camera = m_pOutsideTree ? m_pOutsideTree->GetSelectedCameraId() : static_cast<int>(data & 0xFFF);
        if (stop && platforms.nThirdPartyKind != 2 && platforms.nThirdPartyKind != 3)
            return;
    } else {
        if (!tree)
            return;
        camera = tree->GetSelectedCameraId();
    }
    PushPtz(0, camera, command, stop, m_pSpeed->value());
}

void CPTZDialog::OnButtonPressed(int index)
{
    const int command = PadButtons()[index].nCommand;
    if (command != kNoCommand)
        SendPtzStart(command);
    else
        SendPtzStop(kCentreStopCommand);  // a press in the centre stops the camera
}

void CPTZDialog::OnButtonReleased(int index)
{
    const int command = PadButtons()[index].nCommand;
    if (command != kNoCommand)
        SendPtzStop(command);
}

void CPTZDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < kButtons; ++i)
        m_buttons[i]->setGeometry(PadButtons()[i].rect);
    m_pSpeed->setGeometry(SliderRect());
}

void CPTZDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(kBackgroundAt, m_background);
}

void CPTZDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape leave the pad as it is.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
