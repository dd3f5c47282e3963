#pragma once
// The colour-profile catalogue: profile names to ICC data, the profiles the application offers
// (three lists shipped as resources, read anew on every request), the profiles installed in the
// ICC folders, and the colour look-up tables that show a document in its profile and convert its
// pixels into another.
//
// Names resolve in this order: the built-in spaces ("Linear sRGB", "DCI P3", "Generic RGB" as
// sRGB, "Generic CMYK", and the sRGB profile's own description), then the CMYK list's entries
// (their "fileName" looked for among our resources, then in the ICC folders), then the
// descriptions of the installed profiles. Names are compared exactly: a document's name is never
// read as a pattern. Any other name stands for sRGB, which the breadcrumb log records once a name.
//
// Look-up tables are 512 x 512 RGBA 8-bit pictures of a 64 x 64 x 64 colour cube: 8 x 8 slices of
// 64 x 64, slice s at column s mod 8 and row s div 8, red across a slice, green down it, blue by
// slice, level v stored as trunc(v x 255 / 63 + 0.5). Colour transforms are kept per pair of
// profiles, so that the dialogs' previews pay only for applying them; profile files are read
// again only when they change.

#include "engine/storage/ColorProfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class TavStorage2;

class ColorProfileUtils {
public:
    static constexpr int kLookupTableSide = 512;
    static constexpr int kLookupTableBytes = kLookupTableSide * kLookupTableSide * 4;
    // Files above this size are not read as profiles.
    static constexpr qint64 kMaximumProfileFileSize = 16 * 1024 * 1024;

    // The description of the sRGB profile, the name documents use for sRGB.
    static QString srgbProfileName();
    // The profile's description, or a null string for no data or data that is no profile.
    static QString profileNameForProfileWithData(const QByteArray& data);
    // ICC data for a name, sRGB for any name the catalogue cannot resolve.
    static QByteArray profileDataForProfileWithName(const QString& name);
    // Whether the name resolves to ICC data of its own. Converting into any other name is refused.
    static bool hasProfileDataForProfileWithName(const QString& name);
    // Whether the ICC data is a CMYK profile.
    static bool isCMYKProfileData(const QByteArray& data);

    // The shipped lists: [{"key", "name", "number"}], [{"name", "fileName", "number"}] and
    // [names]; empty when missing or unreadable.
    static QVariantList predefinedColorProfiles();
    static QVariantList CMYKColorProfiles();
    static QStringList preferredColorProfiles();
    // The predefined list followed by the CMYK list.
    static QVariantList supportedColorProfiles();

    // The readable profiles of the ICC folders (searched through, not following links to
    // folders), one per digest, sorted by description without regard to case (ties by path).
    static QList<ColorProfile> allInstalledProfiles();
    static std::optional<ColorProfile> colorProfilePassingTest(const std::function<bool(const ColorProfile&)>& test);
    // The system's and the user's ICC folders.
    static QStringList installedProfileFolders();
    // Every installed-profile look-up reads these folders instead ({} restores the real ones).
    static void setInstalledProfileFoldersForTesting(const QStringList& folders);

    // The identity cube: 1,048,576 bytes.
    static QByteArray rawLut();
    // The cube's sRGB colours sent into the space and from it into the final one (sRGB when
    // empty), as raw bytes: what a colour looks like after a trip through the space.
    static QByteArray lookupTableWithColorSpaceTransformationToFinalSpace(const QByteArray& space, const QByteArray& finalSpace);
    // The same as a storage on the GPU for the look-up filter.
    static std::shared_ptr<TavStorage2> storageWithLookupTableWithColorSpaceTransformationToFinalSpace(const QByteArray& space,
                                                                                                        const QByteArray& finalSpace);
    // The cube read in the source space and converted into the destination space (perceptual),
    // as a storage on the GPU. A CMYK source takes the sRGB trip above instead; a CMYK destination
    // sends the colours through its space and back into sRGB, the form a CMYK document holds them
    // in. ICC data that is no profile stands for sRGB.
    static std::shared_ptr<TavStorage2> lookupTableFromTo(const QByteArray& source, const QByteArray& destination);
    static QByteArray lookupTableBytesFromTo(const QByteArray& source, const QByteArray& destination);
    // Forgets the kept colour transforms and what the profile files held.
    static void clearCaches();
};
