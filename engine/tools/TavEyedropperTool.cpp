/*
 * Samples the colour under the pointer, shows it in a loupe cursor and the info bar, and on
 * release hands it to the colour library. Begin and move events share one path: read the colour,
 * read the pixels around it, convert for display, then refresh info bar and cursor. Some sample
 * sources ask the image directly, while the reference and current-and-below sources read a RAM
 * snapshot kept between events until something makes it stale. Each sample is held in two forms,
 * the raw values for applying and for the info bar and a converted colour for the loupe.
 */
#include "engine/tools/TavEyedropperTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavEyedropperLoupe.h"
#include "engine/tools/TavPaintingToolOptions.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavRequests.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavEyedropperTool, false)

namespace {

const QString kSample = QStringLiteral("sample");
const QString kSampleSize = QStringLiteral("sampleSize");
const QString kDocumentWillResignActive = QStringLiteral("TLDocumentWillResignActiveNotification");
// Above this many screen points per picture pixel the loupe's area shrinks with the zoom.
constexpr float kFixedAreaZoomLimit = 4.1f;
constexpr int kDefaultLoupeSide = 45;
// The picture the loupe covers at higher zooms, in screen points.
constexpr float kLoupeCoverage = 180;

std::shared_ptr<TavImage3> sampledImage() { return TavDocumentControllerInterface::currentActiveImage(); }

// Null when the container is of another class, so callers test the result.
std::shared_ptr<TavColorsPresetContainer> colorsLibrary()
{
    return std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
}

// The ICC data of the active picture's colour space; empty without one.
QByteArray activeColorSpace()
{
    const auto image = sampledImage();
    const auto space = image ? image->geometry().colorSpace() : nullptr;
    return space ? space->iccProfile() : QByteArray();
}

// Rounds to nearest, so 0.5 gives 128 rather than 127.
int roundedByte(float component) { return int(std::lround(255.0f * component)); }

}  // namespace

// Gives the side of the square of pixels the loupe magnifies. The result is odd in every case, so
// one pixel sits exactly in the middle for the frame. At 8 points per pixel, (22.5 + 2.5) * 0.5 =
// 12.5 is cut to 12 and the side is 23; just above the limit it is still 45, so the change of rule
// causes no jump; at very high zoom it stops at 3.
int TavEyedropperTool::loupeAreaSideForZoom(float pointsPerPixel)
{
    // Written as a negated comparison so that a NaN zoom also takes the default side.
    if (!(pointsPerPixel > kFixedAreaZoomLimit)) return kDefaultLoupeSide;
    const int n = int((kLoupeCoverage / pointsPerPixel + 0.5f + 2) * 0.5f);
    return n < 3 ? 3 : 2 * n - 1;
}

TavEyedropperTool::~TavEyedropperTool()
{
    // Observers were registered under the token, not under the tool, so the token is what has to
    // be removed.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_cacheObserver));
    releaseSampleStorage();
}

// Needs the tool to be owned by a shared_ptr already, because shared_from_this() is used here. The
// callbacks hold weak pointers, so a registration does not keep the tool alive.
void TavEyedropperTool::commonInit()
{
    TavTool::commonInit();
    // The value is meaningless; only the object's identity counts, as the key for adding and
    // removing the observers.
    m_cacheObserver = std::make_shared<int>(0);
    const std::weak_ptr<TavEyedropperTool> weakSelf = std::static_pointer_cast<TavEyedropperTool>(shared_from_this());
    const auto center = TavNotificationCenter::defaultCenter();
    // An undo, a redo or a finished undo group may have changed the pixels the snapshot was taken
    // from. The next sample takes a new one.
    const auto release = [weakSelf](const TavNotification&) {
        if (const auto self = weakSelf.lock()) self->releaseSampleStorage();
    };
    for (const QString& name : {TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification, kDocumentWillResignActive})
        center->addObserverSelectorNameObject(TavObjectRef(m_cacheObserver), release, name);
    // The selected layer decides what lies at or below it, so only that source depends on it. A
    // reference snapshot survives a change of layer.
    center->addObserverSelectorNameObject(
        TavObjectRef(m_cacheObserver),
        [weakSelf](const TavNotification&) {
            const auto self = weakSelf.lock();
            if (self && self->properties()->integerForKey(kSample) == kCurrentAndBelow) self->releaseSampleStorage();
        },
        TavMerger::TavSelectedLayerDidChange);
}

