// Interface texts through the translation system.

#include "platform/TavLocalization.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A key without a text comes back unchanged, whether given as a literal or as a QString. Callers
// may therefore pass a full English sentence as the key and show the answer directly.
TEST(TavLocalization, UntranslatedKeyAnswersItself)
{
    EXPECT_EQ(TavLocalization::tr("Presets", "cm"), "cm");
    EXPECT_EQ(TavLocalization::tr("Alerts", QStringLiteral("Could not read file")), "Could not read file");
}

TEST(TavLocalization, BuiltInTablesNameTheKeysThatAreNotEnglish)
{
    EXPECT_EQ(TavLocalization::tr("Filters", "GaussianBlur"), "Gaussian Blur");
    // The text can't be derived from this key by splitting it into words, so it has to come from a
    // table entry.
    EXPECT_EQ(TavLocalization::tr("Filters", QStringLiteral("EdgeDetectSimple")), "Find Edges");
    EXPECT_EQ(TavLocalization::tr("Adjustments", "BlackAndWhite"), "Black & White");
    // A key of one table is not a key of another.
    EXPECT_EQ(TavLocalization::tr("Alerts", "GaussianBlur"), "GaussianBlur");
}

// The keys the commands look up for their undo steps and titles name them as the menus do: none
// answers itself, and none reads as a run-together key ("Undo AddLayer").
TEST(TavLocalization, CommandKeysAnswerHumanNames)
{
    // One lookup, kept as plain literals; k.key doubles as the text that must not come back.
    struct Key {
        const char* table;
        const char* key;
    };
    const Key keys[] = {
        {"Menu", "AddLayer"},          {"Menu", "AddLayerViaCopy"},     {"Menu", "AddLayerViaCut"},     {"Menu", "AddLayerViaMerge"},
        {"Menu", "DuplicateLayer"},    {"Menu", "PasteLayers"},         {"Menu", "CropToSelection"},    {"Menu", "CropToImageBounds"},
        {"Menu", "MergeDown"},         {"Menu", "MergeGroup"},          {"Menu", "MergeSelected"},      {"Menu", "MergeVisible"},
        {"Menu", "MergeAll"},          {"Menu", "FlattenImage"},        {"Menu", "SelectAllFull"},      {"Menu", "InvertSelection"},
        {"Menu", "HardEdgeSelection"}, {"Menu", "AlphaToSelection"},    {"Menu", "ExpandSelection"},    {"Menu", "ContractSelection"},
        {"Menu", "SmoothSelection"},   {"Menu", "BorderSelection"},     {"Menu", "FeatherSelection"},   {"Menu", "ApplyLastFilter"},
        {"Menu", "EditAdjustmentLayer"}, {"Menu", "ShowHelpers"},       {"Menu", "ShowGuides"},         {"Menu", "ShowGrid"},
        {"Menu", "ShowPixelGrid"},     {"Menu", "SnapToGrid"},          {"Menu", "SnapToGuidelines"},   {"Menu", "SnapToImageBounds"},
        {"Menu", "SnapToImageCenter"}, {"Menu", "SnapToLayerBounds"},   {"Menu", "SnapToLayerCenter"},  {"MenuSettings", "ResizeImage"},
    };
    // Matches a small letter directly followed by a capital: "AddLayer" is caught at "dL", while
    // "Add Layer" passes because of the space.
    const QRegularExpression runTogether(QStringLiteral("[a-z][A-Z]"));
    for (const Key& k : keys) {
        SCOPED_TRACE(k.key);
        const QString text = TavLocalization::tr(k.table, k.key);
        // Catches a missing entry, since an unknown key answers itself. The pattern below also
        // catches an entry that exists but still holds run-together words.
        EXPECT_NE(text, QLatin1String(k.key));
        EXPECT_FALSE(text.contains(runTogether)) << text.toStdString();
    }
    // The loop only rules out bad forms, so two texts are also checked word for word.
    EXPECT_EQ(TavLocalization::tr("Menu", "AddLayer"), "Add Layer");
    EXPECT_EQ(TavLocalization::tr("Menu", "MergeDown"), "Merge Down");
}
