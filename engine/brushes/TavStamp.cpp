/*
 * Turns tip kinds into names and classes, mirrors tip properties into plain floats, and makes the
 * tip and preview renderings on first request. A property change updates the cached value and then
 * goes through invalidate, which drops the renderings without making new ones. The next storage
 * call finds no rendering, runs the kind's renderWithPreview, and finishes the result with a
 * border. That override must hand its result to setStorage or setPreviewStorage, because the
 * getters use the member right after the call.
 */
#include "engine/brushes/TavStamp.h"

#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/brushes/TavStampCpuLevels.h"
#include "engine/brushes/TavBrushPropertyKinds.h"
#include "engine/brushes/TavTipKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "platform/TavException.h"
#include "platform/TavMainThread.h"
#include "util/TavImageAdditions.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace TavTipKeys;

const QString kAngle = QStringLiteral("angle");
}  // namespace

// --- Kinds ------------------------------------------------------------------------------------

const TavPresetItemClass* TavStamp::classFromType(qint64 type)
{
    switch (type) {
    case Circle:
        return &TavCircleStamp::presetItemClass();
    case Square:
        return &TavSquareStamp::presetItemClass();
    case Image:
        return &TavImageStamp::presetItemClass();
    default:
        return nullptr;
    }
}

// Compares against nameFromType, so the two directions cannot disagree. "square" gives Square,
// while "Square" or an empty name gives None.
qint64 TavStamp::typeFromName(const QString& name)
{
    for (const qint64 type : {Circle, Square, Image})
        if (name == nameFromType(type)) return type;
    return None;
}

QString TavStamp::nameFromType(qint64 type)
{
    switch (type) {
    case Circle:
        return QStringLiteral("circle");
    case Square:
        return QStringLiteral("square");
    case Image:
        return QStringLiteral("image");
    default:
        return {};
    }
}

std::shared_ptr<TavStamp> TavStamp::stampWithDictionary(const QVariantMap& dictionary)
{
    // A missing "type" entry reads as an empty string, which maps to None and then to a null
    // class, so one test covers absent and unknown types.
    const TavPresetItemClass* kind = classFromType(typeFromName(dictionary.value(QStringLiteral("type")).toString()));
    if (!kind) return nullptr;
    return std::dynamic_pointer_cast<TavStamp>(kind->createWithDictionary(dictionary));
}

// --- Life cycle -------------------------------------------------------------------------------

TavStamp::~TavStamp() { TavStamp::cleanup(); }

void TavStamp::commonInit()
{
    // The cache is read from the properties, so the base's set-up has to run first.
    TavPresetItem::commonInit();
    updateCachedValues();
}

void TavStamp::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    updateCachedValues();
}

std::shared_ptr<TavPresetItem> TavStamp::copy() const
{
    std::shared_ptr<TavPresetItem> item = TavPresetItem::copy();
    // The cached values are copied on their own because setters such as setAngle change only the
    // cache, which can then differ from the property. The static_cast relies on the base copy
    // being a tip too. No rendering is handed over here.
    copyStampStateTo(static_cast<TavStamp&>(*item));
    return item;
}

void TavStamp::copyStampStateTo(TavStamp& copy) const
{
    copy.m_angle = m_angle;
    copy.m_hardness = m_hardness;
    copy.m_edgeSoftness = m_edgeSoftness;
    copy.m_squeeze = m_squeeze;
    copy.m_diameter = m_diameter;
    copy.m_magnificationMipmapScale = m_magnificationMipmapScale;
    copy.m_dontAddBorder = m_dontAddBorder;
}

void TavStamp::cleanup()
{
    // The two release calls below skip an absent storage, so the destructor can run this again
    // after an explicit cleanup.
    cleanupMipmapStorages();
    releaseStorage();
    releasePreviewStorage();
}

QString TavStamp::description() const
{
    return className();
}

bool TavStamp::isEqual(const TavPresetItem& other) const
{
    if (this == &other) return true;
    // Requires the exact same class, then compares properties only; cached values, size cap and
    // renderings play no part.
    if (typeid(other) != typeid(*this)) return false;
    return properties()->isEqual(*other.properties());
}

