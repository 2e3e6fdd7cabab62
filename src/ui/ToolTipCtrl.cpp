/*
 * Draws a frameless pop-up with an optional icon, and a title and wrapped description beside it.
 * The setters only store their value and ask for a repaint; the window gets its size from CalcSize
 * inside ShowAt, so contents and parameters must be in place before that call. CalcSize and
 * paintEvent each work out the layout and must agree on margins, gaps, fonts and wrapping flags,
 * or text is cut off.
 */
#include "ui/ToolTipCtrl.h"

#include "ui/BarFonts.h"
#include "ui/UiPalette.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kLineGap = 4;  // between the title and the description
// Without a limit a line still stops somewhere.
constexpr int kUnlimitedWidth = 600;
constexpr int kCursorOffset = 20;  // below the cursor, as tooltips go

}  // namespace

CToolTipCtrl::CToolTipCtrl(const CToolTipParams* params)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(GetBarsRegularFont());
    SetParams(params);
}

void CToolTipCtrl::SetParams(const CToolTipParams* params)
{
    // The parameters are copied, so the caller's struct may go afterwards; null puts the defaults
    // back.
    m_params = params ? *params : CToolTipParams();
    update();
}

void CToolTipCtrl::SetTitle(const QString& title)
{
    m_strTitle = title;
    update();
}

void CToolTipCtrl::SetDescription(const QString& description)
{
    m_strDescription = description;
    update();
}

void CToolTipCtrl::SetLeastWrapWidth(int width)
{
    m_nLeastWrapWidth = std::max(width, 0);
    update();
}

void CToolTipCtrl::SetIcon(const QPixmap& icon)
{
    m_icon = icon;
    update();
}

QSize CToolTipCtrl::GetIconSize()
{
    if (!m_params.m_bDrawIcon || m_icon.isNull())
        return QSize(0, 0);
    // Layout works in logical pixels: a 32 x 32 pixmap with a device pixel ratio of 2 takes 16 x
    // 16 here.
    return m_icon.deviceIndependentSize().toSize();
}

bool CToolTipCtrl::OnDrawIcon(QPainter* dc, const QRect& rect)
{
    if (!dc || !m_params.m_bDrawIcon || m_icon.isNull())
        return false;
    dc->drawPixmap(rect.topLeft(), m_icon);
    return true;
}

QFont CToolTipCtrl::TitleFont() const
{
    QFont title = font();
    title.setBold(m_params.m_bBoldLabel);
    return title;
}

int CToolTipCtrl::TextWidthLimit()
{
    if (m_params.m_nMaxWidth <= 0)
        return std::max(kUnlimitedWidth, m_nLeastWrapWidth);
    // The icon takes its part of the width.
    const QSize icon = GetIconSize();
    const int iconPart = icon.width() > 0 ? icon.width() + kIconGap : 0;
    // With a maximum of 200 and an icon 16 wide, the texts get 200 - 16 - 6 = 178. The least wrap
    // width wins over the maximum, and the 1 keeps the limit positive when the icon uses up the
    // width. The margins come on top of the maximum.
    return std::max({m_params.m_nMaxWidth - iconPart, m_nLeastWrapWidth, 1});
}

QSize CToolTipCtrl::CalcSize()
{
    const int limit = TextWidthLimit();
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    QSize texts(0, 0);
    if (!m_strTitle.isEmpty()) {
        // The height of 10000 only leaves room to wrap downwards. A word that cannot be broken may
        // measure wider than the limit, hence the min below.
        const QRect title = QFontMetrics(TitleFont()).boundingRect(QRect(0, 0, limit, 10000), flags, m_strTitle);
        texts = QSize(std::min(title.width(), limit), title.height());
    }
    if (m_params.m_bDrawDescription && !m_strDescription.isEmpty()) {
        const QRect description = fontMetrics().boundingRect(QRect(0, 0, limit, 10000), flags, m_strDescription);
        texts.setWidth(std::max(texts.width(), std::min(description.width(), limit)));
        texts.setHeight(texts.height() + (texts.height() > 0 ? kLineGap : 0) + description.height());
    }
    const QSize icon = GetIconSize();
    // A 16 x 16 icon beside texts of 100 x 30 makes 122 x 30, and 134 x 42 with the margins.
    const int width = icon.width() + (icon.width() > 0 && texts.width() > 0 ? kIconGap : 0) + texts.width();
    const int height = std::max(icon.height(), texts.height());
    return QSize(width + 2 * kMargin, height + 2 * kMargin);
}

void CToolTipCtrl::ShowAt(const QPoint& global)
{
    resize(CalcSize());
    QPoint at = global + QPoint(0, kCursorOffset);
    if (const QScreen* screen = QGuiApplication::screenAt(global)) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a tooltip
        // 200 wide starts at 1720 at most. The inner max keeps clamp's bounds in order when the
        // tooltip is wider than the screen; it then starts at the left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        if (at.y() + height() > area.bottom() + 1)
            at.setY(global.y() - height() - 4);
    }
    move(at);
    show();
}

QColor CToolTipCtrl::FillColour() const
{
    return m_params.m_bVislManagerTheme ? CUiPalette::Current().clrMessageTop : m_params.m_clrFill;
}

QColor CToolTipCtrl::TextColour() const
{
    return m_params.m_bVislManagerTheme ? CUiPalette::Current().clrMessageText : m_params.m_clrText;
}

QColor CToolTipCtrl::BorderColour() const
{
    return m_params.m_bVislManagerTheme ? CUiPalette::Current().clrMessageBorder : m_params.m_clrBorder;
}

void CToolTipCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor gradient =
        m_params.m_bVislManagerTheme ? CUiPalette::Current().clrMessageBottom : m_params.m_clrFillGradient;
    if (gradient.isValid())
        CUiPalette::FillVertical(painter, rect(), FillColour(), gradient);
    else
        painter.fillRect(rect(), FillColour());
    painter.setPen(BorderColour());
    // The outline reaches one pixel past the rectangle's width and height, so without the - 1 the
    // right and bottom edges would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    QRect inside = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSize icon = GetIconSize();
    if (icon.width() > 0) {
        OnDrawIcon(&painter, QRect(inside.topLeft(), icon));
        inside.setLeft(inside.left() + icon.width() + kIconGap);
    }
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    painter.setPen(TextColour());
    if (!m_strTitle.isEmpty()) {
        painter.setFont(TitleFont());
        QRect drawn;
        painter.drawText(inside, flags, m_strTitle, &drawn);
        // A title drawn from 6 to 21 puts the description at 21 + 1 + 4 = 26, the gap CalcSize
        // counted.
        inside.setTop(drawn.bottom() + 1 + kLineGap);
    }
    if (m_params.m_bDrawDescription && !m_strDescription.isEmpty()) {
        painter.setFont(font());
        painter.drawText(inside, flags, m_strDescription);
    }
}
