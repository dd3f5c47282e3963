/*
 * Collects undo handlers in open groups and turns a finished top-level group into a step.
 * Registrations go to the innermost group in m_openGroups; when the last one closes,
 * closeTopLevelGroup picks the stack from the undoing and redoing flags. Replaying pops a step,
 * opens a group and runs the handlers, so that whatever they register becomes the opposite step by
 * the same path. A group opened by a lone registration is closed by a queued call that recognises
 * it by serial number. TavUndoGroupingScope ties one explicit group to a C++ scope.
 */
#include "platform/TavUndoManager.h"

#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"

#include <QMetaObject>
#include <QObject>

namespace {
// Restores a flag when an undo or redo ends, also by an exception.
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
}  // namespace

int TavUndoManager::undoStepsSetting()
{
    bool ok = false;
    // Zero is accepted and means no limit, while a negative number gives the default of 100 just
    // as an unreadable value does.
    const int steps = TLSettings::objectForKey(TLSettingUndoStepsKey).toInt(&ok);
    return ok && steps >= 0 ? steps : kDefaultUndoSteps;
}

std::shared_ptr<TavUndoManager> TavUndoManager::create()
{
    std::shared_ptr<TavUndoManager> manager(new TavUndoManager);
    manager->setLevelsOfUndo(undoStepsSetting());
    return manager;
}

TavUndoManager::TavUndoManager() : m_eventContext(std::make_unique<QObject>()) {}

TavUndoManager::~TavUndoManager() = default;

void TavUndoManager::registerUndoWithTargetHandler(const TavObjectRef& target, Handler handler)
{
    if (m_disableCount > 0 || !handler) return;
    if (m_openGroups.empty()) {
        if (!m_groupsByEvent)
            throw TavException("TavUndoManager", "registerUndoWithTargetHandler without an open group while grouping by event is off");
        beginUndoGrouping();
        Group& group = m_openGroups.front();
        group.automatic = true;
        scheduleEndOfEventGroup(group.serial);
    }
    m_openGroups.back().actions.push_back({target, std::move(handler)});
    // Registrations made during a redo must leave the remaining redo steps alone, or redoing one
    // step would discard all those after it.
    if (!m_isUndoing && !m_isRedoing) m_redoStack.clear();
}

void TavUndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    for (Group& g : m_openGroups) g.actions.clear();
}

void TavUndoManager::removeTopRedoStep()
{
    if (!m_redoStack.empty()) m_redoStack.pop_back();
}

void TavUndoManager::removeAllActionsWithTarget(const TavObjectRef& target)
{
    const auto strip = [&](Group& g) { std::erase_if(g.actions, [&](const Action& a) { return a.target == target; }); };
    for (auto* stack : {&m_undoStack, &m_redoStack}) {
        for (Group& g : *stack) strip(g);
        // A step left without actions would make an undo that changes nothing, so it goes; open
        // groups stay even when empty, to match their pending end.
        std::erase_if(*stack, [](const Group& g) { return g.actions.empty(); });
    }
    for (Group& g : m_openGroups) strip(g);
}

void TavUndoManager::beginUndoGrouping()
{
    Group group;
    group.serial = m_nextSerial++;
    m_openGroups.push_back(std::move(group));
}

void TavUndoManager::endUndoGrouping()
{
    if (m_openGroups.empty()) throw TavException("TavUndoManager", "endUndoGrouping without beginUndoGrouping");
    Group group = std::move(m_openGroups.back());
    m_openGroups.pop_back();
    if (m_openGroups.empty()) {
        closeTopLevelGroup(std::move(group));
    } else {
        // A nested group merges into its parent, in order.
        auto& parent = m_openGroups.back().actions;
        // With A in the parent and B, C in the nested group, the parent ends as A, B, C, which
        // perform later runs as C, B, A.
        for (Action& a : group.actions) parent.push_back(std::move(a));
    }
}

int TavUndoManager::groupingLevel() const
{
    return static_cast<int>(m_openGroups.size());
}

void TavUndoManager::closeTopLevelGroup(Group group)
{
    if (group.actions.empty()) return;
    group.automatic = false;
    // While undoing, the closed group is the inverse of the step and belongs on the redo stack.
    // During a redo it returns to the undo stack, without the notification that announces a new
    // step.
    if (m_isUndoing) {
        m_redoStack.push_back(std::move(group));
        trim(m_redoStack);
    } else {
        m_undoStack.push_back(std::move(group));
        trim(m_undoStack);
        if (!m_isRedoing) post(DidCloseUndoGroupNotification);
    }
}

void TavUndoManager::trim(std::deque<Group>& stack)
{
    // Dropping a step destroys its closures and so frees what they own.
    if (m_levelsOfUndo <= 0) return;
    while (static_cast<int>(stack.size()) > m_levelsOfUndo) stack.pop_front();
}

void TavUndoManager::disableUndoRegistration()
{
    ++m_disableCount;
}

void TavUndoManager::enableUndoRegistration()
{
    if (m_disableCount == 0) throw TavException("TavUndoManager", "enableUndoRegistration without disableUndoRegistration");
    --m_disableCount;
}

void TavUndoManager::setLevelsOfUndo(int levels)
{
    m_levelsOfUndo = levels < 0 ? 0 : levels;
    trim(m_undoStack);
    trim(m_redoStack);
}

