#pragma once
// The width in bytes of the target's widest vector registers. A vector of the compiler's vector
// extension wider than these is split into parts, which GCC spills through the stack: a loop over
// such vectors runs several times slower than one over vectors of the registers' width. Builds are
// for the processor that builds them, so this is the building processor's width.

#include <cstddef>

namespace TavVectorWidth {
#if defined(__AVX512F__)
inline constexpr size_t kBytes = 64;
#elif defined(__AVX2__)
inline constexpr size_t kBytes = 32;
#else
inline constexpr size_t kBytes = 16;
#endif
}  // namespace TavVectorWidth
