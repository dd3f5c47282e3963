// How a document that is not read from a native file gets its picture: a new image from preset
// values, then its first layers (from the background choice, an image or the frames of a GIF).

#include "model/documentmodel/TLDocument.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documents/TLFileFormat.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavExifDictionary.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {
const QString kResolution = QStringLiteral("resolution");
constexpr int kDefaultSide = 100;
constexpr int kDefaultResolution = 72;

// Runs the step with the image's undo registration off, so that a new document starts with
// nothing to undo.
void withoutUndo(TavImage3& image, const std::function<void()>& step)
{
    // Both calls test the same pointer, so registration is switched back on exactly when it was
    // switched off; an image without an undo manager just runs the step. A return inside the step
    // leaves only the step, and registration still comes back.
    const auto undo = image.undoManager();
    if (undo) undo->disableUndoRegistration();
    step();
    if (undo) undo->enableUndoRegistration();
}

// The layers a background number makes below the top empty layer, bottom first.
QList<TavColor> backgroundColors(int background)
{
    // Number 3 gives one grey layer, so the finished document has two layers with the empty one on
    // top. Number 4 gives a clear colour, which prepareUntitledDocument turns into an empty layer.
    // Any number not listed gives no colour, leaving the top empty layer alone.
    switch (background) {
    case 1:
    case 5:
        return {TavColor::white()};
    case 2:
        return {TavColor::black()};
    case 3:
        return {TavColor::grey(0.5, 1)};
    case 4:
        return {TavColor::clear()};
    default:
        return {};
    }
}

QString addLayerTitle() { return TavLocalization::tr("Menu", "Add Layer"); }

void nameLayer(const std::shared_ptr<TavMerger>& layer, const QString& name)
{
    // A null layer is passed over, and an empty name leaves the layer with the name it already
    // has.
    if (layer && !name.isEmpty()) layer->setNameQuiet(name);
}

// One layer per frame of the bytes, in order; none when they do not read as images. Frames are
// read one after the other: not every reader can jump to a frame. Frames are no larger than the
// picture, whose size was checked before the document was made.
void addFrameLayers(TavImage3& image, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Zero lifts Qt's limit on the memory one image may take; with the limit in place, a large
    // frame would come back null and end the loop below.
    reader.setAllocationLimit(0);
    const int count = reader.imageCount();
    for (int frame = 0; frame < count; ++frame) {
        const QImage picture = reader.read();
        // A frame that fails to decode ends the import there, and the layers made from earlier
        // frames stay.
        if (picture.isNull()) break;
        image.layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), addLayerTitle());
    }
}
}  // namespace

// First step of every prepare method here, since they all work on the m_image it sets. A missing
// preset reads as 0, and each side falls back by itself: a width of 640 with no height gives 640
// by 100.
void TLDocument::prepareTavImage(const QVariantMap& presets)
{
    const int width = presets.value(TLDocumentPresetWidth).toInt();
    const int height = presets.value(TLDocumentPresetHeight).toInt();
    const int resolution = presets.value(TLDocumentPresetResolution).toInt();
    // Guides, grid, perspective and symmetry carry over from the document that was active before.
    const std::shared_ptr<TavImage3> previous = TavDocumentControllerInterface::currentActiveImage();
    auto image = TavImage3::createWithSize(TavSize(width == 0 ? kDefaultSide : width, height == 0 ? kDefaultSide : height));
    setImage(image);
    withoutUndo(*image, [&] { image->properties()->setFloatForKey(float(resolution), kResolution); });
    image->helpers().updateBasicSettingsFromTavImage(previous);
    image->setVideoRecording(TLSettings::boolForKey(TLSettingAutoVideoRecordingKey));
}

