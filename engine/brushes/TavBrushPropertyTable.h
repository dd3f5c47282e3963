#pragma once
// The vocabulary of the brush engine: the 120 brush properties in their declaration order, each a
// row of key (a constant of TavBrushKeys), title, kind, range, default, display settings and the
// group the brush editor shows it in, and the one builder that turns a row into a property.

#include <QString>

#include <memory>
#include <span>

class TavPresetContainer;
class TavPresetManager;
class TavProperties;
class TavProperty;

class TavBrushPropertyTable {
public:
    enum class Kind {
        Flag,          // 0 or 1, factor 1
        Fraction,      // shown in percent: factor 100, unit percent
        Number,        // a plain number, unit none
        Option,        // an integer from an option list, factor 1
        BitSet,        // input bits of a dynamic quantity: 0, 1, 2, 4, 3, 5, 6, 7
        AngleBitSet,   // input bits of the dab angle: 0, 8, 1, 16, 32, 40
        Angle,         // radians shown in degrees
        Pixels,        // whole pixels, factor 1, unit pixels
    };
    // Where the brush editor shows a row: a page, and on the pages that are split, a part of it.
    // The colour parts are also the settings by which a stroke varies its colour.
    enum class Group {
        General,
        Tip,
        Pattern,
        SecondTip,             // above the second tip's own settings, in every aux mode
        SecondTipSeparate,     // aux mode 1: the second tip dabs on its own
        SecondTipMutating,     // aux modes 2 and 3 (texture, stamp): how it follows the main tip
        Jitter,
        JitterColorPerStamp,
        JitterColorPerStroke,
        Wetness,
        Dynamics,
        DynamicsColor,
    };
    // The preset manager's getter of the option list an Option row offers.
    using OptionList = std::shared_ptr<TavPresetContainer> (TavPresetManager::*)();

    struct Row {
        const char* key;
        const char* title;
        Kind kind;
        float minimum = 0;
        float maximum = 1;
        float defaultValue = 0;
        float factor = 0;     // 0: the kind's
        float step = 0;       // 0: the kind's
        int decimals = -1;    // -1: the kind's
        OptionList list = nullptr;
        const char* disabledText = nullptr;
        const char* maxText = nullptr;
        qint64 curvature = 0;
        const char* toolTip = nullptr;
        bool save = true;
        bool biDirectional = false;
        bool lengthUnits = false;     // a length-unit processor
        bool localizedTitle = false;  // the title is looked up in "Presets"
        Group group = Group::General;
        bool pageSwitch = false;      // the switch that shows the rest of its page
    };

    static std::span<const Row> rows();
    static bool isColorGroup(Group group)
    {
        return group == Group::JitterColorPerStamp || group == Group::JitterColorPerStroke || group == Group::DynamicsColor;
    }
    static std::shared_ptr<TavProperty> propertyForRow(const Row& row);
    // Adds every row's property under its key, in order.
    static void addProperties(TavProperties& properties);
};
