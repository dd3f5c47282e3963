/*
 * Checks the font catalogue on hand-made tables of faces, and at the end on the fonts really
 * installed. Each table is handed over through a TavFontSource, and the catalogue sorts the faces
 * into families and answers by family, typeface or PostScript name. Unknown names give null
 * strings, empty lists or false. The refresh test changes its table behind the catalogue and
 * listens for the notification, so it has to remove its observer before it ends.
 */
#include "engine/text/TavFontManager.h"
#include "engine/text/TavParagraphStyle.h"
#include "platform/TavNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Answers a fixed list, so that what the catalogue finds does not depend on the machine.
class TableFontSource : public TavFontSource {
public:
    explicit TableFontSource(std::vector<TavFontFace> faces) : m_faces(std::move(faces)) {}
    std::vector<TavFontFace> availableFaces() override { return m_faces; }

private:
    std::vector<TavFontFace> m_faces;
};

// Derives the names from family and member: "F" and "Bold" give the PostScript name "F-Bold" and
// the full name "F Bold". With no traits given, their number is used, so a bold italic face has 2.
TavFontFace face(const QString& family, const QString& member, float weight, bool bold, bool italic, unsigned traits = 0)
{
    return {family + QLatin1Char('-') + member, family, member, family + QLatin1Char(' ') + member, weight,
            traits ? traits : unsigned(bold) + unsigned(italic), bold, italic};
}

// The catalogue takes over the source, so the caller has nothing to keep alive beside it.
std::unique_ptr<TavFontManager> catalogueOf(std::vector<TavFontFace> faces)
{
    return TavFontManager::createWithFontSource(std::make_unique<TableFontSource>(std::move(faces)));
}

// Regular, Italic, Bold and Bold Italic; bold faces of equal weight.
std::vector<TavFontFace> fourFaces(const QString& family)
{
    // Regular comes last on purpose: a test that finds it first knows that the catalogue did the
    // sorting.
    return {face(family, "Bold Italic", 0.4f, true, true), face(family, "Italic", 0, false, true),
            face(family, "Bold", 0.4f, true, false), face(family, "Regular", 0, false, false)};
}

}  // namespace

TEST(TavFontManager, FamiliesSortCaseInsensitivelyAndRepeatedMemberNamesGetATwo)
{
    const auto catalogue = catalogueOf({face("beta", "Regular", 0, false, false), face("Alpha", "Regular", 0, false, false),
                                        {"Dup-1", "Dup", "Plain", "", 0, 0, false, false},
                                        {"Dup-2", "Dup", "Plain", "", 0, 0, false, false},
                                        {"Dup-3", "Dup", "Plain", "", 0, 0, false, false},
                                        {"Named-1", "Named", "", "Named Semi Wide", 0, 0, false, false},
                                        {"Named-2", "Named", "", "Named", -0.2f, 0, false, false},
                                        {"Named-3", "Named", "", "Other Full Name", 0.2f, 0, false, false}});
    // A case-sensitive sort would put "beta" behind "Named".
    EXPECT_EQ(catalogue->sortedFamilyNames(), QStringList({"Alpha", "beta", "Dup", "Named"}));
    // The third "Plain" also becomes "Plain2", so typeface names within a family are not always
    // unique.
    EXPECT_EQ(catalogue->sortedTypefaceNamesForFamilyName("Dup"), QStringList({"Plain", "Plain2", "Plain2"}));
    // For a doubled name the first face in the family's order is found.
    EXPECT_EQ(catalogue->postscriptNameForFamilyNameAndTypefaceName("Dup", "Plain2"), "Dup-2");
    // A member without a name is called by its full name less the family's.
    EXPECT_EQ(catalogue->sortedTypefaceNamesForFamilyName("Named"), QStringList({"Semi Wide", "Regular", "Other Full Name"}));
    EXPECT_TRUE(catalogue->sortedTypefaceNamesForFamilyName("Missing").isEmpty());
    EXPECT_TRUE(catalogue->defaultTypefaceNameForFamilyName("Missing").isNull());
}

