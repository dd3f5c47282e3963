/*
 * Builds a column of captioned controls, binds them to a property set and keeps two of them
 * enabled or disabled by the value of a third. configureWithProperties sets the first state, and
 * property notifications keep it up to date afterwards. The observer lives from the constructor to
 * the destructor, whether or not properties have been given.
 */
#include "app/animation/TLAnimationOptionsViewController.h"

#include "app/animation/TLAnimationPopoverRows.h"
#include "engine/features/TavAnimationEditorOptions.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"

using Options = TavAnimationEditorOptions;

TLAnimationOptionsViewController::TLAnimationOptionsViewController(QWidget* parent) : QWidget(parent)
{
    using namespace animation_popover;
    const auto text = [](const char* source) { return TavLocalization::tr("Layers", source); };
    QVBoxLayout* rows = makeRows(*this);
    addRow<TLTextFieldStepperBox>(*rows, Options::kFramesPerSecondKey, text("Frames per Second:"));
    addRow<TLCheckBoxBox>(*rows, Options::kAutoreverseKey, text("Autoreverse:"));
    addRow<TLCheckBoxBox>(*rows, Options::kOnionSkinEnabledKey, text("Onion Skin:"));
    // These two boxes are kept, because updateOnionSkinSteppers switches them later.
    m_onionSkinOpacityStepperBox = addRow<TLTextFieldStepperBox>(*rows, Options::kOnionSkinOpacityKey, text("Onion Skin Opacity:"));
    m_onionSkinFramesStepperBox = addRow<TLTextFieldStepperBox>(*rows, Options::kNumberOfOnionSkinFramesKey, text("Onion Skin Frames:"));
    // No sender is named here, so propertyValueChanged has to sort out the changes that concern
    // this view.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken),
        [this](const TavNotification& notification) {
            if (const auto property = notification.object<TavProperty>()) propertyValueChanged(*property);
        },
        TavPropertyValueChangedNotification);
}

TLAnimationOptionsViewController::~TLAnimationOptionsViewController()
{
    // The handler captures this, so it must not outlive the view.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
}

void TLAnimationOptionsViewController::configureWithProperties(const std::shared_ptr<TavProperties>& properties)
{
    // Stored before the binding, so a change notified meanwhile already matches in
    // propertyValueChanged.
    m_properties = properties;
    if (!m_properties) return;
    m_properties->configureView(this);
    updateOnionSkinSteppers();
}

void TLAnimationOptionsViewController::propertyValueChanged(const TavProperty& property)
{
    // Another property set may use the same key, so the owner is compared as well.
    if (property.propertiesKey() == Options::kOnionSkinEnabledKey && property.properties() == m_properties) updateOnionSkinSteppers();
}

void TLAnimationOptionsViewController::updateOnionSkinSteppers()
{
    // Without properties the onion skin counts as off.
    const bool enabled = m_properties && m_properties->boolForKey(Options::kOnionSkinEnabledKey);
    m_onionSkinFramesStepperBox->setEnabled(enabled);
    m_onionSkinOpacityStepperBox->setEnabled(enabled);
}
