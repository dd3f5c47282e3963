/*
 * Builds the property set behind the document export options and ties its JPEG quality to a
 * setting: the constructor reads the setting into the property, and the destructor writes the
 * property's value back. The quality helper is a free function because the layer export model
 * builds its own qualities with it.
 */
#include "ui/dialogs/TavExportImage.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"

std::shared_ptr<TavProperty> export_options::addQualityProperty(TavProperties& properties, const QString& key, const QString& title, float value)
{
    const auto quality = properties.addRangedPropertyWithKey(key, title, 0, 1, value, 100);
    quality->setIncrementStep(0.01f);
    quality->setUnitProcessor(TavUnitProcessor::createWithType(0));
    quality->setDefaultUnit(TavUnitPercent);
    quality->setDisplayUnit(TavUnitPercent);
    return quality;
}

std::shared_ptr<TavExportImage> TavExportImage::create() { return std::shared_ptr<TavExportImage>(new TavExportImage); }

TavExportImage::TavExportImage() : m_properties(TavProperties::properties())
{
    export_options::addQualityProperty(*m_properties, kCompressionQualityKey, QStringLiteral("Jpeg Quality"),
                                       TLSettings::floatForKey(TLSettingExportCompressionQualityKey));
    // A range of 0 to 1 with a step of 1 leaves two values, which isTiffCompressed() reads as a
    // bool.
    m_properties->addRangedPropertyWithKey(kTiffQualityKey, QStringLiteral("Quality"), 0, 1, 1, 1)->setIncrementStep(1);
}

// The setting is written only here, so it keeps its old value as long as a shared owner still
// holds the model.
TavExportImage::~TavExportImage() { TLSettings::setFloatForKey(float(compressionQuality()), TLSettingExportCompressionQualityKey); }

double TavExportImage::compressionQuality() const { return m_properties->floatForKey(kCompressionQualityKey); }

bool TavExportImage::isTiffCompressed() const { return m_properties->boolForKey(kTiffQualityKey); }
