#pragma once
// Mesa's driver keeps a few allocations for the life of the process; when it is unloaded at exit
// the leak checker can no longer name their module and no suppression matches them. Programs
// that run under the leak checker (tests, benchmarks) call this before they exit.

namespace TavGLDriverLifetime {
// Keeps every loaded GL driver in memory until the process ends, and leaves no program current.
void keepDriversLoadedAtExit();
}  // namespace TavGLDriverLifetime
