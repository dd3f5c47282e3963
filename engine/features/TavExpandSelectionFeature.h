#pragma once
// The Expand dialog's feature: Done grows the selection by the radius (keep smoothness keeps soft
// edges soft).

#include "engine/features/TavChangeSelectionFeature.h"

class TavExpandSelectionFeature : public TavChangeSelectionFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavExpandSelectionFeature");
    static std::shared_ptr<TavExpandSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    bool usesKeepSmoothnessProperty() const override { return true; }
    void process() override;

private:
    TavExpandSelectionFeature() = default;
    const char* nameKey() const override { return "Expand"; }
};
