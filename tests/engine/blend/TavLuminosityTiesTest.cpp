// Darker Color and Lighter Color choose whole colours by luminosity, in both the painting and the
// layer operations. Opaque 8-bit colours of equal luminosity tie (the top wins) however
// single-precision rounding falls, and the smallest difference two 8-bit colours can have decides.

#include "BlendTestSupport.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavBlendModeClasses.h"

#include <gtest/gtest.h>

#include <string>

using namespace blendtest;

namespace {

using Rgb = std::array<int, 3>;
constexpr int kRGBA8 = 5;

// An opaque 8-bit storage of one row, one pixel per colour.
Storage opaqueRow(const std::vector<Rgb>& colours)
{
    Storage s = TavStorage2::createWithSizeColorFormat(TavSize(double(colours.size()), 1), std::nullopt, kRGBA8);
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t c = 0; c < 4; ++c) s->data8()[4 * i + c] = uint8_t(c < 3 ? colours[i][c] : 255);
    s->unlock();
    return s;
}

Pixel unitPixel(const Rgb& colour) { return {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1}; }

struct Case {
    Rgb top, bottom;
    Rgb darker, lighter;   // what each mode must leave
};

// Every tied pair both ways round; every pair one step apart both ways round.
std::vector<Case> cases()
{
    // Equal 0.299 r + 0.587 g + 0.114 b in exact arithmetic.
    const std::pair<Rgb, Rgb> tied[] = {{{0, 158, 41}, {255, 5, 160}},   {{198, 116, 118}, {124, 130, 240}},
                                        {{246, 203, 239}, {253, 214, 164}}, {{43, 151, 15}, {89, 93, 193}},
                                        {{88, 255, 22}, {59, 242, 165}},    {{186, 77, 32}, {126, 113, 4}}};
    // The first is lighter by 0.001 / 255.
    const std::pair<Rgb, Rgb> apart[] = {{{138, 215, 129}, {219, 165, 174}},
                                         {{121, 45, 172}, {18, 113, 92}},
                                         {{18, 226, 12}, {69, 194, 43}},
                                         {{238, 52, 182}, {94, 137, 122}}};
    std::vector<Case> all;
    for (const auto& [a, b] : tied) {
        all.push_back({a, b, a, a});
        all.push_back({b, a, b, b});
    }
    for (const auto& [light, dark] : apart) {
        all.push_back({light, dark, dark, light});
        all.push_back({dark, light, dark, light});
    }
    return all;
}

std::string colourText(const Rgb& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

}  // namespace

TEST(LuminosityTies, DarkerAndLighterColorTieOnEqualLuminosityInBothFamilies)
{
    const std::vector<Case> table = cases();
    std::vector<Rgb> tops, bottoms;
    for (const Case& c : table) {
        tops.push_back(c.top);
        bottoms.push_back(c.bottom);
    }
    struct Family {
        const char* name;
        std::shared_ptr<TavOperation2> (*make)(int mode);
        QVariantMap parameters;
    };
    const Family families[] = {
        {"painting", [](int mode) { return TavBlendOperationClassForMode(uint64_t(mode))(); }, {{"inputAlpha", 1.0}}},
        {"layer", [](int mode) { return TavFullBlendOperationClassForMode(uint64_t(mode))(); }, {{"merge", 1}}},
    };
    StorageJar jar;
    const Storage top = jar.keep(opaqueRow(tops));
    const Storage bottom = jar.keep(opaqueRow(bottoms));
    for (const Family& family : families) {
        for (const int mode : {kBlendModeDarkerColor, kBlendModeLighterColor}) {
            const auto op = family.make(mode);
            const std::vector<Pixel> result = runPass(*op, bottom, top, family.parameters);
            ASSERT_EQ(result.size(), table.size());
            for (size_t i = 0; i < table.size(); ++i) {
                const Case& c = table[i];
                const Rgb& expected = mode == kBlendModeDarkerColor ? c.darker : c.lighter;
                const std::string what = std::string(family.name) + (mode == kBlendModeDarkerColor ? " Darker" : " Lighter")
                                         + " Color, top " + colourText(c.top) + " over " + colourText(c.bottom);
                expectNear(result[i], unitPixel(expected), what.c_str());
            }
        }
    }
}
