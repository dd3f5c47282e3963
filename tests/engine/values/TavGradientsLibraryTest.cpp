// The gradients library: the built-in group, imports of group files and gradient files, the
// exchange with the active tool, and the gradient slot of tools.

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "engine/values/TavGradientsPresetGroup.h"
#include "engine/values/TavInterchangeReaders.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

// A tool that fills with a gradient, or does not. Outside the anonymous namespace: tools are known
// by their plain class names.
class GradientsLibraryTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return 22; }
    bool needsBrush() const override { return false; }
    bool needsGradient() const override { return fills; }

    // Read by needsGradient() at the time of the call, so a test can turn the active tool into one
    // without a gradient half-way through, with no need to make another tool active.
    bool fills = true;
};
TAV_REGISTER_PRESET_ITEM_CLASS(GradientsLibraryTool, false)

namespace {

using Gradient = std::shared_ptr<TavGradientPresetItem>;

// Just red varies, so a black and a red stop are enough for a valid gradient.
QVariantMap grdStop(int offset, int red)
{
    return {{"offset", offset}, {"midPoint", 50}, {"colorModel", 0}, {"w", red}, {"x", 0}, {"y", 0}};
}

QVariantMap grdGradientNamed(const QString& name)
{
    return {{"version", 5},
            {"name", name},
            {"colorStops", QVariantList{grdStop(0, 0), grdStop(4096, 255)}},
            {"transparencyStops", QVariantList{QVariantMap{{"offset", 0}, {"midPoint", 50}, {"opacity", 100}}}}};
}

// Three gradients of a file, the second a noise gradient (no colour stops).
QVariantList threeGradientsOneNoise()
{
    // The gradient that will be refused stands between two good ones, so an import that stopped at
    // the first refusal would lose "Two".
    QVariantMap noise = grdGradientNamed("Noise");
    noise.remove("colorStops");
    return {grdGradientNamed("One"), noise, grdGradientNamed("Two")};
}

// The manager is one shared instance that outlives a test, so the fixture brings it to a known
// state on the way in and clears it again on the way out.
class GradientsLibraryTest : public ::testing::Test {
protected:
    GradientsLibraryTest()
    {
        // The folders are emptied before the containers are dropped and asked for again. The
        // library created below then finds no groups left by an earlier test and opens the
        // built-in one.
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        manager.removeAllContainersForTesting();
        manager.toolsContainer()->setTools({tool});
        // The library exchanges gradients with the active tool, so the test tool has to be made
        // active as well as listed.
        manager.toolsContainer()->setActiveTool(tool);
        library = std::dynamic_pointer_cast<TavGradientsPresetContainer>(manager.gradientsContainer());
    }
    ~GradientsLibraryTest() override
    {
        // Tests replace the gradient-file reader through a static setter, so the replacement would
        // outlast the fixture. Installing the readers again also drops lambdas that refer to local
        // variables of the finished test.
        interchangeReaders::install();
        manager.removeAllContainersForTesting();
    }

    // The names of the library's groups on disk.
    QStringList groupNames() const
    {
        QStringList names;
        for (const auto& group : library->allGroupsDicts()) names.append(group.value("url").toString());
        return names;
    }
    // Returns the error of the import, so an empty result means success and
    // EXPECT_FALSE(import(...)) reads as "it worked". The completion writes to locals by
    // reference, which is valid because it runs before this function returns; a delayed call would
    // write to dead variables.
    std::optional<TavError> import(const QString& url, bool append = false)
    {
        std::optional<TavError> result;
        bool called = false;
        library->importWithURLAppendCompletion(url, append, [&](const std::optional<TavError>& error) {
            called = true;
            result = error;
        });
        EXPECT_TRUE(called) << "the completion runs before the import returns";
        return result;
    }
    // Gives a path and creates no file, so a test that needs the file on disk has to write it
    // first.
    QString scratchFile(const QString& name) const { return QDir(TavDirectoryUtility::temporaryDirectory()).filePath(name); }

