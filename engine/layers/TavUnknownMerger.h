#pragma once
// A layer dictionary of a kind this build does not know, kept as it was read: it is written back
// unchanged (its pixel file, named by its identifier, is copied by the document writer) and takes
// no part in the processing graph.

#include "engine/layers/TavMerger.h"

class TavUnknownMerger : public TavMerger {
public:
    static std::shared_ptr<TavUnknownMerger> createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image);

    bool hasEffects() const override { return false; }
    bool hasMergeNode() const override { return false; }
    bool isPlaceholder() const override { return true; }
    QString type() const override;
    QVariantMap dictionaryValue() override { return m_dictionary; }
    Ptr makeEmpty() const override;

protected:
    TavUnknownMerger() = default;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;

private:
    QVariantMap m_dictionary;
};
