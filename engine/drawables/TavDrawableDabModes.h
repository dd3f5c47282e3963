// How the drawables set up their dab operations: the second tip's filtering and how it combines with a dab.
#pragma once

namespace TavDrawableDabModes {

inline constexpr int kNearestFiltering = 0x2600;
inline constexpr int kLinearFiltering = 0x2601;
// How the second tip combines with a dab (the draw operation's auxMode): not at all, as a texture
// of every dab, or inside every stamp.
inline constexpr int kAuxModeNone = 1;
inline constexpr int kAuxModeTexture = 2;
inline constexpr int kAuxModeStamp = 3;
// Reads outside a tiled buffer repeat its border pixels.
inline constexpr int kEdgeModeReplicate = 2;

}  // namespace TavDrawableDabModes
