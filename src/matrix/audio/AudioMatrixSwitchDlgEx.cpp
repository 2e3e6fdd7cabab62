/*
 * Shows one audio card's routes as a crossbar and turns clicks into route switches and renames.
 * CAudioMatrixGrid says where things lie, the card layer holds the routes, and the device store
 * holds the names. SetChannel comes first; the first show then fixes the window size, lays out the
 * grid, reads the names and places the buttons. Mouse events record the hovered row and column,
 * the cell state and the cursor, and ask for a repaint, which draws from that state and reads the
 * routes and header names afresh. The information box uses the names kept in the dialog, which
 * Rename refreshes from the store.
 */
#include "matrix/audio/AudioMatrixSwitchDlgEx.h"

#include "app/AudioDeviceStore.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/ModifyMatrixName.h"
#include "app/StoreValueRefusal.h"
#include "ui/FittedText.h"
#include "matrix/audio/AudioCardLayout.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace {

// An operator's text in Simplified Chinese, Traditional Chinese and English.
struct CrossbarText {
    const char* zh;
    const char* tw;
    const char* en;
};

constexpr CrossbarText kCrossbarExit{"退出", "退出", "Exit"};
constexpr CrossbarText kCrossbarCancel{"取消", "取消", "Cancel"};
constexpr CrossbarText kCrossbarReset{"复位", "復位", "Reset"};
constexpr CrossbarText kCrossbarOneToOne{"1:1映射", "1:1映射", "1:1 Map"};
constexpr CrossbarText kCrossbarInput{"输入通道", "輸入通道", "Input"};
constexpr CrossbarText kCrossbarOutput{"输出通道", "輸出通道", "Output"};
constexpr CrossbarText kCrossbarName{"名称", "名稱", "Name"};
constexpr CrossbarText kCrossbarChannelName{"通道名称", "通道名稱", "Channel name"};
constexpr CrossbarText kCrossbarTitle{"音频矩阵 %1", "音頻矩陣 %1", "Audio matrix %1"};

// Index 0 takes the first text and 1 the second; any other index falls to English.
QString CrossbarTr(const CrossbarText& text)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 0 ? text.zh : language == 1 ? text.tw : text.en);
}

const QColor kCrossbarBackground(128, 128, 128);
const QColor kCrossbarRed(255, 0, 0);
const QColor kCrossbarGreen(0, 255, 0);
const QColor kCrossbarDiagonal(250, 250, 250);
const QColor kCrossbarHeader(100, 100, 100);
const QColor kCrossbarBox(200, 200, 100);

constexpr int kCrossbarFontHeight = 15;
// The header's number sits above its middle, the name below it.
constexpr int kCrossbarNumberRaise = 7;
constexpr int kCrossbarNameLower = 10;
// Room a header keeps beside its name, each side.
constexpr int kCrossbarHeadMargin = 2;
constexpr int kCrossbarLineStep = 20;
constexpr int kCrossbarButtonWidth = 75;
constexpr int kCrossbarButtonHeight = 25;
// The buttons from the lowest up: "取消" (hidden), "退出", "复位", "1:1映射".
constexpr int kCrossbarButtonOrder[] = {CAudioMatrixSwitchDlgEx::IDC_CANCEL, CAudioMatrixSwitchDlgEx::IDC_EXIT,
                                        CAudioMatrixSwitchDlgEx::IDC_RESET, CAudioMatrixSwitchDlgEx::IDC_ONE_TO_ONE};

// CRect's right and bottom lie outside the rectangle, so the width and height are handed over
// rather than the corners: QRect built from two corner points counts both as inside and would come
// out a pixel larger each way.
QRect CrossbarQRect(const CRect& rc)
{
    return QRect(rc.left, rc.top, rc.Width(), rc.Height());
}

CPoint CrossbarPoint(const QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    return {pt.x(), pt.y()};
}

