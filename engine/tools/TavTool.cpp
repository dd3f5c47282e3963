/*
 * Implements the shared behaviour of canvas tools: looking up kinds by number or name, switching
 * on and off, and turning raw canvas input into one gesture at a time. A press passes the layer
 * check, then goes either to a movable helper or to the tool's own begin, move and end handlers;
 * that choice holds until release. The press must come first, because drags, releases and revokes
 * do nothing unless it set m_gestureStarted. activate() and deactivate() bracket the observer,
 * image link and key monitor. Tool code leans on shared singletons for the current image, canvas,
 * presets and gesture state.
 */
#include "engine/tools/TavTool.h"

#include <QRegularExpression>

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavDotHelper.h"
#include "engine/canvas/TavEmptyHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/features/TavImageHelperDelegate.h"
#include "engine/canvas/TavPivotHelper.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavToolImageLink.h"
#include "engine/tools/TavToolKeyMonitor.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavClock.h"
#include "platform/TavException.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"
#include "util/TavResources.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavTool, false, &TavTool::classFromType, &TavTool::typeFromName)

namespace {

// Both number and name serve as search keys, so each must be unique in the table: the lookups
// return the first row that matches.
struct ToolType {
    qint64 number;
    const char* name;
    // The class, or null when the number is retired.
    const char* className;
};

// Lookups scan the rows one by one, so the numbers may have gaps, as between 35 and 999. A retired
// kind keeps its row so that its number and name still translate into each other.
constexpr ToolType kToolTypes[] = {
    {1, "move", "TavMoveTool"},
    {2, "paint", "TavPaintTool"},
    {3, "pencil", nullptr},
    {4, "eraser", "TavEraserTool"},
    {5, "smudge", "TavSmudgeTool"},
    {6, "selectrect", "TavSelectRectTool"},
    {7, "bucketfill", "TavBucketFillTool"},
    {8, "guidelines", "TavGuidelinesTool"},
    {9, "zoom", "TavZoomTool"},
    {10, "pan", "TavPanTool"},
    {11, "rotate", "TavRotateTool"},
    {12, "transform", "TavFreeTransformTool"},
    {13, "filter", "TavFilterTool"},
    {14, "feature", "TavFeatureTool"},
    {15, "operation", "TavOperationTool"},
    {16, "text", "TavTextTool"},
    {17, "selectellipse", "TavSelectEllipseTool"},
    {18, "eyedropper", "TavEyedropperTool"},
    {19, "selectlasso", "TavSelectLassoTool"},
    {20, "selectpolygon", "TavSelectPolyLassoTool"},
    {21, "crop", "TavCropTool"},
    {22, "fill", "TavFillTool"},
    {23, "patternfill", "TavPatternFillTool"},
    {24, "patternbucketfill", "TavPatternBucketFillTool"},
    {25, "selectmagicwand", "TavSelectMagicWandTool"},
    {26, "gradientfill", "TavGradientFillTool"},
    {27, "wetpaint", "TavWetPaintTool"},
    {28, "blur", "TavBlurTool"},
    {29, "sharpen", "TavSharpenTool"},
    {30, "dodge", "TavDodgeTool"},
    {31, "burn", "TavBurnTool"},
    {32, "sponge", "TavSpongeTool"},
    {33, "clone", "TavCloneTool"},
    {34, "heal", "TavHealTool"},
    {35, "elastify", "TavElastifyTool"},
    {999, "quickadjustment", "TavQuickAdjustmentTool"},
    {1001, "brushpreview", "TavBrushPreviewTool"},
    {1002, "null", "TavNullTool"},
    {1003, "adjustment", "TavAdjustmentTool"},
};

const ToolType* toolTypeForNumber(qint64 number)
{
    const auto* entry = std::find_if(std::begin(kToolTypes), std::end(kToolTypes), [number](const ToolType& t) { return t.number == number; });
    return entry == std::end(kToolTypes) ? nullptr : entry;
}

struct LayerAlert {
    int code;
    const char* title;
    const char* text;
};

// A code without a row here shows no alert and lets the tool go on. kLayerRefused is left out on
// purpose of the lookup: showlayerErrorAlertIfNecessary handles it before searching, as a refusal
// without a message.
constexpr LayerAlert kLayerAlerts[] = {
    {TavTool::kNeedsRasterLayer, "Select raster layer", "This tool works only with raster layers."},
    {TavTool::kNeedsRasterOrTextLayer, "Select raster or text layer", "This tool works only with raster or text layers."},
    {TavTool::kLayerHidden, "Current layer is hidden", "This tool works only with visible layers."},
    {TavTool::kNeedsAdjustmentLayer, "Select adjustment layer", "This tool works only with adjustment layers."},
    {TavTool::kPixelsLocked, "Disable 'Lock Pixels'", "Cannot use this tool because current layer is locked"},
    {TavTool::kLayerNotInGraph, "Select other layer", "You cannot paint on this layer."},
};

// One query shared by all tools, replaced through setActiveLayerQuery. As a function-local static
// it is built on first use, so it can be set no matter in which order other globals are
// initialised. Until then it is empty, and isCorrectLayerSelected tests for that.
TavTool::ActiveLayerQuery& activeLayerQuery()
{
    static TavTool::ActiveLayerQuery query;
    return query;
}

std::shared_ptr<TavToolsPresetContainer> toolsContainer() { return TavPresetManager::sharedInstance().toolsContainer(); }

TavProcessingManager& processingManager() { return TavProcessingManager::sharedInstance(); }

// The cast gives null when the preset manager holds no container of this type, so callers check
// the result before using it.
std::shared_ptr<TavBrushesPresetContainer> brushesLibrary()
{
    return std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
}

constexpr qint64 kBrushPreviewType = 1001;
// Dynamic guides stay a moment after the drag that showed them.
constexpr double kDynamicGuidesHideDelay = 0.1;

// Being noreturn, it lets the accessors below that have no general answer leave out a return
// value.
[[noreturn]] void throwUnimplemented(const char* operation, const QString& className)
{
    throw TavUnimplemented(QStringLiteral("%1: in %2").arg(QLatin1String(operation), className).toStdString());
}

}  // namespace

