#pragma once
// The Border dialog's feature: Done replaces the selection by a band of the radius's width centred
// on its edge.

#include "engine/features/TavChangeSelectionFeature.h"

class TavBorderSelectionFeature : public TavChangeSelectionFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavBorderSelectionFeature");
    static std::shared_ptr<TavBorderSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    void process() override;

private:
    TavBorderSelectionFeature() = default;
    const char* nameKey() const override { return "Border"; }
    // The narrow radius takes the base's place.
    void buildProperties() override;
};
