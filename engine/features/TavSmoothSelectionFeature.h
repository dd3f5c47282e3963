#pragma once
// The Smooth dialog's feature: Done removes parts of the selection thinner than about twice the
// radius and rounds its corners (keep smoothness keeps soft edges soft).

#include "engine/features/TavChangeSelectionFeature.h"

class TavSmoothSelectionFeature : public TavChangeSelectionFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavSmoothSelectionFeature");
    static std::shared_ptr<TavSmoothSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    bool usesKeepSmoothnessProperty() const override { return true; }
    void process() override;

private:
    TavSmoothSelectionFeature() = default;
    const char* nameKey() const override { return "Smooth"; }
};
