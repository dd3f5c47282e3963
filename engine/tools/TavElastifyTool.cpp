/*
 * Runs the interactive liquify tool: pointer strokes and a repeat timer become dabs painted into a
 * vector field, which the image's session draws the layer through. Three storages of equal size
 * carry the state: the field itself, a scratch copy the dabs read from, and a copy of the field as
 * it stood at the last undo step. Each change of the field must be followed by the same change of
 * the scratch copy, or the next dab starts from old vectors. Activation opens the session and the
 * temporary undo manager, strokes then paint and record steps, and deactivation closes both and
 * releases the field. The previews fetch the field and the options through a lookup installed at
 * load.
 */
#include "engine/tools/TavElastifyTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/tools/TavElastifyPaintOperation.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavImageAdditions.h"

#include <QRegularExpression>

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavElastifyTool, false)

namespace {

const QString kToolModeKey = QStringLiteral("mode");
const QString kToolInterpolationKey = QStringLiteral("interpolation");
const QString kToolClampedEdgesKey = QStringLiteral("clampedEdges");
const QString kToolStylusPressureKey = QStringLiteral("stylusPressure");
const QString kToolMultiplierKey = QStringLiteral("multiplier");

// Default sizes (fractions of the larger canvas side) of modes 1 to 8.
constexpr float kDefaultSizes[8] = {0.15f, 0.3f, 0.3f, 0.3f, 0.3f, 0.2f, 0.2f, 0.3f};

// Mode 2 gives "size2". presetItemChanged recognises these keys by their five characters and the
// prefix, so a mode number of two digits would no longer update the cursor.
QString sizeKey(int mode) { return QStringLiteral("size%1").arg(mode); }
QString strengthKey(int mode) { return QStringLiteral("strength%1").arg(mode); }

// The active liquify tool's settings for its previews; none while another tool is active.
std::optional<TavElastifyTrans::ToolSettings> activeElastifyToolSettings()
{
    const auto library = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = library ? std::dynamic_pointer_cast<TavElastifyTool>(library->activeTool()) : nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!tool || !image) return std::nullopt;
    TavElastifyTrans::ToolSettings settings;
    settings.showOriginal = tool->isOriginalShown();
    settings.interpolation = tool->interpolation();
    settings.multiplier = tool->multiplier();
    settings.clampedEdges = tool->clampedEdges();
    settings.storingMultiplier = tool->vectorStoringMultiplier();
    settings.pixelsPerVector = tool->pixelsPerVector();
    settings.elastifyBounds = image->sessions().elastifyContentBounds();
    settings.vectorsSize = tool->vectorsRect().size;
    // This call creates the field if there is none yet, so asking for preview settings can
    // allocate storage and run a reset pass.
    settings.vectors = tool->vectorsStorage();
    return settings;
}

// The comma expression installs the lookup while this constant is initialized and leaves true as
// its value; the constant itself is not read.
[[maybe_unused]] const bool elastifySettingsLookupInstalled =
    (TavElastifyTrans::setActiveToolSettingsLookup(activeElastifyToolSettings), true);

// |p|, its squares summed in single precision.
float lengthOf(TavPoint p)
{
    const float x = float(p.x), y = float(p.y);
    return std::sqrt(x * x + y * y);
}

}  // namespace

// The field may already be gone after deactivate, which releaseField tolerates. The stored vectors
// are not touched by deactivate, so they outlive a change of tool and have to be cleared here.
TavElastifyTool::~TavElastifyTool()
{
    releaseField();
    clearStoredVectors();
}

// ---- Options ----------------------------------------------------------------------------------

