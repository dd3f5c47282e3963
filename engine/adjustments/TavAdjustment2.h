#pragma once
// The adjustment layer, as far as documents and the layer tree need it before the adjustments
// exist: one class for the sixteen kinds, named by their type strings. It keeps the dictionary it
// was read from and writes it back with its current layer settings; in the graph it passes what
// lies below it through unchanged. The kinds give it its window, its reset and its quick apply.

#include "engine/layers/TavEditableAdjustment.h"
#include "engine/layers/TavProcessorMerger.h"

class TavAdjustment2 : public TavProcessorMerger, public TavEditableAdjustment {
public:
    // The sixteen type strings, in table order.
    static const QStringList& adjustmentTypes();
    // A new uninitialised adjustment layer of the kind; use the create functions of TavMerger
    // (createWithAdjustmentTypeImage for a new one).
    static Ptr newEmptyWithType(const QString& type);
    static std::shared_ptr<TavAdjustment2> createWithAdjustmentTypeImage(const QString& type, const ImagePtr& image);

    QString type() const override { return m_type; }
    bool hasEffects() const override { return true; }
    bool isAdjustmentType() const override { return true; }
    // The user-visible name of the kind (table "Adjustments").
    QString adjustmentName() const override;
    QVariantMap dictionaryValue() override;
    Ptr makeEmpty() const override { return newEmptyWithType(m_type); }

    // TavEditableAdjustment: no window, no colour or gradient and no helpers in the base; each
    // kind provides its reset and its quick apply.
    QString controllerName() const override { return {}; }
    void prepareModalEditing() override {}
    void cancelModalEditing() override {}
    void resetAdjustments() override;
    void cleanupAdjustment() override {}
    void applyQuickAdjustment() override;

protected:
    explicit TavAdjustment2(QString type) : m_type(std::move(type)) {}
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;

private:
    QString m_type;
    QVariantMap m_keptDictionary;
};
