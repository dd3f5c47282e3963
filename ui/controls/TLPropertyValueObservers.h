#pragma once
// The two notifications every control bound to a numeric property follows: its value and its
// maximum. The control answers them with propertyValueChanged and propertyMaximumValueChanged.

#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"

namespace tlcontrols {

// A registration of the same target and name replaces the earlier one: binding a control again
// never doubles a delivery.
template <class Control>
void observePropertyValueAndMaximum(Control* control)
{
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(control);
    center->addObserverSelectorNameObject(self, [control](const TavNotification& n) { control->propertyValueChanged(n); },
                                          TavPropertyValueChangedNotification);
    center->addObserverSelectorNameObject(self, [control](const TavNotification& n) { control->propertyMaximumValueChanged(n); },
                                          TavPropertyMaximumValueChangedNotification);
}

}  // namespace tlcontrols
