/*
 * Turns a picture into a tip mask and resamples it to the size the brush asks for. The factories
 * and readDictionary both end with a fixed picture in m_imageItem, falling back to the built-in
 * one with a warning when the given picture is unusable. updateDefaultSizeProperty then ties the
 * size property to that picture, and must run after each change of picture that should move the
 * size default. renderWithPreview picks the target size and renderPicture does the drawing,
 * working on separate storages so that the picture can be drawn again at another size.
 */
#include "engine/brushes/TavImageStamp.h"

#include "engine/brushes/TavBrushPropertyKinds.h"
#include "engine/brushes/TavImageStampGeometry.h"
#include "engine/brushes/TavTipKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavImagePresetItem.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavImageStamp, false, &TavStamp::classFromType, &TavStamp::typeFromName)

namespace {

using namespace TavTipKeys;

const QString kSize = QStringLiteral("size");
const QString kFiltering = QStringLiteral("filtering");
const QString kImage = QStringLiteral("image");
const QString kStorageName = QStringLiteral("TavImageStamp Storage");
constexpr int kStrongFiltering = 3;
constexpr int kUnusablePicture = 1;
// Below this reduction "Strong" filtering goes through a ten times larger intermediate.
constexpr double kExtremeReduction = 0.02;

std::shared_ptr<TavStorage2> clearMask(TavSize size)
{
    return TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 1);
}
}  // namespace

