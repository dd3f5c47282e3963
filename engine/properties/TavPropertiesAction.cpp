/*
 * Builds an action from a name, a target reference and a callable, and runs the callable only
 * while the target can still be locked.
 */
#include "engine/properties/TavPropertiesAction.h"

std::shared_ptr<TavPropertiesAction> TavPropertiesAction::createWithActionNameAndTarget(const QString& actionName,
                                                                                        const TavObjectRef& target,
                                                                                        Invocation invocation)
{
    std::shared_ptr<TavPropertiesAction> action(new TavPropertiesAction);
    action->m_actionName = actionName;
    action->m_target = target;
    action->m_invocation = std::move(invocation);
    return action;
}

bool TavPropertiesAction::perform() const
{
    // The local strong reference keeps the target alive until the invocation returns, even if the
    // call itself drops the last other owner.
    const std::shared_ptr<void> target = m_target.lock();
    if (!target || !m_invocation) return false;
    m_invocation(target);
    return true;
}