void TLDocument::prepareUntitledDocument(const QVariantMap& presets)
{
    prepareTavImage(presets);
    TavImage3& image = *m_image;
    withoutUndo(image, [&] {
        // A missing key and a stored 0 differ: the first takes kDefaultBackground, the second goes
        // to backgroundColors as it is and adds no colour layer.
        const int background = presets.contains(TLDocumentPresetBackground) ? presets.value(TLDocumentPresetBackground).toInt() : kDefaultBackground;
        for (const TavColor& color : backgroundColors(background)) {
            if (color.a == 0)
                image.layers().addEmptyLayer();
            else
                image.layers().addLayerWithColor(color);
        }
        image.layers().addEmptyLayer();
        // Read once all layers are in place, so the flag goes to the first of the finished list.
        // When no background layer was made, that is the single empty layer.
        const auto layers = image.layers().allLayers();
        if (!layers.isEmpty()) layers.first()->properties()->setBoolForKey(true, TavMerger::kAnimationAlwaysVisibleKey);
        if (presets.contains(TLDocumentPresetColorProfile)) {
            const auto group = TavPresetManager::sharedInstance().colorProfilesContainer()->currentGroup();
            // The preset carries the profile's number while the image keeps its name, so the
            // number is looked up in the current group. A number not found there leaves the
            // image's profile as it was, and the item called "None" is stored as an empty name.
            const auto item = group ? group->itemByUniqId(presets.value(TLDocumentPresetColorProfile).toInt()) : nullptr;
            if (item) image.geometry().setColorProfile(item->name() == QStringLiteral("None") ? QString() : item->name());
        }
    });
}

// Makes a single layer from the decoded picture, whatever the bytes hold; frames become layers
// only in the longer variant below.
void TLDocument::prepareDocumentImageImageDataNamed(const QVariantMap& presets, const QImage& picture, const QByteArray&, const QString& name)
{
    prepareTavImage(presets);
    TavImage3& image = *m_image;
    withoutUndo(image, [&] { nameLayer(image.layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), addLayerTitle()), name); });
}

void TLDocument::prepareDocumentImageImageDataNamedOriginalNameExif(const QVariantMap& presets, const QImage& picture,
                                                                    const QByteArray& imageData, const QString& name,
                                                                    const QString& originalName, const std::optional<QVariantMap>& exif)
{
    prepareTavImage(presets);
    TavImage3& image = *m_image;
    if (exif) image.setExifData(exif::validateDictionaryWithExifData(*exif));
    if (!picture.isNull()) image.geometry().fixColorProfileForOSImage(picture);
    // The suffix comes from originalName, as name serves only as the layer's title. Lower-casing
    // makes Clip.GIF and Clip.gif count alike.
    const bool animation = QFileInfo(originalName).suffix().toLower() == TLFileFormatGIFFileExtension && !imageData.isEmpty();
    withoutUndo(image, [&] {
        // A null picture takes this road too, whatever the file's suffix, and with empty bytes it
        // ends up with just the white layer. A GIF of five readable frames gives six layers: the
        // background first, then the frames in order.
        if (animation || picture.isNull()) {
            image.layers().addLayerWithColor(TavColor::white())->setNameQuiet(QStringLiteral("Background"));
            addFrameLayers(image, imageData);
            return;
        }
        nameLayer(image.layers().addLayerWithCGImageOriginUndoTitle(picture, TavPoint(0, 0), addLayerTitle()), name);
    });
}

// Without properties, or without a DPIWidth among them, the variant is invalid and the resolution
// becomes 72; a DPIWidth of 300 is used as 300.
QVariantMap TLDocument::presetsForImageProperties(const QImage& image, const std::optional<QVariantMap>& properties)
{
    const QVariant dpi = properties ? properties->value(QStringLiteral("DPIWidth")) : QVariant();
    return {{TLDocumentPresetWidth, image.width()},
            {TLDocumentPresetHeight, image.height()},
            {TLDocumentPresetResolution, dpi.isValid() ? dpi.toInt() : kDefaultResolution}};
}

// Gathers presets from an existing image in the form the prepare methods read. The background is
// the exception: it comes from the application setting, not from the image's layers.
QVariantMap TLDocument::presetsForTavImage(const TavImage3& image)
{
    QVariantMap presets{{TLDocumentPresetWidth, int(image.size().width)},
                        {TLDocumentPresetHeight, int(image.size().height)},
                        {TLDocumentPresetResolution, image.properties()->integerForKey(kResolution)},
                        {TLDocumentPresetBackground, TLSettings::integerForKey(TLSettingNewImageBackground)}};
    const auto group = TavPresetManager::sharedInstance().colorProfilesContainer()->currentGroup();
    // Turns the profile's name back into its number. When the current group has no such item the
    // key is left out, and prepareUntitledDocument then sets no profile.
    if (const auto item = group ? group->itemByName(image.colorProfile()) : nullptr) presets.insert(TLDocumentPresetColorProfile, item->uniqId());
    return presets;
}
