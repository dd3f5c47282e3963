/*
 * Turns a drag, or the drag of a corner handle, into one box in document space and hands it to a
 * subclass to draw and commit. Both gestures feed a moving point and an anchor to
 * updateShapeDocumentBoundsWithPP0FromCenter, which clamps, applies the ratio and stores
 * m_shapeDocumentBounds. The subclass hooks read that box: updateShapeHelpers during the drag and
 * finalizeShape at its end, the latter through prepareShapeCommit. The points are also kept as
 * they came in, so a change of Shift can work out the box again without a pointer event. In New
 * mode a commit leaves four corner handles for reshaping.
 */
#include "engine/tools/TavSelectShapeTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/tools/TavProjectPointOnLineInRect.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavGeomUtilities.h"
#include "util/TavRequests.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kShapeAspectRatioKey = QStringLiteral("aspectRatio");
const QString kShapeAspectXKey = QStringLiteral("aspectX");
const QString kShapeAspectYKey = QStringLiteral("aspectY");
const QString kShapeFromCenterKey = QStringLiteral("fromCenter");

// Aspect-ratio choices.
constexpr qint64 kShapeRatioFree = 1;
constexpr qint64 kShapeRatioOriginal = 2;
constexpr qint64 kShapeRatioCustom = 3;
constexpr qint64 kShapeRatioSquare = 4;
// Reduced ratios are searched with both terms from 1 to this value; a ratio that needs a larger
// term is left as the plain image size.
constexpr int kShapeLargestSimpleRatioTerm = 20;
// A press released within this many screen points of where it went down is a click.
constexpr float kShapeClickDistance = 10;

struct ShapeFixedAspectRatio {
    qint64 choice;
    qint64 x;
    qint64 y;
};
// Free, original and custom are absent on purpose: a lookup that finds nothing leaves the ratio
// terms alone or to another rule.
constexpr ShapeFixedAspectRatio kShapeFixedAspectRatios[] = {{kShapeRatioSquare, 1, 1}, {5, 3, 2}, {6, 5, 4}, {7, 7, 5}, {8, 16, 9}};

// Corner order of the snapping and editing handles.
enum ShapeCorner : qsizetype { kShapeTopLeft = 0, kShapeTopRight = 1, kShapeBottomLeft = 2, kShapeBottomRight = 3 };

TavPoint shapeCornerOfRect(const TavRect& rect, qsizetype corner)
{
    const bool left = corner == kShapeTopLeft || corner == kShapeBottomLeft;
    const bool top = corner == kShapeTopLeft || corner == kShapeTopRight;
    return {left ? rect.minX() : rect.maxX(), top ? rect.minY() : rect.maxY()};
}

TavRect shapeRectSpannedBy(TavPoint a, TavPoint b)
{
    // Accepts the two corners in any order: (30, 10) and (5, 40) give a box at (5, 10) that is 25
    // wide and 30 high.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y)};
}

