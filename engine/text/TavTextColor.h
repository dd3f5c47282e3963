#pragma once
// The colour of a run of text: red, green, blue and alpha, read in the colour space of the ICC data it
// is tagged with (sRGB when untagged).

#include "platform/TavColor.h"

#include <QByteArray>
#include <QMetaType>

struct TavTextColor {
    TavColor components;
    QByteArray colorSpace;

    // The same colour converted into the space: through it and back into sRGB (untagged) when the
    // space is CMYK. A space that cannot be converted into leaves the colour as it is.
    TavTextColor matchedToColorSpace(const QByteArray& space) const;
    // The colour's components, alpha 1, now read in the space; a CMYK space instead converts the
    // colour through it and back into sRGB.
    TavTextColor assignedColorSpace(const QByteArray& space) const;

    // The components seen in sRGB.
    TavColor inSRGB() const;

    friend bool operator==(const TavTextColor&, const TavTextColor&) = default;
};

Q_DECLARE_METATYPE(TavTextColor)
