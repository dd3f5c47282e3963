/*
 * Runs an interactive frame of four corner handles, four edge handles and a pivot over the content
 * and turns the corners' positions into a perspective matrix or, once warping has begun, a Bezier
 * surface for the image's preview. Pointer drags, option edits, undo steps and turns all end by
 * moving corners. The edge handles, outline, matrix and numeric options are then derived again
 * from the corners, which updateAll does in one go. The handles exist only between activate and
 * deactivate, so many methods test the first corner or the pivot for null before they work.
 * Options are written back with their delegate off, so that a result does not come in again as an
 * edit.
 */
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavFreeTransformGeometry.h"

#include "engine/canvas/TavClosedLineHelper.h"
#include "engine/canvas/TavEvent.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLinesHelper.h"
#include "engine/brushes/TavBrushPropertyKinds.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "platform/TavUndoManager.h"
#include "util/TavGeomUtilities.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavFreeTransformTool, false)

namespace {

using namespace freetransform;

constexpr float kPiFloat = 3.1415927f;
constexpr float kLengthLimit = 99999;
// The pivot counts as centred closer than this to the mean of the corners.
constexpr float kPivotCenteredDistance = 0.01f;
// The info text follows the options this often, in seconds.
constexpr double kInfoInterval = 0.5;

const QString kModeKey = QStringLiteral("mode");
const QString kShowBoundingBoxKey = QStringLiteral("showBoundingBox");
const QString kShowPivotKey = QStringLiteral("showPivot");

// The handle relations by index: corners TL, TR, BL, BR; edges L, R, T, B.
constexpr int kEdgeCorners[4][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};
// The two edges that meet the given edge at its ends: the left and right edges both get top and
// bottom, the top and bottom edges both get left and right.
constexpr int kEdgesAcross[4][2] = {{2, 3}, {2, 3}, {0, 1}, {0, 1}};
constexpr int kOppositeEdge[4] = {1, 0, 3, 2};
// For each corner the horizontal edge comes first, then the vertical one: TL has top, then left.
constexpr int kCornerEdges[4][2] = {{2, 0}, {2, 1}, {3, 0}, {3, 1}};
// The first neighbour is the one before the corner in the order TL, TR, BR, BL, the second the one
// after it. The order therefore follows no axis and does not pair with kCornerEdges: for TL the
// first edge is the top, but the corner at the top's other end is the second neighbour.
constexpr int kCornerNeighbours[4][2] = {{2, 1}, {0, 3}, {3, 0}, {1, 2}};
constexpr int kOppositeCorner[4] = {3, 2, 1, 0};

// TR and BL lie strictly on opposite sides of the diagonal TL-BR, and TL and BR of TR-BL.
bool isStrictlyConvexQuad(const std::array<TavPoint, 4>& c)
{
    // Each product is positive when the two outer corners lie on different sides of a diagonal; a
    // corner on the diagonal gives 0 and fails. For the unit square with BR pulled in to (0.25,
    // 0.25) the first product is 0.25 * 0.25, but the second is 1 * -0.5, so the dented shape is
    // refused. A mirrored frame flips the sign of both factors and still passes.
    const TavPoint tl = c[0], tr = c[1], bl = c[2], br = c[3];
    return TavCrossProduct(ftMinus(tr, tl), ftMinus(br, tl)) * TavCrossProduct(ftMinus(br, tl), ftMinus(bl, tl)) > 0
           && TavCrossProduct(ftMinus(bl, tr), ftMinus(tl, tr)) * TavCrossProduct(ftMinus(br, tr), ftMinus(bl, tr)) > 0;
}

// One option row of the table the tool declares.
enum class OptionKind { Switch, Length, Angle, Choice };
// A row's range and default are in the unit the option stores: document pixels for lengths,
// radians for angles, 0 or 1 for switches.
struct OptionRow {
    const char* key;
    const char* title;
    // Picks the display set-up and the choice list in buildProperties; it does not limit the
    // range.
    OptionKind kind;
    float minimum;
    float maximum;
    // Only a starting value for the point and scale rows, since updatePropertiesDefaultValues
    // replaces it with the frame's own numbers at activation.
    float defaultValue;
    // Handed to the property's setSave. The rows that describe one particular frame, such as moveX
    // or p1x, have it off, while habits such as scaleRatio have it on.
    bool saved;
};

// The maximum of 8 in the mode row does double duty: buildProperties tells the mode list from the
// point list by it. Changing that number without changing the test there would give the mode
// option the list of points.
const OptionRow kOptionRows[] = {
    {"mode", "Mode", OptionKind::Choice, 2, 8, 2, false},
    {"showBoundingBox", "Show Bounding Box", OptionKind::Switch, 0, 1, 1, false},
    {"showPivot", "Show Pivot", OptionKind::Switch, 0, 1, 0, true},
    {"freePoint", "Point", OptionKind::Choice, 1, 5, 1, false},
    {"moveOneAxis", "Move - One Axis", OptionKind::Switch, 0, 1, 0, false},
    {"moveX", "Move X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"moveY", "Move Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"scalePivot", "Scale - Use Pivot Point", OptionKind::Switch, 0, 1, 0, true},
    {"scaleRatio", "Scale - Keep Aspect Ratio", OptionKind::Switch, 0, 1, 1, true},
    {"scaleX", "Scale X", OptionKind::Length, -kLengthLimit, kLengthLimit, 1, false},
    {"scaleY", "Scale Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 1, false},
    {"perspectivePivot", "Perspective - Use Pivot Point", OptionKind::Switch, 0, 1, 0, true},
    {"perspectiveAngle", "Perspective - Angle", OptionKind::Angle, -kPiFloat, kPiFloat, 0, false},
    {"skewPivot", "Skew - Use Pivot Point", OptionKind::Switch, 0, 1, 0, true},
    {"skewAngle", "Skew - Angle", OptionKind::Angle, -kPiFloat, kPiFloat, 0, false},
    {"rotateStep", "Rotation - Step", OptionKind::Switch, 0, 1, 0, false},
    {"rotateAngle", "Rotation - Angle", OptionKind::Angle, -kPiFloat, kPiFloat, 0, false},
    {"p1x", "P1 X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p1y", "P1 Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p2x", "P2 X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p2y", "P2 Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p3x", "P3 X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p3y", "P3 Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p4x", "P4 X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"p4y", "P4 Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, false},
    {"cx", "Pivot X", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, true},
    {"cy", "Pivot Y", OptionKind::Length, -kLengthLimit, kLengthLimit, 0, true},
    {"multiAllowScale", "Multi - Allow Scale", OptionKind::Switch, 0, 1, 1, false},
    {"multiAllowRotate", "Multi - Allow Rotate", OptionKind::Switch, 0, 1, 1, false},
};


// Boxes a point with its own type, so that undoSetHelpersLocations and shouldAddUndo can take it
// out again with value<TavPoint>().
QVariant boxedPoint(TavPoint p) { return QVariant::fromValue(p); }

}  // namespace

// ---- Options ------------------------------------------------------------------------------------

void TavFreeTransformTool::buildProperties()
{
    TavTransformTool::buildProperties();
    // Needs the tool to be owned by a shared pointer already, so this method cannot run from the
    // constructor.
    const auto self = std::static_pointer_cast<TavFreeTransformTool>(shared_from_this());
    using T = TavFreeTransformTool;
    // The names are the keys under which the actions are registered, so a renamed method must keep
    // its string.
    const std::pair<const char*, void (T::*)()> actions[] = {
        {"moveLeft", &T::moveLeft},
        {"moveRight", &T::moveRight},
        {"moveUp", &T::moveUp},
        {"moveDown", &T::moveDown},
        {"rotateLeft", &T::rotateLeft},
        {"rotateRight", &T::rotateRight},
        {"scaleUp", &T::scaleUp},
        {"scaleDown", &T::scaleDown},
        {"undo", &T::undo},
        {"redo", &T::redo},
        {"resetPivotPoint", &T::resetPivotPoint},
        {"toggleSnap", &T::toggleSnap},
        {"toggleScalePivot", &T::toggleScalePivot},
        {"toggleSkewPivot", &T::toggleSkewPivot},
        {"togglePerspectivePivot", &T::togglePerspectivePivot},
        {"toggleScaleRatio", &T::toggleScaleRatio},
        {"toggleRotateStep", &T::toggleRotateStep},
        {"toggleMoveOneAxis", &T::toggleMoveOneAxis},
        {"toggleMultiAllowScale", &T::toggleMultiAllowScale},
        {"toggleMultiAllowRotate", &T::toggleMultiAllowRotate},
        {"flipVertical", &T::flipVertical},
        {"flipHorizontal", &T::flipHorizontal},
    };
    for (const auto& [name, method] : actions) properties()->addActionTarget(QString::fromLatin1(name), self, method);

    TavPresetManager& presets = TavPresetManager::sharedInstance();
    for (const OptionRow& row : kOptionRows) {
        const auto property = properties()->addRangedPropertyWithKey(QString::fromLatin1(row.key), QString::fromLatin1(row.title), row.minimum,
                                                                     row.maximum, row.defaultValue, 1);
        property->setSave(row.saved);
        switch (row.kind) {
        case OptionKind::Switch: break;
        case OptionKind::Choice:
            // Only two rows are choices, and their maxima, 8 for the mode and 5 for the point,
            // tell them apart.
            property->setDataObj(row.maximum == 8 ? presets.transformModesPresetContainer() : presets.transformPointsPresetContainer());
            break;
        case OptionKind::Length:
            brushproperty::makePixels(*property);
            property->setSliderHidden(true);
            property->setPxUnitDecimalPlaces(2);
            property->setOtherUnitsDecimalPlaces(4);
            break;
        case OptionKind::Angle: propertydisplay::showAsDegrees(*property); break;
        }
    }
    // Pi and -pi are the same direction, so a rotation may run on past either end of its range
    // instead of stopping there.
    properties()->propertyForKey(QStringLiteral("rotateAngle"))->setAllowLooping(true);
}

// The option itself is the only store of the mode, so an edit, an undo and limitModes cannot leave
// a second copy behind.
int TavFreeTransformTool::mode() const { return properties()->integerForKey(kModeKey); }

void TavFreeTransformTool::limitModes()
{
    // Relies on the numeric order of the modes: those above kSkew need a perspective transform or
    // a surface and are cut off by lowering the maximum when these are not allowed.
    const auto property = properties()->propertyForKey(kModeKey);
    property->setMaximumValueQuiet(m_perspectiveTransformAllowed ? kWarp : kSkew);
    if (!m_perspectiveTransformAllowed && property->value() > float(kSkew)) {
        // With the delegate off the fallback to scaling is not handled as an edit of the mode, so
        // the visibility of the handles, which depends on the mode, is brought up to date by hand.
        properties()->disableDelegate();
        properties()->setIntegerForKey(kScale, kModeKey);
        properties()->enableDelegate();
        showOrHideAllHelpers();
    }
}

void TavFreeTransformTool::setInterpolationQuiet(int interpolation)
{
    // Silences both the delegate and the notifications for this one write. The two calls must stay
    // paired, or later edits of any option would go unheard.
    properties()->disableDelegateAndNotifications();
    properties()->setIntegerForKey(interpolation, kInterpolationKey);
    properties()->enableDelegateAndNotifications();
}

// Writes with the delegate on, so a toggle from an action takes the same way as an edit in the
// options.
void TavFreeTransformTool::toggleSwitch(const QString& key) { properties()->setBoolForKey(!properties()->boolForKey(key), key); }
void TavFreeTransformTool::toggleScalePivot() { toggleSwitch(QStringLiteral("scalePivot")); }
void TavFreeTransformTool::toggleSkewPivot() { toggleSwitch(QStringLiteral("skewPivot")); }
void TavFreeTransformTool::togglePerspectivePivot() { toggleSwitch(QStringLiteral("perspectivePivot")); }
void TavFreeTransformTool::toggleScaleRatio() { toggleSwitch(QStringLiteral("scaleRatio")); }
void TavFreeTransformTool::toggleRotateStep() { toggleSwitch(QStringLiteral("rotateStep")); }
void TavFreeTransformTool::toggleMoveOneAxis() { toggleSwitch(QStringLiteral("moveOneAxis")); }
void TavFreeTransformTool::toggleMultiAllowScale() { toggleSwitch(QStringLiteral("multiAllowScale")); }
void TavFreeTransformTool::toggleMultiAllowRotate() { toggleSwitch(QStringLiteral("multiAllowRotate")); }

void TavFreeTransformTool::toggleSnap()
{
    // Snapping is a state of the tool and not an option. It also goes off by itself, as soon as a
    // drag or a transform puts the corners off the pixel grid.
    if (m_snapToPixels)
        disableSnappingToPixels();
    else
        enableSnappingToPixels();
}

void TavFreeTransformTool::enableSnappingToPixels()
{
    m_snapToPixels = true;
    // The list copies both arrays, but the copies point to the same handles. The pivot is left
    // out, and handles that do not exist yet are skipped, so activate calls this only after
    // creating them.
    for (const auto& helpers : {m_cornerHelpers, m_edgeHelpers})
        for (const auto& helper : helpers)
            if (helper) helper->setSnapToPixels(true);
}

void TavFreeTransformTool::disableSnappingToPixels()
{
    // The early return keeps this cheap, as the drag methods call it on each move.
    if (!m_snapToPixels) return;
    m_snapToPixels = false;
    for (const auto& helpers : {m_cornerHelpers, m_edgeHelpers})
        for (const auto& helper : helpers)
            if (helper) helper->setSnapToPixels(false);
}

// ---- Activation ---------------------------------------------------------------------------------

void TavFreeTransformTool::activate()
{
    TavTransformTool::activate();
    startTempUndoManager();
    // The repeating timer holds the tool only weakly, so it neither keeps a dropped tool alive nor
    // calls into one.
    const std::weak_ptr<TavFreeTransformTool> weakSelf = std::static_pointer_cast<TavFreeTransformTool>(shared_from_this());
    m_infoTimer = TavTimerService::shared().scheduleTimer(kInfoInterval, true, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->updateInfo();
    });
    // The same tool object can be activated again, so gesture and warp flags left from the last
    // use are cleared before any handle exists to act on them.
    m_touchesDown = 0;
    m_showOriginal = m_multitouchMultiGesture = m_multitouchSingleGesture = false;
    m_warping = m_warpIsPerspective = m_warpTempPerspective = m_warpIsDragging = false;
    m_useFlipppedVariables = false;
    m_pivotPointCentered = true;

    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    m_lineHelper = TavClosedLineHelper::create();
    // Four points at the origin hold the places of the corners until updateLineHelpers sets the
    // real ones.
    m_lineHelper->setPointsFromArray({TavPoint(), TavPoint(), TavPoint(), TavPoint()});
    m_warpLinesHelper = TavLinesHelper::create();
    // The casts bring both overlays to their common base, so that one list can hold them.
    for (const auto& overlay : {std::static_pointer_cast<TavHelper>(m_lineHelper), std::static_pointer_cast<TavHelper>(m_warpLinesHelper)}) {
        overlay->setCanvas(canvas);
        overlay->show();
    }
    // The handles are made before their visibility and snapping are set, since both act on
    // existing handles only. Snapping goes on before the frame is placed, because setTransform may
    // have to turn it off again for a turned frame.
    m_centerHelper = addMovablePivotHelper();
    for (auto& edge : m_edgeHelpers) edge = addMovableDotHelper();
    for (auto& corner : m_cornerHelpers) corner = addMovableDotHelper();
    showOrHideAllHelpers();
    enableSnappingToPixels();

