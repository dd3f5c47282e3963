#include "engine/brushes/TavImageStamp.h"

#include "engine/brushes/TavBrushOptionLists.h"
#include "engine/brushes/TavBrushPropertyKinds.h"
#include "engine/brushes/TavImageStampGeometry.h"
#include "engine/brushes/TavStampPicture.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavImageStamp, false, &TavStamp::classFromType, &TavStamp::typeFromName)

namespace {
const QString kSize = QStringLiteral("size");
const QString kSqueeze = QStringLiteral("squeeze");
const QString kFiltering = QStringLiteral("filtering");
const QString kImage = QStringLiteral("image");
const QString kStorageName = QStringLiteral("TavImageStamp Storage");
constexpr int kStrongFiltering = 3;
// Below this reduction "Strong" filtering goes through a ten times larger intermediate.
constexpr double kExtremeReduction = 0.02;

std::shared_ptr<TavStorage2> clearMask(TavSize size)
{
    return TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 1);
}
}  // namespace

std::shared_ptr<TavImageStamp> TavImageStamp::createDefault()
{
    return createWithFixedImageItem(TavStampPicture::defaultPicture());
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithImageItem(TavStorage2& natural, const QString& name)
{
    return createWithFixedImageItem(TavStampPicture::createWithNaturalStorageName(natural, name));
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithFixedImageItem(std::shared_ptr<TavStampPicture> picture)
{
    auto stamp = create<TavImageStamp>();
    stamp->adoptPicture(std::move(picture));
    return stamp;
}

std::shared_ptr<TavImageStamp> TavImageStamp::createWithOSImage(const QImage& image)
{
    auto picture = TavStampPicture::createWithOSImageName(image, kDefaultName);
    if (auto* error = std::get_if<TavError>(&picture)) {
        auto stamp = createDefault();
        stamp->m_loadWarning = *error;
        return stamp;
    }
    return createWithFixedImageItem(std::get<std::shared_ptr<TavStampPicture>>(std::move(picture)));
}

void TavImageStamp::buildProperties()
{
    TavPresetItem::buildProperties();
    auto& set = *properties();
    auto size = set.addRangedPropertyWithKey(kSize, QStringLiteral("Size"), 1, float(kMaxRenderedSize), 20, 1);
    brushproperty::makePixels(*size);
    brushproperty::makeBrushSizeCurvature(*size);
    brushproperty::addSqueezeAndAngle(set);
    auto filtering = set.addRangedPropertyWithKey(kFiltering, QStringLiteral("Filtering"), 1, 3, 3, 1);
    filtering->setDataObj(TavBrushOptionLists::sharedInstance().patternFilteringsContainer());
}

void TavImageStamp::readDictionary(const QVariantMap& dictionary)
{
    TavStamp::readDictionary(dictionary);
    auto picture = TavStampPicture::createWithDictionary(dictionary.value(kImage).toMap());
    if (auto* error = std::get_if<TavError>(&picture)) {
        TavError warning(TavError::kDomain, error->code, QStringLiteral("The picture of the tip could not be read; the default picture stands in."));
        warning.underlying = std::make_shared<const TavError>(*error);
        m_loadWarning = warning;
        m_picture = TavStampPicture::defaultPicture();
    } else {
        m_picture = std::get<std::shared_ptr<TavStampPicture>>(std::move(picture));
    }
    updateDefaultSizeProperty(false);
}

QVariantMap TavImageStamp::dictionaryValue()
{
    QVariantMap dictionary = TavStamp::dictionaryValue();
    if (m_picture) dictionary.insert(kImage, m_picture->dictionaryValue());
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavImageStamp::copy() const
{
    auto item = TavStamp::copy();
    auto& stamp = static_cast<TavImageStamp&>(*item);
    if (m_picture) {
        stamp.m_picture = m_picture->copy();
        stamp.updateDefaultSizeProperty(false);
    }
    return item;
}

void TavImageStamp::setImageItem(std::shared_ptr<TavStampPicture> picture)
{
    adoptPicture(std::move(picture));
    cleanup();
    invalidateThumbnails();
}

void TavImageStamp::adoptPicture(std::shared_ptr<TavStampPicture> picture)
{
    m_picture = std::move(picture);
    updateDefaultSizeProperty(true);
}

int TavImageStamp::maxWidthHeight() const
{
    return m_picture ? std::max(m_picture->width(), m_picture->height()) : 0;
}

void TavImageStamp::updateDefaultSizeProperty(bool take)
{
    const auto size = properties()->propertyForKey(kSize);
    const bool blocked = size->blockNotifications();
    size->setBlockNotifications(true);
    const int previous = int(size->value());
    size->setDefaultValue(float(maxWidthHeight()));
    if (!take) size->setValueQuiet(float(previous));
    size->setBlockNotifications(blocked);
    updateCachedDiameter();
}

float TavImageStamp::clampedSize() const
{
    const float rounded = std::round(properties()->floatForKey(kSize));
    return maxSize() > 0 ? std::min(rounded, float(maxSize())) : rounded;
}

float TavImageStamp::currentScale() const
{
    const int side = maxWidthHeight();
    return side > 0 ? clampedSize() / float(side) : 1;
}

int TavImageStamp::infoSize()
{
    return int(properties()->floatForKey(kSize));
}

float TavImageStamp::spacingSize()
{
    const auto s = storage();
    return float(std::min(s->width(), s->height()));
}

float TavImageStamp::maxPreviewSize() const
{
    return m_picture ? float(std::min(maxWidthHeight(), kMaxPreviewPictureSide)) : kMaxPreviewSize;
}

float TavImageStamp::previewScale() const
{
    return maxPreviewSize() / std::round(properties()->floatForKey(kSize));
}

quint64 TavImageStamp::sizeInBytes() const
{
    return m_picture && m_picture->storage() ? m_picture->storage()->sizeInBytes() : 0;
}

QString TavImageStamp::description() const
{
    const int w = m_picture ? m_picture->width() : 0, h = m_picture ? m_picture->height() : 0;
    return QStringLiteral("%1: %2,%3").arg(className()).arg(double(w), 0, 'f', 6).arg(double(h), 0, 'f', 6);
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
    if (!m_picture || !m_picture->storage()) m_picture = TavStampPicture::defaultPicture();
    TavStorage2& picture = *m_picture->storage();
    const auto& set = *properties();
    const int filtering = set.integerForKey(kFiltering);
    const auto g = TavImageStampGeometry::forPicture(picture.width(), picture.height(), targetSize, set.floatForKey(kSqueeze), !dontAddBorder());
    std::shared_ptr<TavStorage2> result;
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
        const double reduction = std::min(drawn.width / source->width(), drawn.height / source->height());
        if (reduction < kExtremeReduction && filtering == kStrongFiltering) {
            auto intermediate = clearMask(TavSize(std::ceil(10 * drawn.width), std::ceil(10 * drawn.height)));
            source->resizeToSizeDestAreaModeInterpolationFixHalf(intermediate->size(), *intermediate, false, true, g.fixHalf());
            intermediate->markNotPlain();
            intermediate->resizeToSizeDestAreaModeInterpolationFixHalf(drawn, *result, true, true, g.fixHalf());
            intermediate->cleanup();
        } else {
            source->resizeToSizeDestAreaModeInterpolationFixHalf(drawn, *result, filtering == kStrongFiltering, filtering >= 2, g.fixHalf());
        }
        result->markNotPlain();
        if (g.hasMargin) {
            const double inset = g.cropInset;
            result->cropToRect(TavRect(inset, inset, result->width() - 2 * inset, result->height() - 2 * inset));
            bordered->cleanup();
        }
    }
    result->setName(kStorageName);
    result->markNotPlain();
    return result;
}
