#pragma once
// The readers of Adobe swatch and gradient files, installed into the colour and gradient libraries
// when this floor is loaded (the libraries sit below the file formats' callers and take readers).

#include "platform/TavError.h"

#include <QString>

#include <optional>

namespace interchangeReaders {
// The error of a file that cannot be opened for reading; nothing when it can.
std::optional<TavError> unreadableFileError(const QString& path);
// Notes that a preset file ended early and what was complete before was read.
void noteDamage(bool damaged, const QString& path);
// Installs the "aco", "ase" and gradient file readers; again after a caller replaced them.
void install();
}  // namespace interchangeReaders
