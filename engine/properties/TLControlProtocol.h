#pragma once
// The contracts by which a control is bound by name to a property set: value and object
// controls (TLControlProtocol), buttons (TLActionProtocol) and segment controls with up to five
// actions (TLMultiActionProtocol). A control adopts a contract by deriving from it; the set's
// binding walks find the contracts with dynamic_cast. Members the platform left optional have
// defaults that do nothing and answer no name.

#include "platform/TavObjectRef.h"

#include <QString>

#include <memory>
#include <variant>

class TavProperties;
class TavProperty;
class TavPropertiesAction;

// An object-slot binding: the control reads and writes the slot through the set's objectNamed /
// setObjectWithName and finds its choices through presetContainerForObjectName.
struct TLObjectSlotBinding {
    QString objectName;
    std::shared_ptr<TavProperties> properties;
};

// What configureFromProperty hands a control: a property, or an object slot of a set.
using TLControlConfiguration = std::variant<std::shared_ptr<TavProperty>, TLObjectSlotBinding>;

class TLControlProtocol {
public:
    virtual ~TLControlProtocol() = default;

    virtual void configureFromProperty(const TLControlConfiguration& configuration) = 0;
    // The second property of a two-value control.
    virtual void configureFromProperty2(const std::shared_ptr<TavProperty>& property) { (void)property; }
    // The names the control stands for; a null string names nothing.
    virtual QString propertyName() const { return {}; }
    virtual QString property2Name() const { return {}; }
    // Detaches the control from what it was bound to.
    virtual void unconfigure() {}
};

// A bound button calls action->perform(); the target is the action's target at binding time.
class TLActionProtocol {
public:
    virtual ~TLActionProtocol() = default;

    virtual void configureWithActionTarget(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) = 0;
    virtual QString actionName() const = 0;
};

// Every position answers a name (null where it has no action), since the walk asks for all five.
class TLMultiActionProtocol {
public:
    virtual ~TLMultiActionProtocol() = default;

    virtual void configureWithAction1Target1(const std::shared_ptr<TavPropertiesAction>& action, const TavObjectRef& target) = 0;
    virtual QString action1Name() const = 0;
    virtual void configureWithAction2Target2(const std::shared_ptr<TavPropertiesAction>&, const TavObjectRef&) {}
    virtual QString action2Name() const { return {}; }
    virtual void configureWithAction3Target3(const std::shared_ptr<TavPropertiesAction>&, const TavObjectRef&) {}
    virtual QString action3Name() const { return {}; }
    virtual void configureWithAction4Target4(const std::shared_ptr<TavPropertiesAction>&, const TavObjectRef&) {}
    virtual QString action4Name() const { return {}; }
    virtual void configureWithAction5Target5(const std::shared_ptr<TavPropertiesAction>&, const TavObjectRef&) {}
    virtual QString action5Name() const { return {}; }
};
