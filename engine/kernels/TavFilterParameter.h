#pragma once
// One parameter of a filter as data: its property's key, title, limits, default, conversion
// factor, step, unit and display, and how its value becomes the operation parameter of the same
// key. A filter's operation lists its rows once; the filter builds its properties and sends its
// values from them (engine/filters/TavFilterParameters.h), and the operation reads each value by
// its row, so that a key is written in one place only. Plain data: no floor above is needed.

#include "engine/kernels/TavKernelParameters.h"

#include <QString>

#include <numbers>

// How a property value becomes the operation value.
enum class TavFilterValue {
    // Steers the filter only, or is sent by the filter's own code.
    Unsent,
    // The integer value.
    Integer,
    // The value as a float.
    Float,
    // The on/off value as a bool.
    Boolean,
    // value / 100 as a float.
    Hundredths,
};

// The unit a value is stored and shown in.
enum class TavFilterUnit {
    // As it is stored, with no unit set.
    None,
    // As it is stored, in the explicit "none" unit.
    Plain,
    // Document pixels, with the length unit processor.
    Pixels,
    // Stored as a fraction, shown in percent.
    Percent,
    // Stored in radians, shown in degrees, with the angle unit processor.
    Degrees,
};

// A limit given as a multiple of a side of the document, for the centres of the filters.
enum class TavFilterSpan {
    // The limits and default are the numbers as written.
    Fixed,
    Width,
    Height,
    // Only the maximum: that many of the document's longer side, or of 1 pixel.
    LongerSideMaximum,
};

struct TavFilterParameter {
    const char* key;
    const char* title;
    float minimum;
    float maximum;
    float defaultValue;
    // The conversion factor between the stored and the shown value.
    float factor = 1;
    // The increment step; 0 keeps the property's own.
    float step = 0;
    TavFilterValue value = TavFilterValue::Unsent;
    TavFilterUnit unit = TavFilterUnit::None;
    // Decimals shown in pixel units; -1 keeps the property's own.
    int decimals = -1;
    // On the slider curve of the blur radii.
    bool curved = false;
    // A slider centred on 0.
    bool biDirectional = false;
    // The option-list getter name of a pop-up; null for none.
    const char* optionList = nullptr;
    const char* toolTipName = nullptr;
    TavFilterSpan span = TavFilterSpan::Fixed;
    // The table of the title's translation; null for a title shown as written.
    const char* titleTable = nullptr;
    // A pop-up whose choices the canvas shows while the pointer rests on them.
    bool temporaryValues = false;

    // The key, as the operation reads the value.
    operator QString() const { return QString::fromLatin1(key); }
};

namespace filterparameter {

// A number from minimum to maximum with the given factor and step.
constexpr TavFilterParameter number(const char* key, const char* title, float minimum, float maximum, float defaultValue, TavFilterValue value,
                                    float step = 0, float factor = 1)
{
    return {key, title, minimum, maximum, defaultValue, factor, step, value};
}
// A length in document pixels in steps of 1, shown with the given decimals.
constexpr TavFilterParameter pixels(const char* key, const char* title, float minimum, float maximum, float defaultValue, int decimals,
                                    TavFilterValue value)
{
    return {key, title, minimum, maximum, defaultValue, 1, 1, value, TavFilterUnit::Pixels, decimals};
}
// A fraction shown in percent.
constexpr TavFilterParameter percent(const char* key, const char* title, float minimum, float maximum, float defaultValue, TavFilterValue value)
{
    return {key, title, minimum, maximum, defaultValue, 100, 0, value, TavFilterUnit::Percent};
}
// An angle from minimum to maximum radians, shown in degrees in steps of one degree.
constexpr TavFilterParameter angle(const char* key, const char* title, float minimum, float maximum, float defaultValue, int decimals,
                                   TavFilterValue value = TavFilterValue::Float)
{
    return {key, title, minimum, maximum, defaultValue, 180 / std::numbers::pi_v<float>, std::numbers::pi_v<float> / 180, value,
            TavFilterUnit::Degrees, decimals};
}
// A pop-up of the option list, numbered from minimum, sent as an integer.
constexpr TavFilterParameter choice(const char* key, const char* title, float minimum, float maximum, float defaultValue, const char* optionList,
                                    const char* toolTipName = nullptr)
{
    TavFilterParameter row{key, title, minimum, maximum, defaultValue, 1, 1, TavFilterValue::Integer};
    row.optionList = optionList;
    row.toolTipName = toolTipName;
    return row;
}
// An off-by-default check box, sent as a bool.
constexpr TavFilterParameter checkBox(const char* key, const char* title)
{
    return {key, title, 0, 1, 0, 1, 0, TavFilterValue::Boolean};
}
// "edgeMode" 1 to 4 from the "Edge Modes" list, default 2 (clamp) unless given.
constexpr TavFilterParameter edgeMode(float defaultMode = 2)
{
    return choice(TavKernelParameters::kEdgeMode, "Edge Mode", 1, 4, defaultMode, "edgeModesContainer");
}
// "radius" from 0.1 to 500 pixels in tenths, on the slider curve of the blur radii.
constexpr TavFilterParameter curvedRadius(const char* title, float defaultValue, TavFilterValue value = TavFilterValue::Float)
{
    TavFilterParameter row = pixels(TavKernelParameters::kRadius, title, 0.1f, 500, defaultValue, 1, value);
    row.curved = true;
    return row;
}
// The row without the window's controls: no step of its own and no pop-up.
constexpr TavFilterParameter withoutControls(TavFilterParameter row)
{
    row.step = 0;
    row.optionList = nullptr;
    return row;
}
// A centre coordinate over the side of the document from minimum to maximum sides, starting at
// the given multiple of it; stored in pixels with one decimal.
constexpr TavFilterParameter centre(const char* key, const char* title, TavFilterSpan side, float minimum, float maximum, float start)
{
    TavFilterParameter row = pixels(key, title, minimum, maximum, start, 1, TavFilterValue::Unsent);
    row.span = side;
    return row;
}

}  // namespace filterparameter
