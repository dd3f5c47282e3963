/*
 * Turns option changes, keys and nudges into moves of the crop handles, and applies the resulting
 * rectangle as a canvas resize. An edit first records the handles' initial locations, then moves
 * the handles by deltas from those, then refreshes the overlays; skipping the first step would
 * measure from an outdated rectangle. Ratio X and Y flow both ways: a free rectangle writes its
 * size into them, and editing them reshapes the rectangle, so the tool's own writes are made with
 * notifications off. Applying, cancelling and deactivating all end in removeHelpersIfExist, which
 * returns the tool to its state without a rectangle.
 */
#include "engine/tools/TavCropTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavFilledRectangleHelper.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/tools/TavSelectShapeTool.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"
#include "util/TavGeomUtilities.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavCropTool, false)

namespace {

const QString kAspectRatioKey = QStringLiteral("aspectRatio");
const QString kAspectXKey = QStringLiteral("aspectX");
const QString kAspectYKey = QStringLiteral("aspectY");
const QString kDeleteCroppedKey = QStringLiteral("deleteCropped");
const QString kCropRectExistsKey = QStringLiteral("cropRectExists");
// Nudges at this zoom or below move by screen points rather than pixels.
constexpr double kNudgeScalingZoom = 0.9;

}  // namespace

void TavCropTool::buildProperties()
{
    TavTool::buildProperties();
    const auto& props = properties();
    // shared_from_this() needs the tool to be owned by a shared pointer already, so this cannot
    // run from the constructor.
    props->addActionTarget(QStringLiteral("swapAspectRatio"), std::static_pointer_cast<TavCropTool>(shared_from_this()),
                           &TavCropTool::swapAspectRatio);
    const auto ratio = props->addRangedPropertyWithKey(kAspectRatioKey, QStringLiteral("Aspect Ratio"), 1, 8, kFree, 1);
    ratio->setSave(false);
    ratio->setDataObj(TavPresetManager::sharedInstance().aspectRatiosPresetContainer());

    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without an image both terms start at 1.
    const TavSize imageSize = image ? image->size() : TavSize(1, 1);
    const float largest = float(TavStorageManager::sharedInstance().maxImageSize());
    const auto addTerm = [&](const QString& key, const QString& title, double imageLength) {
        // The starting value is raised to 1 if needed, the lower end of the range.
        const auto term = props->addRangedPropertyWithKey(key, title, 1, largest, float(std::max(1.0, imageLength)), 1);
        term->setIncrementStep(1);
        term->setSave(false);
    };
    addTerm(kAspectXKey, QStringLiteral("Ratio X"), imageSize.width);
    addTerm(kAspectYKey, QStringLiteral("Ratio Y"), imageSize.height);
    props->addRangedPropertyWithKey(kDeleteCroppedKey, QStringLiteral("Delete Cropped Pixels"), 0, 1, 1, 1);
    // Mirrors the state for the options and is not saved; the tool itself asks cropRectExists(),
    // which tests the shading helper.
    props->addRangedPropertyWithKey(kCropRectExistsKey, QStringLiteral("Crop Rect Exists"), 0, 1, 0, 1)->setSave(false);
}

bool TavCropTool::saveAllowed() const { return !cropRectExists() && TavTool::saveAllowed(); }

QString TavCropTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("Drag handles to set crop area.  Drag inside to move.  ←↓→↑ to move.  "
                                                     "⇧+←↓→↑ to move more.  ↵ to apply.  Esc to cancel.  ⌃ to disable snapping."),
                                      {QStringLiteral("Drag"), QStringLiteral("⇧"), QStringLiteral("⌃"), QStringLiteral("←↓→↑"),
                                       QStringLiteral("Esc"), QStringLiteral("↵")});
}

void TavCropTool::activate()
{
    TavTool::activate();
    // Paired with the call in deactivate(), which takes the permission back.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(true);
    setCropRectExistsOption(false);
}

void TavCropTool::deactivate()
{
    // The overlays are not handles of the base tool, so they go here with the rest.
    removeHelpersIfExist();
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(false);
    TavTool::deactivate();
}

