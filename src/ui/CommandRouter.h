#pragma once
// Command routing of the bars: every command id has an execute handler and optionally an update
// handler that decides whether its elements are enabled and checked. Handlers are kept in one
// table, tried in the order they were added, so an entry added before a range wins over it.
//
// The routing follows the habits of the framework the program was designed on:
// - an id with no execute handler is ignored;
// - an element whose update handler leaves "enabled" alone is enabled exactly when its id has
//   an execute handler;
// - a command whose update handler disables it is not run, even when it arrives anyway;
// - update handlers run when the program is idle (a pass at least every idle interval and one
//   right after each command) and for the items of a menu just before it opens.

#include "ui/CmdUI.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

class CCommandRouter : public QObject {
    Q_OBJECT
public:
    using CommandHandler = std::function<void()>;
    using RangeHandler = std::function<void(uint id)>;
    using UpdateHandler = std::function<void(CCmdUI* pCmdUI)>;

    static constexpr int kDefaultIdleInterval = 200;  // ms
    static constexpr int kMaxIdleInterval = 250;

    explicit CCommandRouter(QObject* parent = nullptr);
    ~CCommandRouter() override;

    void AddCommand(uint id, CommandHandler handler);
    void AddCommandRange(uint first, uint last, RangeHandler handler);
    void AddUpdate(uint id, UpdateHandler handler);
    void AddUpdateRange(uint first, uint last, UpdateHandler handler);
    void RemoveAllHandlers();

    bool HasCommandHandler(uint id) const;
    bool HasUpdateHandler(uint id) const;

    // Runs the update handler of the id (when there is one) and the default rule; the result is
    // what the id's elements show.
    CCmdUI QueryState(uint id);

    // Runs the execute handler unless the update handler disables the command. Returns true
    // when a handler ran.
    bool SendCommand(uint id);

    // Every element below root takes its clicks to this router and its state from the idle
    // passes. Bars register themselves through SetCommandRouter.
    void AddTarget(QWidget* root);
    void RemoveTarget(QWidget* root);
    // Moves a bar from one router to another (either may be null).
    static void Retarget(QWidget* root, CCommandRouter* from, CCommandRouter* to);
    // The router a widget belongs to: the nearest target (or attached menu) among it and its
    // parents; null when none.
    static CCommandRouter* ForWidget(const QWidget* widget);

    // Menu items carry their command id; a menu wired here has its items' states set just
    // before it opens and its clicks sent as commands, to the router ForWidget finds for it.
    static void SetActionID(QAction* action, uint id);
    static uint GetActionID(const QAction* action);
    static void RouteMenu(QMenu* menu);
    // A menu with no parent bar (a context menu): routed to this router.
    void AttachMenu(QMenu* menu);
    void UpdateMenu(QMenu* menu);

    // Kept between 1 ms and kMaxIdleInterval.
    void SetIdleInterval(int ms);
    int GetIdleInterval() const;
    // One update pass over every element of every target, now.
    void RunIdleUpdate();

signals:
    // After a handler of the id ran.
    void commandExecuted(uint id);

private:
    struct Entry {
        uint first;
        uint last;
        RangeHandler execute;
        UpdateHandler update;
    };
    CCmdUI QueryState(uint id, bool bForCommand);
    const Entry* FindCommand(uint id) const;
    const Entry* FindUpdate(uint id) const;
    void ScheduleUpdate();

    std::vector<Entry> m_commands;
    std::vector<Entry> m_updates;
    QList<QPointer<QWidget>> m_targets;
    QTimer m_idleTimer;
    bool m_bUpdateScheduled = false;
};
