#include "ui/controls/TLGenericPresetButton.h"

#include "ui/controls/TLViewRegistry.h"

namespace {
const bool kTLGenericPresetButtonRegistered = TLViewRegistry::registerClass<TLGenericPresetButton>(QStringLiteral("TLGenericPresetButton"));
}  // namespace
