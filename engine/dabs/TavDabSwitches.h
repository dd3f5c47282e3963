#pragma once
// The branches of the dab shaders that a pass can decide once for a whole dab. Each switch is
// either left to the shader, which then tests its uniforms at every pixel, or fixed on or off:
// the program is then compiled with the switch as a constant and keeps only the branch taken.
// On a software rasteriser every pixel otherwise pays for both sides of each branch.

#include <QString>

#include <cstdint>

enum class TavDabSwitch : uint8_t {
    ImageTip,
    Gradation,
    HardEdges,
    Noise,
    Tilt,
    Rotate,
    Round,
    SoftEdge,
    Emboss,
    Aux,
    Pattern,
    PatternEmboss,
    PatternFirst,
    BrightnessContrast,
    ApplyColor,
    BlendEachStamp,
    // The wet pick-up's colour averaging through pigments, and its one-colour (flat) content.
    PigmentBlending,
    FlatBlending,
    // A coverage pass into a one-component target, which accumulates in red alone.
    OneComponent,
    Count
};

class TavDabSwitches {
public:
    // Inline: a CPU dab fixes and asks a dozen switches.
    void fix(TavDabSwitch which, bool on)
    {
        const uint32_t bit = 1u << unsigned(which);
        m_fixed |= bit;
        if (on) m_on |= bit;
        else m_on &= ~bit;
    }
    // The per-dab blend mode as a constant of the program.
    void fixBlendMode(int mode) { m_blendMode = mode; }

    // Whether the switch is fixed, and fixed to the given side.
    bool isFixed(TavDabSwitch which, bool on) const
    {
        const uint32_t bit = 1u << unsigned(which);
        return (m_fixed & bit) && bool(m_on & bit) == on;
    }

    // Equal for switch sets that compile to the same program.
    uint64_t key() const;
    // The "#define" lines the shaders read, one per fixed switch.
    QString defines() const;

private:
    uint32_t m_fixed = 0;
    uint32_t m_on = 0;
    int m_blendMode = -1;
};