    const auto image = activeImage();
    const QVariantMap& data = activateData();
    // Data passed in with the activation means that the caller already has the bounds and a
    // transform to go on from; without it the frame starts upright on the content.
    m_directTransforming = !data.isEmpty();
    if (m_directTransforming) {
        m_contentRect = data.value(QStringLiteral("bounds")).value<TavRect>();
        if (m_contentRect.isNull()) m_contentRect = TavRect();
        setTransform(data.value(QStringLiteral("transform")).value<TavPerspectiveTransform>());
    } else {
        m_contentRect = TavRect();
        if (image) {
            const auto selection = image->selectable();
            // The selection's bounds count when the selection itself is transformed, or when one
            // exists that limits what is taken from the layers; otherwise the selected layers'
            // content does. Without an image the rectangle stays empty.
            m_contentRect = (transformsSelection() || image->layers().hasSelection()) && selection
                                ? selection->contentBoundsInDocumentSpace()
                                : image->layers().contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup();
        }
        // Nothing to transform: a frame of no size, whose matrix is the identity.
        if (m_contentRect.isNull()) m_contentRect = TavRect();
        moveHelpersToContentBounds();
    }
    // The order from here on matters: the surface, edges and pivot are taken from the placed
    // corners, the default values are read from the corners and the pivot, and the options are
    // written last from the finished frame.
    limitModes();
    updateBezierSurfaceFromCornerHelpers();
    configureDynamicGuidelines();
    updateLineHelpers();
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
    resetCenterHelper();
    updatePropertiesDefaultValues();
    m_centerPoint0 = m_centerHelper->locationInDocumentSpace();
    updateMatrices();
    updateOperation();
    updateProperties();
    updateInfo();
}