void TavElastifyTool::buildProperties()
{
    TavTool::buildProperties();
    // shared_from_this needs the tool to be owned by a shared pointer already, so this method
    // cannot run from the constructor.
    const auto self = std::static_pointer_cast<TavElastifyTool>(shared_from_this());
    properties()->addActionTarget(QStringLiteral("reconstruct"), self, &TavElastifyTool::reset);
    properties()->addActionTarget(QStringLiteral("resetElastifyTool"), self, &TavElastifyTool::resetElastifyTool);
    properties()->addActionTarget(QStringLiteral("undo"), self, &TavElastifyTool::undo);
    properties()->addActionTarget(QStringLiteral("redo"), self, &TavElastifyTool::redo);
    const auto mode = properties()->addRangedPropertyWithKey(kToolModeKey, QStringLiteral("Mode"), 1, 8, 1, 1);
    mode->setDataObj(TavPresetManager::sharedInstance().elastifyModesPresetContainer());
    // Each mode keeps its own strength and size, so switching modes brings back the values last
    // used with that mode. Modes count from 1 and the default table from 0, hence the index m - 1.
    for (int m = kSmudge; m <= kSmooth; ++m) {
        const auto strength = properties()->addRangedPropertyWithKey(strengthKey(m), QStringLiteral("Strength"), 0.01f, 1, 1, 100);
        strength->setIncrementStep(0.01f);
        strength->setDefaultUnit(5);
        const auto size = properties()->addRangedPropertyWithKey(sizeKey(m), QStringLiteral("Size"), 0.001f, 1, kDefaultSizes[m - 1], 100);
        size->setIncrementStep(0.01f);
        size->setPxUnitDecimalPlaces(2);
        size->setDefaultUnit(5);
    }
    const auto interpolation = properties()->addRangedPropertyWithKey(kToolInterpolationKey, QStringLiteral("Interpolation"), 1, 5, 2, 1);
    interpolation->setDataObj(TavPresetManager::sharedInstance().interpolationsContainer());
    interpolation->setSave(TLSettings::boolForKey(TLSettingRememberTransformInterpolation));
    properties()->addRangedPropertyWithKey(kToolClampedEdgesKey, QStringLiteral("Clamped Edges"), 0, 1, 0, 1);
    properties()->addRangedPropertyWithKey(kToolStylusPressureKey, QStringLiteral("Stylus Pressure"), 0, 1, 0, 1);
    const auto multiplier = properties()->addRangedPropertyWithKey(kToolMultiplierKey, QStringLiteral("Multiplier"), 0, 1, 1, 100);
    multiplier->setDefaultUnit(5);
    multiplier->setSave(false);
}

// The clamp keeps the number usable for building property keys: a value of 0 reads as 1 and a
// value of 9 as 8, so the size and strength lookups find a property that buildProperties added.
int TavElastifyTool::mode() const { return std::clamp(properties()->integerForKey(kToolModeKey), int(kSmudge), int(kSmooth)); }
QString TavElastifyTool::sizePropertyKeyForCurrentMode() const { return sizeKey(mode()); }
QString TavElastifyTool::strengthPropertyKeyForCurrentMode() const { return strengthKey(mode()); }
float TavElastifyTool::sizeForCurrentMode() const { return properties()->floatForKey(sizePropertyKeyForCurrentMode()); }
float TavElastifyTool::strengthForCurrentMode() const { return properties()->floatForKey(strengthPropertyKeyForCurrentMode()); }
int TavElastifyTool::interpolation() const { return properties()->integerForKey(kToolInterpolationKey); }
float TavElastifyTool::multiplier() const { return properties()->floatForKey(kToolMultiplierKey); }
bool TavElastifyTool::clampedEdges() const { return properties()->boolForKey(kToolClampedEdgesKey); }
// Smudge and Shift push along the stroke and need movement. The other modes act on the spot, so
// they go on working through the timer while the pointer rests.
bool TavElastifyTool::useTimerForCurrentMode() const { return mode() != kSmudge && mode() != kShift; }
bool TavElastifyTool::needsVectorForCurrentMode() const { return !useTimerForCurrentMode(); }

// The size is a fraction of the longer canvas side: on a canvas of 4000 x 3000 a size of 0.15 is
// 600 pixels. Without an image the result is 0.
float TavElastifyTool::elastifySizeInImagePixels() const
{
    const auto image = activeImage();
    const TavSize size = image ? image->size() : TavSize();
    return float(std::max(size.width, size.height)) * sizeForCurrentMode();
}

TavSize TavElastifyTool::cursorScreenSize() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const double zoom = canvas ? canvas->canvasZoom() : 1;
    // Taking off a half before rounding has the effect of rounding down: 150.9 becomes 150.4 and
    // then 150, while exactly 150 becomes 149.5, which std::round takes away from zero to 150. The
    // side is at least 2, so the cursor stays visible for tiny brushes.
    const double side = std::max(2.0, std::round(zoom * elastifySizeInImagePixels() / exif::screenScale() - 0.5));
    return limitedCursorSizeFromSize({side, side});
}

// Sizes are counted in ten-thousandths, and the step grows with the size. At a boundary the two
// directions differ: from 1000 an increase steps by 200, a decrease by 100, since going down
// enters the finer range.
int TavElastifyTool::brushSizeIncrementStepForSize(int n) { return n < 1000 ? 100 : n < 2000 ? 200 : n < 5000 ? 500 : 1000; }
int TavElastifyTool::brushSizeDecrementStepForSize(int n) { return n <= 1000 ? 100 : n <= 2000 ? 200 : n <= 5000 ? 500 : 1000; }

// Moves to the next multiple of the step instead of adding a full step. A size of 0.15 is n = 1500
// with step 200; the remainder is 100, so 100 is added and the size becomes 0.16.
void TavElastifyTool::increaseBrushSize()
{
    const float size = sizeForCurrentMode();
    const int n = int(std::lround(size * 10000));
    const int q = brushSizeIncrementStepForSize(n);
    properties()->setFloatForKey(size + float(q - n % q) / 10000, sizePropertyKeyForCurrentMode());
}

