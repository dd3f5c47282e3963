#pragma once
// The Feather dialog's feature: Done softens the selection's edge by a gaussian blur of the radius.

#include "engine/features/TavChangeSelectionFeature.h"

class TavBlurSelectionFeature : public TavChangeSelectionFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavBlurSelectionFeature");
    static std::shared_ptr<TavBlurSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    void process() override;

private:
    TavBlurSelectionFeature() = default;
    const char* nameKey() const override { return "Feather"; }
    // The narrow radius takes the base's place.
    void buildProperties() override;
};