TEST(TavFontManager, FamilyOrderIsRegularWeightThenLightToHeavyThenFewerTraitsThenName)
{
    const auto catalogue = catalogueOf({face("F", "Bold Italic", 0.4f, true, true), face("F", "Bold", 0.4f, true, false),
                                        face("F", "Medium", 0.23f, false, false), face("F", "Light", -0.4f, false, false),
                                        face("F", "Italic", 0, false, true), face("F", "alpha", 0, false, true),
                                        face("F", "Regular", 0, false, false)});
    // Weight 0 goes first: Regular has no traits, then "alpha" precedes "Italic" because case is
    // ignored. The rest follow by weight, -0.4, 0.23 and 0.4, and at 0.4 Bold has fewer traits
    // than Bold Italic.
    EXPECT_EQ(catalogue->sortedTypefaceNamesForFamilyName("F"),
              QStringList({"Regular", "alpha", "Italic", "Light", "Medium", "Bold", "Bold Italic"}));
    EXPECT_EQ(catalogue->defaultTypefaceNameForFamilyName("F"), "Regular");
    // A null typeface stands for the default one.
    EXPECT_TRUE(catalogue->fontExistsForFamilyNameAndTypefaceName("F", QString()));
    EXPECT_EQ(catalogue->postscriptNameForFamilyNameAndTypefaceName("F", QString()), "F-Regular");
    // Only a null typeface falls back to the default; a name the family lacks is not replaced.
    EXPECT_FALSE(catalogue->fontExistsForFamilyNameAndTypefaceName("F", "Black"));
    EXPECT_FALSE(catalogue->fontExistsForFamilyNameAndTypefaceName("G", QString()));
    EXPECT_TRUE(catalogue->boldForFamilyNameAndTypefaceName("F", "Bold Italic"));
    EXPECT_TRUE(catalogue->italicForFamilyNameAndTypefaceName("F", "Bold Italic"));
    EXPECT_FALSE(catalogue->boldForFamilyNameAndTypefaceName("F", "Black"));
    EXPECT_EQ(catalogue->typefaceNameForFont(TavFont{"F-Medium", 12}), "Medium");
    EXPECT_EQ(catalogue->familyNameForFont(TavFont{"F-Medium", 12}), "F");
    EXPECT_TRUE(catalogue->typefaceNameForFont(TavFont{"Nothing", 12}).isNull());
}

TEST(TavFontManager, SiblingsOfAFourFaceFamily)
{
    const auto catalogue = catalogueOf(fourFaces("Four"));
    // Changing one trait keeps the other: Italic made bold gives Bold Italic and not Bold. The
    // next three lines check the same for removing a trait and for italic.
    EXPECT_EQ(catalogue->boldTypefaceNameForFamilyNameAndTypefaceName("Four", "Italic"), "Bold Italic");
    EXPECT_EQ(catalogue->nonItalicTypefaceNameForFamilyNameAndTypefaceName("Four", "Bold Italic"), "Bold");
    EXPECT_EQ(catalogue->nonBoldTypefaceNameForFamilyNameAndTypefaceName("Four", "Bold Italic"), "Italic");
    EXPECT_EQ(catalogue->italicTypefaceNameForFamilyNameAndTypefaceName("Four", "Regular"), "Italic");
    // A typeface that already has the trait is answered unchanged.
    EXPECT_EQ(catalogue->boldTypefaceNameForFamilyNameAndTypefaceName("Four", "Bold"), "Bold");
    EXPECT_TRUE(catalogue->boldSupportedForFamilyName("Four"));
    EXPECT_TRUE(catalogue->italicSupportedForFamilyName("Four"));
}

TEST(TavFontManager, SiblingsOfALightAndBoldFamily)
{
    const auto catalogue = catalogueOf({face("Duo", "Bold", 0.4f, true, false), face("Duo", "Light", -0.4f, false, false),
                                        face("Heavy", "Bold", 0.4f, true, false)});
    // Neither face has weight 0, so plain light-to-heavy order decides and Light comes first.
    EXPECT_EQ(catalogue->sortedTypefaceNamesForFamilyName("Duo"), QStringList({"Light", "Bold"}));
    EXPECT_EQ(catalogue->nonBoldTypefaceNameForFamilyNameAndTypefaceName("Duo", "Bold"), "Light");
    // Without an italic face the answer is Light even when asked from Bold, so boldness is not
    // kept in this case.
    EXPECT_EQ(catalogue->italicTypefaceNameForFamilyNameAndTypefaceName("Duo", "Bold"), "Light");
    EXPECT_EQ(catalogue->italicTypefaceNameForFamilyNameAndTypefaceName("Duo", "Light"), "Light");
    EXPECT_FALSE(catalogue->italicSupportedForFamilyName("Duo"));
    // Bold needs a bold and a non-bold face.
    EXPECT_TRUE(catalogue->boldSupportedForFamilyName("Duo"));
    // With a single bold face there is nothing to switch to, so bold does not count as supported.
    EXPECT_FALSE(catalogue->boldSupportedForFamilyName("Heavy"));
    EXPECT_FALSE(catalogue->boldSupportedForFamilyName("Nothing"));
}

