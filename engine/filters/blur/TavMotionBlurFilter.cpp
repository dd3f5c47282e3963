/*
 * Registers TavMotionBlurFilter during static initialisation, through the initialiser of an
 * otherwise plain constant.
 */
#include "engine/filters/blur/TavMotionBlurFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavMotionBlurFilterRegistered = registerFilterKind<TavMotionBlurFilter>();
}  // namespace