double shapeDistanceBetween(TavPoint a, TavPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void TavSelectShapeTool::buildProperties()
{
    TavSelectTool::buildProperties();
    const auto& props = properties();
    // shared_from_this needs the tool to be owned by a shared pointer already, so this method
    // cannot run from a constructor.
    props->addActionTarget(QStringLiteral("swapAspectRatio"), std::static_pointer_cast<TavSelectShapeTool>(shared_from_this()),
                           &TavSelectShapeTool::swapAspectRatio);

    const auto ratio = props->addRangedPropertyWithKey(kShapeAspectRatioKey, QStringLiteral("Aspect Ratio"), 1, 8, 1, 1);
    ratio->setSave(false);
    ratio->setDataObj(TavPresetManager::sharedInstance().aspectRatiosPresetContainer());

    const auto image = activeImage();
    const TavSize canvasSize = image ? image->size() : TavSize(1, 1);
    const float largest = float(TavStorageManager::sharedInstance().maxImageSize());
    const auto addTerm = [&](const QString& key, const QString& title, double canvasLength) {
        // The starting value is the canvas length but at least 1, which also covers the missing
        // image. With a lower bound of 1 on both terms, the division in constrainedPoint never
        // meets a zero from these options.
        props->addRangedPropertyWithKey(key, title, 1, largest, float(std::max(1.0, canvasLength)), 1)->setIncrementStep(1);
    };
    addTerm(kShapeAspectXKey, QStringLiteral("Ratio X"), canvasSize.width);
    addTerm(kShapeAspectYKey, QStringLiteral("Ratio Y"), canvasSize.height);

    props->addRangedPropertyWithKey(kShapeFromCenterKey, QStringLiteral("From Center"), 0, 1, 0, 1);

    addBlurRadiusOption();
}

QString TavSelectShapeTool::descriptionAttributedString() const
{
    return addAttributesToDescription(
        QStringLiteral(" ⇧ to keep Ratio. ⌃ to disable snapping.  ←↓→↑ to move.  ⇧+←↓→↑ to move more.  ⇧⌥ to change combine mode."),
        {QStringLiteral("⌃"), QStringLiteral("⇧"), QStringLiteral("⌥")});
}

void TavSelectShapeTool::updateShapeHelpers()
{
    // This hook, finalizeShape and cancelShape have no default behaviour. A subclass that leaves
    // one out fails with its class name in the message as soon as a gesture reaches it.
    throw TavUnimplemented(QStringLiteral("updateShapeHelpers: in %1").arg(className()).toStdString());
}

void TavSelectShapeTool::finalizeShape()
{
    throw TavUnimplemented(QStringLiteral("finalizeShape: in %1").arg(className()).toStdString());
}

void TavSelectShapeTool::cancelShape()
{
    throw TavUnimplemented(QStringLiteral("cancelShape: in %1").arg(className()).toStdString());
}

void TavSelectShapeTool::removeHelpersIfExist()
{
    for (const auto& helper : std::as_const(m_cornerHelpers)) removeHelper(helper);
    m_cornerHelpers.clear();
}

std::shared_ptr<TavSelectable> TavSelectShapeTool::prepareShapeCommit()
{
    const auto image = activeImage();
    // A null result tells the subclass to commit nothing. This is how a plain click ends without a
    // shape, since endWithEvent sets the box to zero before finalizing.
    if (m_shapeDocumentBounds.isEmpty() || !image) return nullptr;
    image->sessions().updateActiveLayerSizeIfNecessary();
    // The handles are placed from the box that is about to be committed; createEditingHelpers
    // itself declines outside New mode.
    createEditingHelpers();
    return image->selectable();
}

void TavSelectShapeTool::showOutline(TavHelper& outline)
{
    outline.setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    outline.show();
}

// ---------------------------------------------------------------------------------------------
// The box

qint64 TavSelectShapeTool::currentAspectRatio() const
{
    // Shift overrides the ratio only while it is held. The option is not written, so letting go of
    // the key brings the chosen ratio back.
    return isShiftKeyDown() ? kShapeRatioSquare : properties()->integerForKey(kShapeAspectRatioKey);
}

double TavSelectShapeTool::currentAspectX() const { return isShiftKeyDown() ? 1 : properties()->floatForKey(kShapeAspectXKey); }

double TavSelectShapeTool::currentAspectY() const { return isShiftKeyDown() ? 1 : properties()->floatForKey(kShapeAspectYKey); }

void TavSelectShapeTool::createCornerEmptyHelpers()
{
    // Appended in the order of the corner enum, because snappingHelperForDelta uses those values
    // as indexes.
    for (int corner = kShapeTopLeft; corner <= kShapeBottomRight; ++corner) m_cornerHelpers.append(addEmptyHelper());
}

std::shared_ptr<TavImageHelper> TavSelectShapeTool::snappingHelperForDelta(TavPoint delta) const
{
    // A delta that is not a number fails every comparison below and would pick the top-left
    // corner, so it is refused here.
    if (std::isnan(delta.x) || std::isnan(delta.y) || m_cornerHelpers.size() != 4) return nullptr;
    // The helper is the corner the drag is heading for: a delta of (12, -5) gives the top right.
    // Zero counts as right and down.
    if (delta.x >= 0) return m_cornerHelpers[delta.y >= 0 ? kShapeBottomRight : kShapeTopRight];
    return m_cornerHelpers[delta.y >= 0 ? kShapeBottomLeft : kShapeTopLeft];
}

TavPoint TavSelectShapeTool::constrainedPoint(TavPoint p, TavPoint p0)
{
    if (m_cornerHelpers.isEmpty()) createCornerEmptyHelpers();
    // The two diagonals of a box of this ratio through the anchor; the nearer one is followed.
    const double ratio = currentAspectX() / currentAspectY();
    // With ratio 1, anchor (0, 0) and pointer (10, 6), the falling diagonal gives (8, 8) and the
    // rising one (2, -2). The first is nearer, so the corner becomes (8, 8).
    const TavPoint down(p0.x + ratio, p0.y + 1);
    const TavPoint up(p0.x + ratio, p0.y - 1);
    const TavPoint onDown = TavProjectionOnLine(p0, down, p);
    const TavPoint onUp = TavProjectionOnLine(p0, up, p);
    const bool followDown = float(shapeDistanceBetween(onUp, p)) > float(shapeDistanceBetween(onDown, p));
    TavPoint point = followDown ? onDown : onUp;
    // Clamping in the caller is not enough, as projection can leave the image again. In a 100 by
    // 100 image with ratio 1, anchor (0, 50) and pointer (100, 100) project to (75, 125).
    if (const auto image = activeImage(); image && clampToImageBounds())
        point = TavProjectPointOnLineInRect(p, p0, followDown ? down : up, TavRect(TavPoint(), image->size()));

    // Only the corner that leads the drag looks for guides, and only along the diagonal.
    const auto leading = snappingHelperForDelta({point.x - p0.x, point.y - p0.y});
    for (const auto& helper : std::as_const(m_cornerHelpers)) {
        if (helper == leading) continue;
        // A different corner may have led on the previous movement, so its snapping has to be
        // switched off again when the drag changes quadrant.
        helper->setSnapToGuidelines(false);
        helper->setUseSnappingLine(false);
    }
    if (leading) {
        leading->setSnapToGuidelines(true);
        leading->setUseSnappingLine(true);
        leading->setSnappingLineWithP1AndP2(p0, point);
        // Set only after snapping is enabled and the line is given, then read back, because the
        // helper may have moved the point to a guide.
        leading->setLocationInDocumentSpace(point);
        point = leading->locationInDocumentSpace();
    }
    return TavCanvas::snapPoint(point);
}

void TavSelectShapeTool::updateShapeDocumentBoundsWithPP0FromCenter(TavPoint p, TavPoint p0, bool fromCenter)
{
    // Stored before clamping and before the ratio is applied. updateRatioSnap feeds these values
    // in again, and already constrained ones would not return to the free box when Shift is
    // released.
    m_rawP = p;
    m_rawP0 = p0;
    m_rawFromCenter = fromCenter;
    const auto image = activeImage();
    if (image && clampToImageBounds()) {
        const TavSize size = image->size();
        const auto clamp = [&size](TavPoint q) { return TavPoint(std::clamp(q.x, 0.0, size.width), std::clamp(q.y, 0.0, size.height)); };
        p = clamp(p);
        p0 = clamp(p0);
    }
    if (currentAspectRatio() != kShapeRatioFree) p = constrainedPoint(p, p0);
    // From the centre the anchor is the middle and the far corner is the mirror image: anchor (50,
    // 40) and pointer (70, 55) give (30, 25), a box 40 wide and 30 high.
    const TavPoint opposite = fromCenter ? TavPoint(2 * p0.x - p.x, 2 * p0.y - p.y) : p0;
    m_shapeDocumentBounds = shapeRectSpannedBy(p, opposite);
    updateDynamicGuidesWithBounds();
}

void TavSelectShapeTool::updateDynamicGuidesWithBounds()
{
    const auto guides = activeGuides();
    if (!guides) return;
    guides->updateDynamicWithRect(m_shapeDocumentBounds);
    // Once guides have shown, the flag stays set until the next gesture, so the canvas is also
    // refreshed on the movement where they vanish.
    m_dynamicGuidesShownDuringDrag = m_dynamicGuidesShownDuringDrag || guides->dynamicGuidesShown();
    if (m_dynamicGuidesShownDuringDrag) refreshActiveCanvas();
}

void TavSelectShapeTool::updateRatioSnap()
{
    updateShapeDocumentBoundsWithPP0FromCenter(m_rawP, m_rawP0, m_rawFromCenter);
    updateShapeHelpers();
    updateAspectRatioTextfields();
    updateInfo();
}

void TavSelectShapeTool::updateInfo() const
{
    const TavRect& box = m_shapeDocumentBounds;
    // The numbers are cut to whole ones for display only, so a width of 20.9 reads 20 while the
    // box keeps its fraction.
    TavShowInfoBar(QString::asprintf("X:%d Y:%d W:%d H:%d", int(box.minX()), int(box.minY()), int(box.width()), int(box.height())), false);
}

// ---------------------------------------------------------------------------------------------
// Aspect ratio options

void TavSelectShapeTool::swapAspectRatio()
{
    updateHelpersInitialLocations();
    const auto& props = properties();
    // Both terms are read crosswise before either is written; writing the first one early would
    // lose the value the second needs.
    const auto x = qint64(props->floatForKey(kShapeAspectYKey));
    const auto y = qint64(props->floatForKey(kShapeAspectXKey));
    updateAspectXYPropertiesWithXAndY(x, y);
    // A swapped 16 to 9 is no longer the fixed choice. If that choice stayed, the next
    // updateAspectRatioTextfields would put 16 and 9 back.
    if (props->integerForKey(kShapeAspectRatioKey) != kShapeRatioFree) props->setIntegerForKey(kShapeRatioCustom, kShapeAspectRatioKey);
}

void TavSelectShapeTool::updateAspectXYPropertiesWithXAndY(qint64 x, qint64 y)
{
    const auto& props = properties();
    // The delegate is off for both writes, since propertyChanged answers an edited term by
    // switching the choice to custom. Calls must stay paired with enableDelegate.
    props->disableDelegate();
    props->setIntegerForKey(qint32(x), kShapeAspectXKey);
    props->setIntegerForKey(qint32(y), kShapeAspectYKey);
    props->enableDelegate();
}

void TavSelectShapeTool::updateAspectRatioTextfields()
{
    // Reads the option and not currentAspectRatio, so holding Shift leaves the displayed terms as
    // they were.
    const qint64 choice = properties()->integerForKey(kShapeAspectRatioKey);
    if (choice == kShapeRatioOriginal) {
        if (const auto image = activeImage()) {
            const QList<qint64> terms = simpleAspectRatioForSize(qint64(image->size().width), qint64(image->size().height));
            updateAspectXYPropertiesWithXAndY(terms[0], terms[1]);
        }
        return;
    }
    if (const auto fixed = fixedAspectRatioForChoice(choice)) updateAspectXYPropertiesWithXAndY(fixed->first, fixed->second);
}

std::optional<std::pair<qint64, qint64>> TavSelectShapeTool::fixedAspectRatioForChoice(qint64 choice)
{
    const auto* fixed = std::ranges::find(kShapeFixedAspectRatios, choice, &ShapeFixedAspectRatio::choice);
    if (fixed == std::end(kShapeFixedAspectRatios)) return std::nullopt;
    return std::pair(fixed->x, fixed->y);
}

QList<qint64> TavSelectShapeTool::simpleAspectRatioForSize(qint64 width, qint64 height)
{
    const double ratio = double(width) / double(height);
    for (qint64 j = 1; j <= kShapeLargestSimpleRatioTerm; ++j)
        for (qint64 i = 1; i <= kShapeLargestSimpleRatioTerm; ++i)
            if (ratio == double(i) / double(j)) return {i, j};
    // A size such as 2100 by 100 would need the term 21, so it comes back unreduced.
    return {width, height};
}

void TavSelectShapeTool::propertyChanged(const QString& key)
{
    updateHelpersInitialLocations();
    if (key == kShapeAspectRatioKey && properties()->integerForKey(kShapeAspectRatioKey) != kShapeRatioFree) {
        updateAspectRatioTextfields();
    } else if (key == kShapeAspectXKey || key == kShapeAspectYKey) {
        // An edited term no longer belongs to a preset. The choice becomes custom before the terms
        // are refreshed, otherwise the refresh would overwrite what was typed.
        properties()->setIntegerForKey(kShapeRatioCustom, kShapeAspectRatioKey);
        updateAspectRatioTextfields();
    }
    TavSelectTool::propertyChanged(key);
}

// ---------------------------------------------------------------------------------------------
// Editing handles

void TavSelectShapeTool::createEditingHelpers()
{
    // Only in New mode is the box the whole selection; in the other modes handles would describe
    // just the part last added or removed.
    if (currentCombineMode() != TavSelectable::kCombineNew) return;
    if (m_editingCornerHelpers.isEmpty()) {
        for (int corner = kShapeTopLeft; corner <= kShapeBottomRight; ++corner) {
            const auto helper = addMovableDotHelper();
            helper->setSnapToPixels(true);
            m_editingCornerHelpers.append(helper);
        }
    }
    moveEditingHelpersToRect(m_shapeDocumentBounds);
}

void TavSelectShapeTool::moveEditingHelpersToRect(TavRect rect)
{
    if (m_editingCornerHelpers.isEmpty()) return;
    if (const auto mask = activeMask(); mask && clampToImageBounds()) {
        // Handles are kept to the area the mask covers. If the box lies wholly outside, there is
        // nothing to grasp and they are removed.
        rect = rect.intersection(mask->rectInDocumentSpace());
        if (rect.isNull()) {
            removeEditingHelpersIfExist();
            return;
        }
    }
    for (qsizetype corner = kShapeTopLeft; corner <= kShapeBottomRight; ++corner) {
        const auto& helper = m_editingCornerHelpers[corner];
        // Guide snapping is off while handles are placed, so they sit on the box; beginHelper
        // turns it on for the handle being dragged.
        helper->setSnapToGuidelines(false);
        helper->setInitialLocationInDocumentSpace(shapeCornerOfRect(rect, corner));
        helper->setLocationInDocumentSpace(helper->initialLocationInDocumentSpace());
    }
}

void TavSelectShapeTool::removeEditingHelpersIfExist()
{
    for (const auto& helper : std::as_const(m_editingCornerHelpers)) removeHelper(helper);
    m_editingCornerHelpers.clear();
}

std::shared_ptr<TavImageHelper> TavSelectShapeTool::editingCornerHelperOppositeTo(const std::shared_ptr<TavImageHelper>& helper) const
{
    const qsizetype corner = m_editingCornerHelpers.indexOf(helper);
    // The enum order makes opposite corners add up to 3: top left 0 pairs with bottom right 3, and
    // top right 1 with bottom left 2. A helper that is not a handle is returned itself.
    return corner < 0 ? helper : m_editingCornerHelpers[kShapeBottomRight - corner];
}

std::optional<QVariantMap> TavSelectShapeTool::editingHelpersDictionary() const
{
    if (m_editingCornerHelpers.isEmpty()) return std::nullopt;
    const TavPoint& topLeft = m_editingCornerHelpers[kShapeTopLeft]->locationInDocumentSpace();
    const TavPoint& bottomRight = m_editingCornerHelpers[kShapeBottomRight]->locationInDocumentSpace();
    // Two opposite corners are enough, stored as left, top, right, bottom;
    // setEditingHelpersWihDictionary reads them in the same order.
    return QVariantMap{{kEditingHelpersPointsKey, QVariantList{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}}};
}

void TavSelectShapeTool::setEditingHelpersWihDictionary(const std::optional<QVariantMap>& dictionary)
{
    removeEditingHelpersIfExist();
    const QVariantList points = dictionary ? dictionary->value(kEditingHelpersPointsKey).toList() : QVariantList();
    // The old handles are already gone here, so an absent or malformed dictionary means no handles
    // at all.
    if (points.size() != 4) return;
    bool valid = true;
    const auto number = [&points, &valid](int i) {
        bool ok = false;
        const double value = points[i].toDouble(&ok);
        valid = valid && ok && std::isfinite(value);
        return value;
    };
    const TavRect rect = shapeRectSpannedBy({number(0), number(1)}, {number(2), number(3)});
    // Checked after all four numbers have been read, since each call of number can clear the flag.
    // One value that is text or infinite rejects the whole set.
    if (!valid) return;
    createEditingHelpers();
    moveEditingHelpersToRect(rect);
}

void TavSelectShapeTool::selectionWasMovedWithDelta(TavPoint delta)
{
    TavSelectTool::selectionWasMovedWithDelta(delta);
    const auto mask = activeMask();
    const TavRect bounds = mask ? mask->contentBoundsInDocumentSpace() : TavRect::null();
    // The handles follow the mask's content bounds shifted by the delta. m_shapeDocumentBounds is
    // not changed here, so it can lag behind the selection.
    if (!bounds.isNull()) moveEditingHelpersToRect(bounds.offsetBy(delta.x, delta.y));
}

void TavSelectShapeTool::presetItemChanged(const TavNotification& notification)
{
    TavSelectTool::presetItemChanged(notification);
    // Handles belong to New mode, so a change of the mode removes them instead of leaving them
    // around a box that no longer stands for the selection.
    if (notification.objectDictionary().value(QStringLiteral("key")).toString() == QLatin1String("combineMode")) removeEditingHelpersIfExist();
}

// ---------------------------------------------------------------------------------------------
// Gestures

void TavSelectShapeTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    storeCombineMode();
    // Taken before the handles are removed below; afterwards the dictionary would be empty.
    m_oldEditingHelpersDictionary = editingHelpersDictionary();
    m_dynamicGuidesShownDuringDrag = false;
    if (canSelectWithBeginEvent(event)) {
        removeEditingHelpersIfExist();
        if (const auto guides = activeGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, {});
    } else {
        TavSelectTool::beginWithEvent(event);
    }
}

void TavSelectShapeTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (!canSelectWithBeginEvent(nullptr)) {
        TavSelectTool::moveWithEvent(event);
        return;
    }
    const auto& first = initialEvent();
    first->updateSnappedLocation();
    const TavPoint p0 = TavCanvas::snapPoint(first->snappedLocation());
    // With a fixed ratio the plain pointer position is used, because constrainedPoint does its own
    // snapping along the diagonal. Snapping beforehand could pull the point off the pointer and so
    // choose another place on it.
    const TavPoint p = currentAspectRatio() == kShapeRatioFree ? TavCanvas::snapPoint(event->snappedLocation()) : event->location();
    updateShapeDocumentBoundsWithPP0FromCenter(p, p0, properties()->boolForKey(kShapeFromCenterKey));
    updateAspectRatioTextfields();
    updateInfo();
    updateShapeHelpers();
}

void TavSelectShapeTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavSelectTool::endWithEvent(event);
    // A gesture that dragged the outline has nothing of its own to commit.
    if (!canSelectWithBeginEvent(nullptr)) return;
    if (const auto guides = activeGuides()) guides->resetDynamic();
    // Both tests must hold for a click, so a drag that moved and came back near its start still
    // commits its box.
    if (!moved() && dragScreenDistanceWithEvent(event) < kShapeClickDistance) {
        m_shapeDocumentBounds = TavRect::zero();
        if (const auto image = activeImage(); image && image->layers().hasSelection()) image->selectable()->deselect();
    }
    removeHelpersIfExist();
    TavHideInfoBar();
    // Called for a click as well: the zero box makes prepareShapeCommit return null, and the
    // subclass only clears up.
    finalizeShape();
}