TavTool::TavTool() = default;
TavTool::~TavTool() = default;

// ---------------------------------------------------------------------------------------------
// Types

const TavPresetItemClass* TavTool::classFromType(qint64 type)
{
    // Null has two causes: an unknown number, or a retired one. For 3 the row is found but has no
    // class, so this gives null while typeNameForType(3) still gives "pencil".
    const ToolType* entry = toolTypeForNumber(type);
    return entry && entry->className ? TavPresetItemClass::classNamed(QLatin1String(entry->className)) : nullptr;
}

// The match is exact and case-sensitive: "paint" gives 2, "Paint" gives 0. No row uses 0, so it
// can stand for an unknown name.
qint64 TavTool::typeFromName(const QString& name)
{
    const auto* entry = std::find_if(std::begin(kToolTypes), std::end(kToolTypes), [&name](const ToolType& t) { return name == QLatin1String(t.name); });
    return entry == std::end(kToolTypes) ? 0 : entry->number;
}

QString TavTool::typeNameForType(qint64 type)
{
    const ToolType* entry = toolTypeForNumber(type);
    return entry ? QLatin1String(entry->name) : QString();
}

// Compares class, then properties, then name. Item classes are compared by address, so this relies
// on there being one class object per kind.
bool TavTool::isEqual(const TavPresetItem& other) const
{
    if (this == &other) return true;
    if (&other.itemClass() != &itemClass()) return false;
    // The qualified calls bypass any override of properties(), so both sides are compared by what
    // the base class stores.
    const auto mine = TavPresetItem::properties();
    const auto theirs = other.TavPresetItem::properties();
    // With both property sets present their contents decide. Otherwise the pointers are compared,
    // which gives equality only when both are null.
    if (mine && theirs ? !mine->isEqual(*theirs) : mine != theirs) return false;
    return other.name().isEmpty() || other.name() == name();
}

// ---------------------------------------------------------------------------------------------
// What every kind answers

qint64 TavTool::toolpack() const { throwUnimplemented("toolpack", className()); }
// Like its neighbours, this throws when called, not when the tool is created. A concrete kind has
// to override them before use: activate() can already reach needsBrush(), and a press can reach
// requiredLayerMode().
int TavTool::drawableMode() const { throwUnimplemented("drawableMode", className()); }
QString TavTool::drawableClass() const { throwUnimplemented("drawableClass", className()); }
int TavTool::requiredLayerMode() const { throwUnimplemented("requiredLayerMode", className()); }
bool TavTool::needsBrush() const { throwUnimplemented("needsBrush", className()); }
bool TavTool::needsColor() const { throwUnimplemented("needsColor", className()); }

int TavTool::cursorType() const { return requiredCursorType().value_or(TLSettings::integerForKey(TLSettingCursorShapeKey)); }

// Saving is held back while a helper is being dragged or a gesture is running, even for kinds that
// allow saving while active. Other kinds must also be inactive.
bool TavTool::saveAllowed() const
{
    if (m_draggedHelper) return false;
    return !m_gestureStarted && (saveAllowedWhenActive() || !m_active);
}

bool TavTool::supportsFlow() const
{
    const auto parameters = properties();
    return parameters && parameters->hasPropertyForKey(QStringLiteral("flow"));
}

// ---------------------------------------------------------------------------------------------
// Layer check

void TavTool::setActiveLayerQuery(ActiveLayerQuery query) { activeLayerQuery() = std::move(query); }

