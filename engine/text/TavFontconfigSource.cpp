/*
 * Lists the scalable fonts fontconfig knows and turns their patterns into TavFontFace values.
 * availableFaces asks for a fixed set of properties, and faceOfPattern reads them, picking English
 * names and mapping the weight to the catalogue's scale. fontsChanged checks whether the loaded
 * configuration is still current and reloads it when stale, so a listing made after it returns
 * true works from the reloaded configuration.
 */
#include "engine/text/TavFontconfigSource.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>

namespace {

// These deleters let unique_ptr release fontconfig objects with the library's own destroy
// functions, on early returns too.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

QString stringValue(FcPattern* font, const char* object, int index)
{
    // The string belongs to the pattern, so it is copied and not freed.
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, index, &value) != FcResultMatch) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Fonts list their names in several languages; the English one is asked for, else the first.
QString englishName(FcPattern* font, const char* object, const char* languageObject)
{
    // Entry n of the language list describes entry n of the name list: with languages de, en the
    // name at index 1 is returned. The loop ends at the first index without a language.
    for (int index = 0;; ++index) {
        FcChar8* language = nullptr;
        if (FcPatternGetString(font, languageObject, index, &language) != FcResultMatch) break;
        if (qstrcmp(reinterpret_cast<const char*>(language), "en") == 0) return stringValue(font, object, index);
    }
    return stringValue(font, object, 0);
}

// fontconfig's weight scale mapped onto -1 … 1 with the regular (and book) weight at 0, piecewise
// linear between the named weights.
float unitWeight(double fontconfigWeight)
{
    struct Stop {
        double fontconfig;
        double unit;
    };
    static constexpr std::array<Stop, 11> stops{{{FC_WEIGHT_THIN, -0.8},
                                                 {FC_WEIGHT_EXTRALIGHT, -0.6},
                                                 {FC_WEIGHT_LIGHT, -0.4},
                                                 {FC_WEIGHT_DEMILIGHT, -0.3},
                                                 {FC_WEIGHT_BOOK, 0},
                                                 {FC_WEIGHT_REGULAR, 0},
                                                 {FC_WEIGHT_MEDIUM, 0.23},
                                                 {FC_WEIGHT_DEMIBOLD, 0.3},
                                                 {FC_WEIGHT_BOLD, 0.4},
                                                 {FC_WEIGHT_EXTRABOLD, 0.56},
                                                 {FC_WEIGHT_BLACK, 0.62}}};
    if (fontconfigWeight <= stops.front().fontconfig) return float(stops.front().unit);
    for (size_t i = 1; i < stops.size(); ++i) {
        const Stop& low = stops[i - 1];
        const Stop& high = stops[i];
        // Stops ascend strictly, so the division cannot be by zero. Halfway between medium and
        // demibold t is 0.5 and the result 0.23 + 0.5 * 0.07 = 0.265; between book and regular it
        // stays exactly 0, which the catalogue's tests for weight 0 need.
        if (fontconfigWeight <= high.fontconfig) {
            const double t = (fontconfigWeight - low.fontconfig) / (high.fontconfig - low.fontconfig);
            return float(low.unit + t * (high.unit - low.unit));
        }
    }
    return float(stops.back().unit);
}

TavFontFace faceOfPattern(FcPattern* font)
{
    TavFontFace face;
    face.postscriptName = stringValue(font, FC_POSTSCRIPT_NAME, 0);
    face.familyName = englishName(font, FC_FAMILY, FC_FAMILYLANG);
    face.memberName = englishName(font, FC_STYLE, FC_STYLELANG);
    face.fullName = englishName(font, FC_FULLNAME, FC_FULLNAMELANG);
    // The getters leave a variable untouched when the property is absent, so the starting values
    // describe a regular, upright, proportional face of normal width.
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(font, FC_WEIGHT, 0, &weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    double width = FC_WIDTH_NORMAL;
    FcPatternGetDouble(font, FC_WIDTH, 0, &width);
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    face.weight = unitWeight(weight);
    // Bold is decided on fontconfig's own scale: demibold maps to 0.3 yet does not count as bold.
    face.bold = weight >= FC_WEIGHT_BOLD;
    face.italic = slant != FC_SLANT_ROMAN;
    const bool condensed = width < FC_WIDTH_NORMAL;
    const bool expanded = width > FC_WIDTH_NORMAL;
    const bool monospaced = spacing == FC_MONO;
    face.traitsCount = unsigned(face.bold) + unsigned(face.italic) + unsigned(condensed) + unsigned(expanded) +
                       unsigned(monospaced);
    return face;
}

}  // namespace

std::vector<TavFontFace> TavFontconfigSource::availableFaces()
{
    std::vector<TavFontFace> faces;
    if (!FcInit()) return faces;
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternBuild(nullptr, FC_SCALABLE, FcTypeBool, FcTrue,
                                                                            static_cast<char*>(nullptr)));
    // The listed patterns carry just the properties named here, so a property newly read in
    // faceOfPattern has to be added to this set as well. The null pointer ends the argument list.
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FULLNAME, FC_FULLNAMELANG,
                         FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, static_cast<char*>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) return faces;
    faces.reserve(size_t(fonts->nfont));
    for (int i = 0; i < fonts->nfont; ++i) {
        TavFontFace face = faceOfPattern(fonts->fonts[i]);
        // The catalogue looks fonts up by these two names, so a face lacking one of them is left
        // out.
        if (!face.postscriptName.isEmpty() && !face.familyName.isEmpty()) faces.push_back(std::move(face));
    }
    return faces;
}

bool TavFontconfigSource::fontsChanged()
{
    if (FcConfigUptoDate(nullptr)) return false;
    FcInitReinitialize();
    return true;
}
