/*
 * Sends the canvas controller's stroke commit to the active image's drawable and answers its
 * smoothing questions from the active freehand tool. Each call looks up the current image or tool
 * again, so no pointer is kept across a change of document or tool.
 */
#include "engine/tools/TavToolStrokeHost.h"

#include "engine/canvasview/TLCanvasView.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreehandTool.h"

void TavToolStrokeHost::activeDrawableDoBlit()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    if (!image) return;
    // Every drawable that asks for a commit is committed, a stroke's and a fill's alike.
    if (const auto drawable = image->sessions().activeDrawable()) drawable->doBlit();
}

std::shared_ptr<TavFreehandTool> TavToolStrokeHost::activeFreehandTool()
{
    // The cast gives null both when no tool is active and when the active one is of another kind;
    // the two getters turn that null into their defaults.
    return std::dynamic_pointer_cast<TavFreehandTool>(TavPresetManager::sharedInstance().toolsContainer()->activeTool());
}

int TavToolStrokeHost::activeToolSmoothingMode() const
{
    const auto tool = activeFreehandTool();
    return tool ? tool->smoothingMode() : 1;
}

double TavToolStrokeHost::activeToolSmoothingValue() const
{
    const auto tool = activeFreehandTool();
    return tool ? tool->properties()->floatForKey(QStringLiteral("toolSmoothing")) : 0;
}
