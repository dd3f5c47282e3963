/*
 * Follows the chain from the preset manager to the active tool's brush tip and points the size
 * controls at that tip's size property. When a link of the chain is missing, the controls keep the
 * binding they had.
 */
#include "ui/dock/TLBrushSizeControls.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLStepper.h"
#include "ui/controls/TLTextField.h"

void TLBrushSizeControls::bindToActiveBrushTip() const
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? tools->activeTool() : nullptr;
    const auto brush = tool ? std::dynamic_pointer_cast<TavBrushPresetItem>(tool->brushItem()) : nullptr;
    const auto& tip = brush ? brush->stamp() : nullptr;
    if (!tip) return;
    const QString key = tip->sizePropertyName();
    if (!tip->properties()->hasPropertyForKey(key)) return;
    const auto size = tip->properties()->propertyForKey(key);
    // All three controls receive the same property object, so they edit one value. Each pointer is
    // tested on its own, because a layout may lack a control and a QPointer turns null when its
    // widget is destroyed.
    if (sizeDragLabel) sizeDragLabel->configureFromProperty(size);
    if (sizeTextField) sizeTextField->configureFromProperty(size);
    if (sizeStepper) sizeStepper->configureFromProperty(size);
}
