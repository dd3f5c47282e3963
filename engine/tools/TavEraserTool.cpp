/*
 * Adds a hard-edge switch to the properties the freehand tool builds, and reads it back under the
 * same key for each query.
 */
#include "engine/tools/TavEraserTool.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavPaintingToolOptions.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavEraserTool, false)

void TavEraserTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    paintingToolOptions::addSwitch(*properties(), QStringLiteral("hardEdges"), QStringLiteral("Hard Edges"), false);
}

bool TavEraserTool::hardEdge() const { return properties()->boolForKey(QStringLiteral("hardEdges")); }
