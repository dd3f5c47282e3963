// The adjustment kinds and what an adjustment layer does in a document: its identifiers, its
// pixels over the layers below it, its preview switch, its dictionary form and its colour
// around an edit.

#include "tests/engine/image/RenderFixture.h"

#include "engine/adjustments/TavAutomaticAdjustments.h"
#include "engine/adjustments/TavCurvesAdjustment.h"
#include "engine/adjustments/TavHueSaturationAdjustment.h"
#include "engine/adjustments/TavLevelsAdjustment.h"
#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/adjustments/TavSelectiveAdjustments.h"
#include "engine/gpu/TavDissolveMergeOperation.h"
#include "engine/gpu/TavAverageMergeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavEditableAdjustment.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavException.h"
#include "util/TavResources.h"

#include <QCoreApplication>

namespace {

// The answers expected from one adjustment kind. A null type means that the lookup by document
// type is not tried, and a null controller that the kind has neither preview nor editing. The
// flags default to false, so a row spells them out only as far as the last one it needs.
struct KindRow {
    const char* className;
    const char* type;
    const char* name;
    const char* controller;
    const char* thumbnail;
    const char* operation;
    bool color = false;
    bool gradient = false;
    bool singleStorage = false;
};

// The kinds as the commands, the documents and the panels know them.
const KindRow kKinds[] = {
    {"TavBriConAdjustment", "brightness-contrast", "BrightnessContrast", "TLBrightnessContrastAdjustmentController", "AdjBrightnessContrast",
     "TavBriConOperation"},
    {"TavLevelsAdjustment", "levels", "Levels", "TLLevelsAdjustmentController", "AdjLevels", "TavLevelsOperation"},
    {"TavCurvesAdjustment", "curves", "Curves", "TLCurvesAdjustmentController", "AdjCurves", "TavCurvesOperation"},
    {"TavExposureGammaAdjustment", "exposure-gamma", "ExposureGamma", "TLExposureGammaAdjustmentController", "AdjExposureGamma",
     "TavExposureGammaOperation"},
    {"TavShadowsHighlightsAdjustment", "shadows-highlights", "ShadowsHighlights", "TLShadowsHighlightsAdjustmentController",
     "AdjShadowsHighlights", "TavShadowsHighlightsOperation"},
    {"TavVibranceAdjustment", "vibrance", "Vibrance", "TLVibranceAdjustmentController", "AdjVibrance", "TavVibranceOperation"},
    {"TavHueSaturationAdjustment", "hue-saturation", "HueSaturation", "TLHueSaturationAdjustmentController", "AdjHueSaturation",
     "TavHueSaturationOperation"},
    {"TavColorBalanceAdjustment", "color-balance", "ColorBalance", "TLColorBalanceAdjustmentController", "AdjColorBalance",
     "TavColorBalanceOperation"},
    {"TavTemperatureTintAdjustment", "temperature-tint", "TemperatureTint", "TLTemperatureTintAdjustmentController", "AdjTemperatureTint",
     "TavTemperatureTintOperation"},
    {"TavBlackAndWhiteAdjustment", "black-and-white", "BlackAndWhite", "TLBlackAndWhiteAdjustmentController", "AdjBlackAndWhite",
     "TavBlackAndWhiteOperation", true},
    {"TavInvertAdjustment", "invert", "Invert", nullptr, "AdjInvert", "TavInvertOperation"},
    {"TavPosterizeAdjustment", "posterize", "Posterize", "TLPosterizeAdjustmentController", "AdjPosterize", "TavPosterizeOperation"},
    {"TavThresholdAdjustment", "threshold", "Threshold", "TLThresholdAdjustmentController", "AdjThreshold", "TavThresholdOperation"},
    {"TavGradientMapAdjustment", "gradient-map", "GradientMap", "TLGradientMapAdjustmentController", "AdjGradientMap",
     "TavGradientMapOperation", false, true},
    {"TavSelectiveColorAdjustment", "selective-color", "SelectiveColor", "TLSelectiveColorAdjustmentController", "AdjSelectiveColor",
     "TavSelectiveColorOperation"},
    {"TavSelectiveHSLAdjustment", "selective-hsl", "SelectiveHSL", "TLSelectiveHSLAdjustmentController", "AdjSelectiveHSL",
     "TavSelectiveHSLOperation"},
    {"TavColorToTransparencyAdjustment", nullptr, "ColorToTransparency", "TLColorToTransparencyAdjustmentController", nullptr,
     "TavColTranspOperation", true},
    {"TavAutoContrastAdjustment", nullptr, "Auto Contrast", nullptr, nullptr, "TavAutoContrastOperation", false, false, true},
    {"TavAutoLevelsAdjustment", nullptr, "Auto Levels", nullptr, nullptr, "TavAutoLevelsOperation", false, false, true},
    {"TavAutoLightnessAdjustment", nullptr, "Auto Lightness", nullptr, nullptr, "TavAutoLightnessOperation", false, false, true},
    {"TavAutoSaturationAdjustment", nullptr, "Auto Saturation", nullptr, nullptr, "TavAutoSaturationOperation", false, false, true},
};

// A null pointer gives a null string, which Qt compares equal to an empty one. A kind may
// therefore answer with either where the table has no entry.
QString text(const char* value) { return value ? QString::fromLatin1(value) : QString(); }

// A kind that says nothing of its own.
class BareAdjustment : public TavAdjustment2 {
public:
    static Ptr newEmpty() { return Ptr(new BareAdjustment); }
    Ptr makeEmpty() const override { return newEmpty(); }
};

// A kind that names only its operation.
class OperationOnlyAdjustment : public TavAdjustment2 {
public:
    static Ptr newEmpty() { return Ptr(new OperationOnlyAdjustment); }
    Ptr makeEmpty() const override { return newEmpty(); }
    // With this single answer the layer can be created, which BareAdjustment does not manage, and
    // the base's other methods can be reached.
    QString adjustmentOperationClass() const override { return QStringLiteral("TavInvertOperation"); }
};

// A node processing what lies below it that does not say what its own picture is.
class BareProcessor : public TavProcessorMerger {
public:
    static Ptr newEmpty() { return Ptr(new BareProcessor); }
    Ptr makeEmpty() const override { return newEmpty(); }
    bool hasEffects() const override { return false; }
};

// The black-and-white kind handing its colour to its operation, as its parameters will.
class ColorSendingBlackAndWhite : public TavBlackAndWhiteAdjustment {
public:
    static Ptr newEmpty() { return Ptr(new ColorSendingBlackAndWhite); }
    Ptr makeEmpty() const override { return newEmpty(); }
    // Writes the colour where a test can read it back from the operation, and then lets the base
    // class do its own update. That makes it visible whether a given call resends the parameters.
    void updateOperationsParameters() override
    {
        adjustmentNode()->operation()->setParameterForName(QVariant::fromValue(colorItem()->color()), QStringLiteral("inputColor"));
        TavBlackAndWhiteAdjustment::updateOperationsParameters();
    }
};

// Gives the message of a TavUnimplemented, or an empty string if the call returns normally. The
// checks for a prefix then fail, because it is not found in an empty string. Other exceptions are
// not caught and fail the test.
template<class Call>
std::string thrownText(Call call)
{
    try {
        call();
    } catch (const TavUnimplemented& error) {
        return error.what();
    }
    return {};
}

}  // namespace

