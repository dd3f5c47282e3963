/*
 * Reuses the inherited layout with a larger cap and registers the class under its own name.
 */
#include "ui/controls/TLPopUpButtonWideBox2.h"

namespace {
const bool kTLPopUpButtonWideBox2Registered = TLViewRegistry::registerClass<TLPopUpButtonWideBox2>(QStringLiteral("TLPopUpButtonWideBox2"));
}  // namespace

TLPopUpButtonWideBox2::TLPopUpButtonWideBox2(const QRect& frame, QWidget* parent) : TLPopUpButtonBox(frame, parent, 400) {}
