#pragma once
// Colour profiles by name: the built-in spaces the engine names, with sRGB standing in for
// any name it does not know yet.

#include <QByteArray>
#include <QString>

class ColorProfileUtils {
public:
    // ICC data for "Linear sRGB", "DCI P3", "Generic RGB" (sRGB here) and "Generic CMYK"; any
    // other name, or a CMYK profile that is not installed, gives sRGB.
    static QByteArray profileDataForProfileWithName(const QString& name);
    // The profile's description, or a null string for no data or data that is no profile.
    static QString profileNameForProfileWithData(const QByteArray& data);
    // Where the generic CMYK profile is installed.
    static QString genericCMYKProfilePath();
};