void TavElastifyTool::decreaseBrushSize()
{
    const float size = sizeForCurrentMode();
    const int n = int(std::lround(size * 10000));
    const int q = brushSizeDecrementStepForSize(n);
    // With a remainder the size drops to the multiple below, so 1500 with step 200 goes to 1400.
    // On an exact multiple the remainder is 0 and a full step is taken instead, or the size would
    // not change: 1000 goes to 900.
    const int r = n % q;
    properties()->setFloatForKey(size - float(r == 0 ? q : r) / 10000, sizePropertyKeyForCurrentMode());
}

void TavElastifyTool::presetItemChanged(const TavNotification& notification)
{
    const QString key = notification.objectDictionary().value(QStringLiteral("key")).toString();
    // These options alter how the field is applied to the layer, not the field, so the whole
    // preview is redrawn without any new dab.
    if (key == kToolClampedEdgesKey || key == kToolInterpolationKey || key == kToolMultiplierKey) refreshWholePreview();
    // A mode change counts too, because each mode has its own size and the cursor shows the size
    // of the current one.
    if ((key.size() == 5 && key.startsWith(QLatin1String("size"))) || key == kToolModeKey) {
        updateCursor();
        if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
    }
    TavTool::presetItemChanged(notification);
}

// ---- Life cycle and keys ----------------------------------------------------------------------

std::shared_ptr<TavImage3> TavElastifyTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

bool TavElastifyTool::isActiveTool() const
{
    const auto library = TavPresetManager::sharedInstance().toolsContainer();
    return library && library->activeTool().get() == this;
}

void TavElastifyTool::activate()
{
    TavTool::activate();
    m_showOriginal = false;
    // The preference may have changed since buildProperties read it, so it is read again on each
    // activation.
    if (const auto interpolationOption = properties()->propertyForKey(kToolInterpolationKey))
        interpolationOption->setSave(TLSettings::boolForKey(TLSettingRememberTransformInterpolation));
    startTempUndoManager();
    if (const auto& manager = tempUndoManager()) manager->setLevelsOfUndo(TLSettings::integerForKey(TLSettingUndoStepsKey));
    m_paintOperation = TavOperationRegistry::createRequiredOperationWithName(TavElastifyPaintOperation::kClassName);
    const auto image = activeImage();
    // With no image or no selected layer there is nothing to distort: the tool becomes active with
    // its undo manager and paint operation, but no session is started. deactivate tests for the
    // same things before it closes what is opened below.
    if (!image || image->selectedLayers().isEmpty()) return;
    TavCanvasRequests::startLayerModification();
    image->sessions().startElastifying();
    // A new session begins with a field of zero vectors, in which Remove and Smooth have nothing
    // to act on, so these two modes give way to Smudge.
    if (mode() == kRemove || mode() == kSmooth) properties()->setIntegerForKey(kSmudge, kToolModeKey);
    properties()->setFloatForKey(1, kToolMultiplierKey);
    updateCursor();
}

// The timer stops first among the painting parts, so no dab arrives while the session closes. The
// session ends before the field is released, because its previews read the field through the
// settings lookup, and a later request would build a new one.
void TavElastifyTool::deactivate()
{
    endTempUndoManager();
    endPaintingTimer();
    const auto image = activeImage();
    if (image && image->isElastifying()) image->sessions().endElastifying();
    if (image && !image->selectedLayers().isEmpty()) {
        TavCanvasRequests::finishLayerModification();
        TavCanvasRequests::updateCanvasContent();
    }
    releaseField();
    if (m_paintOperation) {
        // The operation still refers to the field or its scratch copy from the last pass. Dropping
        // both references lets go of them even if something else still holds the operation.
        m_paintOperation->setInputStorage1(nullptr);
        m_paintOperation->setOutputStorage(nullptr);
        m_paintOperation.reset();
    }
    TavTool::deactivate();
}

void TavElastifyTool::releaseField()
{
    // Each storage is cleaned up before its pointer is reset, and null pointers are skipped, so
    // repeated calls do nothing more. Once the first pointer is null, vectorsStorage builds all
    // three anew.
    for (auto* storage : {&m_vectorsStorage1, &m_vectorsStorage2, &m_vectorsStorageForUndo}) {
        if (*storage) (*storage)->cleanup();
        storage->reset();
    }
}

QString TavElastifyTool::descriptionAttributedString() const
{
    const QString text = TavLocalization::tr("Tools", "[ to decrease brush size.  ] to increase brush size.  ⌃ to disable snapping.  ↵ to apply.  Esc to cancel.");
    QStringList patterns;
    // The bracket is special in regular expressions and must be escaped to match itself. The arrow
    // symbols take several bytes each, hence the decoding from UTF-8.
    for (const char* bold : {"[", "]", "⌃", "Esc", "↵"}) patterns.append(QRegularExpression::escape(QString::fromUtf8(bold)));
    return addAttributesToDescription(text, patterns);
}