// The program's interface font at the crossbar's height.
QFont CrossbarFont(const QFont& fallback)
{
    QFont font = fallback;
    // Without a face name in the interface font the widget's own family stays.
    if (!g_lfInterface.lfFaceName.isEmpty())
        font.setFamily(g_lfInterface.lfFaceName);
    // The size is set in pixels, not points, because the offsets and line steps around the text
    // are pixels too and must not drift apart from it on a screen of another density.
    font.setPixelSize(kCrossbarFontHeight);
    return font;
}

}  // namespace

// Null for the layout or the names means the program's shared instance. The dialog keeps plain
// pointers and deletes neither, so objects passed in must outlive it.
CAudioMatrixSwitchDlgEx::CAudioMatrixSwitchDlgEx(QWidget* parent, CAudioCardLayout* layout, CAudioDeviceStore* names)
    : QDialog(parent),
      m_layout(layout ? layout : &CAudioCardLayout::GetInstance()),
      m_names(names ? names : &CAudioDeviceStore::GetInstance())
{
    // The painting covers the client area: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and the hover colours
    // and the information box would not follow the cursor.
    setMouseTracking(true);
    const std::pair<int, CrossbarText> buttons[] = {
        {IDC_EXIT, kCrossbarExit}, {IDC_CANCEL, kCrossbarCancel}, {IDC_RESET, kCrossbarReset},
        {IDC_ONE_TO_ONE, kCrossbarOneToOne}};
    for (const auto& [id, text] : buttons) {
        auto* button = new QPushButton(CrossbarTr(text), this);
        button->setObjectName(QStringLiteral("id%1").arg(id));
        // A push button in a QDialog is otherwise an automatic default, and pressing Enter could
        // set off a reset or a 1:1 map.
        button->setAutoDefault(false);
        // Ids run from 1 to 4 and the array from 0 to 3; Button() makes the same shift back.
        m_buttons[id - 1] = button;
    }
    connect(Button(IDC_EXIT), &QPushButton::clicked, this, &QDialog::accept);
    connect(Button(IDC_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(Button(IDC_RESET), &QPushButton::clicked, this, &CAudioMatrixSwitchDlgEx::OnReset);
    connect(Button(IDC_ONE_TO_ONE), &QPushButton::clicked, this, &CAudioMatrixSwitchDlgEx::OnOneToOne);
    Button(IDC_CANCEL)->hide();
}

// The grid's counts and the kept names are read once, at the first show. A card set after that
// would get new header names over the earlier card's layout and information texts.
void CAudioMatrixSwitchDlgEx::SetChannel(int channel)
{
    nCard = channel;
    setWindowTitle(CrossbarTr(kCrossbarTitle).arg(channel));
}

QPushButton* CAudioMatrixSwitchDlgEx::Button(int id) const
{
    return id >= IDC_EXIT && id <= IDC_ONE_TO_ONE ? m_buttons[id - 1] : nullptr;
}

// The bound is the laid-out count, not the array's size, so a hover number of -1 or a channel
// beyond the card's rows gives an empty name.
QString CAudioMatrixSwitchDlgEx::GetInputName(int input) const
{
    return input >= 1 && input <= m_grid.Inputs() ? m_strInputNames[input - 1] : QString();
}

QString CAudioMatrixSwitchDlgEx::GetOutputName(int output) const
{
    return output >= 1 && output <= m_grid.Outputs() ? m_strOutputNames[output - 1] : QString();
}

// The store call's result is not looked at: the name starts empty, and what the store puts there
// in the current language is what the caller gets.
QString CAudioMatrixSwitchDlgEx::StoredInputName(int input) const
{
    QString name;
    m_names->GetInputName(nCard, input, &name, GetLanguageIndex());
    return name;
}

QString CAudioMatrixSwitchDlgEx::StoredOutputName(int output) const
{
    QString name;
    m_names->GetOutputName(nCard, output, &name, GetLanguageIndex());
    return name;
}

bool CAudioMatrixSwitchDlgEx::CardRead() const
{
    // Card 0 means SetChannel has not named one. The separate test keeps an unset dialog from
    // matching a layer whose map card is also 0.
    return nCard != 0 && m_layout->GetMapCard() == nCard;
}

// ---- Opening ------------------------------------------------------------------------------

void CAudioMatrixSwitchDlgEx::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the dialog is shown again, so the flag limits the set-up to
    // the first one. It runs before the base class handles the event, so the layout is in place
    // for the first painting.
    if (!m_bOpened) {
        m_bOpened = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAudioMatrixSwitchDlgEx::OnInitDialog()
{
    // The window takes nine tenths of the screen's width and eight tenths of its height; it
    // keeps that size, as the grid is laid out for it once.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // On a screen of 1920 by 1080 the window becomes 1728 by 864, placed 1728 / 20 = 86 pixels
        // from the left edge and 10 from the top.
        const QRect area = screen->geometry();
        const int width = area.width() * 9 / 10;
        setFixedSize(width, area.height() * 8 / 10);
        move(area.left() + width / 20, area.top() + 10);
    }
    // This has to follow setFixedSize, as it takes the new width and height. In 1728 by 864, a
    // card of 8 by 8 gets cells of (1728 - 280) / 8 = 181 by (864 - 60) / 8 = 100 pixels.
    m_grid.Layout(width(), height(), m_layout->GetInputCount(), m_layout->GetOutputCount());
    // Layout holds the counts to 16, the length of the name arrays, so these loops stay inside
    // them whatever the card reports.
    for (int i = 1; i <= m_grid.Inputs(); ++i)
        m_strInputNames[i - 1] = StoredInputName(i);
    for (int o = 1; o <= m_grid.Outputs(); ++o)
        m_strOutputNames[o - 1] = StoredOutputName(o);
    // Channels count from 1, so -1 matches no row or column and nothing is highlighted until the
    // mouse moves in.
    nHoverInput = -1;
    nHoverOutput = -1;
    nCellState = kInCell;
    // The place counts upward from the grid's bottom edge in steps of 25 + 10 = 35 pixels. The
    // hidden cancel button has place 0, so the exit button ends 35 pixels above that edge, reset
    // 70 and the 1:1 map 105.
    for (int place = 0; place < static_cast<int>(std::size(kCrossbarButtonOrder)); ++place)
        Button(kCrossbarButtonOrder[place])
            ->setGeometry(CrossbarQRect(m_grid.Button(place, kCrossbarButtonWidth, kCrossbarButtonHeight)));
    update();
}

// ---- Buttons --------------------------------------------------------------------------------

void CAudioMatrixSwitchDlgEx::OnReset()
{
    // With no routes of this card in the layer the button changes nothing. The repaint below is
    // what shows the change, as the squares are coloured from the layer while painting.
    if (CardRead())
        m_layout->CloseAllRoutes(nCard);
    update();
}

void CAudioMatrixSwitchDlgEx::OnOneToOne()
{
    if (CardRead())
        m_layout->MapOneToOne(nCard);
    update();
}

// ---- Mouse ----------------------------------------------------------------------------------

void CAudioMatrixSwitchDlgEx::mouseMoveEvent(QMouseEvent* event)
{
    const CPoint pt = CrossbarPoint(event);
    m_ptCursor = pt;
    m_bCursorSeen = true;
    int input = 0, output = 0;
    if (m_grid.CellAt(pt, &input, &output)) {
        nHoverInput = input;
        nHoverOutput = output;
        // The state is worked out anew on each move within a cell, so moving also ends the red of
        // a press.
        nCellState = m_grid.SwitchSquare(input, output).PtInRect(pt) ? kOverSquare : kInCell;
    } else {
        // Over a header only that header's number changes; the other stays as it was.
        if (const int row = m_grid.RowHeaderAt(pt)) {
            nHoverInput = row;
            nCellState = kInCell;
        }
        if (const int column = m_grid.ColumnHeaderAt(pt)) {
            nHoverOutput = column;
            nCellState = kInCell;
        }
    }
    // The rectangle leaves out the button column and the strip below the cells. It still covers
    // the old and the new information box, as InfoBox keeps the box from passing the grid's right
    // and bottom edges.
    update(CrossbarQRect(m_grid.RepaintRect()));
}

void CAudioMatrixSwitchDlgEx::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    const CPoint pt = CrossbarPoint(event);
    int input = 0, output = 0;
    // The cell is looked up from the click itself rather than from the hover numbers, which keep
    // their last values when the mouse leaves the cells.
    if (m_grid.CellAt(pt, &input, &output) && m_grid.SwitchSquare(input, output).PtInRect(pt)) {
        nCellState = kSquareClicked;
        if (CardRead()) {
            // Even and odd routes are separate calls in the layer and one click switches both. The
            // painting asks for the even route only.
            m_layout->ToggleEvenRoute(nCard, input, output);
            m_layout->ToggleOddRoute(nCard, input, output);
        }
    }
    update();
}

void CAudioMatrixSwitchDlgEx::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    int input = 0, output = 0;
    if (m_grid.CellAt(CrossbarPoint(event), &input, &output)) {
        // Ends the red of the press; the next move sets the state from the cursor's place again.
        nCellState = kOverSquare;
        update();
    }
}