// The order of the tests decides which single code is reported. A raster layer that is both hidden
// and pixel-locked gives kLayerHidden, so the user hears about the lock only after showing the
// layer.
int TavTool::layerCheckCode(int requiredLayerMode, bool worksWithPixelsLocked, bool correctForTool, const ActiveLayerState& layer)
{
    if (!correctForTool) return kLayerRefused;
    // kAnyLayer skips the visibility test but not the lock test after it. Without an active layer
    // both are passed over, and the switch decides.
    if (requiredLayerMode != kAnyLayer && layer.hasActiveLayer && !layer.isReallyVisible) return kLayerHidden;
    if (!worksWithPixelsLocked && layer.hasActiveLayer && layer.isPixelsLockedInSelfOrParent) return kPixelsLocked;
    switch (requiredLayerMode) {
    case kRasterLayer:
        if (!layer.hasActiveLayer || !layer.isLoadContentType) return kNeedsRasterLayer;
        // Only this mode asks whether the layer is connected; the raster-or-text case accepts a
        // layer without that test.
        return layer.isConnected ? kLayerFine : kLayerNotInGraph;
    case kRasterOrTextLayer:
        if (!layer.hasActiveLayer) return kNeedsRasterLayer;
        return layer.isLoadContentType || layer.isTextType ? kLayerFine : kNeedsRasterOrTextLayer;
    case kAdjustmentLayer:
        return layer.hasActiveAdjustmentLayer ? kLayerFine : kNeedsAdjustmentLayer;
    default:
        return kLayerFine;
    }
}

// The tool's own veto comes first. If no query is installed, or it has no state to report, the
// result is kLayerFine and requiredLayerMode() is not called at all.
int TavTool::isCorrectLayerSelected() const
{
    if (!isCorrectLayerSelectedForTool()) return kLayerRefused;
    const ActiveLayerQuery& query = activeLayerQuery();
    const std::optional<ActiveLayerState> layer = query ? query() : std::nullopt;
    if (!layer) return kLayerFine;
    return layerCheckCode(requiredLayerMode(), worksWithPixelsLocked(), true, *layer);
}

// Returns true when the tool must not act. With show false it only reports, except that a
// kLayerRefused result clears m_moved either way.
bool TavTool::showlayerErrorAlertIfNecessary(bool show)
{
    const int code = isCorrectLayerSelected();
    if (code == kLayerRefused) {
        m_moved = false;
        return true;
    }
    const auto* alert = std::find_if(std::begin(kLayerAlerts), std::end(kLayerAlerts), [code](const LayerAlert& a) { return a.code == code; });
    if (alert == std::end(kLayerAlerts)) return false;
    if (show) {
        m_moved = false;
        TavShowAlert(QLatin1String(alert->title), QLatin1String(alert->text));
    }
    return true;
}

// Limits a refusal to one alert per press. The first refused call shows the alert and sets the
// counter to 2; later calls, such as a long press following the same mouse-down, are refused
// silently until mouseUpInCanvas or activate() sets it back to 0.
bool TavTool::layerGateRefuses()
{
    if (m_layerErrorDisplayed > 0 || showlayerErrorAlertIfNecessary(true)) {
        m_layerErrorDisplayed = 2;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Activation

TavBitmapImage TavTool::icon() const { return TavBitmapImage(TavResources::imageNamed(iconName())); }

// Sets up what deactivate() takes down. The callbacks registered here hold the tool weakly, so
// neither the notification centre nor the key monitor keeps it alive.
void TavTool::activate()
{
    TavBreadcrumbs::leave(QStringLiteral("Tool activate: %1").arg(description()));
    invalidateCursor();
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->helpers().enableSnappingToGuidelines();
    m_layerErrorDisplayed = 0;
    TavHideInfoBar();
    const std::weak_ptr<TavTool> weakSelf = sharedTool();
    // The int's value is unused; the object only gives this registration an identity. deactivate()
    // passes the same pointer to remove the observer, so it must not be replaced in between.
    m_presetItemObserver = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_presetItemObserver),
        [weakSelf](const TavNotification& notification) {
            if (const auto self = weakSelf.lock()) self->presetItemChanged(notification);
        },
        TavPresetItemDidChange);
    resetCursor();
    m_imageLink = std::make_shared<TavToolImageLink>(sharedTool());
    TavToolImageLink::install(m_imageLink);
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->addDrawableIfActiveToolNeedsIt();
    m_active = true;
    m_eventsSinceActivate = false;
    updateControls();
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas(); canvas && canvas->canvasView())
        addSymmetryHelpersIfNecessary();
    // Brush groups are loaded here only once the main controller has appeared, so activating a
    // tool during startup skips this step.
    if (const auto appController = TavImageAppController::shared(); appController && appController->didControllerAppear())
        loadPresetBrushGroupIfNecessary();
    m_keyMonitor = std::make_unique<TavToolKeyMonitor>([weakSelf](int qtKey) {
        const auto self = weakSelf.lock();
        return self && self->handleKeyDown(qtKey);
    });
}

// Undoes activate(). It clears the gesture flag directly, without calling endWithEvent, so a
// release that arrives afterwards returns early in mouseUpInCanvas. resetAllGestures() then clears
// the shared gesture state to match.
void TavTool::deactivate()
{
    // The brush preview kind is excluded so that drawing a preview does not alter the recent
    // brushes. Tools without a brush are filtered out by the null test in handOverRecentBrush.
    if (type() != kBrushPreviewType) handOverRecentBrush(brushItem());
    m_gestureStarted = false;
    m_activateData.clear();
    removeAllHelpers();
    endTempUndoManagerIfNeeded();
    removeSymmHelpersIfExist();
    m_keyMonitor.reset();
    m_cachedStandardToolCursor.reset();
    dropBrushCursor();
    m_active = false;
    m_draggedHelper = nullptr;
    TavBreadcrumbs::leave(QStringLiteral("Tool deactivate: %1").arg(description()));
    // This must run before the token is reset, because the token is what identifies the observer
    // to remove.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_presetItemObserver));
    m_presetItemObserver.reset();
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->deleteDrawableIfExists();
    m_imageLink.reset();
    processingManager().resetAllGestures();
    savePresetBrushGroupIfNecessary();
}