void TavElastifyTool::resetElastifyTool()
{
    if (const auto library = TavPresetManager::sharedInstance().toolsContainer()) library->resetActiveTool();
}

// There is something to apply as long as a step can be undone; after undoing all of them the
// answer is false again.
bool TavElastifyTool::canDone() const { return tempUndoManager() && tempUndoManager()->canUndo(); }

bool TavElastifyTool::keyDown(int keyCode)
{
    switch (keyCode) {
    case TavInputMapping::kKeyRightBracket:
    case TavInputMapping::kKeyLeftBracket:
        // Brackets pressed with Option or Command are reported as not handled, so these
        // combinations do not change the brush size.
        if (isOptionKeyDown() || isCommandKeyDown()) return false;
        keyCode == TavInputMapping::kKeyRightBracket ? increaseBrushSize() : decreaseBrushSize();
        return true;
    case TavInputMapping::kKeyReturn: done(); return true;
    case TavInputMapping::kKeyEscape: cancel(); return true;
    default: return false;
    }
}

QList<TavToolKeyCommand> TavElastifyTool::keyCommands() const
{
    return {{QString::number(TavInputMapping::kKeyLeftBracket), 4, TavLocalization::tr("Tools", "Decrease Brush Size")},
            {QString::number(TavInputMapping::kKeyRightBracket), 4, TavLocalization::tr("Tools", "Increase Brush Size")},
            {QString::number(TavInputMapping::kKeyReturn), 4, TavLocalization::tr("Alerts", "Done")},
            {QString::number(TavInputMapping::kKeyEscape), 4, TavLocalization::tr("Alerts", "Cancel")}};
}

void TavElastifyTool::done()
{
    const auto image = activeImage();
    if (!image) return;
    // The switch to the previous tool waits for the completion. deactivate ends the session and
    // releases the field, so leaving earlier could take away what is still being applied.
    image->sessions().applyElastifyingWithUndoTitleCompletion(QStringLiteral("Elastify"), [] {
        if (const auto library = TavPresetManager::sharedInstance().toolsContainer()) library->setActiveToolToPrevious();
    });
}

// Leaves without applying: the distortion exists only in the session and the field, and deactivate
// ends the one and releases the other.
void TavElastifyTool::cancel()
{
    if (const auto library = TavPresetManager::sharedInstance().toolsContainer()) library->setActiveToolToPrevious();
}

// ---- The field --------------------------------------------------------------------------------

TavRect TavElastifyTool::vectorsRect() const
{
    // With no image the grid is empty, and the methods below follow from that: pixelsPerVector and
    // vectorStoringMultiplier give 0 and vectorsStorage builds nothing.
    const auto image = activeImage();
    return image ? image->sessions().elastifyVectorsRect() : TavRect::zero();
}

// Document pixels covered by one cell, taken from the widths and used for both axes: bounds 1000
// wide over a grid of 250 cells give 4. A result of 0 means that there is no grid, and callers
// have to test for it before dividing.
float TavElastifyTool::pixelsPerVector() const
{
    const auto image = activeImage();
    const TavRect grid = vectorsRect();
    return image && grid.size.width > 0 ? float(image->sessions().elastifyContentBounds().size.width / grid.size.width) : 0;
}

// The inverse of the grid's longer side, so a grid of 250 x 200 gives 0.004. The dabs and the
// preview must use the same value, which is why both get it from here.
float TavElastifyTool::vectorStoringMultiplier() const
{
    const TavSize grid = vectorsRect().size;
    const double longer = std::max(grid.width, grid.height);
    return longer > 0 ? float(1 / longer) : 0;
}

// Returns the field, building it and its two companions on the first call. The result is a null
// pointer while the grid has less than one cell in either direction, so callers must check it. It
// refers to the member itself and turns null when the field is released.
const std::shared_ptr<TavStorage2>& TavElastifyTool::vectorsStorage()
{
    if (m_vectorsStorage1) return m_vectorsStorage1;
    const TavSize grid = vectorsRect().size;
    if (grid.width < 1 || grid.height < 1) return m_vectorsStorage1;
    // Every cell takes two rows of texels, so a grid of 250 x 200 needs a storage of 250 x 400.
    const TavSize size(grid.width, 2 * grid.height);
    const auto field = [&](const char* name) {
        auto storage = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 5);
        storage->allocVRAM();
        storage->setName(QLatin1String(name));
        return storage;
    };
    m_vectorsStorage1 = field("Elastify Vectors 1");
    m_vectorsStorage2 = field("Elastify Vectors 2");
    m_vectorsStorageForUndo = field("Elastify Vectors For Undo");
    // resetVectors calls back into vectorsStorage, which returns at once because the first pointer
    // is set by now; calling it earlier would recurse. It also writes the scratch copy, so that
    // has to exist too. The undo copy is taken afterwards, so the first undo step leads back to a
    // zero field.
    resetVectors();
    udpateVectorsStorageForUndo();
    return m_vectorsStorage1;
}