TEST(TavFontManager, SimilarTypefaceOfAnotherFamily)
{
    std::vector<TavFontFace> faces = fourFaces("Four");
    faces.push_back(face("Pair", "Italic", 0, false, true));
    faces.push_back(face("Pair", "Regular", 0, false, false));
    // The members are added in alphabetical order, so Bold precedes Regular in the table and a
    // fallback to the first entry would show below.
    for (const char* member : {"Bold", "Italic", "Light", "Regular"}) {
        const QString name = member;
        faces.push_back(face("Mixed", name, name == "Bold" ? 0.4f : name == "Light" ? -0.4f : 0, name == "Bold", name == "Italic"));
    }
    const auto catalogue = catalogueOf(faces);
    // Pair has no bold face, so of the two wanted traits only italic can be met.
    EXPECT_EQ(catalogue->typefaceNameForFamilyNameSimilarToPostscriptName("Pair", "Four-Bold Italic"), "Italic");
    EXPECT_EQ(catalogue->typefaceNameForFamilyNameSimilarToPostscriptName("Mixed", "Four-Bold"), "Bold");
    // An unknown PostScript name has no traits to match, and the family's regular face is given.
    EXPECT_EQ(catalogue->typefaceNameForFamilyNameSimilarToPostscriptName("Mixed", "NotInstalled"), "Regular");
    EXPECT_TRUE(catalogue->typefaceNameForFamilyNameSimilarToPostscriptName("Nothing", "Four-Bold").isNull());
}

TEST(TavFontManager, AlignmentNumbers)
{
    // Numbers outside 1 to 4, here 100 and 0, become Left.
    const std::pair<int, int> applicationToSystem[] = {{1, TavParagraphStyle::Left},      {2, TavParagraphStyle::Center},
                                                       {3, TavParagraphStyle::Right},     {4, TavParagraphStyle::Justified},
                                                       {100, TavParagraphStyle::Left},    {0, TavParagraphStyle::Left}};
    for (const auto& [application, system] : applicationToSystem)
        EXPECT_EQ(TavFontManager::tavTextAlignmentToSystemTextAlignment(application), system) << application;
    // Natural has no number of its own and shares 1 with Left, so it does not survive a round
    // trip.
    EXPECT_EQ(TavFontManager::systemTextAlignmentToTavTextAlignment(TavParagraphStyle::Natural), 1);
    EXPECT_EQ(TavFontManager::systemTextAlignmentToTavTextAlignment(TavParagraphStyle::Right), 3);
}

TEST(TavFontManager, RefreshRebuildsAndPostsOnce)
{
    // The table is shared with the source, so the test can still change it after the catalogue has
    // taken the source over.
    auto faces = std::make_shared<std::vector<TavFontFace>>(std::vector<TavFontFace>{face("A", "Regular", 0, false, false)});
    class SharedTable : public TavFontSource {
    public:
        explicit SharedTable(std::shared_ptr<std::vector<TavFontFace>> table) : m_table(std::move(table)) {}
        std::vector<TavFontFace> availableFaces() override { return *m_table; }

    private:
        std::shared_ptr<std::vector<TavFontFace>> m_table;
    };
    const auto catalogue = TavFontManager::createWithFontSource(std::make_unique<SharedTable>(faces));
    faces->push_back(face("B", "Regular", 0, false, false));
    // The faces were read when the catalogue was made; a later change of the table stays unseen
    // until refresh().
    EXPECT_FALSE(catalogue->fontExistsForFamilyName("B"));

    // The listener's value is never used; the pointer only identifies the observer, so that the
    // same object can remove it.
    auto listener = std::make_shared<int>(0);
    std::vector<bool> objectsWereNil;
    // The handler refers to a local vector, so it must not stay registered once the test has
    // returned.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(listener), [&](const TavNotification& n) { objectsWereNil.push_back(!n.hasObject()); },
        TavFontManager::fontListDidChangeNotification);
    catalogue->refresh();
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(listener));
    // One entry means exactly one notification, and true means it came without an object. It must
    // have been delivered before refresh() returned, as the observer is removed straight after.
    EXPECT_EQ(objectsWereNil, std::vector<bool>{true});
    EXPECT_TRUE(catalogue->fontExistsForFamilyName("B"));
}

TEST(TavFontManager, InstalledFontsOfThisMachine)
{
    // This test reads the real system and needs the DejaVu Sans family installed. Its regular face
    // is called "Book", so the default cannot be found by looking for the name "Regular".
    const TavFontManager& catalogue = TavFontManager::sharedInstance();
    EXPECT_TRUE(catalogue.sortedFamilyNames().contains("DejaVu Sans"));
    EXPECT_EQ(catalogue.defaultTypefaceNameForFamilyName("DejaVu Sans"), "Book");
    EXPECT_TRUE(catalogue.fontExistsForPostscriptName("DejaVuSans-Bold"));
    EXPECT_EQ(catalogue.boldTypefaceNameForFamilyNameAndTypefaceName("DejaVu Sans", "Book"), "Bold");
    // The application's default font has to be an installed one, or new text would start with a
    // missing font.
    EXPECT_TRUE(catalogue.fontExistsForPostscriptName(TavFontManager::defaultTavFontName()));
    // Qt would draw a stand-in for it, but it is not installed.
    EXPECT_FALSE(catalogue.fontExistsForPostscriptName("HelveticaNeue"));
}
