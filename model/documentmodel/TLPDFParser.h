#pragma once
// Turns a PDF file into a new picture: a white "Background" and one layer per page, rendered at
// the import resolution of the settings, page 1 visible and active, the later pages hidden and
// centred. Pages stop being added once they would use too much of the memory budget; the first
// page is always imported, and the caller is told when pages were left out.

#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QString>

#include <memory>
#include <optional>

class TavImage3;

class TLPDFParser {
public:
    // The picture, or nothing for a file that is no readable PDF or has no page of any size.
    // notice (optional) receives an error-107-style notice naming the pages imported when the
    // memory budget stopped the import early; it is left untouched otherwise.
    static std::shared_ptr<TavImage3> parsePDFFromURL(const QString& path, std::optional<TavError>* notice = nullptr);
    // The size reduced, keeping its proportions, to the engine's pixel count and longest side.
    static TavSize safeSizeForSize(TavSize size);
};
