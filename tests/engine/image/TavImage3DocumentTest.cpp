// The image document: a new document's state, its document properties, and its dictionary form
// through JSON text and back, with the refusal of sizes no canvas can have.

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageGuides.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavGroupNesting.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavErrorAdditions.h"

#include <QJsonDocument>

#include <numbers>

#include <gtest/gtest.h>

namespace {

// Builds image documents, changes them through their helper, geometry, layer and session parts,
// and checks what they report and save. The storage tests write a document to a dictionary, pass
// it through JSON text and load it again, or load handmade dictionaries whose sizes, nesting or
// value types are wrong. Others count notifications and feature calls with small listener classes,
// which have to be attached before the action they observe. The load helper returns a null
// document and fills in the error when a dictionary is refused, so tests check both.
QVariantMap throughJsonText(const QVariantMap& dictionary)
{
    const QByteArray text = QJsonDocument::fromVariant(dictionary).toJson();
    return QJsonDocument::fromJson(text).toVariant().toMap();
}

// Passes an empty URL, since these dictionaries come from memory. The caller owns the error, which
// must be empty beforehand if its absence is to mean success.
std::shared_ptr<TavImage3> load(const QVariantMap& dictionary, std::optional<TavError>& error)
{
    return TavImageStoredForm::createWithDictionaryURL(dictionary, QString(), error);
}

// Reads any numeric property as a float, so flags and whole numbers can be checked with the same
// helper: a switched-off flag reads as 0.
float value(const std::shared_ptr<TavImage3>& image, const char* key)
{
    return image->properties()->floatForKey(QString::fromLatin1(key));
}

// The symmetry line starts at half the width, 1000 / 2 = 500, and runs from top to bottom, 0 to
// 800. Resetting it gives a different line: it reaches a tenth of the height past both edges, 800
// / 10 = 80, so it runs from -80 to 880.
TEST(TavImage3Document, NewDocumentStartsEmptyWithItsDefaults)
{
    const auto image = TavImage3::createWithSize(TavSize(1000, 800));
    EXPECT_TRUE(image->rootLayers()->allDescendants().isEmpty());
    EXPECT_EQ(image->colorProfile(), ColorProfileUtils::srgbProfileName());
    EXPECT_EQ(image->mipmapLevel(), 1);
    EXPECT_EQ(image->undoManager()->levelsOfUndo(), 100);
    EXPECT_TRUE(image->graphIsInvalid());

    EXPECT_FLOAT_EQ(value(image, "symmP1X"), 500);
    EXPECT_FLOAT_EQ(value(image, "symmP1Y"), 0);
    EXPECT_FLOAT_EQ(value(image, "symmP2X"), 500);
    EXPECT_FLOAT_EQ(value(image, "symmP2Y"), 800);
    image->helpers().resetSymmetryToDefaults();
    EXPECT_FLOAT_EQ(value(image, "symmP1X"), 500);
    EXPECT_FLOAT_EQ(value(image, "symmP1Y"), -80);
    EXPECT_FLOAT_EQ(value(image, "symmP2X"), 500);
    EXPECT_FLOAT_EQ(value(image, "symmP2Y"), 880);

    EXPECT_FLOAT_EQ(value(image, "resolution"), 72);
    const auto angle = image->properties()->propertyForKey(QStringLiteral("persAngle"));
    angle->setValueQuiet(std::numbers::pi_v<float> / 2);
    // The angle is stored in radians and shown in degrees through the conversion factor: pi / 2
    // comes out as 90. The tolerance absorbs float rounding.
    EXPECT_NEAR(angle->value() * angle->conversionFactor(), 90, 1e-3);
}

// Sets values that differ from the defaults, so that a field lost on the way shows up as its
// default. It also fixes which properties are meant for the session alone and must not be written.
TEST(TavImage3Document, DictionaryRoundTripsThroughJsonText)
{
    const auto image = TavImage3::createWithSize(TavSize(640, 480));
    image->setExifData(
        QVariantMap{{QStringLiteral("Make"), QStringLiteral("Camera")}, {QStringLiteral("ProfileName"), image->colorProfile()}});
    image->setVideoRecording(true);
    image->setTimeSpent(1234.5);
    // 2^53 + 1 is the first whole number a double cannot hold; it would round to 2^53. The count
    // survives only if it travels as an integer or as text through writing, JSON and reading.
    const quint64 strokes = (quint64(1) << 53) + 1;
    image->setStrokesMade(strokes);
    image->properties()->setFloatForKey(250, QStringLiteral("gridSpacing"));
    image->properties()->setFloatForKey(300, QStringLiteral("resolution"));
    image->properties()->setFloatForKey(1, QStringLiteral("mirrorView"));
    // Asking for a colour is what makes it part of the saved form, so the getters are called for
    // all six before the document is written.
    for (const auto& color : {image->helpers().persColor1(), image->helpers().persColor2(), image->helpers().persColor3(), image->helpers().gridColor1(), image->helpers().gridColor2(),
                              image->helpers().guidelinesColor()})
        ASSERT_TRUE(color);
    image->helpers().setPersColor1(TavColorPresetItem::colorWithRedGreenBlue(0.25, 0.5, 0.75));

    const QVariantMap dictionary = throughJsonText(image->storedForm().dictionaryValue());
    // The first perspective colour is stored under a key without its number, unlike the name used
    // in code. A reader or writer changed to use persColor1 would no longer match saved documents.
    EXPECT_TRUE(dictionary.contains(QStringLiteral("persColor")));
    EXPECT_FALSE(dictionary.contains(QStringLiteral("persColor1")));
    EXPECT_FALSE(dictionary.contains(QStringLiteral("selection")));
    const QVariantMap properties = dictionary.value(QStringLiteral("properties")).toMap();
    // Symmetry and mirroring are left out of the saved properties, so a loaded document starts
    // with its own defaults for them. That is why mirrorView was set to 1 above and must read 0
    // after loading.
    for (const char* unsaved : {"symmEnabled", "symmCount", "symmP1X", "symmP2Y", "mirrorView"})
        EXPECT_FALSE(properties.contains(QString::fromLatin1(unsaved))) << unsaved;

    std::optional<TavError> error;
    const auto loaded = load(dictionary, error);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(error);
    EXPECT_EQ(loaded->size(), TavSize(640, 480));
    EXPECT_EQ(loaded->colorProfile(), image->colorProfile());
    ASSERT_TRUE(loaded->exifData());
    // The profile name is kept in the exif entry too, and has to agree with the document's own
    // profile after loading.
    EXPECT_EQ(loaded->exifData()->value(QStringLiteral("ProfileName")).toString(), image->colorProfile());
    EXPECT_EQ(loaded->exifData()->value(QStringLiteral("Make")).toString(), QStringLiteral("Camera"));
    EXPECT_TRUE(loaded->videoRecording());
    EXPECT_DOUBLE_EQ(loaded->timeSpent(), 1234.5);
    EXPECT_EQ(loaded->strokesMade(), strokes);
    EXPECT_FLOAT_EQ(value(loaded, "gridSpacing"), 250);
    EXPECT_FLOAT_EQ(value(loaded, "resolution"), 300);
    EXPECT_FLOAT_EQ(value(loaded, "mirrorView"), 0);
    EXPECT_FLOAT_EQ(value(loaded, "symmP1Y"), 0);
    // Cast and asserted before use, so a colour of another type ends the test here and not in a
    // null dereference.
    const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(loaded->helpers().persColor1());
    ASSERT_TRUE(color);
    EXPECT_TRUE(color->isEqualToColor(*std::dynamic_pointer_cast<TavColorPresetItem>(image->helpers().persColor1())));
    EXPECT_TRUE(std::dynamic_pointer_cast<TavColorPresetItem>(loaded->helpers().guidelinesColor())
                    ->isEqualToColor(*std::dynamic_pointer_cast<TavColorPresetItem>(image->helpers().guidelinesColor())));
}

// The guides the document reads come back unchanged; a new document writes empty guides and no
// selection.
TEST(TavImage3Document, GuidesEntryRoundTrips)
{
    const QVariantMap fresh = TavImage3::createWithSize(TavSize(64, 64))->storedForm().dictionaryValue();
    // The entry is a map holding a list under the same name, so guidelines appears twice in the
    // path. Tests and callers that read the lines have to go through both levels.
    EXPECT_EQ(fresh.value(QStringLiteral("guidelines")), QVariant(QVariantMap{{QStringLiteral("guidelines"), QVariantList()}}));
    EXPECT_FALSE(fresh.contains(QStringLiteral("selection")));

    const QVariantList lines{QVariantMap{{QStringLiteral("direction"), 1}, {QStringLiteral("location"), 10.5}},
                             QVariantMap{{QStringLiteral("direction"), 2}, {QStringLiteral("location"), 20.0}}};
    const QVariantMap guides{{QStringLiteral("guidelines"), lines}};
    QVariantMap dictionary = fresh;
    dictionary.insert(QStringLiteral("guidelines"), guides);
    // The input goes through JSON before loading and the output after saving, so both sides of the
    // comparison have the number types JSON gives them.
    const QVariantMap read = throughJsonText(dictionary);
    std::optional<TavError> error;
    const auto loaded = load(read, error);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->helpers().guides());
    const QVariantMap written = throughJsonText(loaded->storedForm().dictionaryValue());
    // Without this check the comparison below would also pass if both sides were empty.
    EXPECT_FALSE(read.value(QStringLiteral("guidelines")).toMap().isEmpty());
    EXPECT_EQ(written.value(QStringLiteral("guidelines")), read.value(QStringLiteral("guidelines")));
}

