/*
 * Turns colour-profile names into ICC data, lists the installed profiles, and builds look-up cubes
 * that carry colours from one profile to another. A name is tried against the built-in spaces, the
 * shipped CMYK list and the installed files, in that order, and falls back to sRGB. A cube starts
 * as an identity picture whose rows are then sent through lcms2 transforms. Two process-wide
 * caches, each behind its own mutex, keep parsed profile files for the names and transforms for
 * the cubes. Empty or unreadable profile data counts as sRGB when a cube is built.
 */
#include "engine/storage/ColorProfileUtils.h"

#include "engine/storage/TavParallelRows.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavColorManagementHandles.h"
#include "util/TavResources.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

using Profile = TavColorProfileHandle;

// Lets unique_ptr release lcms2 tone curves, which need cmsFreeToneCurve rather than delete.
struct CurveFreer {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};

const QString kLinearSRGB = QStringLiteral("Linear sRGB");
const QString kGenericCMYK = QStringLiteral("Generic CMYK");
const QString kDCIP3 = QStringLiteral("DCI P3");
const QString kGenericRGB = QStringLiteral("Generic RGB");
// The ghostscript profile that stands for generic CMYK.
const QString kGenericCMYKFileName = QStringLiteral("default_cmyk");
const QString kNameKey = QStringLiteral("name");
const QString kFileNameKey = QStringLiteral("fileName");

// Serialises in two passes: the first call has no buffer and only reports the length, the second
// fills a buffer of that size. A null profile or a failure in either pass gives an empty array,
// which callers read as no data.
QByteArray profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number length = 0;
    if (!profile || !cmsSaveProfileToMem(profile, nullptr, &length) || length == 0) return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &length)) return {};
    return bytes;
}

// Empty input gives a null handle without asking lcms2, and data it cannot parse gives one too.
// lcms2 copies the bytes it reads from, so the array may go away before the handle does.
Profile openProfile(const QByteArray& data)
{
    return Profile(data.isEmpty() ? nullptr : cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
}

void setDescription(cmsHPROFILE profile, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    // cmsWriteTag has stored its own copy, so the profile does not depend on this text any more.
    cmsMLUfree(mlu);
}

// The three channels share one curve, whose gamma is a plain exponent: 1.0 leaves values linear,
// 2.6 takes 0.5 to about 0.165.
QByteArray rgbProfile(const char* name, cmsCIExyY white, cmsCIExyYTRIPLE primaries, double gamma)
{
    const std::unique_ptr<cmsToneCurve, CurveFreer> curve(cmsBuildGamma(nullptr, gamma));
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    const Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
    if (!profile) return {};
    setDescription(profile.get(), name);
    return profileBytes(profile.get());
}

// Built once, on first use, so that every caller gets identical bytes; TransformCache hashes them
// for its keys.
const QByteArray& sRGBProfile()
{
    static const QByteArray data = [] {
        const Profile profile(cmsCreate_sRGBProfile());
        return profileBytes(profile.get());
    }();
    return data;
}

QString descriptionOf(cmsHPROFILE profile)
{
    // The first call asks for the length, which counts the closing zero. fromLatin1 stops at that
    // zero, so it does not end up in the name.
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0) return QStringLiteral("");
    QByteArray text(qsizetype(length), '\0');
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromLatin1(text.constData());
}

// A signature as its four characters, most significant first ("RGB ", "mntr").
QString signatureText(cmsUInt32Number signature)
{
    // 0x52474220 splits into 52 47 42 20, which is "RGB " with its trailing space; a comparison
    // has to include that space.
    const char text[4] = {char(signature >> 24), char(signature >> 16), char(signature >> 8), char(signature)};
    return QString::fromLatin1(text, 4);
}

// ---- Installed profiles ---------------------------------------------------------------------------

QStringList& testFolders()
{
    static QStringList folders;
    return folders;
}

