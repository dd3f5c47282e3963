#pragma once
// The readers of Adobe swatch and gradient files, installed into the colour and gradient libraries
// when this floor is loaded (the libraries sit below the file formats' callers and take readers).

namespace interchangeReaders {
// Installs the "aco", "ase" and gradient file readers; again after a caller replaced them.
void install();
}  // namespace interchangeReaders
