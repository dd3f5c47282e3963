/*
 * Produces ICC data with Little CMS and reads a profile's description back out of such data. A
 * lookup by name either builds an RGB profile in memory or loads the CMYK file, and ends in sRGB
 * when neither applies. Profile handles and tone curves sit in owning pointers, so an early return
 * releases them.
 */
#include "engine/features/ColorProfileUtils.h"

#include <QFile>

#include <lcms2.h>

#include <memory>

namespace {

// Little CMS handles are plain void pointers, hence the void owner. A unique_ptr does not call its
// deleter on null, so a failed open or create needs no extra care.
struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct CurveFreer {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};

QByteArray profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number length = 0;
    // The first save has no buffer and only reports the size; the second one fills the bytes.
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &length) || length == 0) return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &length)) return {};
    return bytes;
}

void setDescription(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    // The tag is stored as a copy, which is why the text object can be freed straight after.
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    cmsMLUfree(mlu);
}

QByteArray rgbProfile(const char* name, cmsCIExyY white, cmsCIExyYTRIPLE primaries, double gamma)
{
    const std::unique_ptr<cmsToneCurve, CurveFreer> curve(cmsBuildGamma(nullptr, gamma));
    // One curve serves all three channels and stays owned by this function. A gamma of 1.0 keeps
    // values linear, while 2.6 turns 0.5 into about 0.165.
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

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kSRGBPrimaries{{0.640, 0.330, 1.0}, {0.300, 0.600, 1.0}, {0.150, 0.060, 1.0}};

}  // namespace

QString ColorProfileUtils::genericCMYKProfilePath()
{
    return QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc");
}

QByteArray ColorProfileUtils::profileDataForProfileWithName(const QString& name)
{
    if (name == QStringLiteral("Linear sRGB")) return rgbProfile("Linear sRGB", kD65, kSRGBPrimaries, 1.0);
    // DCI P3 has its own white point, so kD65 is not used here.
    if (name == QStringLiteral("DCI P3"))
        return rgbProfile("DCI P3", {0.314, 0.351, 1.0}, {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}},
                          2.6);
    if (name == QStringLiteral("Generic CMYK")) {
        QFile file(genericCMYKProfilePath());
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            // A null name means the bytes do not open as a profile; they are then dropped and sRGB
            // is returned below.
            if (!profileNameForProfileWithData(data).isNull()) return data;
        }
    }
    return sRGBProfile();
}

QString ColorProfileUtils::profileNameForProfileWithData(const QByteArray& data)
{
    if (data.isEmpty()) return {};
    const Profile profile(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    if (!profile) return {};
    // Asks for the length first. It includes the closing zero, at which the conversion to QString
    // stops.
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0) return QStringLiteral("");
    QByteArray text(qsizetype(length), '\0');
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromLatin1(text.constData());
}
