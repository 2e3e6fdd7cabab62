/*
 * Maps command ids to handlers and carries their state to the interface. SendCommand asks
 * QueryState whether the command may run, calls its handler and schedules a refresh. That refresh
 * and the idle timer both end in RunIdleUpdate, which gives the ribbon elements under the targets
 * the state of their ids; routed menus are refreshed as they open instead. A widget finds its
 * router through a property on itself or an ancestor, so a whole tree changes router at its root.
 * Id 0 stands for no command and is never routed.
 */
#include "ui/CommandRouter.h"

#include "ui/RibbonElement.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QWidget>

namespace {
// The router a target widget (or attached menu) belongs to is kept in a property of it.
constexpr char kRouterProperty[] = "tessalyCommandRouter";
constexpr char kActionIdProperty[] = "tessalyCommandId";
constexpr char kRoutedProperty[] = "tessalyMenuRouted";
}  // namespace

CCommandRouter::CCommandRouter(QObject* parent) : QObject(parent)
{
    m_idleTimer.setInterval(kDefaultIdleInterval);
    connect(&m_idleTimer, &QTimer::timeout, this, &CCommandRouter::RunIdleUpdate);
    m_idleTimer.start();
}

CCommandRouter::~CCommandRouter()
{
    // Only a property that still names this router is cleared, as another router may have taken
    // the widget over; left in place it would point to a deleted object.
    for (const QPointer<QWidget>& target : std::as_const(m_targets)) {
        if (target && target->property(kRouterProperty).value<QObject*>() == this)
            target->setProperty(kRouterProperty, QVariant());
    }
}

void CCommandRouter::AddCommand(uint id, CommandHandler handler)
{
    if (!handler)
        return;
    m_commands.push_back({id, id, [handler = std::move(handler)](uint) { handler(); }, {}});
}

void CCommandRouter::AddCommandRange(uint first, uint last, RangeHandler handler)
{
    if (!handler || first > last)
        return;
    m_commands.push_back({first, last, std::move(handler), {}});
}

void CCommandRouter::AddUpdate(uint id, UpdateHandler handler)
{
    AddUpdateRange(id, id, std::move(handler));
}

void CCommandRouter::AddUpdateRange(uint first, uint last, UpdateHandler handler)
{
    if (!handler || first > last)
        return;
    m_updates.push_back({first, last, {}, std::move(handler)});
}

void CCommandRouter::RemoveAllHandlers()
{
    m_commands.clear();
    m_updates.clear();
}

// The first entry that covers the id wins, so the order of registration counts: with 100 to 199
// added before 150, command 150 reaches the range handler.
const CCommandRouter::Entry* CCommandRouter::FindCommand(uint id) const
{
    for (const Entry& entry : m_commands) {
        if (id >= entry.first && id <= entry.last)
            return &entry;
    }
    return nullptr;
}

const CCommandRouter::Entry* CCommandRouter::FindUpdate(uint id) const
{
    for (const Entry& entry : m_updates) {
        if (id >= entry.first && id <= entry.last)
            return &entry;
    }
    return nullptr;
}

bool CCommandRouter::HasCommandHandler(uint id) const
{
    return id != 0 && FindCommand(id) != nullptr;
}

bool CCommandRouter::HasUpdateHandler(uint id) const
{
    return id != 0 && FindUpdate(id) != nullptr;
}

CCmdUI CCommandRouter::QueryState(uint id)
{
    return QueryState(id, false);
}

CCmdUI CCommandRouter::QueryState(uint id, bool bForCommand)
{
    CCmdUI state(id);
    state.m_bForCommand = bForCommand;
    if (id == 0)
        return state;
    if (const Entry* entry = FindUpdate(id)) {
        // A copy: the handler may change the table it came from.
        const UpdateHandler handler = entry->update;
        handler(&state);
    }
    // Unless the update handler decided, the command is enabled exactly when some command handler
    // covers the id.
    if (!state.m_bEnableChanged)
        state.m_bEnabled = HasCommandHandler(id);
    return state;
}

bool CCommandRouter::SendCommand(uint id)
{
    const Entry* entry = id != 0 ? FindCommand(id) : nullptr;
    if (!entry)
        return false;
    // Copied before QueryState runs an update handler, which may change the table and leave the
    // entry pointer invalid.
    const RangeHandler handler = entry->execute;
    // A command whose element is greyed may still arrive (a menu left open, a queued click).
    if (!QueryState(id, true).m_bEnabled)
        return false;
    handler(id);
    emit commandExecuted(id);
    ScheduleUpdate();
    return true;
}

