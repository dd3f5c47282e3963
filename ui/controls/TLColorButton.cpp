#include "ui/controls/TLColorButton.h"

#include "ui/controls/TLViewRegistry.h"

namespace {
const bool kTLColorButtonRegistered = TLViewRegistry::registerClass<TLColorButton>(QStringLiteral("TLColorButton"));
}  // namespace
