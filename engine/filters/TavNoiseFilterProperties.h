#pragma once
// The property shapes of the noise, denoise and bloom filters: percentages, whole numbers and
// switches, each stored under its key with the given title, range and default.

#include <QString>

class TavProperties;

namespace noiseproperty {

// Shown as a percentage: factor 100, unit %.
void addPercent(TavProperties& properties, const QString& key, const QString& title, float minimum, float maximum, float defaultValue);
// A whole number shown as it is stored: factor 1, step 1.
void addWholeNumber(TavProperties& properties, const QString& key, const QString& title, float minimum, float maximum, float defaultValue);
// An on/off switch: 0 or 1, factor 1.
void addSwitch(TavProperties& properties, const QString& key, const QString& title, bool defaultValue);

}  // namespace noiseproperty
