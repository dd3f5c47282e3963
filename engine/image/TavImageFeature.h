#pragma once
// The document feature running on the canvas (editing the guides, the grid or the perspective
// grid) as the document's helper actions see it. The features live on a higher floor.

#include <QString>

class TavImageFeature {
public:
    virtual ~TavImageFeature() = default;

    // "TavGuidelinesFeature", "TavGridFeature" or "TavPerspectiveGridFeature"; the helper actions
    // act only on the feature they name.
    virtual QString featureClassName() const = 0;
    virtual void reset() = 0;
    // The perspective-grid feature's own operations.
    virtual void resetAngle() {}
    virtual void updatePersHelpers() {}
};
