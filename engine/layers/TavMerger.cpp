/*
 * Carries the behaviour that nodes of the layer tree have in common: creation, properties, undo,
 * change tracking and questions about parents, masks and kinds. A type string picks a factory, the
 * factory makes an empty node, and an init method sets image and identifier before commonInit
 * builds the properties that values are then loaded into. Later property changes reach
 * propertyChanged, which informs the image, may spread the value to the other selected layers,
 * asks for a redraw and registers undo. changed() marks thumbnails and the saved state as stale
 * and passes this up through the parent groups. hasEffects() must be answered by the concrete
 * class, and it decides whether the common properties exist at all.
 */
#include "engine/layers/TavMerger.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <QHash>
#include <QPainter>
#include <QUuid>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>

namespace {

using namespace TavLayerDictionaryKeys;

const QString kEffects = QStringLiteral("effects");
const QString kAutosetGuides = QStringLiteral("autosetGuides");
const QString kAutosetGrid = QStringLiteral("autosetGrid");
const QString kAutosetPerspectiveGrid = QStringLiteral("autosetPerspectiveGrid");
const QString kSelected = QStringLiteral("selected");
const QString kMasking = QStringLiteral("masking");
const QString kEffectsEnabled = QStringLiteral("effectsEnabled");
const QString kReference = QStringLiteral("reference");
const QString& kAnimationOpacity = TavMerger::kAnimationOpacityKey;
const QString& kAnimationAlwaysVisible = TavMerger::kAnimationAlwaysVisibleKey;

// Values of the masking property, which runs from 1 to 3. The default 1 means that the layer is
// neither a mask nor a clipping mask.
constexpr int kMaskingMask = 2;
constexpr int kMaskingClippingMask = 3;
constexpr qint64 kUnitNone = 6;

QHash<QString, TavMerger::Factory>& typeRegistry()
{
    // Built on first use, so types can be registered during static initialisation whatever the
    // order in which source files are initialised.
    static QHash<QString, TavMerger::Factory> registry;
    return registry;
}

// Keys of the blend-mode items of the layer blend-mode list, by blend-mode number.
const char* blendModeKey(int mode)
{
    // The position in the list is the blend-mode number, so entries must not be reordered: 0 is
    // Pigment, 1 is Normal, 4 is Multiply and 28 is Pass Through.
    static const char* const keys[] = {"Pigment",      "Normal",      "Dissolve",    "Darken",     "Multiply",    "Color Burn",  "Linear Burn",
                                       "Darker Color", "Lighten",     "Screen",      "Color Dodge", "Linear Dodge", "Lighter Color",
                                       "Overlay",      "Soft Light",  "Hard Light",  "Vivid Light", "Linear Light", "Pin Light",
                                       "Hard Mix",     "Difference",  "Exclusion",   "Subtract",   "Divide",      "Hue",
                                       "Saturation",   "Color",       "Luminosity",  "Pass Through"};
    // A number outside the list gives null, and infoString then leaves the name out.
    if (mode < 0 || mode >= int(std::size(keys))) return nullptr;
    return keys[mode];
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

bool TavMerger::registerType(const QString& type, Factory factory)
{
    // A second registration of a type replaces the first. The constant result allows the call to
    // initialise a static variable.
    typeRegistry().insert(type, factory);
    return true;
}

TavMerger::Factory TavMerger::classFromType(const QString& type)
{
    // An unknown type gives an empty factory, which both create methods test for.
    return typeRegistry().value(type);
}

TavMerger::Ptr TavMerger::createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    const Factory factory = classFromType(dictionary.value(kType).toString());
    if (!factory) return nullptr;
    // The node is made first and initialised afterwards, because the init methods call
    // shared_from_this(), which needs a shared pointer that already owns the node.
    Ptr node = factory();
    node->initWithDictionaryImage(dictionary, image);
    return node;
}

TavMerger::Ptr TavMerger::createWithTypePSDDictionarySrcFormatImage(const QString& type, const QVariantMap& dictionary, int srcFormat,
                                                                    const ImagePtr& image)
{
    const Factory factory = classFromType(type);
    if (!factory) return nullptr;
    Ptr node = factory();
    node->initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    // Whether an entry is refused is known only after initialisation has read it, so the finished
    // node is dropped here.
    return node->refusedPSDEntry() ? nullptr : node;
}

TavMerger::~TavMerger() = default;

QString TavMerger::newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Requires m_image to be set, as the property set takes its image from it. It must run before
// values are loaded, since buildProperties creates the properties that receive them.
void TavMerger::commonInit()
{
    m_properties = TavProperties::properties();
    m_properties->setDelegate(std::weak_ptr<TavPropertiesDelegate>(shared_from_this()));
    if (const auto owner = image()) m_properties->setImage(owner);
    buildProperties();
    m_parametersAreInvalid = true;
    m_animationThumbnailIsInvalid = true;
}

void TavMerger::initWithImage(const ImagePtr& image)
{
    m_image = image;
    m_identifier = newIdentifier();
    // A new layer has not been written yet, so it counts as changed from the start.
    m_changedSinceLastWrite = true;
    m_thumbnailIsInvalid = true;
    if (hasEffects()) m_effects = TavEffects::createWithMerger(shared_from_this());
    commonInit();
}

void TavMerger::assignIdentifierFromDictionary(const QVariantMap& dictionary, const ImagePtr& image)
{
    const QString identifier = dictionary.value(kIdentifier).toString();
    // Validity is tested first, so a malformed identifier is never claimed. If two entries carry
    // the same one, the first claims it and the second falls through to a new identity. Without an
    // image there is nothing to check for repeats against.
    if (TavLayerFile::isValidLayerIdentifier(identifier) && (!image || image->claimLayerIdentifier(identifier))) {
        m_identifier = identifier;
        return;
    }
    // The identifier names the layer's pixel file: a missing, unsafe or repeated one would read
    // or overwrite another file. The layer gets a new identity, loads empty and is written anew.
    m_identifier = newIdentifier();
    // The new identifier is claimed as well, so that a later entry cannot use it.
    if (image) image->claimLayerIdentifier(m_identifier);
    m_changedSinceLastWrite = true;
    if (image) {
        image->setError(TavError{TavError::kDomain, 0,
                                 QStringLiteral("The layer \"%1\" has an invalid or repeated identifier and was loaded empty.")
                                     .arg(dictionary.value(kName).toString())});
    }
}

void TavMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    m_image = image;
    // Set before the identifier is assigned, because that step turns it back to true when the
    // layer gets a new identity and has to be written.
    m_changedSinceLastWrite = false;
    assignIdentifierFromDictionary(dictionary, image);
    m_name = dictionary.value(kName).toString();
    m_thumbnailIsInvalid = true;
    commonInit();
    // Loading quietly and without undo keeps a document that is being opened from filling the undo
    // history or reacting to each value.
    m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(dictionary.value(kProperties).toMap(), false, QString(), true);
    if (hasEffects()) {
        // A layer written without effects still gets the default stack every layer with effects has.
        const QVariant effects = dictionary.value(kEffects);
        // A value of another type than a map is treated like a missing one.
        m_effects = effects.typeId() == QMetaType::QVariantMap ? TavEffects::createWithDictionaryMerger(effects.toMap(), shared_from_this())
                                                                : TavEffects::createWithMerger(shared_from_this());
    }
    // These settings stay unset when the key is missing, and dictionaryValue writes back only
    // those that are set.
    if (dictionary.contains(kAutosetGuides)) m_autosetGuidesDict = dictionary.value(kAutosetGuides).toMap();
    if (dictionary.contains(kAutosetGrid)) m_autosetGridDict = dictionary.value(kAutosetGrid).toMap();
    if (dictionary.contains(kAutosetPerspectiveGrid)) m_autosetPerspectiveGridDict = dictionary.value(kAutosetPerspectiveGrid).toMap();
}