bool TavSelectShapeTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavSelectTool::revokeWithEvent(event);
    cancelShape();
    TavHideInfoBar();
    // Emptied so that a later commit without a new drag finds no box.
    m_shapeDocumentBounds = TavRect::zero();
    return true;
}

void TavSelectShapeTool::keyShiftFlagChanged()
{
    if (!gestureStarted())
        showCombineInfo();
    else if (moved() && (isDraggingHelper() || !movingSelection()))
        updateRatioSnap();
}

void TavSelectShapeTool::keyOptionFlagChanged()
{
    if (!gestureStarted()) showCombineInfo();
}

void TavSelectShapeTool::beginHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isEditingHelper(helper)) {
        TavSelectTool::beginHelper(helper);
        return;
    }
    // Recorded while the handles still stand at their corners, before the drag moves one of them.
    m_oldEditingHelpersDictionary = editingHelpersDictionary();
    m_dynamicGuidesShownDuringDrag = false;
    for (const auto& editing : std::as_const(m_editingCornerHelpers)) editing->alphaHide();
    helper->setSnapToGuidelines(true);
    if (const auto guides = activeGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, {});
    updateInfo();
}

void TavSelectShapeTool::moveHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isEditingHelper(helper)) {
        TavSelectTool::moveHelper(helper);
        return;
    }
    const TavPoint anchor = editingCornerHelperOppositeTo(helper)->locationInDocumentSpace();
    const TavPoint dragged = currentAspectRatio() == kShapeRatioFree ? helper->locationInDocumentSpace() : helper->unsnappedLocationInDocumentSpace();
    // The opposite handle is the anchor whatever the From Center option says, so reshaping moves
    // only the sides that meet at the dragged corner.
    updateShapeDocumentBoundsWithPP0FromCenter(dragged, anchor, false);
    updateShapeHelpers();
    updateAspectRatioTextfields();
    updateInfo();
}

void TavSelectShapeTool::endHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isEditingHelper(helper)) {
        TavSelectTool::endHelper(helper);
        return;
    }
    if (const auto guides = activeGuides()) guides->resetDynamic();
    TavHideInfoBar();
    // A handle pressed and let go in place reshapes nothing: the box may be an older one than the
    // selection (after its outline was dragged), so nothing is committed.
    if (!moved()) {
        for (const auto& editing : std::as_const(m_editingCornerHelpers)) editing->alphaShow();
        return;
    }
    // Removed before the commit, which makes fresh handles on the new box when the mode is New.
    removeEditingHelpersIfExist();
    finalizeShape();
}

void TavSelectShapeTool::deactivate()
{
    removeEditingHelpersIfExist();
    m_cornerHelpers.clear();
    TavSelectTool::deactivate();
    // A virtual call: it reaches the subclass, which drops an outline still showing from an
    // unfinished drag.
    removeHelpersIfExist();
}
