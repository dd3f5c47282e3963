/*
 * Turns presses and moves into two points and keeps the active session's gradient drawable in step
 * with them and with the tool's options. The first press creates a line helper and two dots, moves
 * shift the second point, and a release with two points runs apply and then finish. The line
 * helper doubles as the state: while it exists a gradient is being placed, and its point count
 * tells whether it can be committed. Every change goes through
 * updateParametersOfDrawableWithGradient, which reads the dots, so apply has to run before the
 * dots are removed.
 */
#include "engine/tools/TavGradientFillTool.h"

#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/drawables/TavGradientDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavInputMapping.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavGradientFillTool, false)

namespace {
const QString kGradientOpacity = QStringLiteral("opacity");
const QString kGradientBlending = QStringLiteral("blending");
const QString kGradientShape = QStringLiteral("shape");
const QString kGradientRepeat = QStringLiteral("repeat");
const QString kGradientInvert = QStringLiteral("invert");
const QString kGradientDither = QStringLiteral("dither");
const QString kGradientPreview = QStringLiteral("preview");
const QString kGradientLockTransparency = QStringLiteral("lockTransparency");
const QString kGradientPigmentMixing = QStringLiteral("pigmentMixing");
const QString kGradientSmooth = QStringLiteral("smooth");
// Used in place of the "blending" option on a layer in pigment mode.
constexpr int kGradientPigmentBlendMode = 0;

// Looked up on every use and not kept, so the tool follows a change of the active image. The
// callers allow for null.
std::shared_ptr<TavImage3> gradientImage() { return TavDocumentControllerInterface::currentActiveImage(); }

std::shared_ptr<TavImageGuides> gradientGuides()
{
    const auto image = gradientImage();
    return image ? image->helpers().guides() : nullptr;
}
}  // namespace

void TavGradientFillTool::buildProperties()
{
    TavTool::buildProperties();
    const auto& props = properties();
    TavPresetManager& presets = TavPresetManager::sharedInstance();
    props->addRangedPropertyWithKey(kGradientOpacity, QStringLiteral("Opacity"), 0, 1, 1, 100)->setIncrementStep(0.05f);
    props->propertyForKey(kGradientOpacity)->setPercentage(true);
    // One row per option: key, title, range, starting value and, for options picked from a list,
    // the container of choices. Switches are plain ranges from 0 to 1 without a container.
    const struct {
        const QString& key;
        const char* title;
        float minimum, maximum, value;
        std::shared_ptr<TavPresetContainer> choices;
    } options[] = {
        {kGradientBlending, "Blend Mode", 0, 27, 1, presets.layerBlendingsContainer()},
        {kGradientShape, "Shape", 1, 6, 1, presets.gradientShapesContainer()},
        {kGradientRepeat, "Repeat", 1, 3, 1, presets.gradientRepeatsContainer()},
        {kGradientInvert, "Invert", 0, 1, 0, nullptr},
        {kGradientDither, "Dither", 0, 1, 1, nullptr},
        {kGradientPreview, "Preview", 0, 1, 1, nullptr},
        {kGradientLockTransparency, "Lock Transparency", 0, 1, 0, nullptr},
        {kGradientPigmentMixing, "Pigment Mixing", 0, 1, 0, nullptr},
        {kGradientSmooth, "Smooth", 0, 1, 0, nullptr},
    };
    for (const auto& option : options) {
        const auto property = props->addRangedPropertyWithKey(option.key, QLatin1String(option.title), option.minimum, option.maximum,
                                                              option.value, 1);
        // Switches stop here; only options with a list get a tooltip name and a data object.
        if (!option.choices) continue;
        property->setToolTipName(QLatin1String(option.title));
        property->setDataObj(option.choices);
    }
}

QString TavGradientFillTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("Click and Drag on canvas to fill with gradient.  Esc to cancel.  ⌃ to disable snapping."),
                                      {QStringLiteral("Click"), QStringLiteral("Drag"), QStringLiteral("Esc"), QStringLiteral("⌃")});
}

// Null without an image, and also when the active drawable is of another kind; callers then do
// nothing.
std::shared_ptr<TavGradientDrawable> TavGradientFillTool::activeGradientDrawable() const
{
    const auto image = gradientImage();
    return image ? std::dynamic_pointer_cast<TavGradientDrawable>(image->sessions().activeDrawable()) : nullptr;
}

