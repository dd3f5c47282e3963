#pragma once
// The settings a freehand tool pushes into the drawable it paints into before every path: one
// group every drawable takes, one every stroke drawable takes, and the groups of the wet paint,
// paint and clone drawables, which say what kind they are. A drawable keeps the values it uses
// and ignores the others (the defaults do nothing), so a setter the tool calls on a kind that has
// no use for it is harmless.

#include "platform/TavGeometry.h"

#include <cstdint>
#include <memory>

class TavBrushPresetItem;
class TavStorage2;

class TavStrokeDrawingParameters {
public:
    enum class Kind { Stroke, WetPaint, Paint, Clone };

    virtual ~TavStrokeDrawingParameters() = default;
    virtual Kind strokeDrawingKind() const { return Kind::Stroke; }

    // Every drawable.
    virtual void setSymmetryAllowed(bool) {}
    virtual void setPaintOpacity(float) {}
    // Every stroke drawable.
    virtual void setPaintHardEdges(bool) {}
    virtual void setMixRate(int) {}
    // Wet paint.
    virtual void setPaintLoadAmount(float) {}
    virtual void setPaintDuration(float) {}
    virtual void setWetness(float) {}
    virtual void setPaintAmount(float) {}
    virtual void setPaintAutoload(bool) {}
    virtual void setBrushAutoclean(bool) {}
    virtual void setBlendTransparencyMode(int) {}
    virtual void setFlatHotspot(float) {}
    // −1: the brush's largest blur radius.
    virtual void setWetBlurRadius(float) {}
    virtual void setPigmentBlending(bool) {}
    // Wet paint and paint.
    virtual void setPaintBlendMode(int64_t) {}
    virtual void setBlendEachStamp(bool) {}
    virtual float patternEmboss() const { return 0; }
    virtual void setPatternEmboss(float) {}
    virtual void setPaintWet(float) {}
    virtual void setEmboss(float) {}
    virtual void setNoise(bool) {}
    virtual void setGlazing(float) {}
    virtual void setAuxStampBlending(int) {}
    virtual void setAuxStampFlow(float) {}
    virtual void setAuxJitterCount(int) {}
    virtual void setPaintDualBrush(bool) {}
    virtual void setPaintDualBrushEachStamp(bool) {}
    virtual void setPaintDualBrushTexture(bool) {}
    virtual void setPaintPatternEnabled(bool) {}
    virtual void setPaintPatternEachStroke(bool) {}
    virtual void setPatternBlending(int) {}
    virtual void setPatternScale(float) {}
    virtual void setPatternAngle(float) {}
    virtual void setPatternFiltering(int) {}
    virtual void setPatternOpacity(float) {}
    virtual void setPatternBrightness(float) {}
    virtual void setPatternContrast(float) {}
    virtual void setPatternInvert(bool) {}
    virtual void setPatternOffsetRandomness(int) {}
    virtual void setPatternStorage(const std::shared_ptr<TavStorage2>&) {}
    virtual void setPatternOverrideStampBriCon(bool) {}
    // Paint.
    virtual void setAuxEmboss(float) {}
    virtual void setPaintColorsDynamics(bool) {}
    virtual void setPaintFlowPerStrokeDynamics(bool) {}
    // Clone.
    virtual void setCloneBlendMode(int64_t) {}
    virtual void setCloneSample(int) {}
    // The wet paint tools' own requests: smear only, paint loaded from the canvas (per side, null
    // for none), a full load at the next stroke, a fresh pick-up at the next dab, and the side of
    // the square a dab of the brush picks up.
    virtual void setSmudgeOnly(bool) {}
    virtual void setSourceStorage(const std::shared_ptr<TavStorage2>&) {}
    virtual void setSourceSymmStorage(const std::shared_ptr<TavStorage2>&) {}
    virtual void loadPaint() {}
    virtual void resetLayerBelowStampStorage() {}
    virtual TavSize neededWetContentSizeForBrush(TavBrushPresetItem&) const { return {}; }
    // Dodge and burn (1-4 dodge, 5-8 burn), sponge, blur and sharpen.
    virtual void setAdjustMode(int64_t) {}
    virtual void setProtectColors(bool) {}
    virtual void setSpongeMode(int64_t) {}
    virtual void setBlurOrSharpen(int) {}
};
