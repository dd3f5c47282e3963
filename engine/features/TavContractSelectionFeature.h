#pragma once
// The Contract dialog's feature: Done shrinks the selection by the radius (keep smoothness keeps
// soft edges soft).

#include "engine/features/TavChangeSelectionFeature.h"

class TavContractSelectionFeature : public TavChangeSelectionFeature {
public:
    static inline const QString kClassName = QStringLiteral("TavContractSelectionFeature");
    static std::shared_ptr<TavContractSelectionFeature> createWithImage(const std::shared_ptr<TavImage3>& image);

    QString featureClassName() const override { return kClassName; }
    bool usesKeepSmoothnessProperty() const override { return true; }
    void process() override;

private:
    TavContractSelectionFeature() = default;
    const char* nameKey() const override { return "Contract"; }
};
