// The assign and match features: the profile number the dialog starts at, previews without
// undo, the dialog's Done in both outcomes, and a match converting pixels through the table.

#include "tests/engine/features/FeatureFixture.h"

#include "engine/features/TavColorProfileFeature.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/ColorProfileUtils.h"
#include "util/TavColorManagementHandles.h"
#include "util/TavResources.h"

#include <QTemporaryDir>

#include <lcms2.h>

namespace {

const QString kAssign = TavAssignColorProfileFeature::kClassName;
const QString kMatch = TavMatchColorProfileFeature::kClassName;

class ColorProfileFeatures : public FeatureTest {
protected:
    ColorProfileFeatures()
    {
        // The token serves as the identity for the later removal. Members are initialised before
        // this body runs, so m_token and kProfileChanged are ready although they are declared
        // further down.
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) { received.append(n.name()); }, kProfileChanged);
    }
    ~ColorProfileFeatures() override
    {
        // The callback captures this, so it must leave the shared center before the fixture is
        // gone.
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token));
        TavResources::setRootForTesting(QString());
    }
    // Runs a whole session to read the number the profile property starts at. -1 means that no
    // such feature started; the expected numbers begin at 1, so it cannot pass for one of them.
    int startNumber(const QString& className)
    {
        const auto feature = start<TavColorProfileFeature>(className);
        const int number = feature ? int(feature->colorProfile()->value()) : -1;
        image->sessions().endFeature();
        return number;
    }
    // The assign dialog's Done: the initial profile previewed again before the choice is applied.
    static void assignDone(TavAssignColorProfileFeature& feature, const QString& initial, const QString& choice)
    {
        if (choice == initial) return;
        // A preview has already changed the document, so the initial profile goes back first; the
        // step that the apply records then undoes to it and not to the preview.
        feature.previewWithColorProfileWithName(initial);
        feature.applyColorProfileWithName(choice);
    }

    const QString kProfileChanged = QStringLiteral("TavColorProfileChangedNotification");

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST_F(ColorProfileFeatures, TheProfilePropertyStartsAtTheDocumentsProfileByExactName)
{
    struct Case {
        QString profile;
        int assign;
        int match;
    };
    // Three known names give the same number in both features. The rest fall back to 1 for assign
    // and 2 for match: a plain miss, two names that could hit if read as wildcards, and one that
    // differs from DCI P3 only in case.
    for (const Case& c : {Case{QStringLiteral("DCI P3"), 4, 4}, Case{QStringLiteral("SWOP CMYK (Ghostscript)"), 7, 7},
                          Case{QStringLiteral("sRGB built-in"), 3, 3}, Case{QStringLiteral("Not Installed Here"), 1, 2},
                          Case{QStringLiteral("*"), 1, 2}, Case{QStringLiteral("?RGB*"), 1, 2}, Case{QStringLiteral("dci p3"), 1, 2}}) {
        image->geometry().setColorProfile(c.profile);
        EXPECT_EQ(startNumber(kAssign), c.assign) << c.profile.toStdString();
        EXPECT_EQ(startNumber(kMatch), c.match) << c.profile.toStdString();
    }
    const auto feature = start<TavColorProfileFeature>(kMatch);
    EXPECT_EQ(feature->colorProfile()->minimumValue(), 2);
    EXPECT_EQ(feature->colorProfile()->maximumValue(), 25);
    EXPECT_TRUE(feature->colorProfile()->dataObj());
    image->sessions().endFeature();

    // Without the shipped lists every document opens at 1.
    QTemporaryDir noResources;
    // The directory is empty, so DCI P3, found at 4 above, now gives 1. It is deleted when the
    // test body ends; the fixture's destructor resets the root after that.
    TavResources::setRootForTesting(noResources.path());
    image->geometry().setColorProfile(QStringLiteral("DCI P3"));
    EXPECT_EQ(startNumber(kAssign), 1);
}

