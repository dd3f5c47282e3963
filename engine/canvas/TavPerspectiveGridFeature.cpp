/*
 * Edits the perspective grid settings in the image's properties by means of three point handles
 * and an angle handle. updatePersHelpers places the handles from the properties, and
 * updateProperties writes their positions back as fractions of the image size and an angle in
 * radians. The settings are copied when the feature is created, which lets cancel put them back.
 * An observer reacts to the point count, the densities and the colours. After a change the image's
 * guides are told to drop their perspective points.
 */
#include "engine/canvas/TavPerspectiveGridFeature.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavImageHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"
#include "util/TavGeomUtilities.h"

#include <cmath>
#include <numbers>

namespace {
// The initialiser does the registering while the program's statics are set up; the constant itself
// is not read here.
[[maybe_unused]] const bool perspectiveGridFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavPerspectiveGridFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavPerspectiveGridFeature::createWithImage(image); });

const QString kPointsCountKey = QStringLiteral("persPointsCount");
const QString kAngleKey = QStringLiteral("persAngle");
// Ordered in pairs: point i, counted from 0, has its x under 2i and its y under 2i + 1, which the
// loops below rely on.
const std::array<QString, 6> kCoordinateKeys{QStringLiteral("persP1X"), QStringLiteral("persP1Y"), QStringLiteral("persP2X"),
                                             QStringLiteral("persP2Y"), QStringLiteral("persP3X"), QStringLiteral("persP3Y")};
const std::array<QString, 3> kDensityKeys{QStringLiteral("persP1Density"), QStringLiteral("persP2Density"), QStringLiteral("persP3Density")};
const std::array<QString, 3> kColorNames{QStringLiteral("persColor1"), QStringLiteral("persColor2"), QStringLiteral("persColor3")};

// Used wherever a colour is stored, put back or reset, so that no two places share one object that
// can be edited. Null stays null.
std::shared_ptr<TavPropertyObject> copyOf(const std::shared_ptr<TavPropertyObject>& object) { return object ? object->copyObject() : nullptr; }

// A hidden handle is off the canvas and cannot be picked up.
void showHandle(TavImageHelper& handle, bool shown)
{
    handle.setMovable(shown);
    handle.setHidden(!shown);
    if (shown)
        handle.show();
    else
        handle.hide();
}

// The grid colours as the image holds them now.
std::array<std::shared_ptr<TavPropertyObject>, 3> gridColors(TavImageHelpers& helpers)
{
    return {helpers.persColor1(), helpers.persColor2(), helpers.persColor3()};
}
}  // namespace

std::shared_ptr<TavPerspectiveGridFeature> TavPerspectiveGridFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavPerspectiveGridFeature> feature(new TavPerspectiveGridFeature);
    feature->initWithImage(image);
    // Vanishing points outside the picture must be reachable.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(true);
    // Needs the image set by initWithImage, and runs before the observer and the handles exist, so
    // that it records the settings as they were before any edit here.
    feature->storeRestore();
    // The callback holds a weak pointer: it does not keep the feature alive, and does nothing once
    // the feature is gone.
    feature->m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(feature),
        [weak = std::weak_ptr<TavPerspectiveGridFeature>(feature)](const TavNotification& notification) {
            if (const auto live = weak.lock()) live->propertyValueChanged(notification);
        });
    return feature;
}

QString TavPerspectiveGridFeature::featureName() const { return TavLocalization::tr("MenuSettings", "Perspective Grid Settings"); }

std::shared_ptr<TavProperties> TavPerspectiveGridFeature::properties() const
{
    const auto document = image();
    return document ? document->properties() : TavFeaturable::properties();
}

void TavPerspectiveGridFeature::storeRestore()
{
    const auto document = image();
    if (!document) return;
    const auto& settings = *document->properties();
    m_restore.pointsCount = settings.integerForKey(kPointsCountKey);
    m_restore.angle = settings.floatForKey(kAngleKey);
    for (size_t i = 0; i < kCoordinateKeys.size(); ++i) m_restore.coordinates[i] = settings.floatForKey(kCoordinateKeys[i]);
    for (size_t i = 0; i < kDensityKeys.size(); ++i) m_restore.densities[i] = settings.integerForKey(kDensityKeys[i]);
    const auto colors = gridColors(document->helpers());
    // A colour is edited through its own properties, as propertyValueChanged shows, so keeping the
    // same object would let the stored colour change along with the image's.
    for (size_t i = 0; i < colors.size(); ++i) m_restore.colors[i] = copyOf(colors[i]);
}

// ---- Handles ------------------------------------------------------------------------------------

void TavPerspectiveGridFeature::addHelpers()
{
    // The handles must exist before updatePersHelpers, which returns at once without an angle
    // handle.
    for (auto& helper : m_pointHelpers) helper = addMovablePivotHelper();
    m_angleHelper = addMovableDotHelper();
    updatePersHelpers();
}