// The profile of a file; none for files that are too big, unreadable or no profile.
std::optional<ColorProfile> readProfileOfFile(const QFileInfo& file)
{
    if (!file.isFile() || file.size() <= 0 || file.size() > ColorProfileUtils::kMaximumProfileFileSize) return std::nullopt;
    QFile reader(file.filePath());
    if (!reader.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte more than the limit is requested, so a file that grew after the size check shows up
    // as too big instead of being cut off and parsed.
    const QByteArray data = reader.read(ColorProfileUtils::kMaximumProfileFileSize + 1);
    if (data.size() > ColorProfileUtils::kMaximumProfileFileSize) return std::nullopt;
    const Profile profile = openProfile(data);
    if (!profile) return std::nullopt;
    // The files' own IDs are mostly zero: the digest is computed.
    if (!cmsMD5computeID(profile.get())) return std::nullopt;
    QByteArray md5(16, '\0');
    cmsGetHeaderProfileID(profile.get(), reinterpret_cast<cmsUInt8Number*>(md5.data()));
    const QString description = descriptionOf(profile.get());
    // Both text fields get the description: look-ups compare name, and the list is sorted by
    // profileDescription.
    return ColorProfile{QUrl::fromLocalFile(file.absoluteFilePath()), description, description,
                        signatureText(cmsGetColorSpace(profile.get())), signatureText(cmsGetDeviceClass(profile.get())), md5};
}

// What each file held when it was last read, by path: a file is read again only when its size or
// modification time changed, so that resolving names does not parse every profile each time.
class ProfileFileCache {
public:
    static ProfileFileCache& shared()
    {
        static ProfileFileCache cache;
        return cache;
    }
    // The lock is released while the file is parsed, so a slow file does not hold up other
    // look-ups. Two threads that miss together both read the file, and the later insert replaces
    // the earlier one.
    std::optional<ColorProfile> profileOfFile(const QFileInfo& file)
    {
        const Stamp stamp{file.size(), file.lastModified().toMSecsSinceEpoch()};
        {
            const std::lock_guard guard(m_lock);
            if (const auto found = m_entries.constFind(file.absoluteFilePath()); found != m_entries.cend() && found->stamp == stamp)
                return found->profile;
        }
        std::optional<ColorProfile> profile = readProfileOfFile(file);
        const std::lock_guard guard(m_lock);
        // Failures are stored too, as an entry without a profile, so a file that is no profile is
        // not parsed again until its size or time changes.
        m_entries.insert(file.absoluteFilePath(), Entry{stamp, profile});
        return profile;
    }
    void clear()
    {
        const std::lock_guard guard(m_lock);
        m_entries.clear();
    }

private:
    struct Stamp {
        qint64 size = -1;
        qint64 modified = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    struct Entry {
        Stamp stamp;
        std::optional<ColorProfile> profile;
    };
    std::mutex m_lock;
    QHash<QString, Entry> m_entries;
};

// Every regular file below the folders whose name ends in one of the suffixes (any case). Links
// to folders are not followed, so a link loop ends the walk.
QList<QFileInfo> filesInFolders(const QStringList& folders, const QStringList& suffixes)
{
    QList<QFileInfo> files;
    for (const QString& folder : folders) {
        // A folder that does not exist yields no files, so callers can pass the fixed list of
        // folders without checking it. Hidden files count as well.
        QDirIterator walk(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QFileInfo file(walk.next());
            if (suffixes.contains(file.suffix(), Qt::CaseInsensitive)) files.append(file);
        }
    }
    return files;
}

const QStringList kProfileSuffixes{QStringLiteral("icc"), QStringLiteral("icm")};

// The ICC file of a shipped list's "fileName": our resources first, then the ICC folders.
QByteArray iccFileNamed(const QString& fileName)
{
    // A slash is refused so that the name stays a plain file name and cannot lead into another
    // folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/'))) return {};
    const QString wanted = fileName + QStringLiteral(".icc");
    QList<QFileInfo> candidates{QFileInfo(TavResources::root() + QLatin1Char('/') + wanted)};
    for (const QFileInfo& file : filesInFolders(ColorProfileUtils::installedProfileFolders(), {QStringLiteral("icc")}))
        if (file.fileName() == wanted) candidates.append(file);
    // A candidate that is too big, unreadable or no profile is passed over, so an installed file
    // of the same name can still serve when the resource does not.
    for (const QFileInfo& file : candidates) {
        if (!file.isFile() || file.size() > ColorProfileUtils::kMaximumProfileFileSize) continue;
        QFile reader(file.filePath());
        if (!reader.open(QIODevice::ReadOnly)) continue;
        const QByteArray data = reader.readAll();
        if (openProfile(data)) return data;
    }
    return {};
}

// ---- Names to data --------------------------------------------------------------------------------

constexpr cmsCIExyY kD65{0.3127, 0.3290, 1.0};
// x, y and Y of each primary, in the order red, green, blue that lcms2's triple expects.
constexpr cmsCIExyYTRIPLE kSRGBPrimaries{{0.640, 0.330, 1.0}, {0.300, 0.600, 1.0}, {0.150, 0.060, 1.0}};

// The ICC data of a built-in space; empty for any other name.
QByteArray builtInProfileData(const QString& name)
{
    if (name == kLinearSRGB) return rgbProfile("Linear sRGB", kD65, kSRGBPrimaries, 1.0);
    if (name == kDCIP3) return rgbProfile("DCI P3", {0.314, 0.351, 1.0}, {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}}, 2.6);
    // This one depends on a file and can come back empty; resolvedProfileData then goes on with
    // the same name to the CMYK list and the installed profiles.
    if (name == kGenericCMYK) return iccFileNamed(kGenericCMYKFileName);
    if (name == kGenericRGB || name == ColorProfileUtils::srgbProfileName()) return sRGBProfile();
    return {};
}

// The first entry with the name decides. When its file is not found the result is empty, even if a
// later entry has the same name.
QByteArray cmykListProfileData(const QString& name)
{
    for (const QVariant& entry : ColorProfileUtils::CMYKColorProfiles()) {
        const QVariantMap profile = entry.toMap();
        if (profile.value(kNameKey).toString() == name) return iccFileNamed(profile.value(kFileNameKey).toString());
    }
    return {};
}

// Names are compared exactly, case included; when several profiles share one, the first by path
// wins. The list holds only records, so the bytes are read from the file again here, and a file
// removed in the meantime gives an empty result.
QByteArray installedProfileData(const QString& name)
{
    const auto profile = ColorProfileUtils::colorProfilePassingTest([&](const ColorProfile& p) { return p.name == name; });
    if (!profile) return {};
    QFile file(profile->url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(ColorProfileUtils::kMaximumProfileFileSize);
}

// The data the name resolves to; empty when it resolves to nothing.
QByteArray resolvedProfileData(const QString& name)
{
    if (name.isEmpty()) return {};
    // The order settles clashes: a built-in space hides a list entry of the same name, and a list
    // entry hides an installed profile. A source that yields no data hides nothing.
    if (QByteArray data = builtInProfileData(name); !data.isEmpty()) return data;
    if (QByteArray data = cmykListProfileData(name); !data.isEmpty()) return data;
    return installedProfileData(name);
}

// Names documents carry come from other machines: each one shown as sRGB is noted once.
void noteFallback(const QString& name)
{
    static std::mutex lock;
    static QSet<QString> noted;
    // Covers the test and the insert together, so two threads that miss the same name at once
    // leave one breadcrumb.
    const std::lock_guard guard(lock);
    if (noted.contains(name)) return;
    noted.insert(name);
    TavBreadcrumbs::leave(QStringLiteral("Colour profile \"%1\" not found: shown as sRGB").arg(name));
}

// The entries of a shipped list that are dictionaries; anything else in the file is skipped.
QVariantList mapsOf(const QVariantList& list)
{
    QVariantList maps;
    for (const QVariant& entry : list)
        if (entry.typeId() == QMetaType::QVariantMap) maps.append(entry);
    return maps;
}

// ---- Look-up tables -------------------------------------------------------------------------------

using Transform = TavColorTransformHandle;

constexpr int kCubeSide = ColorProfileUtils::kLookupTableSide;
constexpr int kCubeLevels = 64;
// With a side of 512 and 64 levels this is 8: the picture is a grid of 8 by 8 tiles, one for each
// blue level.
constexpr int kCubeSlicesPerRow = kCubeSide / kCubeLevels;
constexpr size_t kCubeRowBytes = size_t(kCubeSide) * 4;

// Spreads the 64 levels over 0 to 255 with both ends exact: 0 gives 0, 1 gives 4, 32 gives 130 and
// 63 gives 255. Adding 0.5 before the cut rounds to the nearest value.
uint8_t cubeLevel(int v) { return uint8_t(int(v * 255.0 / (kCubeLevels - 1) + 0.5)); }

// Red runs along x inside a tile, green along y, and blue picks the tile. The pixel at x 130, y 70
// has red level 2, green level 6 and slice 8 + 2 = 10, so its bytes are 8, 24, 40, 255.
QByteArray identityCube()
{
    QByteArray cube(ColorProfileUtils::kLookupTableBytes, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<uint8_t*>(cube.data());
    for (int y = 0; y < kCubeSide; ++y) {
        uint8_t* p = bytes + size_t(y) * kCubeRowBytes;
        const uint8_t green = cubeLevel(y % kCubeLevels);
        const int firstSlice = (y / kCubeLevels) * kCubeSlicesPerRow;
        for (int x = 0; x < kCubeSide; ++x, p += 4) {
            p[0] = cubeLevel(x % kCubeLevels);
            p[1] = green;
            p[2] = cubeLevel(firstSlice + x / kCubeLevels);
            p[3] = 255;
        }
    }
    return cube;
}

// Transforms kept per pair of profiles and pixel layouts. They are made without lcms2's
// one-colour cache, so that several threads may apply one at a time.
class TransformCache {
public:
    static TransformCache& shared()
    {
        static TransformCache cache;
        return cache;
    }

    // The key is a digest of both profiles' bytes, the two layouts and the flags, so equal
    // profiles share a transform wherever their data came from.
    std::shared_ptr<void> transform(const QByteArray& from, cmsUInt32Number fromFormat, const QByteArray& to, cmsUInt32Number toFormat,
                                    cmsUInt32Number flags)
    {
        QCryptographicHash hash(QCryptographicHash::Md5);
        // Empty data is hashed as the sRGB profile it stands for, so passing nothing and passing
        // sRGBProfile() find the same entry.
        hash.addData(from.isEmpty() ? sRGBProfile() : from);
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(to.isEmpty() ? sRGBProfile() : to);
        const cmsUInt32Number layout[3] = {fromFormat, toFormat, flags};
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(layout), sizeof(layout)));
        const QByteArray key = hash.result();
        // Held while the transform is made as well, so two threads asking for the same pair do not
        // build it twice.
        const std::lock_guard guard(m_lock);
        if (const auto found = m_transforms.find(key); found != m_transforms.end()) return found->second;
        const Profile source = profileOrSRGB(from);
        const Profile destination = profileOrSRGB(to);
        // The transform keeps what it needs from the profiles, so both may close when this method
        // returns.
        std::shared_ptr<void> made(cmsCreateTransform(source.get(), fromFormat, destination.get(), toFormat, INTENT_PERCEPTUAL,
                                                      flags | cmsFLAGS_NOCACHE),
                                   TavColorTransformDeleter());
        // A failure is not stored; the same pair is tried again on the next call.
        if (!made) return nullptr;
        // A full cache is dropped whole: with 32 entries present, the next new transform empties
        // it and becomes its first entry. Transforms still in use live on through their shared
        // pointers.
        if (m_transforms.size() >= kCapacity) m_transforms.clear();
        m_transforms.emplace(key, made);
        return made;
    }

    void clear()
    {
        const std::lock_guard guard(m_lock);
        m_transforms.clear();
    }

    // formatOf uses this too, so the pixel layout is worked out from the same profile the
    // transform opens, even when unreadable data was replaced by sRGB.
    static Profile profileOrSRGB(const QByteArray& data)
    {
        Profile profile = openProfile(data);
        return profile ? std::move(profile) : Profile(cmsCreate_sRGBProfile());
    }

private:
    static constexpr size_t kCapacity = 32;
    std::mutex m_lock;
    std::map<QByteArray, std::shared_ptr<void>> m_transforms;
};

// The channel count follows the profile's colour space: at 2 bytes a channel, an RGB space takes 6
// bytes a pixel and a CMYK space 8.
cmsUInt32Number formatOf(const QByteArray& data, int bytes, bool alpha)
{
    const Profile profile = TransformCache::profileOrSRGB(data);
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile.get(), bytes, FALSE);
    return alpha ? format | EXTRA_SH(1) : format;
}

