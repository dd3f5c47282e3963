// The main dab's branch switches where the pass has not fixed them: each is then decided per
// pixel from its uniforms. The including shader declares those uniforms and the libraries' ones.
#ifndef DAB_EMBOSS
#define DAB_EMBOSS (emboss > 0.0)
#endif
#ifndef DAB_AUX
#define DAB_AUX (auxMode > 1)
#endif
#ifndef DAB_PATTERN
#define DAB_PATTERN (patternWidth > 0)
#endif
#ifndef DAB_PATTERN_EMBOSS
#define DAB_PATTERN_EMBOSS (patternEmboss != 0.0)
#endif
#ifndef DAB_PATTERN_FIRST
#define DAB_PATTERN_FIRST (patternOverrideStampBriCon == 1)
#endif
#ifndef DAB_BRIGHTNESS_CONTRAST
#define DAB_BRIGHTNESS_CONTRAST true
#endif
#ifndef DAB_BLEND_EACH_STAMP
#define DAB_BLEND_EACH_STAMP (blendEachStamp == 1)
#endif
#ifndef DAB_BLEND_MODE
#define DAB_BLEND_MODE blendMode
#endif
