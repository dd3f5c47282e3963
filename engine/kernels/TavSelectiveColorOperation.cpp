/*
 * Shifts the inks of pixels by hue range, by tone and for the whole picture. init lays down the
 * uniform order, sliders first and two switches last, and prepareVectors relies on that order when
 * it turns parameter indices into steps. mapped runs the steps over a batch of pixels and reads
 * only what prepareVectors stored, so a changed slider shows once the steps are rebuilt.
 */
#include "engine/kernels/TavSelectiveColorOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

#include <utility>

namespace {
const bool registeredSelectiveColorOperation =
    TavOperationRegistry::registerOperation<TavSelectiveColorOperation>(QStringLiteral("TavSelectiveColorOperation"));
}  // namespace

QStringList TavSelectiveColorOperation::colorPropertyNames() const
{
    return prefixedNames(QStringList{"master"} + hueRangePrefixes() + tonePrefixes(),
                         {"RedCyan", "GreenMagenta", "BlueYellow", "WhiteBlack"});
}

void TavSelectiveColorOperation::init()
{
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames());
    for (const char* flag : {"preserveLuminosity", "relative"}) uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavSelectiveColorOperation.glsl", std::move(uniforms));
}

bool TavSelectiveColorOperation::prepareVectors()
{
    // The uniforms: four inks for the master, each of reds … magentas, whites, neutrals and
    // blacks, then the switches preserveLuminosity and relative.
    constexpr size_t kInks = 4, kRanges = 6, kFirstRange = kInks, kWhites = kFirstRange + kRanges * kInks, kNeutrals = kWhites + kInks,
                     kBlacks = kNeutrals + kInks, kSwitches = kBlacks + kInks;
    // Takes four consecutive parameters in slider order: range 2 starts at 4 + 2 * 4 = 12 and uses
    // 12 to 15. The tones start at 28, 32 and 36, the switches are 40 and 41.
    const auto inks = [this](size_t first) { return Inks{{parameter(first), parameter(first + 1), parameter(first + 2), parameter(first + 3)}}; };
    m_steps.clear();
    for (size_t range = 0; range < kRanges; ++range)
        Step::appendIfChanging(m_steps, {Step::Weight::HueRange, float(range) / 6.0f, {}, inks(kFirstRange + range * kInks)});
    // The steps are listed as blacks, whites, neutrals and last the master at index 0. This
    // differs from the uniform order, so each weight is paired with its own first index.
    for (const auto& [weight, first] : {std::pair{Step::Weight::Blacks, kBlacks}, std::pair{Step::Weight::Whites, kWhites},
                                        std::pair{Step::Weight::Neutrals, kNeutrals}, std::pair{Step::Weight::Whole, size_t(0)}})
        Step::appendIfChanging(m_steps, {weight, 0.0f, {}, inks(first)});
    m_preserveLuminosity = parameter(kSwitches) != 0.0f;
    m_relative = parameter(kSwitches + 1) != 0.0f;
    return true;
}

TavPixelWords::Words TavSelectiveColorOperation::mapped(TavPixelWords::Words pixels) const
{
    using namespace colorterms;
    const Colors original = colorsOf(pixels);
    const Floats saturation = maxOf(original) - minOf(original);
    const auto bellWeight = [&saturation](Floats h, const Step& step) { return selectiveBell(h, step.centre, saturation); };
    // The inks taken away (or added) from each channel, black from all three, mixed in by the
    // weight: relative to the ink there is in the original when asked.
    const auto apply = [this, &original](const Colors& x, Floats weight, const Step& step) {
        const auto& [cyan, magenta, yellow, black] = step.change.amounts;
        // Positive black is taken off and clamped before the ink, negative black is added after
        // it. With v 0.1, black 0.3 and ink -0.2 the early clamp gives 0 and the result is 0.2;
        // one clamp at the end would give 0.
        const auto inked = [&](Floats v, Floats originalValue, float ink) {
            Floats y = v;
            if (black > 0.0f) y = clamp01(y - black);
            y -= ink;
            if (black < 0.0f) y -= black;
            y = clamp01(y);
            // The relative weight follows the original channel, not the value left by earlier
            // steps: an original of 0.8 keeps a fifth of the weight.
            const Floats m = m_relative ? weight * (1.0f - originalValue) : weight;
            return mixed(v, y, m);
        };
        return Colors{inked(x.r, original.r, cyan), inked(x.g, original.g, magenta), inked(x.b, original.b, yellow)};
    };
    return pixelsOf(adjustedBySteps(original, m_steps, m_preserveLuminosity, bellWeight, apply), TavPixelWords::alpha(pixels));
}
