#pragma once
// The drawable of the clone stamp: dabs accumulate coverage in the drawable, the finalize pass
// masks the clone source (which the clone tool keeps in the auxiliary drawable) by that coverage,
// and the merge blends the result into the layer with the clone's blend mode, Behind and Clear
// included. A commit clears the coverage; the clone source stays for the next stroke. Registered
// by name as "TavCloneDrawable".

#include "engine/drawables/TavStrokeDrawable.h"

class TavCloneDrawable : public TavStrokeDrawable {
public:
    static std::shared_ptr<TavDrawable3> newCloneDrawable();
    Ptr makeEmpty() const override { return newCloneDrawable(); }
    // The freehand tool pushes the clone group of its settings.
    Kind strokeDrawingKind() const override { return Kind::Clone; }

    int64_t cloneBlendMode() const { return m_cloneBlendMode; }
    void setCloneBlendMode(int64_t mode) override { m_cloneBlendMode = mode; }
    // 1 current layer, 2 all layers, 3 reference layers, 4 current layer and below.
    int64_t cloneSample() const { return m_cloneSample; }
    void setCloneSample(int sample) override { m_cloneSample = sample; }

    bool cleanAfterBlit() const override { return true; }
    bool cleanAuxAfterBlit() const override { return false; }
    bool selectionCutsCurrentContent() const override { return false; }
    OperationFactory mergeNodeOperation() override;
    bool hasFinalizeNode() const override { return true; }
    OperationFactory finalizeNodeOperation() override;
    int useDoubleInputFinalizeNode() const override { return 2; }
    bool allowSortedDrawing() const override { return true; }
    int clearBehind() const override;
    bool eraseBlendMode() const override { return m_cloneBlendMode == kBlendModeClear; }
    void updateDrawOperationWithSecondBrush(bool secondBrush) override;

protected:
    TavCloneDrawable() = default;

private:
    static constexpr int64_t kBlendModeBehind = 32;
    static constexpr int64_t kBlendModeClear = 33;
    int64_t m_cloneBlendMode = 1;
    int64_t m_cloneSample = 1;
};
