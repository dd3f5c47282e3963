// The pyramid of reduced tip renderings and the choice of a rendering for a dab's scale.

#include "engine/brushes/TavStamp.h"

#include "engine/brushes/TavStampCpuLevels.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <cmath>

namespace {
// Upper bound on the halving loop, which normally ends once both sides are at most 2.5. Sixteen
// halvings bring a side of 163840 down to exactly 2.5.
constexpr int kMaxHalvings = 16;
// Serves both as the temporary maximum of the size property and as the factor that limits the
// enlarged size in addMipmapStorages().
constexpr float kMagnifiedSize = 4000;

std::shared_ptr<TavStorage2> clearStorage(TavSize size, int64_t format, const char* name)
{
    auto storage = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), format);
    storage->setName(QString::asprintf("%s %.0f_%.0f", name, size.width, size.height));
    return storage;
}

// Softens a source too small to halve without flicker: a one-pixel blur into a clear copy.
std::shared_ptr<TavStorage2> blurredCopy(const std::shared_ptr<TavStorage2>& source)
{
    auto blurred = clearStorage(source->size(), source->format(), "srcStorageBlurred TMP");
    // The GPU blur runs when the CPU path does not apply to the source or reports failure, so one
    // of the two is tried in either case.
    if (!TavStampCpuLevels::applies(*source) || !TavStampCpuLevels::blurInto(*source, *blurred)) TavStamp::blurLevelOnGPU(source, blurred);
    blurred->markNotPlain();
    return blurred;
}

void halveInto(TavStorage2& source, TavStorage2& level)
{
    // Returns only when the CPU path both applies and succeeds; otherwise the storage's own resize
    // at scale 0.5 fills the level.
    if (TavStampCpuLevels::applies(source) && TavStampCpuLevels::halveInto(source, level)) return;
    source.resizeWithScaleDest(0.5f, level);
}

// Renders the tip enlarged by changing its size property for the duration, and puts the size
// property back whichever way the scope is left.
class MagnifiedSizeScope {
public:
    MagnifiedSizeScope(TavProperties& set, TavProperty& size)
        : m_set(set), m_size(size), m_value(size.value()), m_maximum(size.maximumValue()),
          m_blockedDelegate(set.blockDelegate()), m_blockedNotifications(set.blockNotifications())
    {
        // Runs after the initialisers have recorded whether delegate and notifications were
        // blocked. Disabling them earlier would make both read as blocked, and the destructor
        // would then leave them off.
        m_set.disableDelegateAndNotifications();
    }
    ~MagnifiedSizeScope()
    {
        m_size.setMaximumValueQuiet(m_maximum);
        m_size.setValueQuiet(m_value);
        // Only what was enabled on entry is enabled again, so a block set up by the caller
        // outlives this scope.
        if (!m_blockedDelegate) m_set.enableDelegate();
        if (!m_blockedNotifications) m_set.enableNotifications();
    }
    MagnifiedSizeScope(const MagnifiedSizeScope&) = delete;
    MagnifiedSizeScope& operator=(const MagnifiedSizeScope&) = delete;

    void setMagnifiedValue(float value)
    {
        // The maximum goes up before the value, so a size beyond the usual limit is not set
        // against the old one.
        m_size.setMaximumValueQuiet(kMagnifiedSize);
        m_size.setValueQuiet(value);
    }

private:
    TavProperties& m_set;
    TavProperty& m_size;
    float m_value;
    float m_maximum;
    bool m_blockedDelegate;
    bool m_blockedNotifications;
};
}  // namespace

const std::vector<std::shared_ptr<TavStorage2>>& TavStamp::mipmapStorages() const
{
    // A shared empty list lets the function return a reference even when no pyramid exists; asking
    // for the levels does not build them.
    static const std::vector<std::shared_ptr<TavStorage2>> none;
    return m_mipmapStorages ? *m_mipmapStorages : none;
}

void TavStamp::addMipmapStoragesIfNecessary()
{
    if (!m_mipmapStorages) addMipmapStorages();
}

void TavStamp::cleanupMipmapStorages()
{
    if (!m_mipmapStorages) return;
    // The levels are shared pointers, so one handed out earlier by storageWithScaleIsSmallest
    // still exists afterwards but has been cleaned up. Callers should not keep levels across a
    // rebuild.
    for (const auto& level : *m_mipmapStorages) level->cleanup();
    m_mipmapStorages.reset();
}

void TavStamp::addMipmapStorages()
{
    requireMainThreadToRender("The tip pyramid");
    cleanupMipmapStorages();
    // Built aside, so that a failure leaves no half pyramid behind.
    std::vector<std::shared_ptr<TavStorage2>> levels;
    // The normal rendering's size is read before any magnification. It is the base of the working
    // size and the limit above which reduced levels are dropped.
    const TavSize tipSize = storage()->size();
    const float magnification = magnificationMipmapScale();
    const auto sizeProperty = properties()->propertyForKey(sizePropertyName());
    if (magnification > 1 && sizeProperty) {
        {
            MagnifiedSizeScope scope(*properties(), *sizeProperty);
            const float b = sizeProperty->value();
            const int f = fixedStorageSizeForSize(int(b));
            // The enlarged size is the smaller of the requested one and the one that fits the
            // limit. With b = 1000, magnification 4 and f = 1024, 1000 / 1024 * 4000 gives 3906
            // against 4000, so o is 3906 and r is 3.906. With b = 50 and f = 64 the limit is 3125,
            // so the requested 200 wins and r is 4.
            const float o = std::min(float(int(b / float(f) * kMagnifiedSize)), magnification * b);
            scope.setMagnifiedValue(o);
            renderWithPreview(false);
            const float r = o / b;
            // A copy, because m_storage is released at the end of this block while the magnified
            // level has to stay in the pyramid.
            auto magnified = TavStorage2::createWithStorage(*m_storage);
            magnified->setName(QString::asprintf("stamp mag storage %.0f_%.0f", magnified->size().width, magnified->size().height));
            magnified->setMipmapScale(r);
            levels.push_back(magnified);
            // Halving starts from the enlarged rendering, so r = 4 gives levels at 2, 1, 0.5 and
            // so on below the magnified one.
            appendReducedLevels(levels, m_storage, TavSize(tipSize.width * r, tipSize.height * r), r, tipSize);
            releaseStorage();
        }
        // Called once the scope has closed, so that the tip is taken at its restored size and not
        // at the enlarged one.
        storage();
    } else {
        appendReducedLevels(levels, m_storage, tipSize, 1, tipSize);
    }
    m_mipmapStorages = std::move(levels);
}

