/*
 * Declares four kinds that differ only in their identity: fixed name, operation class and menu
 * place. Each asks for single-storage processing, so applying one skips the node graph and runs
 * its operation once over a main-memory region: the whole content, or the selection's bounds
 * within it.
 */
#pragma once
// The automatic adjustments: they read the whole layer's histogram and apply at once, without a
// window, as quick adjustments only. Their names are fixed texts.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavAutoContrastAdjustment : public TavAdjustmentKind<TavAutoContrastAdjustment> {
public:
    // The null type keeps registerAdjustmentKind from registering a document reader, and the null
    // controller name becomes an empty string. The last menu value, true, puts a separator before
    // this item; the other three leave it false and follow in the same group.
    static constexpr TavAdjustmentIdentity kIdentity{"TavAutoContrastAdjustment", nullptr, "Auto Contrast", true, nullptr, nullptr,
                                                     "TavAutoContrastOperation",
                                                     {180, "AutoContrast", "Auto Contrast", true}};
    // Run tile by tile, the operation would measure each tile on its own, and neighbouring tiles
    // could come out adjusted differently.
    bool singleStorageProcessing() const override { return true; }
};

class TavAutoLevelsAdjustment : public TavAdjustmentKind<TavAutoLevelsAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavAutoLevelsAdjustment", nullptr, "Auto Levels", true, nullptr, nullptr,
                                                     "TavAutoLevelsOperation",
                                                     {190, "AutoLevels", "Auto Levels"}};
    bool singleStorageProcessing() const override { return true; }
};

class TavAutoLightnessAdjustment : public TavAdjustmentKind<TavAutoLightnessAdjustment> {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavAutoLightnessAdjustment", nullptr, "Auto Lightness", true, nullptr, nullptr,
                                                     "TavAutoLightnessOperation",
                                                     {210, "AutoLightness", "Auto Lightness"}};
    bool singleStorageProcessing() const override { return true; }
};

class TavAutoSaturationAdjustment : public TavAdjustmentKind<TavAutoSaturationAdjustment> {
public:
    // Order 200 places this row between Auto Levels (190) and Auto Lightness (210), although it is
    // declared and registered last.
    static constexpr TavAdjustmentIdentity kIdentity{"TavAutoSaturationAdjustment", nullptr, "Auto Saturation", true, nullptr, nullptr,
                                                     "TavAutoSaturationOperation",
                                                     {200, "AutoSaturation", "Auto Saturation"}};
    bool singleStorageProcessing() const override { return true; }
};
