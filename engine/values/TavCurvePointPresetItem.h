#pragma once
// One control point of a curve: x and y in 0..1, always whole multiples of 1/255 (the parameter
// set rounds them to the editors' precision). Named "p". Main thread only.

#include "engine/presets/TavPresetItem.h"

class TavCurvePointPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static inline const QString kPointName = QStringLiteral("p");

    static std::shared_ptr<TavCurvePointPresetItem> createWithPoint(TavPoint point);

    qint64 type() const override { return 1; }
    TavPoint cgPoint() const;
    // "%.2f,%.2f"
    QString description() const override;
    // Equal parameter sets, then equal names when the other has one.
    bool isEqual(const TavPresetItem& other) const override;

protected:
    TavCurvePointPresetItem() = default;
    void buildProperties() override;
};
