// The tool's symmetry guides: the axis lines and the handles on the two axis points and the axis
// centre of the active image's symmetry, placed from and written back to the image's properties;
// and the symmetry commands of the options bar.

#include "engine/tools/TavTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/canvas/TavLineHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavDocumentProperties.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/properties/TavProperties.h"
#include "util/TavRequests.h"

#include <cmath>
#include <numbers>

namespace {

// Symmetry settings belong to the image, not to the tool. The result is null without an active
// image, and callers then leave everything as it is.
std::shared_ptr<TavProperties> imageProperties()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->properties() : nullptr;
}

std::shared_ptr<TavImageGuides> imageGuides()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->helpers().guides() : nullptr;
}

TavPoint axisPoint(const TavProperties& properties, const char* xKey, const char* yKey)
{
    return {properties.floatForKey(QLatin1String(xKey)), properties.floatForKey(QLatin1String(yKey))};
}

// The axis direction in degrees, to one decimal (halves away from zero).
double axisAngle(const TavPoint& p1, const TavPoint& p2)
{
    // The direction runs from p2 to p1: with p1 at (10, 10) and p2 at (0, 0) the angle is 45.0,
    // and with the points swapped it is -135.0. Two points in the same place give 0.0.
    const double degrees = std::atan2(p1.y - p2.y, p1.x - p2.x) * 180 / std::numbers::pi;
    // Adding zero turns a rounded -0.0 into 0.0, so that no "-0.0" is shown.
    return std::round(degrees * 10) / 10 + 0.0;
}

// The lines a count shows: one axis for a mirror, else one per copy.
int axisLineCount(int symmetryCount) { return symmetryCount == 2 ? 1 : symmetryCount; }

void refreshCanvasSynchronously()
{
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefreshSynchronously();
}

}  // namespace

void TavTool::buildSymmetryProperties()
{
    // Both actions are bound to the object that sharedTool returns, not directly to this one.
    TavPresetItem::properties()->addActionTarget(QStringLiteral("symmHorizontal"), sharedTool(), &TavTool::symmHorizontal);
    TavPresetItem::properties()->addActionTarget(QStringLiteral("symmVertical"), sharedTool(), &TavTool::symmVertical);
}

void TavTool::symmEnable() { toggleImageSymmetrySwitch(QStringLiteral("symmEnabled")); }

void TavTool::symmVisible() { toggleImageSymmetrySwitch(QStringLiteral("symmVisible")); }

void TavTool::symmEditable() { toggleImageSymmetrySwitch(QStringLiteral("symmEditable")); }

// Flips one switch in the image's properties and rebuilds the guides, because each switch changes
// what they show: symmEnabled and symmVisible decide whether there are guides, symmEditable
// whether their handles can be used.
void TavTool::toggleImageSymmetrySwitch(const QString& key)
{
    const auto properties = imageProperties();
    if (!properties) return;
    properties->setBoolForKey(!properties->boolForKey(key), key);
    updateSymmFromSwitch();
}

void TavTool::symmHorizontal() { showSymmetryAxisResetBy(&TavDocumentProperties::resetSymmetryToHorizontal); }

void TavTool::symmVertical() { showSymmetryAxisResetBy(&TavDocumentProperties::resetSymmetryToVertical); }

// The caller chooses the reset function, which gets the image's size to place the axis. Both
// switches are set before the update, since addSymmetryHelpersIfNecessary reads them; a reset
// command therefore also turns on symmetry that was off or hidden.
void TavTool::showSymmetryAxisResetBy(void (*reset)(TavProperties&, const TavSize&))
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    reset(*image->properties(), image->size());
    image->properties()->setBoolForKey(true, QStringLiteral("symmEnabled"));
    image->properties()->setBoolForKey(true, QStringLiteral("symmVisible"));
    updateSymmFromSwitch();
}

void TavTool::updateSymmFromSwitch()
{
    // The guides are rebuilt before the refresh so that the canvas is redrawn with the new set.
    addSymmetryHelpersIfNecessary();
    refreshCanvasSynchronously();
}

