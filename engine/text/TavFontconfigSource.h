#pragma once
// The installed scalable fonts as fontconfig lists them, with English family and style names where a
// font has them.

#include "engine/text/TavFontSource.h"

class TavFontconfigSource : public TavFontSource {
public:
    std::vector<TavFontFace> availableFaces() override;
    // Asks fontconfig whether its font folders changed and, if so, reloads its configuration.
    bool fontsChanged() override;
};
