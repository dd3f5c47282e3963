/*
 * Registers `TavTool` and gives it a `needsBrush` that throws with the class name in the message;
 * as it is not pure, a tool kind lacking an override compiles and fails only when asked.
 */
#include "engine/presets/TavTool.h"

#include "platform/TavException.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavTool, false)

bool TavTool::needsBrush() const
{
    throw TavUnimplemented(QStringLiteral("needsBrush: in %1").arg(className()).toStdString());
}
