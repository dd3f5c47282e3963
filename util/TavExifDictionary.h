#pragma once
// Metadata dictionaries prepared for export (part of the dictionary additions).
// The keys are those of image metadata property dictionaries: top-level "Orientation",
// "DPIWidth", "DPIHeight", "ProfileName", "{MakerApple}"; the sub-dictionaries "{TIFF}"
// ("XResolution", "YResolution", "Software", "Orientation") and "{Exif}" ("ColorSpace").

#include <QString>
#include <QVariantMap>

#include <functional>

namespace exif {

// The active document's resolution in dots per inch, answered by whoever installs the source
// (the image document, which the utility library cannot reach); 0 or less counts as unknown.
using ActiveImageResolutionSource = std::function<int()>;
void setActiveImageResolutionSource(ActiveImageResolutionSource source);
// The active document's resolution, or -1 when there is none or it is not positive.
int imageDPIForActiveImage();

// The copy for export: camera maker notes removed, orientation reset to upright where present,
// the document resolution as "DPIWidth", "DPIHeight" and the TIFF resolutions, "Tavlora" as the
// TIFF software, and no "ProfileName" when Exif tells the colour space.
QVariantMap validateDictionaryWithExifData(const QVariantMap& metadata);
// "ProfileName" when "{Exif}" has "ColorSpace"; a null string otherwise.
QString colorProfileNameWithExifData(const QVariantMap& metadata);

}  // namespace exif
