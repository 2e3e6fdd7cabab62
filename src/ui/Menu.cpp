/*
 * Implements Windows-style menu calls on QMenu, keeping the id and state bits as properties of
 * each QAction. Two registries tie it together: the set of live handles that IsMenu consults, and
 * the map from a handle to its CMenu. Calls that can name an item by command go through
 * LocateMenuItem, which yields the holding menu and the position. Painting runs the other way:
 * QMenu prepares a style option, CMenuPopup notes its action, and COwnerDrawMenuStyle passes that
 * item to the CMenu's MeasureItem or DrawItem. CreatePopupMenu registers a handle;
 * ForgetMenuHandle withdraws it however the QMenu is destroyed.
 */
#include "ui/Menu.h"

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>
#include <QStyleOptionMenuItem>

namespace {

// What an item holds beyond the action's own text, submenu, separator and enabled state.
const char* const kMenuItemIdKey = "menuItemId";
const char* const kMenuItemStateKey = "menuItemState";
// The bits copied from the caller's flags into the state property, 0x090B together. MF_POPUP is
// left out because GetMenuState derives it from the action's current submenu.
constexpr unsigned kKeptStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_OWNERDRAW | MF_SEPARATOR;

// Membership is tested by pointer value alone, so IsMenu can answer for a handle whose menu is
// already gone without touching its memory.
QSet<HMENU>& LiveMenuHandles()
{
    static QSet<HMENU> handles;
    return handles;
}

// Pairs a handle with at most one object. Attach, Detach and ForgetMenuHandle change the map and
// the object's m_hMenu together; changing one side alone could leave a pointer to something
// destroyed.
QHash<HMENU, CMenu*>& PermanentMenuObjects()
{
    static QHash<HMENU, CMenu*> objects;
    return objects;
}

unsigned MenuItemState(const QAction* action)
{
    // An action without the property reads as 0: enabled, unchecked and not owner-drawn.
    return action->property(kMenuItemStateKey).toUInt();
}

unsigned MenuItemId(const QAction* action)
{
    return action->property(kMenuItemIdKey).toUInt();
}

bool IsOwnerDrawn(const QAction* action)
{
    return (MenuItemState(action) & MF_OWNERDRAW) != 0;
}

quintptr MenuItemData(const QAction* action)
{
    return action->data().value<quintptr>();
}

// Qt measures a menu again only when told an item changed; owner-drawn items change behind its
// back (their records), so every change and every opening marks the items changed.
void MarkMenuItemsChanged(HMENU menu)
{
    const QList<QAction*> actions = menu->actions();
    if (actions.isEmpty())
        return;
    // One event naming the first action is enough, since QMenu then lays out all its items again;
    // an empty menu has no action to name.
    QActionEvent event(QEvent::ActionChanged, actions.first());
    QCoreApplication::sendEvent(menu, &event);
}

// Where an item is: its menu and position. By command the search goes depth first through the
// submenus, as the menus this stands in for search.
bool LocateMenuItem(HMENU menu, unsigned item, unsigned flags, HMENU* holder, int* position)
{
    // The recursion passes here too, so a submenu that CreatePopupMenu did not make is not
    // searched. The outputs are written only when the item is found.
    if (!IsMenu(menu))
        return false;
    const QList<QAction*> actions = menu->actions();
    if (flags & MF_BYPOSITION) {
        // The comparison is unsigned, so kNoMenuItem (0xFFFFFFFF) counts as past the end and not
        // as -1.
        if (item >= static_cast<unsigned>(actions.size()))
            return false;
        *holder = menu;
        *position = static_cast<int>(item);
        return true;
    }
    for (int i = 0; i < actions.size(); ++i) {
        QMenu* sub = actions[i]->menu();
        // Popups are stored with id 0, so without the submenu test a search for command 0 would
        // stop at one. Given a popup holding id 9 followed by a plain item 9, the search for 9
        // returns the inner item, as the popup comes first.
        if (!sub && !actions[i]->isSeparator() && MenuItemId(actions[i]) == item) {
            *holder = menu;
            *position = i;
            return true;
        }
        if (sub && LocateMenuItem(sub, item, MF_BYCOMMAND, holder, position))
            return true;
    }
    return false;
}

QAction* MenuItemAction(HMENU menu, unsigned item, unsigned flags)
{
    HMENU holder = nullptr;
    int position = -1;
    if (!LocateMenuItem(menu, item, flags, &holder, &position))
        return nullptr;
    return holder->actions().at(position);
}

// Whether menu is the popup itself or one of its submenus at any depth: such a popup cannot go
// into the menu without making a loop the searches would never leave.
bool MenuContains(HMENU popup, HMENU menu)
{
    if (popup == menu)
        return true;
    const QList<QAction*> actions = popup->actions();
    for (QAction* action : actions)
        if (QMenu* sub = action->menu(); sub && MenuContains(sub, menu))
            return true;
    return false;
}

bool UsablePopup(HMENU menu, unsigned flags, quintptr idOrPopup)
{
    // Without MF_POPUP the value is a plain command id and must not be read as a pointer. With it,
    // the handle has to be live before MenuContains walks its actions.
    if (!(flags & MF_POPUP))
        return true;
    const auto popup = reinterpret_cast<HMENU>(idOrPopup);
    return IsMenu(popup) && !MenuContains(popup, menu);
}

void ApplyMenuItem(QAction* action, unsigned flags, quintptr idOrPopup, const QString& text, quintptr itemData)
{
    const bool popup = (flags & MF_POPUP) != 0;
    // When both flags are given the popup wins: the action gets its submenu and is not a Qt
    // separator.
    const bool separator = (flags & MF_SEPARATOR) != 0 && !popup;
    action->setSeparator(separator);
    action->setText(separator || (flags & MF_OWNERDRAW) ? QString() : text);
    action->setProperty(kMenuItemIdKey, popup ? 0u : static_cast<unsigned>(idOrPopup));
    action->setProperty(kMenuItemStateKey, (flags & kKeptStateBits) | (separator ? MF_SEPARATOR : 0u));
    // Qt's own enabled flag follows the same bits as the state property: QMenu acts on the flag,
    // while the style draws from the property.
    action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    action->setData(QVariant::fromValue<quintptr>(itemData));
    action->setMenu(popup ? reinterpret_cast<HMENU>(idOrPopup) : static_cast<QMenu*>(nullptr));
}

// The style of every menu made here: owner-drawn items are measured and drawn by the object
// attached to their menu, everything else as the application's style does it.
class COwnerDrawMenuStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

COwnerDrawMenuStyle* OwnerDrawMenuStyle()
{
    // The pointer clears itself when the application object deletes the style, its child, so the
    // next call makes a fresh one. The parent is needed because QWidget::setStyle takes no
    // ownership.
    static QPointer<COwnerDrawMenuStyle> style;
    if (!style) {
        style = new COwnerDrawMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

// The popup of a menu handle. Qt styles an item right after asking for its style option, so the
// popup keeps the action that option was made for: the style learns from it which item it
// measures or draws.
class CMenuPopup : public QMenu {
public:
    CMenuPopup()
    {
        setStyle(OwnerDrawMenuStyle());
        // Qt would otherwise hide separators that lead, trail or repeat, and the popup would not
        // show all the items the caller put in.
        setSeparatorsCollapsible(false);
        connect(this, &QMenu::aboutToShow, this, [this] { MarkMenuItemsChanged(this); });
    }

    QAction* StyledAction() const { return m_styledAction; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        // QMenu calls this for measuring and for drawing, and the style reads the action back
        // through StyledAction. The member is mutable because the override has to be const.
        m_styledAction = const_cast<QAction*>(action);
        QMenu::initStyleOption(option, action);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        // Shift is allowed, so capitals reach MenuChar; Ctrl, Alt and Meta combinations stay with
        // QMenu. An ignored answer, or one ActOnMenuChar cannot carry out, also falls through to
        // QMenu.
        const bool plainKey = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (plainKey && text.size() == 1 && text[0].isPrint()) {
            CMenu* owner = CMenu::FromHandlePermanent(this);
            const LRESULT answer = owner ? owner->MenuChar(text[0].unicode(), MF_POPUP) : MNC_IGNORE;
            if (answer != MNC_IGNORE && ActOnMenuChar(answer)) {
                event->accept();
                return;
            }
        }
        QMenu::keyPressEvent(event);
    }

private:
    bool ActOnMenuChar(LRESULT answer)
    {
        // Splits the answer into its two words: 0x00020003 gives kind 2 (MNC_EXECUTE) and position
        // 3. Positions count separators too, because they index the full action list.
        const LRESULT kind = (answer >> 16) & 0xFFFF;
        const int position = static_cast<int>(answer & 0xFFFF);
        if (kind == MNC_CLOSE) {
            close();
            return true;
        }
        const QList<QAction*> items = actions();
        if ((kind != MNC_EXECUTE && kind != MNC_SELECT) || position >= items.size())
            return false;
        // The item has to be active before the Enter key is sent below, since QMenu applies that
        // key to its active action.
        setActiveAction(items[position]);
        if (kind == MNC_EXECUTE) {
            // Chosen as if by the Enter key: a command triggers and closes the menus, a popup
            // item opens its submenu.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QMenu::keyPressEvent(&enter);
        }
        return true;
    }

    mutable QAction* m_styledAction = nullptr;
};

// Returns null unless the widget is a CMenuPopup whose current item is owner-drawn, and the
// callers then fall back to the base style. The owner can still be null beside a valid action when
// no CMenu is attached.
QAction* StyledOwnerDrawnAction(const QWidget* widget, CMenu** owner)
{
    const auto* popup = dynamic_cast<const CMenuPopup*>(widget);
    if (!popup)
        return nullptr;
    QAction* action = popup->StyledAction();
    if (!action || !IsOwnerDrawn(action) || !popup->actions().contains(action))
        return nullptr;
    *owner = CMenu::FromHandlePermanent(const_cast<CMenuPopup*>(popup));
    return action;
}

QSize COwnerDrawMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                            const QWidget* widget) const
{
    CMenu* owner = nullptr;
    QAction* action = type == CT_MenuItem ? StyledOwnerDrawnAction(widget, &owner) : nullptr;
    if (!action)
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    MEASUREITEMSTRUCT measure;
    measure.itemID = MenuItemId(action);
    measure.itemData = MenuItemData(action);
    if (owner)
        owner->MeasureItem(&measure);
    // The menu adds the room of a check mark to what the owner measured, as the menus the owners
    // were written for do (they leave that room out); it also keeps separators, measured 0 wide,
    // from having no width, which Qt would take for an item to leave out.
    const int checkRoom = pixelMetric(PM_IndicatorWidth, option, widget) - 1;
    // With a 13 pixel indicator checkRoom is 12, so an item measured 100 wide becomes 112 and a
    // separator measured 0 becomes 12. The lower bound of 1 covers a style whose indicator is a
    // single pixel or less.
    return QSize(qMax(1, static_cast<int>(measure.itemWidth) + checkRoom), static_cast<int>(measure.itemHeight));
}

void COwnerDrawMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    CMenu* owner = nullptr;
    QAction* action = element == CE_MenuItem ? StyledOwnerDrawnAction(widget, &owner) : nullptr;
    if (!action) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const unsigned state = MenuItemState(action);
    DRAWITEMSTRUCT draw;
    draw.itemID = MenuItemId(action);
    // The MF and ODS bits differ and must be mapped one by one: MF_GRAYED is 1, which as an item
    // state would read as ODS_SELECTED. Selection comes from Qt's option, the rest from the stored
    // state.
    draw.itemState = ((option->state & State_Selected) ? ODS_SELECTED : 0u) |
                     ((state & MF_GRAYED) ? ODS_GRAYED : 0u) | ((state & MF_DISABLED) ? ODS_DISABLED : 0u) |
                     ((state & MF_CHECKED) ? ODS_CHECKED : 0u);
    // The downcast holds because StyledOwnerDrawnAction returned an action only after finding the
    // widget to be a CMenuPopup.
    draw.hwndItem = static_cast<HMENU>(const_cast<QWidget*>(widget));
    draw.hDC = painter;
    draw.rcItem = option->rect;
    draw.itemData = MenuItemData(action);
    // What the owner leaves unpainted shows the menu's background, as it does under a native menu.
    painter->fillRect(option->rect, option->palette.window());
    if (owner) {
        // Saving the painter keeps the owner's pen, font and clipping from leaking into the arrow
        // below and into whatever is painted next.
        painter->save();
        owner->DrawItem(&draw);
        painter->restore();
    }
    if (action->menu()) {
        // The arrow of a submenu is the menu's own, drawn after the owner's painting.
        QStyleOption arrow = *option;
        const int size = pixelMetric(PM_MenuButtonIndicator, option, widget);
        // For an item spanning x 0 to 199 and an arrow 12 wide, the arrow starts at 199 - 12 - 2 =
        // 185 and covers 185 to 196.
        arrow.rect = QRect(option->rect.right() - size - 2, option->rect.top(), size, option->rect.height());
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

int COwnerDrawMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                   QStyleHintReturn* returnData) const
{
    // Grayed items can be selected from the keyboard, and the owner decides how that looks.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Runs twice for a menu that DestroyMenu deletes, there and from the destroyed signal; the second
// run finds nothing to remove. Clearing m_hMenu keeps the attached CMenu from destroying the same
// menu later.
void ForgetMenuHandle(HMENU menu)
{
    LiveMenuHandles().remove(menu);
    if (CMenu* object = PermanentMenuObjects().take(menu))
        object->m_hMenu = nullptr;
}

}  // namespace

HMENU CreatePopupMenu()
{
    auto* menu = new CMenuPopup;
    LiveMenuHandles().insert(menu);
    // Covers a QMenu deleted by other means than DestroyMenu. At this point the menu is mostly
    // destroyed, so the pointer serves only as a key.
    QObject::connect(menu, &QObject::destroyed, [menu] { ForgetMenuHandle(menu); });
    return menu;
}

bool DestroyMenu(HMENU menu)
{
    if (!IsMenu(menu))
        return false;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        if (QMenu* sub = action->menu(); sub && IsMenu(sub))
            DestroyMenu(sub);
    // The handle is withdrawn before the delete, so IsMenu already denies it while the QMenu's
    // destructor runs.
    ForgetMenuHandle(menu);
    delete menu;
    return true;
}

unsigned GetMenuActionID(const QAction* action)
{
    // The property's presence tells a native item from a foreign action; its value alone could
    // not, as a missing property also reads as 0.
    if (!action || !action->property(kMenuItemIdKey).isValid())
        return kNoMenuItem;
    return MenuItemId(action);
}

bool IsMenu(HMENU menu)
{
    return menu && LiveMenuHandles().contains(menu);
}

int GetMenuItemCount(HMENU menu)
{
    return IsMenu(menu) ? static_cast<int>(menu->actions().size()) : -1;
}

unsigned GetMenuItemID(HMENU menu, int position)
{
    if (!IsMenu(menu) || position < 0 || position >= menu->actions().size())
        return kNoMenuItem;
    const QAction* action = menu->actions().at(position);
    if (action->menu())
        return kNoMenuItem;
    return action->isSeparator() ? 0u : MenuItemId(action);
}

unsigned GetMenuState(HMENU menu, unsigned item, unsigned flags)
{
    const QAction* action = MenuItemAction(menu, item, flags);
    if (!action)
        return kNoMenuItem;
    const unsigned state = MenuItemState(action);
    // A grayed popup with 5 items gives 0x0511: count 5 in the high byte, MF_POPUP and MF_GRAYED
    // below. The count takes the bits of MF_OWNERDRAW and MF_SEPARATOR, so those are masked off,
    // and 300 items would read as 44.
    if (QMenu* sub = action->menu())
        return ((static_cast<unsigned>(GetMenuItemCount(sub)) & 0xFF) << 8) | (state & 0xFF) | MF_POPUP;
    return state;
}

QString GetMenuString(HMENU menu, unsigned item, unsigned flags)
{
    const QAction* action = MenuItemAction(menu, item, flags);
    return action ? action->text() : QString();
}

HMENU GetSubMenu(HMENU menu, int position)
{
    if (!IsMenu(menu) || position < 0 || position >= menu->actions().size())
        return nullptr;
    QMenu* sub = menu->actions().at(position)->menu();
    return IsMenu(sub) ? sub : nullptr;
}

quintptr GetMenuItemData(HMENU menu, unsigned item, unsigned flags)
{
    const QAction* action = MenuItemAction(menu, item, flags);
    return action ? MenuItemData(action) : 0;
}

bool IsMenuRadioItem(HMENU menu, unsigned item, unsigned flags)
{
    const QAction* action = MenuItemAction(menu, item, flags);
    // Only the action group marks a radio item; the state property holds no bit for it.
    return action && action->actionGroup() && action->actionGroup()->isExclusive();
}

bool AppendMenu(HMENU menu, unsigned flags, quintptr idOrPopup, const QString& text, quintptr itemData)
{
    // By position, kNoMenuItem lies past the end, which InsertMenu takes as a request to append.
    return InsertMenu(menu, kNoMenuItem, flags | MF_BYPOSITION, idOrPopup, text, itemData);
}

bool InsertMenu(HMENU menu, unsigned item, unsigned flags, quintptr idOrPopup, const QString& text,
                quintptr itemData)
{
    if (!IsMenu(menu) || !UsablePopup(menu, flags, idOrPopup))
        return false;
    HMENU holder = menu;
    QAction* before = nullptr;
    if (flags & MF_BYPOSITION) {
        const QList<QAction*> actions = menu->actions();
        if (item < static_cast<unsigned>(actions.size()))
            before = actions[static_cast<int>(item)];
    } else {
        int position = -1;
        if (!LocateMenuItem(menu, item, flags, &holder, &position))
            return false;
        before = holder->actions().at(position);
    }
    // The holder is the action's parent, so an item still in the menu is deleted with it. A null
    // before makes insertAction append.
    auto* action = new QAction(holder);
    ApplyMenuItem(action, flags, idOrPopup, text, itemData);
    holder->insertAction(before, action);
    return true;
}

bool ModifyMenu(HMENU menu, unsigned item, unsigned flags, quintptr idOrPopup, const QString& text,
                quintptr itemData)
{
    HMENU holder = nullptr;
    int position = -1;
    if (!LocateMenuItem(menu, item, flags, &holder, &position) || !UsablePopup(holder, flags, idOrPopup))
        return false;
    // The same action is refilled instead of replaced, which keeps its position and its radio
    // group.
    QAction* action = holder->actions().at(position);
    const QPointer<QMenu> previous = action->menu();
    ApplyMenuItem(action, flags, idOrPopup, text, itemData);
    // The old submenu goes only after the action has let go of it, and not at all when the caller
    // passed the same handle again.
    if (previous && previous != action->menu())
        DestroyMenu(previous);
    MarkMenuItemsChanged(holder);
    return true;
}

bool RemoveMenu(HMENU menu, unsigned item, unsigned flags)
{
    HMENU holder = nullptr;
    int position = -1;
    if (!LocateMenuItem(menu, item, flags, &holder, &position))
        return false;
    QAction* action = holder->actions().at(position);
    holder->removeAction(action);
    // The submenu is taken off before the action is deleted; it stays a live handle that the
    // caller must reuse or destroy.
    action->setMenu(static_cast<QMenu*>(nullptr));
    delete action;
    return true;
}

bool DeleteMenu(HMENU menu, unsigned item, unsigned flags)
{
    HMENU holder = nullptr;
    int position = -1;
    if (!LocateMenuItem(menu, item, flags, &holder, &position))
        return false;
    // Read before RemoveMenu, which deletes the action. The removal goes by position in the
    // holder, so the item located above is the one removed.
    const QPointer<QMenu> sub = holder->actions().at(position)->menu();
    RemoveMenu(holder, static_cast<unsigned>(position), MF_BYPOSITION);
    if (sub)
        DestroyMenu(sub);
    return true;
}

unsigned CheckMenuItem(HMENU menu, unsigned item, unsigned check)
{
    QAction* action = MenuItemAction(menu, item, check & MF_BYPOSITION);
    if (!action)
        return kNoMenuItem;
    const unsigned state = MenuItemState(action);
    action->setProperty(kMenuItemStateKey, (state & ~MF_CHECKED) | (check & MF_CHECKED));
    return state & MF_CHECKED;
}

unsigned EnableMenuItem(HMENU menu, unsigned item, unsigned enable)
{
    QAction* action = MenuItemAction(menu, item, enable & MF_BYPOSITION);
    if (!action)
        return kNoMenuItem;
    const unsigned state = MenuItemState(action);
    const unsigned disabled = enable & (MF_GRAYED | MF_DISABLED);
    // The old gray and disabled bits are replaced, not added to: a grayed item given MF_DISABLED
    // changes from 1 to 2, and the call returns 1.
    action->setProperty(kMenuItemStateKey, (state & ~(MF_GRAYED | MF_DISABLED)) | disabled);
    action->setEnabled(disabled == 0);
    return state & (MF_GRAYED | MF_DISABLED);
}

bool CheckMenuRadioItem(HMENU menu, unsigned first, unsigned last, unsigned item, unsigned flags)
{
    HMENU holder = nullptr;
    int firstPosition = -1;
    int lastPosition = -1;
    HMENU lastHolder = nullptr;
    // Both ends must lie in the same menu and in order, because the loop below walks positions of
    // that one menu.
    if (!LocateMenuItem(menu, first, flags, &holder, &firstPosition) ||
        !LocateMenuItem(menu, last, flags, &lastHolder, &lastPosition) || holder != lastHolder ||
        lastPosition < firstPosition)
        return false;
    auto* group = new QActionGroup(holder);
    group->setExclusive(true);
    const QList<QAction*> actions = holder->actions();
    bool found = false;
    for (int i = firstPosition; i <= lastPosition; ++i) {
        QAction* action = actions[i];
        if (action->isSeparator() || action->menu())
            continue;
        // With positions 2 to 4 and item 3, item 3 gets MF_CHECKED while 2 and 4 lose it. If the
        // item is outside the range, or is a separator or popup, the whole range ends up unchecked
        // and the result is false.
        const bool chosen = (flags & MF_BYPOSITION) ? static_cast<unsigned>(i) == item : MenuItemId(action) == item;
        found |= chosen;
        group->addAction(action);
        const unsigned state = MenuItemState(action);
        action->setProperty(kMenuItemStateKey, (state & ~MF_CHECKED) | (chosen ? MF_CHECKED : 0u));
    }
    return found;
}

CMenu::~CMenu()
{
    // Submenus are destroyed as well; CMenu objects attached to them live on with a null handle.
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU menu)
{
    return PermanentMenuObjects().value(menu, nullptr);
}

bool CMenu::Attach(HMENU menu)
{
    // Keeps the pairing one to one: an object that already holds a menu, or a menu that already
    // has an object, is refused and nothing changes.
    if (m_hMenu || !IsMenu(menu) || PermanentMenuObjects().contains(menu))
        return false;
    m_hMenu = menu;
    PermanentMenuObjects().insert(menu, this);
    return true;
}

HMENU CMenu::Detach()
{
    // After this the object no longer destroys the menu; that duty passes to the caller with the
    // returned handle.
    HMENU menu = m_hMenu;
    if (menu)
        PermanentMenuObjects().remove(menu);
    m_hMenu = nullptr;
    return menu;
}

bool CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return false;
    // The global qualifier matters: unqualified, the name would find this member and recurse. A
    // fresh handle is live and unattached, so Attach accepts it.
    return Attach(::CreatePopupMenu());
}

bool CMenu::DestroyMenu()
{
    // Detaching first empties the object before the menu goes, so a second call, or the destructor
    // after it, finds no handle and does nothing.
    HMENU menu = Detach();
    return menu && ::DestroyMenu(menu);
}

void CMenu::MeasureItem(MEASUREITEMSTRUCT*) {}

void CMenu::DrawItem(DRAWITEMSTRUCT*) {}

LRESULT CMenu::MenuChar(unsigned, unsigned)
{
    return MNC_IGNORE;
}