void TavFreeTransformTool::deactivate()
{
    // The timer goes first, so that no info update runs while the handles are being taken away.
    m_infoTimer = nullptr;
    releaseHelpers();
    // Guide lines set up by configureDynamicGuidelines belong to this frame and must not outlive
    // it on the image.
    if (const auto image = activeImage(); image && image->helpers().guides()) image->helpers().guides()->resetDynamic();
    endTempUndoManager();
    TavTransformTool::deactivate();
}

void TavFreeTransformTool::releaseHelpers()
{
    for (const auto& overlay : {std::static_pointer_cast<TavHelper>(m_lineHelper), std::static_pointer_cast<TavHelper>(m_warpLinesHelper)})
        if (overlay) overlay->hide();
    // From here the first corner is null, which is what updateOperation, updateProperties,
    // propertyChanged and the snapshot methods test before doing anything.
    m_cornerHelpers = {};
    m_edgeHelpers = {};
    m_centerHelper = nullptr;
    m_lineHelper = nullptr;
    m_warpLinesHelper = nullptr;
}

void TavFreeTransformTool::updatePropertiesDefaultValues()
{
    for (int i = 0; i < 5; ++i) {
        // Index 4 stands for the pivot, matching the last pair in kFtPointKeys.
        const TavPoint p = i < 4 ? m_cornerHelpers[i]->locationInDocumentSpace() : m_centerHelper->locationInDocumentSpace();
        properties()->propertyForKey(QString::fromLatin1(kFtPointKeys[i][0]))->setDefaultValue(float(p.x));
        properties()->propertyForKey(QString::fromLatin1(kFtPointKeys[i][1]))->setDefaultValue(float(p.y));
    }
    const auto c = corners();
    // The scale options are edge lengths in pixels, not factors. For content 200 by 100 at (10,
    // 20) the defaults become 200 and 100, with p4x 210, p4y 120 and a pivot of (110, 70). The
    // differences keep their sign, so a frame that starts mirrored gets a negative default.
    properties()->propertyForKey(QStringLiteral("scaleX"))->setDefaultValue(float(c[kTopRight].x - c[kTopLeft].x));
    properties()->propertyForKey(QStringLiteral("scaleY"))->setDefaultValue(float(c[kBottomLeft].y - c[kTopLeft].y));
}

