/*
 * Registers the brush tool and adds two properties to the freehand tool's set, both limited to 0
 * or 1. hardEdge reads its switch back by key on each call, so there is no cached copy to keep in
 * step.
 */
#include "engine/tools/TavPaintTool.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintingToolOptions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavPaintTool, false)

void TavPaintTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    const auto& props = properties();
    // Takes the same form as a switch that starts off, but with the key doubling as the title.
    props->addRangedPropertyWithKey(QStringLiteral("everPrepared2"), QStringLiteral("everPrepared2"), 0, 1, 0, 1);
    paintingToolOptions::addSwitch(*props, QStringLiteral("hardEdges"), QStringLiteral("Hard Edges"), false);
}

bool TavPaintTool::hardEdge() const { return properties()->boolForKey(QStringLiteral("hardEdges")); }
