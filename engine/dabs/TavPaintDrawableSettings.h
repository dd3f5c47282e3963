#pragma once
// What the paint drawable and its eraser, dodge-burn and sponge kinds decide from the tool's
// settings before any dab is drawn: which draw, finalize and merge operations a stroke uses,
// whether it paints black or clears, and the fixed per-mode and per-tool values the dabs carry.
// The drawable holds one of these and pushes the answers into its operations.

#include "engine/gpu/TavOperation2.h"
#include "platform/TavGeometry.h"

#include <cstdint>
#include <memory>

enum class TavPaintDrawableKind { Paint, Eraser, DodgeBurn, Sponge };

struct TavPaintDrawableSettings {
    // Blend mode numbers with a meaning of their own here.
    static constexpr int64_t kBlendModeNormal = 1;
    static constexpr int64_t kBlendModeBehind = 32;
    static constexpr int64_t kBlendModeClear = 33;
    // Pattern offset randomness: 1 off, 2 by blend mode, 3 per stroke.
    static constexpr int64_t kPatternOffsetBlending = 2;
    static constexpr int64_t kPatternOffsetStroke = 3;
    // Clear-behind values of the merge operation.
    static constexpr int kClearBehindNone = 0;
    static constexpr int kClearBehindPaintBehind = 1;
    static constexpr int kClearBehindClear = 2;

    TavPaintDrawableKind kind = TavPaintDrawableKind::Paint;

    bool paintPatternEnabled = false;
    bool paintPatternEachStroke = false;
    bool paintColorsDynamics = false;
    bool paintFlowPerStrokeDynamics = true;
    bool blendEachStamp = false;
    bool paintDualBrush = false;
    bool paintDualBrushTexture = false;
    bool paintDualBrushEachStamp = false;
    float paintWet = 0;
    float emboss = 0;
    int64_t paintBlendMode = kBlendModeNormal;
    int64_t patternOffsetRandomness = 1;

    // Every dab adds the same colour with a flow constant over the stroke, and nothing per dab
    // needs the shader: the dabs are drawn with the GPU's fixed blending.
    bool useGLMonoOperation() const;
    // A pass over the whole stroke before the merge: it applies the colour of a GL mono stroke,
    // wet edges, the separate dual brush or a per-stroke pattern.
    bool hasFinalizeNode() const;

    // Clear painted where the layer lays it black (TavMerger::clearLaysBlack()). The layer is
    // asked for clear alone: its masking is looked up by key, at every batch of dabs.
    template <class Layer>
    bool paintBlack(const Layer& layer) const
    {
        return paintBlendMode == kBlendModeClear && layer.clearLaysBlack();
    }
    int clearBehind(bool paintBlack) const;
    bool eraseBlendMode() const;

    TavOperation2::Factory mergeNodeOperation() const;
    // Second-brush dabs draw one component; main dabs GL mono when they can, else the mono pass
    // reading the framebuffer where the device can.
    TavOperation2::Factory drawOperationClassWithSecondBrush(bool secondBrush, bool framebufferReads) const;

    // The pattern offset of a dab whose own offset is dabPatternOffset.
    TavPoint randomizedPatternOffsetForStroke(TavPoint dabPatternOffset) const;

    // The dab strength of the dodge and burn tools for their combined tool and tone range
    // (1-4 dodge, 5-8 burn shadows, midtones, highlights, all).
    static float flowFactorFromMode(int64_t adjustMode, bool protectColors);
    static float spongeInputAlpha(double flow);
};

// The draw operation of the current batch, and one kept per slot (main and second brush), so
// that alternating batches switch between two operations instead of creating new ones.
class TavDrawOperationSlots {
public:
    // The operation of that class for the slot: the current one when it is of that class, else
    // the slot's cached one when it is, else a new one with linear filtering, kept in the slot.
    std::shared_ptr<TavOperation2> updateDrawOperationWithSecondBrush(TavOperation2::Factory operationClass,
                                                                      bool secondBrush);

    const std::shared_ptr<TavOperation2>& drawOperation() const { return m_drawOperation; }
    const std::shared_ptr<TavOperation2>& cachedDrawOperationMain() const { return m_cachedDrawOperationMain; }
    const std::shared_ptr<TavOperation2>& cachedDrawOperationAux() const { return m_cachedDrawOperationAux; }

private:
    std::shared_ptr<TavOperation2> m_drawOperation;
    std::shared_ptr<TavOperation2> m_cachedDrawOperationMain;
    std::shared_ptr<TavOperation2> m_cachedDrawOperationAux;
};