void TavCropTool::setCropRectExistsOption(bool exists) { properties()->setIntegerForKey(exists ? 1 : 0, kCropRectExistsKey); }

bool TavCropTool::isFree() const { return properties()->integerForKey(kAspectRatioKey) == kFree; }

// ---------------------------------------------------------------------------------------------
// The rectangle

TavRect TavCropTool::cropRect() const
{
    // Testing one handle is enough, because the corner handles are cleared together.
    if (!topLeftHelper()) return TavRect::null();
    // A bounding rectangle keeps width and height from going negative when the handles have been
    // dragged past each other.
    return TavBoundingRectOfPoints({topLeftHelper()->locationInDocumentSpace(), bottomRightHelper()->locationInDocumentSpace()});
}

TavRect TavCropTool::initialCropRect() const
{
    if (!topLeftHelper()) return TavRect::null();
    return TavBoundingRectOfPoints({topLeftHelper()->initialLocationInDocumentSpace(), bottomRightHelper()->initialLocationInDocumentSpace()});
}

TavRect TavCropTool::roundedCropRect() const
{
    const TavRect r = cropRect();
    if (r.isNull()) return r;
    // The edges are rounded, not the size, so each lands on its nearest pixel line. Edges at 10.4
    // and 20.6 become 10 and 21, a width of 11, although the exact width of 10.2 would round to
    // 10.
    const double x = std::round(r.minX()), y = std::round(r.minY());
    return {x, y, std::round(r.maxX()) - x, std::round(r.maxY()) - y};
}

// ---------------------------------------------------------------------------------------------
// Options

void TavCropTool::propertyChanged(const QString& key)
{
    // The reshaping below measures from the initial locations, so they are brought up to date
    // before anything moves.
    updateHelpersInitialLocations();
    const auto& props = properties();
    if (key == kAspectRatioKey) {
        if (isFree()) {
            // Rounding comes first, so that X and Y are filled from whole-pixel edges.
            roundCropRect();
            updateAspectRatioTextfields();
            enableSnappingToPixels();
        } else {
            // X and Y must hold the new ratio before the rectangle is shaped, since
            // setCropRectWithMode reads them. Pixel snapping goes off because an exact ratio can
            // put edges between pixels: 16:9 at a height of 100 is about 177.8 wide.
            updateAspectRatioTextfields();
            disableSnappingToPixels();
            setCropRectWithMode(kCentredRatio);
        }
    } else if (key == kAspectXKey || key == kAspectYKey) {
        if (!isFree()) {
            setCropRectWithMode(kCentredRatio);
            // Notifies this tool again, which reshapes the rectangle for Custom.
            props->setIntegerForKey(kCustom, kAspectRatioKey);
            updateAspectRatioTextfields();
        } else if (cropRectExists()) {
            // In a free crop X and Y are a size in pixels, so the rectangle takes that size with
            // its top-left corner fixed.
            setCropRectWithMode(kAnchoredSize);
            updateAspectRatioTextfields();
        } else {
            // With no rectangle to resize, the entered numbers are taken as a ratio for the next
            // one.
            props->setIntegerForKey(kCustom, kAspectRatioKey);
            updateAspectRatioTextfields();
        }
    }
    TavTool::propertyChanged(key);
}

void TavCropTool::updateAspectRatioTextfields()
{
    const qint64 choice = properties()->integerForKey(kAspectRatioKey);
    if (choice == kFree) {
        updatePropertiesForFreeCrop();
    } else if (choice == kOriginal) {
        if (const auto image = TavDocumentControllerInterface::currentActiveImage()) {
            const QList<qint64> terms =
                TavSelectShapeTool::simpleAspectRatioForSize(qint64(image->size().width), qint64(image->size().height));
            updateAspectXYPropertiesWithXAndY(terms[0], terms[1]);
        }
    } else if (const auto fixed = TavSelectShapeTool::fixedAspectRatioForChoice(choice)) {
        updateAspectXYPropertiesWithXAndY(fixed->first, fixed->second);
    }
}