void TavTool::prepare()
{
    if (!m_cursorValid) updateCursor();
}

// ---------------------------------------------------------------------------------------------
// Sub-objects

bool TavTool::changedAfterLastLoadOrSave() const { return TavPresetTool::changedAfterLastLoadOrSave() || m_childObjectOrPropertyChanged; }

// Both flags have to be cleared, since changedAfterLastLoadOrSave() combines them with "or".
// Leaving the local one set would keep the tool marked as changed right after a save.
void TavTool::resetChangedAfterLastLoadOrSave()
{
    m_childObjectOrPropertyChanged = false;
    TavPresetTool::resetChangedAfterLastLoadOrSave();
}

// The observer is registered without naming an object, so the sender may be unrelated to this
// tool. Identity, not equality, picks out the tool's own brush, colour, pattern and gradient, and
// only those mark it as changed. The cursor check and the hook below run for other items too.
void TavTool::presetItemChanged(const TavNotification& notification)
{
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPropertyObject>>();
    const auto isSubObject = [&item](const std::shared_ptr<TavPresetItem>& subObject) { return subObject && subObject.get() == item.get(); };
    if (item && (isSubObject(brushItem()) || isSubObject(colorItem()) || isSubObject(patternItem()) || isSubObject(gradientItem()))) {
        childObjectOrPropertyChanged(notification);
        m_childObjectOrPropertyChanged = true;
    }
    updateCursorIfNecessaryForPresetItem(item);
    presetItemDidChange(item);
}

void TavTool::updateCursorIfNecessaryForPresetItem(const std::shared_ptr<TavPropertyObject>& item)
{
    if (!item) return;
    const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(brushItem());
    // The stamp sits one level below the brush, so presetItemChanged does not recognise it as a
    // sub-object; this is why the changed flag is also set at the end of this method. A null stamp
    // cannot match, as item is known to be non-null.
    const bool isBrushTip = brush && brush->stamp().get() == item.get();
    const bool isDotColor = dynamic_cast<const TavColorPresetItem*>(item.get()) && cursorType() == 0;
    if (!isBrushTip && !isDotColor) return;
    // A dot cursor shows the colour: the kept one is stale.
    if (isDotColor) invalidateCursor();
    updateCursor();
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
    m_childObjectOrPropertyChanged = true;
}

void TavTool::handOverRecentBrush(const std::shared_ptr<TavPresetItem>& brush)
{
    const auto library = brushesLibrary();
    if (library && brush) library->updateRecentBrush(brush);
}

void TavTool::savePresetBrushGroupIfNecessary()
{
    if (!needsBrush()) return;
    const auto library = brushesLibrary();
    // A group never opened has nothing to save, and the Recent group is saved on its own.
    if (!library || !library->isCurrentGroupLoaded() || library->currentGroup()->url() == library->recentGroupFileURL()) return;
    library->saveGroupForToolForce(*this, false);
}

// A tool that needs no brush loads the group belonging to the paint tool instead, so the library
// does not depend on the active tool using brushes.
void TavTool::loadPresetBrushGroupIfNecessary()
{
    const auto library = brushesLibrary();
    if (!library) return;
    if (needsBrush()) {
        library->loadGroupForTool(*this);
    } else if (const auto tools = toolsContainer()) {
        if (const auto paintTool = tools->toolByType(kPaintType)) library->loadGroupForTool(*paintTool);
    }
}

// ---------------------------------------------------------------------------------------------
// Temporary undo manager

void TavTool::startTempUndoManager()
{
    m_tempUndoManager = TavUndoManager::create();
    if (const auto controller = TavDocumentControllerInterface::sharedDocumentController())
        controller->activeDocumentStartUsingTempUndoManager(m_tempUndoManager);
}

void TavTool::endTempUndoManager()
{
    if (const auto controller = TavDocumentControllerInterface::sharedDocumentController()) controller->activeDocumentEndUsingTempUndoManager();
    m_tempUndoManager = nullptr;
}

// deactivate() calls this for tools that may never have started a temporary manager, so it acts
// only if there is an active image and its document is really using one.
void TavTool::endTempUndoManagerIfNeeded()
{
    const auto controller = TavDocumentControllerInterface::sharedDocumentController();
    if (controller && controller->activeImage() && controller->activeDocumentIsUsingTempUndoManager()) endTempUndoManager();
}