// lcms2 formats carry a byte count of 0 for doubles, which are 8 bytes wide; without the special
// case their size would come out as 0.
size_t pixelBytes(cmsUInt32Number format) { return size_t(T_CHANNELS(format) + T_EXTRA(format)) * (T_BYTES(format) ? T_BYTES(format) : 8); }

// Applies the transform to the rows of a 512 x 512 picture, in bands over the cores.
void applyRows(void* transform, const uint8_t* in, size_t inRow, uint8_t* out, size_t outRow)
{
    // Each row is read and written on its own, so rows can run side by side on one shared
    // transform. Input and output may be the same buffer only when both layouts have the same
    // pixel size, as in convertCube.
    TavParallelRows::apply(size_t(kCubeSide), [&](size_t row) { cmsDoTransform(transform, in + row * inRow, out + row * outRow, kCubeSide); });
}

// Sends the cube's colours, read in the source space, into the space and from there into the
// final space; the alpha bytes stay. The colours stay in 16 bits inside the space. A space that
// cannot take part in a transform (a device link, say) leaves the cube as it is.
void transformCubeThrough(QByteArray& cube, const QByteArray& source, const QByteArray& space, const QByteArray& finalSpace)
{
    const cmsUInt32Number inside = formatOf(space, 2, false);
    const auto into = TransformCache::shared().transform(source, TYPE_RGBA_8, space, inside, 0);
    const auto outOf = TransformCache::shared().transform(space, inside, finalSpace, TYPE_RGBA_8, 0);
    // Checked before anything is written, so a missing second transform cannot leave the cube half
    // converted.
    if (!into || !outOf) return;
    // The space's own pixel size sets the row length: for CMYK it is 512 x 8 = 4096 bytes, twice a
    // cube row, hence the separate buffer.
    const size_t insideRow = size_t(kCubeSide) * pixelBytes(inside);
    std::vector<uint8_t> colours(insideRow * kCubeSide);
    auto* bytes = reinterpret_cast<uint8_t*>(cube.data());
    applyRows(into.get(), bytes, kCubeRowBytes, colours.data(), insideRow);
    applyRows(outOf.get(), colours.data(), insideRow, bytes, kCubeRowBytes);
}

