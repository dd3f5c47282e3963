#pragma once
// Interface texts looked up in the string table of an area ("Presets", "Layers", "Menu", "Tools",
// "Alerts", "Filters", "Adjustments", ...) through Qt's translation system: the table is the
// translation context and the key the source text, so a key no table holds answers itself.
//
// The tables are the translation source files under translations/, built into the program at
// ":/translations/": the English one holds the human names of the keys that are not English
// ("GaussianBlur" is "Gaussian Blur"). It is installed when the application object is made, so
// every lookup through Qt, by this class or by QCoreApplication::translate, sees it.

#include <QString>

class TavLocalization {
public:
    static QString tr(const char* table, const QString& key);
    static QString tr(const char* table, const char* key);
};
