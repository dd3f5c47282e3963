#include "ui/controls/TLGradientButton.h"

#include "ui/controls/TLViewRegistry.h"

namespace {
const bool kTLGradientButtonRegistered = TLViewRegistry::registerClass<TLGradientButton>(QStringLiteral("TLGradientButton"));
}  // namespace
