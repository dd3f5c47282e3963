#pragma once
// The pixel work of the modify commands (expand, contract, smooth, border, feather): one or two
// GPU passes straight over the mask's level-1 tiles, into output buffers of the mask's geometry,
// whose last result is copied back into the mask's tiles. No RAM copy of the mask is made, and
// the working storage and the stored selection are left alone.
//
// Main thread; the passes have finished when a command returns. The buffers and operations exist
// only within one command.

#include <memory>

class TavMipmapBuffer;
class TavOperation2;
class TavSelectable;
class TavTiledBuffer;

class TavSelectionModifyProcessor {
public:
    static std::unique_ptr<TavSelectionModifyProcessor> createWithSelection(const std::shared_ptr<TavSelectable>& selection);

    // Keep smoothness on: an octagonal grey-level dilation or erosion that keeps soft edges. Off:
    // a distance threshold with a one-pixel antialiased edge.
    void expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    // The shrink then the grow (an opening): parts thinner than about twice the radius go.
    void smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    // A band of the radius's width centred on the selection's edge.
    void borderWithRadius(int radius);
    // A gaussian blur of the mask.
    void blurWithRadius(int radius);

    // Runs the passes set in operation (and operation2) over the mask: prepareToModify, then
    // finalizeModify.
    void process();
    // The mask's tiles as input; output buffers of the mask's geometry, one per pass.
    void prepareToModify();
    // The passes, the last result copied into the mask's tiles, and every field cleared.
    void finalizeModify();

    std::shared_ptr<TavSelectable> selection() const { return m_selection.lock(); }
    void setSelection(const std::shared_ptr<TavSelectable>& selection) { m_selection = selection; }

private:
    explicit TavSelectionModifyProcessor(const std::shared_ptr<TavSelectable>& selection) : m_selection(selection) {}
    void processOperations(std::shared_ptr<TavOperation2> first, std::shared_ptr<TavOperation2> second = nullptr);
    // An empty buffer with the geometry, format and tile colour of the mask's, level 1 prepared.
    std::shared_ptr<TavMipmapBuffer> createOutputBufferNamed(const TavMipmapBuffer& mask, const char* name) const;
    void clearFields();

    std::shared_ptr<TavTiledBuffer> m_inputBuffer;
    std::shared_ptr<TavMipmapBuffer> m_outputMipmapBuffer;
    std::shared_ptr<TavMipmapBuffer> m_outputMipmapBuffer2;
    std::shared_ptr<TavOperation2> m_operation;
    std::shared_ptr<TavOperation2> m_operation2;
    std::weak_ptr<TavSelectable> m_selection;
};
