#pragma once
// The text layer (type "text"), as far as documents need it before text editing exists: it
// keeps the dictionary it was read from, writes it back with its current layer settings, takes
// no part in the processing graph, and holds its transform as a matrix.

#include "engine/layers/TavContentMerger.h"

class TavTextLayer : public TavContentMerger {
public:
    // A new uninitialised text layer; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("text"); }
    bool hasEffects() const override { return true; }
    bool rasterizable() const override { return true; }
    int transformMethod() const override { return 3; }
    // Text is transformed through its affine matrix, which has no perspective.
    bool perspectiveTransformAllowed() const override { return false; }
    bool isTextType() const override { return true; }
    bool isPlaceholder() const override { return true; }
    QVariantMap dictionaryValue() override;
    // No pixels of its own until text is drawn.
    std::shared_ptr<TavNode3> contentNode() const override { return nullptr; }
    Ptr makeEmpty() const override { return newEmpty(); }
    // Back to the plain translation that keeps the text's origin in place, undoable.
    void resetTransform() override;
    // The matrix, with the previous one as its undo.
    void setTransformWithUndo(const QTransform& transform);

protected:
    TavTextLayer() = default;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;

private:
    QVariantMap m_keptDictionary;
};
