#include "ui/controls/TLImageButton.h"

#include "ui/controls/TLViewRegistry.h"

namespace {
const bool kTLImageButtonRegistered = TLViewRegistry::registerClass<TLImageButton>(QStringLiteral("TLImageButton"));
}  // namespace