void TavCropTool::updatePropertiesForFreeCrop()
{
    // Without a rectangle there is no size to show, and X and Y keep their values.
    if (!isFree() || !cropRectExists()) return;
    // The rounded rectangle is the one done() applies, so the fields show the size the canvas will
    // get.
    const TavRect r = roundedCropRect();
    updateAspectXYPropertiesWithXAndY(qint64(r.width()), qint64(r.height()));
}

void TavCropTool::updateAspectXYPropertiesWithXAndY(qint64 x, qint64 y)
{
    const auto& props = properties();
    // With notifications on, writing X would reach propertyChanged while Y still held its old
    // value, and would reshape the rectangle or switch the choice to Custom. The two calls must
    // stay paired.
    props->disableDelegate();
    props->setIntegerForKey(qint32(x), kAspectXKey);
    props->setIntegerForKey(qint32(y), kAspectYKey);
    props->enableDelegate();
}

void TavCropTool::swapAspectRatio()
{
    updateHelpersInitialLocations();
    const auto& props = properties();
    // Both values are read before either is written, so no temporary is needed.
    updateAspectXYPropertiesWithXAndY(qint64(props->floatForKey(kAspectYKey)), qint64(props->floatForKey(kAspectXKey)));
    if (isFree()) {
        // A 300 by 200 rectangle becomes 200 by 300: dw is -100 and dh is 100, so the top-left
        // corner moves by (50, -50) and the centre stays.
        setCropRectWithMode(kCentredSize);
    } else {
        // The notification for Custom can already reshape the rectangle. The call after it arrives
        // at the same shape, because the ratio mode keeps the height.
        props->setIntegerForKey(kCustom, kAspectRatioKey);
        setCropRectWithMode(kCentredRatio);
    }
}

void TavCropTool::setCropRectWithMode(int mode)
{
    if (!cropRectExists()) return;
    const TavRect initial = initialCropRect();
    const double x = properties()->floatForKey(kAspectXKey), y = properties()->floatForKey(kAspectYKey);
    TavSize target(x, y);
    if (mode == kCentredRatio) {
        const double ratio = x / y, largest = double(TavStorageManager::sharedInstance().maxImageSize());
        // The height is kept and the width follows the ratio. A 400 by 300 rectangle at 16:9
        // becomes about 533.3 by 300, so each side moves out by about 66.7.
        target = TavSize(ratio * initial.height(), initial.height());
        // If the width would pass the largest image size, it is held there and the height is
        // reduced to keep the ratio.
        if (target.width > largest) target = TavSize(largest, largest / ratio);
    }
    const double dw = target.width - initial.width(), dh = target.height - initial.height();
    if (mode == kCentredSize || mode == kCentredRatio) {
        // Each corner takes half of the change, which leaves the centre where it was.
        moveHelperWithDelta(topLeftHelper(), {-dw / 2, -dh / 2});
        moveHelperWithDelta(bottomLeftHelper(), {-dw / 2, dh / 2});
        moveHelperWithDelta(topRightHelper(), {dw / 2, -dh / 2});
        moveHelperWithDelta(bottomRightHelper(), {dw / 2, dh / 2});
    } else if (mode == kAnchoredSize) {
        // The top-left corner is left out as the anchor, so the right and bottom sides take the
        // whole change.
        moveHelperWithDelta(bottomLeftHelper(), {0, dh});
        moveHelperWithDelta(topRightHelper(), {dw, 0});
        moveHelperWithDelta(bottomRightHelper(), {dw, dh});
    }
    // Only corners were moved above; the rest of the display is brought into line here.
    updateAll();
}

void TavCropTool::roundCropRect()
{
    if (cropRectExists()) moveHelpersToRect(roundedCropRect());
}

void TavCropTool::moveHelpersToImageBounds()
{
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) moveHelpersToRect(TavRect(0, 0, image->size().width, image->size().height));
}

// ---------------------------------------------------------------------------------------------
// Keys and nudges