// Converts the cube's colours, read in one RGB space, into another; the alpha bytes stay.
void convertCube(QByteArray& cube, const QByteArray& source, const QByteArray& destination)
{
    const auto convert = TransformCache::shared().transform(source, TYPE_RGBA_8, destination, TYPE_RGBA_8, cmsFLAGS_COPY_ALPHA);
    if (!convert) return;
    auto* bytes = reinterpret_cast<uint8_t*>(cube.data());
    // Both layouts take four bytes a pixel, so the rows are rewritten in place.
    applyRows(convert.get(), bytes, kCubeRowBytes, bytes, kCubeRowBytes);
}

std::shared_ptr<TavStorage2> storageWithTable(const QByteArray& table)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(kCubeSide, kCubeSide), std::nullopt, 5);
    storage->allocRAM();
    if (uint8_t* pixels = storage->data8()) {
        // Copied row by row because the storage has its own row length, which need not be the
        // table's 2048 bytes.
        for (int y = 0; y < kCubeSide; ++y)
            std::memcpy(pixels + size_t(y) * size_t(storage->bytesPerRow()), table.constData() + size_t(y) * kCubeRowBytes, kCubeRowBytes);
        storage->markNotPlain();
    }
    // Comes after the copy, so that the finished table is what moves.
    storage->moveToVRAM();
    return storage;
}

}  // namespace

