#pragma once
// The native menus the owner-drawn menu class is written against, over QMenu. A menu handle is the
// QMenu itself; an item is one of its actions and carries the item's id, state and item data. The
// calls keep their Windows meaning: MF_BYPOSITION selects by position, otherwise by command id,
// searched depth first through the submenus; a popup item's "id" is its submenu's handle.
//
// Owner-drawn items (MF_OWNERDRAW) have no text of their own: the menu's style asks the CMenu
// object attached to the menu (CMenu::FromHandlePermanent) to measure and draw them, with the
// item data of the action. The popup's printable key presses go to that object's MenuChar first,
// standing in for WM_MENUCHAR. User-interface thread only.

#include <QRect>
#include <QString>
#include <QtGlobal>

class QAction;
class QMenu;
class QPainter;

using HMENU = QMenu*;
using LRESULT = qintptr;

// Item flags.
constexpr unsigned MF_INSERT = 0x0000;
constexpr unsigned MF_BYCOMMAND = 0x0000;
constexpr unsigned MF_STRING = 0x0000;
constexpr unsigned MF_ENABLED = 0x0000;
constexpr unsigned MF_UNCHECKED = 0x0000;
constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_DISABLED = 0x0002;
constexpr unsigned MF_BITMAP = 0x0004;
constexpr unsigned MF_CHECKED = 0x0008;
constexpr unsigned MF_POPUP = 0x0010;
constexpr unsigned MF_MENUBARBREAK = 0x0020;
constexpr unsigned MF_MENUBREAK = 0x0040;
constexpr unsigned MF_HILITE = 0x0080;
constexpr unsigned MF_END = 0x0080;  // in menu templates: the last item of its level
constexpr unsigned MF_OWNERDRAW = 0x0100;
constexpr unsigned MF_BYPOSITION = 0x0400;
constexpr unsigned MF_SEPARATOR = 0x0800;
constexpr unsigned MF_SYSMENU = 0x2000;

// Answers to a menu character: the action in the high word, the position in the low word.
constexpr LRESULT MNC_IGNORE = 0;
constexpr LRESULT MNC_CLOSE = 1;
constexpr LRESULT MNC_EXECUTE = 2;
constexpr LRESULT MNC_SELECT = 3;

// Owner-drawn item states and kinds.
constexpr unsigned ODT_MENU = 1;
constexpr unsigned ODA_DRAWENTIRE = 0x0001;
constexpr unsigned ODS_SELECTED = 0x0001;
constexpr unsigned ODS_GRAYED = 0x0002;
constexpr unsigned ODS_DISABLED = 0x0004;
constexpr unsigned ODS_CHECKED = 0x0008;

// GetMenuItemID and GetMenuState when there is no such item.
constexpr unsigned kNoMenuItem = 0xFFFFFFFFu;

struct MEASUREITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    unsigned itemWidth = 0;
    unsigned itemHeight = 0;
    quintptr itemData = 0;
};

struct DRAWITEMSTRUCT {
    unsigned CtlType = ODT_MENU;
    unsigned itemID = 0;
    unsigned itemAction = ODA_DRAWENTIRE;
    unsigned itemState = 0;
    HMENU hwndItem = nullptr;  // the menu holding the item
    QPainter* hDC = nullptr;
    QRect rcItem;
    quintptr itemData = 0;
};

// A new, empty popup menu; it lives until DestroyMenu.
HMENU CreatePopupMenu();
// Destroys the menu and, first, every submenu it holds; false for a handle that is not a menu.
bool DestroyMenu(HMENU menu);
// Whether the handle is a live menu.
bool IsMenu(HMENU menu);

// -1 for a handle that is not a menu.
int GetMenuItemCount(HMENU menu);
// The item's command id; 0 for a separator, kNoMenuItem for a popup or no item.
unsigned GetMenuItemID(HMENU menu, int position);
// The item's state: MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_OWNERDRAW, and for a popup
// MF_POPUP with the submenu's item count in the high byte of the low word; kNoMenuItem for none.
unsigned GetMenuState(HMENU menu, unsigned item, unsigned flags);
// The item's text (empty for owner-drawn items and separators, and when there is no item).
QString GetMenuString(HMENU menu, unsigned item, unsigned flags);
// The submenu at the position; null when the item opens none.
HMENU GetSubMenu(HMENU menu, int position);
// The item data given with the item; 0 when there is no item.
quintptr GetMenuItemData(HMENU menu, unsigned item, unsigned flags);
// The command id of the item an action of a native menu stands for (0 for a separator or a
// popup item); kNoMenuItem for an action that belongs to no menu made here.
unsigned GetMenuActionID(const QAction* action);
// Whether the item is a radio item (CheckMenuRadioItem made it one).
bool IsMenuRadioItem(HMENU menu, unsigned item, unsigned flags);