double TavStamp::levelSide(double halvedSide)
{
    // Gives an odd side, which has a middle pixel, more than 1.5 and at most 3.5 pixels larger
    // than the halved side. For 32: (32 + 4.5) / 2 = 18.25, floored to 18, gives 35. For 2.5 the
    // result is 5.
    return 2 * std::floor((halvedSide + 4.5) / 2) - 1;
}

void TavStamp::blurLevelOnGPU(const std::shared_ptr<TavStorage2>& source, const std::shared_ptr<TavStorage2>& blurred)
{
    const auto blur = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("Tav1pxBlurOperation"));
    blur->setParameterForName(1, QStringLiteral("edgeMode"));
    blur->setParameterForName(1.0, QStringLiteral("strength"));
    blur->setParameterForName(blurred->width(), QStringLiteral("textureWidth"));
    blur->setParameterForName(blurred->height(), QStringLiteral("textureHeight"));
    // Input and output use the same rectangle, so the blur keeps the scale and covers the whole
    // storage.
    const TavRect whole(0, 0, blurred->width(), blurred->height());
    blur->setInputStorage1(source);
    blur->setOutputStorage(blurred);
    blur->setInputRect(whole);
    blur->setOutputRect(whole);
    blur->process();
}

void TavStamp::appendReducedLevels(std::vector<std::shared_ptr<TavStorage2>>& levels, std::shared_ptr<TavStorage2> source,
                                   TavSize workingSize, float scale, TavSize tipSize) const
{
    const int64_t format = source->format();
    // The exact sides are halved as doubles, apart from the rounded storage sides, so rounding
    // does not build up. A tip of 50 goes through 25, 12.5, 6.25, 3.125 and 1.5625, in storages
    // with sides 27, 15, 9, 5 and 5.
    double w = workingSize.width, h = workingSize.height;
    for (int i = 0; i < kMaxHalvings; ++i) {
        w /= 2;
        h /= 2;
        std::shared_ptr<TavStorage2> blurred;
        // The blurred copy replaces the source for this step only. The level it was made from
        // stays untouched in the list, and the copy is cleaned up after the halving.
        if (w < 3 || h < 3) source = blurred = blurredCopy(source);
        auto level = clearStorage(TavSize(levelSide(w), levelSide(h)), format, "stamp mipmap storage");
        halveInto(*source, *level);
        level->markNotPlain();
        if (blurred) blurred->cleanup();
        scale /= 2;
        level->setMipmapScale(scale);
        levels.push_back(level);
        if (w <= 2.5 && h <= 2.5) break;
        source = level;
    }
    // Borders wait for a second pass because each level was the source of the next one; a border
    // added earlier would have been halved into the smaller levels. The index moves on only when a
    // level is kept, since erasing shifts the next one into its place.
    for (size_t i = 0; i < levels.size();) {
        TavStorage2& level = *levels[i];
        bool drop = dropsTinyMipmapLevels() && level.width() < 3 && level.height() < 3;
        if (!drop) {
            TavStampCpuLevels::addBorder(level, borderSize());
            // A level that outgrew the tip itself brings nothing the tip rendering lacks.
            drop = level.width() > tipSize.width && level.height() > tipSize.height && level.mipmapScale() <= 1;
        }
        if (drop) {
            level.cleanup();
            levels.erase(levels.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

std::shared_ptr<TavStorage2> TavStamp::storageWithScaleIsSmallest(TavPoint scale, bool* isSmallest)
{
    const float firstScale = mipmapStorages().empty() ? 0 : mipmapStorages().front()->mipmapScale();
    // An unscaled dab takes the tip rendering without building a pyramid, unless the existing one
    // starts at scale 1 or above. This return leaves isSmallest as the caller set it.
    if (scale.x == 1 && scale.y == 1 && firstScale < 1) return storage();
    if (!m_mipmapStorages) addMipmapStorages();
    if (isSmallest) *isSmallest = true;
    const double s = std::min(scale.x, scale.y);
    const auto& levels = *m_mipmapStorages;
    // Searches from the smallest level up for the first one not below the wanted scale, so the dab
    // shrinks a level and does not enlarge it. With levels 0.5, 0.25 and 0.125, a scale of 0.3
    // takes 0.5 and clears isSmallest, while 0.1 takes 0.125 at once and leaves it true.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if ((*level)->mipmapScale() >= s) return *level;
        if (isSmallest) *isSmallest = false;
    }
    // Here every level is smaller than wanted. A magnified first level is the largest rendering
    // there is; otherwise the tip itself is larger, as for a scale of 0.7 when the levels start at
    // 0.5.
    if (!levels.empty() && levels.front()->mipmapScale() > 1) return levels.front();
    return storage();
}