void TavPerspectiveGridFeature::updatePersHelpers()
{
    const auto document = image();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // A property may change before addHelpers has run; there is nothing to place then.
    if (!document || !m_angleHelper || !canvas) return;
    const auto& settings = *document->properties();
    const TavSize size = document->size();
    // Stored as fractions of the image size: (0.25, 0.5) in a picture of 2000 by 1000 is the
    // document point (500, 500).
    std::array<TavPoint, 3> points;
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = TavPoint(size.width * double(settings.floatForKey(kCoordinateKeys[2 * i])),
                             size.height * double(settings.floatForKey(kCoordinateKeys[2 * i + 1])));
    // The handle's distance is added in view space and converted back, so that it looks equally
    // far from point 1 at any zoom; the stored angle then turns it about point 1 in document
    // space.
    const TavPoint onScreen = canvas->convertPointFromDocumentSpace(points[0]);
    const TavPoint right = canvas->convertPointToDocumentSpace({onScreen.x + kAngleHelperDistance, onScreen.y});
    m_angleHelper->setLocationInDocumentSpace(TavPointRotatedAbout(right, points[0], double(settings.floatForKey(kAngleKey))));
    for (size_t i = 0; i < points.size(); ++i)
        if (m_pointHelpers[i]) m_pointHelpers[i]->setLocationInDocumentSpace(points[i]);
    const qint32 count = settings.integerForKey(kPointsCountKey);
    // The angle has a handle just for a single vanishing point. A count of 2 shows the first two
    // point handles and hides the third; 0 hides the lot.
    showHandle(*m_angleHelper, count == 1);
    for (size_t i = 0; i < m_pointHelpers.size(); ++i)
        if (m_pointHelpers[i]) showHandle(*m_pointHelpers[i], count > qint32(i));
}