void TavEyedropperTool::buildProperties()
{
    TavTool::buildProperties();
    addColorSlot();
    auto& props = *properties();
    auto& presets = TavPresetManager::sharedInstance();
    paintingToolOptions::addChoice(props, kSample, QStringLiteral("Sample"), 4, kAllLayers, presets.sampleSourcesContainer());
    paintingToolOptions::addChoice(props, kSampleSize, QStringLiteral("Sample Size"), 5, 1, presets.sampleSizesContainer());
    props.addActionTarget(QStringLiteral("addPresetItem"), std::static_pointer_cast<TavEyedropperTool>(shared_from_this()),
                          &TavEyedropperTool::addPresetItem);
}

std::shared_ptr<TavPresetItem> TavEyedropperTool::colorItem() const { return m_color; }

void TavEyedropperTool::setColorItem(const std::shared_ptr<TavPresetItem>& color)
{
    // An item that is not a colour item is passed on as null by the cast.
    replaceColorItem(m_color, std::dynamic_pointer_cast<TavColorPresetItem>(color));
}

// --- Activation ---------------------------------------------------------------------------------

void TavEyedropperTool::activate()
{
    // Forgets the sample of the last use, so a release that follows without a new sample has
    // nothing to apply.
    m_sampledColor.reset();
    m_sampledColorRGB.reset();
    // Puts back the marker for no location, so that the first event is not taken for a repeat of
    // the last one.
    m_sampledLocation = kNoSampledLocation;
    m_bigCursor = m_dontResetCursorInEndEvent = false;
    // Activation clears both return requests, so whoever wants the tool to switch back has to set
    // them afterwards.
    m_returnToPreviousToolAfterSampling = m_returnToRecentPaintToolAfterSampling = false;
    TavTool::activate();
}

void TavEyedropperTool::deactivate()
{
    // Frees the snapshot's memory while another tool is in use.
    releaseSampleStorage();
    m_returnToPreviousToolAfterSampling = m_returnToRecentPaintToolAfterSampling = false;
    TavTool::deactivate();
}

// --- Events -------------------------------------------------------------------------------------

void TavEyedropperTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Has to be set before sampling: updateCursor() at the end of that call draws the loupe only
    // when this flag is on.
    m_bigCursor = true;
    updateSampleColorWithEvent(event);
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
}

void TavEyedropperTool::moveWithEvent(const std::shared_ptr<TavEvent>& event) { updateSampleColorWithEvent(event); }

void TavEyedropperTool::endWithEvent(const std::shared_ptr<TavEvent>&)
{
    // With the flag set, the loupe and the info bar stay up after the release.
    if (!m_dontResetCursorInEndEvent) {
        m_bigCursor = false;
        TavTool::updateCursor();
        TavHideInfoBar();
    }
    // A fully transparent sample is shown but never applied.
    if (m_sampledColor && m_sampledColor->a != 0) applySampledColorLater();
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
}

void TavEyedropperTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_bigCursor) {
        updateSampleColorWithEvent(event);
        return;
    }
    // While merely hovering, only the colour and the info bar are refreshed; the loupe's pixels
    // and the cursor are left alone, which saves reading the area.
    sampleColorWithEvent(event);
    assignImageColorSpace();
    updateInfo();
}

bool TavEyedropperTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    // With both forms gone, a later end event finds no sample and applies nothing.
    m_sampledColor.reset();
    m_sampledColorRGB.reset();
    return true;
}

void TavEyedropperTool::applySampledColorLater()
{
    const std::weak_ptr<TavEyedropperTool> weakSelf = std::static_pointer_cast<TavEyedropperTool>(shared_from_this());
    // Copied now, since the members may change before the queued call runs. The raw values are
    // preferred over the display colour. The argument of value_or is evaluated in either case, so
    // m_sampledColor must be set when this method is called.
    const TavColor color = m_sampledColorRGB.value_or(*m_sampledColor);
    // A queued call runs from the event loop, after the current event handler has returned, so the
    // tool is not switched in the middle of its own end event.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weakSelf, color] {
            const auto self = weakSelf.lock();
            if (!self) return;
            if (const auto colors = colorsLibrary()) {
                // Comes before the tool switch below, while the tool that did the sampling has not
                // yet been left by this call.
                colors->setColorInCurrentTool(TavColorPresetItem::createWithColor(color));
                colors->addRecentColorToList();
            }
            const auto tools = TavPresetManager::sharedInstance().toolsContainer();
            // Going back to the previous tool wins when both requests are set. Each flag is
            // cleared before its switch, so one request causes one switch.
            if (self->m_returnToPreviousToolAfterSampling) {
                self->m_returnToPreviousToolAfterSampling = false;
                tools->setActiveToolToPrevious();
            } else if (self->m_returnToRecentPaintToolAfterSampling) {
                self->m_returnToRecentPaintToolAfterSampling = false;
                tools->activateRecentPaintTool();
                if (tools->canSetClearBlending() && tools->isClearBlending()) tools->setClearBlending();
            }
        },
        Qt::QueuedConnection);
}