void CAudioMatrixSwitchDlgEx::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press of the double click is this one alone: the first press already toggled.
    if (event->button() != Qt::LeftButton)
        return;
    const CPoint pt = CrossbarPoint(event);
    int input = 0, output = 0;
    // Hover numbers outlast the mouse's stay, so the range test alone is not enough: the header
    // must also hold the point. The range test comes first because Rename uses the number as an
    // array index without checking it.
    if (nHoverInput >= 1 && nHoverInput <= m_grid.Inputs() && m_grid.RowHeader(nHoverInput).PtInRect(pt)) {
        Rename(true, nHoverInput);
    } else if (nHoverOutput >= 1 && nHoverOutput <= m_grid.Outputs() && m_grid.ColumnHeader(nHoverOutput).PtInRect(pt)) {
        Rename(false, nHoverOutput);
    } else if (m_grid.CellAt(pt, &input, &output) && m_grid.SwitchSquare(input, output).PtInRect(pt) && CardRead()) {
        // The first press has already toggled this square's route; sending the input to every
        // output then includes this one again, whichever way the toggle went.
        m_layout->SwitchEvenToAllOutputs(nCard, input);
        m_layout->SwitchOddToAllOutputs(nCard, input);
    }
    update();
}

// The channel must lie within the grid's count, as the double click handler makes sure.
void CAudioMatrixSwitchDlgEx::Rename(bool input, int channel)
{
    // A reference into the kept names, so the store calls at the end write straight into what the
    // information box shows.
    QString& shown = (input ? m_strInputNames : m_strOutputNames)[channel - 1];
    QString name = shown;
    // The name is stored as OK is chosen; a refused one keeps the dialog open.
    const auto take = [this, input, channel](const QString& typed) {
        // The name is cut to the store's form while still a QString and only then turned into
        // UTF-8, so the cut works on characters and not on encoded bytes.
        const std::string text = WideToUtf8(CAudioDeviceStore::CutName(typed));
        return StoreValueRefusalText(input ? m_names->SetInputName(nCard, channel, text)
                                           : m_names->SetOutputName(nCard, channel, text));
    };
    if (!CModifyMatrixName::Edit(channel, &name, this, take))
        return;
    // The header shows what the store then holds: a channel it does not hold keeps its name.
    if (input)
        m_names->GetInputName(nCard, channel, &shown, GetLanguageIndex());
    else
        m_names->GetOutputName(nCard, channel, &shown, GetLanguageIndex());
}

