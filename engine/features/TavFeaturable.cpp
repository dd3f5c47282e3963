/*
 * Gives a dialog-driven edit its property set, its reset and its access to on-canvas handles. A
 * factory makes the object, then initWithImage stores the image, creates the set and calls the
 * virtual buildProperties, through which a kind adds its own entries. The image is held weakly, so
 * a feature doesn't keep its document alive.
 */
#include "engine/features/TavFeaturable.h"

#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavException.h"

namespace {
[[maybe_unused]] const bool tavFeaturableRegistered =
    TavImageFeature::registerFeatureClass(TavFeaturable::kClassName, [](const std::shared_ptr<TavImage3>& image) {
        return TavFeaturable::createWithImage(image);
    });
}  // namespace

std::shared_ptr<TavFeaturable> TavFeaturable::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavFeaturable> feature(new TavFeaturable);
    feature->initWithImage(image);
    return feature;
}

QString TavFeaturable::controllerName() const
{
    throw TavUnimplemented(QStringLiteral("controllerName: in %1").arg(featureClassName()).toStdString());
}

void TavFeaturable::initWithImage(const std::shared_ptr<TavImage3>& image)
{
    m_image = image;
    m_properties = TavProperties::properties();
    // shared_from_this works only once a shared pointer owns the feature, which is why this setup
    // is not in the constructor. The delegate is weak because the feature owns the set; a strong
    // one would keep both alive for good.
    m_properties->setDelegate(std::weak_ptr<TavPropertiesDelegate>(shared_from_this()));
    if (image) m_properties->setImage(image);
    // Comes last: the base properties() answers m_properties, so the set must exist before
    // anything is added to it.
    buildProperties();
}

void TavFeaturable::buildProperties()
{
    const auto unit = properties()->addRangedPropertyWithKey(kIosKeyboardUnitKey, QStringLiteral("ios Keyboard Unit"), 0, 7, 0, 1);
    unit->setDataObj(TavPresetManager::sharedInstance().unitsContainer());
    unit->setSave(false);
}

void TavFeaturable::reset() { properties()->resetAllToDefaultWithQuiet(false); }

std::shared_ptr<TavPresetTool> TavFeaturable::tool() const
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? tools->activeTool() : nullptr;
}

std::shared_ptr<TavImageHelper> TavFeaturable::addMovableDotHelper()
{
    const auto host = tool();
    // The feature is handed over as a weak delegate, so a helper does not keep it alive.
    return host ? host->addMovableDotHelperWithDelegate(std::weak_ptr<TavImageHelperDelegate>(shared_from_this())) : nullptr;
}

std::shared_ptr<TavImageHelper> TavFeaturable::addMovablePivotHelper()
{
    const auto host = tool();
    return host ? host->addMovablePivotHelperWithDelegate(std::weak_ptr<TavImageHelperDelegate>(shared_from_this())) : nullptr;
}

void TavFeaturable::addImageSizeProperties()
{
    // Without an image the starting values come from a default TavSize.
    const TavSize size = image() ? image()->size() : TavSize();
    const float maxSide = float(TavStorageManager::sharedInstance().maxImageSize());
    constexpr qint64 kLengthUnitType = 2;
    for (const auto& [key, title, value] : {std::tuple{QStringLiteral("width"), QStringLiteral("Width"), size.width},
                                            std::tuple{QStringLiteral("height"), QStringLiteral("Height"), size.height}}) {
        const auto side = properties()->addRangedPropertyWithKey(key, title, 1, maxSide, float(value), 1);
        side->setIncrementStep(1);
        side->setSliderHidden(true);
        // Width and height each get a unit processor of their own.
        side->setUnitProcessor(TavUnitProcessor::createWithType(kLengthUnitType));
        side->setDefaultUnit(TavUnitPixels);
        side->setDisplayUnit(TavUnitPixels);
    }
    properties()->addRangedPropertyWithKey(QStringLiteral("units"), QStringLiteral("Units"), 0, 4, 0, 1)
        ->setDataObj(TavPresetManager::sharedInstance().unitsContainer());
}