// ---- Names ------------------------------------------------------------------------------------------

QString ColorProfileUtils::srgbProfileName()
{
    // Read from the built-in profile's own description rather than spelt out, so the name and the
    // profile agree whatever text lcms2 puts there.
    static const QString name = profileNameForProfileWithData(sRGBProfile());
    return name;
}

// Data that is no profile gives a null string; a profile without a description gives an empty
// string that is not null.
QString ColorProfileUtils::profileNameForProfileWithData(const QByteArray& data)
{
    const Profile profile = openProfile(data);
    return profile ? descriptionOf(profile.get()) : QString();
}

QByteArray ColorProfileUtils::profileDataForProfileWithName(const QString& name)
{
    if (QByteArray data = resolvedProfileData(name); !data.isEmpty()) return data;
    // An empty name gets sRGB as well, but leaves no breadcrumb.
    if (!name.isEmpty()) noteFallback(name);
    // The installed profile of the sRGB description, else the built-in one.
    const QByteArray installed = installedProfileData(srgbProfileName());
    return installed.isEmpty() ? sRGBProfile() : installed;
}

// Leaves out the sRGB fallback and its breadcrumb, so it can tell a known name from one that
// profileDataForProfileWithName would replace. It still does the whole look-up, file reading
// included.
bool ColorProfileUtils::hasProfileDataForProfileWithName(const QString& name) { return !resolvedProfileData(name).isEmpty(); }

