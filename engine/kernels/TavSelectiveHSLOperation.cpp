/*
 * Changes hue, saturation and lightness of pixels by hue range and by tone. init declares three
 * sliders for each range and tone and then two switches, and prepareVectors finds them again by
 * index, so the two must change together. The resulting steps stay in m_steps, from where mapped
 * applies them to a batch of pixels at a time and puts the original alpha back.
 */
#include "engine/kernels/TavSelectiveHSLOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>
#include <utility>

namespace {
const bool registeredSelectiveHSLOperation =
    TavOperationRegistry::registerOperation<TavSelectiveHSLOperation>(QStringLiteral("TavSelectiveHSLOperation"));
}  // namespace

QStringList TavSelectiveHSLOperation::colorPropertyNames() const
{
    return prefixedNames(hueRangePrefixes() + tonePrefixes(), {"Hue", "Saturation", "Lightness"});
}

void TavSelectiveHSLOperation::init()
{
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames());
    // "relative" is declared for the adjustments' sake and changes nothing here.
    for (const char* flag : {"preserveLuminosity", "relative"}) uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavSelectiveHSLOperation.glsl", std::move(uniforms));
}

bool TavSelectiveHSLOperation::prepareVectors()
{
    using colorterms::HslStep;
    // The uniforms: three sliders for each of reds … magentas, whites, neutrals and blacks, then
    // the switches preserveLuminosity and relative.
    constexpr size_t kRanges = 6, kSliders = 3, kWhites = kRanges * kSliders, kNeutrals = kWhites + kSliders, kBlacks = kNeutrals + kSliders,
                     kSwitches = kBlacks + kSliders;
    // The three values sit side by side in the order of the names in colorPropertyNames: range 1
    // reads 3, 4 and 5. Whites start at 18, neutrals at 21, blacks at 24, and the first switch is
    // 27.
    const auto sliders = [this](size_t first) {
        return colorterms::HslChange::ofValues(parameter(first), parameter(first + 1), parameter(first + 2));
    };
    // The list is built afresh, since steps kept from earlier parameters would be applied again.
    m_steps.clear();
    for (size_t range = 0; range < kRanges; ++range)
        HslStep::appendIfChanging(m_steps, {HslStep::Weight::HueRange, float(range) / 6.0f, {}, sliders(range * kSliders)});
    for (const auto& [weight, first] : {std::pair{HslStep::Weight::Blacks, kBlacks}, std::pair{HslStep::Weight::Whites, kWhites},
                                        std::pair{HslStep::Weight::Neutrals, kNeutrals}})
        HslStep::appendIfChanging(m_steps, {weight, 0.0f, {}, sliders(first)});
    m_preserveLuminosity = parameter(kSwitches) != 0.0f;
    return true;
}

TavPixelWords::Words TavSelectiveHSLOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    const Colors colours = colorsOf(pixels);
    // The spread between largest and smallest channel, 0 for a grey and 0.5 for (0.9, 0.5, 0.4).
    // It is taken once from the unchanged colours, so earlier steps do not alter the scale of
    // later bells.
    const Floats saturation = maxOf(colours) - minOf(colours);
    const auto bellWeight = [&saturation](Floats h, const HslStep& step) { return selectiveBell(h, step.centre, saturation); };
    const auto apply = [](const Colors& x, Floats weight, const HslStep& step) { return adjustHsl(x, weight, step.change); };
    return pixelsOf(adjustedBySteps(colours, m_steps, m_preserveLuminosity, bellWeight, apply), TavPixelWords::alpha(pixels));
}
