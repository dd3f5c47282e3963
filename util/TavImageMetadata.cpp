/*
 * Moves image metadata between encoded data and a dictionary with nested {TIFF} and {Exif} groups.
 * One table links dictionary keys to Exif tags and drives both directions, so reading and writing
 * cover the same set. Exiv2 handles the tags, lcms2 the profile name, and the density functions
 * the resolution in the file's own header. Reading answers nothing when the data cannot be parsed;
 * writing then returns the data it was given.
 */
#include "util/TavImageMetadata.h"

#include "util/TavImageDensity.h"

#include <QFile>

#include <exiv2/exiv2.hpp>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <memory>
#include <mutex>

namespace exif {

namespace {

enum class TagKind { Short, Resolution, Text };

// Where each dictionary value lives in Exif.
struct TagMapping {
    const char* group;  // a sub-dictionary, or nullptr for the top level
    const char* key;
    const char* exifKey;
    TagKind kind;
};

// Both Orientation rows share one Exif tag: reading fills both, and when writing the later row
// wins, so a top-level 6 with a {TIFF} value of 1 stores 1.
constexpr std::array<TagMapping, 6> kTags{{
    {nullptr, "Orientation", "Exif.Image.Orientation", TagKind::Short},
    {"{TIFF}", "Orientation", "Exif.Image.Orientation", TagKind::Short},
    {"{TIFF}", "XResolution", "Exif.Image.XResolution", TagKind::Resolution},
    {"{TIFF}", "YResolution", "Exif.Image.YResolution", TagKind::Resolution},
    {"{TIFF}", "Software", "Exif.Image.Software", TagKind::Text},
    {"{Exif}", "ColorSpace", "Exif.Photo.ColorSpace", TagKind::Short},
}};
constexpr int kResolutionUnitInch = 2;
constexpr int kResolutionUnitCentimetre = 3;

// Exif resolutions count per inch unless their unit says centimetres.
double resolutionUnitsPerInch(const Exiv2::ExifData& exifData)
{
    const auto unit = exifData.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    // The count is tested first because a tag can be present without a value.
    return unit != exifData.end() && unit->count() > 0 && unit->toLong() == kResolutionUnitCentimetre ? 2.54 : 1;
}

void prepareExiv2()
{
    // Both settings are global to exiv2 and its XMP setup is not thread-safe, so the first caller
    // does it once while others wait.
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    });
}

// The image in the data with its metadata read; null when exiv2 does not know the data.
auto openImage(const QByteArray& data)
{
    prepareExiv2();
    // Exiv2 reads the caller's bytes in place, so the data must outlive the image. Parse errors
    // are thrown, which is why callers keep this call inside a try block.
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(data.constData()), long(data.size()));
    image->readMetadata();
    return image;
}

QVariantMap& groupIn(QVariantMap& top, QVariantMap& tiff, QVariantMap& exif, const char* group)
{
    if (!group) return top;
    // A group other than {TIFF} lands in the Exif map, so a table row with a new group name needs
    // its own branch here.
    return QByteArray(group) == "{TIFF}" ? tiff : exif;
}

QVariant valueOf(const Exiv2::Exifdatum& datum, TagKind kind)
{
    switch (kind) {
    case TagKind::Short:
        return int(datum.toLong());
    case TagKind::Resolution:
        return double(datum.toFloat());
    case TagKind::Text:
        return QString::fromStdString(datum.toString());
    }
    return {};
}

void writeTag(Exiv2::ExifData& exifData, const TagMapping& tag, const QVariant& value)
{
    // The index operator adds the tag when it is missing, so the same code serves new and existing
    // tags.
    Exiv2::Exifdatum& datum = exifData[tag.exifKey];
    switch (tag.kind) {
    case TagKind::Short:
        datum = uint16_t(value.toInt());
        break;
    case TagKind::Resolution:
        // A denominator of 100 keeps two decimals: 72.5 is stored as 7250/100. The unit tag is set
        // to inches along with it.
        datum = Exiv2::URational(uint32_t(std::lround(value.toDouble() * 100)), 100);
        exifData["Exif.Image.ResolutionUnit"] = uint16_t(kResolutionUnitInch);
        break;
    case TagKind::Text:
        datum = value.toString().toStdString();
        break;
    }
}

// The description of an ICC profile; a null string when there is none.
QString profileDescription(const Exiv2::DataBuf& icc)
{
    if (icc.size_ <= 0) return {};
    const std::unique_ptr<void, decltype(&cmsCloseProfile)> profile(cmsOpenProfileFromMem(icc.pData_, cmsUInt32Number(icc.size_)),
                                                                     &cmsCloseProfile);
    if (!profile) return {};
    // The first call, without a buffer, asks for the size needed; the second fills a buffer of
    // that size.
    const cmsUInt32Number length = cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0) return {};
    QByteArray text(qsizetype(length), '\0');
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromLatin1(text.constData());
}

}  // namespace