// The item is made from flags and idOrPopup (a command id, or the submenu handle with MF_POPUP);
// text is the item's text unless it is owner-drawn or a separator; itemData is the item data.
bool AppendMenu(HMENU menu, unsigned flags, quintptr idOrPopup = 0, const QString& text = QString(),
                quintptr itemData = 0);
// Inserts before the item (position past the end or kNoMenuItem by position: at the end).
bool InsertMenu(HMENU menu, unsigned item, unsigned flags, quintptr idOrPopup = 0,
                const QString& text = QString(), quintptr itemData = 0);
// Remakes the item in place (a radio item stays one). A submenu it opened and no longer opens is
// destroyed.
bool ModifyMenu(HMENU menu, unsigned item, unsigned flags, quintptr idOrPopup = 0,
                const QString& text = QString(), quintptr itemData = 0);
// Takes the item out; the submenu it opened is kept.
bool RemoveMenu(HMENU menu, unsigned item, unsigned flags);
// Takes the item out and destroys the submenu it opened.
bool DeleteMenu(HMENU menu, unsigned item, unsigned flags);
// Sets MF_CHECKED or MF_UNCHECKED (with MF_BYPOSITION or not); the state before, or kNoMenuItem.
unsigned CheckMenuItem(HMENU menu, unsigned item, unsigned check);
// Sets MF_ENABLED, MF_GRAYED or MF_DISABLED; the state before, or kNoMenuItem.
unsigned EnableMenuItem(HMENU menu, unsigned item, unsigned enable);
// Makes the items first..last of one menu radio items of one group and checks only the item.
bool CheckMenuRadioItem(HMENU menu, unsigned first, unsigned last, unsigned item, unsigned flags);

// An object that owns a menu handle and measures and draws its owner-drawn items.
class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it holds.
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The object attached to the handle, or null.
    static CMenu* FromHandlePermanent(HMENU menu);
    bool Attach(HMENU menu);
    HMENU Detach();
    HMENU GetSafeHmenu() const { return m_hMenu; }

    bool CreatePopupMenu();
    bool DestroyMenu();

    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    unsigned GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    unsigned GetMenuState(unsigned item, unsigned flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    QString GetMenuString(unsigned item, unsigned flags) const { return ::GetMenuString(m_hMenu, item, flags); }
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
    bool AppendMenu(unsigned flags, quintptr idOrPopup = 0, const QString& text = QString(), quintptr itemData = 0)
    {
        return ::AppendMenu(m_hMenu, flags, idOrPopup, text, itemData);
    }
    bool InsertMenu(unsigned item, unsigned flags, quintptr idOrPopup = 0, const QString& text = QString(),
                    quintptr itemData = 0)
    {
        return ::InsertMenu(m_hMenu, item, flags, idOrPopup, text, itemData);
    }
    bool ModifyMenu(unsigned item, unsigned flags, quintptr idOrPopup = 0, const QString& text = QString(),
                    quintptr itemData = 0)
    {
        return ::ModifyMenu(m_hMenu, item, flags, idOrPopup, text, itemData);
    }
    bool RemoveMenu(unsigned item, unsigned flags) { return ::RemoveMenu(m_hMenu, item, flags); }
    bool DeleteMenu(unsigned item, unsigned flags) { return ::DeleteMenu(m_hMenu, item, flags); }

    // The owner-drawn items of the menu (nothing by default).
    virtual void MeasureItem(MEASUREITEMSTRUCT* measure);
    virtual void DrawItem(DRAWITEMSTRUCT* draw);
    // A printable key pressed in the popup (flags MF_POPUP); MNC_IGNORE leaves it to the menu.
    virtual LRESULT MenuChar(unsigned ch, unsigned flags);

    HMENU m_hMenu = nullptr;
};