    TemporarySettings settings;
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    std::shared_ptr<GradientsLibraryTool> tool = TavPresetItem::create<GradientsLibraryTool>();
    std::shared_ptr<TavGradientsPresetContainer> library;
};

TEST_F(GradientsLibraryTest, IsTheGradientsLibrary)
{
    ASSERT_TRUE(library);
    EXPECT_EQ(library->name(), "Gradients");
    EXPECT_EQ(library->itemName(), "Gradient");
    EXPECT_EQ(library->fileExtension(), "tavlora_gradients");
    EXPECT_EQ(library->importDocumentFileExtensions(), (QStringList{"tavlora_gradients", "grd"}));
    EXPECT_EQ(library->preferredViewMode(), 1);
    EXPECT_EQ(library->importLabel(), "Import GRD/Tavlora");
    EXPECT_EQ(&library->itemClass(), &TavGradientPresetItem::presetItemClass());
    EXPECT_TRUE(library->currentGroup()->duplicatesAllowed());
}

TEST_F(GradientsLibraryTest, BuiltinGroupHoldsThe32GradientsInOrder)
{
    const QString builtin = scratchFile("Builtin.tavlora_gradients");
    // Writes the group to the given path, so the test can inspect it without touching the
    // library's own built-in group.
    library->createDefaultGroupAtURL(builtin);
    const auto group = library->groupWithURL(builtin);
    ASSERT_EQ(group->count(), 32);
    const QStringList names = group->allNames();
    EXPECT_EQ(names.first(), "Grayscale");
    EXPECT_EQ(names.at(1), "Warm BW");
    // The Duotone names follow in number order from index 5, so number n sits at n + 4 and 17 sits
    // at 21. The ten places from 22 to 31 come after them.
    EXPECT_EQ(names.at(5), "Duotone 1");
    EXPECT_EQ(names.at(21), "Duotone 17");
    EXPECT_EQ(names.last(), "Tritone 10");

    const auto grayscale = std::dynamic_pointer_cast<TavGradientPresetItem>(group->itemAtIndex(0));
    ASSERT_TRUE(grayscale);
    ASSERT_EQ(grayscale->colorStops().size(), 2);
    EXPECT_TRUE(grayscale->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::blackColor()));
    EXPECT_TRUE(grayscale->colorStops().last()->colorItem()->isEqualToColor(*TavColorPresetItem::whiteColor()));
    EXPECT_EQ(grayscale->colorStops().first()->colorItem()->name(), "Color");

    const auto warm = std::dynamic_pointer_cast<TavGradientPresetItem>(group->itemAtIndex(1));
    QList<float> positions;
    for (const auto& stop : warm->colorStops()) positions.append(stop->position());
    // Quarters are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(positions, (QList<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    for (const auto& item : group->items()) {
        const auto gradient = std::static_pointer_cast<TavGradientPresetItem>(item);
        for (const auto& stop : gradient->opacityStops()) ASSERT_EQ(stop->opacity(), 1.0) << gradient->name().toStdString();
    }

    // The built-in file the application ships is this group.
    QFile shipped(QStringLiteral(":/resources/Presets/Gradients/Basic.tavlora_gradients"));
    QFile generated(builtin);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    ASSERT_TRUE(generated.open(QIODevice::ReadOnly));
    // Parsed documents are compared, so spacing and the order of keys do not matter but a changed
    // value does. A change to the generated gradients therefore needs the shipped resource to be
    // written anew.
    EXPECT_EQ(QJsonDocument::fromJson(shipped.readAll()), QJsonDocument::fromJson(generated.readAll()));
    EXPECT_EQ(library->currentGroup()->count(), 32) << "a fresh library opens the built-in group";
}

TEST_F(GradientsLibraryTest, GroupFilesInAnyLetterCaseImportNatively)
{
    const QString url = scratchFile("Mine.TAVLORA_Gradients");
    const auto group = TavPresetGroup::createEmptyWithURLWithItemClass(url, TavGradientPresetItem::presetItemClass());
    group->addItem(TavGradientPresetItem::defaultGradient());
    // Saving returns an error or nothing, so false is the good case.
    ASSERT_FALSE(group->saveJSON());
    const qsizetype before = library->currentGroup()->count();
    // With append set, the gradients go into the current group, which grows by one, and no new
    // group is opened.
    EXPECT_FALSE(import(url, true));
    EXPECT_EQ(library->currentGroup()->count(), before + 1);
}

