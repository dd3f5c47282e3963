/*
 * Builds the text-field box with a cap of 400 and registers it under its own name.
 */
#include "ui/controls/TLTextFieldWideBox.h"

namespace {
const bool kTLTextFieldWideBoxRegistered = TLViewRegistry::registerClass<TLTextFieldWideBox>(QStringLiteral("TLTextFieldWideBox"));
}  // namespace

TLTextFieldWideBox::TLTextFieldWideBox(const QRect& frame, QWidget* parent) : TLTextFieldBox(frame, parent, 400) {}