// The processing manager hears of each key first, even during a gesture. While a tool or control
// gesture runs the key goes no further and true is returned; with a text field active, false is
// returned. What remains reaches keyDown() as a mapped key code, not as the Qt key.
bool TavTool::handleKeyDown(int qtKey)
{
    TavProcessingManager& manager = processingManager();
    manager.keyDown(qtKey);
    if (manager.hasToolGestureStarted() || manager.hasControlGestureStarted()) return true;
    if (m_isTextFieldActive) return false;
    return keyDown(TavInputMapping::keyCodeForKey(qtKey));
}

bool TavTool::keyDown(int) { return false; }

// Compares addresses, so an equal copy of the active tool does not count. Without a tools
// container the answer is false.
bool TavTool::isTheActiveTool() const
{
    const auto container = toolsContainer();
    return container && container->activeTool().get() == this;
}

// ---------------------------------------------------------------------------------------------
// Input from the canvas

std::shared_ptr<TavEvent> TavTool::continuingEvent(const TavInputEvent& event, QWidget* view, unsigned phase) const
{
    auto sample = TavEvent::eventForMouseEventInView(event, view);
    sample->setCount(unsigned(event.clickCount));
    sample->setPhase(phase);
    // m_previousEvent is the press or the last drag that moved. After a press at x 10 and a drag
    // to 12, a drag to 15 gets 12 as its previous x.
    if (m_previousEvent) {
        sample->setPrevScreenLocation(m_previousEvent->screenLocation());
        sample->setPrevTime(m_previousEvent->time());
        sample->setPrevSnappedLocation(m_previousEvent->snappedLocation());
        sample->setPrevPressure(m_previousEvent->pressure());
    } else {
        // Between gestures there is no previous sample: zero values.
        sample->setPrevScreenLocation(TavPoint::zero());
        sample->setPrevTime(0);
        sample->setPrevSnappedLocation(TavPoint::zero());
        sample->setPrevPressure(0);
    }
    return sample;
}

// Starts a gesture. Nothing is recorded if the manager declines or the layer check refuses, so
// m_gestureStarted stays false and the drags and release of that press are ignored.
void TavTool::mouseDownInCanvasTime(const TavInputEvent& event, QWidget* view, double time)
{
    TavProcessingManager& manager = processingManager();
    if (!manager.canStartNewGesture()) return;
    m_eventsSinceActivate = true;
    if (layerGateRefuses()) return;

    auto sample = TavEvent::eventForMouseEventInView(event, view);
    // The first sample is its own predecessor, so a handler that works with differences sees no
    // movement, no pressure jump and no elapsed time at the start.
    sample->setPrevSnappedLocation(sample->snappedLocation());
    sample->setPrevPressure(sample->pressure());
    sample->setCount(unsigned(event.clickCount));
    sample->setPrevScreenLocation(sample->screenLocation());
    sample->setPrevTime(time);
    sample->setTime(time);

    updateHelpersInitialLocations();
    m_gestureStarted = true;
    m_moved = false;

    // Only the nearest movable helper is considered. If it is neither touched nor willing to
    // receive all events, the press goes to the tool, and no other helper is tried.
    if (const auto helper = nearestMovabletHelperAtScreenLocation(sample->screenLocation())) {
        const bool touched = helper->isTouchedAtScreenLocation(sample->screenLocation());
        if (touched || helper->receiveAllEvents()) {
            // A helper that takes all events jumps to the pointer. This has to happen before its
            // starting position is stored below, since the drag offsets are added to that
            // position.
            if (!touched) helper->setLocationInViewSpace(sample->screenLocation());
            m_draggedHelper = helper;
            m_draggedHelperInitialViewLocation = helper->locationInViewSpace();
        }
    }
    manager.toolGestureStarted();
    m_initialEvent = sample;
    sample->setPhase(TavInputEvent::kPhaseBegan);
    if (m_draggedHelper) {
        m_draggedHelper->setSnapToGuidelines(true);
        beginHelper(m_draggedHelper);
    } else {
        beginWithEvent(sample);
    }
    m_previousEvent = sample;
}

void TavTool::mouseDraggedInCanvas(const TavInputEvent& event, QWidget* view)
{
    if (!m_gestureStarted) return;
    auto sample = continuingEvent(event, view, TavInputEvent::kPhaseChanged);
    updateEventDirectionForEvent(sample);
    // A sample at the same screen position is dropped: m_moved and m_previousEvent stay as they
    // were, so a change in pressure alone does not reach moveWithEvent.
    if (sample->screenLocation() == sample->prevScreenLocation()) return;

    if (m_draggedHelper) {
        // The offset is taken from the press, not from the last sample, so small errors cannot add
        // up and the grip point is kept. A helper at (100, 50) pressed at (103, 52) moves to (110,
        // 58) when the pointer reaches (113, 60).
        const TavPoint& start = m_initialEvent->screenLocation();
        const TavPoint& now = sample->screenLocation();
        m_draggedHelper->setLocationInViewSpace(
            {m_draggedHelperInitialViewLocation.x + (now.x - start.x), m_draggedHelperInitialViewLocation.y + (now.y - start.y)});
        moveHelper(m_draggedHelper);
    } else {
        moveWithEvent(sample);
    }
    m_drawDistance += float(std::abs(sample->screenLocation().x - sample->prevScreenLocation().x));
    m_previousEvent = sample;
    m_moved = true;
}