// ---- Handles and relations ---------------------------------------------------------------------

std::array<TavPoint, 4> TavFreeTransformTool::corners() const
{
    // In the handles' order TL, TR, BL, BR, which the tables above rely on; a handle that does not
    // exist reads as (0, 0).
    std::array<TavPoint, 4> points{};
    for (int i = 0; i < 4; ++i)
        if (m_cornerHelpers[i]) points[i] = m_cornerHelpers[i]->locationInDocumentSpace();
    return points;
}

QList<TavPoint> TavFreeTransformTool::cornerPoints() const
{
    const auto c = corners();
    // Goes round the frame, with BR before BL. In the handles' own order the outline would cross
    // itself, and the inside test in beginWithEvent would use that crossed shape.
    return {c[kTopLeft], c[kTopRight], c[kBottomRight], c[kBottomLeft]};
}

int TavFreeTransformTool::cornerIndex(const Helper& helper) const
{
    // Compares by identity. The test for null keeps a null argument from matching an empty slot
    // after the handles are released.
    for (int i = 0; i < 4; ++i)
        if (helper && m_cornerHelpers[i] == helper) return i;
    return -1;
}

int TavFreeTransformTool::edgeIndex(const Helper& helper) const
{
    for (int i = 0; i < 4; ++i)
        if (helper && m_edgeHelpers[i] == helper) return i;
    return -1;
}

QList<TavFreeTransformTool::Helper> TavFreeTransformTool::cornerHelpersConnectedToEdgeHelper(const Helper& edge) const
{
    const int e = edgeIndex(edge);
    // An empty list, not a list of nulls, tells the caller that the handle is not one of the four
    // edges.
    if (e < 0) return {};
    return {m_cornerHelpers[kEdgeCorners[e][0]], m_cornerHelpers[kEdgeCorners[e][1]]};
}

QList<TavFreeTransformTool::Helper> TavFreeTransformTool::edgeHelpersConnectedToEdgeHelper(const Helper& edge) const
{
    const int e = edgeIndex(edge);
    if (e < 0) return {};
    return {m_edgeHelpers[kEdgesAcross[e][0]], m_edgeHelpers[kEdgesAcross[e][1]]};
}

QList<TavFreeTransformTool::Helper> TavFreeTransformTool::edgeHelpersConnectedToCornerHelper(const Helper& corner) const
{
    const int c = cornerIndex(corner);
    if (c < 0) return {};
    return {m_edgeHelpers[kCornerEdges[c][0]], m_edgeHelpers[kCornerEdges[c][1]]};
}

QList<TavFreeTransformTool::Helper> TavFreeTransformTool::cornerHelpersConnectedToCornerHelper(const Helper& corner) const
{
    const int c = cornerIndex(corner);
    if (c < 0) return {};
    return {m_cornerHelpers[kCornerNeighbours[c][0]], m_cornerHelpers[kCornerNeighbours[c][1]]};
}

TavFreeTransformTool::Helper TavFreeTransformTool::otherCornerOfEdge(int corner, int edge) const
{
    // For TL (0) and the top edge (2) the pair is {0, 1}, so the result is TR. A corner that does
    // not lie on the edge gives null, as do the -1 indices of unknown handles.
    if (corner < 0 || edge < 0) return nullptr;
    const int* pair = kEdgeCorners[edge];
    if (pair[0] == corner) return m_cornerHelpers[pair[1]];
    if (pair[1] == corner) return m_cornerHelpers[pair[0]];
    return nullptr;
}

TavFreeTransformTool::Helper TavFreeTransformTool::cornerHelperConnectedToCornerBelongingToEdge(const Helper& corner, const Helper& edge) const
{
    return otherCornerOfEdge(cornerIndex(corner), edgeIndex(edge));
}

TavFreeTransformTool::Helper TavFreeTransformTool::cornerHelperConnectedToCornerOppositeToEdge(const Helper& corner, const Helper& edge) const
{
    // Swaps the edge for the other one at the same corner before following it: TL with the top
    // edge goes over to the left edge and so yields BL.
    return otherCornerOfEdge(cornerIndex(corner), edgeIndex(edgeHelperConnectedToEdgeAndCorner(edge, corner)));
}

TavFreeTransformTool::Helper TavFreeTransformTool::cornerHelperConnectedEdgeAndEdge(const Helper& edge1, const Helper& edge2) const
{
    const int a = edgeIndex(edge1), b = edgeIndex(edge2);
    if (a < 0 || b < 0) return nullptr;
    // Looks for a corner in both pairs: left {0, 2} and top {0, 1} share 0, which is TL. Opposite
    // edges share none and give null; the same edge twice gives its first corner.
    for (int corner : kEdgeCorners[a])
        if (kEdgeCorners[b][0] == corner || kEdgeCorners[b][1] == corner) return m_cornerHelpers[corner];
    return nullptr;
}

TavFreeTransformTool::Helper TavFreeTransformTool::edgeHelperConnectedToEdgeAndCorner(const Helper& edge, const Helper& corner) const
{
    const int e = edgeIndex(edge), c = cornerIndex(corner);
    if (e < 0 || c < 0) return nullptr;
    // Each corner has exactly two edges, so when one is the given edge the answer is the other; an
    // edge that does not touch the corner gives null.
    if (kCornerEdges[c][0] == e) return m_edgeHelpers[kCornerEdges[c][1]];
    if (kCornerEdges[c][1] == e) return m_edgeHelpers[kCornerEdges[c][0]];
    return nullptr;
}

TavFreeTransformTool::Helper TavFreeTransformTool::oppositeHelper(const Helper& helper) const
{
    if (const int c = cornerIndex(helper); c >= 0) return m_cornerHelpers[kOppositeCorner[c]];
    if (const int e = edgeIndex(helper); e >= 0) return m_edgeHelpers[kOppositeEdge[e]];
    return nullptr;
}

// ---- Placement ----------------------------------------------------------------------------------

void TavFreeTransformTool::moveHelpersToRect(const TavRect& rect)
{
    const TavPoint points[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.minX(), rect.maxY()}, {rect.maxX(), rect.maxY()}};
    for (int i = 0; i < 4; ++i) {
        m_cornerHelpers[i]->setLocationInDocumentSpace(points[i]);
        // The start location is read back from the handle, so the two agree whatever the handle
        // made of the point it was given.
        m_cornerHelpers[i]->setInitialLocationInDocumentSpace(m_cornerHelpers[i]->locationInDocumentSpace());
    }
}

