#pragma once
// The button row the shell's dialogs end with: Cancel, and a default button that confirms.

#include <QDialogButtonBox>
#include <QString>

#include <functional>

class QDialog;

namespace dialog_buttons {
// The row, made a child of the dialog; the caller places it.
QDialogButtonBox* makeCancelAndConfirm(QDialog& dialog, const QString& confirmTitle, std::function<void()> cancel, std::function<void()> confirm);
}  // namespace dialog_buttons
