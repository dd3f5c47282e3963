/*
 * Extends the freehand tool with strokes that mix in loaded paint or a square of pixels picked
 * from the canvas. While the source marker is picking, pointer events go to it instead of the
 * freehand base, and the end of the pick copies the square into a storage held here, plus a second
 * one when symmetry is on. updateParametersOfDrawable later hands both storages to the wet-paint
 * drawable. Undo, redo, closed undo groups and changes to the sample option, the brush or its
 * transparency can make the drawable's copy of the layer stale, and these paths lead to
 * reloadContent. The undo observers live from activate to deactivate.
 */
#include "engine/tools/TavWetPaintTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavPaintingToolOptions.h"
#include "platform/TavInputMapping.h"
#include "platform/TavNotification.h"
#include "platform/TavUndoManager.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavWetPaintTool, false)

namespace {

// These values are compared with integers stored under the sample key and the brush's blending
// keys, or returned as a transparency mode, so they must stay in step with what is stored.
constexpr int kWetCurrentLayerSample = 1;
constexpr int kWetFullTransparency = 3;
constexpr int kWetAddTransparency = 2;
constexpr int64_t kWetClearBlendMode = 33;
// Edge mode of a source square: the layer's border pixels repeated beyond it.
constexpr int64_t kWetSourceEdgeMode = 2;
// Change kinds of "TavPresetItemDidChange": 1 replaced a sub-object.
constexpr int kWetObjectReplaced = 1;

const QString kWetSampleKey = QStringLiteral("sample");
const QString kWetBrushKey = QStringLiteral("brush");

std::shared_ptr<TavImage3> wetPaintImage() { return TavDocumentControllerInterface::currentActiveImage(); }

struct WetPresetChange {
    std::shared_ptr<TavPropertyObject> item;
    QString key;
    int change = 0;
};

// A missing entry becomes a null item, an empty key or 0. A null item equals neither the tool nor
// its brush, so the handlers below then take no action of their own on it.
WetPresetChange wetPresetChangeOf(const TavNotification& notification)
{
    const QVariantMap dictionary = notification.objectDictionary();
    return {dictionary.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPropertyObject>>(),
            dictionary.value(QStringLiteral("key")).toString(), dictionary.value(QStringLiteral("change")).toInt()};
}

// The source square moved, along each axis on which it lies wholly beside the layer, until its
// nearest row or column is the layer's border. The clamped fetch repeats only border pixels inside
// the square, so a square that misses the layer would come back clear; moved, it gives the pixels
// that clamping the square itself gives, as every row and column beside the layer repeats the
// same border.
TavRect sourceRectReachingLayer(const TavRect& square, const TavRect& layer)
{
    // An empty layer has no border row or column to move to.
    if (layer.isEmpty()) return square;
    const auto reach = [](double origin, double length, double layerMin, double layerMax) {
        // For a layer from 0 to 100 and a length of 20, an origin of -30 ends at -10 and becomes
        // -19, which covers just column 0 of the layer. An origin of 120 becomes 99. An origin of
        // -10 already overlaps and stays.
        if (origin + length <= layerMin) return layerMin + 1 - length;
        if (origin >= layerMax) return layerMax - 1;
        return origin;
    };
    return {reach(square.minX(), square.width(), layer.minX(), layer.maxX()),
            reach(square.minY(), square.height(), layer.minY(), layer.maxY()), square.width(), square.height()};
}

}  // namespace

void TavWetPaintTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    paintingToolOptions::addSample(*properties());
    // loadsPaint() is asked once, while the properties are built, so its answer then decides
    // whether the action exists.
    if (loadsPaint())
        properties()->addActionTarget(QStringLiteral("loadPaint"), std::static_pointer_cast<TavWetPaintTool>(shared_from_this()),
                                      &TavWetPaintTool::loadPaint);
}

// With autoclean on, no picked square is kept: loadCanvasAtLocation declines to load one and
// updateParametersOfDrawable drops those already held. Without a brush the answer is false.
bool TavWetPaintTool::brushAutoclean() const { return brush() && brush()->properties()->boolForKey(TavBrushKeys::kBrushAutoclean); }

// ---------------------------------------------------------------------------------------------
// Paint

void TavWetPaintTool::setBrush(std::shared_ptr<TavBrushPresetItem> brush)
{
    TavFreehandTool::setBrush(std::move(brush));
    // Comes after the base call so that the paint is loaded with the new brush already handed
    // over.
    loadPaint();
}

void TavWetPaintTool::setColor(std::shared_ptr<TavColorPresetItem> color)
{
    TavFreehandTool::setColor(std::move(color));
    loadPaint();
}