void TavFreeTransformTool::moveHelpersToContentBounds()
{
    moveHelpersToRect(m_contentRect);
    updateLineHelpers();
}

void TavFreeTransformTool::updateEdgeHelpersLocationsBasedOnCornerHelpers()
{
    // Edge handles are placed at the middle of their two corners and hold no state of their own,
    // so this must run after any change of the corners. It expects all eight handles to exist.
    for (int e = 0; e < 4; ++e) {
        const TavPoint a = m_cornerHelpers[kEdgeCorners[e][0]]->locationInDocumentSpace();
        const TavPoint b = m_cornerHelpers[kEdgeCorners[e][1]]->locationInDocumentSpace();
        m_edgeHelpers[e]->setLocationInDocumentSpace(TavPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
}

TavPoint TavFreeTransformTool::defaultCenterPoint() const
{
    // The mean of the corners, which under perspective is not where the diagonals cross: for (0,
    // 0), (100, 0), (0, 100) and (200, 200) it is (75, 75), while the diagonals meet at (50, 50).
    TavPoint sum;
    for (const TavPoint& corner : corners()) sum = TavPoint(sum.x + corner.x, sum.y + corner.y);
    return TavPoint(sum.x / 4, sum.y / 4);
}

void TavFreeTransformTool::resetCenterHelper()
{
    if (m_centerHelper) m_centerHelper->setLocationInDocumentSpace(defaultCenterPoint());
}

bool TavFreeTransformTool::isPivotPointCentered() const
{
    // A missing pivot counts as centred. The small tolerance keeps rounding in the handles from
    // making a centred pivot look as if the user had placed it.
    if (!m_centerHelper) return true;
    const TavPoint d = ftMinus(m_centerHelper->locationInDocumentSpace(), defaultCenterPoint());
    return ftLength(d) < kPivotCenteredDistance;
}

void TavFreeTransformTool::updateLineHelpers()
{
    // Warp mode draws the surface's grid; the outline follows the corners in every other mode.
    if (mode() == kWarp) return updateWarpGrid();
    if (m_lineHelper) m_lineHelper->setPointsFromArray(cornerPoints());
}

void TavFreeTransformTool::setTransform(const TavPerspectiveTransform& transform)
{
    // Puts the corners on the untransformed bounds first, because the start locations this sets
    // are the points the matrix is applied to below.
    moveHelpersToContentBounds();
    // A matrix that is not finite (a broken document) would put the handles nowhere: they stay
    // on the untransformed bounds.
    if (!ftIsFinite(transform)) return;
    std::array<TavPoint, 4> mapped;
    for (int i = 0; i < 4; ++i) mapped[i] = TavPerspectiveTransformApplyToPoint(m_cornerHelpers[i]->initialLocationInDocumentSpace(), transform);
    const TavPoint bottom = ftMinus(mapped[kBottomRight], mapped[kBottomLeft]);
    // The bottom edge's angle decides: on an edge 1000 pixels wide a drop of 2 pixels gives 0.002
    // and turns snapping off. An edge that runs backwards has an angle of pi and does so too. This
    // comes before the corners are placed, so that snapping cannot act on their fractional
    // positions.
    if (std::abs(std::atan2(bottom.y, bottom.x)) > 0.001) disableSnappingToPixels();
    // Only the current locations change; the start locations stay on the untransformed bounds.
    for (int i = 0; i < 4; ++i) m_cornerHelpers[i]->setLocationInDocumentSpace(mapped[i]);
    updateAll();
}

// ---- Visibility ---------------------------------------------------------------------------------

namespace {

void showHandle(const TavFreeTransformTool::Helper& helper, bool shown)
{
    // A hidden handle must also stop being movable, or it could still be taken by a drag while it
    // cannot be seen.
    helper->setMovable(shown);
    helper->setHidden(!shown);
    if (shown)
        helper->show();
    else
        helper->hide();
}

void showOverlay(const std::shared_ptr<TavHelper>& overlay, bool shown)
{
    if (overlay) overlay->setHidden(!shown);
}

}  // namespace

bool TavFreeTransformTool::isShowPivotEnabled() const { return properties()->boolForKey(kShowPivotKey); }
void TavFreeTransformTool::showPivotPoint() { properties()->setBoolForKey(true, kShowPivotKey); }
void TavFreeTransformTool::hidePivotPoint() { properties()->setBoolForKey(false, kShowPivotKey); }

void TavFreeTransformTool::showOrHideCenterHelper()
{
    if (!m_centerHelper) return;
    // Hiding the pivot does not move it: turns and mirrors go on about its location, whether or
    // not it shows.
    const bool shown = isShowPivotEnabled() && mode() != kMultitouch && mode() != kWarp;
    m_centerHelper->setMovable(shown);
    if (shown)
        m_centerHelper->alphaShow();
    else
        m_centerHelper->alphaHide();
}

void TavFreeTransformTool::showOrHideLineHelper()
{
    const bool box = properties()->boolForKey(kShowBoundingBoxKey);
    // At most one of the two overlays shows, the grid in warp mode and the plain outline in the
    // others; without the bounding box option neither does.
    showOverlay(m_lineHelper, box && mode() != kWarp);
    showOverlay(m_warpLinesHelper, box && mode() == kWarp);
}

void TavFreeTransformTool::showOrHideAllHelpers()
{
    showOrHideCenterHelper();
    showOrHideLineHelper();
    if (!m_cornerHelpers[0]) return;
    const int current = mode();
    for (const auto& corner : m_cornerHelpers) showHandle(corner, current != kMultitouch);
    // Edges are hidden in warp mode as well as in multitouch mode, while the corners go only in
    // multitouch mode.
    for (const auto& edge : m_edgeHelpers) showHandle(edge, current != kMultitouch && current != kWarp);
}

// ---- Update cycle -------------------------------------------------------------------------------

void TavFreeTransformTool::updateAll()
{
    // Everything here follows from the corners, so callers move those first. A pivot that was
    // centred is moved back to the middle before the options are written, so that they are
    // computed from its new place.
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
    updateLineHelpers();
    if (m_pivotPointCentered) resetCenterHelper();
    updateOperation();
    updateProperties();
    updateInfo();
    updateGuidelines();
}

TavPerspectiveTransform TavFreeTransformTool::currentPerspectiveTransform() const
{
    const auto c = corners();
    // The corners go in as TL, TR, BL, BR and not round the frame; the result maps the content
    // rectangle onto them.
    return TavPerspectiveTransformMakeRectToQuad(c[kTopLeft], c[kTopRight], c[kBottomLeft], c[kBottomRight], m_contentRect);
}

void TavFreeTransformTool::updateMatrices()
{
    // Taken when a handle drag begins, on an option change and at activation, but not by
    // updateAll. During a drag these members therefore keep the frame as it was at the start,
    // while updateOperation computes its own matrix from the present corners.
    m_perspTransform = currentPerspectiveTransform();
    bool invertible = false;
    const TavPerspectiveTransform inverted = TavPerspectiveTransformInvert(m_perspTransform, &invertible);
    // A quadrilateral with three corners on one line has no inverse; the drags that would map
    // through it then work in document space instead of taking the forward matrix for one.
    m_perspTransformInvertible = invertible && ftIsFinite(m_perspTransform) && ftIsFinite(inverted);
    m_perspTransformInverted = m_perspTransformInvertible ? inverted : kFtIdentity;
}

void TavFreeTransformTool::updateOperation()
{
    const auto image = activeImage();
    if (!image || !m_cornerHelpers[0]) return;
    // This depends on the warping flag and not on the mode: after a warp the other modes still
    // send the surface, since a matrix could not carry its bends.
    if (m_warping) {
        // The selection takes no surface: the image hands it to the layers' previews.
        updateWarpBezierSurfaceIfNecessary();
        return image->sessions().setTransformableBezierSurfaceFullContentBounds(m_bezierSurface, m_contentRect);
    }
    const auto c = corners();
    // A dented, crossed or collapsed frame sends the identity, so the preview shows the content
    // untransformed until the corners form a proper quadrilateral again. The content rectangle of
    // no size ends here too.
    const TavPerspectiveTransform transform = isStrictlyConvexQuad(c) ? currentPerspectiveTransform() : kFtIdentity;
    if (transformsSelection()) {
        if (image->select()) image->select()->setTransformablePerspectiveTransform(transform);
    } else {
        image->sessions().setTransformablePerspectiveTransform(transform);
    }
}

void TavFreeTransformTool::updateProperties()
{
    if (!m_cornerHelpers[0]) return;
    const TavPoint move = currentMove();
    const TavPoint scale = currentScale();
    TavProperties& props = *properties();
    // Without this, each value written would come back through propertyChanged as an edit and move
    // the handles again, with the rounding of a float.
    props.disableDelegate();
    props.setFloatForKey(float(currentRotateAngle()), QStringLiteral("rotateAngle"));
    props.setFloatForKey(float(currentSkewAngle()), QStringLiteral("skewAngle"));
    props.setFloatForKey(float(currentPerspectiveAngle()), QStringLiteral("perspectiveAngle"));
    props.setFloatForKey(float(move.x), QStringLiteral("moveX"));
    props.setFloatForKey(float(move.y), QStringLiteral("moveY"));
    props.setFloatForKey(float(scale.x), QStringLiteral("scaleX"));
    props.setFloatForKey(float(scale.y), QStringLiteral("scaleY"));
    for (int i = 0; i < 5; ++i) {
        const TavPoint p = pointLocationAtIndex(i);
        props.setFloatForKey(float(p.x), QString::fromLatin1(kFtPointKeys[i][0]));
        props.setFloatForKey(float(p.y), QString::fromLatin1(kFtPointKeys[i][1]));
    }
    props.enableDelegate();
}

// ---- Pointer dispatch ---------------------------------------------------------------------------

void TavFreeTransformTool::beginHelper(const Helper& helper)
{
    // Warping starts before anything is recorded, so that the matrices and the surface kept for
    // undo belong to the state the drag really starts from.
    startWarpingIfNecessary();
    updateMatrices();
    m_useFlipppedVariables = false;
    m_centerHelper->setInitialLocationInDocumentSpace(m_centerHelper->locationInDocumentSpace());
    m_pivotPointCentered = isPivotPointCentered();
    // Kept for endHelper, whose undo step pairs this surface with the handles' start locations.
    m_initialBezierSurface = m_bezierSurface;
    TavTransformTool::beginHelper(helper);
}

void TavFreeTransformTool::moveHelper(const Helper& helper)
{
    const bool pivot = helper == m_centerHelper;
    if (pivot)
        moveCenterHelper(helper);
    else if (cornerIndex(helper) >= 0)
        moveCornerHelper(helper);
    else if (edgeIndex(helper) >= 0)
        moveEdgeHelper(helper);
    else
        return TavTransformTool::moveHelper(helper);
    // Moving the pivot leaves the frame as it is, so only the options and guide lines need to
    // follow; the preview is not sent again.
    if (!pivot) {
        updateLineHelpers();
        if (m_pivotPointCentered) resetCenterHelper();
        updateOperation();
        updateInfo();
    }
    updateProperties();
    updateGuidelines();
}

void TavFreeTransformTool::moveCornerHelper(const Helper& helper)
{
    // Scaling and moving leave pixel snapping on. Turning, skewing, perspective and free dragging
    // put corners at fractional positions, which snapping would pull off the intended shape.
    switch (mode()) {
    case kScale: scaleMoveCornerHelper(helper); break;
    case kRotate:
        rotateMoveCornerHelper(helper);
        disableSnappingToPixels();
        break;
    case kMove: moveMoveCornerHelper(helper); break;
    case kSkew:
        skewMoveCornerHelper(helper);
        disableSnappingToPixels();
        break;
    case kPerspective:
        perspectiveMoveCornerHelper(helper);
        disableSnappingToPixels();
        break;
    case kFree:
        freeMoveCornerHelper(helper);
        disableSnappingToPixels();
        break;
    // Warp mode moves no corner here; it only ends snapping and lets the edge handles follow.
    case kWarp: disableSnappingToPixels(); break;
    default:
        // Any other mode drags the corner freely and returns at once, which leaves the edge
        // handles where they are.
        disableSnappingToPixels();
        freeMoveCornerHelper(helper);
        return;
    }
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
}

void TavFreeTransformTool::moveEdgeHelper(const Helper& helper)
{
    switch (mode()) {
    case kScale: scaleMoveEdgeHelper(helper); break;
    case kRotate:
        disableSnappingToPixels();
        // An edge handle turns the frame through the same method as a corner.
        rotateMoveCornerHelper(helper);
        break;
    case kMove: moveMoveEdgeHelper(helper); break;
    case kSkew:
        disableSnappingToPixels();
        skewMoveEdgeHelper(helper);
        break;
    case kPerspective:
        disableSnappingToPixels();
        perspectiveMoveEdgeHelper(helper);
        break;
    case kFree:
        freeMoveEdgeHelper(helper);
        disableSnappingToPixels();
        break;
    case kWarp:
        disableSnappingToPixels();
        freeMoveEdgeHelper(helper);
        break;
    default:
        disableSnappingToPixels();
        freeMoveEdgeHelper(helper);
        return;
    }
    // The dragged edge handle also goes back to the middle of its corners, so it can end up away
    // from the pointer.
    updateEdgeHelpersLocationsBasedOnCornerHelpers();
}

void TavFreeTransformTool::endHelper(const Helper& helper)
{
    if (cornerIndex(helper) < 0 && edgeIndex(helper) < 0 && helper != m_centerHelper) return TavTransformTool::endHelper(helper);
    // The step holds the state from before the drag, made of the start locations and the surface
    // kept by beginHelper. It is registered even if the handle came back to where it was.
    registerUndoSnapshot(undoInitialHelpersLocations());
    TavCanvasRequests::updateCanvasContent();
}

void TavFreeTransformTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (mode() == kWarp) return warpBeginWithEvent(event);
    m_useFlipppedVariables = false;
    m_pivotPointCentered = isPivotPointCentered();
    // Taken before the gesture changes anything; endWithEvent registers it as the undo step and
    // shouldAddUndo compares against it.
    m_eventBeginHelperLocations = undoCurrentHelpersLocations();
    if (multitouchMode()) {
        ++m_touchesDown;
        m_multitouchP = m_multitouchP1 = event->location();
        multitouchBeginWithEvent();
        return;
    }
    // A press inside the frame will move it and one outside will turn it. This is decided once
    // here, so a drag keeps its meaning when the pointer crosses the outline.
    m_dragInside = TavPolygonContainsPoint(cornerPoints(), event->location());
    m_dragOutside = !m_dragInside;
}

void TavFreeTransformTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (event->endingMovedEvent()) return;
    if (multitouchMode()) {
        m_multitouchP = m_multitouchP1 = event->location();
        return multitouchMoveWithEvent();
    }
    if (mode() == kWarp) return warpMoveWithEvent(event);
    if (m_dragInside || mode() == kMove) {
        // The move is measured from the first event of the drag, not from the last one: pressed at
        // (100, 100) and now at (130, 90) it is (30, -10) in total. Steps therefore do not add up
        // rounding errors. Without a first event the move is zero.
        const TavPoint start = initialEvent() ? initialEvent()->location() : event->location();
        moveWithEventDelta(ftMinus(event->location(), start));
    } else if (m_dragOutside) {
        rotateWithEventLocation(event->location());
    }
}

void TavFreeTransformTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    startWarpingIfNecessary();
    if (mode() == kWarp) return warpEndWithEvent();
    if (multitouchMode()) {
        // A mode change sets the count to 0 while fingers may still be down, so their later
        // release must not take it below 0.
        m_touchesDown = std::max(0, m_touchesDown - 1);
        m_multitouchP = m_multitouchP2;
        m_multitouchP1 = event->location();
        return multitouchEndWithEvent();
    }
    m_dragInside = m_dragOutside = false;
    // A click that moves nothing leaves no undo step.
    if (shouldAddUndo()) registerUndoSnapshot(m_eventBeginHelperLocations);
    TavCanvasRequests::updateCanvasContent();
}

bool TavFreeTransformTool::revokeWithEvent(const std::shared_ptr<TavEvent>&)
{
    // The start locations undo the gesture without an undo step; updateAll then brings the edges,
    // preview and options back in line with them.
    for (const auto& corner : m_cornerHelpers)
        if (corner) corner->setLocationInDocumentSpace(corner->initialLocationInDocumentSpace());
    m_warpIsDragging = false;
    if (m_cornerHelpers[0]) updateAll();
    return true;
}

// ---- Option changes -----------------------------------------------------------------------------

void TavFreeTransformTool::propertyChanged(const QString& key)
{
    if (!isActive() || !m_cornerHelpers[0]) return;
    // The start locations, the matrices and the pivot flag are refreshed before any branch, so
    // that a typed number is applied to the frame as it stands now and not to the one from the
    // last drag.
    updateHelpersInitialLocations();
    updateMatrices();
    m_pivotPointCentered = isPivotPointCentered();
    if (key == kModeKey) {
        m_touchesDown = 0;
        m_multitouchMultiGesture = m_multitouchSingleGesture = false;
        hideInfo();
        showOrHideAllHelpers();
        // Before any warp the surface is rebuilt from the corners, so that a later warp starts
        // from the present frame. After one it must be kept: leaving warp mode prepares it to be
        // moved as a whole by the corners, and coming back ends that. The perspective flag keeps
        // either step from running twice.
        if (!m_warping)
            updateBezierSurfaceFromCornerHelpers();
        else if (mode() != kWarp && !m_warpIsPerspective)
            warpPrepareForPerspective();
        else if (mode() == kWarp && m_warpIsPerspective)
            warpEndPerspective();
        updateLineHelpers();
    } else if (key == kShowBoundingBoxKey) {
        showOrHideAllHelpers();
    } else if (key == kShowPivotKey) {
        showOrHideCenterHelper();
    } else if (key == kInterpolationKey) {
        // The frame has not changed, but sending its transform again lets the preview take up the
        // new interpolation.
        updateAll();
    } else {
        applyNumericOption(key);
    }
    TavTransformTool::propertyChanged(key);
}