void TavMerger::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    (void)srcFormat;
    m_image = image;
    // The entry brings no identifier for the layer's pixel file, so a new one is made and the
    // layer is marked for writing.
    m_identifier = newIdentifier();
    m_name = dictionary.value(kName).toString();
    m_changedSinceLastWrite = true;
    m_thumbnailIsInvalid = true;
    commonInit();
    if (!hasEffects()) return;
    m_effects = TavEffects::createWithMerger(shared_from_this());
    // Quiet, so that the import does not run propertyChanged for each value, with its undo steps
    // and redraws.
    withQuietProperties([&] {
        // The exact fraction: the set's setter would round it to the percent shown.
        if (dictionary.contains(kOpacity)) m_properties->propertyForKey(kOpacity)->setValueQuiet(dictionary.value(kOpacity).toFloat() / 255.0f);
        if (dictionary.contains(QStringLiteral("visible")))
            m_properties->setBoolForKey(dictionary.value(QStringLiteral("visible")).toInt() == 1, kEnabled);
        const bool lockAll = dictionary.value(QStringLiteral("lockAll")).toBool();
        for (const QString& key : {kLockTransparency, kLockPixels, kLockPosition}) {
            // lockAll turns on each of the three locks whatever its own flag says, provided that
            // the entry has the key and the layer has the parameter.
            if (dictionary.contains(key) && hasParameter(key)) m_properties->setBoolForKey(dictionary.value(key).toBool() || lockAll, key);
        }
        if (dictionary.value(QStringLiteral("clippingMask")).toBool()) m_properties->setIntegerForKey(kMaskingClippingMask, kMasking);
        if (dictionary.contains(QStringLiteral("active")))
            m_properties->setBoolForKey(dictionary.value(QStringLiteral("active")).toBool(), kSelected);
    });
    // The blend mode belongs to the fill effect and not to the layer's own properties, so it has
    // its own quiet setter and needs the effects to exist.
    if (dictionary.contains(kBlending)) setBlendingQuiet(dictionary.value(kBlending).toInt());
}

// initWithImage gives the copy a new identifier, and copyFrom does not touch it. The two layers
// therefore never share a pixel file.
TavMerger::Ptr TavMerger::clone(const ImagePtr& image) const
{
    Ptr copy = makeEmpty();
    copy->initWithImage(image);
    copy->copyFrom(*this, image);
    return copy;
}

void TavMerger::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    (void)image;
    m_properties->updateValuesFromPropertiesQuiet(*source.m_properties, true);
    m_name = source.m_name;
    // The effects are copied and then pointed at this layer by setEffects. Sharing one stack would
    // make an edit in one layer show in the other.
    if (source.m_effects) setEffects(source.m_effects->copy());
    m_autosetGridDict = source.m_autosetGridDict;
    m_autosetGuidesDict = source.m_autosetGuidesDict;
    m_autosetPerspectiveGridDict = source.m_autosetPerspectiveGridDict;
}