class AdjustmentLayerTest : public RenderTest {
protected:
    std::shared_ptr<TavStorage2> shownPicture()
    {
        // Must come before the read, since the display buffer may still hold the picture from
        // before the last edit.
        image->renders().cleanDisplayBuffer();
        return image->renders().getGLBufferForLevel(1)->getRAMStorageWithRect(TavRect::infinite());
    }
    template<class T>
    std::shared_ptr<T> adjustmentLayer()
    {
        // Attached without a group, the layer goes to the end of the root and so works on the
        // layers made before it. A test has to create those first.
        const auto made = TavMerger::createWithImage<T>(image);
        attach(made, nullptr);
        return made;
    }
};

TEST_F(AdjustmentLayerTest, EveryKindAnswersItsIdentifiers)
{
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(row.className);
        // The kind is looked up by its class name and made through the returned function, so a
        // kind missing from that lookup fails here.
        const auto adjustmentClass = TavEditableAdjustment::adjustmentClassForName(text(row.className));
        ASSERT_TRUE(adjustmentClass);
        const auto made = adjustmentClass(image, nullptr);
        const auto adjustment = std::dynamic_pointer_cast<TavAdjustment2>(made);
        ASSERT_TRUE(adjustment);
        EXPECT_EQ(adjustment->type(), text(row.type));
        // The single-storage kinds give their name as it stands. The others translate it in the
        // "Adjustments" context, and translating the expectation the same way keeps the check
        // independent of the language.
        const QString expectedName = row.singleStorage ? text(row.name) : QCoreApplication::translate("Adjustments", row.name);
        EXPECT_EQ(adjustment->adjustmentName(), expectedName);
        EXPECT_EQ(adjustment->controllerName(), text(row.controller));
        // Both answers follow from the controller. Invert has none, so there is nothing to preview
        // or edit, although it has a type and a thumbnail.
        EXPECT_EQ(adjustment->hasPreview(), row.controller != nullptr);
        EXPECT_EQ(adjustment->isEditable(), row.controller != nullptr);
        EXPECT_EQ(adjustment->thumbnailName(), text(row.thumbnail));
        EXPECT_EQ(adjustment->adjustmentOperationClass(), text(row.operation));
        EXPECT_EQ(adjustment->needsColor(), row.color);
        EXPECT_EQ(adjustment->needsGradient(), row.gradient);
        EXPECT_EQ(adjustment->singleStorageProcessing(), row.singleStorage);
        EXPECT_TRUE(adjustment->hasEffects());
        // The node runs the kind's operation, or passes its input through until its kernel exists.
        ASSERT_TRUE(adjustment->adjustmentNode());
        // The node carries the operation's name in both cases, which is why the name is compared
        // and not the class of the operation.
        EXPECT_EQ(adjustment->adjustmentNode()->name(), text(row.operation));
        if (row.type) {
            // A round trip: the type finds a class, and an empty object of that class must report
            // the same type.
            const auto fromType = TavMerger::classFromType(text(row.type));
            ASSERT_TRUE(fromType);
            EXPECT_EQ(fromType()->makeEmpty()->type(), text(row.type));
        }
    }
    // Older documents name hue/saturation without its dash; it is written back with it.
    const auto hue = TavMerger::createWithDictionaryImage({{"type", "huesaturation"}, {"name", "H"}}, image);
    ASSERT_TRUE(std::dynamic_pointer_cast<TavHueSaturationAdjustment>(hue));
    EXPECT_EQ(hue->dictionaryValue().value("type").toString(), "hue-saturation");
}

