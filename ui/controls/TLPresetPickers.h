#pragma once
// How a preset button reaches the preset picker, which lives on the preset floor above the
// controls: that floor installs the picker. Without one a click opens nothing. Main thread only.

#include <QColor>

#include <functional>
#include <memory>

class TavPresetContainer;
class TavPresetItem;

class TLPresetPickers {
public:
    struct PickResult {
        // 1 when the run ended with OK or a pick, 0 otherwise.
        int code = 0;
        // A copy of the picked preset; none without a pick.
        std::shared_ptr<TavPresetItem> selectedPresetItem;
    };
    // Runs the picker modally over the library, with the view mode and cell background the
    // button asks for.
    using Picker = std::function<PickResult(const std::shared_ptr<TavPresetContainer>& container, qint32 viewMode, const QColor& cellBackgroundColor)>;

    static void installPicker(Picker picker) { pickerSlot() = std::move(picker); }
    static const Picker& picker() { return pickerSlot(); }

private:
    static Picker& pickerSlot()
    {
        static Picker picker;
        return picker;
    }
};
