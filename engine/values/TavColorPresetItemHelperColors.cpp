// The document's helper colours are colour items; the image floor below reaches them through
// TavHelperColors, installed here when this floor is loaded.
#include "engine/image/TavHelperColors.h"
#include "engine/values/TavColorPresetItem.h"

namespace {
const bool helperColorsInstalled = [] {
    TavHelperColors::setFactory({
        [](double red, double green, double blue) -> std::shared_ptr<TavPropertyObject> {
            return TavColorPresetItem::colorWithRedGreenBlue(red, green, blue);
        },
        [](const QVariantMap& dictionary) -> std::shared_ptr<TavPropertyObject> {
            return TavPresetItem::createWithDictionary<TavColorPresetItem>(dictionary);
        },
        [](TavPropertyObject& color) {
            return dynamic_cast<TavColorPresetItem&>(color).dictionaryValue();
        },
    });
    return true;
}();
}  // namespace
