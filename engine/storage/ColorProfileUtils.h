#pragma once
// Colour profiles by name: the built-in spaces the engine names, with sRGB standing in for
// any name it does not know yet.

#include <QByteArray>
#include <QString>

#include <memory>

class TavStorage2;

class ColorProfileUtils {
public:
    // The description of the sRGB profile, the name documents use for sRGB.
    static QString srgbProfileName();
    // ICC data for "Linear sRGB", "DCI P3", "Generic RGB" (sRGB here) and "Generic CMYK"; any
    // other name, or a CMYK profile that is not installed, gives sRGB.
    static QByteArray profileDataForProfileWithName(const QString& name);
    // Whether the name has ICC data of its own: the four names above, the sRGB profile's name,
    // and "Generic CMYK" only while it is installed. Converting into any other name is refused.
    static bool hasProfileDataForProfileWithName(const QString& name);
    // The profile's description, or a null string for no data or data that is no profile.
    static QString profileNameForProfileWithData(const QByteArray& data);
    // A 512 x 512 RGBA 8-bit colour cube on the GPU for the look-up filter
    // (TavStorage2::applyLUTFilterWithStorage): the sRGB colours of the identity cube (8 x 8 slices
    // of 64 x 64, slice = blue level, red across, green down) converted into the space and from it
    // into the final one (sRGB when empty), so that filtered pixels look as they would after a trip
    // through the space. ICC data that is no profile stands for sRGB.
    static std::shared_ptr<TavStorage2> storageWithLookupTableWithColorSpaceTransformationToFinalSpace(
        const QByteArray& space, const QByteArray& finalSpace);
    // The same cube read in the source space and converted into the destination space: what the
    // display shows of a document's colours. A CMYK source takes the sRGB trip above instead; a
    // CMYK destination sends the colours through its space and back into sRGB, the form a CMYK
    // document holds them in. ICC data that is no profile stands for sRGB.
    static std::shared_ptr<TavStorage2> lookupTableFromTo(const QByteArray& source, const QByteArray& destination);
    // Whether the ICC data is a CMYK profile.
    static bool isCMYKProfileData(const QByteArray& data);
    // Where the generic CMYK profile is installed.
    static QString genericCMYKProfilePath();
};