void TavTool::mouseUpInCanvas(const TavInputEvent& event, QWidget* view)
{
    // Must come before the early return: a refused press starts no gesture, yet its release has to
    // re-arm the alert for the next press.
    m_layerErrorDisplayed = 0;
    if (!m_gestureStarted) return;
    auto sample = continuingEvent(event, view, TavInputEvent::kPhaseEnded);
    updateEventDirectionForEvent(sample);

    if (m_draggedHelper) {
        m_draggedHelper->setSnapToGuidelines(false);
        m_draggedHelper->setUseSnappingLine(false);
        endHelper(m_draggedHelper);
        m_draggedHelper = nullptr;
    } else {
        // The active tool can change during a gesture. A tool that has lost its place gets no end
        // event unless it allows events when inactive, but the cleanup below still runs.
        if (isTheActiveTool() || allowEventWhenInactive()) endWithEvent(sample);
        if (m_toolAfterFinishingGesture) {
            if (const auto container = toolsContainer()) container->setActiveTool(m_toolAfterFinishingGesture);
            m_toolAfterFinishingGesture = nullptr;
        }
    }
    updateDrawDistance();
    m_initialEvent = nullptr;
    m_previousEvent = nullptr;
    TavProcessingManager& manager = processingManager();
    // The manager may already have ended or reset the gesture, for example through deactivate(),
    // so its state is checked first.
    if (manager.hasToolGestureStarted()) manager.toolGestureEnded();
    hideDynamicGuidelines();
    m_gestureStarted = false;
    m_longTap = false;
    resetCursor();
}

// Cancels through revokeWithEvent instead of endWithEvent. With endToolGesture false the gesture
// stays open, so later drags and the release are still handled.
void TavTool::mouseRevokeInCanvasEndToolGesture(const TavInputEvent& event, QWidget* view, bool endToolGesture)
{
    if (!m_gestureStarted) return;
    revokeWithEvent(continuingEvent(event, view, TavInputEvent::kPhaseEnded));
    if (!endToolGesture) return;
    m_initialEvent = nullptr;
    m_previousEvent = nullptr;
    m_gestureStarted = false;
    m_longTap = false;
    TavProcessingManager& manager = processingManager();
    if (manager.hasToolGestureStarted()) {
        manager.toolGestureEnded();
        hideDynamicGuidelines();
    }
}

// Hover samples need no started gesture and skip the layer check. They carry a click count of 0
// and no phase, which sets them apart from drag samples.
void TavTool::mouseMovedInCanvas(const TavInputEvent& event, QWidget* view)
{
    auto sample = continuingEvent(event, view, TavInputEvent::kPhaseNone);
    sample->setCount(0);
    mouseMovedWithEvent(sample);
}

// Works without testing m_gestureStarted. m_longTap is set after the handler has run, and is
// cleared by a handled release or by a revoke that ends the gesture.
void TavTool::mouseLongPressInCanvas(const TavInputEvent& event, QWidget* view)
{
    if (layerGateRefuses()) return;
    auto sample = TavEvent::eventForMouseEventInView(event, view);
    sample->setPrevSnappedLocation(sample->snappedLocation());
    sample->setPrevPressure(sample->pressure());
    sample->setCount(unsigned(event.clickCount));
    sample->setPhase(TavInputEvent::kPhaseBegan);
    longTapBeginWithEvent(sample);
    m_longTap = true;
}

void TavTool::rightMouseDownInCanvas(const TavInputEvent& event, QWidget* view)
{
    rightMouseEvent(TavEvent::eventForMouseEventInView(event, view));
}

void TavTool::rightMouseEvent(const std::shared_ptr<TavEvent>& event) { showContextMenuWithEventObjectLayerPicker(event, {}, false); }

void TavTool::flagsChanged(uint64_t flags)
{
    // The exclusive or leaves just the modifiers that differ from last time. Going from Shift to
    // Shift plus Option calls only the Option hook, and releasing a key calls its hook as well.
    // The stored flags are updated last, so the hooks still see the earlier state there.
    const uint64_t changed = flags ^ m_previousKeyboardFlags;
    if (changed & TavModifierFlags::kCommand) keyCommandFlagChanged();
    if (changed & TavModifierFlags::kOption) keyOptionFlagChanged();
    if (changed & TavModifierFlags::kShift) keyShiftFlagChanged();
    m_previousKeyboardFlags = flags;
}

// ---------------------------------------------------------------------------------------------
// Handles

std::shared_ptr<TavImageHelper> TavTool::attachNewHelper(std::shared_ptr<TavImageHelper> helper)
{
    addHelper(helper);
    return helper;
}

// The canvas is assigned before show(), so the helper already has it when it appears.
void TavTool::addHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    helper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    helper->show();
    m_helpers.append(helper);
}

void TavTool::removeHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    helper->hide();
    m_helpers.removeAll(helper);
}