// ---- Life cycle ---------------------------------------------------------------------------------

void TavGradientFillTool::activate()
{
    TavTool::activate();
    // The gradient itself is sent here and at each press, because later option changes and moves
    // send the parameters alone.
    updateParametersOfDrawableWithGradient(true);
    if (const auto image = gradientImage()) image->updateGraph();
}

// Removing the helpers drops a gradient still being placed; this method does not apply it.
void TavGradientFillTool::deactivate()
{
    TavTool::deactivate();
    removeHelpersIfExist();
}

bool TavGradientFillTool::keyDown(int keyCode)
{
    // Escape is taken only while a gradient is being placed. Otherwise false is returned and the
    // key stays unhandled here.
    if (keyCode != TavInputMapping::kKeyEscape || !m_lineHelper) return false;
    finish();
    return true;
}

// ---- Options --------------------------------------------------------------------------------------

int TavGradientFillTool::currentBlendMode() const
{
    // The layer is asked on each update, so pigment mode takes effect without the stored
    // "blending" value being changed.
    const auto image = gradientImage();
    const auto layer = image ? image->activeLayer() : nullptr;
    if (layer && layer->isPigmentMode()) return kGradientPigmentBlendMode;
    return properties()->integerForKey(kGradientBlending);
}

// Copies the tool's state to the drawable in one go. Calling it after the dots are gone is also
// how the preview is switched off, which finish relies on.
void TavGradientFillTool::updateParametersOfDrawableWithGradient(bool withGradient)
{
    const auto drawable = activeGradientDrawable();
    if (!drawable) return;
    const auto& props = *properties();
    drawable->setOpacity(props.floatForKey(kGradientOpacity));
    drawable->setBlendMode(currentBlendMode());
    drawable->setShape(props.integerForKey(kGradientShape));
    drawable->setRepeat(props.integerForKey(kGradientRepeat));
    drawable->setInvert(props.boolForKey(kGradientInvert));
    drawable->setDither(props.boolForKey(kGradientDither));
    drawable->setLockTransparency(props.boolForKey(kGradientLockTransparency));
    // Without both dots the points fall back to (0, 0), and the gradient is hidden so that this
    // placeholder line is never shown.
    const bool dots = m_startDotHelper && m_endDotHelper;
    drawable->setPoint1(m_startDotHelper ? m_startDotHelper->locationInDocumentSpace() : TavPoint(0, 0));
    drawable->setPoint2(m_endDotHelper ? m_endDotHelper->locationInDocumentSpace() : TavPoint(0, 0));
    drawable->setShowGradient(dots && props.boolForKey(kGradientPreview));
    if (withGradient) drawable->setGradientItem(std::dynamic_pointer_cast<TavGradientPresetItem>(gradientItem()));
    drawable->refresh();
}

void TavGradientFillTool::propertyChanged(const QString& key)
{
    TavTool::propertyChanged(key);
    // An option missing from this list would be stored, but the preview would not follow it.
    static const QStringList updating{kGradientOpacity,        kGradientBlending,     kGradientShape,  kGradientRepeat,
                                      kGradientInvert,         kGradientDither,       kGradientPreview, kGradientLockTransparency,
                                      kGradientPigmentMixing,  kGradientSmooth};
    // An inactive tool sends nothing; activate sends the full set later.
    if (isActive() && updating.contains(key)) updateParametersOfDrawableWithGradient(false);
}

void TavGradientFillTool::objectChanged(const QString& key)
{
    TavTool::objectChanged(key);
    if (isActive() && key == QLatin1String("gradient")) updateParametersOfDrawableWithGradient(true);
}

void TavGradientFillTool::childObjectOrPropertyChanged(const TavNotification&)
{
    // Without a line nothing is shown, and the next press sends the gradient again, so edits made
    // in between are not lost.
    if (m_lineHelper) updateParametersOfDrawableWithGradient(true);
}

// ---- Placing the points ---------------------------------------------------------------------------

std::shared_ptr<TavImageHelper> TavGradientFillTool::fixedDotAt(const TavPoint& location)
{
    auto dot = addDotHelper();
    // The dots only mark the points. Their positions are set by the press and move handlers, so
    // they must not be draggable themselves.
    dot->setMovable(false);
    dot->setLocationInDocumentSpace(location);
    return dot;
}

