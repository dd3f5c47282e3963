// The settings' property set: the rulers' measurement unit under "units" (unit numbers 0-4).
// The settings store lives below the property model, so the model hands it the builder when the
// engine starts. The canvas sets the default value from TLSettingRulerUnitKey and writes changes
// back; the preset layer attaches the units option list as the property's data object.

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"

namespace {

std::shared_ptr<TavProperties> buildSettingsProperties()
{
    auto properties = TavProperties::properties();
    auto units = TavProperty::property();
    units->setTitle(QStringLiteral("Units"));
    units->setMinimumValue(0);
    units->setMaximumValue(4);
    units->setConversionFactor(1);
    units->setDefaultValue(0);
    properties->addPropertyWithKey(units, QStringLiteral("units"));
    return properties;
}

const bool tLSettingsPropertiesRegistered = [] {
    TLSettings::setPropertiesBuilder(buildSettingsProperties);
    return true;
}();

}  // namespace