bool TavUndoManager::canUndo() const
{
    if (!m_undoStack.empty()) return true;
    // An open group with actions counts because undo() closes it first. During a replay the open
    // group is collecting the opposite step and does not count.
    return !m_isUndoing && !m_isRedoing && !m_openGroups.empty() && !m_openGroups.front().actions.empty();
}

bool TavUndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

void TavUndoManager::undo()
{
    if (m_openGroups.size() > 1) throw TavException("TavUndoManager", "undo was called with too many nested undo groups");
    if (m_openGroups.size() == 1) endUndoGrouping();
    undoNestedGroup();
}

void TavUndoManager::undoNestedGroup()
{
    if (!m_openGroups.empty()) throw TavException("TavUndoManager", "undoNestedGroup while an undo group is open");
    replayTopStep(m_undoStack, m_isUndoing, WillUndoChangeNotification, DidUndoChangeNotification);
}

void TavUndoManager::redo()
{
    if (!m_openGroups.empty()) throw TavException("TavUndoManager", "redo while an undo group is open");
    replayTopStep(m_redoStack, m_isRedoing, WillRedoChangeNotification, DidRedoChangeNotification);
}

void TavUndoManager::replayTopStep(std::deque<Group>& stack, bool& replayingFlag, const QString& willNotification,
                                   const QString& didNotification)
{
    if (stack.empty()) return;
    post(willNotification);
    // Taken off the stack before its handlers run, so that they can change the stack without
    // touching the step being replayed. If one throws, the step is not put back.
    Group group = std::move(stack.back());
    stack.pop_back();
    {
        FlagGuard replaying(replayingFlag);
        m_performingName = group.actionName;
        // What the step registers while it runs becomes the opposite step, under the same name.
        beginUndoGrouping();
        m_openGroups.front().actionName = group.actionName;
        try {
            perform(group);
        } catch (...) {
            // Drops the half-recorded opposite step and any groups the handlers left open;
            // otherwise later registrations would join them. The replaying flag is still set
            // during the notification and is cleared by the guard as the exception leaves.
            m_openGroups.clear();
            post(DidFailChangeNotification);
            m_performingName.clear();
            throw;
        }
        while (!m_openGroups.empty()) endUndoGrouping();
        // Observers of the did notification still see the manager undoing (redoing) this step,
        // under its name: they restore what the step recorded.
        post(didNotification);
        m_performingName.clear();
    }
}

void TavUndoManager::perform(Group& group)
{
    for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) {
        // The locked pointer keeps the target alive for the whole call. An action registered with
        // a null target still runs and receives nullptr.
        const std::shared_ptr<void> target = it->target.isNull() ? nullptr : it->target.lock();
        if (!it->target.isNull() && !target) continue;  // the target has gone: nothing to call
        it->handler(target);
    }
}

void TavUndoManager::setActionName(const QString& actionName)
{
    // The top-level group rather than the innermost one, since nested groups merge into it and
    // only its name reaches the step.
    if (!m_openGroups.empty())
        m_openGroups.front().actionName = actionName;
    else if (!m_undoStack.empty())
        m_undoStack.back().actionName = actionName;
}

QString TavUndoManager::undoActionName() const
{
    if (m_isUndoing) return m_performingName;
    if (!m_isRedoing && !m_openGroups.empty() && !m_openGroups.front().actions.empty()) return m_openGroups.front().actionName;
    return m_undoStack.empty() ? QString() : m_undoStack.back().actionName;
}

QString TavUndoManager::redoActionName() const
{
    if (m_isRedoing) return m_performingName;
    return m_redoStack.empty() ? QString() : m_redoStack.back().actionName;
}

void TavUndoManager::scheduleEndOfEventGroup(quint64 serial)
{
    QMetaObject::invokeMethod(m_eventContext.get(), [this, serial] { endOfEventTurn(serial); }, Qt::QueuedConnection);
}

// For example, undo() may close group 7 and a registration open group 8 before the call for 7
// arrives: it finds 8 in front and returns, as 8 has a call of its own.
void TavUndoManager::endOfEventTurn(quint64 serial)
{
    // Only the automatic group this call was scheduled for, if it is still open.
    if (m_openGroups.empty() || m_openGroups.front().serial != serial || !m_openGroups.front().automatic) return;
    if (m_openGroups.size() > 1) {
        // An explicit group is still open inside it: close at the end of a later turn.
        scheduleEndOfEventGroup(serial);
        return;
    }
    endUndoGrouping();
}

void TavUndoManager::post(const QString& name)
{
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(name, weak_from_this().lock());
}

TavUndoGroupingScope::TavUndoGroupingScope(std::shared_ptr<TavUndoManager> undoManager, const char* from)
    : m_undoManager(std::move(undoManager)), m_from(from)
{
    m_undoManager->beginUndoGrouping();
    // If one group was open before, this is 2; a level below 2 in end() then means that the
    // grouping has already gone.
    m_levelInside = m_undoManager->groupingLevel();
}

TavUndoGroupingScope::~TavUndoGroupingScope()
{
    end();
}

void TavUndoGroupingScope::end()
{
    if (!m_open) return;
    // Cleared first, so the destructor does not end the grouping a second time after an explicit
    // end(), even one that threw.
    m_open = false;
    if (m_undoManager->groupingLevel() < m_levelInside) return;
    TavBreadcrumbs::leave(QStringLiteral("endUndoGrouping from: %1").arg(QLatin1String(m_from)));
    m_undoManager->endUndoGrouping();
}
