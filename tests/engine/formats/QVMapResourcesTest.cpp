/*
 * Checks the bundled mapping tables that turn Adobe descriptor codes into the names and numbers
 * the engine uses. The first test parses a full brush description with the key and enum mappers
 * installed and looks up each name by its path. The second compares the blend mode table with a
 * written-out list of codes, then holds the table used for layers against it. The third sends
 * single enum values through the parser to check the gradient tables. A renamed key or changed
 * number in a table therefore fails here and not later as a silently missing brush setting.
 */
#include "engine/gpu/TavBlendMode.h"
#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/QVMapResources.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "tests/engine/formats/AgPsdFixtures.h"
#include "tests/engine/formats/FormatsTestSupport.h"
#include "util/TavResources.h"

#include <QSet>
#include <QVariantList>

#include <gtest/gtest.h>

namespace {

// The value at a path of names and list indexes ("Brushes/0/Name"); invalid when it is missing.
QVariant valueAtPath(const QVariant& root, const QString& path)
{
    // Walks down one step at a time. An index past the end of a list gives an invalid value, which
    // is neither list nor map, so any further step ends the walk with an invalid result too.
    QVariant value = root;
    for (const QString& step : path.split(QLatin1Char('/'))) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A number counts as an index only while the current value is a list; in a map the same
        // step is looked up as a key. For "Brushes/0/Name" the first step reads a map, the second
        // a list and the third a map again.
        if (isIndex && value.typeId() == QMetaType::QVariantList)
            value = value.toList().value(index);
        else if (value.typeId() == QMetaType::QVariantMap)
            value = value.toMap().value(step);
        else
            return {};
    }
    return value;
}

TEST(MapResources, BrushDescriptorKeysBecomeTheBrushMappingNames)
{
    auto parser = QVAdobeDescriptionParser::createWithData(agPsdBrushDescription());
    // Both mappers must be in place before serializedDescription() runs, because names and enum
    // values are translated during the parse. The enum mapper is tied to the type BlnM, so enums
    // of other types do not go through the blend mode table.
    parser->setKeyMapper(QVAdobeDescriptorKeyMapper::createWithKeyMap(mapResources::propertyListNamed(mapResources::kDescriptionKeyMap)));
    parser->registerEnumMapperForKey(QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(mapResources::kBlendingModeEnumMap)),
                                     QStringLiteral("BlnM"));
    const QVariant description = parser->serializedDescription();
    // Stops the test here, as a stream that failed would make every path after it look like a
    // mapping mistake.
    ASSERT_FALSE(parser->inputStream().failed());

    // Every name the brush mapping reads, where an imported brush carries it.
    namespace d = interchange::descriptor;
    // The paths all start at the first brush of the list, and the prefixes below name the nested
    // blocks inside it.
    const QString brush = interchange::kBrushes + QStringLiteral("/0/");
    const QString computed = brush + d::kComputedBrush + QLatin1Char('/');
    const QString dual = brush + d::kDualBrush + QLatin1Char('/');
    const QString sampled = dual + d::kSampledBrush + QLatin1Char('/');
    const QString texture = brush + d::kTextureBlock + QLatin1Char('/');
    const QString tool = brush + d::kToolOptions + QLatin1Char('/');
    const QString sizeDynamics = brush + d::kSizeDynamics + QLatin1Char('/');
    const QString opacityDynamics = brush + d::kOpacityDynamics + QLatin1Char('/');
    // Several names occur on two levels: scatter, both axes and count are read from the brush and
    // again from its dual brush, so each level is listed separately. A name that sits in the wrong
    // block fails just like a missing one.
    const QStringList paths{
        brush + d::kName,
        computed + d::kDiameter, computed + d::kAngle, computed + d::kRoundness, computed + d::kHardness, computed + d::kSpacing,
        sampled + d::kSampledData, sampled + d::kDiameter, sampled + d::kAngle, sampled + d::kRoundness, sampled + d::kSpacing,
        brush + d::kUseTexture, brush + d::kUseScatter, brush + d::kUseColorDynamics, brush + d::kUseTipDynamics,
        brush + d::kUsePaintDynamics, brush + d::kWetEdges, brush + d::kAirbrush, brush + d::kNoise,
        sizeDynamics + d::kJitter, sizeDynamics + d::kControl, sizeDynamics + d::kFadeLength,
        opacityDynamics + d::kMinimum, opacityDynamics + d::kFadeLength,
        brush + d::kScatterDynamics + QLatin1Char('/') + d::kJitter, brush + d::kBothAxes, brush + d::kCount,
        dual + d::kUseDualBrush, dual + d::kScatterDynamics + QLatin1Char('/') + d::kJitter, dual + d::kBlendingMode,
        dual + d::kBothAxes, dual + d::kCount,
        brush + d::kAngleDynamics + QLatin1Char('/') + d::kControl, brush + d::kRoundnessDynamics + QLatin1Char('/') + d::kJitter,
        brush + d::kMinimumDiameter, brush + d::kMinimumRoundness, brush + d::kTiltScale, brush + d::kFlipX, brush + d::kFlipY,
        brush + d::kColorDynamics + QLatin1Char('/') + d::kControl, brush + d::kColorDynamicsPerTip, brush + d::kHue,
        brush + d::kSaturation, brush + d::kBrightness,
        brush + d::kFlowDynamics + QLatin1Char('/') + d::kControl, brush + d::kWetnessDynamics + QLatin1Char('/') + d::kMinimum,
        brush + d::kMixDynamics + QLatin1Char('/') + d::kMinimum,
        texture + d::kIdentifier, brush + d::kTextureScale, brush + d::kTextureBlendMode, brush + d::kInvertTexture,
        brush + d::kTextureEachTip, brush + d::kTextureDepth, brush + d::kTextureDepthDynamics + QLatin1Char('/') + d::kControl,
        brush + d::kMinimumDepth, brush + d::kTextureBrightness, brush + d::kTextureContrast,
        tool + interchange::kClassId, tool + d::kFlow, tool + d::kOpacity, tool + d::kBlendingMode, tool + d::kSmoothing,
        tool + d::kMix, tool + d::kAutoFill, tool + d::kWetness, tool + d::kDryness, tool + d::kAutoClean, tool + d::kPressure,
    };
    // Only presence is tested, so a stored 0 or false passes. Each path is an EXPECT with its own
    // text, so one run lists all the names that are missing.
    for (const QString& path : paths) EXPECT_TRUE(valueAtPath(description, path).isValid()) << qPrintable(path);

    // Values arrive in the kinds the mapping reads: unit values, numbers, engine blend modes.
    EXPECT_EQ(valueAtPath(description, computed + d::kDiameter).toMap().value(interchange::kValue), 30.0);
    // Mapped enum values arrive as decimal text and not as integers, so a reader of these fields
    // has to convert them.
    EXPECT_EQ(valueAtPath(description, dual + d::kBlendingMode), QString::number(kBlendModeMultiply));
    EXPECT_EQ(valueAtPath(description, brush + d::kTextureBlendMode), QString::number(kBlendModeScreen));
    EXPECT_EQ(valueAtPath(description, tool + d::kBlendingMode), QString::number(kBlendModeDarken));
    // The class id keeps the code found in the file, since the key mapper renames keys and not
    // this value.
    EXPECT_EQ(valueAtPath(description, tool + interchange::kClassId), QStringLiteral("MixB"));
    // In contrast to the blend modes, the control setting is a plain integer.
    EXPECT_EQ(valueAtPath(description, sizeDynamics + d::kControl), qint32(2));
}