// Empty or unreadable data answers false, which fits the cube code, where sRGB takes its place.
bool ColorProfileUtils::isCMYKProfileData(const QByteArray& data)
{
    const Profile profile = openProfile(data);
    return profile && cmsGetColorSpace(profile.get()) == cmsSigCmykData;
}

// ---- Lists ------------------------------------------------------------------------------------------

QVariantList ColorProfileUtils::predefinedColorProfiles()
{
    return mapsOf(TavResources::arrayPropertyListNamed(QStringLiteral("PredefinedColorProfiles")));
}

QVariantList ColorProfileUtils::CMYKColorProfiles() { return mapsOf(TavResources::arrayPropertyListNamed(QStringLiteral("CMYKColorProfiles"))); }

QStringList ColorProfileUtils::preferredColorProfiles()
{
    QStringList names;
    for (const QVariant& entry : TavResources::arrayPropertyListNamed(QStringLiteral("PreferredColorProfiles")))
        if (entry.typeId() == QMetaType::QString) names.append(entry.toString());
    return names;
}

QVariantList ColorProfileUtils::supportedColorProfiles() { return predefinedColorProfiles() + CMYKColorProfiles(); }

// ---- Installed profiles -----------------------------------------------------------------------------

QStringList ColorProfileUtils::installedProfileFolders()
{
    // A list set for testing replaces the system folders altogether, and setting an empty one
    // brings them back.
    if (!testFolders().isEmpty()) return testFolders();
    const QString home = QDir::homePath();
    return {QStringLiteral("/usr/share/color/icc"), QStringLiteral("/usr/local/share/color/icc"), home + QStringLiteral("/.local/share/icc"),
            home + QStringLiteral("/.color/icc")};
}

void ColorProfileUtils::setInstalledProfileFoldersForTesting(const QStringList& folders) { testFolders() = folders; }

