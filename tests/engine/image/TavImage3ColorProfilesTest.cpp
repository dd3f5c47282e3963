// Assigning, previewing and matching colour profiles: names alone, pixels converted into a CMYK
// profile, and names without ICC data refused.

#include "tests/engine/image/LayerTreeFixture.h"

#include "engine/features/TavColorProfileFeature.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/storage/ColorProfileUtils.h"

namespace {

// Checks the two ways of changing a document's colour profile: assigning swaps the name and leaves
// the pixels alone, while matching also converts them. Most tests set a starting profile directly
// on the geometry, which records no undo step, then run the command and compare the profile name,
// one red pixel and the undo count. The fixture's single red layer supplies that pixel.
const TavColor kProfileRed(1, 0, 0, 1);

class ColorProfiles : public LayerTreeTest {
protected:
    ColorProfiles() { red = layer("red", nullptr, kProfileRed); }
    // Samples the middle of a pixel rather than an edge. The clear fallback differs from the
    // layer's red, so a missing sample fails the equality checks.
    TavColor redPixel() const { return TavImageGeometry::sampleColorInMergerAtPoint(red, TavPoint(3.5, 3.5)).value_or(TavColor::clear()); }
    std::shared_ptr<TavLayer3> red;
};

TEST_F(ColorProfiles, AssigningTwiceIsTwoStepsThatUndoToTheFirstProfile)
{
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    image->geometry().applyColorProfileWithName(QStringLiteral("DCI P3"));
    // Each assignment gets a turn of its own, as the count of two steps expects.
    endTurn();
    image->geometry().applyColorProfileWithName(QStringLiteral("Linear sRGB"));
    endTurn();
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(undoTitle(), QStringLiteral("Assign Color Profile"));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Linear sRGB"));
    image->undoManager()->undo();
    EXPECT_EQ(image->colorProfile(), QStringLiteral("DCI P3"));
    image->undoManager()->undo();
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Generic RGB"));
    image->undoManager()->redo();
    // After two undos a single redo brings back the first assignment, not the last.
    EXPECT_EQ(image->colorProfile(), QStringLiteral("DCI P3"));
    // Exact equality holds because assigning never touches the stored values.
    EXPECT_EQ(redPixel(), kProfileRed);
}

TEST_F(ColorProfiles, PreviewingThenCancellingLeavesNoStep)
{
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    const auto feature = TavImageFeature::createWithClassImage(QStringLiteral("TavAssignColorProfileFeature"), image);
    const auto assign = std::dynamic_pointer_cast<TavAssignColorProfileFeature>(feature);
    ASSERT_NE(assign, nullptr);
    assign->previewWithColorProfileWithName(QStringLiteral("DCI P3"));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("DCI P3"));
    // Returning to the starting profile is just another preview of its name, so whoever cancels
    // has to remember that name.
    assign->previewWithColorProfileWithName(QStringLiteral("Generic RGB"));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Generic RGB"));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(ColorProfiles, MatchingToCMYKConvertsThePixelsAsOneStep)
{
    // Checked first because matching is refused for a name without profile data, which would make
    // every later expectation fail for a misleading reason.
    ASSERT_TRUE(ColorProfileUtils::hasProfileDataForProfileWithName(QStringLiteral("Generic CMYK")));
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    const auto feature = TavImageFeature::createWithClassImage(QStringLiteral("TavMatchColorProfileFeature"), image);
    const auto match = std::dynamic_pointer_cast<TavMatchColorProfileFeature>(feature);
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->matchColorProfileWithName(QStringLiteral("Generic CMYK")));
    endTurn();
    // Only a change is required, since the exact value depends on the conversion.
    EXPECT_NE(redPixel(), kProfileRed);
    // The mode follows the profile: 4 for this CMYK profile and 3 for the RGB one restored below.
    EXPECT_EQ(image->geometry().colorModeBasedOnColorProfile(), 4);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Match Color Profile"));

    image->undoManager()->undo();
    // Compared exactly, because undo has to restore the original pixels; converting back from CMYK
    // could leave rounding differences.
    EXPECT_EQ(redPixel(), kProfileRed);
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Generic RGB"));
    EXPECT_EQ(image->geometry().colorModeBasedOnColorProfile(), 3);
}

TEST_F(ColorProfiles, MatchingToTheCurrentProfileStillRecordsAStep)
{
    image->geometry().setColorProfile(QStringLiteral("DCI P3"));
    // There is no shortcut for equal names, so callers should expect a step even when the profile
    // does not change.
    EXPECT_TRUE(image->geometry().matchColorProfileWithName(QStringLiteral("DCI P3")));
    endTurn();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Match Color Profile"));
}

TEST_F(ColorProfiles, ANameWithoutProfileDataIsRefusedWithAnAlert)
{
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    const QString unknown = QStringLiteral("No Such Profile");
    // The null table is how a name without data shows itself; matching then returns false and
    // alerts, leaving profile, pixels and history as they were.
    EXPECT_EQ(image->geometry().lookupTableForDestinationColorProfileWithName(unknown), nullptr);
    EXPECT_FALSE(image->geometry().matchColorProfileWithName(unknown));
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(count(TavShowAlertRequest), 1);
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Generic RGB"));
    EXPECT_EQ(redPixel(), kProfileRed);
    // Such a name counts as RGB.
    image->geometry().setColorProfile(unknown);
    EXPECT_EQ(image->geometry().colorModeBasedOnColorProfile(), 3);
}

TEST_F(ColorProfiles, ADocumentWithoutAProfileIsMatchedFromSRGB)
{
    image->geometry().setColorProfile(QString());
    // A document with no profile is accepted as a source, whereas an unknown destination is
    // refused.
    EXPECT_TRUE(image->geometry().matchColorProfileWithName(QStringLiteral("Linear sRGB")));
    endTurn();
    EXPECT_EQ(image->colorProfile(), QStringLiteral("Linear sRGB"));
    EXPECT_EQ(undoSteps(), 1);
    // Pure red stays pure red between two spaces of the same primaries.
    EXPECT_NEAR(redPixel().red(), 1.0, 0.01);
    // The tolerance allows for rounding in the conversion, so this does not ask for exactly 0.
    EXPECT_NEAR(redPixel().green(), 0.0, 0.01);
}

}  // namespace