TEST_F(AdjustmentLayerTest, WhatAKindMustSayIsUnimplementedInTheBase)
{
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // message begins with this text. The bare kind fails during creation, because making the layer
    // already asks for its operation class.
    EXPECT_EQ(thrownText([&] { TavMerger::createWithImage<BareAdjustment>(image); }).rfind("adjustmentOperationClass: in ", 0), 0u);
    const auto adjustment = TavMerger::createWithImage<OperationOnlyAdjustment>(image);
    const std::string controller = thrownText([&] { adjustment->controllerName(); });
    EXPECT_EQ(controller.rfind("controllerName: in ", 0), 0u);
    // The class is looked for anywhere in the message, since the text around its name is not part
    // of what is checked.
    EXPECT_NE(controller.find("OperationOnlyAdjustment"), std::string::npos);
    EXPECT_EQ(thrownText([&] { adjustment->resetAdjustments(); }).rfind("resetAdjustments: in ", 0), 0u);
    // Not every unanswered question throws: the base gives an empty name.
    EXPECT_TRUE(adjustment->adjustmentName().isEmpty());
    // Creating the processor works, and it fails only when asked for its content node.
    const auto processor = TavMerger::createWithImage<BareProcessor>(image);
    const std::string content = thrownText([&] { processor->realContentNode(); });
    EXPECT_EQ(content.rfind("realContentNode: in ", 0), 0u);
    EXPECT_NE(content.find("BareProcessor"), std::string::npos);
}

TEST_F(AdjustmentLayerTest, InvertLayerAdjustsTheCompositeBelowItWithItsOpacity)
{
    solid("below", TavColor(0.2, 0.4, 0.6, 1));
    const auto invert = adjustmentLayer<TavInvertAdjustment>();
    // Each channel becomes 1 - c: 0.2, 0.4, 0.6 turn into 0.8, 0.6, 0.4, which is 204, 153, 102 in
    // 8-bit units. Alpha is not inverted.
    expectPixel(pixel(shownPicture(), 10, 10), {204, 153, 102, 255}, "inverted");
    setFloat(invert, "opacity", 0.5f);
    // setFloat writes with notifications off, so the layer has not heard of the new opacity. The
    // test passes it on by hand: first the parameters are invalidated, then the nodes are marked
    // dirty so that the picture is processed again.
    invert->invalidateParameters();
    invert->dirtyNodes();
    // Halfway between a channel and its inverse is 0.5 whatever the colour: (0.2 + 0.8) / 2 for
    // red, (0.4 + 0.6) / 2 for green. That is 127.5, hence 128 in all three.
    expectPixel(pixel(shownPicture(), 10, 10), {128, 128, 128, 255}, "half inverted");
}