std::shared_ptr<TavProperty> TavMerger::addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                                     float conversionFactor)
{
    return m_properties->addRangedPropertyWithKey(key, TavLocalization::tr("Layers", title), minimum, maximum, defaultValue,
                                                  conversionFactor);
}

void TavMerger::buildProperties()
{
    // Nodes without effects get none of these properties, which is why the readers below ask
    // hasEffects() or hasParameter() first.
    if (!hasEffects()) return;
    // Stored as a fraction from 0 to 1 and shown in percent, so the increment of 0.05 is a step of
    // five percent.
    const auto opacity = addParameter(kOpacity, "Opacity", 0, 1, 1, 100);
    opacity->setIncrementStep(0.05f);
    opacity->setUnitProcessor(TavUnitProcessor::createWithType(0));
    opacity->setDefaultUnit(kUnitPercent);
    opacity->setDisplayUnit(kUnitPercent);
    opacity->setToolTipName(QStringLiteral("Opacity"));
    addParameter(kEnabled, "Show", 0, 1, 1, 1);
    addParameter(kSelected, "Select", 0, 1, 0, 1);
    addParameter(kMasking, "Masking", 1, 3, 1, 1);
    addParameter(kEffectsEnabled, "Enable Effects", 0, 1, 1, 1);
    addParameter(kReference, "Reference", 0, 1, 0, 1);
    addParameter(kAttachGuides, "Attach Current Guides", 0, 1, 0, 1);
    addParameter(kAttachGrid, "Attach Current Grid", 0, 1, 0, 1);
    addParameter(kAttachPerspectiveGrid, "Attach Current Perspective Grid", 0, 1, 0, 1);
    const auto animationOpacity = addParameter(kAnimationOpacity, "Animaition Opacity", 0, 1, 1, 100);
    animationOpacity->setUnitProcessor(TavUnitProcessor::createWithType(0));
    animationOpacity->setDefaultUnit(kUnitPercent);
    animationOpacity->setDisplayUnit(kUnitPercent);
    // Not saved, and also listed in propertiesIgnoredUndoKeys, so a change of it reaches neither
    // the file nor the undo history.
    animationOpacity->setSave(false);
    const auto duration = addParameter(kAnimationFrameDurationKey, "Frame Duration", 1, 20, 1, 1);
    duration->setDefaultUnit(kUnitNone);
    duration->setDisplayUnit(kUnitNone);
    duration->setIncrementStep(1);
    addParameter(kAnimationAlwaysVisible, "Always Visible", 0, 1, 0, 1);
}

