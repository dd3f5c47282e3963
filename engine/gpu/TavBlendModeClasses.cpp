/*
 * Maps a blend mode number to the factory of its operation class, through one table for painting
 * and one for layers, both expanded at compile time from the same template. Static initialisation
 * also registers the table entries of the modes below 28 under their class names, Dissolve
 * excepted, so name and number lead to the same factory. The two public functions only pick the
 * table.
 */
#include "engine/gpu/TavBlendModeClasses.h"

#include "engine/gpu/TavBlendDissolveOperation.h"
#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavFullBlendDissolveOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

using Factory = TavOperation2::Factory;
using Table = std::array<Factory, kBlendModeCount>;

// Dissolve has a class of its own; the modes from 28 on use the Normal class.
template <template <int> class ModeClass, class DissolveClass, int Mode>
constexpr Factory factoryForMode()
{
    // The discarded branches are not instantiated, which matters because TavBlendFormulaOperation
    // rejects mode 2 and modes from 28 on with a static_assert. Mode 30, which has no enumerator,
    // still gets a Normal entry here.
    if constexpr (Mode == kBlendModeDissolve) return &TavOperation2::createAsBase<DissolveClass>;
    else if constexpr (Mode >= kBlendModePassThrough) return &TavOperation2::createAsBase<ModeClass<kBlendModeNormal>>;
    else return &TavOperation2::createAsBase<ModeClass<Mode>>;
}

template <template <int> class ModeClass, class DissolveClass, size_t... Modes>
constexpr Table classTable(std::index_sequence<Modes...>)
{
    // The pack expands in ascending order, so the entry at index i belongs to mode i.
    return {factoryForMode<ModeClass, DissolveClass, int(Modes)>()...};
}

constexpr Table kPaintingClasses =
    classTable<TavBlendModeOperation, TavBlendDissolveOperation>(std::make_index_sequence<kBlendModeCount>());
constexpr Table kLayerClasses =
    classTable<TavFullBlendModeOperation, TavFullBlendDissolveOperation>(std::make_index_sequence<kBlendModeCount>());

// The mode classes by name, "TavBlend<mode>Operation" and "TavFullBlend<mode>Operation"; the
// Dissolve classes register themselves.
bool registerModeClasses()
{
    // The position is the mode number: "Dissolve" is skipped below but must stay, or every later
    // name would pair with the wrong factory. The assertion checks the count, not the order.
    static constexpr const char* kModeNames[] = {
        "Pigment",     "Normal",      "Dissolve",   "Darken",      "Multiply",  "ColorBurn",  "LinearBurn",
        "DarkerColor", "Lighten",     "Screen",     "ColorDodge",  "LinearDodge", "LighterColor", "Overlay",
        "SoftLight",   "HardLight",   "VividLight", "LinearLight", "PinLight",  "HardMix",    "Difference",
        "Exclusion",   "Subtract",    "Divide",     "Hue",         "Saturation", "Color",     "Luminosity"};
    static_assert(std::size(kModeNames) == kBlendModePassThrough);
    bool registered = true;
    for (size_t mode = 0; mode < std::size(kModeNames); ++mode) {
        if (mode == kBlendModeDissolve) continue;
        const QString name = QLatin1String(kModeNames[mode]);
        // &= does not short-circuit, so one failed registration does not keep the remaining names
        // from being registered.
        registered &= TavOperationRegistry::registerOperationWithNameFactory(
            QStringLiteral("TavBlend%1Operation").arg(name), kPaintingClasses[mode]);
        registered &= TavOperationRegistry::registerOperationWithNameFactory(
            QStringLiteral("TavFullBlend%1Operation").arg(name), kLayerClasses[mode]);
    }
    return registered;
}

const bool tavBlendModeClassesRegistered = registerModeClasses();

Factory classForMode(const Table& table, uint64_t mode)
{
    // Compared at 64 bits before narrowing: -1 arrives as 2^64 - 1 and gets Normal, while 33 still
    // reads the last entry.
    return mode < table.size() ? table[size_t(mode)] : table[kBlendModeNormal];
}

}  // namespace

TavOperation2::Factory TavBlendOperationClassForMode(uint64_t mode)
{
    return classForMode(kPaintingClasses, mode);
}

TavOperation2::Factory TavFullBlendOperationClassForMode(uint64_t mode)
{
    return classForMode(kLayerClasses, mode);
}
