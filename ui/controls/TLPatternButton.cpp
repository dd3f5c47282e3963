/*
 * Registers the button class by name with the view registry during static initialisation.
 */
#include "ui/controls/TLPatternButton.h"

#include "ui/controls/TLViewRegistry.h"

namespace {
const bool kTLPatternButtonRegistered = TLViewRegistry::registerClass<TLPatternButton>(QStringLiteral("TLPatternButton"));
}  // namespace
