/*
 * Turns a loaded picture into colour swatches and hands them to the colours library. setImage()
 * copies the picture into a storage, colorItems() quantises that storage, thins the result by
 * style and remembers the swatches, and process() adds the remembered list as a group. So
 * process() adds nothing until colorItems() has produced swatches. A new picture or a changed
 * value posts a refresh notification, which is the cue to call colorItems() again.
 */
#include "engine/features/TavPaletteFeature.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavColorCut.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>
#include <array>

namespace {
// The initialiser runs for its side effect: it registers the factory under the class name at
// program start. Nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool paletteFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavPaletteFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavPaletteFeature::createWithImage(image); });

constexpr int64_t kRGBA8Format = 5;
// Colours for "numberOfColors" 1 to 4.
constexpr std::array<int, 4> kColorCounts{5, 8, 16, 24};

// The spread between the strongest and weakest channel, not divided by brightness: (0.8, 0.5, 0.2)
// gives 0.6, while a pure but dark (0.2, 0, 0) gives 0.2 and ranks as muted.
double chroma(const TavColor& c) { return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}); }
// Weighted brightness with the Rec. 601 factors, so pure green (0.587) counts as far lighter than
// pure blue (0.114).
double luma(const TavColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }
double hue(const TavColor& c) { return TavRGBToHue(c.red(), c.green(), c.blue()); }

// Orders the palette so that the colours a style keeps come first.
void sortForStyle(QList<TavColor>& palette, int style)
{
    // Both comparisons are strict, as std::sort requires; with >= or <= equal colours would break
    // its ordering rule.
    const auto by = [&palette](auto measure, bool largestFirst) {
        std::sort(palette.begin(), palette.end(),
                  [&](const TavColor& a, const TavColor& b) { return largestFirst ? measure(a) > measure(b) : measure(a) < measure(b); });
    };
    switch (style) {
    case TavPaletteFeature::kSaturated: by(chroma, true); break;
    case TavPaletteFeature::kMuted: by(chroma, false); break;
    case TavPaletteFeature::kLight: by(luma, true); break;
    case TavPaletteFeature::kDark: by(luma, false); break;
    default: break;
    }
}
}  // namespace

std::shared_ptr<TavPaletteFeature> TavPaletteFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavPaletteFeature> feature(new TavPaletteFeature);
    feature->initWithImage(image);
    // The feature owns this observer, so the callback holds a weak pointer; a shared one would
    // form a cycle and keep the feature alive for good.
    feature->m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(feature), [weak = std::weak_ptr<TavPaletteFeature>(feature)](const TavNotification& n) {
            if (const auto live = weak.lock()) live->propertyValueChanged(n);
        });
    return feature;
}

std::shared_ptr<TavProperties> TavPaletteFeature::properties() const
{
    const auto document = image();
    return document ? document->properties() : TavFeaturable::properties();
}

void TavPaletteFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    auto& presets = TavPresetManager::sharedInstance();
    // The value is an index into kColorCounts, not a colour count: the default 2 means 8 colours.
    const auto count = properties()->addRangedPropertyWithKey(kNumberOfColorsKey, QStringLiteral("Number Of Colors"), 1, 4, 2, 1);
    count->setToolTipName(QStringLiteral("Number Of Colors"));
    count->setDataObj(presets.paletteCountsContainer());
    const auto style = properties()->addRangedPropertyWithKey(kStyleKey, QStringLiteral("Style"), kAll, kDark, kAll, 1);
    style->setToolTipName(QStringLiteral("Style"));
    style->setDataObj(presets.paletteStylesContainer());
}

void TavPaletteFeature::setImage(const QImage& picture)
{
    // Both are dropped before loading, so a null picture or a failed load leaves no picture, and a
    // cut of the old pixels can't be reused.
    m_colorCut.reset();
    m_storage.reset();
    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        auto storage = TavStorage2::createWithSizeColorFormat(TavSize(picture.width(), picture.height()), std::nullopt, kRGBA8Format);
        // A true result from the loader counts as failure; the storage is kept when it is false.
        if (!TavStorageImages::loadCGImage(*storage, picture)) m_storage = std::move(storage);
    }
    TavNotificationCenter::defaultCenter()->postNotificationName(TavFeatureRefreshRequestNotification);
}

// Number 3 gives 16 colours; with the style kLight it gives 32, of which colorItems() keeps 16. A
// number outside 1 to 4 gives 0 rather than reading past the table.
int TavPaletteFeature::requestedColorCount() const
{
    const int number = properties()->integerForKey(kNumberOfColorsKey);
    const int count = number >= 1 && number <= int(kColorCounts.size()) ? kColorCounts[size_t(number - 1)] : 0;
    return properties()->integerForKey(kStyleKey) == kAll ? count : count * 2;
}

TavPaletteFeature::Swatches TavPaletteFeature::colorItems()
{
    if (!m_storage) return {};
    const int style = properties()->integerForKey(kStyleKey);
    // The cut is made on first need and kept, so changing the count or style reuses it; setImage()
    // clears it.
    if (!m_colorCut) m_colorCut = TavColorCut::createWithStorage(*m_storage);
    QList<TavColor> palette = m_colorCut->generatePallete(requestedColorCount());
    if (style != kAll) {
        sortForStyle(palette, style);
        // Halves what the quantiser really returned, not what was asked for: 7 colours leave 3.
        // The style sort must come first, because the tail is what gets cut off.
        palette.resize(palette.size() / 2);
    }
    // This sort comes after the halving, since it destroys the style order.
    std::sort(palette.begin(), palette.end(), [](const TavColor& a, const TavColor& b) { return hue(a) > hue(b); });
    Swatches swatches;
    for (const TavColor& color : palette)
        if (auto item = std::dynamic_pointer_cast<TavPresetItem>(TavHelperColors::factory().colorWithRedGreenBlue(color.red(), color.green(), color.blue())))
            swatches.append(std::move(item));
    m_lastSwatches = swatches;
    return swatches;
}

void TavPaletteFeature::process()
{
    if (m_lastSwatches.isEmpty()) return;
    if (const auto colors = TavPresetManager::sharedInstance().colorsContainer()) (void)colors->addGroupWithItems(m_lastSwatches);
}

void TavPaletteFeature::reset()
{
    properties()->resetValueToDefaultForKeyQuite(kNumberOfColorsKey, false);
    properties()->resetValueToDefaultForKeyQuite(kStyleKey, false);
}

void TavPaletteFeature::cleanup()
{
    m_propertyObserver.reset();
    TavFeaturable::cleanup();
}

void TavPaletteFeature::propertyValueChanged(const TavNotification& notification)
{
    // Changes of properties outside this feature's property set are ignored.
    const auto property = notification.object<TavProperty>();
    if (property && properties()->containsProperty(property))
        TavNotificationCenter::defaultCenter()->postNotificationName(TavFeatureRefreshRequestNotification);
}