TEST_F(GradientsLibraryTest, GradientFilesImportWhatTheItemAccepts)
{
    // The group is created through the library's own group class, which is what makes the static
    // cast to the gradients group valid.
    const auto group = std::static_pointer_cast<TavGradientsPresetGroup>(
        library->groupClass().createEmptyWithURLWithItemClass(scratchFile("Loose.tavlora_gradients"), library->itemClass()));
    // The return value counts the gradients that were accepted and not the dictionaries passed in:
    // three go in, the one without colour stops is skipped, and 2 comes back.
    EXPECT_EQ(group->addItemsFromArrayGRD(threeGradientsOneNoise()), 2);
    EXPECT_EQ(group->allNames(), (QStringList{"One", "Two"}));

    QString readPath;
    // The replacement reader answers without opening anything, so the .grd path below needs no
    // file. It also records the path, to show that the library hands it on unchanged.
    TavGradientsPresetContainer::setGRDReader([&](const QString& url) {
        readPath = url;
        return TavGradientsPresetContainer::GRDReadResult{threeGradientsOneNoise(), std::nullopt};
    });
    const QStringList groupsBefore = groupNames();
    const QString url = scratchFile("Sunsets.grd");
    EXPECT_FALSE(import(url));
    EXPECT_EQ(readPath, url);
    EXPECT_EQ(library->currentGroup()->allNames(), (QStringList{"One", "Two"}));
    // Without append the gradients go into a new group, which also becomes the current one.
    EXPECT_EQ(groupNames().size(), groupsBefore.size() + 1);
}

TEST_F(GradientsLibraryTest, GradientFilesImportTheirSolidGradients)
{
    using namespace adobePresetFixtures;
    const QString url = scratchFile("Sunset.grd");
    QFile file(url);
    // This test passes real file bytes through the installed reader. Components are 16-bit here:
    // 32,896 / 257 = 128, which is why the expected green is 128 / 255.
    const QByteArray bytes = grdVersion3({{"Sunset", {{0, 50, 0, {65535, 32896, 0, 0}, 0}, {4096, 50, 0, {0, 0, 65535, 0}, 0}}, {{0, 50, 255}, {4096, 50, 255}}}});
    // The number of bytes written is checked and the file closed before the import, so that the
    // reader does not meet buffered or partial data.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    EXPECT_FALSE(import(url));
    ASSERT_EQ(library->currentGroup()->allNames(), QStringList{"Sunset"});
    const auto sunset = std::dynamic_pointer_cast<TavGradientPresetItem>(library->currentGroup()->items().first());
    ASSERT_TRUE(sunset);
    ASSERT_EQ(sunset->colorStops().size(), 2);
    EXPECT_TRUE(sunset->colorStops().first()->colorItem()->isEqualToColor(*TavColorPresetItem::createWithRedGreenBlue(1, 128.0 / 255, 0)));
    EXPECT_EQ(sunset->colorStops().last()->position(), 1.0f);
}

TEST_F(GradientsLibraryTest, GradientFilesThatGiveNothingMakeNoGroup)
{
    const QStringList groupsBefore = groupNames();
    const QString currentBefore = library->currentGroupName();
    struct Case {
        const char* what;
        std::function<TavGradientsPresetContainer::GRDReadResult(const QString&)> reader;
        int code;
    };
    const TavError unreadable{TavError::kCocoaDomain, 260, QStringLiteral("No such file")};
    // An error from the reader is passed on as it is, code 260. The other three cases have no
    // error of their own and end in 259, including the file whose one gradient the item refuses.
    const std::vector<Case> cases{
        {"no reader", nullptr, 259},
        {"unreadable", [&](const QString&) { return TavGradientsPresetContainer::GRDReadResult{{}, unreadable}; }, 260},
        {"nothing read", [](const QString&) { return TavGradientsPresetContainer::GRDReadResult{}; }, 259},
        {"only noise", [](const QString&) { return TavGradientsPresetContainer::GRDReadResult{{threeGradientsOneNoise().at(1)}, {}}; }, 259},
    };
    for (const Case& c : cases) {
        TavGradientsPresetContainer::setGRDReader(c.reader);
        const std::optional<TavError> error = import(scratchFile("Broken.grd"));
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->code, c.code) << c.what;
        // A failed import must leave no trace: neither an empty group on disk nor a change of the
        // current group.
        EXPECT_EQ(groupNames(), groupsBefore) << c.what;
        EXPECT_EQ(library->currentGroupName(), currentBefore) << c.what;
    }
}

