#pragma once
// What the two sharpen filters share beyond their rows (TavSharpenOperation): how "strength"
// reaches the kernel.

class TavOperation2;
class TavProperties;

namespace sharpenproperty {

// "strength" as (strength − 1) / 100.
void writeStrength(const TavProperties& properties, TavOperation2& operation);

}  // namespace sharpenproperty