void CCommandRouter::AddTarget(QWidget* root)
{
    if (!root)
        return;
    // Set ahead of the duplicate check, so adding a known target again takes it back from another
    // router.
    root->setProperty(kRouterProperty, QVariant::fromValue<QObject*>(this));
    for (const QPointer<QWidget>& target : std::as_const(m_targets)) {
        if (target == root)
            return;
    }
    m_targets.append(root);
    ScheduleUpdate();
}

void CCommandRouter::RemoveTarget(QWidget* root)
{
    if (!root)
        return;
    if (root->property(kRouterProperty).value<QObject*>() == this)
        root->setProperty(kRouterProperty, QVariant());
    m_targets.removeIf([root](const QPointer<QWidget>& target) { return !target || target == root; });
}

void CCommandRouter::Retarget(QWidget* root, CCommandRouter* from, CCommandRouter* to)
{
    if (from == to)
        return;
    if (from)
        from->RemoveTarget(root);
    if (to)
        to->AddTarget(root);
}

CCommandRouter* CCommandRouter::ForWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // The nearest widget with the property decides. Setting it to an empty QVariant removes
        // it, so the search then goes on to the ancestors.
        const QVariant value = w->property(kRouterProperty);
        if (value.isValid())
            return qobject_cast<CCommandRouter*>(value.value<QObject*>());
    }
    return nullptr;
}

void CCommandRouter::SetActionID(QAction* action, uint id)
{
    if (action)
        action->setProperty(kActionIdProperty, id);
}

uint CCommandRouter::GetActionID(const QAction* action)
{
    return action ? action->property(kActionIdProperty).toUInt() : 0;
}

void CCommandRouter::RouteMenu(QMenu* menu)
{
    // The mark keeps a menu from being connected twice, which would send its commands twice.
    if (!menu || menu->property(kRoutedProperty).toBool())
        return;
    menu->setProperty(kRoutedProperty, true);
    // The router is looked up when the signal arrives, so a menu follows its ancestor to another
    // router.
    connect(menu, &QMenu::aboutToShow, menu, [menu] {
        if (CCommandRouter* router = ForWidget(menu))
            router->UpdateMenu(menu);
    });
    connect(menu, &QMenu::triggered, menu, [menu](QAction* action) {
        const uint id = GetActionID(action);
        if (id == 0)
            return;
        if (CCommandRouter* router = ForWidget(menu))
            router->SendCommand(id);
    });
}

void CCommandRouter::AttachMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->setProperty(kRouterProperty, QVariant::fromValue<QObject*>(this));
    RouteMenu(menu);
}

void CCommandRouter::UpdateMenu(QMenu* menu)
{
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        const uint id = GetActionID(action);
        if (id == 0)
            continue;
        const CCmdUI state = QueryState(id);
        action->setEnabled(state.m_bEnabled);
        // An undecided check or text stays as it was; an indeterminate check of 2 shows as
        // checked.
        if (state.m_bCheckChanged) {
            action->setCheckable(true);
            action->setChecked(state.m_nCheck != 0);
        }
        if (state.m_bTextChanged)
            action->setText(state.m_strText);
    }
}

void CCommandRouter::SetIdleInterval(int ms)
{
    // An interval of 0 would fire on every turn of the event loop, so 0 and below become 1 ms.
    m_idleTimer.setInterval(qBound(1, ms, kMaxIdleInterval));
}

int CCommandRouter::GetIdleInterval() const
{
    return m_idleTimer.interval();
}

void CCommandRouter::ScheduleUpdate()
{
    if (m_bUpdateScheduled)
        return;
    // Requests made before the event loop comes round share one pass: ten commands in a row cause
    // a single scheduled refresh.
    m_bUpdateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so a request made by a handler during it queues another.
        m_bUpdateScheduled = false;
        RunIdleUpdate();
    });
}

void CCommandRouter::RunIdleUpdate()
{
    // Several elements may carry one id: its handler runs once per pass.
    QHash<uint, CCmdUI> states;
    // A copy, because a handler may add or remove targets during the pass.
    const QList<QPointer<QWidget>> targets = m_targets;
    for (const QPointer<QWidget>& target : targets) {
        if (!target)
            continue;
        const QList<CRibbonElement*> found = target->findChildren<CRibbonElement*>();
        QList<QPointer<CRibbonElement>> elements(found.begin(), found.end());
        for (const QPointer<CRibbonElement>& element : elements) {
            // A handler may take elements off their bar during the pass.
            if (!element || element->IsRemoved() || element->GetID() == 0)
                continue;
            const uint id = element->GetID();
            auto it = states.find(id);
            if (it == states.end())
                it = states.insert(id, QueryState(id));
            // The update handler that has just run may have removed or deleted this very element.
            if (element && !element->IsRemoved())
                element->ApplyCmdUI(*it);
        }
    }
    m_targets.removeIf([](const QPointer<QWidget>& target) { return !target; });
}
