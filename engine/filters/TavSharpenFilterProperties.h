#pragma once
// What the two sharpen filters share: their parameters, "strength" 1–100 (default 50) and
// "edgeMode" 1–4 (default 2, clamp), and how they reach the kernel.

class TavOperation2;
class TavProperties;

namespace sharpenproperty {

// The filter with a window steps "strength" by 1 and offers "edgeMode" from the "Edge Modes"
// list; the one applied at once needs neither.
enum class Controls { Window, None };

void addStrengthAndEdgeMode(TavProperties& properties, Controls controls);
// "edgeMode" as an integer and "strength" as (strength − 1) / 100.
void writeStrengthAndEdgeMode(const TavProperties& properties, TavOperation2& operation);

}  // namespace sharpenproperty