TEST_F(GradientsLibraryTest, ExchangeWithTheActiveTool)
{
    const auto held = TavGradientPresetItem::defaultGradient();
    tool->setGradientItem(held);
    EXPECT_TRUE(library->canAddCurrent());
    // Reading the current gradient gives the tool's own object and no copy, so editing it edits
    // the tool.
    EXPECT_EQ(library->currentGradient(), held);

    const auto group = library->currentGroup();
    const auto chosen = group->itemAtIndex(3);
    // Handing a gradient to the tool makes a copy, so later edits in the tool do not alter the
    // library. It also leaves the chosen item selected, which the insertion at index 4 below
    // relies on.
    const auto given = library->setGradient(chosen);
    ASSERT_TRUE(given);
    EXPECT_EQ(tool->gradientItem(), given);
    EXPECT_NE(given, chosen) << "the tool holds a copy";
    EXPECT_EQ(given->name(), chosen->name());

    const qsizetype before = group->count();
    library->addCurrentAfterSelectedItem();
    EXPECT_EQ(group->count(), before + 1);
    EXPECT_EQ(group->itemAtIndex(4)->name(), chosen->name()) << "added after the selected item";
    EXPECT_NE(group->itemAtIndex(4), given);

    // A gradient never named is added by its kind and the next number of the group.
    for (const char* expected : {"Gradient 1", "Gradient 2"}) {
        // A fresh default gradient is set in each round so that its name is still the default one.
        // "Gradient 1" is already in the group in the second round, so the number goes up to 2.
        tool->setGradientItem(TavGradientPresetItem::defaultGradient());
        ASSERT_EQ(tool->gradientItem()->name(), TavPresetItem::kDefaultName);
        library->addCurrentAfterSelectedItem();
        EXPECT_TRUE(group->allNames().contains(QString::fromLatin1(expected))) << expected;
    }

    // The tool still holds its gradient here, but the library goes by needsGradient() and so
    // neither reads nor replaces it.
    tool->fills = false;
    EXPECT_FALSE(library->canAddCurrent());
    EXPECT_EQ(library->currentGradient(), nullptr);
    EXPECT_EQ(library->setGradient(chosen), nullptr);
}

TEST_F(GradientsLibraryTest, ToolsThatFillWithAGradientAlwaysHoldOne)
{
    // Writing has a side effect: a tool that needs a gradient and has none gets the default one
    // put into its slot. This call must therefore come before the check of gradientItem().
    const QVariantMap written = tool->dictionaryValue();
    ASSERT_TRUE(tool->gradientItem()) << "writing gives the default gradient";
    EXPECT_EQ(written.value("gradient").toMap().value("colorStops"),
              TavGradientPresetItem::defaultGradient()->dictionaryValue().value("colorStops"));

    const auto read = TavPresetItem::createWithDictionary<GradientsLibraryTool>({{"name", "T"}, {"version", 1}});
    const auto readGradient = std::dynamic_pointer_cast<TavGradientPresetItem>(read->gradientItem());
    ASSERT_TRUE(readGradient) << "reading without a gradient gives the default one";
    EXPECT_EQ(readGradient->colorStops().size(), 2);

    // Colours are given as bytes with an optional name; the first is named so that the copy below
    // can be checked down to the name of a colour item.
    const auto sunset = TavGradientsPresetContainer::gradientOpaqueWithByteColorsName({{{255, 0, 0}, "Dawn"}, {{0, 0, 255}, {}}}, "Sunset");
    tool->setGradientItem(sunset);
    const auto copied = std::static_pointer_cast<GradientsLibraryTool>(tool->copy());
    const auto copiedGradient = std::dynamic_pointer_cast<TavGradientPresetItem>(copied->gradientItem());
    ASSERT_TRUE(copiedGradient);
    EXPECT_NE(copiedGradient, sunset);
    EXPECT_EQ(copiedGradient->name(), "Sunset");
    EXPECT_EQ(copiedGradient->colorStops().first()->colorItem()->name(), "Dawn");

    // A round trip through the dictionary form must bring back the tool's own gradient and not the
    // default one that is used when the key is missing.
    const auto reread = TavPresetItem::createWithDictionary<GradientsLibraryTool>(tool->dictionaryValue());
    EXPECT_EQ(reread->gradientItem()->name(), "Sunset");
}

}  // namespace
