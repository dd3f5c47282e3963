/*
 * Sorts the rows of the lighting filter into three groups per light and shows those that apply to
 * the active one. windowDidLoad() builds the groups, sets their visibility and then starts
 * listening; propertyValueChanged() picks out the keys that matter and calls showChosenView().
 * That method reads the bound properties afresh each time, so no copy of the state has to be kept
 * in step, but it needs the groups to exist.
 */
#include "ui/dialogs/TLLightingFilterController.h"

#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"

namespace lightingwindow {
namespace {
const QString kActiveKey = QStringLiteral("active");
// The format must hold exactly one integer conversion: keyOf("size1_%dX", 3) gives "size1_3X".
QString keyOf(const char* format, int light) { return QString::asprintf(format, light); }
[[maybe_unused]] const bool tlLightingFilterControllerRegistered = TLFilterController::registerControllerName(
    TLLightingFilterController::kControllerName, TLFilterController::factoryOf<TLLightingFilterController>());
}  // namespace
}  // namespace lightingwindow

TLLightingFilterController::TLLightingFilterController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLFilterController(std::move(tool), parent) {}

void TLLightingFilterController::windowDidLoad()
{
    using lightingwindow::keyOf;
    TLFilterController::windowDidLoad();
    // The colour slots are named as in every filter ("color", "color2" the second colour of two);
    // here they are the ambient light's and each light's own.
    retitleRow(QStringLiteral("color"), TavLocalization::tr(captionTable(), "ambientColor"));
    for (int n = 1; n <= kLightCount; ++n) {
        retitleRow(keyOf("color%d", n), TavLocalization::tr(captionTable(), "lightColor"));
        LightGroups& light = m_lights.at(n - 1);
        light.main = groupRows(keyOf("ligh%dView", n), {keyOf("enabled%d", n)});
        light.a = groupRows(keyOf("ligh%dAView", n), {keyOf("type%d", n), keyOf("center%dX", n), keyOf("center%dY", n), keyOf("intensity%d", n),
                                                       keyOf("color%d", n), keyOf("size1_%dX", n), keyOf("size1_%dY", n)});
        light.b = groupRows(keyOf("ligh%dBView", n), {keyOf("hotspot%d", n), keyOf("angle%d", n), keyOf("size2_%dX", n), keyOf("size2_%dY", n)});
    }
    showChosenView();
    // Last, because a change arriving earlier could reach showChosenView() while group pointers
    // are still null.
    registerForPropertyChanges();
}

int TLLightingFilterController::activeLight() const
{
    const auto properties = boundProperties();
    // Without properties the answer is 0, which matches no light, as they count from 1;
    // showChosenView() then hides all the groups.
    return properties ? properties->integerForKey(lightingwindow::kActiveKey) : 0;
}

bool TLLightingFilterController::isActiveLightSpot() const
{
    const auto properties = boundProperties();
    return properties && properties->integerForKey(lightingwindow::keyOf("type%d", activeLight())) == kSpotType;
}

bool TLLightingFilterController::isActiveLightEnabled() const
{
    const auto properties = boundProperties();
    return properties && properties->boolForKey(lightingwindow::keyOf("enabled%d", activeLight()));
}

void TLLightingFilterController::showChosenView()
{
    const int active = activeLight();
    const bool enabled = isActiveLightEnabled();
    const bool spot = isActiveLightSpot();
    for (int n = 1; n <= kLightCount; ++n) {
        const LightGroups& light = m_lights.at(n - 1);
        // With light 2 active, enabled and of type 2, its three groups show. Switched off, it
        // keeps the main group, which holds the "enabled2" row needed to switch it on again.
        light.main->setVisible(n == active);
        light.a->setVisible(n == active && enabled);
        light.b->setVisible(n == active && enabled && spot);
    }
}

void TLLightingFilterController::propertyValueChanged(const TavProperty& property)
{
    const QString key = property.propertiesKey();
    // The prefixes cover the numbered keys, such as "enabled4" and "type4". A change to a light
    // that is not active also comes through, and leaves the same groups visible.
    if (key == lightingwindow::kActiveKey || key.startsWith(QStringLiteral("enabled")) || key.startsWith(QStringLiteral("type"))) showChosenView();
}