// Null unless the active layer is a TavLayer3 and the active drawable is a stroke drawing of the
// wet-paint kind. A non-null result therefore also means that there is an active image and that a
// cast to TavStrokeDrawing succeeds; loadCanvasAtLocation relies on both.
std::shared_ptr<TavDrawable3> TavWetPaintTool::activeWetPaintDrawable() const
{
    const auto image = wetPaintImage();
    if (!image || !std::dynamic_pointer_cast<TavLayer3>(image->layers().layerTypeActiveLayer())) return nullptr;
    auto drawable = image->sessions().activeDrawable();
    const auto drawing = std::dynamic_pointer_cast<TavStrokeDrawing>(drawable);
    return drawing && drawing->strokeDrawingKind() == TavStrokeDrawingParameters::Kind::WetPaint ? drawable : nullptr;
}

// Does nothing for a tool that loads no paint or while no wet-paint drawable is active, so the
// setters and handlers call it without checking first.
void TavWetPaintTool::loadPaint()
{
    if (!loadsPaint()) return;
    if (const auto drawing = std::dynamic_pointer_cast<TavStrokeDrawing>(activeWetPaintDrawable())) drawing->loadPaint();
}

bool TavWetPaintTool::keyDown(int keyCode)
{
    // Tested before the base sees the key. A tool that loads no paint leaves the combination to
    // the base.
    if (loadsPaint() && keyCode == TavInputMapping::kKeyL && isCommandKeyDown()) {
        loadPaint();
        return true;
    }
    return TavFreehandTool::keyDown(keyCode);
}

int TavWetPaintTool::wetTransparencyMode() const
{
    if (!brush()) return TavFreehandTool::wetTransparencyMode();
    const auto& brushProperties = brush()->properties();
    const int mode = int(brushProperties->integerForKey(TavBrushKeys::kBlendTransparencyMode));
    // Clear blending cannot be combined with full transparency here: blending 33 with mode 3 gives
    // 2, while blending 33 with mode 1 stays 1 and any other blending leaves mode 3 as it is.
    return brushProperties->integerForKey(TavBrushKeys::kBlending) == kWetClearBlendMode && mode == kWetFullTransparency ? kWetAddTransparency : mode;
}

void TavWetPaintTool::updateParametersOfDrawable(TavStrokeDrawing& drawable)
{
    if (drawable.strokeDrawingKind() == TavStrokeDrawingParameters::Kind::WetPaint) {
        drawable.setSmudgeOnly(!loadsPaint());
        // Must precede the two setters: with an autoclean brush the drawable then receives null
        // storages, even if a square was picked earlier with another brush.
        if (brushAutoclean()) dropSourceStorages();
        drawable.setSourceStorage(m_sourceStorage);
        drawable.setSourceSymmStorage(m_sourceSymmStorage);
    }
    TavFreehandTool::updateParametersOfDrawable(drawable);
}

// Marks the drawable's parameters as invalid before asking the layer to copy its content. Without
// an image, or with an active layer that is not a TavLayer3, nothing happens.
void TavWetPaintTool::reloadContent()
{
    const auto image = wetPaintImage();
    const auto layer = image ? std::dynamic_pointer_cast<TavLayer3>(image->layers().layerTypeActiveLayer()) : nullptr;
    if (!layer) return;
    if (const auto drawable = image->sessions().activeDrawable()) drawable->invalidateParameters();
    layer->copyContentToDrawableIfNecessary();
}

// ---------------------------------------------------------------------------------------------
// Loading from the canvas

void TavWetPaintTool::dropSourceStorages()
{
    m_sourceStorage.reset();
    m_sourceSymmStorage.reset();
}

void TavWetPaintTool::loadCanvasAtLocation(const TavPoint& location)
{
    const auto drawable = activeWetPaintDrawable();
    if (!drawable || brushAutoclean()) return;
    // The old squares go first, so a load that fails, or symmetry that has since been turned off,
    // leaves no stale storage behind.
    dropSourceStorages();
    const auto image = wetPaintImage();
    const bool symmetry = image->properties()->boolForKey(QStringLiteral("symmEnabled")) && symmetryAllowed();
    m_sourceStorage = loadCanvasToStorageAtLocation(location);
    if (symmetry) {
        // Only the centre of the square is mirrored. The pixels around the mirrored point are
        // copied as they lie on the canvas.
        const QPointF mirrored = drawable->symmetryTransform().map(QPointF(location.x, location.y));
        m_sourceSymmStorage = loadCanvasToStorageAtLocation(TavPoint(mirrored.x(), mirrored.y()));
    }
    std::dynamic_pointer_cast<TavStrokeDrawing>(drawable)->resetLayerBelowStampStorage();
}

