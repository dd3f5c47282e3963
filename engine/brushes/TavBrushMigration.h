#pragma once
// Turns the parameters of brush dictionaries written by earlier versions into today's. Each step
// reads the stored "properties" object and runs only when that object lacks the step's new key,
// so a dictionary that already holds it is taken as it is. Only numbers (booleans included) are
// read; every write goes through the brush's parameter set, so it is rounded to the precision the
// parameter shows and clamped to its range or allowed values.

#include <QVariantMap>

class TavProperties;

class TavBrushMigration {
public:
    // Steps 1 to 7, in order: mix rate, transparency blending, sidebar slider, dual brush mode,
    // opacity/flow/blend mode, wet edges before the brightness parameter, per-dab colour jitter.
    static void applyParameterSteps(TavProperties& brushProperties, const QVariantMap& stored);
    // Step 8: the legacy stylus and finger codes of each dynamic quantity become its control bits.
    static void updateDynamicsQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);

    static void updateMixRateQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateBlendTransparencyModeQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateSidebarOpacitySliderModeQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateAuxModeQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateFlowOpacityBlendingQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateForVersion24QuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);
    static void updateJitterColorQuietWithDict(TavProperties& brushProperties, const QVariantMap& stored);

    // The control bits of a legacy stylus code and finger-or-mouse code.
    static int dynamicsControlForDynamicsStylusAndDynamicsFinger(int stylus, int finger);
};
