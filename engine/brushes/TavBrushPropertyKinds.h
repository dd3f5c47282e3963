#pragma once
// The display conventions that brush and tip parameters share, applied to a property whose range
// and default are already set: fractions shown in percent, angles in radians shown in degrees,
// lengths in pixels, and the non-linear slider of brush sizes.

class TavProperties;
class TavProperty;

namespace brushproperty {
// Default and display unit percent (the property keeps its factor, 100 unless changed).
void makePercent(TavProperty& property);
// Whole pixels: step 1, factor 1, unit pixels, a length-unit processor.
void makePixels(TavProperty& property);
// The brush-size slider curvature over the property's own range.
void makeBrushSizeCurvature(TavProperty& property);
// The tip properties every tip kind has: "squeeze" (0 to 1, default 1, percent) and "angle"
// (-pi to pi, default 0, degrees), in that order.
void addSqueezeAndAngle(TavProperties& properties);
}  // namespace brushproperty
