#pragma once
// The perspective grid settings, edited on the canvas while the window stays open: handles for
// the vanishing points (as many as "persPointsCount" asks) and, with one point, a handle 150 view
// points from it whose direction sets the horizon angle. Dragging a handle writes the document's
// perspective properties at once and the grid follows. Done keeps the settings, Cancel restores
// those of the start; neither is an undo step. The window edits the document's own properties.
//
// The feature lives beside the canvas handles it drives; the image starts it by name.

#include "engine/features/TavFeaturable.h"

#include <array>

class TavImageHelper;
class TavNotification;
class TavObserver;
class TavPropertyObject;

class TavPerspectiveGridFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("TavPerspectiveGridFeature");
    // The angle handle's distance from point 1 on the screen.
    static constexpr double kAngleHelperDistance = 150;
    static std::shared_ptr<TavPerspectiveGridFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLPerspectiveGridController"); }
    QString featureName() const override;
    bool usesBigDock() const override { return true; }
    std::shared_ptr<TavProperties> properties() const override;

    void addHelpers() override;
    // Places the handles from the properties: points where they are, the angle handle turned
    // about point 1 by "persAngle"; shows those the point count uses.
    void updatePersHelpers() override;
    // Point 1 carries the angle handle along, so a drag keeps the horizon's angle.
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    // Levels the horizon: the angle handle straight left or right of point 1, or points 1 and 2
    // level at their midpoint's height with their distance kept.
    void resetAngle() override;
    // The settings' defaults, the colours copies of the default perspective colour.
    void reset() override;
    void cancel() override;
    void cleanup() override;

    const std::shared_ptr<TavImageHelper>& pointHelper(int index) const { return m_pointHelpers[size_t(index - 1)]; }
    const std::shared_ptr<TavImageHelper>& angleHelper() const { return m_angleHelper; }

private:
    TavPerspectiveGridFeature() = default;
    // The settings as they are at the start, for Cancel.
    struct Restore {
        qint32 pointsCount = 1;
        float angle = 0;
        std::array<float, 6> coordinates{};
        std::array<qint32, 3> densities{};
        std::array<std::shared_ptr<TavPropertyObject>, 3> colors;
    };
    void storeRestore();
    // Writes the points and the angle from the handles and invalidates the grid.
    void updateProperties();
    void propertyValueChanged(const TavNotification& notification);
    void invalidatePerspectivePoints() const;

    std::array<std::shared_ptr<TavImageHelper>, 3> m_pointHelpers;
    std::shared_ptr<TavImageHelper> m_angleHelper;
    Restore m_restore;
    std::shared_ptr<TavObserver> m_propertyObserver;
};
