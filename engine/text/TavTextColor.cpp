/*
 * Moves a text colour between ICC colour spaces with sRGB as the meeting point: both conversions
 * to CMYK and the matching to an RGB space start from the sRGB value that lcms works out. A CMYK
 * target gives an untagged result, because the components have room for red, green and blue but
 * not for four inks.
 */
#include "engine/text/TavTextColor.h"

#include "engine/storage/ColorProfileUtils.h"
#include "util/TavColorAdditions.h"
#include "util/TavColorManagementHandles.h"

namespace {

TavColorProfileHandle openProfile(const QByteArray& data)
{
    if (data.isEmpty()) return TavColorProfileHandle(cmsCreate_sRGBProfile());
    return TavColorProfileHandle(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
}

}  // namespace

TavColor TavTextColor::inSRGB() const
{
    if (colorSpace.isEmpty()) return components;
    const TavColorProfileHandle source = openProfile(colorSpace);
    const TavColorProfileHandle srgb = openProfile({});
    // The components are three RGB numbers, so a profile that does not open or describes another
    // colour model cannot read them; they are returned unchanged.
    if (!source || cmsGetColorSpace(source.get()) != cmsSigRgbData) return components;
    const TavColorTransformHandle transform(cmsCreateTransform(source.get(), TYPE_RGB_DBL, srgb.get(), TYPE_RGB_DBL,
                                                               INTENT_PERCEPTUAL, 0));
    if (!transform) return components;
    double in[3] = {components.r, components.g, components.b};
    double out[3] = {};
    cmsDoTransform(transform.get(), in, out, 1);
    return {out[0], out[1], out[2], components.a};
}

TavTextColor TavTextColor::matchedToColorSpace(const QByteArray& space) const
{
    const TavColor srgb = inSRGB();
    if (ColorProfileUtils::isCMYKProfileData(space)) return {color::colorByAssigningColorSpaceSrgbOutput(srgb, space, true), {}};
    const std::optional<TavColor> matched = color::matchToSRGBFromColorSpace(srgb, space);
    // The old tag stays with the old components, so the two still belong together.
    if (!matched) return *this;
    return {{matched->r, matched->g, matched->b, components.a}, space};
}

TavTextColor TavTextColor::assignedColorSpace(const QByteArray& space) const
{
    if (ColorProfileUtils::isCMYKProfileData(space)) return {color::colorByAssigningColorSpaceSrgbOutput(inSRGB(), space, true), {}};
    return {{components.r, components.g, components.b, 1}, space};
}
