// The binding walks of a property set: controls laid out with names are pointed at the set's
// properties, object slots and actions.

#include "engine/properties/TLControlProtocol.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesAction.h"

#include <QObject>

#include <array>
#include <functional>

namespace {

// Depth first in child order; a view that bind() handles is not descended into.
void walkViews(const QList<QObject*>& views, const std::function<bool(QObject*)>& bind)
{
    for (QObject* view : views) {
        // A null entry is skipped, and its siblings are still walked.
        if (!view || bind(view)) continue;
        // The child list is read by reference from the view, so a bind callback must not add or
        // remove siblings of the view it is handling.
        const QObjectList& subviews = view->children();
        if (!subviews.isEmpty()) walkViews(subviews, bind);
    }
}

// Returned by value, so the top-level walk runs over its own copy of the list; a null view gives
// an empty list and the walk does nothing.
QList<QObject*> subviewsOf(const QObject* view) { return view ? view->children() : QList<QObject*>{}; }

} // namespace

void TavProperties::configureView(const QObject* view) { configureWithViews(subviewsOf(view)); }

void TavProperties::configureWithViews(const QList<QObject*>& views)
{
    // The answer depends on the view's type, not on whether a name matched: a control with an
    // unknown name still ends the descent, and controls nested inside it are not reached.
    walkViews(views, [this](QObject* view) {
        auto* control = dynamic_cast<TLControlProtocol*>(view);
        if (control) configureControl(*control);
        return control != nullptr;
    });
}

void TavProperties::configureControl(TLControlProtocol& control)
{
    const QString name = control.propertyName();
    // The two names are tested independently, so the second property can bind when the first name
    // is null or unknown.
    if (!name.isNull() && hasPropertyForKey(name)) control.configureFromProperty(propertyForKey(name));
    const QString name2 = control.property2Name();
    if (!name2.isNull() && hasPropertyForKey(name2)) control.configureFromProperty2(propertyForKey(name2));
}

void TavProperties::configureObjectView(const QObject* view) { configureObjectWithViews(subviewsOf(view)); }

void TavProperties::configureObjectWithViews(const QList<QObject*>& views)
{
    // Slots use the same control contract as properties, so both walks visit the same controls;
    // which one binds depends on whether the set knows the name as a property or as a slot.
    walkViews(views, [this](QObject* view) {
        auto* control = dynamic_cast<TLControlProtocol*>(view);
        if (control) configureObjectControl(*control);
        return control != nullptr;
    });
}

void TavProperties::configureObjectControl(TLControlProtocol& control)
{
    const QString name = control.propertyName();
    // shared_from_this needs the set to be owned by a shared_ptr already, so this cannot run on a
    // set that is still being constructed.
    if (!name.isNull() && hasObjectNamed(name)) control.configureFromProperty(TLObjectSlotBinding{name, shared_from_this()});
}

void TavProperties::configureActionView(const QObject* view) { configureActionWithViews(subviewsOf(view)); }

void TavProperties::configureActionWithViews(const QList<QObject*>& views)
{
    walkViews(views, [this](QObject* view) {
        // The single-action contract is tested first, so a view that implements both contracts is
        // bound as a single button.
        if (auto* button = dynamic_cast<TLActionProtocol*>(view)) {
            configureActionControl(*button);
            return true;
        }
        if (auto* segments = dynamic_cast<TLMultiActionProtocol*>(view)) {
            configureMultiActionControl(*segments);
            return true;
        }
        return false;
    });
}

void TavProperties::configureActionControl(TLActionProtocol& control)
{
    const QString name = control.actionName();
    // This test also protects the dereference of the action below, which has no null check of its
    // own.
    if (name.isNull() || !hasActionNamed(name)) return;
    const auto action = propActionForActionName(name);
    control.configureWithActionTarget(action, action->target());
}

void TavProperties::configureMultiActionControl(TLMultiActionProtocol& control)
{
    // A null first name skips the whole control, even if later positions have names. After that
    // the positions are independent: with names 1 and 3 known and 2 null, positions 1 and 3 are
    // bound.
    if (control.action1Name().isNull()) return;
    using Name = QString (TLMultiActionProtocol::*)() const;
    using Configure = void (TLMultiActionProtocol::*)(const std::shared_ptr<TavPropertiesAction>&, const TavObjectRef&);
    static constexpr std::array<std::pair<Name, Configure>, 5> kPositions{{
        {&TLMultiActionProtocol::action1Name, &TLMultiActionProtocol::configureWithAction1Target1},
        {&TLMultiActionProtocol::action2Name, &TLMultiActionProtocol::configureWithAction2Target2},
        {&TLMultiActionProtocol::action3Name, &TLMultiActionProtocol::configureWithAction3Target3},
        {&TLMultiActionProtocol::action4Name, &TLMultiActionProtocol::configureWithAction4Target4},
        {&TLMultiActionProtocol::action5Name, &TLMultiActionProtocol::configureWithAction5Target5},
    }};
    for (const auto& [nameOf, configure] : kPositions) {
        const QString name = (control.*nameOf)();
        if (name.isNull() || !hasActionNamed(name)) continue;
        const auto action = propActionForActionName(name);
        (control.*configure)(action, action->target());
    }
}

void TavProperties::unconfigureObjectWithViews(const QList<QObject*>& views)
{
    // No name is checked, so every control the walk reaches is unconfigured, whichever set or
    // property it was bound to.
    walkViews(views, [](QObject* view) {
        auto* control = dynamic_cast<TLControlProtocol*>(view);
        if (control) control->unconfigure();
        return control != nullptr;
    });
}
