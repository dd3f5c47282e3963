#pragma once
// Interface texts looked up in the string table of an area ("Presets", "Layers", "Menu", "Tools",
// "Alerts", ...) through Qt's translation system: the table is the translation context and the key
// the source text, so an untranslated key answers itself.

#include <QString>

class TavLocalization {
public:
    static QString tr(const char* table, const QString& key);
    static QString tr(const char* table, const char* key);
};