std::shared_ptr<TavStorage2> TavWetPaintTool::loadCanvasToStorageAtLocation(const TavPoint& location) const
{
    const auto drawable = activeWetPaintDrawable();
    if (!drawable || !brush()) return nullptr;
    const auto source = drawable->mergerToCopyContent();
    const auto pixels = source ? TavToolSourceMarker::fullResolutionPixelsOf(*source) : nullptr;
    const auto ownPixels = TavToolSourceMarker::fullResolutionPixelsOf(*drawable);
    if (!pixels || !ownPixels) return nullptr;
    const TavSize side = std::dynamic_pointer_cast<TavStrokeDrawing>(drawable)->neededWetContentSizeForBrush(*brush());
    // The pixels are read from the merger's source, but the storage takes the format of the
    // drawable's own pixels, which is why both were required above.
    auto storage = TavStorage2::createWithSizeColorFormat(side, std::nullopt, ownPixels->format());
    storage->setName(QStringLiteral("Tool Layer Below"));
    // std::round rounds halves away from zero.
    const TavPoint origin(std::round(location.x - side.width / 2), std::round(location.y - side.height / 2));
    const auto layer = pixels->mipmapBuffer();
    // The origin is a whole number: with a side of 64 and a location at 100.5, 100.5 - 32 = 68.5
    // becomes 69.
    const TavRect square(origin, side);
    // Only the origin can move, so the fetched rectangle keeps the size the storage was created
    // with. Without a mipmap buffer there is no layer rectangle to reach for, and the square is
    // used as it is.
    const TavRect fetched = layer ? sourceRectReachingLayer(square, layer->rectInDocumentSpace()) : square;
    pixels->getVRAMStorageWithRectDestStorageEdgeMode(fetched, storage, kWetSourceEdgeMode);
    return storage;
}

// ---------------------------------------------------------------------------------------------
// Events

void TavWetPaintTool::activate()
{
    const auto self = std::static_pointer_cast<TavWetPaintTool>(shared_from_this());
    m_didUndoObserver = TavObserver::observeNotificationTargetSelector(TavUndoManager::DidUndoChangeNotification, self,
                                                                       &TavWetPaintTool::didUndoOrRedo);
    m_didRedoObserver = TavObserver::observeNotificationTargetSelector(TavUndoManager::DidRedoChangeNotification, self,
                                                                       &TavWetPaintTool::didUndoOrRedo);
    // The closing of an undo group shares the handler, so the drawable's copy is also refreshed
    // after new edits, not just when old ones are undone or redone.
    m_didCloseUndoGroupObserver = TavObserver::observeNotificationTargetSelector(TavUndoManager::DidCloseUndoGroupNotification, self,
                                                                                 &TavWetPaintTool::didUndoOrRedo);
    TavFreehandTool::activate();
}

void TavWetPaintTool::deactivate()
{
    // Each observer is cleaned up before its pointer is released. Null ones are skipped, so the
    // loop also copes with a tool that was never activated.
    for (auto* observer : {&m_didUndoObserver, &m_didRedoObserver, &m_didCloseUndoGroupObserver}) {
        if (*observer) (*observer)->cleanup();
        observer->reset();
    }
    TavFreehandTool::deactivate();
    m_marker.remove(*this);
}

void TavWetPaintTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // The event stops here, so a press that picks a source starts no stroke in the base.
    if (isSourceMode()) {
        m_marker.beginPicking(*this, TavToolSourceMarker::sampledLocationFromEvent(*event));
        return;
    }
    TavFreehandTool::beginWithEvent(event);
}

void TavWetPaintTool::longTapBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // A long tap starts picking without source mode. From here on isPicking() steers the move and
    // end events.
    m_marker.beginPicking(*this, TavToolSourceMarker::sampledLocationFromEvent(*event));
}

void TavWetPaintTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Asks the marker rather than isSourceMode(), so a pick in progress continues even if the
    // source mode changes during the drag.
    if (m_marker.isPicking()) {
        m_marker.continuePicking(TavToolSourceMarker::sampledLocationFromEvent(*event));
        return;
    }
    m_marker.remove(*this);
    TavFreehandTool::moveWithEvent(event);
}

void TavWetPaintTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_marker.isPicking()) {
        m_marker.endPicking();
        // The square is loaded around the point where the pointer is released, not where the pick
        // began.
        loadCanvasAtLocation(TavToolSourceMarker::sampledLocationFromEvent(*event));
        return;
    }
    TavFreehandTool::endWithEvent(event);
}

