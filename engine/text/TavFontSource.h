#pragma once
// Where the font catalogue takes the installed fonts from: the system's font list in the application,
// a table in tests.

#include <QString>

#include <vector>

// One installed font as the system lists it within its family.
struct TavFontFace {
    QString postscriptName;
    QString familyName;
    // The name the system gives the font within its family ("Bold Italic"); may be empty.
    QString memberName;
    QString fullName;
    // -1 (thinnest) to 1 (heaviest), 0 for the regular weight.
    float weight = 0;
    // How many style traits the font has (bold, italic, condensed, expanded, monospaced).
    unsigned traitsCount = 0;
    bool bold = false;
    bool italic = false;
};

class TavFontSource {
public:
    virtual ~TavFontSource() = default;
    // Every available font, in the order the system lists them.
    virtual std::vector<TavFontFace> availableFaces() = 0;
    // Whether the installed fonts changed since they were last listed.
    virtual bool fontsChanged() { return false; }
};
