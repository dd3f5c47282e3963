#pragma once
// The readers of Adobe brush, tool preset and pattern files, installed into the brush and picture
// libraries when this floor is loaded, with the factory that turns imported patterns and tips into
// storages. Their pixels go to the storage manager's temporary phase, which the importing library
// opens around the read.

namespace photoshopPresetFiles {
// Installs the readers and the pattern storage factory; again after a caller replaced them.
void install();
}  // namespace photoshopPresetFiles
