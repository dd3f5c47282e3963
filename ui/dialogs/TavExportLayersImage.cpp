/*
 * Fills one property set with the values the layer and animation export dialogs edit. The two
 * qualities are read from their settings once, in the constructor, so a model that already exists
 * does not follow a later change of those settings.
 */
#include "ui/dialogs/TavExportLayersImage.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "ui/dialogs/TavExportImage.h"

std::shared_ptr<TavExportLayersImage> TavExportLayersImage::create() { return std::shared_ptr<TavExportLayersImage>(new TavExportLayersImage); }

TavExportLayersImage::TavExportLayersImage() : m_properties(TavProperties::properties())
{
    export_options::addQualityProperty(*m_properties, kJPGQualityKey, QStringLiteral("Jpeg Quality"),
                                       TLSettings::floatForKey(TLSettingJPGExportCompressionQualityKey));
    export_options::addQualityProperty(*m_properties, kPDFQualityKey, QStringLiteral("PDF Quality"),
                                       TLSettings::floatForKey(TLSettingPDFExportCompressionQualityKey));
    // The title is spelt as the dialogs have always shown it.
    m_properties->addRangedPropertyWithKey(kFramesPerSecondKey, QStringLiteral("Fames Per Second"), 1, 60, kDefaultFramesPerSecond, 1)
        ->setIncrementStep(1);
    // A whole-number range of 0 to 1 acts as a switch, and it starts at 0, so web resolution is
    // off in a new model.
    m_properties->addRangedPropertyWithKey(kWebResolutionKey, QStringLiteral("Web Resolution"), 0, 1, 0, 1);
}