TEST_F(ColorProfileFeatures, AssignPreviewsWithoutUndoAndDoneRecordsOnlyAChange)
{
    image->geometry().setColorProfile(QStringLiteral("Generic RGB"));
    const QString initial = image->colorProfile();
    auto assign = start<TavAssignColorProfileFeature>(kAssign);
    ASSERT_TRUE(assign);
    EXPECT_EQ(assign->controllerName(), QStringLiteral("TLAssignColorProfileViewController"));
    // Drops what the setup posted, so the count of 1 belongs to the preview alone.
    received.clear();
    assign->previewWithColorProfileWithName(QStringLiteral("DCI P3"));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("DCI P3"));
    EXPECT_EQ(count(kProfileChanged), 1);
    EXPECT_EQ(undoSteps(), 0);

    // Back to the initial choice, then Done: nothing.
    assign->previewWithColorProfileWithName(initial);
    assignDone(*assign, initial, initial);
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(image->colorProfile(), initial);

    assign = start<TavAssignColorProfileFeature>(kAssign);
    assign->previewWithColorProfileWithName(QStringLiteral("Linear sRGB"));
    assignDone(*assign, initial, QStringLiteral("Linear sRGB"));
    image->sessions().endFeature();
    endTurn();
    // The profile was set three times in this session, to the preview, back to the initial and to
    // the choice, yet one step is recorded. The total also covers the first session, which added
    // nothing.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Assign Color Profile"));
    image->undoManager()->undo();
    EXPECT_EQ(image->colorProfile(), initial);
}

TEST_F(ColorProfileFeatures, MatchConvertsSaturatedGreenAsLcmsDoesInOneStep)
{
    const auto green = layer("green", nullptr, TavColor(0, 1, 0, 1));
    // Sets the source of the conversion; it has to agree with the sRGB profile given to lcms
    // below.
    image->geometry().setColorProfile(ColorProfileUtils::srgbProfileName());
    const auto match = start<TavMatchColorProfileFeature>(kMatch);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->controllerName(), QStringLiteral("TLMatchColorProfileViewController"));
    EXPECT_TRUE(match->matchColorProfileWithName(QStringLiteral("DCI P3")));
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), QStringLiteral("Match Color Profile"));
    EXPECT_EQ(image->colorProfile(), QStringLiteral("DCI P3"));

    // The expected pixel is computed apart from the feature: the same target profile data,
    // converted by lcms directly in 8-bit RGB, hence the factor 255 in the comparisons.
    const QByteArray p3 = ColorProfileUtils::profileDataForProfileWithName(QStringLiteral("DCI P3"));
    const TavColorProfileHandle from(cmsCreate_sRGBProfile());
    const TavColorProfileHandle to(cmsOpenProfileFromMem(p3.constData(), cmsUInt32Number(p3.size())));
    const TavColorTransformHandle convert(cmsCreateTransform(from.get(), TYPE_RGB_8, to.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    const uint8_t saturated[3] = {0, 255, 0};
    uint8_t expected[3];
    cmsDoTransform(convert.get(), saturated, expected, 1);
    // A missing sample becomes a clear colour, which fails the comparisons instead of reading an
    // empty result.
    const TavColor pixel = TavImageGeometry::sampleColorInMergerAtPoint(green, TavPoint(3.5, 3.5)).value_or(TavColor::clear());
    EXPECT_NEAR(pixel.red() * 255, expected[0], 2);
    EXPECT_NEAR(pixel.green() * 255, expected[1], 2);
    EXPECT_NEAR(pixel.blue() * 255, expected[2], 2);
    // An unconverted pixel would have green 1.0. The limit of 0.99 is about 252 of 255, so such a
    // pixel fails here even if the tolerance of 2 let it through.
    EXPECT_LT(pixel.green(), 0.99) << "green is narrower in DCI P3";
}

}  // namespace
