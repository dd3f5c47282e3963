#pragma once
// Blend mode numbers, as documents, presets and tool options store them.

enum TavBlendMode : int {
    kBlendModePigment = 0,
    kBlendModeNormal = 1,
    kBlendModeDissolve = 2,
    kBlendModeDarken = 3,
    kBlendModeMultiply = 4,
    kBlendModeColorBurn = 5,
    kBlendModeLinearBurn = 6,
    kBlendModeDarkerColor = 7,
    kBlendModeLighten = 8,
    kBlendModeScreen = 9,
    kBlendModeColorDodge = 10,
    kBlendModeLinearDodge = 11,
    kBlendModeLighterColor = 12,
    kBlendModeOverlay = 13,
    kBlendModeSoftLight = 14,
    kBlendModeHardLight = 15,
    kBlendModeVividLight = 16,
    kBlendModeLinearLight = 17,
    kBlendModePinLight = 18,
    kBlendModeHardMix = 19,
    kBlendModeDifference = 20,
    kBlendModeExclusion = 21,
    kBlendModeSubtract = 22,
    kBlendModeDivide = 23,
    kBlendModeHue = 24,
    kBlendModeSaturation = 25,
    kBlendModeColor = 26,
    kBlendModeLuminosity = 27,
    // Modes realised by the Normal classes: groups passing through, two unused numbers, automatic
    // brush blending turned off, and painting behind or clearing (the painting template's
    // clearBehind 1 and 2).
    kBlendModePassThrough = 28,
    kBlendModeDisabled = 31,
    kBlendModeBehind = 32,
    kBlendModeClear = 33,
    kBlendModeCount = 34,
};
