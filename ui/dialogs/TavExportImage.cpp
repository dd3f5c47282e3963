#include "ui/dialogs/TavExportImage.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"

std::shared_ptr<TavExportImage> TavExportImage::create() { return std::shared_ptr<TavExportImage>(new TavExportImage); }

TavExportImage::TavExportImage() : m_properties(TavProperties::properties())
{
    const float quality = TLSettings::floatForKey(TLSettingExportCompressionQualityKey);
    const auto compression = m_properties->addRangedPropertyWithKey(kCompressionQualityKey, QStringLiteral("Jpeg Quality"), 0, 1, quality, 100);
    compression->setIncrementStep(0.01f);
    compression->setUnitProcessor(TavUnitProcessor::createWithType(0));
    compression->setDefaultUnit(TavUnitPercent);
    compression->setDisplayUnit(TavUnitPercent);
    m_properties->addRangedPropertyWithKey(kTiffQualityKey, QStringLiteral("Quality"), 0, 1, 1, 1)->setIncrementStep(1);
}

TavExportImage::~TavExportImage() { TLSettings::setFloatForKey(float(compressionQuality()), TLSettingExportCompressionQualityKey); }

double TavExportImage::compressionQuality() const { return m_properties->floatForKey(kCompressionQualityKey); }

bool TavExportImage::isTiffCompressed() const { return m_properties->boolForKey(kTiffQualityKey); }
