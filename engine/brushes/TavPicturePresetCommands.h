#pragma once
// The commands that turn a document's picture into a preset: a colour or monochrome image, a
// colour or monochrome pattern, or a brush. Each makes the item from the picture (at most
// 4000 x 4000, named after the active document), adds it to the current group of its library
// and saves that group; a pattern then becomes the active tool's pattern, a brush the active
// tool's brush, shown selected in the brushes library. The image floor lies below the libraries,
// so the commands live here and the main menu calls them with the active document's image and
// display name. Main thread only.

#include "platform/TavError.h"

#include <QString>

#include <optional>

class TavImage3;

namespace picture_presets {

// Nothing happens, and nothing is reported, when the document renders no picture or the library
// has no current group; a group that cannot be saved is reported.
std::optional<TavError> addRGBAImagePreset(TavImage3& image, const QString& displayName);
std::optional<TavError> addBWImagePreset(TavImage3& image, const QString& displayName);
std::optional<TavError> addRGBAPatternPreset(TavImage3& image, const QString& displayName);
std::optional<TavError> addBWPatternPreset(TavImage3& image, const QString& displayName);
std::optional<TavError> addBrushPreset(TavImage3& image, const QString& displayName);

}  // namespace picture_presets