// No colorProfile entry is given, so the name is taken from the exif data. The width of 511.7 is
// cut down to 511 and not rounded to 512.
TEST(TavImage3Document, ProfileComesFromExifWhenNotStoredAndColoursNeverAskedForAreNotWritten)
{
    const QVariantMap exif{{QStringLiteral("ProfileName"), QStringLiteral("Display P3")}};
    std::optional<TavError> error;
    const auto image = load({{QStringLiteral("width"), 511.7}, {QStringLiteral("height"), 300}, {QStringLiteral("exif"), exif},
                             {QStringLiteral("persColor1"), QVariantMap{{QStringLiteral("red"), 1}}}},
                            error);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), TavSize(511, 300));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Display P3"));
    const QVariantMap dictionary = image->storedForm().dictionaryValue();
    // Nothing in this test asks for a colour, and writing the document must not create one either.
    for (const char* key : {"persColor", "persColor2", "persColor3", "gridColor1", "gridColor2", "guidelinesColor"})
        EXPECT_FALSE(dictionary.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(dictionary.contains(QStringLiteral("persColor1")));
}

// The widths cover a missing entry, zero, a negative, a fraction below one pixel, one past the
// largest size, a number far beyond any integer type, and values that are no number at all. The
// text 800 and the list are refused although a usable number could be read out of them.
TEST(TavImage3Document, UnusableSizesGiveNoDocumentAndErrorCorrupted)
{
    const QVariant wrongTypes[] = {QVariant(), QVariant(0), QVariant(-5), QVariant(0.5), QVariant(16385), QVariant(1e300),
                                   QVariant(QStringLiteral("800")), QVariant(true), QVariant(QVariantList{800})};
    for (const QVariant& width : wrongTypes) {
        QVariantMap dictionary{{QStringLiteral("height"), 600}, {QStringLiteral("layers"), QVariantMap()}};
        // An invalid QVariant stands for a missing key, so nothing is inserted for it.
        if (width.isValid()) dictionary.insert(QStringLiteral("width"), width);
        // Fresh in each round, so an error from the previous width cannot pass for this one.
        std::optional<TavError> error;
        EXPECT_FALSE(load(dictionary, error)) << width.toString().toStdString();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, tlerror::TLDocumentErrorCorrupted);
        EXPECT_EQ(tlerror::localizedFormattedMessage(*error), QStringLiteral("Failed to open the document."));
    }
    std::optional<TavError> error;
    // The limits themselves are accepted: 16384 is the largest side and 1 the smallest. Together
    // with 16385 above, this pins the upper bound exactly.
    EXPECT_TRUE(load({{QStringLiteral("width"), 16384}, {QStringLiteral("height"), 1}}, error));
}