// Walks the folders on every call, so added and removed files show up at once; the cache saves
// only the parsing.
QList<ColorProfile> ColorProfileUtils::allInstalledProfiles()
{
    QList<ColorProfile> found;
    for (const QFileInfo& file : filesInFolders(installedProfileFolders(), kProfileSuffixes))
        if (auto profile = ProfileFileCache::shared().profileOfFile(file)) found.append(std::move(*profile));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(found.begin(), found.end(), [&](const ColorProfile& a, const ColorProfile& b) {
        const int order = collator.compare(a.profileDescription, b.profileDescription);
        // The path breaks ties, so the order does not depend on how the folders were walked.
        return order != 0 ? order < 0 : a.url.path() < b.url.path();
    });
    // Duplicates go after the sort, so the first copy in order stays: with the same profile under
    // /usr/local/share/color/icc and /usr/share/color/icc, the /usr/local one is kept.
    QSet<QByteArray> digests;
    QList<ColorProfile> profiles;
    for (ColorProfile& profile : found) {
        if (digests.contains(profile.md5)) continue;
        digests.insert(profile.md5);
        profiles.append(std::move(profile));
    }
    return profiles;
}

// The whole sorted list is built before the first test, so an early match saves tests but not the
// walk. The result is a copy and outlives the list.
std::optional<ColorProfile> ColorProfileUtils::colorProfilePassingTest(const std::function<bool(const ColorProfile&)>& test)
{
    for (const ColorProfile& profile : allInstalledProfiles())
        if (test(profile)) return profile;
    return std::nullopt;
}

// ---- Look-up tables ---------------------------------------------------------------------------------

QByteArray ColorProfileUtils::rawLut() { return identityCube(); }

QByteArray ColorProfileUtils::lookupTableWithColorSpaceTransformationToFinalSpace(const QByteArray& space, const QByteArray& finalSpace)
{
    QByteArray cube = identityCube();
    // The empty source makes the cube's colours count as sRGB. They pass through the space on the
    // way, so its limits show in the table even when the final space is wider.
    transformCubeThrough(cube, QByteArray(), space, finalSpace);
    return cube;
}

std::shared_ptr<TavStorage2> ColorProfileUtils::storageWithLookupTableWithColorSpaceTransformationToFinalSpace(const QByteArray& space,
                                                                                                               const QByteArray& finalSpace)
{
    return storageWithTable(lookupTableWithColorSpaceTransformationToFinalSpace(space, finalSpace));
}

// The route depends on which ends are CMYK. From CMYK to another space, sRGB colours go through
// the source into the destination. Into CMYK, they go through the destination and back to sRGB,
// starting from the source or, if that is CMYK too, from sRGB. Otherwise one direct conversion is
// enough.
QByteArray ColorProfileUtils::lookupTableBytesFromTo(const QByteArray& source, const QByteArray& destination)
{
    const bool cmykSource = isCMYKProfileData(source);
    const bool cmykDestination = isCMYKProfileData(destination);
    // The cube holds three colours a pixel, so it cannot be read in a CMYK space; the source
    // serves as the space in between instead.
    if (cmykSource && !cmykDestination) return lookupTableWithColorSpaceTransformationToFinalSpace(source, destination);
    QByteArray cube = identityCube();
    // A CMYK document keeps its colours as sRGB pixels that went through its space.
    if (cmykDestination) transformCubeThrough(cube, cmykSource ? QByteArray() : source, destination, QByteArray());
    else convertCube(cube, source, destination);
    return cube;
}

std::shared_ptr<TavStorage2> ColorProfileUtils::lookupTableFromTo(const QByteArray& source, const QByteArray& destination)
{
    return storageWithTable(lookupTableBytesFromTo(source, destination));
}

// Transforms that a caller still holds stay alive. The built-in sRGB data and the record of names
// already noted are not touched.
void ColorProfileUtils::clearCaches()
{
    TransformCache::shared().clear();
    ProfileFileCache::shared().clear();
}