quint64 TavStamp::sizeInBytes() const
{
    // Counts the tip rendering alone and never triggers one, so the answer is 0 until storage has
    // been called or a storage set.
    return m_storage ? m_storage->sizeInBytes() : 0;
}

qint64 TavStamp::estimatedMemoryConsumption() const
{
    return TavPresetItem::estimatedMemoryConsumption() + qint64(sizeInBytes());
}

// --- Cached values and changes ----------------------------------------------------------------

void TavStamp::updateCachedValues()
{
    const auto& set = *properties();
    // A kind that lacks one of these properties keeps the value already cached, which starts at 0.
    if (set.hasPropertyForKey(kAngle)) m_angle = set.floatForKey(kAngle);
    if (set.hasPropertyForKey(kHardness)) m_hardness = set.floatForKey(kHardness);
    if (set.hasPropertyForKey(kEdgeSoftness)) m_edgeSoftness = set.floatForKey(kEdgeSoftness);
    if (set.hasPropertyForKey(kSqueeze)) m_squeeze = set.floatForKey(kSqueeze);
    updateCachedDiameter();
}

void TavStamp::updateCachedDiameter()
{
    m_diameter = clampedDiameter();
}

void TavStamp::propertyChanged(const QString& key)
{
    // A null key skips the cache and the renderings and is only passed on to the base class.
    if (!key.isNull()) {
        const auto& set = *properties();
        if (key == kAngle) m_angle = set.floatForKey(kAngle);
        else if (key == kHardness) m_hardness = set.floatForKey(kHardness);
        else if (key == kEdgeSoftness) m_edgeSoftness = set.floatForKey(kEdgeSoftness);
        else if (key == kSqueeze) m_squeeze = set.floatForKey(kSqueeze);
        // Runs for every named key, including the size key, which has no branch above: invalidate
        // refreshes the cached diameter for it.
        invalidate();
        // The preview is drawn at a fixed size, so only a change of shape drops it.
        if (key != sizePropertyName()) releasePreviewStorage();
    }
    TavPresetItem::propertyChanged(key);
}

void TavStamp::invalidate()
{
    // The preview is left alone here; a caller whose change affects it must release it as well, as
    // propertyChanged does.
    cleanupMipmapStorages();
    releaseStorage();
    updateCachedDiameter();
    invalidateThumbnails();
}

void TavStamp::setMaxSize(int maxSize)
{
    if (maxSize == m_maxSize) return;
    // Measured under the old cap, before the member changes. A 20-pixel tip whose cap goes from
    // 100 to 50 measures 20 both times and keeps its renderings; a cap of 10 makes it 10 and
    // invalidates. Kinds that answer 0 invalidate on each change of cap.
    const float clamped = clampedDiameter();
    m_maxSize = maxSize;
    // A cap the tip stays under leaves its renderings as they are: a brush preview caps every
    // tip, and re-rendering a small one twice per preview would cost more than painting it.
    if (clamped > 0 && clampedDiameter() == clamped) return;
    invalidate();
}

void TavStamp::setMagnificationMipmapScale(float scale)
{
    if (scale == m_magnificationMipmapScale) return;
    m_magnificationMipmapScale = scale;
    invalidate();
}

void TavStamp::setDontAddBorder(bool flag)
{
    if (flag == m_dontAddBorder) return;
    // storage applies the border when it renders, so an existing rendering still has the old one
    // and must be dropped.
    m_dontAddBorder = flag;
    invalidate();
}

// --- Size and measures ------------------------------------------------------------------------

float TavStamp::currentScale() const
{
    const auto property = properties()->propertyForKey(sizePropertyName());
    // A missing size property or a zero default gives 1, which also avoids dividing by zero.
    // Otherwise a value of 10 with a default of 40 gives 0.25, taken from the property and not
    // from the capped diameter.
    if (!property || property->defaultValue() == 0) return 1;
    return property->value() / property->defaultValue();
}

int TavStamp::infoSize()
{
    // The measures here and in the next two methods come from the finished rendering, border
    // included. They may therefore render first, and throw off the main thread if none exists.
    const auto s = storage();
    return std::max(s->width(), s->height());
}

