#include "engine/kernels/TavHueSaturationOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <cmath>
#include <utility>

namespace {
const bool registeredHueSaturationOperation =
    TavOperationRegistry::registerOperation<TavHueSaturationOperation>(QStringLiteral("TavHueSaturationOperation"));
}  // namespace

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
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames() + hueRangePropertyNames());
    // "relative" is declared for the adjustments' sake; hue and saturation have no use for it.
    for (const char* flag : {"preserveLuminosity", "relative", "colorize"})
        uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavHueSaturationOperation.glsl", std::move(uniforms));
}

bool TavHueSaturationOperation::prepareVectors()
{
    // The uniforms: the master's three sliders, three for each hue range, tone and colourize
    // (reds … magentas, whites, neutrals, blacks, colorize), the four bounds of each hue range,
    // then the switches preserveLuminosity, relative, colorize.
    constexpr size_t kRanges = 6, kSliders = 3, kFirstRange = 3, kFirstBounds = kFirstRange + 10 * kSliders;
    constexpr size_t kWhites = kFirstRange + kRanges * kSliders, kNeutrals = kWhites + kSliders, kBlacks = kNeutrals + kSliders,
                     kColorize = kBlacks + kSliders, kSwitches = kFirstBounds + kRanges * 4;
    const auto sliders = [this](size_t first) {
        return colorterms::HslChange::ofValues(parameter(first), parameter(first + 1), parameter(first + 2));
    };
    const auto changes = [](const colorterms::HslChange& change) {
        return change.hueTurns != 0.0f || change.saturation != 0.0f || change.lightness != 0.0f;
    };
    m_steps.clear();
    for (size_t range = 0; range < kRanges; ++range) {
        const Step step{Step::Weight::HueRange, float(range) / 6.0f,
                        {parameter(kFirstBounds + range * 4), parameter(kFirstBounds + range * 4 + 1),
                         parameter(kFirstBounds + range * 4 + 2), parameter(kFirstBounds + range * 4 + 3)},
                        sliders(kFirstRange + range * kSliders)};
        if (changes(step.change)) m_steps.push_back(step);
    }
    for (const auto& [weight, first] : {std::pair{Step::Weight::Blacks, kBlacks}, std::pair{Step::Weight::Whites, kWhites},
                                        std::pair{Step::Weight::Neutrals, kNeutrals}, std::pair{Step::Weight::Whole, size_t(0)}}) {
        const Step step{weight, 0.0f, {}, sliders(first)};
        if (changes(step.change)) m_steps.push_back(step);
    }
    m_preserveLuminosity = parameter(kSwitches) != 0.0f;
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
    const Floats d = wrapTurns(1.0f + h - centre + 0.5f) - 0.5f;
    const float rising = bounds[2] - bounds[0], falling = bounds[1] - bounds[3];
    const Floats t = d < bounds[2] ? (d - bounds[0]) / (rising != 0.0f ? rising : 1.0f)
                                   : 1.0f - (d - bounds[3]) / (falling != 0.0f ? falling : 1.0f);
    const Floats ramp = clamp01(t);
    Floats weight;
    for (int lane = 0; lane < kLanes; ++lane) weight[lane] = (1.0f - std::cos(3.14159265f * ramp[lane])) / 2.0f;
    const auto outside = (d < bounds[0]) | (d > bounds[1]);
    const auto inside = (d >= bounds[2]) & (d <= bounds[3]);
    return outside ? Floats{} : inside ? splat(1.0f) : weight;
}
}  // namespace

colorterms::Colors TavHueSaturationOperation::adjusted(const colorterms::Colors& pixel) const
{
    using namespace colorterms;
    if (m_steps.empty()) return pixel;
    const Floats h = hueTurns(pixel);
    const Colors tones = toneWeights(pixel);
    Colors x = pixel;
    for (const Step& step : m_steps) {
        switch (step.weight) {
        case Step::Weight::HueRange: x = adjustHsl(x, rangedHue(h, step.centre, step.bounds), step.change); break;
        case Step::Weight::Blacks: x = adjustHsl(x, tones.r, step.change); break;
        case Step::Weight::Whites: x = adjustHsl(x, tones.g, step.change); break;
        case Step::Weight::Neutrals: x = adjustHsl(x, tones.b, step.change); break;
        case Step::Weight::Whole: x = adjustHsl(x, splat(1.0f), step.change); break;
        }
    }
    return m_preserveLuminosity ? preservedLuminosity(pixel, x) : x;
}

colorterms::Colors TavHueSaturationOperation::colorized(const colorterms::Colors& pixel) const
{
    using namespace colorterms;
    const Floats hue = splat(m_colorizeChange.hueTurns + 0.5f);
    const Colors base = hslToRgb({hue, splat(0.5f), splat(0.5f)});
    const Floats shift = luminance(pixel) - luminance(base);
    Colors hsl = rgbToHsl(clip({base.r + shift, base.g + shift, base.b + shift}));
    hsl.r = hue;
    hsl.g = changedSaturation(hsl.g, m_colorizeChange.saturation);
    return changedLightness(hslToRgb(hsl), m_colorizeChange.lightness);
}

TavPixelWords::Words TavHueSaturationOperation::mapped(TavPixelWords::Words pixels) const
{
    const colorterms::Colors colours = colorterms::colorsOf(pixels);
    return colorterms::pixelsOf(m_colorize ? colorized(colours) : adjusted(colours), TavPixelWords::alpha(pixels));
}