void TavElastifyTool::resetVectors()
{
    const auto& field = vectorsStorage();
    if (!field) return;
    // The field can be requested before activate has made the operation, or after deactivate has
    // dropped it.
    if (!m_paintOperation) m_paintOperation = TavOperationRegistry::createRequiredOperationWithName(TavElastifyPaintOperation::kClassName);
    TavOperation2& paint = *m_paintOperation;
    const TavRect whole(0, 0, field->width(), field->height());
    paint.setParameterForName(QVariant::fromValue(vectorsRect().size), QStringLiteral("vectorsSize"));
    paint.setParameterForName(true, QStringLiteral("resetOnly"));
    paint.setInputStorage1(field);
    paint.setOutputStorage(field);
    paint.setInputRect(whole);
    paint.setOutputRect(whole);
    paint.process();
    // The dabs use the same operation object, so the flag must not stay set after this pass.
    paint.setParameterForName(false, QStringLiteral("resetOnly"));
    // The scratch copy the dabs read follows the field.
    field->copyTo(*m_vectorsStorage2);
}

void TavElastifyTool::reset()
{
    // The undo copy still holds the field from before the reset, and addUndoStep records that
    // copy, so a reset can be undone like a stroke.
    resetVectors();
    refreshWholePreview();
    addUndoStep();
}

void TavElastifyTool::refreshWholePreview()
{
    if (const auto image = activeImage(); image && image->isElastifying())
        image->sessions().updateElastifyingWithDirtyRect(TavRect::infinite());
}

bool TavElastifyTool::useSymmetry() const
{
    const auto image = activeImage();
    return image && image->properties()->boolForKey(QStringLiteral("symmEnabled"));
}

// Reflects the location across the line through the two symmetry points. For points (0, 0) and
// (10, 0) and location (3, 4), t is 30 / 100 = 0.3, the foot is (3, 0) and the result (3, -4). t
// is not limited to 0..1, so the line goes on beyond both points.
TavPoint TavElastifyTool::symmetricalLocationFromLocation(TavPoint location) const
{
    const auto image = activeImage();
    if (!image) return location;
    const auto& p = *image->properties();
    const TavPoint a(p.floatForKey(QStringLiteral("symmP1X")), p.floatForKey(QStringLiteral("symmP1Y")));
    const TavPoint b(p.floatForKey(QStringLiteral("symmP2X")), p.floatForKey(QStringLiteral("symmP2Y")));
    const double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
    // Coinciding points define no line; the location comes back unchanged and the division below
    // is avoided.
    if (lengthSquared == 0) return location;
    const double t = ((location.x - a.x) * dx + (location.y - a.y) * dy) / lengthSquared;
    const TavPoint foot(a.x + t * dx, a.y + t * dy);
    return TavPoint(2 * foot.x - location.x, 2 * foot.y - location.y);
}