void TavTool::removeAllHelpers()
{
    // Iterating through as_const keeps the Qt container from making a deep copy if it is shared.
    // Each helper is hidden before the list lets go of it.
    for (const auto& helper : std::as_const(m_helpers)) helper->hide();
    m_helpers.clear();
}

std::shared_ptr<TavImageHelper> TavTool::addDotHelper() { return attachNewHelper(TavDotHelper::create()); }

std::shared_ptr<TavImageHelper> TavTool::addMovableDotHelper()
{
    auto helper = TavDotHelper::create();
    helper->setMovable(true);
    return attachNewHelper(std::move(helper));
}

std::shared_ptr<TavImageHelper> TavTool::addMovablePivotHelper()
{
    auto helper = TavPivotHelper::create();
    helper->setMovable(true);
    return attachNewHelper(std::move(helper));
}

// The delegate is set after the helper has been added and shown, so it is not yet there during
// show(). It is held weakly and has to be kept alive by its owner.
std::shared_ptr<TavImageHelper> TavTool::addMovableDotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate)
{
    auto helper = addMovableDotHelper();
    helper->setDelegate(delegate);
    return helper;
}

std::shared_ptr<TavImageHelper> TavTool::addMovablePivotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate)
{
    auto helper = addMovablePivotHelper();
    helper->setDelegate(delegate);
    return helper;
}

std::shared_ptr<TavImageHelper> TavTool::addEmptyHelper() { return attachNewHelper(TavEmptyHelper::create()); }

void TavTool::updateHelpersInitialLocations()
{
    for (const auto& helper : std::as_const(m_helpers)) helper->setInitialLocationInDocumentSpace(helper->locationInDocumentSpace());
}

// Measures in view space and sets no distance limit, so callers test for a touch themselves. On
// equal distances the helper added first wins, because the comparison is strict. The result is
// null when no helper is movable.
std::shared_ptr<TavImageHelper> TavTool::nearestMovabletHelperAtScreenLocation(const TavPoint& location) const
{
    std::shared_ptr<TavImageHelper> nearest;
    float nearestDistance = 0;
    for (const auto& helper : m_helpers) {
        if (!helper->movable()) continue;
        const float dx = float(helper->locationInViewSpace().x - location.x);
        const float dy = float(helper->locationInViewSpace().y - location.y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (!nearest || distance < nearestDistance) {
            nearest = helper;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::shared_ptr<TavImageHelper> TavTool::helperBelowMouseWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    const auto helper = nearestMovabletHelperAtScreenLocation(event->screenLocation());
    return helper && helper->isTouchedAtScreenLocation(event->screenLocation()) ? helper : nullptr;
}

// Symmetry helpers are handled by the tool itself and return early; other helpers are passed to
// their delegate, if it still exists. moveHelper and endHelper split in the same way, so a helper
// must keep its kind throughout a drag.
void TavTool::beginHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (isSymmetryHelper(helper)) {
        beginSymmetryHelper(helper);
        return;
    }
    helper->setSnapToGuidelines(true);
    if (const auto delegate = helper->delegate()) delegate->beginHelper(helper);
}

void TavTool::moveHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (isSymmetryHelper(helper)) {
        moveSymmetryHelper(helper);
        return;
    }
    if (const auto delegate = helper->delegate()) delegate->moveHelper(helper);
}

// The symmetry branch returns before the snapping resets below. For a helper dragged on the
// canvas, mouseUpInCanvas has already switched both off.
void TavTool::endHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (isSymmetryHelper(helper)) {
        endSymmetryHelper(helper);
        return;
    }
    if (const auto delegate = helper->delegate()) delegate->endHelper(helper);
    helper->setUseSnappingLine(false);
    helper->setSnapToGuidelines(false);
}

// ---------------------------------------------------------------------------------------------
// Services

bool TavTool::isShiftKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kShift; }
// Like the other modifier tests here, this reads the state at the time of the call and not
// m_previousKeyboardFlags, so it does not depend on flagsChanged() having run.
bool TavTool::isControlKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kControl; }
bool TavTool::isOptionKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kOption; }
bool TavTool::isCommandKeyDown() { return TavModifierFlags::currentFlags() & TavModifierFlags::kCommand; }

bool TavTool::isFingerOrLeftMouseButtonDown()
{
    const auto current = TavEvent::currentEvent();
    return current && current->osEvent() && (current->osEvent()->buttonMask & TavInputEvent::kTipButton);
}

bool TavTool::useClearBlendingMode() { return processingManager().isKeyDown(Qt::Key_QuoteLeft); }

// Tests the horizontal position alone, with both edges excluded: in a view 800 wide, 0 and 800
// give false and 799 gives true. The vertical test is separate, so a caller that needs the point
// inside the view must use both.
bool TavTool::mouseOverCanvasViewLeftToRight(const std::shared_ptr<TavEvent>& event)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!canvas || !canvas->canvasView()) return false;
    const double x = event->screenLocation().x;
    return x > 0 && x < canvas->canvasView()->width();
}