bool TavWetPaintTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // A pick has no stroke in the base to revoke, so the base is not asked.
    if (m_marker.isPicking() || isSourceMode()) return false;
    return TavFreehandTool::revokeWithEvent(event);
}

void TavWetPaintTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavToolSourceMarker::updateCursorLabel(*this);
    TavFreehandTool::mouseMovedWithEvent(event);
}

void TavWetPaintTool::keyOptionFlagChanged()
{
    TavToolSourceMarker::updateCursorLabel(*this);
    // The key can change while the pointer rests, so the cursor is redrawn now instead of at the
    // next mouse move.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
}

QString TavWetPaintTool::descriptionAttributedString() const
{
    return addAttributesToDescription(
        QStringLiteral("⌥ Click or Long Click to load from layer or use Eyedropper. ⌘+L to load paint. [ to decrease brush size.  ] to "
                       "increase brush size.  ⌃ to disable snapping."),
        {QStringLiteral("⌘\\+L"), QStringLiteral("\\["), QStringLiteral("\\]"), QStringLiteral("⌃"), QStringLiteral("⌥"),
         QStringLiteral("Long Click"), QStringLiteral("Click")});
}

// ---------------------------------------------------------------------------------------------
// Keeping the drawable's copy fresh

void TavWetPaintTool::didUndoOrRedo(const TavNotification&)
{
    // Without a brush this is null, which makes worksOnLayer false and leads to a reload. The
    // const reference keeps the temporary made by the conditional alive.
    const auto& brushProperties = brush() ? brush()->properties() : nullptr;
    // The stroke works on the layer's own pixels, which undo restores in place.
    const bool worksOnLayer = properties()->integerForKey(kWetSampleKey) == kWetCurrentLayerSample && wetTransparencyMode() == kWetFullTransparency &&
                              brushProperties && brushProperties->floatForKey(TavBrushKeys::kOpacity) == 1 &&
                              (!brushProperties->boolForKey(TavBrushKeys::kPatternEnabled) ||
                               brushProperties->boolForKey(TavBrushKeys::kPatternEachStroke));
    // One failed condition is enough to reload: an opacity of 0.5, for instance, or clear
    // blending, for which wetTransparencyMode() never returns full transparency.
    if (!worksOnLayer) reloadContent();
}

void TavWetPaintTool::propertyChanged(const QString& key)
{
    // An inactive tool leaves the image alone, but the base is told of the key in either case.
    if (key == kWetSampleKey && isActive()) {
        if (const auto image = wetPaintImage()) image->invalidateGraph();
        reloadContent();
    }
    TavFreehandTool::propertyChanged(key);
}

void TavWetPaintTool::presetItemChanged(const TavNotification& notification)
{
    const WetPresetChange change = wetPresetChangeOf(notification);
    // The tool's own changes; those of its brush and colour reach childObjectOrPropertyChanged.
    if (change.item.get() == static_cast<TavPropertyObject*>(this) && change.key == kWetBrushKey && change.change == kWetObjectReplaced) {
        if (const auto image = wetPaintImage()) image->invalidateGraph();
        // The drawing gets the new brush's parameters before its content is reloaded.
        if (const auto drawing = activeStrokeDrawing()) updateParametersOfDrawable(*drawing);
        reloadContent();
    }
    TavFreehandTool::presetItemChanged(notification);
}

void TavWetPaintTool::childObjectOrPropertyChanged(const TavNotification& notification)
{
    // Runs for every change to a child object, before the narrower test that decides on a reload.
    loadPaint();
    const WetPresetChange change = wetPresetChangeOf(notification);
    const bool brushChanged = brush() && change.item.get() == static_cast<TavPropertyObject*>(brush().get());
    // A blending change counts only while the stored mode is 3, as only then does
    // wetTransparencyMode() depend on blending. With mode 3, switching to blending 33 turns the
    // result from 3 into 2; with mode 1 it stays 1 and no reload is needed.
    const bool transparencyChanged =
        brushChanged && (change.key == TavBrushKeys::kBlendTransparencyMode ||
                         (change.key == TavBrushKeys::kBlending && brush()->properties()->integerForKey(TavBrushKeys::kBlendTransparencyMode) == kWetFullTransparency));
    if (transparencyChanged) {
        if (const auto image = wetPaintImage()) image->invalidateGraph();
        if (const auto drawing = activeStrokeDrawing()) updateParametersOfDrawable(*drawing);
        reloadContent();
    }
    TavFreehandTool::childObjectOrPropertyChanged(notification);
}