// Lays dabs along the segment from prevLocation to location, both in document space, for one side
// of the symmetry. The timer passes the same point twice, which gives a length of 0 and exactly
// one dab.
void TavElastifyTool::elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(TavPoint location, TavPoint prevLocation, float pressure,
                                                                                Side side, bool dontRefresh)
{
    // Leaving before the flag is set means that a click without movement in these modes records no
    // undo step.
    if (needsVectorForCurrentMode() && location == prevLocation) return;
    m_elastified = true;
    int m = mode();
    // A mirror reverses the sense of rotation, so the mirrored side twirls the other way.
    if (side == kMirroredSide && (m == kTwirlRight || m == kTwirlLeft)) m = m == kTwirlRight ? kTwirlLeft : kTwirlRight;
    float strength = strengthForCurrentMode();
    if (properties()->boolForKey(kToolStylusPressureKey)) strength *= pressure;
    const float perVector = pixelsPerVector();
    if (perVector <= 0) return;
    const float sizeInCells = elastifySizeInImagePixels() / perVector;
    // The step is half the size counted in cells and is used as a distance along the segment: 600
    // pixels at 4 per cell are 150 cells and a step of 75, so a segment 200 long gets dabs at 0,
    // 75 and 150.
    const float step = 0.5f * sizeInCells;
    const TavPoint d(location.x - prevLocation.x, location.y - prevLocation.y);
    const float length = lengthOf(d);
    const TavPoint direction = length > 0 ? TavPoint(d.x / length, d.y / length) : TavPoint();
    const bool negate = side == kMirroredSide && m == kShift;
    // Each side remembers its own last dab, since the distance between dabs is measured along that
    // side's path. The timer also repeats its dabs at these places.
    TavPoint& last = side == kMirroredSide ? m_lastElastifySymmetryLocation : m_lastElastifyLocation;
    TavRect dirty = TavRect::null();
    // At least the dab at the segment's start; a size of no cells steps once.
    for (float h = 0; h <= length; h += step) {
        // Equal points mean a length of 0, where h / length would be 0 / 0, so the start is used
        // directly.
        const TavPoint at = location == prevLocation ? prevLocation : TavPoint(prevLocation.x + h / length * d.x, prevLocation.y + h / length * d.y);
        const TavPoint previous = last;
        last = at;
        TavRect rect;
        if (m == kSmooth) {
            // Smoothing takes two passes, and the sign of x picks the axis: 1 averages along the
            // row, -1 along the column. The second pass reads the result of the first, because
            // each dab updates the scratch copy. Both cover the same square, so one rectangle is
            // enough.
            elastifyAtLocationStrengthSizeVectorMode(at, strength, sizeInCells, TavPoint(1, 0), m);
            rect = elastifyAtLocationStrengthSizeVectorMode(at, strength, sizeInCells, TavPoint(-1, 0), m);
        } else {
            // The vector's length is the distance from the last dab, even across segments. If the
            // last dab lay at 150 of a segment 200 long, the first dab of the next one carries the
            // remaining 50, so the push does not depend on how the stroke is cut into events. For
            // the mirrored Shift the sign reverses the vector.
            const float moved = lengthOf(TavPoint(at.x - previous.x, at.y - previous.y)) * (negate ? -1.0f : 1.0f);
            rect = elastifyAtLocationStrengthSizeVectorMode(at, strength, sizeInCells, TavPoint(direction.x * moved, direction.y * moved), m);
        }
        dirty = dirty.unionWith(rect);
        // The preview is refreshed near the end of the segment with the union of all dabs so far,
        // not after each dab. If the step divides the length exactly, the last two dabs both
        // refresh, the second with the larger area.
        if (h + step >= length && !dontRefresh)
            if (const auto image = activeImage()) image->sessions().updateElastifyingWithDirtyRect(dirty);
        if (step <= 0) break;
    }
}

// Paints one dab and returns the document rectangle it touches, or a null one if there is nothing
// to paint on. The location is in document space, the size in cells. The caller has already ruled
// out a pixelsPerVector of 0, by which the strength is divided.
TavRect TavElastifyTool::elastifyAtLocationStrengthSizeVectorMode(TavPoint location, float strength, float size, TavPoint vector, int mode)
{
    const auto image = activeImage();
    const auto& field = vectorsStorage();
    if (!image || !field || !m_paintOperation) return TavRect::null();
    const TavRect bounds = image->sessions().elastifyContentBounds();
    const TavSize grid = vectorsRect().size;
    // Maps document space to cells: with bounds starting at x = 100, 1000 wide, over 250 cells, x
    // = 600 becomes 500 / 1000 * 250 = 125.
    const TavPoint centre((location.x - bounds.origin.x) / bounds.size.width * grid.width,
                          (location.y - bounds.origin.y) / bounds.size.height * grid.height);
    TavOperation2& paint = *m_paintOperation;
    paint.setParameterForName(QVariant::fromValue(centre), QStringLiteral("paintLocation"));
    paint.setParameterForName(QVariant::fromValue(vector), QStringLiteral("paintDirection"));
    paint.setParameterForName(mode, QStringLiteral("paintMode"));
    // A coarser grid gets a weaker value: full strength at 4 pixels per cell is 1 / 4 * 0.25 =
    // 0.0625.
    paint.setParameterForName(strength / pixelsPerVector() * 0.25f, QStringLiteral("paintStrength"));
    paint.setParameterForName(size, QStringLiteral("paintSize"));
    paint.setParameterForName(vector.x <= 0 ? 1 : 0, QStringLiteral("smoothDirection"));
    paint.setParameterForName(vectorStoringMultiplier(), QStringLiteral("storingMultiplier"));
    paint.setParameterForName(pixelsPerVector(), QStringLiteral("pixelsPerVector"));
    paint.setParameterForName(false, QStringLiteral("resetOnly"));
    paint.setParameterForName(QVariant::fromValue(grid), QStringLiteral("vectorsSize"));
    // The dab's square of cells; its texels, two rows per cell, cut to the field. Only they
    // change, so the scratch copy the next dab reads takes back the same texels.
    const TavRect square(centre.x - size / 2, centre.y - size / 2, size, size);
    const TavRect cells = square.integral();
    // Columns match the cells and rows are doubled: cells at (10, 20) of size 30 x 30 are texels
    // at (10, 40) of size 30 x 60.
    const TavRect texels = TavRect(cells.origin.x, 2 * cells.origin.y, cells.size.width, 2 * cells.size.height)
                               .intersection(TavRect(0, 0, field->width(), field->height()));
    // A dab wholly outside the field paints nothing, yet its rectangle is still returned below.
    if (!texels.isNull() && texels.size.width > 0 && texels.size.height > 0) {
        // The pass reads the scratch copy and writes the field, so each texel is computed from
        // neighbours as they were before this dab.
        paint.setInputStorage1(m_vectorsStorage2);
        paint.setOutputStorage(field);
        paint.setInputRect(texels);
        paint.setOutputRect(TavRect(0, 0, field->width(), field->height()));
        paint.process();
        field->copyToRect(*m_vectorsStorage2, texels);
    }
    const float perVector = pixelsPerVector();
    // Both edges are rounded down and the size is their difference, so neighbouring rectangles
    // meet without a gap. At 2.5 pixels per cell, cells 10 to 13 cover 25 to 32, and a rectangle
    // from cell 13 starts at 32.
    return TavRect(std::floor(cells.minX() * perVector) + bounds.origin.x, std::floor(cells.minY() * perVector) + bounds.origin.y,
                   std::floor(cells.maxX() * perVector) - std::floor(cells.minX() * perVector),
                   std::floor(cells.maxY() * perVector) - std::floor(cells.minY() * perVector));
}

