/*
 * Shows the screens of a group as a grid and turns mouse input into a chosen block or a screen
 * command. Left press, drag and release mark cells in the shared list and then tell the owner, who
 * reads the block back. A right press builds a menu from the current group's protocol, and the
 * chosen command is looked up again and passed to the sender. BuildScreens must run before there
 * is anything to choose.
 */
#include "display/walls/VirWall.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "display/ScreenCtrlSettings.h"
#include "display/walls/ScreenInputMenu.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

CPoint ToPoint(const QPoint& pt)
{
    return CPoint{pt.x(), pt.y()};
}

}  // namespace

CVirWall::CVirWall(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(2);
}

bool CVirWall::Create(const QString& title, const QRect& rect, QWidget* parent, int id)
{
    setParent(parent);
    setWindowTitle(title);
    setGeometry(rect);
    SetDlgCtrlID(this, id);
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

// Right and bottom lie one past the last pixel, unlike QRect::right(): contents starting at 2 and
// 396 wide give 398, not 397.
CRect CVirWall::ClientRect() const
{
    const QRect client = contentsRect();
    return CRect{client.left(), client.top(), client.left() + client.width(), client.top() + client.height()};
}

int CVirWall::BuildScreens(int rows, int columns, bool fit)
{
    // The client area is read once, here. After a change of size a fitted grid must be built
    // again. A client 400 wide from 0 in three columns gets edges at 0, 133, 266 and 400.
    display::BuildScreenCells(m_listScreens, rows, columns, ClientRect(), fit);
    update();
    return 1;
}

void CVirWall::MarkScreens(int firstRow, int firstCol, int rowCount, int colCount)
{
    display::MarkScreenBlock(m_listScreens, firstRow, firstCol, rowCount, colCount);
    update();
}

int CVirWall::GetSelectedBlock(int& firstRow, int& firstCol, int& rowCount, int& colCount) const
{
    display::GetChosenBlock(m_listScreens, firstRow, firstCol, rowCount, colCount);
    return 0;
}

// Null when no sender is set and the parent is missing or is not one; OnScreenCommand then sends
// nothing.
IScreenCommandSender* CVirWall::Sender() const
{
    return m_pSender ? m_pSender : dynamic_cast<IScreenCommandSender*>(parentWidget());
}

bool CVirWall::BuildCommandMenu(QMenu& menu) const
{
    menu.clear();
    const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel);
    // Each action carries its command number as data, which mousePressEvent reads back.
    for (const display::tagScreenMenuItem& item : display::ScreenInputMenuItems(protocol))
        menu.addAction(item.strLabel)->setData(item.nCommand);
    return !menu.isEmpty();
}

void CVirWall::OnScreenCommand(unsigned command)
{
    const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel);
    int a = 0;
    int b = 0;
    int value = 0;
    // Items without a command of their own end here, as does a command the protocol read just now
    // does not know.
    if (!display::ScreenInputCommand(command, protocol, &a, &b, &value))
        return;
    if (IScreenCommandSender* sender = Sender())
        sender->SendScreenCommand(protocol, a, b, value);
}

void CVirWall::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // Cells of a grid that is not fitted can reach past the client area; the clip keeps them off
    // the border.
    painter.setClipRect(contentsRect());
    painter.fillRect(contentsRect(), Qt::white);
    const QPen outline(QColor(200, 200, 200), 1, Qt::SolidLine);
    const QPen dotted(QColor(20, 20, 20), 1, Qt::DotLine);
    for (const display::tagScreenCell& cell : m_listScreens) {
        const CRect& rc = cell.rcScreen;
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        if (cell.bSelected) {
            // Fills just what the two frames leave: in a cell from 0 to 100 the outline takes
            // pixels 0 and 99, the dotted frame 1 and 98, the fill 2 to 97.
            painter.fillRect(QRect(QPoint(rc.left + 2, rc.top + 2), QPoint(rc.right - 3, rc.bottom - 3)),
                             QColor(128, 128, 200));
            painter.drawRect(display::CellOutline(rc, 0));
            painter.setPen(dotted);
            painter.drawRect(display::CellOutline(rc, 1));
        } else if (cell.bInBlock) {
            painter.setBrush(QColor(128, 128, 128));
            painter.drawRect(display::CellOutline(rc, 0));
        } else {
            painter.drawRect(display::CellOutline(rc, 0));
        }
        painter.setPen(Qt::black);
        // In cells under 10 pixels the text rectangle shrinks to nothing instead of turning
        // negative, and TextDontClip still lets the number show.
        painter.drawText(QRect(rc.left + 10, rc.top + 10, qMax(0, rc.Width() - 10), qMax(0, rc.Height() - 10)),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::number(cell.nScreenId));
    }
}

void CVirWall::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        display::PressScreenCells(m_listScreens, ToPoint(event->position().toPoint()));
        update();
        return;
    }
    if (event->button() == Qt::RightButton && bPopupMenu) {
        QMenu menu(this);
        if (BuildCommandMenu(menu)) {
            const QPoint at = event->globalPosition().toPoint();
            QAction* chosen = m_menuRunner ? m_menuRunner(menu, at) : menu.exec(at);
            // Null means the menu was closed without a choice. The action belongs to the local
            // menu, so its data is read before the menu goes out of scope.
            if (chosen)
                OnScreenCommand(chosen->data().toUInt());
        }
    }
    QFrame::mousePressEvent(event);
}

void CVirWall::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        display::DragScreenBlock(m_listScreens, ToPoint(event->position().toPoint()));
        update();
    }
    QFrame::mouseMoveEvent(event);
}

void CVirWall::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    // The drag ends before the owner is called, so moves that arrive while it handles the
    // selection no longer change the block.
    m_bDragging = false;
    if (m_pOwner)
        m_pOwner->OnWallSelection();
}