TEST(MapResources, BlendModeCodesOfLayersAndDescriptors)
{
    // A mode can have several codes: one that layers use, marked by the flag, and at least one
    // that descriptors use.
    struct Code {
        const char* code;
        TavBlendMode mode;
        bool layer;
    };
    // The spaces belong to the codes, which are padded to four characters, and case matters:
    // "scrn" and "Scrn" are separate entries. Similar codes need care, as "div " is colour dodge,
    // "idiv" colour burn and "fdiv" divide. Subtract has two descriptor codes, so a reader must
    // accept both.
    const Code codes[] = {
        {"norm", kBlendModeNormal, true},           {"Nrml", kBlendModeNormal, false},
        {"diss", kBlendModeDissolve, true},         {"Dslv", kBlendModeDissolve, false},
        {"dark", kBlendModeDarken, true},           {"Drkn", kBlendModeDarken, false},
        {"mul ", kBlendModeMultiply, true},         {"Mltp", kBlendModeMultiply, false},
        {"idiv", kBlendModeColorBurn, true},        {"CBrn", kBlendModeColorBurn, false},
        {"lbrn", kBlendModeLinearBurn, true},       {"linearBurn", kBlendModeLinearBurn, false},
        {"dkCl", kBlendModeDarkerColor, true},      {"darkerColor", kBlendModeDarkerColor, false},
        {"lite", kBlendModeLighten, true},          {"Lghn", kBlendModeLighten, false},
        {"scrn", kBlendModeScreen, true},           {"Scrn", kBlendModeScreen, false},
        {"div ", kBlendModeColorDodge, true},       {"CDdg", kBlendModeColorDodge, false},
        {"lddg", kBlendModeLinearDodge, true},      {"linearDodge", kBlendModeLinearDodge, false},
        {"lgCl", kBlendModeLighterColor, true},     {"lighterColor", kBlendModeLighterColor, false},
        {"over", kBlendModeOverlay, true},          {"Ovrl", kBlendModeOverlay, false},
        {"sLit", kBlendModeSoftLight, true},        {"SftL", kBlendModeSoftLight, false},
        {"hLit", kBlendModeHardLight, true},        {"HrdL", kBlendModeHardLight, false},
        {"vLit", kBlendModeVividLight, true},       {"vividLight", kBlendModeVividLight, false},
        {"lLit", kBlendModeLinearLight, true},      {"linearLight", kBlendModeLinearLight, false},
        {"pLit", kBlendModePinLight, true},         {"pinLight", kBlendModePinLight, false},
        {"hMix", kBlendModeHardMix, true},          {"hardMix", kBlendModeHardMix, false},
        {"diff", kBlendModeDifference, true},       {"Dfrn", kBlendModeDifference, false},
        {"smud", kBlendModeExclusion, true},        {"Xclu", kBlendModeExclusion, false},
        {"fsub", kBlendModeSubtract, true},         {"blendSubtraction", kBlendModeSubtract, false},
        {"Sbtr", kBlendModeSubtract, false},
        {"fdiv", kBlendModeDivide, true},           {"blendDivide", kBlendModeDivide, false},
        {"hue ", kBlendModeHue, true},              {"H   ", kBlendModeHue, false},
        {"sat ", kBlendModeSaturation, true},       {"Strt", kBlendModeSaturation, false},
        {"colr", kBlendModeColor, true},            {"Clr ", kBlendModeColor, false},
        {"lum ", kBlendModeLuminosity, true},       {"Lmns", kBlendModeLuminosity, false},
        {"pass", kBlendModePassThrough, true},      {"passThrough", kBlendModePassThrough, false},
    };
    const QVariantMap map = mapResources::propertyListNamed(mapResources::kBlendingModeEnumMap);
    // No code is listed twice, so equal sizes together with the lookups below mean that the table
    // holds these entries and no others. A code added to the table has to be added here as well.
    EXPECT_EQ(map.size(), qsizetype(std::size(codes)));
    QSet<int> layerModes;
    for (const Code& c : codes) {
        EXPECT_EQ(map.value(QString::fromLatin1(c.code)), int(c.mode)) << c.code;
        if (c.layer) layerModes.insert(c.mode);
    }
    // Counts through the enum's numbers, so each value from normal to pass through needs a layer
    // code. A mode inserted between them without one fails here with its number.
    for (int mode = kBlendModeNormal; mode <= kBlendModePassThrough; ++mode) EXPECT_TRUE(layerModes.contains(mode)) << mode;

    // The writers' layer map says the same, pair for pair.
    const QVariantMap layerMap = TavResources::propertyListNamed(QStringLiteral("QVLayerBlendingModeEnumMap")).value_or(QVariantMap());
    EXPECT_EQ(layerMap.size(), layerModes.size());
    // The number of entries already matches the number of layer modes, so it is enough to look up
    // each key in the larger table.
    for (auto pair = layerMap.constBegin(); pair != layerMap.constEnd(); ++pair) EXPECT_EQ(map.value(pair.key()), pair.value()) << qPrintable(pair.key());
}

