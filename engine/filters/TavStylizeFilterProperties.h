#pragma once
// The property shapes of the stylize filters beyond the blurs' edge mode and pixel lengths: the
// light or screen angle, stored in radians and shown in degrees, and check boxes.

#include <QString>

class TavProperties;

namespace stylizeproperty {

inline const QString kAngle = QStringLiteral("angle");

// "angle" from −π to π in steps of one degree, with the given default (radians) and decimals.
void addAngle(TavProperties& properties, float defaultValue, int decimals);
// A check box: 0 or 1, off by default, factor 1.
void addCheckBox(TavProperties& properties, const QString& key, const QString& title);

}  // namespace stylizeproperty