// ---- Painting -------------------------------------------------------------------------------

void CAudioMatrixSwitchDlgEx::paintEvent(QPaintEvent*)
{
    // Drawn whole into a buffer first, so a hover never shows a half-drawn grid.
    QImage buffer(size(), QImage::Format_RGB32);
    {
        // The inner block ends this painter before the image is drawn to the window; an image
        // should not be read while a painter is still active on it.
        QPainter painter(&buffer);
        Paint(painter);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

// Puts together the text for the header or cell at the cursor and returns false where there is
// none. Lines with a name also go into nameLines, from which InfoBoxAt takes the width; the lines
// with only a number are short and are not measured.
bool CAudioMatrixSwitchDlgEx::InfoLines(const CPoint& cursor, QStringList* lines, QStringList* nameLines) const
{
    const QString name = CrossbarTr(kCrossbarName);
    const QString channelName = CrossbarTr(kCrossbarChannelName);
    const auto header = [&](int number, const QString& headerName) {
        *lines << QStringLiteral("ID\t: %1").arg(number);
        // Both texts go into a single arg call, so a name that itself contains %1 is shown as
        // typed and not filled in a second time.
        const QString line = QStringLiteral("%1:%2").arg(name, headerName);
        *lines << line;
        *nameLines << line;
    };
    if (nHoverInput >= 1 && nHoverInput <= m_grid.Inputs() && m_grid.RowHeader(nHoverInput).PtInRect(cursor)) {
        header(nHoverInput, m_strInputNames[nHoverInput - 1]);
        return true;
    }
    if (nHoverOutput >= 1 && nHoverOutput <= m_grid.Outputs() && m_grid.ColumnHeader(nHoverOutput).PtInRect(cursor)) {
        header(nHoverOutput, m_strOutputNames[nHoverOutput - 1]);
        return true;
    }
    // Beyond this point the text comes from the hover numbers, not from the cursor. The two agree
    // in painting because mouseMoveEvent sets them together; a caller of InfoBoxAt with another
    // point inside the grid gets the box for the hovered cell.
    if (!m_grid.GridRect().PtInRect(cursor))
        return false;
    const QString inputName = GetInputName(nHoverInput);
    const QString outputName = GetOutputName(nHoverOutput);
    const QString inputLine = QStringLiteral("%1:%2").arg(channelName, inputName);
    const QString outputLine = QStringLiteral("%1: %2").arg(channelName, outputName);
    *lines << QStringLiteral("%1: %2").arg(CrossbarTr(kCrossbarInput)).arg(nHoverInput) << inputLine
           << QStringLiteral("%1: %2").arg(CrossbarTr(kCrossbarOutput)).arg(nHoverOutput) << outputLine;
    *nameLines << inputLine << outputLine;
    return true;
}

CRect CAudioMatrixSwitchDlgEx::InfoBoxAt(const CPoint& cursor) const
{
    QStringList lines, nameLines;
    if (!InfoLines(cursor, &lines, &nameLines))
        return {};
    // Measuring needs the same font as the painting, or a long name would not fit the width found
    // here.
    const QFontMetrics metrics(CrossbarFont(font()));
    // The box is at least 260 wide. A name line of 300 pixels makes it 300 + 2 * 10 = 320, while
    // one of 200 leaves it at 260.
    int width = CAudioMatrixGrid::kBoxWidth;
    for (const QString& line : nameLines)
        width = std::max(width, metrics.horizontalAdvance(line) + 2 * CAudioMatrixGrid::kBoxMargin);
    return m_grid.InfoBox(cursor, width);
}

void CAudioMatrixSwitchDlgEx::Paint(QPainter& painter) const
{
    // The image starts with undefined pixels and the window is not erased, so this fill has to
    // cover the whole client area and come before the rest. Later steps paint over earlier ones:
    // lines, squares, corner, headers and last the information box.
    painter.fillRect(rect(), kCrossbarBackground);
    painter.setFont(CrossbarFont(font()));
    const CRect grid = m_grid.GridRect();
    const int w = m_grid.CellWidth();
    const int h = m_grid.CellHeight();

    // Red lines through the middle of every row and column.
    painter.setPen(kCrossbarRed);
    for (int i = 1; i <= m_grid.Inputs(); ++i) {
        const int y = m_grid.Cell(i, 1).top + h / 2;
        // The line's end point is drawn too, and grid.right is already outside the grid, hence one
        // less.
        painter.drawLine(grid.left, y, grid.right - 1, y);
    }
    for (int o = 1; o <= m_grid.Outputs(); ++o) {
        const int x = m_grid.Cell(1, o).left + w / 2;
        painter.drawLine(x, grid.top, x, grid.bottom - 1);
    }

    // The switch squares, one pixel short at the right and the bottom.
    const bool read = CardRead();
    for (int i = 1; i <= m_grid.Inputs(); ++i) {
        for (int o = 1; o <= m_grid.Outputs(); ++o) {
            CRect square = m_grid.SwitchSquare(i, o);
            --square.right;
            --square.bottom;
            const bool hovered = i == nHoverInput && o == nHoverOutput;
            // The mouse state wins over the route: a square under the cursor is green or red
            // whether routed or not. An unrouted square is not filled, so the red lines cross in
            // it. IsEvenRouted takes no card number, so the read flag keeps another card's routes
            // from showing here.
            if (hovered && nCellState == kOverSquare)
                painter.fillRect(CrossbarQRect(square), kCrossbarGreen);
            else if (hovered && nCellState == kSquareClicked)
                painter.fillRect(CrossbarQRect(square), kCrossbarRed);
            else if (read && m_layout->IsEvenRouted(i, o))
                painter.fillRect(CrossbarQRect(square), Qt::white);
        }
    }

    // The corner: a diagonal between the input label at the bottom left and the output label
    // at the top right.
    const CRect corner = CAudioMatrixGrid::Corner();
    painter.setPen(kCrossbarDiagonal);
    painter.drawLine(corner.left, corner.top, corner.right, corner.bottom);
    painter.setPen(Qt::white);
    const QRect cornerText = CrossbarQRect(corner).adjusted(2, 2, -2, -2);
    painter.drawText(cornerText, Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, CrossbarTr(kCrossbarInput));
    painter.drawText(cornerText, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, CrossbarTr(kCrossbarOutput));

    // The names come from the store at each painting. A hovered cell lights both its row's and its
    // column's header, as each compares only its own number.
    for (int i = 1; i <= m_grid.Inputs(); ++i)
        PaintHeader(painter, m_grid.RowHeader(i), i, StoredInputName(i), i == nHoverInput);
    for (int o = 1; o <= m_grid.Outputs(); ++o)
        PaintHeader(painter, m_grid.ColumnHeader(o), o, StoredOutputName(o), o == nHoverOutput);

    // Drawn last so that it lies over the cells and headers.
    PaintInfoBox(painter);
}

// Uses the same MakeHeadText as PaintHeader, so the rectangles and shortened names given here
// follow the painted ones.
QList<CAudioMatrixSwitchDlgEx::HeadText> CAudioMatrixSwitchDlgEx::HeadTexts() const
{
    const QFontMetrics metrics(CrossbarFont(font()));
    QList<HeadText> heads;
    for (int i = 1; i <= m_grid.Inputs(); ++i)
        heads << MakeHeadText(metrics, m_grid.RowHeader(i), i, StoredInputName(i));
    for (int o = 1; o <= m_grid.Outputs(); ++o)
        heads << MakeHeadText(metrics, m_grid.ColumnHeader(o), o, StoredOutputName(o));
    return heads;
}

QFont CAudioMatrixSwitchDlgEx::HeadFont() const
{
    return CrossbarFont(font());
}

CAudioMatrixSwitchDlgEx::HeadText CAudioMatrixSwitchDlgEx::MakeHeadText(const QFontMetrics& metrics, const CRect& rc,
                                                                          int number, const QString& name)
{
    HeadText head;
    head.rect = CrossbarQRect(rc);
    head.number = QString::number(number);
    head.name = name;
    // A name wider than its header shows its start and an ellipsis, inside the header: drawn
    // whole it ran under the next header, which cut it to what read as another word. The whole
    // name is in the information box over the header.
    const QRect room = head.rect.adjusted(kCrossbarHeadMargin, 0, -kCrossbarHeadMargin, 0);
    // A column of 90 pixels has a header 89 wide, which leaves 85 for the name after 2 pixels on
    // each side.
    head.shown = name.isEmpty() ? name : FittedText(name, metrics, room.width());
    head.nameRect = room.translated(0, kCrossbarNameLower);
    // A head too low for the name's line below its middle (a card of many inputs on a small
    // screen) draws the line higher, so that its descenders stay inside the head.
    const int lineBottom = head.nameRect.y() + (head.nameRect.height() - metrics.height()) / 2 + metrics.height();
    // With a text height of 18, a head 39 high ends the line at 10 + 10 + 18 = 38, which fits. A
    // head 25 high would end it at 10 + 3 + 18 = 31, so it moves up by 6. The limit of 10 keeps
    // the line from rising above the head's own middle.
    if (const int past = lineBottom - (head.rect.y() + head.rect.height()); past > 0)
        head.nameRect.translate(0, -std::min(past, kCrossbarNameLower));
    return head;
}

void CAudioMatrixSwitchDlgEx::PaintHeader(QPainter& painter, const CRect& rc, int number, const QString& name,
                                          bool hovered) const
{
    const HeadText head = MakeHeadText(painter.fontMetrics(), rc, number, name);
    const QRect box = head.rect;
    painter.fillRect(box, kCrossbarHeader);
    // The fill is a pixel smaller on each side, so a hovered header keeps a grey frame.
    if (hovered)
        painter.fillRect(box.adjusted(1, 1, -1, -1), nCellState == kSquareClicked ? kCrossbarRed : kCrossbarGreen);
    painter.setPen(Qt::white);
    painter.drawText(box.translated(0, -kCrossbarNumberRaise), Qt::AlignCenter | Qt::TextDontClip, head.number);
    // Save and restore confine the clip to this name; left in place it would cut off the following
    // headers and the information box.
    painter.save();
    painter.setClipRect(box);
    painter.drawText(head.nameRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, head.shown);
    painter.restore();
}

void CAudioMatrixSwitchDlgEx::PaintInfoBox(QPainter& painter) const
{
    QStringList lines, nameLines;
    // Until the first mouse move m_ptCursor is no place the mouse has been, so no box is drawn for
    // it.
    if (!m_bCursorSeen || !InfoLines(m_ptCursor, &lines, &nameLines))
        return;
    const QRect box = CrossbarQRect(InfoBoxAt(m_ptCursor));
    painter.fillRect(box, kCrossbarBox);
    painter.setPen(kCrossbarHeader);
    // Qt draws an outline one pixel beyond the rectangle's width and height, so the size is
    // reduced to keep the frame inside the filled box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // Four lines, the most InfoLines gives, end at 10 + 4 * 20 = 90, inside the box's height of
    // 100. A fifth line would need a higher box.
    int top = box.top() + CAudioMatrixGrid::kBoxMargin;
    for (const QString& line : lines) {
        painter.drawText(QRect(box.left() + CAudioMatrixGrid::kBoxMargin, top,
                               box.width() - CAudioMatrixGrid::kBoxMargin, kCrossbarLineStep),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | Qt::TextDontClip, line);
        top += kCrossbarLineStep;
    }
}
