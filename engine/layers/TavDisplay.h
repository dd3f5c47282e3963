#pragma once
// The node at the end of a document's processing graph: its merge node takes the composite of
// the whole layer stack and writes it into the display buffer, the mipmap buffer the canvas
// draws from at the level of its zoom. It belongs to the root of the layer tree, which wires it
// and hands it geometry changes and undo capture; it is not one of the root's children, and it
// always covers the whole image.

#include "engine/layers/TavProcessorMerger.h"

class TavRootLayers;

class TavDisplay : public TavProcessorMerger {
public:
    static std::shared_ptr<TavDisplay> createWithImageRootLayers(const ImagePtr& image, const std::shared_ptr<TavRootLayers>& rootLayers);
    // A new uninitialised display; use createWithImageRootLayers.
    static Ptr newEmpty();
    ~TavDisplay() override;

    Ptr makeEmpty() const override { return newEmpty(); }
    bool hasEffects() const override { return false; }
    QString description() const override { return name() + QStringLiteral(" Display"); }

    std::shared_ptr<TavRootLayers> rootLayers() const { return m_rootLayers.lock(); }
    // The display buffer; null before a rect is set.
    const std::shared_ptr<TavMipmapBuffer>& mipmapBuffer() const { return m_displayBuffer; }
    // The zero rect / size without a buffer.
    TavRect rectInDocumentSpace() const;
    TavSize size() const;
    // A new display buffer for a new rect; the same rect keeps the buffer.
    void setRectInDocumentSpace(const TavRect& rect);

    // The composite of the root's stack, and no layer of its own.
    std::shared_ptr<TavNode3> mergeInputNode1() override;
    std::shared_ptr<TavNode3> mergeInputNode2() override { return nullptr; }
    void updateOperationsParameters() override;

    // Geometry: the buffer keeps its identity and takes the image's new rect.
    void resizeToInterpolation(TavSize size, int interpolation);
    void resizeToInterpolationResolution(TavSize size, int interpolation, int resolution) override;
    void transformInterpolation(const TavPerspectiveTransform& transform, int interpolation) override;
    void offsetBy(TavPoint offset) override;
    void cropToRect(const TavRect& rect) override;
    // Undo and redo of a whole-image operation toggle the display between its two sizes.
    void addFullUndo() override;
    void undoResizeTo(TavSize size);
    void cleanup() override;

private:
    TavDisplay() = default;
    void releaseBuffer();
    // Brings the display to the image's current size.
    void followImageSizeWithInterpolation(int interpolation);

    std::weak_ptr<TavRootLayers> m_rootLayers;
    std::shared_ptr<TavMipmapBuffer> m_displayBuffer;
};
