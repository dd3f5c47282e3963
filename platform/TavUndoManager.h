#pragma once
// The document undo manager:
//  - undo and redo stacks of groups; a group is one step, holding closures run in reverse order;
//  - explicit grouping (beginUndoGrouping / endUndoGrouping, nested groups merge into the
//    top-level one) and grouping by event: a registration outside any group opens a top-level
//    group that closes by itself at the end of the current event-loop turn (a queued call on the
//    Qt event loop; tests end the turn with QCoreApplication::processEvents());
//  - registrations made while undoing go to the redo stack, those made while redoing to the undo
//    stack; a registration outside undo and redo clears the redo stack;
//  - a counter that disables registration; a limit on the number of steps kept (levelsOfUndo,
//    0 = no limit), where dropped steps free whatever their closures own;
//  - action names on the current top-level group; a step keeps its name through undo and redo.
// Closures are registered with a target held weakly: when the target has gone the closure is
// skipped, so no closure ever calls into a destroyed object (removeAllActionsWithTarget drops
// them at once). Empty groups are discarded when they close. Main thread only.
//
// The step-description protocol (prepareToUndo, finalizeUndoWithTitleImageAuxData, the removing
// flag) sits on top of this class in engine/image/TavUndoManagerDetails.h.

#include "platform/TavObjectRef.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QObject;

class TavUndoManager : public std::enable_shared_from_this<TavUndoManager> {
public:
    using Handler = std::function<void(const std::shared_ptr<void>& target)>;

    // Notifications posted on the default centre with the manager as object, before and after a
    // step is undone or redone. The did notifications come while isUndoing (isRedoing) is still
    // true and the current action name is still that of the step.
    static inline const QString WillUndoChangeNotification = QStringLiteral("TavUndoManagerWillUndoChangeNotification");
    static inline const QString DidUndoChangeNotification = QStringLiteral("TavUndoManagerDidUndoChangeNotification");
    static inline const QString WillRedoChangeNotification = QStringLiteral("TavUndoManagerWillRedoChangeNotification");
    static inline const QString DidRedoChangeNotification = QStringLiteral("TavUndoManagerDidRedoChangeNotification");
    // Posted instead of the did notification when an undo or redo stopped at an exception, after
    // the groups it had open were dropped: what the step opened across its closures closes here.
    static inline const QString DidFailChangeNotification = QStringLiteral("TavUndoManagerDidFailChangeNotification");
    // Posted on the default centre, manager as object, when a top-level group holding actions
    // becomes a new undo step (not while undoing or redoing).
    static inline const QString DidCloseUndoGroupNotification = QStringLiteral("TavUndoManagerDidCloseUndoGroupNotification");

    // The number of steps a document keeps when the settings give none.
    static constexpr int kDefaultUndoSteps = 100;
    // The setting TLSettingUndoStepsKey, 100 when it is not set or not a number.
    static int undoStepsSetting();

    // A new manager: grouping by event on, registration enabled, levelsOfUndo from the setting.
    static std::shared_ptr<TavUndoManager> create();
    ~TavUndoManager();
    TavUndoManager(const TavUndoManager&) = delete;
    TavUndoManager& operator=(const TavUndoManager&) = delete;

    // Registration: the inverse of a change is a handler, so any call can be recorded without
    // looking methods up by name.
    // The handler receives the live target. Nothing happens while registration is disabled.
    void registerUndoWithTargetHandler(const TavObjectRef& target, Handler handler);
    // The same with a shared target; the handler is called with it as std::shared_ptr<T>.
    template<class T, class F>
    void registerUndoWithTargetHandler(const std::shared_ptr<T>& target, F&& handler)
    {
        registerUndoWithTargetHandler(TavObjectRef(target), Handler([h = std::forward<F>(handler)](const std::shared_ptr<void>& t) {
            h(std::static_pointer_cast<T>(t));
        }));
    }
    void removeAllActions();
    void removeAllActionsWithTarget(const TavObjectRef& target);
    // Forgets the step on top of the redo stack: a change taken back for good, which nothing may
    // bring back.
    void removeTopRedoStep();

    // Grouping.
    void beginUndoGrouping();
    void endUndoGrouping();          // throws TavException without an open group
    int groupingLevel() const;
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent) { m_groupsByEvent = groupsByEvent; }

    // Enabling (a counter).
    void disableUndoRegistration();
    void enableUndoRegistration();   // throws TavException when not disabled
    bool isUndoRegistrationEnabled() const { return m_disableCount == 0; }

    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_isUndoing; }
    bool isRedoing() const { return m_isRedoing; }

    // Closes a top-level group left open (level 1), then undoes the top step; throws
    // TavException when groups are nested deeper. Does nothing when there is nothing to undo.
    void undo();
    void redo();       // throws TavException while a group is open
    void undoNestedGroup();

    // The name of the current top-level group: the open one, else the step on top of the undo stack.
    void setActionName(const QString& actionName);
    // The name of the step on top of the undo stack (an open top-level group with actions counts
    // as the top step); while undoing, the name of the step being undone.
    QString undoActionName() const;
    // The name of the step on top of the redo stack; while redoing, that of the step being redone.
    QString redoActionName() const;

    // Steps on each stack (closed groups), for tests and menus.
    int undoStepCount() const { return static_cast<int>(m_undoStack.size()); }
    int redoStepCount() const { return static_cast<int>(m_redoStack.size()); }

private:
    TavUndoManager();

    struct Action {
        TavObjectRef target;
        Handler handler;
    };
    struct Group {
        QString actionName;
        std::vector<Action> actions;
        bool automatic = false;
        quint64 serial = 0;
    };

    void closeTopLevelGroup(Group group);
    void trim(std::deque<Group>& stack);
    void perform(Group& group);
    // Runs the top step of the stack with the flag set, between the two notifications.
    void replayTopStep(std::deque<Group>& stack, bool& replayingFlag, const QString& willNotification,
                       const QString& didNotification);
    void scheduleEndOfEventGroup(quint64 serial);
    void endOfEventTurn(quint64 serial);
    void post(const QString& name);

    std::deque<Group> m_undoStack;  // back = top
    std::deque<Group> m_redoStack;
    std::vector<Group> m_openGroups;  // [0] = top-level
    QString m_performingName;
    int m_disableCount = 0;
    int m_levelsOfUndo = 0;
    bool m_groupsByEvent = true;
    bool m_isUndoing = false;
    bool m_isRedoing = false;
    quint64 m_nextSerial = 1;
    std::unique_ptr<QObject> m_eventContext;  // receiver of the end-of-turn call; dropping it cancels the call
};

// One explicit undo grouping for a scope: begun on construction, ended when the scope is left, by a
// return or by an exception, or earlier by end(). A grouping the manager already dropped (a replay
// that stopped at an exception drops its groups) is not ended twice. The caller's name goes to the
// breadcrumbs when the grouping ends.
class TavUndoGroupingScope {
public:
    TavUndoGroupingScope(std::shared_ptr<TavUndoManager> undoManager, const char* from);
    ~TavUndoGroupingScope();
    TavUndoGroupingScope(const TavUndoGroupingScope&) = delete;
    TavUndoGroupingScope& operator=(const TavUndoGroupingScope&) = delete;

    void end();

private:
    std::shared_ptr<TavUndoManager> m_undoManager;
    const char* m_from;
    int m_levelInside;
    bool m_open = true;
};