// Releases the effects and the merge nodes together with the cached inputs, so no pointer into the
// old graph remains here. A second call finds the pointers empty and does nothing.
void TavMerger::cleanup()
{
    if (m_effects) {
        m_effects->cleanup();
        m_effects.reset();
    }
    for (auto* node : {&m_mergeNode, &m_groupMergeNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
    m_cachedMergeInputNode1.reset();
    m_cachedGroupMergeInputNode1.reset();
}

std::string TavMerger::className() const
{
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangled name is allocated with malloc, so it is released with free. If demangling
    // fails, the mangled name is returned.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

bool TavMerger::hasEffects() const
{
    // initWithImage and buildProperties ask this early, so a class that does not override it fails
    // as soon as a node of it is created, and the message names the class.
    throw TavUnimplemented("hasEffects: in " + className());
}

QString TavMerger::description() const
{
    return m_name + QStringLiteral(" Merger");
}

// ---- Identity, image, parent -----------------------------------------------------------------

void TavMerger::setName(const QString& name)
{
    // Registers no undo; renameTo is the undoable way and ends here. The tree notification is sent
    // only for nodes with effects.
    setNameQuiet(name);
    if (hasEffects()) TavNotificationCenter::defaultCenter()->postNotificationName(TavLayerTreeDidChange);
}

void TavMerger::renameTo(const QString& name)
{
    // An unchanged name returns early and leaves no empty step in the undo history.
    if (name == m_name) return;
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (undoManager) {
        TavUndoStepGuard step(owner);
        const QString oldName = m_name;
        // Undo calls renameTo again, which registers the opposite step. After a change from A to B
        // the handler holds A; running it registers B for redo.
        undoManager->registerUndoWithTargetHandler(shared_from_this(), [oldName](const Ptr& self) { self->renameTo(oldName); });
        step.finalizeWithTitleAuxData(TavLocalization::tr("Layers", "Rename Layer"));
    }
    setName(name);
}

void TavMerger::setImage(const ImagePtr& image)
{
    m_image = image;
}

void TavMerger::setEffects(const std::shared_ptr<TavEffects>& effects)
{
    m_effects = effects;
    // The effects keep a reference to their layer, so it has to be set whenever a stack is taken
    // over.
    if (m_effects) m_effects->setMerger(shared_from_this());
}

TavGroupMerger* TavMerger::groupMerger() const
{
    // The temporary shared pointer ends with this statement, so the raw pointer is valid only
    // while something else keeps the group alive. Use groupMergerPtr() to hold on to it.
    return m_groupMerger.lock().get();
}

std::shared_ptr<TavGroupMerger> TavMerger::groupMergerPtr() const
{
    return m_groupMerger.lock();
}

void TavMerger::setGroupMerger(const std::shared_ptr<TavGroupMerger>& group)
{
    // Held weakly, so a child does not keep its parent group alive.
    m_groupMerger = group;
}

QVariantMap TavMerger::dictionaryValue()
{
    // Writing a layer can change it: one without a name takes its type as name, and setName may
    // post the tree notification.
    if (m_name.isEmpty() && !type().isEmpty()) setName(type());
    QVariantMap dictionary{{kIdentifier, m_identifier}, {kName, m_name}, {kProperties, m_properties->dictionaryValue()}};
    // createWithDictionaryImage finds the factory by this entry when the layer is loaded again.
    if (!type().isEmpty()) dictionary.insert(kType, type());
    if (hasEffects() && m_effects) dictionary.insert(kEffects, m_effects->dictionaryValue());
    if (m_autosetGuidesDict) dictionary.insert(kAutosetGuides, *m_autosetGuidesDict);
    if (m_autosetGridDict) dictionary.insert(kAutosetGrid, *m_autosetGridDict);
    if (m_autosetPerspectiveGridDict) dictionary.insert(kAutosetPerspectiveGrid, *m_autosetPerspectiveGridDict);
    return dictionary;
}

QImage TavMerger::thumbnailWithSizeScaleBgColor(TavSize, double, const TavColor&)
{
    return {};
}

QImage TavMerger::animationThumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor&)
{
    // The picture is rendered once and reused until changedForAnimation marks it as stale.
    if (!m_animationThumbnail.isNull() && !m_animationThumbnailIsInvalid) return m_animationThumbnail;
    const auto owner = image();
    const auto render = owner ? owner->storageForRootMerger(self()) : nullptr;
    // Nothing is cached when there is no render, so the next call tries again.
    if (!render) return {};
    const TavSize pixels(std::round(size.width * scale), std::round(size.height * scale));
    const TavSize canvas = owner->size();
    // The largest window of the thumbnail's aspect inside the canvas, centred on the content when
    // there is some, but never beyond the canvas.
    const double fit = pixels.width / pixels.height > canvas.width / canvas.height ? canvas.width / pixels.width : canvas.height / pixels.height;
    const TavSize window(pixels.width * fit, pixels.height * fit);
    TavPoint origin((canvas.width - window.width) / 2, (canvas.height - window.height) / 2);
    if (const TavRect bounds = contentBoundsInDocumentSpace(); !bounds.isNull()) {
        // With that window, content centred at y 900 asks for a start of 650, which is limited to
        // 1000 - 500 = 500. The inner maximum keeps the upper limit from dropping below zero
        // through rounding.
        origin = TavPoint(std::clamp(bounds.midX() - window.width / 2, 0.0, std::max(0.0, canvas.width - window.width)),
                          std::clamp(bounds.midY() - window.height / 2, 0.0, std::max(0.0, canvas.height - window.height)));
    }
    const QImage picture = TavStorageImages::getOSImageWithScaleColorSpaceTransparency(*render, 1, QByteArray(), true);
    // The render is released only after its pixels have been read into the picture.
    render->cleanup();
    QImage thumbnail(int(pixels.width), int(pixels.height), QImage::Format_RGBA8888_Premultiplied);
    thumbnail.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is changed further and stored.
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double t = pixels.width / window.width;
        // Draws the whole canvas scaled and shifted, and the image edges cut off the rest. In the
        // example t is 0.1 and the start is y 500, so the canvas lands at y -50 with 100 x 100
        // pixels and its lower half shows.
        painter.drawImage(QRectF(-origin.x * t, -origin.y * t, canvas.width * t, canvas.height * t), picture);
    }
    // Set after painting, so the painter's coordinates above are real pixels and not scaled ones.
    thumbnail.setDevicePixelRatio(scale);
    m_animationThumbnail = thumbnail;
    m_animationThumbnailIsInvalid = false;
    return m_animationThumbnail;
}

// ---- Geometry ----------------------------------------------------------------------------------

void TavMerger::resizeToInterpolationResolution(TavSize, int, int)
{
    // A plain node has no pixels of its own to transform, so this and the four methods below only
    // record the change.
    changed();
}

void TavMerger::resizeWithScaleInterpolation(TavPoint, int)
{
    changed();
}

void TavMerger::transformInterpolation(const TavPerspectiveTransform&, int)
{
    changed();
}

void TavMerger::offsetBy(TavPoint)
{
    changed();
}

void TavMerger::cropToRect(const TavRect&)
{
    changed();
}

// Makes an empty content buffer. Extent, offset, format and fill colour are set before the level
// is prepared, so that the level is created with them.
std::shared_ptr<TavMipmapBuffer> TavMerger::createContentMipmapBufferWithRectOffsetFormat(const TavRect& rect, TavPoint offset,
                                                                                         int format) const
{
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(rect);
    buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
    buffer->setFormat(format);
    buffer->setColorForCreatedStorages(TavColor::clear());
    buffer->setName(QStringLiteral("%1 Content Mipmap Buffer").arg(m_name));
    if (isDrawableContentType()) buffer->setCreateEmptyStorages(true);
    // Only level 1 is prepared here.
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    return buffer;
}

TavRect TavMerger::resizedRectForRectNewSize(const TavRect& rect, TavSize size)
{
    // The origin grows by the same ratio as the size, which keeps the rect in place relative to
    // the resized canvas: (10, 20, 100, 50) with a new size of 200 x 100 becomes (20, 40, 200,
    // 100). The old width and height must not be zero.
    const double x = std::round(rect.origin.x * size.width / rect.size.width);
    const double y = std::round(rect.origin.y * size.height / rect.size.height);
    return TavRect(x, y, size.width, size.height);
}

TavRect TavMerger::resizedRectForScale(const TavRect& rect, TavPoint scale)
{
    // Scaling can give fractions, for example a width of 25 at 0.5 gives 12.5, so the result is
    // brought to whole numbers at the end.
    return TavRect(rect.origin.x * scale.x, rect.origin.y * scale.y, rect.size.width * scale.x, rect.size.height * scale.y).integral();
}

TavRect TavMerger::transformedRectForTransform(const TavRect& rect, const TavPerspectiveTransform& transform)
{
    // A perspective transform turns the rect into a general quad, so the result is the box around
    // its four moved corners. Origin and size are rounded separately.
    const TavRect bounds = TavBoundingRectOfPoints(TavPointsApplyPerspectiveTransform(TavQuadFromRect(rect), transform));
    return TavRect(std::round(bounds.origin.x), std::round(bounds.origin.y), std::round(bounds.size.width), std::round(bounds.size.height));
}

TavRect TavMerger::clampedRectForRect(const TavRect& rect) const
{
    const auto owner = image();
    // Without an image the canvas counts as empty, and the window of the largest image size is
    // then centred on the document origin.
    return clampedRectForRectCanvasSizeMaxImageSize(rect, owner ? owner->size() : TavSize(),
                                                    double(TavStorageManager::sharedInstance().maxImageSize()));
}

namespace {
// Slides the window [lo, lo + length) along one axis so that it keeps as much of [rLo, rHi) as it
// can: a range sticking out on one side only pulls the window to that side, or centres it when it
// is narrower than the window.
double clampedWindowStart(double lo, double length, double rLo, double rHi)
{
    // A window 0..100 with a range 50..300 slides by 50 to 50..150. With the narrower range
    // 40..120 a slide of 40 would overshoot, so the centres are matched instead: 80 - 50 gives 30
    // and the window 30..130. A range sticking out on both sides leaves the window where it is.
    const double hi = lo + length;
    double slide = 0;
    if (lo > rLo && hi > rHi) {
        slide = rHi - hi;
        if (lo + slide < rLo) slide = (rLo + rHi) / 2 - (lo + hi) / 2;
    } else if (hi < rHi && lo < rLo) {
        slide = rLo - lo;
        if (hi + slide > rHi) slide = (rLo + rHi) / 2 - (lo + hi) / 2;
    }
    // A whole slide keeps the window on the pixel grid on which it started.
    return lo + std::round(slide);
}
}  // namespace

TavRect TavMerger::clampedRectForRectCanvasSizeMaxImageSize(const TavRect& rect, TavSize canvas, double maxImageSize)
{
    // The window is never smaller than the canvas, even when the canvas exceeds the largest image
    // size.
    const double w = std::trunc(std::max(maxImageSize, canvas.width));
    const double h = std::trunc(std::max(maxImageSize, canvas.height));
    const double x = -std::round((w - canvas.width) / 2);
    const double y = -std::round((h - canvas.height) / 2);
    // With a canvas width of 2000 and a limit of 4096 the window starts at -1048. A rect from 0 to
    // 5000 pulls it to 0..4096, and the intersection cuts the rect to that width.
    const TavRect window(clampedWindowStart(x, w, rect.minX(), rect.maxX()), clampedWindowStart(y, h, rect.minY(), rect.maxY()), w, h);
    return rect.intersection(window);
}

// ---- Change tracking and parameter changes ---------------------------------------------------

void TavMerger::changed()
{
    // Sets both stale flags directly, then lets effects that depend on the bounds and the
    // animation thumbnails follow.
    m_thumbnailIsInvalid = true;
    m_changedSinceLastWrite = true;
    invalidateBoundsDependantEffects();
    changedForAnimation();
}

void TavMerger::changedForAnimation()
{
    m_animationThumbnailIsInvalid = true;
    bool alwaysVisible = hasEffects() && m_properties->boolForKey(kAnimationAlwaysVisible);
    for (const auto& group : allAscendants()) {
        group->setAnimationThumbnailIsInvalid(true);
        // The groups come from the inside out and each one with effects overwrites the flag, so
        // the outermost decides. This fits supportsAlwaysVisibleFlag, which offers the flag only
        // directly below the root.
        if (group->hasEffects()) alwaysVisible = group->properties()->boolForKey(kAnimationAlwaysVisible);
    }
    if (alwaysVisible) {
        // A node that is always visible also appears in the thumbnails of other frames, so
        // resetting its own would not be enough.
        if (const auto owner = image()) owner->resetAllAnimationThumbnails();
    }
}

void TavMerger::propertyChanged(const QString& key)
{
    // A null key names no single property, so just the parameters are invalidated, without redraw
    // request or undo.
    if (key.isNull()) {
        invalidateParameters();
        return;
    }
    const auto owner = image();
    const auto center = TavNotificationCenter::defaultCenter();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    bool handledByMultiLayerChange = false;
    // Selecting changes no pixels: the image updates its active layer and guides, and the
    // listeners are told. Undo is ruled out further down by propertiesIgnoredUndoKeys.
    if (key == kSelected) {
        if (owner) {
            owner->updateActiveLayer();
            owner->autosetGridAndGuidesForMerger(shared_from_this());
        }
        center->postNotificationName(TavSelectedLayerDidChange);
    } else if (key == kExpanded || key == kReference) {
        center->postNotificationName(TavLayerTreeDidChange);
    } else {
        // Animation opacity leaves the cached animation thumbnails valid, unlike the other keys
        // that get here.
        if (key != kAnimationOpacity) changedForAnimation();
        const bool replay = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
        // Spreads a change to the other selected layers, but not while such a spread is already
        // running, which would start it again for each layer. A replay is excluded too, so that
        // undoing one layer's value does not overwrite the others.
        if (owner && propertiesForMultiLayerChange().contains(key) && !owner->multiLayerChangeProperty() && !replay &&
            !owner->selectedLayersExcludingLayer(shared_from_this()).isEmpty()) {
            const float value = m_properties->floatForKey(key);
            // The new value is read first and then taken back, so this layer goes through the
            // shared change from its old value like the others. With three layers selected and
            // opacity going from 1 to 0.5, this one returns to 1 and then all three are set to
            // 0.5.
            m_properties->quietlyRestoreOldValueForKey(key);
            owner->multiSetLayerPropertyValueLayers(key, value, owner->selectedLayersExcludingLayer(nullptr));
            handledByMultiLayerChange = true;
        }
        if (owner) {
            if (key == kAnimationAlwaysVisible) owner->resetAllAnimationThumbnails();
            else if (key == kAttachGuides) owner->attachGuidesForMerger(shared_from_this());
            else if (key == kAttachGrid) owner->attachGridForMerger(shared_from_this());
            else if (key == kAttachPerspectiveGrid) owner->attachPerspectiveGridForMerger(shared_from_this());
        }
        if (!handledByMultiLayerChange) reactToChangeOfKey(key, owner && owner->multiLayerChangeProperty());
    }
    // A change that belongs to several layers registers no undo step for the single layer here.
    if (handledByMultiLayerChange || (owner && owner->multiLayerChangeProperty())) return;
    if (propertiesIgnoredUndoKeys().contains(key) || !usePropertiesUndo()) return;
    m_properties->addUndoWithKey(key);
}

void TavMerger::reactToChangeOfKey(const QString& key, bool applyingMultiLayerChange)
{
    const auto owner = image();
    if (owner) owner->dirtyDisplayAll();
    // These keys alter how nodes are connected or how the layer list looks, so the graph is
    // rebuilt and the tree notified. The others need only new parameters.
    static const QStringList rewiringKeys{kEnabled, kMasking, kLockTransparency, kLockPosition, kLockPixels, kEffectsEnabled};
    if (rewiringKeys.contains(key)) {
        if (owner) owner->invalidateGraph();
        TavNotificationCenter::defaultCenter()->postNotificationName(TavLayerTreeDidChange);
    }
    // Comes before the redraw, which would otherwise use the old values.
    invalidateParameters();

    redrawAfterChangeOfKey(key, applyingMultiLayerChange);
}

void TavMerger::redrawAfterChangeOfKey(const QString& key, bool applyingMultiLayerChange)
{
    // A synchronous refresh is kept for adjustment layers and for the opacity of a single layer.
    // During a change of several layers opacity takes the ordinary path below, which avoids one
    // blocking redraw per layer.
    if (isAdjustmentType() || (key == kOpacity && !applyingMultiLayerChange)) {
        TavCanvasRequests::refreshSynchronously();
        return;
    }
    // Comes after the test above, so adjustment layers do refresh when their animation opacity
    // changes.
    if (key == kAnimationOpacity) return;
    if (key == kOpacity || key == kEnabled) {
        // Replays with registration switched off (merges, restores) redraw once at their end.
        const auto owner = image();
        const auto undoManager = owner ? owner->undoManager() : nullptr;
        if (!undoManager || !undoManager->isUndoRegistrationEnabled()) return;
    }
    TavCanvasRequests::refresh();
}

// ---- Parameter queries ---------------------------------------------------------------------------

bool TavMerger::hasParameter(const QString& key) const
{
    // Also false before commonInit has created the property set.
    return m_properties && m_properties->hasPropertyForKey(key);
}

bool TavMerger::isParameterOn(const QString& key) const
{
    return hasParameter(key) && m_properties->boolForKey(key);
}

void TavMerger::setLockForKey(bool on, const QString& key)
{
    if (hasParameter(key)) m_properties->setBoolForKey(on, key);
}

bool TavMerger::isLockedInSelfOrParent(const QString& key) const
{
    // A node without the parameter counts as unlocked, even inside a locked group.
    if (!hasParameter(key)) return false;
    if (isParameterOn(key)) return true;
    // A lock on a group covers the nodes at any depth below it, up to but not including the root.
    for (const auto& group : allAscendants()) {
        if (group->isParameterOn(key)) return true;
    }
    return false;
}

void TavMerger::withQuietProperties(const std::function<void()>& fn)
{
    // The earlier states are remembered, so a nested call, or one on properties that are already
    // blocked, does not switch the delegate or notifications on too early.
    const bool delegate = m_properties->blockDelegate();
    const bool notifications = m_properties->blockNotifications();
    m_properties->disableDelegateAndNotifications();
    fn();
    if (!delegate) m_properties->enableDelegate();
    if (!notifications) m_properties->enableNotifications();
}

bool TavMerger::isSelected() const
{
    return hasEffects() && m_properties->boolForKey(kSelected);
}

void TavMerger::select()
{
    // Not quiet: the change passes through propertyChanged, which updates the image's active layer
    // and posts the notification.
    if (hasEffects()) m_properties->setBoolForKey(true, kSelected);
}

void TavMerger::deselect()
{
    if (hasEffects()) m_properties->setBoolForKey(false, kSelected);
}

bool TavMerger::isEnabled() const
{
    // Nodes without effects have no visibility flag, so the question itself is treated as an error
    // and not answered with false.
    if (!hasEffects()) throw TavException("This object cannob be enabled/disabled", description().toStdString());
    return m_properties->boolForKey(kEnabled);
}

bool TavMerger::isReallyVisible() const
{
    if (!hasEffects()) throw TavException("This object cannot be enabled/disabled", description().toStdString());
    return isEnabled() && isGroupMergerReallyVisible();
}

bool TavMerger::isGroupMergerReallyVisible() const
{
    for (const auto& group : allAscendants()) {
        // One hidden group hides everything inside it. The root is not among the ascendants, so
        // its flag is not asked for.
        if (!group->isEnabled()) return false;
    }
    return true;
}

bool TavMerger::isBaseLayerReallyVisible() const
{
    // A layer that is no mask has no base to depend on and passes. A mask without a group or base
    // gives false.
    if (!isMaskOrClippingMask()) return true;
    const auto group = groupMergerPtr();
    const auto base = group ? group->baseMergerForMaskOrClippingMaskMerger(self()) : nullptr;
    return base && base->isReallyVisible();
}

bool TavMerger::isConnected() const
{
    const auto group = groupMergerPtr();
    return group && group->isMergerConnected(self());
}

// ---- Effects ----------------------------------------------------------------------------------

bool TavMerger::hasAnyEffectEnabled() const
{
    return hasEffects() && m_effects && m_effects->isAnyEffectEnabled();
}

bool TavMerger::areEffectsEnabled() const
{
    return hasEffects() && m_properties->boolForKey(kEffectsEnabled);
}

void TavMerger::enableEffects()
{
    if (hasEffects()) m_properties->setBoolForKey(true, kEffectsEnabled);
}

void TavMerger::disableEffects()
{
    if (hasEffects()) m_properties->setBoolForKey(false, kEffectsEnabled);
}

void TavMerger::enableEffectsQuiet()
{
    // Changes the flag without undo, graph update or redraw, so these are left to the caller.
    if (hasEffects()) withQuietProperties([&] { m_properties->setBoolForKey(true, kEffectsEnabled); });
}

void TavMerger::disableEffectsQuiet()
{
    if (hasEffects()) withQuietProperties([&] { m_properties->setBoolForKey(false, kEffectsEnabled); });
}

bool TavMerger::isPigmentMode() const
{
    if (!hasEffects() || !m_effects) return false;
    const auto& fillProperties = m_effects->fillEffect()->properties();
    // The pigment mode is kept by the fill effect, and the property is looked up first because it
    // may be absent.
    return fillProperties->hasPropertyForKey(kPigmentMode) && fillProperties->boolForKey(kPigmentMode);
}

void TavMerger::setBlendingQuiet(int blending)
{
    // Ignored when the layer has no effects, as there is then no fill effect to hold the value.
    if (m_effects) m_effects->fillEffect()->setValueQuietForKey(float(blending), kBlending);
}

void TavMerger::setPigmentModeQuiet(bool pigmentMode)
{
    if (m_effects) m_effects->fillEffect()->setValueQuietForKey(pigmentMode ? 1.0f : 0.0f, kPigmentMode);
}

void TavMerger::setOpacityQuiet(float opacity)
{
    // Skips propertyChanged, so the value is neither spread to other selected layers nor put into
    // the undo history.
    withQuietProperties([&] { m_properties->setFloatForKey(opacity, kOpacity); });
}

void TavMerger::setAnimationOpacityQuiet(float opacity)
{
    withQuietProperties([&] { m_properties->setFloatForKey(opacity, kAnimationOpacity); });
}

// ---- Masks and kinds --------------------------------------------------------------------------

bool TavMerger::isMask() const
{
    return hasEffects() && m_properties->integerForKey(kMasking) == kMaskingMask;
}

bool TavMerger::isClippingMask() const
{
    return hasEffects() && m_properties->integerForKey(kMasking) == kMaskingClippingMask;
}

bool TavMerger::isMaskOverClippingMask() const
{
    const auto group = groupMergerPtr();
    return isMask() && group && !group->clippingMaskMergersBelowMerger(self()).isEmpty();
}

bool TavMerger::isMaskOverMask() const
{
    const auto group = groupMergerPtr();
    return isMask() && group && !group->maskMergersBelowMerger(self()).isEmpty();
}

bool TavMerger::hasMask() const
{
    const auto group = groupMergerPtr();
    // A mask is not itself reported as masked, even with other masks above it.
    return !isMask() && group && !group->maskMergersOverMerger(self()).isEmpty();
}

bool TavMerger::isReference() const
{
    return isParameterOn(kReference);
}

bool TavMerger::isGroupMergerType() const
{
    // The cast also accepts derived classes, so a node can answer true to several of these type
    // questions.
    return dynamic_cast<const TavGroupMerger*>(this) != nullptr;
}

bool TavMerger::isLayersGroupType() const
{
    return dynamic_cast<const TavLayersGroup*>(this) != nullptr;
}

bool TavMerger::isRootLayersType() const
{
    return dynamic_cast<const TavRootLayers*>(this) != nullptr;
}

bool TavMerger::isLayerType() const
{
    return dynamic_cast<const TavLayer3*>(this) != nullptr;
}

bool TavMerger::isContentType() const
{
    return dynamic_cast<const TavContentMerger*>(this) != nullptr;
}

bool TavMerger::isLoadContentType() const
{
    return dynamic_cast<const TavLoadContentMerger*>(this) != nullptr;
}

// ---- Tree -------------------------------------------------------------------------------------

int TavMerger::indexInGroup() const
{
    const auto group = groupMergerPtr();
    // -1 means that the node is in no group.
    return group ? group->indexOfMerger(self()) : -1;
}

QList<std::shared_ptr<TavGroupMerger>> TavMerger::allAscendants() const
{
    QList<std::shared_ptr<TavGroupMerger>> ascendants;
    // Lists the nearest parent first and stops before the root. For a layer in group B inside
    // group A the result is B, A. A node directly below the root, or in no group, gives an empty
    // list.
    for (auto group = groupMergerPtr(); group && !group->isRootLayersType(); group = group->groupMergerPtr()) ascendants.append(group);
    return ascendants;
}

std::shared_ptr<TavGroupMerger> TavMerger::topGroupMerger() const
{
    const auto ascendants = allAscendants();
    return ascendants.isEmpty() ? nullptr : ascendants.last();
}

TavMerger::Ptr TavMerger::rootMerger()
{
    // Gives the outermost group below the root, or the node itself when no such group is around
    // it.
    if (const auto top = topGroupMerger()) return top;
    return shared_from_this();
}

int TavMerger::childLevel() const
{
    // A node directly below the root has level 0, the layer in B inside A has level 2.
    return int(allAscendants().size());
}

void TavMerger::expandAllParentGroups()
{
    for (const auto& group : allAscendants()) {
        if (const auto layersGroup = std::dynamic_pointer_cast<TavLayersGroup>(group)) layersGroup->expand();
    }
}

float TavMerger::animationOpacity() const
{
    // A node without the parameter counts as fully opaque.
    return hasParameter(kAnimationOpacity) ? m_properties->floatForKey(kAnimationOpacity) : 1.0f;
}

bool TavMerger::supportsAlwaysVisibleFlag() const
{
    const auto group = groupMergerPtr();
    // Only direct children of the root qualify, and among them only content layers and groups.
    return group && group->isRootLayersType() && (isContentType() || isGroupMergerType());
}

// ---- Undo -------------------------------------------------------------------------------------

void TavMerger::addEffectsValuesFullUndo()
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager || !m_effects) return;
    // The values are captured at the time of the call, so it has to come before the effects are
    // changed.
    const QVariantMap values = m_effects->propertiesValuesDictionary();
    undoManager->registerUndoWithTargetHandler(shared_from_this(), [values](const Ptr& self) { self->updateEffectsPropertiesWith(values); });
}