TEST_F(AdjustmentLayerTest, ClippingInvertChangesOnlyItsBase)
{
    solid("A", kRed);
    // B covers only the left half, x 0 … 31, so one picture shows the clipped invert at x 10 and
    // the uncovered layer A at x 50.
    solid("B", kBlue, nullptr, TavRect(0, 0, 32, 64));
    const auto invert = adjustmentLayer<TavInvertAdjustment>();
    setMasking(invert, 3);
    // The masking was set quietly, so the graph has to be told that its wiring is out of date.
    image->invalidateGraph();
    const auto shown = shownPicture();
    expectPixel(pixel(shown, 10, 10), {255, 255, 0, 255}, "B inverted");
    // An invert that was not clipped would turn this red into (0, 255, 255).
    expectPixel(pixel(shown, 50, 10), {255, 0, 0, 255}, "A where B does not reach");
}

TEST_F(AdjustmentLayerTest, MergeFollowsTheFillBlendingButNeverClips)
{
    solid("below", kRed);
    const auto invert = adjustmentLayer<TavInvertAdjustment>();
    // Rebuilds the graph before looking, because the settings were changed without rendering and
    // the merge operation is to be the one for the present settings. The raw pointer is used at
    // once and not kept across the next rebuild.
    auto mergeOperation = [&] {
        image->invalidateGraph();
        image->updateGraphIfNecessary();
        return invert->mergeNode()->operation().get();
    };
    EXPECT_TRUE(dynamic_cast<TavAverageMergeOperation*>(mergeOperation()));
    invert->effects()->fillEffect()->properties()->setIntegerForKey(2, QStringLiteral("blending"));
    EXPECT_TRUE(dynamic_cast<TavDissolveMergeOperation*>(mergeOperation()));
    invert->effects()->fillEffect()->properties()->setIntegerForKey(1, QStringLiteral("blending"));
    // With this masking a clipping layer would need another merge. The adjustment's merge must
    // stay the plain one.
    setMasking(invert, 3);
    EXPECT_TRUE(dynamic_cast<TavAverageMergeOperation*>(mergeOperation()));
}

TEST_F(AdjustmentLayerTest, PreviewSwitchAndNaming)
{
    solid("below", TavColor(0.2, 0.4, 0.6, 1));
    const auto invert = adjustmentLayer<TavInvertAdjustment>();
    const auto node = invert->adjustmentNode();
    // Kept to check that showing the preview again brings back this very object and not a new one
    // with default parameters.
    const auto operation = node->operation();

    // Showing a preview that is not hidden must change nothing and leave no operation set aside.
    invert->showPreview();
    EXPECT_EQ(node->operation(), operation);
    EXPECT_FALSE(node->operationBak());
    // Hiding replaces the node's operation with one that hands its input on, so the graph keeps
    // its shape and only the effect disappears.
    invert->hidePreview();
    const auto parked = node->operation();
    // If the second call set the pass-through aside in place of the real operation, the invert
    // would be lost when the preview is shown again.
    invert->hidePreview();
    EXPECT_EQ(node->operation(), parked) << "hidden twice is hidden once";
    EXPECT_TRUE(dynamic_cast<TavPassthroughOperation*>(parked.get()));
    // Swapping the operation does not by itself redo the tiles, so the picture is refreshed before
    // it is read.
    invert->refresh();
    expectPixel(pixel(shownPicture(), 10, 10), {51, 102, 153, 255}, "input unchanged while hidden");
    invert->showPreview();
    EXPECT_EQ(node->operation(), operation);
    EXPECT_FALSE(node->operationBak());
    invert->refresh();
    expectPixel(pixel(shownPicture(), 10, 10), {204, 153, 102, 255}, "inverted again");

    invert->setName(QStringLiteral("Warm"));
    // The node began with its operation's name. Naming the layer renames the node too, with "
    // Adjustment" appended.
    EXPECT_EQ(node->name(), "Warm Adjustment");
    EXPECT_EQ(invert->description(), "Warm Adjustment");
}

