/*
 * Draws a row of numbered scene buttons and turns a click on one into a scene call on the wall
 * view. The constructor lays out the rectangles and renders one image per state; after that a
 * button's nState decides its face and digit colour. Mouse moves switch buttons between 0 and 2,
 * while a called scene or SetActiveButton sets 1. Painting and clicking both go through
 * GetSceneButtonCount and IsButtonShown, so a button that is not drawn takes no click.
 */
#include "frame/MyBCGPCaptionBar.h"

#include "app/Globals.h"
#include "app/OperatorNotice.h"
#include "frame/MainFrame.h"
#include "scenes/SceneStore.h"
#include "scenes/ScenesBar.h"
#include "wall/view/ExampleView.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Narrower than the pitch of the buttons, so neighbouring buttons never share a point that
// answers the mouse.
constexpr int kImageSize = 28;

QImage DrawButtonImage(const QColor& top, const QColor& bottom, const QColor& border, qreal borderWidth)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners outside the rounded face must be made
    // transparent first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so the face is inset by half the border plus 0.5. A border
    // of 1 insets it by 1 and a border of 2 by 1.5; in both cases the outer edge of the stroke
    // lies 0.5 inside the image.
    const QRectF face = QRectF(image.rect()).adjusted(borderWidth / 2 + 0.5, borderWidth / 2 + 0.5,
                                                      -borderWidth / 2 - 0.5, -borderWidth / 2 - 0.5);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainterPath path;
    path.addRoundedRect(face, 5, 5);
    painter.fillPath(path, fill);
    painter.setPen(QPen(border, borderWidth));
    painter.drawPath(path);
    // A light line under the top edge gives the face some depth.
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    painter.drawLine(QPointF(face.left() + 4, face.top() + 2), QPointF(face.right() - 4, face.top() + 2));
    return image;
}

}  // namespace

CMyBCGPCaptionBar::CMyBCGPCaptionBar(QWidget* parent) : CCaptionBar(parent)
{
    // Pitch 30 is less than width 32, so neighbouring rectangles overlap by 2: button 0 spans 10
    // to 42 and button 1 starts at 40. GetHotRect shrinks them to the image, which removes the
    // overlap.
    for (int i = 0; i < kButtonCount; ++i) {
        tagSceneButton& button = m_buttons[i];
        button.nIndex = i;
        button.left = 10 + kButtonPitch * i;
        button.top = 0;
        button.right = button.left + kButtonWidth;
        button.bottom = 32;
        button.nState = 0;
    }
    // The faces stay light in every look, so their numbers get dark colours of their own: the
    // bar's text colour is pale in the dark looks and would vanish on them.
    m_bmpNormal = DrawButtonImage(QColor(0xfb, 0xfc, 0xfe), QColor(0xd5, 0xdd, 0xea), QColor(0x7a, 0x8a, 0xa3), 1);
    m_bmpHover = DrawButtonImage(QColor(0xff, 0xf6, 0xd8), QColor(0xff, 0xd9, 0x7a), QColor(0xc2, 0x8a, 0x1c), 1);
    m_bmpCurrent = DrawButtonImage(QColor(0xe6, 0xf7, 0xdc), QColor(0x9f, 0xd9, 0x7f), QColor(0x2e, 0x7d, 0x32), 2);
    m_clrNormalDigits = QColor(0x1f, 0x2d, 0x44);
    m_clrHoverDigits = QColor(0x4a, 0x30, 0x00);
    m_clrCurrentDigits = QColor(0x12, 0x40, 0x16);
}

QColor CMyBCGPCaptionBar::GetDigitColor(int nState) const
{
    switch (nState) {
    case 1:
        return m_clrCurrentDigits;
    case 2:
        return m_clrHoverDigits;
    default:
        return m_clrNormalDigits;
    }
}

const QImage& CMyBCGPCaptionBar::GetButtonImage(int nState) const
{
    switch (nState) {
    case 1:
        return m_bmpCurrent;
    case 2:
        return m_bmpHover;
    default:
        return m_bmpNormal;
    }
}

QRect CMyBCGPCaptionBar::GetButtonRect(int index) const
{
    const tagSceneButton& button = m_buttons[index];
    return QRect(button.left, button.top, button.right - button.left, button.bottom - button.top);
}

// The three images share one size, so the normal one stands for all. Button 0 answers from x 12 to
// 39 and button 1 from 42, both with y from 2 to 29.
QRect CMyBCGPCaptionBar::GetHotRect(int index) const
{
    const QRect button = GetButtonRect(index);
    const QSize image = m_bmpNormal.size();
    return QRect(button.left() + (button.width() - image.width()) / 2,
                 button.top() + (button.height() - image.height()) / 2, image.width(), image.height());
}