// ---- Undo snapshots -----------------------------------------------------------------------------

QVariantList TavFreeTransformTool::snapshotWithSurfaceAndLocations(const TavBezierSurface& surface, bool initial) const
{
    // Six entries come first and then the five points TL, TR, BL, BR and the pivot, 11 in all.
    // undoSetHelpersLocations reads them by position, so a new entry means changing
    // kSnapshotFirstPoint, kSnapshotCount and the indices there too.
    QVariantList snapshot{m_warping,
                          mode(),
                          QVariant::fromValue(surface),
                          QVariant::fromValue(m_warpPerspectiveInitialSurface),
                          QVariant::fromValue(m_warpPerspectiveTransform),
                          QVariant::fromValue(m_warpPerspectiveInitialBounds)};
    const auto location = [initial](const Helper& h) { return initial ? h->initialLocationInDocumentSpace() : h->locationInDocumentSpace(); };
    for (const auto& corner : m_cornerHelpers) snapshot.append(boxedPoint(location(corner)));
    snapshot.append(boxedPoint(location(m_centerHelper)));
    return snapshot;
}

QVariantList TavFreeTransformTool::undoCurrentHelpersLocations() const
{
    // An empty list stands for having no handles; registerUndoSnapshot drops it because its size
    // is wrong.
    if (!m_cornerHelpers[0]) return {};
    return snapshotWithSurfaceAndLocations(m_bezierSurface, false);
}

