#pragma once
// The context menus of the wall view, built afresh for every right click: which menu a point of
// the current panel gets (the window menu, the mixed-matrix output menu, the panel menu or the
// screen menu of a display-panel wall) and each menu with its items removed, greyed or checked
// for what lies under the point. Menus are returned unshown; their actions carry the command ids
// of wall/editing/WallMenuCommands.h in data(). The view shows them and sends the chosen id to
// its own command map.
//
// Reads the view's model, hit tests and context and an IWallMenuContext; changes nothing.
// User-interface thread only.

#include "app/Rect.h"

#include <QString>

#include <memory>

class CExampleView;
class IWallMenuContext;
class QAction;
class QMenu;
struct tagWallWindow;

class CWallContextMenus {
public:
    // Both must outlive the builder.
    CWallContextMenus(const CExampleView& view, const IWallMenuContext& context);

    // The menu a right click at the point (view coordinates) of the current panel shows; null
    // when it shows none.
    std::unique_ptr<QMenu> MenuAt(const CPoint& pt) const;

    // The window menu for the window under the cursor, with the removals of the operator's type
    // and the processor type.
    std::unique_ptr<QMenu> WindowMenu(const tagWallWindow& window) const;
    // The mixed-matrix output menu for the bottom-most selected window of the panel holding the
    // point; null when there is none.
    std::unique_ptr<QMenu> MixOutputMenu(int panel, const CPoint& pt) const;
    // The panel menu.
    std::unique_ptr<QMenu> PanelMenu() const;
    // The screen menu of a display-panel wall, rebuilt from the panel's screen protocol for the
    // screen under the point and the selected screens; null when the protocol is not in the
    // table or the menu gets no item.
    std::unique_ptr<QMenu> ScreenMenu(int panel, const CPoint& pt) const;

    // The action of a command in the menu or its submenus; null when it holds none.
    static QAction* FindAction(const QMenu& menu, unsigned command);

private:
    // The text of a command's item: the language's table when it holds the id, else the
    // program's own (Chinese) text.
    QString ItemText(unsigned id, const char* chinese) const;
    // A literal of the screen menu: Chinese for languages 0 and 1, else English.
    QString ScreenText(const char* simplified, const char* traditional, const char* english) const;
    QAction* AddItem(QMenu& menu, unsigned id, const QString& text) const;

    const CExampleView& m_view;
    const IWallMenuContext& m_context;
};