TEST(MapResources, GradientEnumerations)
{
    // Names the enum type as it stands in the file, the table registered for it, the code to
    // translate and the number expected as text.
    struct Case {
        const char* type;
        const char* mapName;
        const char* value;
        const char* expected;  // nullptr: any number but 0
    };
    const Case cases[] = {
        {"GrdF", "QVGradientTypeEnumMap", "CstS", "0"},
        {"GrdF", "QVGradientTypeEnumMap", "ClNs", "1"},
        {"Clry", "QVGradientColorStopTypeEnumMap", "UsrS", "0"},
        {"Clry", "QVGradientColorStopTypeEnumMap", "FrgC", nullptr},
        {"Clry", "QVGradientColorStopTypeEnumMap", "BckC", nullptr},
        {"ClrS", "QVNoiseGradientColorModelEnumMap", "RGBC", "0"},
        {"ClrS", "QVNoiseGradientColorModelEnumMap", "HSBl", "1"},
        {"ClrS", "QVNoiseGradientColorModelEnumMap", "LbCl", "7"},
    };
    for (const Case& c : cases) {
        // An enum is its type followed by its value. Each is led by a 32-bit length, where zero
        // means that a code of four characters follows, so the first case reads zero, GrdF, zero,
        // CstS.
        auto stream = streamOver(hexBytes("00000000") + c.type + hexBytes("00000000") + c.value);
        // Each case has its own stream and parser, so a mapper registered for one table cannot
        // answer for the next.
        auto parser = QVAdobeDescriptionParser::createWithInputStream(*stream);
        parser->registerEnumMapperForKey(QVAdobeDescriptionEnumMapper::createWithEnumMap(mapResources::propertyListNamed(QString::fromLatin1(c.mapName))),
                                         QString::fromLatin1(c.type));
        const QString number = parser->parseEnum().toString();
        // Zero is compared as text, because toInt() returns 0 for anything that is not a number
        // and would let an unmapped "CstS" pass. The other branch makes use of the same behaviour:
        // a "FrgC" left untranslated converts to 0 and fails.
        if (c.expected)
            EXPECT_EQ(number, QString::fromLatin1(c.expected)) << c.value;
        else
            EXPECT_NE(number.toInt(), 0) << c.value;
    }
}

}  // namespace