void TavMerger::updateEffectsPropertiesWith(const QVariantMap& values)
{
    if (!m_effects) return;
    // Registers the present values before they are overwritten, which makes the undo itself
    // undoable.
    addEffectsValuesFullUndo();
    m_effects->updatePropertiesValuesWithDict(values);
}

const QStringList& TavMerger::propertiesIgnoredUndoKeys()
{
    // Changes of these keys are applied, but propertyChanged returns before registering undo for
    // them.
    static const QStringList keys{kSelected, kExpanded, kReference, kAnimationOpacity};
    return keys;
}

const QStringList& TavMerger::propertiesForMultiLayerChange()
{
    // kEnabled is not in the list, so hiding one of several selected layers leaves the others as
    // they are.
    static const QStringList keys{kOpacity,       kPigmentMode,    kMasking,      kLockTransparency, kLockPosition,
                                  kLockPixels,    kEffectsEnabled, kAttachGuides, kAttachGrid,       kAttachPerspectiveGrid};
    return keys;
}

QString TavMerger::infoString() const
{
    QString info;
    // Pigment mode replaces the name of the blend mode instead of being added to it.
    if (isPigmentMode()) {
        info += TavLocalization::tr("Presets", "Pigment") + QLatin1Char(' ');
    } else if (m_effects) {
        const int blending = m_effects->fillEffect()->properties()->integerForKey(kBlending);
        if (blending != 1) {
            if (const char* key = blendModeKey(blending)) info += TavLocalization::tr("Presets", key);
            info += QLatin1Char(' ');
        }
    }
    if (hasParameter(kOpacity)) {
        const float opacity = m_properties->floatForKey(kOpacity);
        // Compared before rounding, so an opacity of 0.996 still appears, as 100%.
        if (opacity != 1.0f) info += QString::number(double(opacity) * 100, 'f', 0) + QLatin1Char('%');
    }
    return info;
}
