/*
 * Ties a row of segments to a numeric property. Binding builds the segments from the current group
 * of the property's preset container, then selects the one whose tag equals the value. A press
 * writes the chosen tag back into the property set, and value notifications move the selection
 * when the property changes.
 */
#include "ui/controls/TLSegmentControl.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>

TLSegmentControl::TLSegmentControl(QWidget* parent, TLControlSize size) : TLSimpleSegmentControl(parent, size) {}

TLSegmentControl::~TLSegmentControl() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLSegmentControl::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // A different kind of binding or a null property leaves the earlier binding in force.
    if (!property || !*property) return;
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(this);
    center->removeObserverNameObject(self, TavPropertyValueChangedNotification, {});
    m_property = *property;
    const auto container = m_property->dataObj();
    if (const auto group = container ? container->currentGroup() : nullptr) {
        const auto& items = group->items();
        // Bounded by both limits, so items[i] stays in range: a maximum of 5 with 3 items gives 3
        // segments. Without a group the existing segments are kept.
        const int count = int(std::min<double>(m_property->maximumValue(), double(items.size())));
        setSegmentCount(count);
        for (int i = 0; i < count; ++i) {
            setLabelForSegment(items[i]->name(), i);
            setTagForSegment(items[i]->uniqId(), i);
        }
    }
    updateSegmentWidths();
    // Needs the tags set above, because the selection is found by tag and not by position.
    selectSegmentOfValue();
    setToolTip(TavModifierFlags::displayText(m_property->toolTipName()));
    center->addObserverSelectorNameObject(self, [this](const TavNotification& n) { propertyValueChanged(n); },
                                          TavPropertyValueChangedNotification);
    setAction([this] { segmentAction(); });
    setTrackingMode(TrackingMode::SelectOne);
}

void TLSegmentControl::selectSegmentOfValue()
{
    // The value is cut to an integer, so 2.7 looks for tag 2. A failed search leaves the old
    // selection alone, hence the explicit deselection.
    if (!selectSegmentWithTag(int(m_property->value()))) setSelectedSegment(-1);
}

void TLSegmentControl::segmentAction()
{
    const int segment = selectedSegment();
    if (!m_property || segment < 0) return;
    const auto set = m_property->properties();
    // A property that belongs to no set has nowhere to write the choice.
    if (!set) return;
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // The write sits between the start and end of a gesture; the checks above return before it
    // opens, so it is always closed.
    manager.controlGestureStartedOrContinued();
    set->setIntegerForKey(tagForSegment(segment), m_property->propertiesKey());
    manager.controlGestureEnded();
}

void TLSegmentControl::propertyValueChanged(const TavNotification& notification)
{
    // The registration names no sender, so changes of other properties arrive here too and must be
    // filtered out.
    if (m_property && notification.object<TavProperty>() == m_property) selectSegmentOfValue();
}
