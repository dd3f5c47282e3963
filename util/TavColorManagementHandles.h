// Owning handles for the colour-management library's profiles and transforms, so that every early
// return closes what was opened.
#pragma once

#include <lcms2.h>

#include <memory>

struct TavColorProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TavColorTransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TavColorProfileHandle = std::unique_ptr<void, TavColorProfileCloser>;
using TavColorTransformHandle = std::unique_ptr<void, TavColorTransformDeleter>;
