/*
 * Edits the grid settings directly in the document's property set while undo registration is
 * paused. Creation pauses undo and then opens the modal edit; process and cancel close both, in
 * opposite orders.
 */
#include "engine/features/TavGridFeature.h"

#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

namespace {
[[maybe_unused]] const bool gridFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavGridFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavGridFeature::createWithImage(image); });
}  // namespace

std::shared_ptr<TavGridFeature> TavGridFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGridFeature> feature(new TavGridFeature);
    feature->initWithImage(image);
    feature->pauseUndoRegistration();
    feature->properties()->prepareModalEditing();
    return feature;
}

QString TavGridFeature::featureName() const { return TavLocalization::tr("MenuSettings", "Grid Settings"); }

void TavGridFeature::process()
{
    // Registration must be on again before the edit is applied, or the titled step would not be
    // recorded.
    resumeUndoRegistration();
    properties()->applyModalEditingWithUndoTitle(featureName());
}

void TavGridFeature::cancel()
{
    // The old values go back while registration is still off, so that restoring them leaves no
    // undo step.
    properties()->cancelModalEditing();
    resumeUndoRegistration();
}

void TavGridFeature::reset()
{
    const auto document = image();
    // The base reset is not used here, because properties() is the document's whole set and its
    // other settings would be reset too.
    if (!document) return;
    auto& helpers = document->helpers();
    auto& settings = *document->properties();
    const auto copyOf = [](const std::shared_ptr<TavPropertyObject>& color) { return color ? color->copyObject() : nullptr; };
    settings.setObjectWithName(copyOf(helpers.defaultGridColor1()), QStringLiteral("gridColor1"));
    settings.setObjectWithName(copyOf(helpers.defaultGridColor2()), QStringLiteral("gridColor2"));
    settings.resetValueToDefaultForKeyQuite(QStringLiteral("gridSpacing"), false);
    settings.resetValueToDefaultForKeyQuite(QStringLiteral("gridSubdivisions"), false);
}
