// The high pass (ahead of the shared blur pass): the difference between the unblurred source and
// the blur, scaled by amount and centred on mid-grey, with the source's alpha. Not clamped.
uniform float amount;

vec4 combined(vec4 source, vec4 blurred) { return vec4((source.rgb - blurred.rgb) * amount + 0.5, source.a); }

_BLURRED_SOURCE_MAIN_