// ---- Strokes and the repeat timer -------------------------------------------------------------

void TavElastifyTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    m_elastified = false;
    // The first dab measures its distance from here, so both last locations must be set before any
    // painting; otherwise it would carry a push from the previous stroke's end.
    m_lastElastifyLocation = event->snappedLocation();
    if (useSymmetry()) m_lastElastifySymmetryLocation = symmetricalLocationFromLocation(m_lastElastifyLocation);
    startPaintingTimer();
}

void TavElastifyTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    const TavPoint location = event->snappedLocation(), previous = event->prevSnappedLocation();
    const float pressure = float(event->pressure());
    if (useSymmetry()) {
        elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(location, previous, pressure, kPrimarySide, false);
        // Both ends are reflected, so the stroke direction on the mirrored side comes out
        // reflected as well.
        elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(symmetricalLocationFromLocation(location),
                                                                  symmetricalLocationFromLocation(previous), pressure, kMirroredSide, false);
    } else {
        elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(location, previous, pressure, kNoSymmetry, false);
    }
    // Every move restarts the timer, so repeated dabs begin a full interval after the pointer last
    // moved.
    startPaintingTimer();
}

void TavElastifyTool::endWithEvent(const std::shared_ptr<TavEvent>&)
{
    // Stopping the timer first keeps a late dab from landing after the undo step has been
    // recorded. Strokes that painted nothing add no step.
    endPaintingTimer();
    TavCanvasRequests::updateCanvasContent();
    if (m_elastified) addUndoStep();
    updateControls();
}

bool TavElastifyTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    endPaintingTimer();
    m_elastified = false;
    return true;
}

void TavElastifyTool::startPaintingTimer()
{
    endPaintingTimer();
    if (!useTimerForCurrentMode()) return;
    // The timer holds a weak pointer, so it does not keep the tool alive and does nothing once the
    // tool is gone.
    const std::weak_ptr<TavElastifyTool> self = std::static_pointer_cast<TavElastifyTool>(shared_from_this());
    m_paintingTimer = TavTimerService::shared().scheduleTimer(kTimerInterval, true, [self] {
        if (const auto tool = self.lock()) tool->paintingTimerAction();
    });
}

void TavElastifyTool::endPaintingTimer()
{
    if (m_paintingTimer) m_paintingTimer->invalidate();
    m_paintingTimer.reset();
}

void TavElastifyTool::paintingTimerAction()
{
    // The mode can change while the timer is running; in a mode that needs movement it stops
    // itself.
    if (!useTimerForCurrentMode()) {
        endPaintingTimer();
        return;
    }
    const bool symmetry = useSymmetry();
    // A resting pointer has no new event to take a pressure from, so the repeated dabs use 1, the
    // full strength.
    elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(m_lastElastifyLocation, m_lastElastifyLocation, 1,
                                                              symmetry ? kPrimarySide : kNoSymmetry, false);
    if (symmetry)
        elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(m_lastElastifySymmetryLocation, m_lastElastifySymmetryLocation, 1,
                                                                  kMirroredSide, false);
}

// ---- Undo of the field ------------------------------------------------------------------------

std::shared_ptr<TavStorage2> TavElastifyTool::namedCopy(TavStorage2& source, const QString& name) const
{
    const auto copy = TavStorage2::createWithStorage(source);
    copy->setName(name);
    return copy;
}