TEST_F(AdjustmentLayerTest, DictionaryFormHoldsTheColourOrGradientTheKindNeeds)
{
    const auto blackAndWhite = TavMerger::createWithImage<TavBlackAndWhiteAdjustment>(image);
    const auto gradientMap = TavMerger::createWithImage<TavGradientMapAdjustment>(image);
    const auto levels = TavMerger::createWithImage<TavLevelsAdjustment>(image);
    // Each key is written only by a kind that needs it: black and white a colour, the gradient map
    // a gradient, and levels neither.
    EXPECT_TRUE(blackAndWhite->dictionaryValue().contains("color"));
    EXPECT_FALSE(blackAndWhite->dictionaryValue().contains("gradient"));
    EXPECT_TRUE(gradientMap->dictionaryValue().contains("gradient"));
    EXPECT_FALSE(gradientMap->dictionaryValue().contains("color"));
    for (const char* key : {"color", "gradient"}) EXPECT_FALSE(levels->dictionaryValue().contains(key)) << key;

    // A stored colour comes back; a missing or mistyped one reads the white default.
    blackAndWhite->setColor(TavColorPresetItem::redColor());
    const auto read = std::static_pointer_cast<TavAdjustment2>(TavMerger::createWithDictionaryImage(blackAndWhite->dictionaryValue(), image));
    EXPECT_TRUE(read->colorItem()->isEqualToColor(*TavColorPresetItem::redColor()));
    // The invalid variant stands for a dictionary without the key, the string for a key that holds
    // a value of the wrong type.
    for (const QVariant& bad : {QVariant(), QVariant(QStringLiteral("red"))}) {
        QVariantMap dictionary = blackAndWhite->dictionaryValue();
        if (bad.isValid()) dictionary.insert("color", bad);
        else dictionary.remove("color");
        const auto fallback = std::static_pointer_cast<TavAdjustment2>(TavMerger::createWithDictionaryImage(dictionary, image));
        // The fallback is the default item itself, compared by pointer, and the next line checks
        // that it is white.
        EXPECT_EQ(fallback->colorItem(), fallback->defaultColor());
        EXPECT_TRUE(fallback->colorItem()->isEqualToColor(*TavColorPresetItem::whiteColor()));
    }

    // A copy owns its own items.
    const auto copy = std::static_pointer_cast<TavAdjustment2>(blackAndWhite->clone());
    // The items are shared pointers, so a clone that copied just the pointer would pass later
    // edits on to its source. Setting red to 0 in the copy shows that the source keeps its own.
    ASSERT_NE(copy->colorItem(), blackAndWhite->colorItem());
    copy->colorItem()->properties()->setFloatForKey(0, QStringLiteral("red"));
    EXPECT_TRUE(blackAndWhite->colorItem()->isEqualToColor(*TavColorPresetItem::redColor()));
    const auto gradientCopy = std::static_pointer_cast<TavAdjustment2>(gradientMap->clone());
    ASSERT_TRUE(gradientCopy->gradient());
    EXPECT_NE(gradientCopy->gradient(), gradientMap->gradient());
}

TEST_F(AdjustmentLayerTest, CancelPutsTheSavedColourBackAndResendsIt)
{
    const auto adjustment = TavMerger::createWithImage<ColorSendingBlackAndWhite>(image);
    const auto original = adjustment->colorItem();
    // Takes the copy of the colour that a cancel puts back, so it has to come before the first
    // change.
    adjustment->prepareModalEditing();
    adjustment->setColor(TavColorPresetItem::redColor());
    // Sent by hand here, so that the operation verifiably holds red before the cancel.
    adjustment->updateOperationsParameters();
    const auto sent = [&] { return adjustment->adjustmentNode()->operation()->parameters().value("inputColor").value<TavColor>(); };
    EXPECT_EQ(sent(), TavColor(1, 0, 0, 1));
    adjustment->cancelModalEditing();
    EXPECT_TRUE(adjustment->colorItem()->isEqualToColor(*original));
    // The restored item equals the original in value but is another object, so a pointer to the
    // colour item taken before the edit does not refer to the current one afterwards.
    EXPECT_NE(adjustment->colorItem(), original) << "the copy taken at the start";
    // White is the default colour the layer started with. The test does not update the parameters
    // after the cancel, so the cancel itself must have sent it.
    EXPECT_EQ(sent(), TavColor(1, 1, 1, 1));
}

TEST_F(AdjustmentLayerTest, ThumbnailIsTheKindsImage)
{
    const auto invert = TavMerger::createWithImage<TavInvertAdjustment>(image);
    const QImage thumbnail = invert->thumbnailWithSizeScaleBgColor(TavSize(20, 20), 2, kRed);
    EXPECT_FALSE(thumbnail.isNull());
    // Size, scale and background do not matter here: the result equals the resource image as
    // loaded.
    EXPECT_EQ(thumbnail, TavResources::imageNamed(QStringLiteral("AdjInvert")));
    const auto automatic = TavMerger::createWithImage<TavAutoLevelsAdjustment>(image);
    // The automatic kinds name no thumbnail, and the answer is a null image, which a caller has to
    // expect.
    EXPECT_TRUE(automatic->thumbnailWithSizeScaleBgColor(TavSize(20, 20), 1, kRed).isNull());
}
