#pragma once
// The diffuse filter: scatters every pixel up to "amount" pixels away. The seed is drawn once per
// filter object, so the preview and the apply scatter alike and a reset keeps the scatter.

#include "engine/filters/TavFilterable.h"

class TavDiffuseFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("TavDiffuseFilter");
    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override;
    QString controllerName() const override { return QStringLiteral("TLDiffuseFilterController"); }
    int applyPopup() const override { return 2; }
    bool isFast() const override { return true; }
    void updateOperationsParameters() override;
    float randomSeed() const { return m_randomSeed; }

protected:
    TavDiffuseFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;

private:
    float m_randomSeed = 0;
};