// --- Sampling -----------------------------------------------------------------------------------

TavPoint TavEyedropperTool::sampledLocationFromEvent(const std::shared_ptr<TavEvent>& event)
{
    m_iosCursorOffset = TavPoint(0, 0);
    return event->offsetLocation();
}

// The full refresh behind a press or drag. The order counts: colour and area are read first, then
// the colour is converted, and only then do the info bar and the cursor use them.
void TavEyedropperTool::updateSampleColorWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint location = sampledLocationFromEvent(event);
    // Within one pixel at high zoom the pointer moves often without changing the place sampled.
    if (location == m_sampledLocation) return;
    sampleColorWithEvent(event);
    const auto image = sampledImage();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (image && canvas) {
        // The division turns device pixels into points: a zoom of 8 on a screen of scale 2 is 4
        // points per picture pixel, which is under the limit and gives the 45-pixel area.
        const float pointsPerPixel = canvas->canvasZoom() / float(exif::screenScale());
        m_sampleArea13x13 = image->geometry().sampleAreaAtPointSize(location, loupeAreaSideForZoom(pointsPerPixel));
    }
    assignImageColorSpace();
    // Recorded only here, not while hovering, so a press after a hover still does the full
    // refresh.
    m_sampledLocation = location;
    updateInfo();
    updateCursor();
}

void TavEyedropperTool::assignImageColorSpace()
{
    if (!m_sampledColor) return;
    // The raw values must be saved first, because the next line overwrites them with the colour
    // converted for display. Applying and the info bar use the saved ones.
    m_sampledColorRGB = m_sampledColor;
    m_sampledColor = color::colorByAssigningColorSpaceSrgbOutput(*m_sampledColor, activeColorSpace(), true);
}

void TavEyedropperTool::sampleColorWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint location = sampledLocationFromEvent(event);
    const int source = properties()->integerForKey(kSample);
    const int size = properties()->integerForKey(kSampleSize);
    // Brings the snapshot in line with the chosen source before the switch reads it.
    updateSampleStorage();
    const auto image = sampledImage();
    if (!image) return;
    switch (source) {
    case kCurrentLayer: m_sampledColor = image->geometry().sampleColorInActiveLayerAtPointWithSampleSize(location, size); break;
    case kReference:
    case kCurrentAndBelow:
        // Without pixels to read the previous sample stays.
        if (!m_sampleStorage) return;
        // A size of 1 reads a single pixel and counts a place without one as transparent; other
        // sizes average a square around the location.
        m_sampledColor = size == 1 ? m_sampleStorage->colorAtLocation(location).value_or(TavColor::clear())
                                   : averageColorFromSampleStorageAtLocation(location);
        break;
    // Takes all layers, and also any value the cases above do not name.
    default: m_sampledColor = image->geometry().sampleColorAtPointWithSampleSize(location, size); break;
    }
}

void TavEyedropperTool::updateSampleStorage()
{
    const int source = properties()->integerForKey(kSample);
    // A snapshot is reused as long as the source stays the same. If none could be made, the
    // storage is null and the next sample tries again.
    if (source == m_sampleStorageMode && m_sampleStorage) return;
    m_sampleStorageMode = source;
    if (source != kReference && source != kCurrentAndBelow) {
        // These two sources read from the image itself, so a snapshot left by another source would
        // only hold memory.
        if (source == kCurrentLayer || source == kAllLayers) releaseSampleStorage();
        return;
    }
    // Drops the averaging buffer along with the old pixels; otherwise averages would go on coming
    // from the former source.
    releaseSampleStorage();
    const auto image = sampledImage();
    if (!image) return;
    // The infinite rectangle puts no limit on the area, so later samples elsewhere can use the
    // same snapshot.
    m_sampleStorage = source == kCurrentAndBelow ? image->renders().currentAndBelowRAMStorageWithRect(TavRect::infinite())
                                                 : image->renders().referenceRAMStorageWithRect(TavRect::infinite());
}

// Built on the first average and then kept as long as the snapshot, so sampling single pixels
// never pays for it.
void TavEyedropperTool::updateSampleStorageMipmapBufferIfNecessary()
{
    if (m_sampleStorageMipmapBuffer || !m_sampleStorage) return;
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(TavRect(0, 0, m_sampleStorage->size().width, m_sampleStorage->size().height));
    buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(TavPoint(0, 0));
    buffer->setFormat(m_sampleStorage->format());
    buffer->setColorForCreatedStorages(TavColor::clear());
    buffer->setName(QStringLiteral("Sample Source Storage Temp"));
    // Level 1 is the only level prepared; it receives the entire snapshot at the origin, so
    // document locations can be used on it without an offset.
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    buffer->bufferInLevel(1)->loadStorageAtOrigin(*m_sampleStorage, TavPoint(0, 0));
    m_sampleStorageMipmapBuffer = std::move(buffer);
}