bool TavCropTool::keyDown(int keyCode)
{
    const bool more = isShiftKeyDown();
    // Return, Escape and the arrows count as handled even without a rectangle; other keys are
    // reported as not handled.
    switch (keyCode) {
    case TavInputMapping::kKeyReturn: done(); return true;
    case TavInputMapping::kKeyEscape: cancel(); return true;
    case TavInputMapping::kKeyUpArrow: more ? moveUpMore() : moveUp(); return true;
    case TavInputMapping::kKeyDownArrow: more ? moveDownMore() : moveDown(); return true;
    case TavInputMapping::kKeyRightArrow: more ? moveRightMore() : moveRight(); return true;
    case TavInputMapping::kKeyLeftArrow: more ? moveLeftMore() : moveLeft(); return true;
    default: return false;
    }
}

void TavCropTool::moveWithDirectionMore(int direction, bool more)
{
    // Each nudge starts from the present place. Without this, repeated presses would measure from
    // the same old location and not add up.
    updateHelpersInitialLocations();
    // Indexed by direction, so the order must match the numbers passed by moveUp, moveDown,
    // moveRight and moveLeft; y grows downwards.
    static constexpr TavPoint kUnits[4] = {TavPoint(0, -1), TavPoint(0, 1), TavPoint(1, 0), TavPoint(-1, 0)};
    if (direction < 0 || direction > 3) return;
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    TavPoint step = kUnits[direction];
    // On a mirrored canvas the arrow keeps its direction on the screen.
    if (canvas && canvas->mirror()) step.x = -step.x;
    if (more) step = TavPoint(step.x * 10, step.y * 10);
    // The length on the screen of one document pixel, taken as 1 without a canvas.
    const double zoom = canvas ? double(canvas->convertDistanceFromDocumentSpace(1)) : 1.0;
    // At zoom 0.5 a step of 1 becomes 2 pixels, one point on the screen, and a step of 10 becomes
    // 20. The test for a positive zoom avoids dividing by zero.
    if (zoom > 0 && zoom <= kNudgeScalingZoom) step = TavPoint(step.x / zoom, step.y / zoom);
    moveWithDelta(step);
}

void TavCropTool::moveWithDelta(TavPoint delta)
{
    if (!cropRectExists()) return;
    // Corners and edge handles, the centre one included, get the same delta, so the size does not
    // change.
    for (const auto& corner : m_cornerHelpers) moveHelperWithDelta(corner, delta);
    for (const auto& edge : m_edgeHelpers) moveHelperWithDelta(edge, delta);
    updateAll();
}

// ---------------------------------------------------------------------------------------------
// Applying and discarding

void TavCropTool::done()
{
    if (!cropRectExists()) return;
    const TavRect r = roundedCropRect();
    // A very thin rectangle can round to nothing: edges at 10.1 and 10.4 both become 10. The
    // canvas is then left alone, but the handles still go.
    if (r.width() > 0 && r.height() > 0) {
        // The offset is the negated corner: a rectangle starting at (120, 80) gives (-120, -80),
        // which brings that point to the new canvas origin.
        if (const auto image = TavDocumentControllerInterface::currentActiveImage())
            image->geometry().resizeCanvasToOffsetExtensionColorCropUndoTitle(TavSize(r.width(), r.height()), TavPoint(-r.minX(), -r.minY()),
                                                                               std::nullopt, properties()->boolForKey(kDeleteCroppedKey),
                                                                               TavLocalization::tr("Tools", "Crop"));
    }
    removeHelpersIfExist();
}

void TavCropTool::removeHelpersIfExist()
{
    // Every helper is tested before it is removed, so cancel() and deactivate() can call this with
    // no rectangle present.
    for (const auto& helper : m_cornerHelpers)
        if (helper) removeHelper(helper);
    for (const auto& helper : m_edgeHelpers)
        if (helper) removeHelper(helper);
    if (m_darkAreaHelper) m_darkAreaHelper->hide();
    if (m_linesHelper) m_linesHelper->hide();
    m_cornerHelpers = {};
    m_edgeHelpers = {};
    // This is what makes cropRectExists() false, so it comes before the option, info and guideline
    // updates, which then see the state without a rectangle.
    m_darkAreaHelper = nullptr;
    m_linesHelper = nullptr;
    m_creatingCropRect = false;
    setCropRectExistsOption(false);
    updateInfo();
    updateGuidelines();
}
