#pragma once
// The liquify preview: the layer resampled through the active liquify tool's vector field by the
// elastify operation. The preview hands the operation the tool's options, the field and a source
// copy of the layer: for the live preview on the GPU a copy scaled down to the texture limit, for
// the commit a full-resolution main-memory copy, each made once on first use. The commit renders
// the liquified layer at full quality into a new content buffer. With a selection, only the
// selected part is liquified.

#include "engine/layers/TavTransformable2.h"
#include "platform/TavHook.h"

#include <optional>

class TavStorage2;

class TavElastifyTrans : public TavTransformable2 {
public:
    // What the active liquify tool hands its previews; the tools floor installs the lookup.
    struct ToolSettings {
        bool showOriginal = false;
        int interpolation = 2;
        double multiplier = 1;
        bool clampedEdges = false;
        double storingMultiplier = 0;
        double pixelsPerVector = 0;
        // The image's liquify bounds and the size of its vector grid.
        TavRect elastifyBounds = TavRect::zero();
        TavSize vectorsSize;
        std::shared_ptr<TavStorage2> vectors;
    };
    static void setActiveToolSettingsLookup(std::optional<ToolSettings> (*lookup)()) { s_activeToolSettings.install(lookup); }

    static Ptr newEmpty();
    Ptr makeEmpty() const override { return newEmpty(); }
    ~TavElastifyTrans() override;
    void cleanup() override;

    QString transformOperationClass() const override { return QStringLiteral("TavElastifyOperation"); }
    bool clipToSelection() const override { return true; }
    void updateOperationsParameters() override;
    // One full-layer undo copy, then the layer rendered at full quality into a new content buffer
    // of its rect.
    void applyTransforming() override;

    // The layer's rect scaled by one factor to fit the GPU's texture limit.
    TavSize sourceSize() const;
    // Made on first use; null without a layer.
    const std::shared_ptr<TavStorage2>& sourceStorage();
    const std::shared_ptr<TavStorage2>& ramSourceStorage();

protected:
    TavElastifyTrans() = default;

private:
    std::shared_ptr<TavStorage2> m_sourceStorage;
    std::shared_ptr<TavStorage2> m_ramSourceStorage;

    static constinit inline TavHook<std::optional<ToolSettings>> s_activeToolSettings;
};