TavColor TavEyedropperTool::averageColorFromSampleStorageAtLocation(TavPoint location)
{
    // Builds the buffer if needed. Without a snapshot there is no level to read, and the result is
    // a clear colour.
    updateSampleStorageMipmapBufferIfNecessary();
    const auto level = m_sampleStorageMipmapBuffer ? m_sampleStorageMipmapBuffer->bufferInLevel(1) : nullptr;
    return level ? level->averageColorInArea(sampleSizeAreaFromLocation(location)) : TavColor::clear();
}

TavRect TavEyedropperTool::sampleSizeAreaFromLocation(TavPoint location) const
{
    // The stored option is a size choice, not a width in pixels, so it is translated into a side
    // first.
    const int side = TavImageGeometry::sampleSideForSampleSize(properties()->integerForKey(kSampleSize));
    return TavImageGeometry::sampleAreaAtPointWithSide(location, side);
}

// Both pointers are tested and then reset, so calling it again does nothing, and the next sample
// that needs a snapshot makes a new one.
void TavEyedropperTool::releaseSampleStorage()
{
    if (m_sampleStorageMipmapBuffer) m_sampleStorageMipmapBuffer->cleanup();
    m_sampleStorageMipmapBuffer.reset();
    if (m_sampleStorage) m_sampleStorage->cleanup();
    m_sampleStorage.reset();
}

// --- Info bar and cursor ------------------------------------------------------------------------

void TavEyedropperTool::updateInfo()
{
    // Shows the raw values, not the converted ones, and leaves the bar untouched when the setting
    // is off or nothing has been sampled.
    if (!TLSettings::boolForKey(TLSettingShowRGBAValuesWhenUsingEyedropper) || !m_sampledColorRGB) return;
    const float r = float(m_sampledColorRGB->r), g = float(m_sampledColorRGB->g), b = float(m_sampledColorRGB->b);
    const float a = float(m_sampledColorRGB->a);
    // A fully transparent sample has no visible colour, so only its alpha is shown.
    if (a == 0) {
        TavShowInfoBar(QString::asprintf("Alpha: %d (%.2f)", roundedByte(a), double(a)), false);
        return;
    }
    TavShowInfoBar(QString::asprintf("RGBA: %d, %d, %d, %d (%.2f, %.2f, %.2f, %.2f)", roundedByte(r), roundedByte(g), roundedByte(b),
                                     roundedByte(a), double(r), double(g), double(b), double(a)),
                   false);
}

void TavEyedropperTool::updateCursor()
{
    if (!m_bigCursor) {
        TavTool::updateCursor();
        return;
    }
    // Right after a revoke there is nothing to show: the cursor stays as it was.
    const TavBitmapImage image = cursorImageWithColorArea(m_sampledColor, m_sampleArea13x13);
    if (image.isNull()) return;
    const QSizeF size = image.sizeInPoints();
    // The hot spot is the picture's centre, so the 126-point loupe sits with its point (63, 63) on
    // the pointer.
    setCursor(TavToolCursor(image, TavPoint(size.width() / 2, size.height() / 2)));
}

TavBitmapImage TavEyedropperTool::cursorImageWithColorArea(const std::optional<TavColor>& color, const QList<TavColor>& area) const
{
    const QByteArray space = activeColorSpace();
    // Goes through the same conversion as the sample, so the loupe's two halves can be compared by
    // eye. Black stands in while the tool holds no colour.
    const TavColor toolColor = color::colorByAssigningColorSpaceSrgbOutput(m_color ? m_color->color() : TavColor::black(), space, true);
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    TavEyedropperLoupe::View view;
    view.scale = exif::screenScale();
    view.angle = canvas ? canvas->canvasAngle() : 0;
    view.mirror = canvas && canvas->mirror();
    view.zoomed = TLSettings::boolForKey(TLSettingZoomedEyedropperKey);
    view.colorSpace = space;
    return TavEyedropperLoupe::imageWithColorAreaToolColor(color, area, toolColor, view);
}

// Does nothing without a current group or a colour. The group gets a copy, so the swatch and the
// tool do not share one item.
void TavEyedropperTool::addPresetItem()
{
    const auto colors = colorsLibrary();
    const auto group = colors ? colors->currentGroup() : nullptr;
    if (!group || !m_color) return;
    group->addItem(m_color->copy());
    TavShowInfoBar(TavLocalization::tr("ColorEditor", "Color Swatch Added"), true);
}