void TavPerspectiveGridFeature::moveHelper(const std::shared_ptr<TavImageHelper>& helper)
{
    const auto& point1 = m_pointHelpers[0];
    // Point 1 takes the angle handle along, which keeps the angle. Dragged from (100, 100) to
    // (130, 90), it moves a handle that began at (200, 100) to (230, 90). Both initial locations
    // must have been set when the drag started; measuring from them keeps rounding from adding up
    // over many moves.
    if (helper && helper == point1 && m_angleHelper) {
        const TavPoint moved = TavPointSubtract(point1->locationInDocumentSpace(), point1->initialLocationInDocumentSpace());
        const TavPoint start = m_angleHelper->initialLocationInDocumentSpace();
        m_angleHelper->setLocationInDocumentSpace({start.x + moved.x, start.y + moved.y});
    }
    // Comes after the angle handle has moved, because the angle is computed from the handles'
    // positions.
    updateProperties();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavPerspectiveGridFeature::updateProperties()
{
    const auto document = image();
    // The hidden handles are needed as well, since the coordinates of all three points are written
    // whichever one moved.
    if (!document || !m_angleHelper || !m_pointHelpers[0] || !m_pointHelpers[1] || !m_pointHelpers[2]) return;
    const TavSize size = document->size();
    const TavPoint p1 = m_pointHelpers[0]->locationInDocumentSpace();
    const TavPoint toAngle = TavPointSubtract(m_angleHelper->locationInDocumentSpace(), p1);
    // Into -pi ... pi, a handle straight left of point 1 giving -pi.
    double turn = std::fmod(std::atan2(toAngle.y, toAngle.x) + std::numbers::pi, kTwoPi);
    // fmod keeps the sign of its first operand, so a negative result is brought into 0 ... 2 pi.
    if (turn < 0) turn += kTwoPi;
    auto& settings = *document->properties();
    for (size_t i = 0; i < m_pointHelpers.size(); ++i) {
        const TavPoint point = m_pointHelpers[i]->locationInDocumentSpace();
        // The reverse of the scaling in updatePersHelpers. A vanishing point outside the picture
        // gives a fraction below 0 or above 1.
        settings.setFloatForKey(float(point.x / size.width), kCoordinateKeys[2 * i]);
        settings.setFloatForKey(float(point.y / size.height), kCoordinateKeys[2 * i + 1]);
    }
    // Takes off the pi added before the wrap: a handle offset of (0, 50) gives pi / 2 from atan2,
    // 3 pi / 2 as the turn and pi / 2 as the angle.
    settings.setFloatForKey(float(turn - std::numbers::pi), kAngleKey);
    invalidatePerspectivePoints();
}

// Levels the horizon without changing distances, by moving the handles first and then storing the
// settings from them.
void TavPerspectiveGridFeature::resetAngle()
{
    const auto document = image();
    if (!document || !m_angleHelper || !m_pointHelpers[0] || !m_pointHelpers[1]) return;
    const TavPoint p1 = m_pointHelpers[0]->locationInDocumentSpace();
    if (document->properties()->integerForKey(kPointsCountKey) == 1) {
        const TavPoint handle = m_angleHelper->locationInDocumentSpace();
        const double length = double(float(std::hypot(handle.x - p1.x, handle.y - p1.y)));
        // The handle stays on its side of point 1: with point 1 at (100, 100) and the handle at
        // (130, 140) the length is 50 and the handle goes to (150, 100). One straight above or
        // below goes to the right.
        m_angleHelper->setLocationInDocumentSpace({p1.x > handle.x ? p1.x - length : p1.x + length, p1.y});
    } else {
        const TavPoint p2 = m_pointHelpers[1]->locationInDocumentSpace();
        const TavPoint middle((p1.x + p2.x) / 2, (p1.y + p2.y) / 2);
        // Points 1 and 2 turn about their middle: (100, 100) and (400, 500) have the middle (250,
        // 300) and half distance 250, so they go to (0, 300) and (500, 300). A third point stays
        // where it is.
        const double half = std::hypot(p1.x - p2.x, p1.y - p2.y) / 2;
        // The point on the right stays the right one.
        const double sign = p1.x > p2.x ? 1 : -1;
        m_pointHelpers[0]->setLocationInDocumentSpace({middle.x + sign * half, middle.y});
        m_pointHelpers[1]->setLocationInDocumentSpace({middle.x - sign * half, middle.y});
    }
    updateProperties();
    TavCanvasRequests::fullRefreshSynchronously();
}

// ---- Settings -----------------------------------------------------------------------------------

void TavPerspectiveGridFeature::reset()
{
    const auto document = image();
    if (!document) return;
    auto& settings = *document->properties();
    // Each name gets its own copy of the default, so that editing one grid colour leaves the other
    // two alone.
    for (const QString& name : kColorNames) settings.setObjectWithName(copyOf(document->helpers().defaultPersColor()), name);
    QList<QString> keys{kPointsCountKey, kAngleKey};
    keys.append(QList<QString>(kCoordinateKeys.begin(), kCoordinateKeys.end()));
    keys.append(QList<QString>(kDensityKeys.begin(), kDensityKeys.end()));
    for (const QString& key : keys)
        if (const auto property = settings.propertyForKey(key)) property->setValue(property->defaultValue());
    // Follows the loop, so that the handles are placed from the complete set of defaults.
    updatePersHelpers();
    invalidatePerspectivePoints();
}

void TavPerspectiveGridFeature::cancel()
{
    const auto document = image();
    if (!document) return;
    auto& helpers = document->helpers();
    // Copies go back, so the stored colours stay untouched by later edits and a second cancel
    // would restore the same values.
    helpers.setPersColor1(copyOf(m_restore.colors[0]));
    helpers.setPersColor2(copyOf(m_restore.colors[1]));
    helpers.setPersColor3(copyOf(m_restore.colors[2]));
    auto& settings = *document->properties();
    settings.setIntegerForKey(m_restore.pointsCount, kPointsCountKey);
    settings.setFloatForKey(m_restore.angle, kAngleKey);
    for (size_t i = 0; i < kCoordinateKeys.size(); ++i) settings.setFloatForKey(m_restore.coordinates[i], kCoordinateKeys[i]);
    for (size_t i = 0; i < kDensityKeys.size(); ++i) settings.setIntegerForKey(m_restore.densities[i], kDensityKeys[i]);
    invalidatePerspectivePoints();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavPerspectiveGridFeature::cleanup()
{
    // Ended first, so that no property change reaches the feature while its handles are being
    // dropped.
    m_propertyObserver.reset();
    // Takes back the small zoom that createWithImage allowed.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(false);
    m_pointHelpers = {};
    m_angleHelper.reset();
    m_restore.colors = {};
    TavFeaturable::cleanup();
}

void TavPerspectiveGridFeature::propertyValueChanged(const TavNotification& notification)
{
    const auto document = TavDocumentControllerInterface::currentActiveImage();
    const auto property = notification.object<TavProperty>();
    // Changes count only while this feature's image is the active one.
    if (!document || !property || document != image()) return;
    const auto& settings = *document->properties();
    // The count also decides which handles show, so they are placed again. Coordinates and angle
    // are not looked for here, as updateProperties invalidates the grid itself after writing them.
    if (property == settings.propertyForKey(kPointsCountKey)) {
        updatePersHelpers();
        invalidatePerspectivePoints();
        return;
    }
    bool gridChanged = false;
    for (const QString& key : kDensityKeys) gridChanged = gridChanged || property == settings.propertyForKey(key);
    for (const auto& color : gridColors(document->helpers())) {
        const auto item = std::dynamic_pointer_cast<TavPresetItem>(color);
        // The changed property may belong to the colour object rather than to the image's
        // settings. A missing colour fails the cast and matches nothing.
        gridChanged = gridChanged || (item && item->properties()->containsProperty(property));
    }
    if (gridChanged) invalidatePerspectivePoints();
}

void TavPerspectiveGridFeature::invalidatePerspectivePoints() const
{
    const auto document = TavDocumentControllerInterface::currentActiveImage();
    // An image without guides has no perspective points to drop.
    if (document && document->helpers().guides()) document->helpers().guides()->invalidatePerspectivePoints();
}
