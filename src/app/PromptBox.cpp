#include "app/PromptBox.h"

#include "app/DialogResult.h"
#include "app/DialogUnits.h"
#include "app/Prompt.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kIconPixels = 32;
// What the window's frame and title bar take around the box, kept free of the screen's edge.
constexpr int kPromptFrameAllowance = 48;
// A text area grows wider in steps of this much of the room it may take.
constexpr int kPromptWidenSteps = 8;

// The size the label's own layout of the text takes at that width (a word longer than the width
// sticks out of it).
QSize PromptTextSize(const QFont& font, const QString& text, int width)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 1), 100000), flags, text).size();
}

}  // namespace

CPromptBox::CPromptBox(const tagPromptBoxLayout& layout, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("提示信息"));
    QFont font(QString::fromUtf8(layout.szFont));
    font.setPointSize(layout.nPointSize);
    setFont(font);
    const auto pixels = [this](const QRect& units) {
        return DialogUnitsToPixels(this->font(), units.x(), units.y(), units.width(), units.height());
    };

    m_szDialog = pixels(QRect(QPoint(0, 0), layout.szDialog)).size();
    m_rcText = pixels(layout.rcText);
    m_rcOk = pixels(layout.rcOk);
    m_rcCancel = pixels(layout.rcCancel);
    setFixedSize(m_szDialog);

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconPixels, kIconPixels));
    icon->setGeometry(QRect(pixels(QRect(layout.ptIcon, QSize())).topLeft(), QSize(kIconPixels, kIconPixels)));

    m_pText = new QLabel(this);
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setGeometry(m_rcText);

    m_pOk = new QPushButton(tr("确定"), this);
    m_pOk->setGeometry(m_rcOk);
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(tr("取消"), this);
    m_pCancel->setGeometry(m_rcCancel);
    m_pCancel->setAutoDefault(false);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CPromptBox::DoModal()
{
    if (const PromptHandler handler = ReplacedPromptHandler())
        return handler(m_strText, PromptKind::Confirm) ? IDOK : IDCANCEL;
    OnInitDialog();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QRect CPromptBox::ScreenArea() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CPromptBox::PlaceText(const QString& text, const QRect& screen)
{
    m_pText->setText(text);
    const QFont font = m_pText->font();
    QSize need = PromptTextSize(font, text, m_rcText.width());
    QSize area = m_rcText.size();
    if (need.width() > area.width() || need.height() > area.height()) {
        // What the box keeps around its text area, and the most the area may take of the screen.
        const QSize around = m_szDialog - m_rcText.size();
        const int roomWidth = std::max(area.width(), screen.width() - kPromptFrameAllowance - around.width());
        const int roomHeight = std::max(area.height(), screen.height() - kPromptFrameAllowance - around.height());
        // Down first, as the text's lines run on; wider when a word or the screen's height asks for it.
        int width = std::clamp(need.width(), area.width(), roomWidth);
        need = PromptTextSize(font, text, width);
        const int step = std::max((roomWidth - area.width()) / kPromptWidenSteps, 1);
        while (need.height() > roomHeight && width < roomWidth) {
            width = std::min(width + step, roomWidth);
            need = PromptTextSize(font, text, width);
        }
        area = QSize(std::max(width, need.width()), std::max(area.height(), need.height()));
    }
    const QSize grown = area - m_rcText.size();
    m_pText->setGeometry(QRect(m_rcText.topLeft(), area));
    // The buttons stay under the text, in the middle of the box as the layout has them.
    const QPoint buttons(grown.width() / 2, grown.height());
    m_pOk->setGeometry(m_rcOk.translated(buttons));
    m_pCancel->setGeometry(m_rcCancel.translated(buttons));
    setFixedSize(m_szDialog + grown);
}
