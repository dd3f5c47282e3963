#pragma once
// Where the application's built-in resources are. They travel inside the binary as Qt resources
// (":/resources/..."), so they can be read but never written. The built-in preset groups of a
// kind are the files of resources/Presets/<folder>; the bundled application groups those of
// resources/Presets/App/<folder>. Property lists are kept as JSON objects, resources/<name>.json.
// The application's named images (icons, thumbnails) are the drawings of resources/images.
//
// Tests point the root at a folder of their own (setRootForTesting) to supply built-in groups.

#include <QImage>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class TavResources {
public:
    // The folder of the built-in groups of a kind; empty when there is none.
    static QString presetsFolder(const QString& folderName);
    // The folder of the bundled application groups of a kind; empty when there is none.
    static QString appPresetsFolder(const QString& folderName);
    // The property list of that name; nothing when it is missing or not a JSON object.
    static std::optional<QVariantMap> propertyListNamed(const QString& name);
    // The property list of that name that holds an array; empty when it is missing or no array.
    static QVariantList arrayPropertyListNamed(const QString& name);
    // The application image of that name (resources/images/<name>.png, else .svg when the
    // platform reads SVG); a null image when there is none.
    static QImage imageNamed(const QString& name);

    // Every look-up answers from this root ("" restores the built-in one).
    static void setRootForTesting(const QString& root);
    static QString root();
};
