#pragma once
// The virtual wall: the screens of one screen group as a grid of rectangles on which the operator
// presses a screen or drags a block of them. The screen operation dialog hosts it with a
// right-button menu of the group protocol's input commands; the background-picture dialog hosts
// it without menu and reads the chosen block after every release.
//
// User-interface thread only.

#include "display/walls/ScreenCell.h"

#include <QFrame>

#include <functional>

class QAction;
class QMenu;

// Who sends the menu's screen commands to the chosen screens (the screen operation dialog).
class IScreenCommandSender {
public:
    virtual ~IScreenCommandSender() = default;
    virtual int SendScreenCommand(int protocol, int a, int b, int value) = 0;
};

// The host that wants to hear of every left-button release (the background-picture dialog). It
// reads GetSelectedBlock, whose row and column counts are 0 when nothing is chosen.
class IWallSelectionOwner {
public:
    virtual ~IWallSelectionOwner() = default;
    virtual void OnWallSelection() = 0;
};

class CVirWall : public QFrame {
    Q_OBJECT
public:
    static constexpr int kControlId = 2001;

    explicit CVirWall(QWidget* parent = nullptr);

    // Makes the wall a bordered child of parent over rect (parent's pixels) with that id.
    bool Create(const QString& title, const QRect& rect, QWidget* parent, int id);

    // rows x columns cells, row by row, nothing chosen. Fitted, they divide the client area
    // (inside the border); otherwise they are 100 x 80 pixels each. Returns 1.
    int BuildScreens(int rows, int columns, bool fit);
    void MarkScreens(int firstRow, int firstCol, int rowCount, int colCount);
    // The block of the chosen cells (see display::GetChosenBlock; empty when none is). Returns 0.
    int GetSelectedBlock(int& firstRow, int& firstCol, int& rowCount, int& colCount) const;
    const display::ScreenCellList& GetScreens() const { return m_listScreens; }
    // The client area the fitted grid divides, in the wall's pixels.
    CRect ClientRect() const;

    void SetOwner(IWallSelectionOwner* owner) { m_pOwner = owner; }
    // The menu's commands go to the sender; with none set, to the parent when it is one.
    void SetCommandSender(IScreenCommandSender* sender) { m_pSender = sender; }

    // Shows the menu at a point of the screen and returns the chosen action (null: none). The
    // default runs it modally; tests put a stand-in in its place.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }
    // Fills the menu with the items of the current group's protocol; false when it has none.
    bool BuildCommandMenu(QMenu& menu) const;
    // A menu command: sends its bytes under the protocol of the current group, read again now.
    void OnScreenCommand(unsigned command);

    // Whether the right button offers the menu (the screen operation dialog switches it on).
    bool bPopupMenu = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    IScreenCommandSender* Sender() const;

    display::ScreenCellList m_listScreens;
    bool m_bDragging = false;
    IWallSelectionOwner* m_pOwner = nullptr;
    IScreenCommandSender* m_pSender = nullptr;
    MenuRunner m_menuRunner;
};