// One point means that only the first press has happened; the second comes from the first move or
// from a second click.
bool TavGradientFillTool::lineHasTwoPoints() const { return m_lineHelper && m_lineHelper->numberOfPoints() >= 2; }

void TavGradientFillTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (const auto guides = gradientGuides()) {
        // The image needs no check of its own, since gradientGuides returns guides only when there
        // is an image.
        const auto image = gradientImage();
        guides->configureDynamicBeforeMovingMergersOtherMergers({}, image->layers().unselectedReallyVisibleContentMergers());
    }
    // Done after the guides are configured, so that the press itself can already snap to the
    // layers.
    event->updateSnappedLocation();
    const TavPoint location = event->snappedLocation();
    updateParametersOfDrawableWithGradient(true);
    // A press while the line already has two points adds nothing: the hover after the first click
    // placed the second point, and the release commits it.
    if (!m_lineHelper) {
        m_lineHelper = TavLineHelper::create();
        m_lineHelper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
        m_lineHelper->show();
        m_lineHelper->addPoint(location);
        m_startDotHelper = fixedDotAt(location);
        m_endDotHelper = fixedDotAt(location);
    } else if (m_lineHelper->numberOfPoints() == 1) {
        // The second click of click, move, click.
        m_lineHelper->addPoint(location);
        m_endDotHelper->setLocationInDocumentSpace(location);
        updateParametersOfDrawableWithGradient(false);
    }
}

// Serves drag and hover alike, which is what makes click, move, click work. After a press at (10,
// 10), a move to (40, 20) adds the second point there, and a further move to (50, 20) only shifts
// it.
void TavGradientFillTool::mouseMoveOrDragWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!m_lineHelper) return;
    event->updateSnappedLocation();
    const TavPoint location = event->snappedLocation();
    if (m_lineHelper->numberOfPoints() == 1) m_lineHelper->addPoint(location);
    m_lineHelper->moveLastPointTo(location);
    if (m_endDotHelper) m_endDotHelper->setLocationInDocumentSpace(location);
    // An empty rectangle at the pointer, because a single point is being placed and has no edges
    // to align.
    if (const auto guides = gradientGuides()) guides->updateDynamicWithRect(TavRect(location.x, location.y, 0, 0));
    updateParametersOfDrawableWithGradient(false);
}

void TavGradientFillTool::endWithEvent(const std::shared_ptr<TavEvent>&)
{
    // A click without a drag leaves one point: the next click commits.
    if (!m_lineHelper || m_lineHelper->numberOfPoints() == 1) return;
    // Must precede finish, which removes the dots and resets both points to (0, 0).
    apply();
    finish();
    if (const auto guides = gradientGuides()) guides->resetDynamic();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavGradientFillTool::apply()
{
    const auto drawable = activeGradientDrawable();
    if (!drawable) return;
    // Shown even when the "preview" option is off, since the blit takes what the drawable shows.
    drawable->setShowGradient(true);
    const auto layer = drawable->merger();
    // The layer's size is settled before the refresh, so the gradient is drawn for the final size.
    if (layer) layer->updateSizeIfNecessary();
    drawable->refresh();
    if (layer) layer->setBlitReason(name());
    // The canvas commits a blit after its next display, by which time the handles are gone and the
    // content is transparent again: the commit runs now, on the parameters of the shown gradient.
    const auto image = gradientImage();
    if (image) image->updateGraphIfNecessary();
    drawable->blit();
    if (image) image->commitPendingStroke();
    // Hidden again once committed, or the live gradient would lie on top of the pixels it has just
    // become.
    drawable->setShowGradient(false);
}

void TavGradientFillTool::done()
{
    // With only the first point placed there is no line to fill along, so the command does nothing
    // and the placement stays open.
    if (!lineHasTwoPoints()) return;
    apply();
    finish();
}

void TavGradientFillTool::finish()
{
    // Helpers first: the update after it finds no dots and therefore hides the preview.
    removeHelpersIfExist();
    updateParametersOfDrawableWithGradient(false);
}

// May be called with nothing placed or twice in a row, since each helper is checked for null.
// Clearing m_lineHelper ends the placement, so canCancel and canDone turn false.
void TavGradientFillTool::removeHelpersIfExist()
{
    if (m_lineHelper) m_lineHelper->cleanup();
    for (auto* dot : {&m_startDotHelper, &m_endDotHelper}) {
        if (*dot) removeHelper(*dot);
        dot->reset();
    }
    m_lineHelper.reset();
}