std::shared_ptr<TavImageStamp> TavImageStamp::createDefault()
{
    return createWithFixedImageItem(defaultImageItem());
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithImageItem(const std::shared_ptr<TavImagePresetItem>& item)
{
    // Both tests must come before the conversion, which dereferences the item and its storage
    // unchecked.
    if (!item || !item->storage()) return createDefaultForUnusablePicture();
    return createWithFixedImageItem(fixedImageItemFromImageItem(item));
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithFixedImageItem(std::shared_ptr<TavImagePresetItem> item)
{
    if (!item || !item->storage()) return createDefaultForUnusablePicture();
    auto stamp = create<TavImageStamp>();
    // The flag is set on the caller's own item, not on a copy.
    item->setFixed(true);
    stamp->adoptImageItem(std::move(item));
    return stamp;
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithOSImage(const QImage& image)
{
    return createWithImageItem(TavImagePresetItem::imageWithOSImage(image));
}

std::shared_ptr<TavImageStamp> TavImageStamp::createDefaultForUnusablePicture()
{
    // createDefault comes back through createWithFixedImageItem, so this path relies on
    // defaultImageItem delivering an item with storage; otherwise the two would call each other
    // without end.
    auto stamp = createDefault();
    stamp->m_loadWarning = TavError(TavError::kDomain, kUnusablePicture, QStringLiteral("The picture cannot be used as a tip; the default picture stands in."));
    return stamp;
}

std::shared_ptr<TavImagePresetItem> TavImageStamp::fixedImageItemFromImageItem(const std::shared_ptr<TavImagePresetItem>& item)
{
    // The fixed flag is what prevents a second inversion: a picture that is already a mask comes
    // back as the same object, shared with the caller.
    if (item->fixed()) return item;
    auto fixed = TavImagePresetItem::createWithStorage(*item->storage());
    TavStorage2& mask = *fixed->storage();
    mask.setName(kFixedStorageName);
    mask.invert();
    if (mask.format() != 1) mask.convertToFormat(1);
    fixed->setNameQuiet(item->name());
    fixed->setFixed(true);
    return fixed;
}

std::shared_ptr<TavImagePresetItem> TavImageStamp::defaultImageItem()
{
    auto natural = TavImagePresetItem::imageWithOSImage(QImage(kDefaultPictureResource));
    // The artwork is part of the binary: its absence is a broken build, not bad input.
    if (!natural) throw std::logic_error("The default tip picture is missing");
    auto fixed = fixedImageItemFromImageItem(natural);
    fixed->setNameQuiet(kDefaultPictureName);
    return fixed;
}

void TavImageStamp::buildProperties()
{
    TavPresetItem::buildProperties();
    auto& set = *properties();
    // The 20 holds only while the tip has no picture; updateDefaultSizeProperty replaces the
    // default with the picture's larger side.
    auto size = set.addRangedPropertyWithKey(kSize, QStringLiteral("Size"), 1, float(kMaxRenderedSize), 20, 1);
    brushproperty::makePixels(*size);
    brushproperty::makeBrushSizeCurvature(*size);
    brushproperty::addSqueezeAndAngle(set);
    auto filtering = set.addRangedPropertyWithKey(kFiltering, QStringLiteral("Filtering"), 1, 3, 3, 1);
    filtering->setDataObj(TavPresetManager::sharedInstance().patternFilteringsContainer());
}

void TavImageStamp::readDictionary(const QVariantMap& dictionary)
{
    TavStamp::readDictionary(dictionary);
    const QVariant image = dictionary.value(kImage);
    std::shared_ptr<TavImagePresetItem> item;
    // A missing or differently typed entry leaves item null and so ends in the fallback below.
    if (image.typeId() == QMetaType::QVariantMap) item = createWithDictionary<TavImagePresetItem>(image.toMap());
    if (item && item->storage() && !item->loadWarning()) {
        // The saved picture is already in mask form, so it is marked fixed and not inverted again.
        item->setFixed(true);
        m_imageItem = std::move(item);
    } else {
        // A damaged or foreign file must not leave the tip without a picture to draw.
        TavError warning(TavError::kDomain, kUnusablePicture, QStringLiteral("The picture of the tip could not be read; the default picture stands in."));
        // The picture's own warning is kept as the cause beneath the tip's warning.
        if (item && item->loadWarning()) warning.underlying = std::make_shared<const TavError>(*item->loadWarning());
        m_loadWarning = warning;
        m_imageItem = defaultImageItem();
    }
    // The size that stands after the base has read the dictionary is kept; only the default
    // follows the picture.
    updateDefaultSizeProperty(false);
}

QVariantMap TavImageStamp::dictionaryValue()
{
    QVariantMap dictionary = TavStamp::dictionaryValue();
    // Without a picture the entry is left out, and reading such a dictionary gives the default
    // picture with a warning.
    if (m_imageItem) dictionary.insert(kImage, m_imageItem->dictionaryValue());
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavImageStamp::copy() const
{
    auto item = TavStamp::copy();
    // The cast relies on the base copy producing an object of this same class.
    auto& stamp = static_cast<TavImageStamp&>(*item);
    if (m_imageItem) {
        stamp.m_imageItem = std::static_pointer_cast<TavImagePresetItem>(m_imageItem->copy());
        // The copied tip keeps its size value while its default is set from the copied picture.
        stamp.updateDefaultSizeProperty(false);
    }
    return item;
}

void TavImageStamp::adoptImageItem(std::shared_ptr<TavImagePresetItem> item)
{
    m_imageItem = std::move(item);
    updateDefaultSizeProperty(true);
}

int TavImageStamp::pictureWidth() const
{
    return m_imageItem && m_imageItem->storage() ? m_imageItem->storage()->width() : 0;
}

int TavImageStamp::pictureHeight() const
{
    return m_imageItem && m_imageItem->storage() ? m_imageItem->storage()->height() : 0;
}

int TavImageStamp::maxWidthHeight() const
{
    return std::max(pictureWidth(), pictureHeight());
}

void TavImageStamp::updateDefaultSizeProperty(bool take)
{
    const auto size = properties()->propertyForKey(kSize);
    // The earlier blocking state is remembered and put back, so a caller that had already blocked
    // notifications stays blocked.
    const bool blocked = size->blockNotifications();
    size->setBlockNotifications(true);
    // The value is saved first because setting the default moves it too. With size 50 and a 300 by
    // 200 picture, both become 300, and without take the value returns to 50. The cast drops a
    // fraction: 50.6 comes back as 50.
    const int previous = int(size->value());
    size->setDefaultValue(float(maxWidthHeight()));
    if (!take) size->setValueQuiet(float(previous));
    size->setBlockNotifications(blocked);
    // The size changed without notifications, so the cached diameter is refreshed explicitly,
    // after the final value is in place.
    updateCachedDiameter();
}

float TavImageStamp::clampedSize() const
{
    const float rounded = std::round(properties()->floatForKey(kSize));
    // A maxSize of 0 means no cap. With a cap of 512, a size of 600.4 rounds to 600 and gives 512.
    return maxSize() > 0 ? std::min(rounded, float(maxSize())) : rounded;
}

float TavImageStamp::currentScale() const
{
    const int side = maxWidthHeight();
    // A 300 by 200 picture at size 150 gives 0.5; without a picture the scale is 1, which avoids
    // dividing by zero.
    return side > 0 ? clampedSize() / float(side) : 1;
}

int TavImageStamp::infoSize()
{
    // Truncated and not capped, unlike clampedSize: 12.7 shows as 12 here but is drawn at 13.
    return int(properties()->floatForKey(kSize));
}

float TavImageStamp::spacingSize()
{
    const auto s = storage();
    // Measured on the rendered mask, so a tip squeezed flat is spaced by its thin side.
    return float(std::min(s->width(), s->height()));
}

float TavImageStamp::maxPreviewSize() const
{
    // A 2000 by 500 picture previews at 1024, a 300 by 200 one at 300.
    return maxWidthHeight() > 0 ? float(std::min(maxWidthHeight(), kMaxPreviewPictureSide)) : kMaxPreviewSize;
}

float TavImageStamp::previewScale() const
{
    // The divisor stays above zero because the size range starts at 1.
    return maxPreviewSize() / std::round(properties()->floatForKey(kSize));
}

quint64 TavImageStamp::sizeInBytes() const
{
    return m_imageItem && m_imageItem->storage() ? m_imageItem->storage()->sizeInBytes() : 0;
}

QString TavImageStamp::description() const
{
    return QStringLiteral("%1: %2,%3").arg(className()).arg(double(pictureWidth()), 0, 'f', 6).arg(double(pictureHeight()), 0, 'f', 6);
}

void TavImageStamp::renderWithPreview(bool preview)
{
    const float target = preview ? maxPreviewSize() : clampedSize();
    auto storage = renderPicture(int(target));
    if (preview) setPreviewStorage(std::move(storage));
    else setStorage(std::move(storage));
}

std::shared_ptr<TavStorage2> TavImageStamp::renderPicture(int targetSize)
{
    // A tip made by class, without a picture, draws the default one.
    if (!m_imageItem || !m_imageItem->storage()) m_imageItem = defaultImageItem();
    // The fallback picture is stored in the tip but leaves the size property alone, so the tip is
    // still drawn at the size already set.
    TavStorage2& picture = *m_imageItem->storage();
    const auto& set = *properties();
    const int filtering = set.integerForKey(kFiltering);
    const auto g = TavImageStampGeometry::forPicture(picture.width(), picture.height(), targetSize, set.floatForKey(kSqueeze), !dontAddBorder());
    std::shared_ptr<TavStorage2> result;
    // A one-component picture already at the drawn size is taken over without resampling, whatever
    // the filtering.
    if (picture.format() == 1 && picture.width() == g.drawnWidth && picture.height() == g.drawnHeight) {
        result = TavStorage2::createWithStorage(picture);
    } else {
        std::shared_ptr<TavStorage2> source = picture.shared_from_this();
        std::shared_ptr<TavStorage2> bordered;
        if (g.hasMargin) {
            // The border is stretched over the margin, so the enlarged picture fades out.
            source = bordered = TavStorage2::createWithStorage(picture);
            bordered->addBorder(1);
        }
        result = clearMask(g.destinationSize());
        const TavSize drawn(g.drawnWidth, g.drawnHeight);
        // The stronger reduction of the two axes decides, so a heavy squeeze can trigger the
        // two-step path by itself.
        const double reduction = std::min(drawn.width / source->width(), drawn.height / source->height());
        // Without a margin, a 2000 pixel square drawn at 20 gives 0.01, below 0.02, so Strong
        // filtering shrinks it to 200 first and then to 20.
        if (reduction < kExtremeReduction && filtering == kStrongFiltering) {
            auto intermediate = clearMask(TavSize(std::ceil(10 * drawn.width), std::ceil(10 * drawn.height)));
            source->resizeToSizeDestAreaModeInterpolationFixHalf(intermediate->size(), *intermediate, false, true, g.fixHalf());
            intermediate->markNotPlain();
            intermediate->resizeToSizeDestAreaModeInterpolationFixHalf(drawn, *result, true, true, g.fixHalf());
            intermediate->cleanup();
        } else {
            // Filtering 1 passes false and false, 2 passes false and true, 3 passes true and true.
            source->resizeToSizeDestAreaModeInterpolationFixHalf(drawn, *result, filtering == kStrongFiltering, filtering >= 2, g.fixHalf());
        }
        result->markNotPlain();
        if (g.hasMargin) {
            const double inset = g.cropInset;
            // The crop takes the inset off both sides: an inset of 3 turns a 40 by 30 mask into 34
            // by 24.
            result->cropToRect(TavRect(inset, inset, result->width() - 2 * inset, result->height() - 2 * inset));
            // Only the temporary bordered storage is released; the item's own picture is needed
            // for the next rendering.
            bordered->cleanup();
        }
    }
    result->setName(kStorageName);
    result->markNotPlain();
    return result;
}
