#pragma once
// The parameters of an adjustment kind as data: one row per property, in the order the kind
// creates them, saying the property's limits, default, step and display and how its value becomes
// the operation parameter of the same name. A kind lists its rows once (kParameters); the walkers
// below build the properties from them, hand their values to the operation and reset them, so
// that a kind's table is the only place its numbers are written.

#include <QString>

#include <array>
#include <span>

class TavOperation2;
class TavProperties;

// How a property value becomes the operation value.
enum class TavParameterConversion {
    // Steers the window only; never sent.
    PanelOnly,
    // value / 100 as a double.
    Percent,
    // value as a float.
    Float,
    // the integer value.
    Integer,
    // the on/off value as a bool.
    Boolean,
    // a 0 ... 255 level / 255 as a double.
    Level,
    // an angle in degrees / 180 as a double: half a turn either way is ±1.
    HueDegrees,
};

struct TavAdjustmentParameter {
    const char* key;
    const char* title;
    float minimum;
    float maximum;
    float defaultValue;
    // The increment step; 0 keeps the property's own.
    float step;
    TavParameterConversion conversion;
    // A slider centred on 0.
    bool biDirectional = false;
    // Decimals shown in pixel units; -1 keeps the property's own.
    int pxDecimalPlaces = -1;
    // The option-list getter name of a pop-up; null for none.
    const char* optionList = nullptr;
    const char* toolTipName = nullptr;
    // The choice of the kind's panel-only pop-up (a tone range, a channel) under which the window
    // shows the row; 0 shows it always.
    int group = 0;
};

namespace adjustmentparameter {

// -100 ... 100 around 0 in steps of 1, sent / 100.
constexpr TavAdjustmentParameter percent(const char* key, const char* title)
{
    return {key, title, -100, 100, 0, 1, TavParameterConversion::Percent, true};
}
// -180 ... 180 degrees around 0 in steps of 1, sent / 180; titled with its key.
constexpr TavAdjustmentParameter degrees(const char* key)
{
    return {key, key, -180, 180, 0, 1, TavParameterConversion::HueDegrees, true};
}
// An off-by-default switch, sent as a bool.
constexpr TavAdjustmentParameter onOff(const char* key, const char* title)
{
    return {key, title, 0, 1, 0, 0, TavParameterConversion::Boolean};
}
// A 0 ... 255 level in steps of 1, sent / 255.
constexpr TavAdjustmentParameter level(const char* key, const char* title, float defaultValue)
{
    return {key, title, 0, 255, defaultValue, 1, TavParameterConversion::Level};
}
// A factor from minimum to 5 in tenths, shown with one decimal, sent as a float.
constexpr TavAdjustmentParameter tenths(const char* key, const char* title, float minimum, float defaultValue, bool biDirectional = false)
{
    return {key, title, minimum, 5, defaultValue, 0.1f, TavParameterConversion::Float, biDirectional, 1};
}

// The row, shown in the window under the given choice of the kind's panel-only pop-up.
constexpr TavAdjustmentParameter inGroup(int group, TavAdjustmentParameter row)
{
    row.group = group;
    return row;
}

// The rows of the parts one after the other, for a kind whose table shares rows with another's.
template<std::size_t... Sizes>
constexpr std::array<TavAdjustmentParameter, (Sizes + ...)> joined(const std::array<TavAdjustmentParameter, Sizes>&... parts)
{
    std::array<TavAdjustmentParameter, (Sizes + ...)> rows{};
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + next), next += Sizes), ...);
    return rows;
}

// Adds the rows' properties in row order, each with conversion factor 1 and its limits set
// before its default (so that the default is clamped); titles come from the table "Adjustments".
void addProperties(TavProperties& properties, std::span<const TavAdjustmentParameter> rows);
// Sets the operation parameter of every row that is sent, in row order.
void writeValues(const TavProperties& properties, std::span<const TavAdjustmentParameter> rows, TavOperation2& operation);
// Puts every row's property back to its default in row order, each change announced.
void resetValues(TavProperties& properties, std::span<const TavAdjustmentParameter> rows);

// The "channel" pop-up of the curves and levels: an adjustment layer never processes alpha, so
// it offers no alpha channel. Known before the properties are built, and fixed for the
// adjustment's life.
void limitChannels(TavProperties& properties, bool quickAdjustment);

}  // namespace adjustmentparameter