// An image that parses but has none of the mapped tags gives an empty or nearly empty map, not a
// missing one.
std::optional<QVariantMap> exifWithImageData(const QByteArray& data)
{
    if (data.isEmpty()) return std::nullopt;
    try {
        const auto image = openImage(data);
        if (!image.get()) return std::nullopt;
        QVariantMap top, tiff, exif;
        const Exiv2::ExifData& exifData = image->exifData();
        for (const TagMapping& tag : kTags) {
            const auto found = exifData.findKey(Exiv2::ExifKey(tag.exifKey));
            if (found != exifData.end() && found->count() > 0) groupIn(top, tiff, exif, tag.group).insert(tag.key, valueOf(*found, tag.kind));
        }
        // The groups are copied into the result, so they must be filled by now; empty ones are
        // left out.
        if (!tiff.isEmpty()) top.insert(QStringLiteral("{TIFF}"), tiff);
        if (!exif.isEmpty()) top.insert(QStringLiteral("{Exif}"), exif);
        // The file's own header takes precedence. The Exif resolution is the fallback, which TIFF
        // data relies on, and needs both directions: 118 per centimetre × 2.54 = 299.72 gives 300.
        if (const auto dpi = density::dotsPerInch(data)) {
            top.insert(QStringLiteral("DPIWidth"), dpi->width());
            top.insert(QStringLiteral("DPIHeight"), dpi->height());
        } else if (tiff.contains(QStringLiteral("XResolution")) && tiff.contains(QStringLiteral("YResolution"))) {
            const double perInch = resolutionUnitsPerInch(exifData);
            top.insert(QStringLiteral("DPIWidth"), int(std::lround(tiff.value(QStringLiteral("XResolution")).toDouble() * perInch)));
            top.insert(QStringLiteral("DPIHeight"), int(std::lround(tiff.value(QStringLiteral("YResolution")).toDouble() * perInch)));
        }
        if (image->iccProfileDefined())
            if (const QString name = profileDescription(*image->iccProfile()); !name.isNull()) top.insert(QStringLiteral("ProfileName"), name);
        return top;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Opens the device if needed and leaves it open. Reading starts at the current position, so a
// device already read partway yields just the rest.
std::optional<QVariantMap> exifWithImageSource(QIODevice* source)
{
    if (!source || (!source->isOpen() && !source->open(QIODevice::ReadOnly)) || !source->isReadable()) return std::nullopt;
    return exifWithImageData(source->readAll());
}

std::optional<QVariantMap> exifWithFileURL(const QString& path)
{
    QFile file(path);
    // A path that cannot be opened fails inside this call and gives nothing; the file closes when
    // it goes out of scope.
    return exifWithImageSource(&file);
}

// Writes the Exif tags first and the header density second. If the Exif step fails, the original
// data comes back unchanged.
QByteArray appendExifDataToImageData(const QVariantMap& metadata, const QByteArray& data)
{
    if (data.isNull()) return {};
    QByteArray written;
    try {
        const auto image = openImage(data);
        if (!image.get()) return data;
        Exiv2::ExifData& exifData = image->exifData();
        for (const TagMapping& tag : kTags) {
            const QVariantMap group = tag.group ? metadata.value(tag.group).toMap() : metadata;
            // Keys missing from the metadata leave the image's existing tags untouched.
            if (group.contains(tag.key)) writeTag(exifData, tag, group.value(tag.key));
        }
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        // The rewrite can leave the position elsewhere, and reading starts from it, so it goes
        // back to the beginning first.
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf bytes = io.read(io.size());
        written = QByteArray(reinterpret_cast<const char*>(bytes.pData_), qsizetype(bytes.size_));
    } catch (const std::exception&) {
        return data;
    }
    if (written.isEmpty()) return data;
    const QVariant dpiWidth = metadata.value(QStringLiteral("DPIWidth")), dpiHeight = metadata.value(QStringLiteral("DPIHeight"));
    // Both values are needed. This works on the rewritten bytes, so in a TIFF, where both steps
    // change the same resolution tags, DPIWidth and DPIHeight override XResolution and
    // YResolution. If the density cannot be set, the result keeps its Exif changes.
    if (dpiWidth.isValid() && dpiHeight.isValid())
        if (auto withDensity = density::withDotsPerInch(written, QSize(dpiWidth.toInt(), dpiHeight.toInt()))) written = std::move(*withDensity);
    return written;
}

}  // namespace exif