// Groups nest as deep as a saved document reads back and no deeper: the add-group command stops
// at the bound, a document at the bound is written and read again, and a deeper tree is refused.
TEST(TavImage3Document, GroupsNestNoDeeperThanASavedDocumentReadsBack)
{
    constexpr int bound = TavGroupNesting::kMaxNestedGroups;
    const auto image = TavImage3::createWithSize(TavSize(64, 64));
    // Runs bound + 1 times, one more than allowed. The last call must add nothing, which is why
    // the count afterwards is bound.
    for (int n = 0; n <= bound; ++n) image->layers().addLayersGroup();
    EXPECT_EQ(TavGroupNesting::groupsInMerger(*image->rootLayers()), bound);

    QJsonParseError parsed{};
    // Qt's JSON parser has a nesting limit of its own and returns a null document beyond it.
    // Asking for the parse error tells that case apart from a refusal by the loader.
    const QJsonDocument text = QJsonDocument::fromJson(QJsonDocument::fromVariant(image->storedForm().dictionaryValue()).toJson(), &parsed);
    ASSERT_EQ(parsed.error, QJsonParseError::NoError) << parsed.errorString().toStdString();
    std::optional<TavError> error;
    const auto loaded = load(text.toVariant().toMap(), error);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(error);
    EXPECT_EQ(TavGroupNesting::groupsInMerger(*loaded->rootLayers()), bound);

    QVariantMap tree;
    // Builds the tree from the inside out. Round 0 makes an empty innermost group and each later
    // round wraps the tree so far, giving bound + 1 nested groups. With a bound of 2, for example,
    // the rounds 0, 1 and 2 would give three.
    for (int n = 0; n <= bound; ++n)
        tree = {{QStringLiteral("type"), QStringLiteral("group")}, {QStringLiteral("layers"), n == 0 ? QVariantList() : QVariantList{tree}}};
    const QVariantMap deeper{{QStringLiteral("width"), 64}, {QStringLiteral("height"), 64}, {QStringLiteral("layers"), QVariantMap{{QStringLiteral("layers"), QVariantList{tree}}}}};
    // The same variable was used for the successful load, so it is cleared to make sure that the
    // error checked below comes from this one.
    error.reset();
    EXPECT_FALSE(load(deeper, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, tlerror::TLDocumentErrorCorrupted);
}

// Apart from the size, which must be usable, a wrongly typed entry does not stop the load; the
// field falls back as if the key were missing. The text 300 is not converted, so the resolution
// stays 72, and a negative stroke count becomes 0 instead of wrapping round to a huge unsigned
// number.
TEST(TavImage3Document, ValuesOfTheWrongJsonTypeCountAsAbsent)
{
    std::optional<TavError> error;
    const auto image = load({{QStringLiteral("width"), 100},
                             {QStringLiteral("height"), 100},
                             {QStringLiteral("layers"), QVariantList{1, 2}},
                             {QStringLiteral("exif"), QStringLiteral("text")},
                             {QStringLiteral("colorProfile"), 5},
                             {QStringLiteral("recording"), QStringLiteral("yes")},
                             {QStringLiteral("timeSpent"), QVariantMap()},
                             {QStringLiteral("strokesMade"), -3},
                             {QStringLiteral("properties"), QVariantMap{{QStringLiteral("resolution"), QStringLiteral("300")}}},
                             {QStringLiteral("gridColor1"), 7}},
                            error);
    ASSERT_TRUE(image);
    // A root without its dictionary is given a new identity, which the load records.
    EXPECT_TRUE(image->rootLayers()->allDescendants().isEmpty());
    EXPECT_FALSE(image->exifData());
    EXPECT_TRUE(image->colorProfile().isEmpty());
    EXPECT_FALSE(image->videoRecording());
    EXPECT_EQ(image->timeSpent(), 0);
    EXPECT_EQ(image->strokesMade(), 0u);
    EXPECT_FLOAT_EQ(value(image, "resolution"), 72);
    // The number given for the colour is dropped, so it is not written back as if it had been a
    // colour.
    EXPECT_FALSE(image->storedForm().dictionaryValue().contains(QStringLiteral("gridColor1")));
}

// Receives the change by both routes, the direct delegate call and the posted notification.
// Separate counters show whether one of them is missed or fires twice.
struct ProfileListener : TavImageColorProfileChangeDelegate {
    int delegateCalls = 0;
    int notifications = 0;
    void colorProfileDidChangeInImage(TavImage3&) override { ++delegateCalls; }
    void colorProfileChanged(const TavNotification&) { ++notifications; }
};

// Setting the profile the document already has must be silent, and a real change is announced once
// by each route. The last part shows that new exif data counts as a change of profile too.
TEST(TavImage3Document, ColourProfileChangesAreAnnouncedOnceAndItsSpaceIsBuiltOnce)
{
    const auto image = TavImage3::createWithSize(TavSize(100, 100));
    const auto listener = std::make_shared<ProfileListener>();
    image->setColorProfileDelegate(listener);
    const auto center = TavNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(listener, &ProfileListener::colorProfileChanged,
                                          QStringLiteral("TavColorProfileChangedNotification"));

    // The same name a new document starts with, so both counters must still be 0.
    image->geometry().setColorProfile(ColorProfileUtils::srgbProfileName());
    EXPECT_EQ(listener->delegateCalls, 0);
    EXPECT_EQ(listener->notifications, 0);
    image->geometry().setColorProfile(QStringLiteral("Linear sRGB"));
    EXPECT_EQ(listener->delegateCalls, 1);
    EXPECT_EQ(listener->notifications, 1);
    const auto linear = image->geometry().colorSpace();
    // Compares pointers: the second call has to return the colour space built by the first.
    EXPECT_EQ(image->geometry().colorSpace(), linear);
    EXPECT_EQ(linear->transferFunction(), QColorSpace::TransferFunction::Linear);

    image->setExifData(QVariantMap{{QStringLiteral("Make"), QStringLiteral("Camera")}});
    // The new exif data holds no profile name, so the document's profile is cleared. The colour
    // space then falls back to sRGB and not to the linear one built before, so the kept space has
    // to be replaced along with the name.
    EXPECT_TRUE(image->colorProfile().isEmpty());
    EXPECT_EQ(*image->geometry().colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(listener->notifications, 2);
    const QVariantMap dictionary = image->storedForm().dictionaryValue();
    // An empty profile is left out of the dictionary and is not added to the exif entry either.
    EXPECT_FALSE(dictionary.contains(QStringLiteral("colorProfile")));
    EXPECT_FALSE(dictionary.value(QStringLiteral("exif")).toMap().contains(QStringLiteral("ProfileName")));
    // The notification centre is shared by the whole process, so the observer is removed before
    // later tests post to it.
    center->removeObserver(TavObjectRef(listener));
}

// Stands in for the paint drawable class while the stroke engine does not register its own.
class StandInPaintDrawable : public TavDrawable3 {
public:
    // Static and without arguments so that it can be registered under a class name and called when
    // a drawable of that name is needed. It returns the base pointer, and makeEmpty uses it as
    // well, so both ways give the same class.
    static std::shared_ptr<TavDrawable3> newEmptyDrawable() { return std::shared_ptr<TavDrawable3>(new StandInPaintDrawable); }
    Ptr makeEmpty() const override { return newEmptyDrawable(); }
    bool selectionCutsCurrentContent() const override { return false; }
    bool cleanAfterBlit() const override { return true; }
    // Merges with a passthrough operation, so no real stroke operation is needed to build the
    // drawable's nodes.
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavPassthroughOperation>; }
};

// Counts layer tree notifications, so a test can show that none were posted.
struct TreeListener {
    int notifications = 0;
    void treeChanged(const TavNotification&) { ++notifications; }
};

// A new document gives 3, and a CMYK profile changes it to 4. The last two cases follow the CMYK
// one, so they also show that the mode goes back to 3, even for a name that is not recognised.
TEST(TavImage3Document, ColourModeFollowsTheProfilesColourModel)
{
    const auto image = TavImage3::createWithSize(TavSize(10, 10));
    EXPECT_EQ(image->geometry().colorModeBasedOnColorProfile(), 3);
    const std::pair<const char*, int> cases[] = {{"Generic CMYK", 4}, {"Linear sRGB", 3}, {"No Such Profile", 3}};
    for (const auto& [name, mode] : cases) {
        image->geometry().setColorProfile(QString::fromLatin1(name));
        EXPECT_EQ(image->geometry().colorModeBasedOnColorProfile(), mode) << name;
    }
}

// The preview is a throwaway document: it has no undo manager, and building its two layers must
// not announce a tree change.
TEST(TavImage3Document, BrushPreviewPaintsOnAnEmptyLayerOverTheBackground)
{
    // Has to come before the preview is made, because the preview's paint layer looks its drawable
    // class up by this name.
    TavDrawable3::registerClass(QStringLiteral("TavPaintDrawable"), &StandInPaintDrawable::newEmptyDrawable);
    const auto listener = std::make_shared<TreeListener>();
    const auto center = TavNotificationCenter::defaultCenter();
    // Attached before the preview exists, so that notifications posted while it is being built are
    // counted.
    center->addObserverSelectorNameObject(listener, &TreeListener::treeChanged, TavMerger::TavLayerTreeDidChange);

    const auto preview = TavImage3::createForBrushPreviewWithSize({64, 48});
    EXPECT_EQ(preview->undoManager(), nullptr);
    const auto layers = preview->rootLayers()->mergersArray();
    // Asserted before indexing and casting below. Index 0 is the background and index 1 the layer
    // painted on.
    ASSERT_EQ(layers.size(), 2);
    const auto background = std::static_pointer_cast<TavLoadContentMerger>(layers[0]);
    const auto paint = std::static_pointer_cast<TavLoadContentMerger>(layers[1]);
    const TavColor backgroundColor = background->contentNode()->mipmapBuffer()->bufferInLevel(1)->colorAtLocation(TavPoint(5, 5));
    // The tolerance is one step of an 8-bit channel. 0.1 * 255 = 25.5 can be stored as 25 or 26,
    // which read back as about 0.098 and 0.102, both within 1/255 of 0.1.
    for (const double channel : {backgroundColor.r, backgroundColor.g, backgroundColor.b}) EXPECT_NEAR(channel, 0.1, 1.0 / 255);
    EXPECT_EQ(backgroundColor.a, 1);
    EXPECT_EQ(background->drawable(), nullptr);
    const auto drawable = paint->drawable();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->drawableMode(), 5);
    // The drawable and its two auxiliary drawables each use a different buffer format, 7, 1 and 5,
    // so the three are checked separately.
    EXPECT_EQ(drawable->contentNode()->mipmapBuffer()->format(), 7);
    EXPECT_EQ(drawable->auxDrawable()->contentNode()->mipmapBuffer()->format(), 1);
    EXPECT_EQ(drawable->auxFinalizeDrawable()->contentNode()->mipmapBuffer()->format(), 5);
    EXPECT_EQ(listener->notifications, 0);
    center->removeObserver(TavObjectRef(listener));
}

