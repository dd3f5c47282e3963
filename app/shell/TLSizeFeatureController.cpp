/*
 * Builds a width, a height and a size row and ties them to a property set that editedProperties()
 * looks up afresh on each call. Reading and writing the unit and matching a property by key go
 * through that lookup, and without a set they give zero, do nothing or answer false. After
 * startObservingProperties() has run, value changes inside the set reach the subclass through
 * propertyValueChanged(), until the destructor removes the observer.
 */
#include "app/shell/TLSizeFeatureController.h"

#include "engine/features/TavFeaturable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLSizeInPiexelsBox.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldWideBox.h"

TLSizeFeatureController::TLSizeFeatureController(QWidget* parent) : TLFeatureController(parent)
{
    m_widthBox = addRow<TLTextFieldWideBox>(kWidthKey, menuText("Width:"));
    m_heightBox = addRow<TLTextFieldWideBox>(kHeightKey, menuText("Height:"));
    m_sizeInPixelsBox = addRow<TLSizeInPiexelsBox>(QString(), menuText("Size:"));
}

// The observer's callback holds a bare this, so it must be gone before the object is.
TLSizeFeatureController::~TLSizeFeatureController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

std::shared_ptr<TavProperties> TLSizeFeatureController::editedProperties() const
{
    // A featurable of another type, or none, casts to null and so gives no set.
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(featurable());
    return feature ? feature->properties() : nullptr;
}

void TLSizeFeatureController::startObservingProperties()
{
    auto& center = *TavNotificationCenter::defaultCenter();
    // Dropping the earlier registration under the same token keeps a repeated call from delivering
    // each change twice.
    center.removeObserver(TavObjectRef(m_observerToken));
    center.addObserverSelectorNameObject(
        TavObjectRef(m_observerToken),
        [this](const TavNotification& notification) {
            const auto property = notification.object<TavProperty>();
            const auto properties = editedProperties();
            // The registration names no sender, so changes from other sets arrive here too and are
            // filtered out by membership.
            if (property && properties && properties->containsProperty(property)) propertyValueChanged(property);
        },
        TavPropertyValueChangedNotification);
}

bool TLSizeFeatureController::is(const std::shared_ptr<TavProperty>& property, const QString& key) const
{
    const auto properties = editedProperties();
    // Compares identity, not value: another property holding an equal number does not match.
    return properties && property == properties->propertyForKey(key);
}

qint64 TLSizeFeatureController::unitValue() const
{
    const auto properties = editedProperties();
    return properties ? qint64(properties->floatForKey(kUnitsKey)) : 0;
}

void TLSizeFeatureController::setUnits(qint64 unit)
{
    if (const auto properties = editedProperties()) properties->setFloatForKey(float(unit), kUnitsKey);
}

void TLSizeFeatureController::changeUnitOfFields(qint64 unit)
{
    m_widthBox->textField()->changeUnit(unit);
    m_heightBox->textField()->changeUnit(unit);
}