void TavTool::addSymmetryHelpersIfNecessary()
{
    if (!symmetryAllowed()) return;
    const auto properties = imageProperties();
    if (!properties) return;
    // Old guides go before the switches are tested. Turning symmetry off, hiding it or setting the
    // count to zero thus leaves no guides, and a repeated call does not add a second set.
    removeSymmHelpersIfExist();
    const bool enabled = properties->boolForKey(QStringLiteral("symmEnabled"));
    const bool visible = properties->boolForKey(QStringLiteral("symmVisible"));
    const int count = properties->integerForKey(QStringLiteral("symmCount"));
    if (!enabled || !visible || count == 0) return;
    // A count of 2 gives one line, a count of 6 gives six.
    for (int line = 0; line < axisLineCount(count); ++line) {
        auto helper = TavLineHelper::create();
        helper->setThin(true);
        // These ends are placeholders; updateSymmHelpersFromProperties, called last in this
        // method, moves them onto the axis.
        helper->setPointsFromArray({TavPoint(0, 0), TavPoint(0, 0)});
        helper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
        helper->show();
        m_symmLineHelpers.append(std::move(helper));
    }
    m_symmP1DotHelper = addMovableDotHelper();
    m_symmP2DotHelper = addMovableDotHelper();
    m_symmCenterPivotHelper = addMovablePivotHelper();
    // The handles are made even when they may not be edited, and then only locked and hidden.
    // Without the first dot updateSymmHelpersFromProperties would return early and the lines would
    // stay at (0, 0).
    if (!properties->boolForKey(QStringLiteral("symmEditable"))) {
        for (const auto& helper : {m_symmP1DotHelper, m_symmP2DotHelper, m_symmCenterPivotHelper}) {
            helper->setMovable(false);
            helper->hide();
        }
    }
    updateSymmHelpersFromProperties();
}

void TavTool::updateSymmHelpersFromProperties()
{
    const auto properties = imageProperties();
    // The first dot stands for the whole set, since the three handles are made together and
    // removed together.
    if (!properties || !m_symmP1DotHelper || properties->integerForKey(QStringLiteral("symmCount")) <= 0) return;
    const TavPoint p1 = axisPoint(*properties, "symmP1X", "symmP1Y");
    const TavPoint p2 = axisPoint(*properties, "symmP2X", "symmP2Y");
    for (const auto& line : std::as_const(m_symmLineHelpers)) {
        line->movePointAtIndexTo(0, p1);
        line->movePointAtIndexTo(1, p2);
    }
    m_symmP1DotHelper->setLocationInDocumentSpace(p1);
    m_symmP2DotHelper->setLocationInDocumentSpace(p2);
    // The centre has no stored position of its own and is worked out as the midpoint: axis points
    // (10, 20) and (30, 60) put the pivot at (20, 40).
    m_symmCenterPivotHelper->setLocationInDocumentSpace({p1.x + (p2.x - p1.x) / 2, p1.y + (p2.y - p1.y) / 2});
}

void TavTool::removeSymmHelpersIfExist()
{
    // The lines were put on the canvas directly, so they are cleaned up directly; the handles
    // leave through the tool's removeHelper.
    for (const auto& line : std::as_const(m_symmLineHelpers)) line->cleanup();
    m_symmLineHelpers.clear();
    // The loop goes over the addresses of the members, so that setting null clears the members
    // themselves and not copies of the pointers.
    for (auto* helper : {&m_symmP1DotHelper, &m_symmP2DotHelper, &m_symmCenterPivotHelper}) {
        if (*helper) removeHelper(*helper);
        *helper = nullptr;
    }
}

void TavTool::updateSymmPointsPropertiesFromPointsHelpers()
{
    const auto properties = imageProperties();
    if (!properties || !m_symmP1DotHelper) return;
    const TavPoint& p1 = m_symmP1DotHelper->locationInDocumentSpace();
    const TavPoint& p2 = m_symmP2DotHelper->locationInDocumentSpace();
    // Narrowing to float can shift a coordinate slightly. moveSymmetryHelper reads the properties
    // back right after this call, so the handles end up at the stored values.
    properties->setFloatForKey(float(p1.x), QStringLiteral("symmP1X"));
    properties->setFloatForKey(float(p1.y), QStringLiteral("symmP1Y"));
    properties->setFloatForKey(float(p2.x), QStringLiteral("symmP2X"));
    properties->setFloatForKey(float(p2.y), QStringLiteral("symmP2Y"));
}