QVariantList TavFreeTransformTool::undoInitialHelpersLocations() const
{
    if (!m_cornerHelpers[0]) return {};
    return snapshotWithSurfaceAndLocations(m_initialBezierSurface, true);
}

void TavFreeTransformTool::registerUndoSnapshot(const QVariantList& snapshot)
{
    const auto& manager = tempUndoManager();
    if (!manager || snapshot.size() != kSnapshotCount) return;
    const auto self = std::static_pointer_cast<TavFreeTransformTool>(shared_from_this());
    // The handler captures only the snapshot and is given the tool as an argument, so the closure
    // itself holds no reference to the tool.
    manager->registerUndoWithTargetHandler(self, [snapshot](const std::shared_ptr<TavFreeTransformTool>& tool) {
        tool->undoSetHelpersLocations(snapshot);
    });
}

void TavFreeTransformTool::setModeFromSnapshot(int snapshotMode)
{
    // Writing the option has the effects of a mode change in propertyChanged, so an undo within
    // the same mode leaves it alone.
    if (snapshotMode == mode()) return;
    properties()->setIntegerForKey(snapshotMode, kModeKey);
}

void TavFreeTransformTool::undoSetHelpersLocations(const QVariantList& snapshot)
{
    if (snapshot.size() != kSnapshotCount || !m_cornerHelpers[0]) return;
    // The present state is registered before it is overwritten, which gives the opposite step what
    // it needs to come back here.
    registerCurrentSnapshot();
    // The warping flag is set before the mode, because propertyChanged branches on it. The surface
    // and the perspective members are set after the mode, because that same call may rebuild or
    // convert them and would overwrite the restored values.
    m_warping = snapshot[0].toBool();
    setModeFromSnapshot(snapshot[1].toInt());
    m_bezierSurface = snapshot[2].value<TavBezierSurface>();
    m_warpPerspectiveInitialSurface = snapshot[3].value<TavBezierSurface>();
    m_warpPerspectiveTransform = snapshot[4].value<TavPerspectiveTransform>();
    m_warpPerspectiveInitialBounds = snapshot[5].value<TavRect>();
    for (int i = 0; i < 4; ++i) m_cornerHelpers[i]->setLocationInDocumentSpace(snapshot[kSnapshotFirstPoint + i].value<TavPoint>());
    m_centerHelper->setLocationInDocumentSpace(snapshot[kSnapshotFirstPoint + 4].value<TavPoint>());
    updateAll();
}

bool TavFreeTransformTool::shouldAddUndo() const
{
    const QVariantList current = undoCurrentHelpersLocations();
    if (current.size() != m_eventBeginHelperLocations.size()) return true;
    // Only the corners and the pivot are compared, exactly and without tolerance; the entries
    // before them do not count. If neither list holds anything there is nothing to undo.
    for (qsizetype i = kSnapshotFirstPoint; i < current.size(); ++i)
        if (current[i].value<TavPoint>() != m_eventBeginHelperLocations[i].value<TavPoint>()) return true;
    return false;
}

void TavFreeTransformTool::undo()
{
    if (const auto& manager = tempUndoManager(); manager && manager->canUndo()) manager->undo();
}

void TavFreeTransformTool::redo()
{
    if (const auto& manager = tempUndoManager(); manager && manager->canRedo()) manager->redo();
}

void TavFreeTransformTool::resetPivotPoint()
{
    if (!m_centerHelper) return;
    // Registered before the pivot moves. The frame stays as it is, so the options are refreshed
    // but no transform is sent.
    registerCurrentSnapshot();
    resetCenterHelper();
    updateProperties();
}

// ---- Turns and mirrors --------------------------------------------------------------------------

void TavFreeTransformTool::rotate(double radians)
{
    if (!m_centerHelper) return;
    // Sines and cosines of right angles come out a rounding error away from 0 and ±1; taken
    // exactly, a quarter turn maps whole pixels onto whole pixels.
    const auto exact = [](double value) {
        // The cosine of a quarter turn comes out near 6e-17 and becomes 0, while that of 60
        // degrees, 0.5, is far from a whole number and stays.
        const double nearest = std::round(value);
        return std::abs(value - nearest) < 1e-12 ? nearest : value;
    };
    const double cosine = exact(std::cos(radians)), sine = exact(std::sin(radians));
    // Read once, so that all four corners turn about the same point. In a quarter turn a corner 50
    // right of and 20 above the pivot, (50, -20), goes to (20, 50), which is clockwise on the
    // screen.
    const TavPoint pivot = m_centerHelper->locationInDocumentSpace();
    for (const auto& corner : m_cornerHelpers) {
        const TavPoint d = ftMinus(corner->locationInDocumentSpace(), pivot);
        corner->setLocationInDocumentSpace(TavPoint(pivot.x + cosine * d.x - sine * d.y, pivot.y + sine * d.x + cosine * d.y));
    }
    updateAll();
}

void TavFreeTransformTool::mirrorCornersAboutPivot(bool horizontal)
{
    if (!m_centerHelper) return;
    // A named object that lives until the method returns, so it spans the snapshot, the moves and
    // updateAll. As an unnamed temporary it would end on this line.
    const TempWarpPerspective perspective(*this);
    registerCurrentSnapshot();
    const TavPoint pivot = m_centerHelper->locationInDocumentSpace();
    for (const auto& corner : m_cornerHelpers) {
        const TavPoint p = corner->locationInDocumentSpace();
        // Each coordinate is reflected at the pivot: with the pivot at x 110 a corner at 10 goes
        // to 210. The handles keep their roles, so TL then lies on the right and the frame runs
        // the other way round, which isStrictlyConvexQuad accepts.
        corner->setLocationInDocumentSpace(horizontal ? TavPoint(2 * pivot.x - p.x, p.y) : TavPoint(p.x, 2 * pivot.y - p.y));
    }
    updateAll();
}

void TavFreeTransformTool::flipHorizontal() { mirrorCornersAboutPivot(true); }
void TavFreeTransformTool::flipVertical() { mirrorCornersAboutPivot(false); }
