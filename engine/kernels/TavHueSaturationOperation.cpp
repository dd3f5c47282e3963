/*
 * Adjusts hue, saturation and lightness on vectors of pixels, next to a shader that takes the same
 * parameters. The order in which init() declares the uniforms is the index layout prepareVectors()
 * reads by, so the two must change together. prepareVectors() condenses the parameters into a list
 * of steps and a colourize change, which mapped() then applies to the pixels without altering
 * them. Colourizing replaces the steps altogether; otherwise they run in list order, with
 * rangedHue() weighting those tied to a hue range.
 */
#include "engine/kernels/TavHueSaturationOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>
#include <utility>

namespace {
const bool registeredHueSaturationOperation =
    TavOperationRegistry::registerOperation<TavHueSaturationOperation>(QStringLiteral("TavHueSaturationOperation"));
}  // namespace

// The order is fixed by prepareVectors(): master at 0, hue ranges from 3, tones from 21, colourize
// from 30, three sliders each.
QStringList TavHueSaturationOperation::colorPropertyNames() const
{
    const QStringList sliders = {"Hue", "Saturation", "Lightness"};
    return QStringList{"hue", "saturation", "lightness"} +
           prefixedNames(hueRangePrefixes() + tonePrefixes() + QStringList{"colorize"}, sliders);
}

QStringList TavHueSaturationOperation::hueRangePropertyNames()
{
    return prefixedNames(hueRangePrefixes(),
                         {"HueOuterRangeMin", "HueOuterRangeMax", "HueInnerRangeMin", "HueInnerRangeMax"});
}

void TavHueSaturationOperation::init()
{
    // Sliders take places 0 to 32 and range bounds 33 to 56, which puts the switches at 57 to 59.
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames() + hueRangePropertyNames());
    // "relative" is declared for the adjustments' sake; hue and saturation have no use for it.
    for (const char* flag : {"preserveLuminosity", "relative", "colorize"})
        uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavHueSaturationOperation.glsl", std::move(uniforms));
}

bool TavHueSaturationOperation::prepareVectors()
{
    using colorterms::HslStep;
    // The uniforms: the master's three sliders, three for each hue range, tone and colourize
    // (reds … magentas, whites, neutrals, blacks, colorize), the four bounds of each hue range,
    // then the switches preserveLuminosity, relative, colorize.
    constexpr size_t kRanges = 6, kSliders = 3, kFirstRange = 3, kFirstBounds = kFirstRange + 10 * kSliders;
    // These work out to 21, 24, 27 and 30 for the slider groups and 57 for the first switch.
    constexpr size_t kWhites = kFirstRange + kRanges * kSliders, kNeutrals = kWhites + kSliders, kBlacks = kNeutrals + kSliders,
                     kColorize = kBlacks + kSliders, kSwitches = kFirstBounds + kRanges * 4;
    const auto sliders = [this](size_t first) {
        return colorterms::HslChange::ofValues(parameter(first), parameter(first + 1), parameter(first + 2));
    };
    // The list outlives a run, so steps from earlier parameters have to go first.
    m_steps.clear();
    for (size_t range = 0; range < kRanges; ++range) {
        const size_t bounds = kFirstBounds + range * 4;
        // Centres lie a sixth of a turn apart, from 0 for the first range to 5/6 for the last.
        HslStep::appendIfChanging(m_steps, {HslStep::Weight::HueRange, float(range) / 6.0f,
                                            {parameter(bounds), parameter(bounds + 1), parameter(bounds + 2), parameter(bounds + 3)},
                                            sliders(kFirstRange + range * kSliders)});
    }
    // The tones follow the hue ranges, and the master's change over the whole picture comes last.
    for (const auto& [weight, first] : {std::pair{HslStep::Weight::Blacks, kBlacks}, std::pair{HslStep::Weight::Whites, kWhites},
                                        std::pair{HslStep::Weight::Neutrals, kNeutrals}, std::pair{HslStep::Weight::Whole, size_t(0)}})
        HslStep::appendIfChanging(m_steps, {weight, 0.0f, {}, sliders(first)});
    m_preserveLuminosity = parameter(kSwitches) != 0.0f;
    // The offset of 2 passes over "relative", which is declared between the two switches and not
    // read here.
    m_colorize = parameter(kSwitches + 2) != 0.0f;
    m_colorizeChange = sliders(kColorize);
    return true;
}