bool TavTool::isSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper) const
{
    // The null test is needed because the three members are null while no guides exist, and a null
    // helper would then compare equal to them.
    return helper && (helper == m_symmP1DotHelper || helper == m_symmP2DotHelper || helper == m_symmCenterPivotHelper);
}

void TavTool::beginSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isSymmetryHelper(helper)) return;
    m_movingSymmetryHelper = true;
    helper->setSnapToGuidelines(true);
    if (const auto guides = imageGuides()) guides->configureDynamicBeforeMovingMergersOtherMergers({}, {});
    if (helper == m_symmCenterPivotHelper) {
        // Dragging the centre carries both axis points along, so their starting places are
        // recorded here for moveSymmetryHelper to measure from.
        for (const auto& point : {m_symmP1DotHelper, m_symmP2DotHelper}) point->setInitialLocationInDocumentSpace(point->locationInDocumentSpace());
        updateInfoAfterMovingSymmCenterHelper();
    } else {
        updateInfoAfterMovingSymmPointHelper(helper);
    }
}

void TavTool::moveSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!isSymmetryHelper(helper)) return;
    const TavPoint& location = helper->locationInDocumentSpace();
    if (const auto guides = imageGuides()) guides->updateDynamicWithRect(TavRect(location.x, location.y, 0, 0));
    if (helper == m_symmCenterPivotHelper) {
        const TavPoint& start = helper->initialLocationInDocumentSpace();
        for (const auto& point : {m_symmP1DotHelper, m_symmP2DotHelper}) {
            const TavPoint& initial = point->initialLocationInDocumentSpace();
            // Each point moves by the pivot's whole travel since the start, not by the latest
            // step, so errors do not add up. A pivot going from (50, 50) to (60, 45) takes a point
            // that began at (20, 50) to (30, 45).
            point->setLocationInDocumentSpace({initial.x + location.x - start.x, initial.y + location.y - start.y});
        }
    }
    // The handles are written to the properties first and then placed from them again. The second
    // call is what moves the axis lines, and it brings the pivot back to the middle after a single
    // point was dragged.
    updateSymmPointsPropertiesFromPointsHelpers();
    updateSymmHelpersFromProperties();
    if (helper == m_symmCenterPivotHelper)
        updateInfoAfterMovingSymmCenterHelper();
    else
        updateInfoAfterMovingSymmPointHelper(helper);
}

void TavTool::endSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (isSymmetryHelper(helper)) {
        if (const auto guides = imageGuides()) guides->resetDynamic();
        helper->setSnapToGuidelines(false);
        if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefreshSynchronously();
    }
    // This part runs for any helper, so the flag and the info bar are cleared even when the helper
    // that ended is not one of the three handles.
    m_movingSymmetryHelper = false;
    TavHideInfoBar();
}

void TavTool::updateInfoAfterMovingSymmCenterHelper()
{
    if (!m_symmCenterPivotHelper) return;
    const TavPoint& now = m_symmCenterPivotHelper->locationInDocumentSpace();
    const TavPoint& start = m_symmCenterPivotHelper->initialLocationInDocumentSpace();
    const double angle = axisAngle(m_symmP1DotHelper->locationInDocumentSpace(), m_symmP2DotHelper->locationInDocumentSpace());
    // The conversion to int cuts toward zero, so a move of 2.9 reads 2 and a move of -2.9 reads
    // -2.
    TavShowInfoBar(QStringLiteral("Delta: %1,%2 Angle: %3°")
                       .arg(int(now.x - start.x))
                       .arg(int(now.y - start.y))
                       .arg(QString::number(angle, 'f', 1)),
                   false);
}

void TavTool::updateInfoAfterMovingSymmPointHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    if (!m_symmP1DotHelper) return;
    const TavPoint& point = helper->locationInDocumentSpace();
    const double angle = axisAngle(m_symmP1DotHelper->locationInDocumentSpace(), m_symmP2DotHelper->locationInDocumentSpace());
    TavShowInfoBar(QStringLiteral("Point: %1,%2 Angle: %3°")
                       .arg(QString::number(point.x, 'f', 1), QString::number(point.y, 'f', 1), QString::number(angle, 'f', 1)),
                   false);
}