// A feature running on the canvas, counting what the helper actions ask of it.
class CountingFeature : public TavImageFeature {
public:
    // The name decides which helper actions reach the feature, so one class can play the grid or
    // the perspective grid.
    explicit CountingFeature(QString name) : m_name(std::move(name)) {}
    QString featureClassName() const override { return m_name; }
    void reset() override { ++resets; }
    void resetAngle() override { ++angleResets; }
    int resets = 0;
    int angleResets = 0;

private:
    QString m_name;
};

// The helper windows' actions exist by name and reach only the feature of their kind; copying a
// perspective grid carries its settings and colours to another document.
TEST(TavImage3Document, HelperActionsActOnTheirOwnFeature)
{
    const auto image = TavImage3::createWithSize(TavSize(100, 100));
    for (const char* name : {"resetPerspectiveAngle", "resetPerspectiveGrid", "copyPerspectiveGrid", "pastePerspectiveGrid", "resetGrid",
                             "resetGuidelines", "removeAllGuidelines"})
        EXPECT_TRUE(image->properties()->hasActionNamed(QString::fromLatin1(name))) << name;
    // Checked on its own first, because two null pointers would also satisfy the comparison that
    // follows.
    EXPECT_NE(image->properties()->propertyForKey(QStringLiteral("persPointsCount"))->dataObj(), nullptr);
    EXPECT_EQ(image->properties()->propertyForKey(QStringLiteral("persPointsCount"))->dataObj(),
              TavPresetManager::sharedInstance().numbersContainer());

    // No feature is running yet, so this call must simply do nothing.
    image->helpers().resetGrid();
    const auto grid = std::make_shared<CountingFeature>(QStringLiteral("TavGridFeature"));
    image->sessions().setFeaturable(grid);
    image->helpers().resetGrid();
    image->helpers().resetGuidelines();
    image->helpers().resetPerspectiveGrid();
    image->helpers().resetPerspectiveAngle();
    // Four actions were called with the grid running and one of them belongs to it, hence one
    // reset and no angle reset.
    EXPECT_EQ(grid->resets, 1);
    EXPECT_EQ(grid->angleResets, 0);

    const auto perspective = std::make_shared<CountingFeature>(QStringLiteral("TavPerspectiveGridFeature"));
    image->sessions().setFeaturable(perspective);
    image->helpers().resetPerspectiveAngle();
    EXPECT_EQ(perspective->angleResets, 1);
    image->properties()->setFloatForKey(0.3f, QStringLiteral("persP1X"));
    image->helpers().setPersColor2(TavColorPresetItem::colorWithRedGreenBlue(0.2, 0.4, 0.6));
    // The copied grid is kept outside the document, which is how another document can paste it
    // below.
    image->helpers().copyPerspectiveGrid();

    const auto other = TavImage3::createWithSize(TavSize(100, 100));
    // Without a perspective feature running in the receiving document the paste has no effect, and
    // persP1X keeps its default of 0.1. The same call works once the feature is set, so the copied
    // grid outlives the refused paste.
    other->helpers().pastePerspectiveGrid();
    EXPECT_FLOAT_EQ(value(other, "persP1X"), 0.1f);
    other->sessions().setFeaturable(perspective);
    other->helpers().pastePerspectiveGrid();
    EXPECT_FLOAT_EQ(value(other, "persP1X"), 0.3f);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavColorPresetItem>(other->helpers().persColor2())
                    ->isEqualToColor(*std::dynamic_pointer_cast<TavColorPresetItem>(image->helpers().persColor2())));

    std::optional<TavError> error;
    const auto guided = load(QVariantMap{{QStringLiteral("width"), 10.0},
                                         {QStringLiteral("height"), 10.0},
                                         {QStringLiteral("guidelines"), QVariantMap{{QStringLiteral("horizontal"), QVariantList{5.0}}}}},
                             error);
    ASSERT_TRUE(guided && guided->helpers().guides());
    guided->helpers().removeAllGuidelines();
    EXPECT_TRUE(guided->helpers().guides()->dictionaryValue().value(QStringLiteral("guidelines")).toList().isEmpty());
}

