#pragma once
// A named action of a property set: a button bound by name calls it. The action carries the
// call itself, so nothing is looked up by name at run time. The target is held weakly: once it
// has gone, perform does nothing.

#include "platform/TavObjectRef.h"

#include <QString>

#include <functional>
#include <memory>

class TavPropertiesAction {
public:
    using Invocation = std::function<void(const std::shared_ptr<void>& target)>;

    // The action named actionName; performing it calls invocation with the live target.
    static std::shared_ptr<TavPropertiesAction> createWithActionNameAndTarget(const QString& actionName, const TavObjectRef& target,
                                                                              Invocation invocation);

    const QString& actionName() const { return m_actionName; }
    void setActionName(const QString& name) { m_actionName = name; }
    const TavObjectRef& target() const { return m_target; }
    void setTarget(const TavObjectRef& target) { m_target = target; }

    // Calls the action on the live target; false when the target has gone.
    bool perform() const;

private:
    TavPropertiesAction() = default;

    TavObjectRef m_target;
    QString m_actionName;
    Invocation m_invocation;
};