void TavElastifyTool::udpateVectorsStorageForUndo()
{
    if (m_vectorsStorage1 && m_vectorsStorageForUndo) m_vectorsStorage1->copyTo(*m_vectorsStorageForUndo);
}

void TavElastifyTool::registerUndoWithStorage(const std::shared_ptr<TavStorage2>& storage)
{
    const auto& manager = tempUndoManager();
    if (!manager) return;
    // The step owns the copy: it ends with the step.
    const std::shared_ptr<TavIdentifier> owner = TavIdentifier::createWithIdentifierUndo(storage->identifier(), true);
    const int64_t identifier = storage->identifier();
    const auto self = std::static_pointer_cast<TavElastifyTool>(shared_from_this());
    // The handler captures the owner only to keep the copy alive; the storage is found again by
    // its identifier when the step runs.
    manager->registerUndoWithTargetHandler(self, [owner, identifier](const std::shared_ptr<TavElastifyTool>& tool) {
        tool->undoWithIdentifier(identifier);
    });
}

void TavElastifyTool::addUndoStep()
{
    if (!isActiveTool() || !m_vectorsStorageForUndo) return;
    // The step gets the field as it was before the change, and the undo copy moves on to the
    // present field afterwards. If a stroke turns field A into B, the step holds A and the undo
    // copy then holds B; in the reverse order the step would restore B, changing nothing.
    const auto copy = namedCopy(*m_vectorsStorageForUndo, QStringLiteral("Elastify Undo A %1").arg(m_undoStepIndex++));
    registerUndoWithStorage(copy);
    udpateVectorsStorageForUndo();
}

void TavElastifyTool::undoWithIdentifier(int64_t identifier)
{
    const auto stored = TavStorageManager::sharedInstance().storageByIdentifier(identifier);
    if (!stored || !m_vectorsStorage1) return;
    // The present field is copied before it is overwritten, then registered in turn. Registered
    // while the manager runs an undo, it supplies the step for redo, and the same method serves
    // both directions.
    const auto current = namedCopy(*m_vectorsStorage1, QStringLiteral("Elastify Undo B %1").arg(m_undoStepIndex++));
    stored->copyTo(*m_vectorsStorage1);
    // The scratch copy and the undo copy must both follow the restored field: the first is read by
    // the next dab, the second is recorded by the next step.
    m_vectorsStorage1->copyTo(*m_vectorsStorage2);
    udpateVectorsStorageForUndo();
    registerUndoWithStorage(current);
    refreshWholePreview();
    TavCanvasRequests::updateCanvasContent();
}

void TavElastifyTool::undo()
{
    if (const auto& manager = tempUndoManager(); manager && manager->canUndo()) manager->undo();
}

void TavElastifyTool::redo()
{
    if (const auto& manager = tempUndoManager(); manager && manager->canRedo()) manager->redo();
}

// ---- Showing the original and the stored field --------------------------------------------------

void TavElastifyTool::showOriginal()
{
    // The flag reaches the drawing through the settings lookup, so the field stays as it is and
    // hideOriginal can bring the distortion back.
    m_showOriginal = true;
    refreshWholePreview();
    TavCanvasRequests::updateCanvasContent();
}

void TavElastifyTool::hideOriginal()
{
    m_showOriginal = false;
    refreshWholePreview();
    TavCanvasRequests::updateCanvasContent();
}

void TavElastifyTool::storeVectors()
{
    clearStoredVectors();
    const auto& field = vectorsStorage();
    if (!field) return;
    // An independent copy, kept together with the multiplier, since the two decide the visible
    // displacement together.
    m_storedVectorsStorage = TavStorage2::createWithStorage(*field);
    m_storedMultiplier = multiplier();
}

void TavElastifyTool::clearStoredVectors()
{
    if (m_storedVectorsStorage) m_storedVectorsStorage->cleanup();
    m_storedVectorsStorage.reset();
}

bool TavElastifyTool::canRestoreVectors() const
{
    const TavSize grid = vectorsRect().size;
    // The stored copy fits only a field of the same grid, counted with two rows per cell; a copy
    // of 250 x 400 is refused once the grid is no longer 250 x 200.
    return m_storedVectorsStorage && m_storedVectorsStorage->size() == TavSize(grid.width, 2 * grid.height);
}

void TavElastifyTool::restoreVectors()
{
    if (!canRestoreVectors()) return;
    // If there is no field yet, this builds one of zero vectors, which the stored copy then
    // overwrites. The scratch copy follows, and the multiplier is set last from the stored value.
    const auto& field = vectorsStorage();
    if (!field) return;
    m_storedVectorsStorage->copyTo(*field);
    field->copyTo(*m_vectorsStorage2);
    properties()->setFloatForKey(m_storedMultiplier, kToolMultiplierKey);
}