// A picture's profile becomes the document's when it is recognised; grey pictures have none,
// and pictures without a usable profile leave the document's as it was.
TEST(TavImage3Document, ProfileTakenFromAPicture)
{
    const auto image = TavImage3::createWithSize(TavSize(8, 8));
    QImage linear(4, 4, QImage::Format_RGBA8888);
    // The colour space is made from the profile's ICC data, so the picture carries it in the form
    // a decoded file would and the name has to be recognised from that.
    linear.setColorSpace(QColorSpace::fromIccProfile(ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("Linear sRGB"))));
    image->geometry().fixColorProfileForOSImage(linear);
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Linear sRGB"));
    image->geometry().fixColorProfileForOSImage(QImage(4, 4, QImage::Format_RGBA8888));
    // A null image counts as having no profile and must not clear the document's.
    image->geometry().fixColorProfileForOSImage(QImage());
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Linear sRGB"));

    const auto layer = TavMerger::createWithImage<TavLayer3>(image);
    image->rootLayers()->attachMergerAtIndex(layer, 0);
    // Marked valid by hand, so the check at the end can show that the change of profile made it
    // invalid again.
    layer->setThumbnailIsInvalid(false);
    image->geometry().fixColorProfileForOSImage(QImage(4, 4, QImage::Format_Grayscale8));
    EXPECT_TRUE(image->colorProfile().isEmpty());
    EXPECT_TRUE(layer->thumbnailIsInvalid());
}

}  // namespace