int CMyBCGPCaptionBar::GetSceneButtonCount() const
{
    // One count for the buttons shown and the buttons that call: a processor with eight banks
    // shows and calls the scenes of one bank.
    return qBound(0, CSceneStore::GetInstance()->GetBaseSceneCount(), kButtonCount);
}

bool CMyBCGPCaptionBar::IsButtonShown(int index) const
{
    // Rejecting a bad index here also keeps the array access below in range.
    if (index < 0 || index >= GetSceneButtonCount())
        return false;
    const QRect client = GetClientRect();
    // right is 42 + 30 * index, so a narrower bar drops buttons from the high end.
    return m_buttons[index].right <= client.x() + client.width() - kCloseBoxSpace &&
           GetButtonRect(index).width() >= m_bmpNormal.width();
}

void CMyBCGPCaptionBar::SetActiveButton(int button)
{
    if (!parentWidget())
        return;
    if (button >= 1 && button <= kButtonCount) {
        for (tagSceneButton& each : m_buttons)
            each.nState = 0;
        m_buttons[button - 1].nState = 1;
    }
    update();
}

void CMyBCGPCaptionBar::ClearActiveButton()
{
    if (!parentWidget())
        return;
    for (tagSceneButton& each : m_buttons)
        each.nState = 0;
    update();
}

void CMyBCGPCaptionBar::OnDrawAfter(QPainter& painter, const QRect&)
{
    DrawSceneButtons(painter);
}

void CMyBCGPCaptionBar::DrawSceneButtons(QPainter& painter)
{
    const int count = GetSceneButtonCount();
    for (int i = 0; i < count; ++i) {
        if (!IsButtonShown(i))
            continue;
        painter.drawImage(GetHotRect(i).topLeft(), GetButtonImage(m_buttons[i].nState));
        painter.setPen(GetDigitColor(m_buttons[i].nState));
        painter.drawText(GetButtonRect(i), Qt::AlignCenter | Qt::TextSingleLine, QString::number(i + 1));
    }
}

void CMyBCGPCaptionBar::RepaintButton(int index)
{
    update(GetHotRect(index));
}

void CMyBCGPCaptionBar::OnMouseMove(const QPoint& point)
{
    for (int i = 0; i < kButtonCount; ++i) {
        tagSceneButton& button = m_buttons[i];
        // The current scene's button keeps its mark under the mouse.
        if (button.nState == 1)
            continue;
        const int state = GetHotRect(i).contains(point) ? 2 : 0;
        // Repainting on a change of state alone keeps moves within one button free of redraws.
        if (state != button.nState) {
            button.nState = state;
            RepaintButton(i);
        }
    }
}

void CMyBCGPCaptionBar::OnMouseLeave()
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_buttons[i].nState == 2) {
            m_buttons[i].nState = 0;
            RepaintButton(i);
        }
    }
}

void CMyBCGPCaptionBar::OnLButtonDown(const QPoint& point)
{
    if (g_bScenePolling)
        return;
    // The bar's top-level window may not be a CMainFrame; the program's main frame is used then.
    CMainFrame* frame = qobject_cast<CMainFrame*>(window());
    if (!frame)
        frame = GetMainFrame();
    auto* view = frame ? qobject_cast<CExampleView*>(frame->GetActiveView()) : nullptr;
    if (!view)
        return;

    int called = -1;
    // The hot rectangles do not overlap, so at most one button matches the point and a click calls
    // at most one scene.
    const int count = GetSceneButtonCount();
    for (int i = 0; i < count; ++i) {
        if (!IsButtonShown(i) || !GetHotRect(i).contains(point))
            continue;
        // The scene of the group the wall chosen shows.
        const ScreenGroup group = frame->ShownGroup();
        const SceneCallOutcome outcome = view->CallSceneWithOutcome(i + 1, 1, 1, group, nullptr);
        // The outcome is reported whether or not the call succeeded; the mark moves on success
        // alone.
        NotifySceneOutcome(group.Index(), i + 1, outcome);
        if (outcome == SceneCallOutcome::Called) {
            m_buttons[i].nState = 1;
            called = i;
            if (CScenesBar* scenes = frame->GetScenesBar())
                scenes->CallMatrixScene(i + 1);
        }
    }
    // After a failed call the earlier current button stays marked.
    if (called < 0)
        return;
    for (tagSceneButton& button : m_buttons) {
        if (button.nState == 1 && button.nIndex != called)
            button.nState = 0;
    }
    update();
}
