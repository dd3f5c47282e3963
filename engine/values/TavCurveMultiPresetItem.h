#pragma once
// Five curves for the curves adjustment: master, red, green, blue and alpha, in this order. Their
// samples become one 8-bit lookup storage for the adjustment's shader, row r holding curve r,
// rebuilt only after one of the curves or their points changed (it listens to
// "TavPresetItemDidChange") or its own parameters did. Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"

#include <QList>

class TavNotification;
class TavObserver;
class TavStorage2;

class TavCurveMultiPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    using Curve = std::shared_ptr<TavCurvePresetItem>;
    using Curves = QList<Curve>;
    static inline const QString kCurvesKey = QStringLiteral("curves");
    static inline const QString kStorageName = QStringLiteral("Curve");

    ~TavCurveMultiPresetItem() override;

    static std::shared_ptr<TavCurveMultiPresetItem> createWithCurvesArray(const Curves& curves);
    // Five separate identity curves.
    static std::shared_ptr<TavCurveMultiPresetItem> defaultCurveMRGBA();

    qint64 type() const override { return 1; }
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    void cleanup() override;
    QString description() const override;

    const Curves& curves() const { return m_curves; }
    qint32 activeCurveIndex() const { return m_activeCurveIndex; }
    // The index must lie within the curves (a broken invariant throws).
    void setActiveCurveIndex(qint32 index);
    Curve activeCurve() const;
    Curves inactiveCurves() const;
    bool containsCurve(const TavPresetItem* curve) const;
    bool containsCurvePoint(const TavPresetItem* point) const;

    // 256 x (number of curves), one 8-bit component, named "Curve": row r holds curve r, column i
    // its sample i as round(255 s), halves away from zero.
    const std::shared_ptr<TavStorage2>& storage();
    // Drops the storage; it is freed once nobody else holds it.
    void invalidate();

    void propertyChanged(const QString& key) override;
    void presetItemChanged(const TavNotification& notification);

protected:
    TavCurveMultiPresetItem() = default;
    void commonInit() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    Curves m_curves;
    qint32 m_activeCurveIndex = 0;
    std::shared_ptr<TavStorage2> m_storage;
    std::shared_ptr<TavObserver> m_changeObserver;
};
