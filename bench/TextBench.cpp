// Text measurements and the font catalogue. The rendering rectangle lays a 600-character paragraph
// out and unites every glyph's ink; a cached query asks an unchanged layout again. The catalogue is
// built from fontconfig's list of installed fonts; similar-typeface lookups run over a synthetic
// catalogue of 5000 faces, as the font pop-ups call them per row.

#include "engine/text/TavAttributedString.h"
#include "engine/text/TavFontManager.h"
#include "engine/text/TavFontconfigSource.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavTextLayout.h"

#include <benchmark/benchmark.h>

namespace {

// The sentence is 45 characters long, so the loop stops after 14 copies at 630 characters and the
// cut brings the text to exactly 600.
TavAttributedString sixHundredCharacters()
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QString text;
    while (text.size() < 600) text += words;
    text.truncate(600);
    TavAttributedString string(text, {{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans", 18})}});
    // A second font and size over part of the text makes the layout deal with more than one run of
    // attributes.
    string.addAttributeValueRange(TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans-Bold", 24}), {100, 50});
    return string;
}

void BM_TextLayout_RenderingRect_600Chars(benchmark::State& state)
{
    const TavAttributedString string = sixHundredCharacters();
    for (auto _ : state) benchmark::DoNotOptimize(string.renderingRectForTextWidth(400));
    // Items here are characters, 600 for each iteration, whereas the cached benchmark below counts
    // one query as one item; their item rates can't be compared directly.
    state.SetItemsProcessed(state.iterations() * string.length());
}
BENCHMARK(BM_TextLayout_RenderingRect_600Chars)->Unit(benchmark::kMillisecond);

void BM_TextLayout_RenderingRect_600Chars_Cached(benchmark::State& state)
{
    // The layout object is made before the loop and kept through it, so building the string and
    // the object stays out of the timing.
    const TavTextLayout layout(sixHundredCharacters(), 400, &TavLayoutManagerDelegate::sharedInstance());
    for (auto _ : state) benchmark::DoNotOptimize(layout.renderingRect());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextLayout_RenderingRect_600Chars_Cached)->Unit(benchmark::kMicrosecond);

void BM_FontManager_Build(benchmark::State& state)
{
    for (auto _ : state) {
        // A new source and catalogue are made in each iteration, so no catalogue is reused. Asking
        // for the sorted family names is timed along with the build.
        const auto catalogue = TavFontManager::createWithFontSource(std::make_unique<TavFontconfigSource>());
        benchmark::DoNotOptimize(catalogue->sortedFamilyNames().size());
    }
}
BENCHMARK(BM_FontManager_Build)->Unit(benchmark::kMillisecond);

// Supplies 500 families of 10 members each, the 5000 faces of the lookup benchmark, independent of
// the fonts installed on the machine.
class SyntheticFontSource : public TavFontSource {
public:
    std::vector<TavFontFace> availableFaces() override
    {
        // Regular and Italic share weight 0, and Bold and Bold Italic share 0.4, so weight alone
        // can't tell the members of a family apart.
        static const struct {
            const char* name;
            float weight;
            bool bold;
            bool italic;
        } members[] = {{"Thin", -0.8f, false, false},  {"Light", -0.4f, false, false},        {"Regular", 0, false, false},
                       {"Italic", 0, false, true},     {"Medium", 0.23f, false, false},       {"Semibold", 0.3f, false, false},
                       {"Bold", 0.4f, true, false},    {"Bold Italic", 0.4f, true, true},     {"Heavy", 0.56f, true, false},
                       {"Black", 0.62f, true, false}};
        std::vector<TavFontFace> faces;
        for (int family = 0; family < 500; ++family) {
            // The number is padded to three digits, as in "Family 007", so that sorting by name
            // gives the numeric order.
            const QString familyName = QStringLiteral("Family %1").arg(family, 3, 10, QLatin1Char('0'));
            for (const auto& member : members) {
                // The first name joins family and member, as in "Family 007-Bold Italic"; the
                // literal in the lookup benchmark must keep this spelling to name an existing
                // face. The sum of the two flags is 0 for Regular, 1 for Bold or Italic and 2 for
                // Bold Italic.
                faces.push_back({familyName + QLatin1Char('-') + QLatin1String(member.name), familyName, QLatin1String(member.name), {},
                                 member.weight, unsigned(member.bold) + unsigned(member.italic), member.bold, member.italic});
            }
        }
        return faces;
    }
};

void BM_FontManager_SimilarTypeface_5000(benchmark::State& state)
{
    const auto catalogue = TavFontManager::createWithFontSource(std::make_unique<SyntheticFontSource>());
    const QStringList families = catalogue->sortedFamilyNames();
    // Steps through the families and wraps round after the last, so the lookups don't repeat one
    // row. The modulo needs a list that isn't empty.
    qsizetype row = 0;
    for (auto _ : state) {
        // The bold italic face sorts near the end of its family.
        const QString& family = families[row++ % families.size()];
        // The reference face belongs to the last generated family, so nearly every lookup seeks a
        // match for a face from a different family.
        benchmark::DoNotOptimize(catalogue->typefaceNameForFamilyNameSimilarToPostscriptName(family, "Family 499-Bold Italic"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FontManager_SimilarTypeface_5000)->Unit(benchmark::kMicrosecond);

}  // namespace
