#include "engine/storage/ColorProfileUtils.h"

#include "engine/storage/TavStorage2.h"
#include "util/TavColorManagementHandles.h"

#include <QFile>

#include <lcms2.h>

#include <memory>
#include <vector>

namespace {

using Profile = TavColorProfileHandle;

struct CurveFreer {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};

QByteArray profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number length = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &length) || length == 0) return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &length)) return {};
    return bytes;
}

void setDescription(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

QByteArray rgbProfile(const char* name, cmsCIExyY white, cmsCIExyYTRIPLE primaries, double gamma)
{
    const std::unique_ptr<cmsToneCurve, CurveFreer> curve(cmsBuildGamma(nullptr, gamma));
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    if (!profile) return {};
    setDescription(profile.get(), name);
    return profileBytes(profile.get());
}

QByteArray sRGBProfile()
{
    const Profile profile(cmsCreate_sRGBProfile());
    return profileBytes(profile.get());
}

using Transform = TavColorTransformHandle;

// The colour cube: 64 levels a channel in 8 x 8 slices of 64 x 64 texels.
constexpr int kCubeSide = 512;
constexpr int kCubeLevels = 64;
constexpr int kCubeSlicesPerRow = kCubeSide / kCubeLevels;

// Level i of 0..63 as the nearest 8-bit value.
uint8_t cubeLevel(int i) { return uint8_t((i * 255 + (kCubeLevels - 1) / 2) / (kCubeLevels - 1)); }

// Red across a slice, green down it, blue by slice; opaque.
void writeIdentityCube(uint8_t* bytes, size_t bytesPerRow)
{
    for (int y = 0; y < kCubeSide; ++y) {
        uint8_t* p = bytes + size_t(y) * bytesPerRow;
        const uint8_t green = cubeLevel(y % kCubeLevels);
        const int firstSlice = (y / kCubeLevels) * kCubeSlicesPerRow;
        for (int x = 0; x < kCubeSide; ++x, p += 4) {
            p[0] = cubeLevel(x % kCubeLevels);
            p[1] = green;
            p[2] = cubeLevel(firstSlice + x / kCubeLevels);
            p[3] = 255;
        }
    }
}

Profile profileOrSRGB(const QByteArray& data)
{
    Profile profile(data.isEmpty() ? nullptr : cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    return profile ? std::move(profile) : Profile(cmsCreate_sRGBProfile());
}

// Sends the colours of the cube, read in the source space (sRGB when empty), into the space and
// from there into the final space; the alpha bytes are left alone. The colours stay in 16 bits
// inside the space. A space that cannot take part in a transform (a device link, say) leaves the
// cube as it is.
void transformCube(uint8_t* bytes, size_t bytesPerRow, const QByteArray& source, const QByteArray& space, const QByteArray& finalSpace)
{
    const Profile from = profileOrSRGB(source);
    const Profile through = profileOrSRGB(space);
    const Profile target = profileOrSRGB(finalSpace);
    const cmsUInt32Number inside = cmsFormatterForColorspaceOfProfile(through.get(), 2, FALSE);
    const Transform into(cmsCreateTransform(from.get(), TYPE_RGBA_8, through.get(), inside, INTENT_PERCEPTUAL, 0));
    const Transform outOf(cmsCreateTransform(through.get(), inside, target.get(), TYPE_RGBA_8, INTENT_PERCEPTUAL, 0));
    if (!into || !outOf) return;
    const size_t insideRow = size_t(kCubeSide) * cmsChannelsOf(cmsGetColorSpace(through.get())) * sizeof(uint16_t);
    std::vector<uint8_t> colours(insideRow * kCubeSide);
    cmsDoTransformLineStride(into.get(), bytes, colours.data(), kCubeSide, kCubeSide, cmsUInt32Number(bytesPerRow),
                             cmsUInt32Number(insideRow), 0, 0);
    cmsDoTransformLineStride(outOf.get(), colours.data(), bytes, kCubeSide, kCubeSide, cmsUInt32Number(insideRow),
                             cmsUInt32Number(bytesPerRow), 0, 0);
}

// Converts the cube's colours, read in one RGB space, into another; the alpha bytes stay.
void convertCube(uint8_t* bytes, size_t bytesPerRow, const QByteArray& source, const QByteArray& destination)
{
    const Profile from = profileOrSRGB(source);
    const Profile to = profileOrSRGB(destination);
    const Transform convert(cmsCreateTransform(from.get(), TYPE_RGBA_8, to.get(), TYPE_RGBA_8, INTENT_PERCEPTUAL,
                                               cmsFLAGS_COPY_ALPHA));
    if (!convert) return;
    cmsDoTransformLineStride(convert.get(), bytes, bytes, kCubeSide, kCubeSide, cmsUInt32Number(bytesPerRow),
                             cmsUInt32Number(bytesPerRow), 0, 0);
}

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kSRGBPrimaries{{0.640, 0.330, 1.0}, {0.300, 0.600, 1.0}, {0.150, 0.060, 1.0}};

}  // namespace

QString ColorProfileUtils::genericCMYKProfilePath()
{
    return QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
}

QString ColorProfileUtils::srgbProfileName()
{
    return profileNameForProfileWithData(sRGBProfile());
}

namespace {
// The ICC data of a name the catalogue knows; empty for any other name.
QByteArray knownProfileData(const QString& name)
{
    if (name == QStringLiteral("Linear sRGB")) return rgbProfile("Linear sRGB", kD65, kSRGBPrimaries, 1.0);
    if (name == QStringLiteral("DCI P3"))
        return rgbProfile("DCI P3", {0.314, 0.351, 1.0}, {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}},
                          2.6);
    if (name == QStringLiteral("Generic CMYK")) {
        QFile file(ColorProfileUtils::genericCMYKProfilePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        const QByteArray data = file.readAll();
        return ColorProfileUtils::profileNameForProfileWithData(data).isNull() ? QByteArray() : data;
    }
    if (name == QStringLiteral("Generic RGB") || name == ColorProfileUtils::srgbProfileName()) return sRGBProfile();
    return {};
}
}  // namespace

QByteArray ColorProfileUtils::profileDataForProfileWithName(const QString& name)
{
    const QByteArray known = knownProfileData(name);
    return known.isEmpty() ? sRGBProfile() : known;
}

bool ColorProfileUtils::hasProfileDataForProfileWithName(const QString& name) { return !knownProfileData(name).isEmpty(); }

QString ColorProfileUtils::profileNameForProfileWithData(const QByteArray& data)
{
    if (data.isEmpty()) return {};
    const Profile profile(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    if (!profile) return {};
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0) return QStringLiteral("");
    QByteArray text(qsizetype(length), '\0');
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromLatin1(text.constData());
}

std::shared_ptr<TavStorage2> ColorProfileUtils::storageWithLookupTableWithColorSpaceTransformationToFinalSpace(
    const QByteArray& space, const QByteArray& finalSpace)
{
    auto table = TavStorage2::createWithSizeColorFormat(TavSize(kCubeSide, kCubeSide), std::nullopt, 5);
    table->allocRAM();
    if (table->data8()) {
        writeIdentityCube(table->data8(), size_t(table->bytesPerRow()));
        transformCube(table->data8(), size_t(table->bytesPerRow()), QByteArray(), space, finalSpace);
        table->markNotPlain();
    }
    table->moveToVRAM();
    return table;
}

bool ColorProfileUtils::isCMYKProfileData(const QByteArray& data)
{
    if (data.isEmpty()) return false;
    const Profile profile(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    return profile && cmsGetColorSpace(profile.get()) == cmsSigCmykData;
}

std::shared_ptr<TavStorage2> ColorProfileUtils::lookupTableFromTo(const QByteArray& source, const QByteArray& destination)
{
    const bool cmykSource = isCMYKProfileData(source);
    const bool cmykDestination = isCMYKProfileData(destination);
    if (cmykSource && !cmykDestination) return storageWithLookupTableWithColorSpaceTransformationToFinalSpace(source, destination);
    auto table = TavStorage2::createWithSizeColorFormat(TavSize(kCubeSide, kCubeSide), std::nullopt, 5);
    table->allocRAM();
    if (table->data8()) {
        writeIdentityCube(table->data8(), size_t(table->bytesPerRow()));
        // A CMYK document keeps its colours as sRGB pixels that went through its space.
        if (cmykDestination) transformCube(table->data8(), size_t(table->bytesPerRow()), cmykSource ? QByteArray() : source, destination, QByteArray());
        else convertCube(table->data8(), size_t(table->bytesPerRow()), source, destination);
        table->markNotPlain();
    }
    table->moveToVRAM();
    return table;
}
