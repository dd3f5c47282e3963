#pragma once
// Lighting: every pixel keeps its alpha and its colour is multiplied, channel by channel, by a
// light sum of "ambient" × "ambientColor" and up to five lights, each "enabled%d" one of "type%d"
// 1 (point, fading with the distance relative to its radius point), 2 (spot, an ellipse of
// semi-axes |C − S1| and |C − S2| along "angle%d" with a hotspot of "hotspot%d") or any other
// (directional, towards its target point), of "intensity%d" and "color%d". Each light's strength
// is raised on slopes facing it and lowered on slopes facing away by a relief of the pixels'
// colour or ("embossSource" 2) their alpha, as deep as "emboss"². Points are in document pixels;
// nothing is clamped, so sums above 1 survive in a half-float output. "edgeMode" pads the source.

#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavStylizeOperation.h"

class TavLightingOperation : public TavStylizeOperation {
public:
    static constexpr int kLights = 5;
    // The lighting filter's rows before those of its lights; "active" chooses the light the
    // window shows. The ambient colour is its first colour slot.
    static constexpr TavFilterParameter kAmbient = filterparameter::percent("ambient", "Ambient", 0, 5, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kEmboss = [] {
        TavFilterParameter row = filterparameter::percent("emboss", "Emboss", -1, 1, 0, TavFilterValue::Float);
        row.biDirectional = true;
        return row;
    }();
    static constexpr TavFilterParameter kEmbossSource = filterparameter::choice("embossSource", "Emboss Source", 1, 2, 1, "embossSourcesContainer");
    static constexpr TavFilterParameter kActive = [] {
        TavFilterParameter row = filterparameter::choice("active", "Active Light", 1, kLights, 1, "numbersContainer");
        row.value = TavFilterValue::Unsent;
        return row;
    }();
    static constexpr TavFilterParameter kParameters[]{kAmbient, kEmboss, kEmbossSource, filterparameter::edgeMode(), kActive};
    static constexpr const char* kAmbientColor = "ambientColor";
    // The keys of light index 1 … 5 among the parameters and uniforms.
    static QString colorKeyForLightIndex(int index);
    static QString centerKeyForLightIndex(int index);
    static QString typeKeyForLightIndex(int index);
    static QString hotspotKeyForLightIndex(int index);
    static QString enabledKeyForLightIndex(int index);
    static QString intensityKeyForLightIndex(int index);
    static QString angleKeyForLightIndex(int index);
    static QString size1KeyForLightIndex(int index);
    static QString size2KeyForLightIndex(int index);
    // A uniform only: the spot's axes (2a, 2b), else the first size point.
    static QString sizeKeyForLightIndex(int index);

    int processingMode() const override { return kModeGPU; }

protected:
    friend class TavOperation2;
    TavLightingOperation() = default;
    void init() override;
    void setUniforms() override;
    // The relief reads a document pixel on either side, bilinearly.
    double reach() const override { return 2; }
};