namespace {
// 1 inside the inner bounds, 0 outside the outer ones, a cosine ramp between; bounds are signed
// hue distances in turns from the range's centre.
colorterms::Floats rangedHue(colorterms::Floats h, float centre, const std::array<float, 4>& bounds)
{
    using namespace colorterms;
    // Wrapping gives the short way round the circle: hue 0.95 against centre 0 becomes 2.45, wraps
    // to 0.45 and ends as −0.05.
    const Floats d = wrapTurns(1.0f + h - centre + 0.5f) - 0.5f;
    // Bounds come as outer min, outer max, inner min, inner max. Where an inner and outer bound
    // coincide the ramp has no width, and the division uses 1 instead of 0.
    const float rising = bounds[2] - bounds[0], falling = bounds[1] - bounds[3];
    // With an outer minimum of −0.2 and an inner one of −0.1, a distance of −0.15 is halfway up: t
    // is 0.5 and so is the weight.
    const Floats t = d < bounds[2] ? (d - bounds[0]) / (rising != 0.0f ? rising : 1.0f)
                                   : 1.0f - (d - bounds[3]) / (falling != 0.0f ? falling : 1.0f);
    static const UnitCurve cosineRamp([](float x) { return (1.0f - std::cos(3.14159265f * x)) / 2.0f; });
    const Floats weight = cosineRamp.at(t);
    const auto outside = (d < bounds[0]) | (d > bounds[1]);
    const auto inside = (d >= bounds[2]) & (d <= bounds[3]);
    // Outside is tested first, then the flat middle, so t matters only for hues on a ramp.
    return outside ? Floats{} : inside ? splat(1.0f) : weight;
}
}  // namespace

// Builds a colour of the chosen hue at the pixel's luminance, then applies the saturation and
// lightness changes to it.
colorterms::Colors TavHueSaturationOperation::colorized(const colorterms::Colors& pixel) const
{
    using namespace colorterms;
    // Offset by half a turn, so a change of 0 gives cyan, the middle of the hue circle.
    const Floats hue = splat(m_colorizeChange.hueTurns + 0.5f);
    const Colors base = hslToRgb({hue, splat(0.5f), splat(0.5f)});
    // The same amount is added to all three channels, which moves luminance by it while keeping
    // their differences.
    const Floats shift = luminance(pixel) - luminance(base);
    Colors hsl = rgbToHsl(clip({base.r + shift, base.g + shift, base.b + shift}));
    // Set again because clipping can end in black, white or grey, from which no hue can be read
    // back.
    hsl.r = hue;
    hsl.g = changedSaturation(hsl.g, m_colorizeChange.saturation);
    return changedLightness(hslToRgb(hsl), m_colorizeChange.lightness);
}

TavPixelWords::Words TavHueSaturationOperation::mapped(TavPixelWords::Words pixels) const
{
    const colorterms::Colors colours = colorterms::colorsOf(pixels);
    // Returns before the steps, so range, tone and master sliders have no effect while
    // colourizing.
    if (m_colorize) return colorterms::pixelsOf(colorized(colours), TavPixelWords::alpha(pixels));
    const auto rangeWeight = [](colorterms::Floats h, const colorterms::HslStep& step) { return rangedHue(h, step.centre, step.bounds); };
    const auto apply = [](const colorterms::Colors& x, colorterms::Floats weight, const colorterms::HslStep& step) {
        return colorterms::adjustHsl(x, weight, step.change);
    };
    return colorterms::pixelsOf(colorterms::adjustedBySteps(colours, m_steps, m_preserveLuminosity, rangeWeight, apply),
                                TavPixelWords::alpha(pixels));
}