float TavStamp::spacingSize()
{
    const auto s = storage();
    return float(std::max(s->width(), s->height()));
}

TavPoint TavStamp::scatterSize()
{
    const auto s = storage();
    return TavPoint(s->width(), s->height());
}

void TavStamp::updateSizePropertyMaximumValue(float maximum)
{
    const auto property = properties()->propertyForKey(sizePropertyName());
    if (!property) return;
    property->setMaximumValue(maximum);
    brushproperty::makeBrushSizeCurvature(*property);
    // Only a value above the new maximum is changed: with a maximum of 300, 500 becomes 300 and
    // 200 stays.
    if (property->value() > maximum) properties()->setFloatForKey(maximum, sizePropertyName());
}

// --- Renderings -------------------------------------------------------------------------------

void TavStamp::requireMainThreadToRender(const char* what)
{
    if (!TavMainThread::isMainThread())
        throw TavException("Tip rendering off the main thread", std::string(what) + " must be made before dab preparation fans out");
}

std::shared_ptr<TavStorage2> TavStamp::storage()
{
    if (!m_storage) {
        // Checked only when the rendering is absent, so a worker thread can still fetch one that
        // was made earlier.
        requireMainThreadToRender("The tip rendering");
        render();
        m_storage->markNotPlain();
        TavStampCpuLevels::addBorder(*m_storage, borderSize());
    }
    return m_storage;
}

void TavStamp::setStorage(std::shared_ptr<TavStorage2> storage)
{
    // Setting the storage already held must return here, since releaseStorage would clean up the
    // very pixels being kept.
    if (storage == m_storage) return;
    releaseStorage();
    m_storage = std::move(storage);
}

void TavStamp::releaseStorage()
{
    // The storage itself is cleaned up, not just this reference, so a pointer obtained earlier
    // from storage should not be used across an invalidate.
    if (m_storage) m_storage->cleanup();
    m_storage.reset();
}

std::shared_ptr<TavStorage2> TavStamp::previewStorage()
{
    if (!m_previewStorage) {
        requireMainThreadToRender("The tip preview");
        renderForPreview();
        m_previewStorage->markNotPlain();
        // Trimming comes before the border, because it would otherwise cut the new transparent
        // edge away again. This border is one pixel whatever m_dontAddBorder says. One-component
        // tips are then converted to light grey RGBA, while others keep their colours.
        m_previewStorage->trimWithMinAlpha(kPreviewTrimAlpha);
        m_previewStorage->addBorder(1);
        if (m_previewStorage->componentsPerPixel() == 1)
            m_previewStorage->convertMonoToRGBAWithColorUse8BitOnlyOpaque(TavColor(0.8, 0.8, 0.8, 1), true, false);
    }
    return m_previewStorage;
}

void TavStamp::setPreviewStorage(std::shared_ptr<TavStorage2> storage)
{
    if (storage == m_previewStorage) return;
    releasePreviewStorage();
    m_previewStorage = std::move(storage);
}

void TavStamp::releasePreviewStorage()
{
    if (m_previewStorage) m_previewStorage->cleanup();
    m_previewStorage.reset();
}

TavBitmapImage TavStamp::previewImage()
{
    return TavBitmapImage(TavStorageImages::getOSImageWithScreenScale(*previewStorage()), exif::screenScale());
}

void TavStamp::cleanupPeviewImage()
{
    releasePreviewStorage();
}

bool TavStamp::isMono()
{
    return storage()->componentsPerPixel() == 1;
}

void TavStamp::renderWithPreview(bool /*preview*/)
{
    // The method is pure virtual, so a concrete kind has to override it; this body runs only when
    // called explicitly by its qualified name. The same holds for sizePropertyName below.
    throw TavUnimplemented(QStringLiteral("renderWithPreview: in %1").arg(className()).toStdString());
}

QString TavStamp::sizePropertyName() const
{
    throw TavUnimplemented(QStringLiteral("sizePropertyName: in %1").arg(className()).toStdString());
}