bool TavTool::mouseOverCanvasViewBottomToTop(const std::shared_ptr<TavEvent>& event)
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (!canvas || !canvas->canvasView()) return false;
    const double y = event->screenLocation().y;
    return y > 0 && y < canvas->canvasView()->height();
}

// Straight-line distance from the press, not the length of the path: 3 across and 4 down gives 5,
// and returning to the start gives 0. It is also 0 when no press is stored.
float TavTool::dragScreenDistanceWithEvent(const std::shared_ptr<TavEvent>& event) const
{
    if (!m_initialEvent) return 0;
    const float dx = float(event->screenLocation().x - m_initialEvent->screenLocation().x);
    const float dy = float(event->screenLocation().y - m_initialEvent->screenLocation().y);
    return std::sqrt(dx * dx + dy * dy);
}

// The angle runs from the press to the current sample, in radians from -pi to pi, using snapped
// positions. From (0, 0) to (0, 5) it is about 1.571. Without a stored press the last direction is
// kept.
void TavTool::updateEventDirectionForEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_initialEvent) return;
    const TavPoint& from = m_initialEvent->snappedLocation();
    const TavPoint& to = event->snappedLocation();
    m_eventDirection = float(std::atan2(to.y - from.y, to.x - from.x));
}

void TavTool::showContextMenuWithEventObjectLayerPicker(const std::shared_ptr<TavEvent>& event, const QVariant& object, bool layerPicker)
{
    QVariantMap request{{QStringLiteral("event"), QVariant::fromValue(event)}, {QStringLiteral("layerPicker"), layerPicker}};
    // The key is left out when there is no object, so a receiver can tell that case by its
    // absence. showLayersPickerWithEvent relies on this when there is no image.
    if (object.isValid()) request.insert(QStringLiteral("object"), object);
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavToolContextMenuRequest, request));
}

void TavTool::showLayersPickerWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const QVariant layers = image ? QVariant::fromValue(image->layers().visibleMergersAtLocation(event->location())) : QVariant();
    showContextMenuWithEventObjectLayerPicker(event, layers, true);
}

void TavTool::hideDynamicGuidelines()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto guides = image ? image->helpers().guides() : nullptr;
    if (!guides || !guides->dynamicGuidesShown()) return;
    // Drops timers that have already fired, so the list does not grow with each gesture. Those
    // still pending stay owned here.
    std::erase_if(m_guidesHideTimers, [](const std::unique_ptr<TavTimer>& timer) { return !timer->isValid(); });
    // The image may be closed during the delay, so the callback holds the guides weakly and does
    // nothing to them if they are gone.
    const std::weak_ptr<TavImageGuides> weakGuides = guides;
    m_guidesHideTimers.push_back(TavTimerService::shared().scheduleTimer(kDynamicGuidesHideDelay, false, [weakGuides] {
        // A gesture that started meanwhile keeps them until its own end.
        if (processingManager().hasToolGestureStarted()) return;
        if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefresh();
        if (const auto shownGuides = weakGuides.lock()) shownGuides->setDynamicGuidesShown(false);
    }));
}

void TavTool::updateControls() { TavNotificationCenter::defaultCenter()->postNotificationName(TavToolUpdateControlsRequest); }

// Adds the distance gathered since the last call to both stored totals. With 100 and 250 stored
// and 30 gathered, they become 130 and 280. Resetting to 0 afterwards keeps the next gesture from
// counting the same distance again.
void TavTool::updateDrawDistance()
{
    for (const QString& key : {TLSettingDrawDistance1Key, TLSettingDrawDistance2Key}) {
        TLSettings::setFloatForKey(TLSettings::floatForKey(key) + m_drawDistance, key);
    }
    m_drawDistance = 0;
}

QString TavTool::addAttributesToDescription(const QString& text, const QStringList& boldPatterns)
{
    // One flag per character lets patterns overlap or touch without producing nested tags: a
    // character matched twice is simply bold.
    std::vector<bool> bold(size_t(text.size()), false);
    for (const QString& pattern : boldPatterns) {
        auto matches = QRegularExpression(pattern).globalMatch(text);
        while (matches.hasNext()) {
            const auto match = matches.next();
            std::fill_n(bold.begin() + match.capturedStart(), match.capturedLength(), true);
        }
    }
    QString html = QStringLiteral("<span style=\"white-space:pre-wrap; font-family:'Helvetica Neue'; font-size:11pt; color:rgba(255,255,255,80%)\">");
    // Each pass takes the longest run with the same flag. "Hold Shift" with the pattern "Shift"
    // gives a plain "Hold " and a bold "Shift". The run has at least one character, so the loop
    // always advances, and empty text yields just the outer span.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && bold[size_t(end)] == bold[size_t(i)])
            ++end;
        // Escaping has to wait until here, because the match positions refer to the raw text.
        // Escaping earlier would turn "<" into "&lt;" and shift the flags after it by three
        // characters.
        const QString run = text.mid(i, end - i).toHtmlEscaped();
        html += bold[size_t(i)] ? QStringLiteral("<b style=\"color:#ffffff\">") + run + QStringLiteral("</b>") : run;
        i = end;
    }
    return html + QStringLiteral("</span>");
}
