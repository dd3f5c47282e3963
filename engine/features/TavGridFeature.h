#pragma once
// The grid settings sheet: the document's "gridSpacing", "gridSubdivisions" and its two grid
// colours, edited live. Done makes one undo step "Grid Settings"; Cancel puts back the values and
// colours of the start; reset gives the default colours, spacing and subdivisions.

#include "engine/features/TavDocumentSettingsFeature.h"

class TavGridFeature : public TavDocumentSettingsFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavGridFeature");
    static std::shared_ptr<TavGridFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return QStringLiteral("TLGridController"); }
    QString featureName() const override;

    void process() override;
    void cancel() override;
    void reset() override;

private:
    TavGridFeature() = default;
};
