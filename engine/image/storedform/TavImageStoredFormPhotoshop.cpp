/*
 * Builds a new document from the dictionary a layered-file reader delivers. The canvas size is
 * checked first, and a bad one ends the import before a document exists. The header values then
 * yield one source pixel format, which the layer tree needs to interpret the channel data. The
 * tree is built between the two common set-up steps of the document, as in the reading of
 * "data.json", but guides start out empty and the recording state comes from the user's settings.
 */
#include "engine/image/storedform/TavImageStoredForm.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavPhotoshopFormats.h"
#include "platform/TLSettings.h"
#include "util/TavErrorAdditions.h"

namespace {

using namespace TavImage3Internals;

const QString kColorMode = QStringLiteral("colorMode");
const QString kContainsAlpha = QStringLiteral("containsAlpha");
const QString kNumberOfChannels = QStringLiteral("numberOfChannels");
const QString kResolution = QStringLiteral("resolution");
const QString kDepth = QStringLiteral("depth");
constexpr int kDefaultDepth = 8;

// A canvas side read from the reader's header: 0 when it is missing or outside 1 to the largest canvas.
int canvasSide(const QVariantMap& dictionary, const QString& key)
{
    bool ok = false;
    // The side is read as 64 bits and narrowed only after the range check, so a value too large
    // for int is refused instead of wrapping into range. A missing or unconvertible value leaves
    // `ok` false and gives 0.
    const qlonglong side = dictionary.value(key).toLongLong(&ok);
    return ok && side >= 1 && side <= TavImage3::kMaxImageSize ? int(side) : 0;
}
}  // namespace

int64_t TavImageStoredForm::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(unsigned colorModel, int channels, int depth, bool alpha)
{
    return TavPhotoshopFormats::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(colorModel, channels, depth, alpha);
}

std::shared_ptr<TavImage3> TavImageStoredForm::createWithPSDDictionaryError(const QVariantMap& dictionary, std::optional<TavError>& error)
{
    // A document without a canvas cannot be edited or saved: refuse it here rather than build it.
    const int width = canvasSide(dictionary, kWidth);
    const int height = canvasSide(dictionary, kHeight);
    if (width == 0 || height == 0) {
        // The caller's error is replaced here, not chained as in createWithDictionaryURL, and on
        // success it is left untouched.
        error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed);
        return nullptr;
    }
    // Owned by a shared_ptr before the set-up, which calls shared_from_this().
    std::shared_ptr<TavImage3> image(new TavImage3);
    initWithPSDDictionary(*image, dictionary, TavSize(width, height));
    return image;
}

void TavImageStoredForm::initWithPSDDictionary(TavImage3& image, const QVariantMap& dictionary, const TavSize& size)
{
    const unsigned colorMode = dictionary.value(kColorMode).toUInt();
    const QString profile = ColorProfileUtils::profileNameForProfileWithData(dictionary.value(kColorProfile).toByteArray());
    const bool alpha = dictionary.value(kContainsAlpha).toBool();
    const int channels = dictionary.value(kNumberOfChannels).toInt();
    const int resolution = dictionary.value(kResolution).toInt();
    // The key is looked up first because toInt() would turn a missing depth into 0 rather than the
    // default of 8.
    const int depth = dictionary.contains(kDepth) ? dictionary.value(kDepth).toInt() : kDefaultDepth;
    const int64_t sourceFormat = formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(colorMode, channels, depth, alpha);

    image.commonInitBeforeRootLayers(size, false);
    // A file without a usable profile leaves the document's profile empty; a named one is first
    // mapped to a profile valid on this platform.
    image.m_colorProfile = profile.isEmpty() ? QString() : TavImageGeometry::platformValidColorProfileForColorProfile(profile);
    // The property keeps the value inside its range of 1 to 5000.
    image.m_properties->setIntegerForKey(resolution, kResolution);
    image.m_rootLayers = TavMerger::createWithPSDDictionarySrcFormatImage<TavRootLayers>(dictionary, int(sourceFormat), image.shared_from_this());
    // Passing no dictionary still gives the helpers a guides object, just as a "data.json" without
    // guides does.
    image.m_helpers->setGuides(TavImageGuides::createWithDictionaryImage(std::nullopt, image.shared_from_this()));
    image.commonInitAfterRootLayers();
    image.m_videoRecording = TLSettings::boolForKey(TLSettingAutoVideoRecordingKey);
}
