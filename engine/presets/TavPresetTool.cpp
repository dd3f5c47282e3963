/*
 * Writes, copies and reads back the items a tool holds, driven by one table, `kToolSubItems`, that
 * the three methods loop over. `dictionaryValue` and `readDictionary` pass over the kinds the tool
 * does not take, while `copy` goes by what is held. The gradient is the one sub-item this class
 * stores itself; brush, colour and pattern live in the derived tools, behind virtual getters and
 * setters. Both writing and reading fill in a missing gradient, so a tool that needs one has it
 * afterwards if the gradient class is registered.
 */
#include "engine/presets/TavPresetTool.h"

#include "engine/presets/TavPresetItemClass.h"
#include "engine/properties/TavProperties.h"

#include <array>

namespace {

// A sub-item of a tool: its key in the tool's dictionary, the class it is read back as, and the
// tool's way to it.
struct ToolSubItem {
    const char* key;
    const char* className;
    // Calls through pointers to virtual methods go to the real object's override, so even the pure
    // `needsBrush` gives the answer of the tool at hand.
    bool (TavPresetTool::*takes)() const;
    std::shared_ptr<TavPresetItem> (TavPresetTool::*get)() const;
    void (TavPresetTool::*set)(const std::shared_ptr<TavPresetItem>&);
};

// The same key serves writing and reading: if one is changed, sub-items in dictionaries written
// before are no longer found. A new kind of sub-item needs a row here and no change to the loops.
const std::array<ToolSubItem, 4> kToolSubItems{{
    {"brush", "TavBrushPresetItem", &TavPresetTool::needsBrush, &TavPresetTool::brushItem, &TavPresetTool::setBrushItem},
    {"color", "TavColorPresetItem", &TavPresetTool::needsColor, &TavPresetTool::colorItem, &TavPresetTool::setColorItem},
    {"pattern", "TavPatternPresetItem", &TavPresetTool::needsPattern, &TavPresetTool::patternItem, &TavPresetTool::setPatternItem},
    {"gradient", "TavGradientPresetItem", &TavPresetTool::needsGradient, &TavPresetTool::gradientItem, &TavPresetTool::setGradientItem},
}};

}  // namespace

void TavPresetTool::buildProperties()
{
    TavPresetItem::buildProperties();
    // Added after the base has declared its own properties. The qualified call uses the
    // `properties` of `TavPresetItem` even if a derived class has its own.
    TavPresetItem::properties()->addRangedPropertyWithKey(QStringLiteral("storeFavoritePresetColor"), QStringLiteral("Store Color"), 0, 1, 0, 1);
}

void TavPresetTool::giveDefaultGradientIfMissing()
{
    // A gradient already held is left alone, so repeated calls change nothing. If the gradient
    // class is not registered, `m_gradient` stays null and `dictionaryValue` leaves the key out.
    if (!needsGradient() || m_gradient) return;
    // A new gradient item is the default gradient.
    if (const TavPresetItemClass* gradientClass = TavPresetItemClass::classNamed(QStringLiteral("TavGradientPresetItem")))
        m_gradient = gradientClass->create();
}

QVariantMap TavPresetTool::dictionaryValue()
{
    // Has to come before the loop, which writes only what is held. It may set `m_gradient`, which
    // is why this method is not const.
    giveDefaultGradientIfMissing();
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    for (const ToolSubItem& sub : kToolSubItems) {
        // A sub-item the tool holds but does not take is not written.
        if (!(this->*sub.takes)()) continue;
        if (const auto item = (this->*sub.get)()) dictionary.insert(QLatin1String(sub.key), item->dictionaryValue());
    }
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavPresetTool::copy() const
{
    // The cast is unchecked: it relies on the base copy being an object of a tool class.
    const auto tool = std::static_pointer_cast<TavPresetTool>(TavPresetItem::copy());
    for (const ToolSubItem& sub : kToolSubItems)
        if (const auto item = (this->*sub.get)()) ((*tool).*sub.set)(item->copy());
    return tool;
}

void TavPresetTool::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    for (const ToolSubItem& sub : kToolSubItems) {
        const QVariantMap subDictionary = dictionary.value(QLatin1String(sub.key)).toMap();
        // A missing key gives an empty map, and the sub-item held so far stays. The tool is asked
        // what it takes after the base has read its values, so an answer that depends on them is
        // up to date.
        if (subDictionary.isEmpty() || !(this->*sub.takes)()) continue;
        // A class not built into this program keeps the tool's own default.
        const TavPresetItemClass* itemClass = TavPresetItemClass::classNamed(QLatin1String(sub.className));
        // The setter is not called with null, so a failed creation also leaves the present
        // sub-item in place.
        if (const auto item = itemClass ? itemClass->createWithDictionary(subDictionary) : nullptr) (this->*sub.set)(item);
    }
    // Comes last so that a gradient read above is kept and the default is made only when none is
    // held.
    giveDefaultGradientIfMissing();
}
