#pragma once
// The add noise filter: "amount" (0 to 200 %) of uniform grain, grey or with "color" one value
// per channel. The seed is drawn once per filter object and passed with every update, so the
// preview, every tile of the apply and every re-render show the same grain.

#include "engine/filters/TavFilterable.h"

class TavAddNoiseFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavAddNoiseFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLAddNoiseFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
    // The grain's seed, drawn once per filter object when its properties are built.
    float randomSeed() const { return m_randomSeed; }

protected:
    TavAddNoiseFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;

private:
    float m_randomSeed = 0;
};
