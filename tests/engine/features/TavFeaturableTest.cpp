// The feature base: its one property, the unimplemented dialog name, reset, quiet changes, and
// features that build into the document's own property set.

#include "tests/engine/features/FeatureFixture.h"

#include "engine/image/sessions/TavImageSessions.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"

#include "app/shell/TLFeatureController.h"
#include "engine/features/TavResizeCanvasFeature.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavException.h"

namespace {

// A feature that edits the document's settings, as the grid and guide features do.
class DocumentSettingsFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("DocumentSettingsFeature");
    // The object is complete before initWithImage runs, so virtual calls made from there reach the
    // overrides of this class, which a base constructor could not do.
    static std::shared_ptr<DocumentSettingsFeature> create(const std::shared_ptr<TavImage3>& image)
    {
        std::shared_ptr<DocumentSettingsFeature> feature(new DocumentSettingsFeature);
        feature->initWithImage(image);
        return feature;
    }
    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return {}; }
    // Hands out the document's own set instead of one belonging to the feature, so what the
    // feature builds lands among the document's settings. Null when there is no image.
    std::shared_ptr<TavProperties> properties() const override
    {
        const auto owner = image();
        return owner ? owner->properties() : nullptr;
    }

private:
    void buildProperties() override
    {
        // The base goes first and adds its keyboard unit through the virtual properties(), so that
        // key lands in the document's set too.
        TavFeaturable::buildProperties();
        properties()->addRangedPropertyWithKey(QStringLiteral("featureSpacing"), QStringLiteral("Spacing"), 1, 100, 5, 1);
    }
};

// The initialiser runs for its effect: it registers the class during static initialisation, so
// that a session can start it by name. The flag itself is not read.
[[maybe_unused]] const bool documentSettingsFeatureRegistered =
    TavImageFeature::registerFeatureClass(DocumentSettingsFeature::kClassName, &DocumentSettingsFeature::create);

// A feature that counts its cancels, as the perspective grid's free window would see them.
class CancelCountingFeature : public TavFeaturable {
public:
    static inline const QString kClassName = QStringLiteral("CancelCountingFeature");
    // Static because the session creates the instance, and the count has to be readable after that
    // instance is gone. It carries over between tests, so a test sets it to 0 first.
    static inline int cancels = 0;
    QString featureClassName() const override { return kClassName; }
    QString controllerName() const override { return {}; }
    void cancel() override { ++cancels; }
};

[[maybe_unused]] const bool cancelCountingFeatureRegistered = TavImageFeature::registerFeatureClass(
    CancelCountingFeature::kClassName, [](const std::shared_ptr<TavImage3>&) { return std::make_shared<CancelCountingFeature>(); });

class Featurable : public FeatureTest {
protected:
    // Both observers share one token, so the single removeObserver in the destructor covers the
    // two of them. It has to run, as the callbacks capture this.
    Featurable()
    {
        for (const QString& name : {TavMerger::TavSelectedLayerDidChange, TavPropertyValueChangedNotification})
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(m_token), [this](const TavNotification& n) { received.append(n.name()); }, name);
    }
    ~Featurable() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST_F(Featurable, TheBaseHasOnlyTheUnsavedKeyboardUnitAndNoDialogOfItsOwn)
{
    image->sessions().startFeatureWithClass(TavFeaturable::kClassName);
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(image->sessions().featurable());
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->description(), QStringLiteral("Featurable Featurable"));
    EXPECT_EQ(feature->featureName(), QStringLiteral("???"));
    EXPECT_FALSE(feature->usesBigDock());
    EXPECT_EQ(feature->properties()->allKeys(), QStringList{TavFeaturable::kIosKeyboardUnitKey});
    const auto unit = feature->properties()->propertyForKey(TavFeaturable::kIosKeyboardUnitKey);
    EXPECT_EQ(unit->maximumValue(), 7);
    EXPECT_FALSE(unit->save());
    EXPECT_TRUE(unit->dataObj());
    EXPECT_TRUE(feature->properties()->dictionaryValue().isEmpty());
    try {
        (void)feature->controllerName();
        ADD_FAILURE() << "the base names no dialog";
    } catch (const TavUnimplemented& error) {
        EXPECT_EQ(error.name(), "Unimplemented method");
        EXPECT_STREQ(error.what(), "controllerName: in TavFeaturable");
    }
}

TEST_F(Featurable, ChangesStayQuietForTheTreeAndResetPutsValuesAndObjectsBack)
{
    // Must exist before the feature starts: its blue is the default extension colour that the
    // reset is expected to bring back.
    layer("background", nullptr, TavColor(0, 0, 1, 1));
    const auto feature = start<TavResizeCanvasFeature>(TavResizeCanvasFeature::kClassName);
    ASSERT_TRUE(feature);
    const auto properties = feature->properties();
    received.clear();
    properties->setIntegerForKey(200, QStringLiteral("width"));
    properties->setIntegerForKey(5, QStringLiteral("anchor"));
    feature->setExtensionColor(TavHelperColors::factory().colorWithRedGreenBlue(1, 0, 0));
    EXPECT_EQ(count(TavMerger::TavLayerTreeDidChange), 0);
    EXPECT_EQ(count(TavMerger::TavSelectedLayerDidChange), 0);
    // Three changes but two posts: width and anchor count, the extension colour does not.
    EXPECT_EQ(count(TavPropertyValueChangedNotification), 2);

    received.clear();
    feature->reset();
    EXPECT_EQ(properties->integerForKey(QStringLiteral("width")), 64);
    EXPECT_EQ(properties->integerForKey(QStringLiteral("anchor")), 1);
    expectNear(colorOfItem(feature->extensionColor()), TavColor(0, 0, 1, 1));
    // Pointers are compared here: reset must install a new object, so that a later edit of the
    // colour leaves the default alone.
    EXPECT_NE(feature->extensionColor(), feature->defaultExtensionColor()) << "a copy of the default";
    EXPECT_EQ(count(TavPropertyValueChangedNotification), 2);
    EXPECT_EQ(count(TavMerger::TavLayerTreeDidChange), 0);
}

TEST_F(Featurable, AFeatureOfTheDocumentsSettingsAddsItsKeysThereFreshAtEachStart)
{
    const auto first = start<DocumentSettingsFeature>(DocumentSettingsFeature::kClassName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->properties(), image->properties());
    EXPECT_TRUE(image->properties()->hasPropertyForKey(TavFeaturable::kIosKeyboardUnitKey));
    image->properties()->setIntegerForKey(9, QStringLiteral("featureSpacing"));
    // The document's dictionary carries the spacing, while the unsaved keyboard unit stays out of
    // it although it is in the same set.
    EXPECT_EQ(image->properties()->dictionaryValue().value(QStringLiteral("featureSpacing")).toInt(), 9);
    EXPECT_FALSE(image->properties()->dictionaryValue().contains(TavFeaturable::kIosKeyboardUnitKey));
    image->sessions().endFeature();

    // The second start builds the same keys again in a set that outlives the feature. It must
    // replace and not add: the 9 goes back to 5 and the key is listed once.
    start<DocumentSettingsFeature>(DocumentSettingsFeature::kClassName);
    EXPECT_EQ(image->properties()->integerForKey(QStringLiteral("featureSpacing")), 5);
    EXPECT_EQ(image->properties()->allKeys().count(QStringLiteral("featureSpacing")), 1);
}

}  // namespace

namespace {

TEST_F(Featurable, CancelInAFreeWindowCancelsOnceAndTheCloseThatFollowsCallsNothing)
{
    const auto standIn = std::make_shared<ActiveDocumentStandIn>();
    standIn->image = image;
    // The shared controller is global and is put back on the last line. The checks in between must
    // stay non-fatal, since an ASSERT that returns early would skip that.
    const auto previous = TavDocumentControllerInterface::sharedDocumentController();
    TavDocumentControllerInterface::setSharedDocumentController(standIn);
    CancelCountingFeature::cancels = 0;
    image->sessions().startFeatureWithClass(CancelCountingFeature::kClassName);
    {
        // The inner scope destroys the window before the count is read, so a cancel made during
        // its destruction would be counted too.
        TLFeatureController window;
        window.setFeaturable(image->sessions().featurable());
        window.setRunsModally(false);
        window.show();
        // This both cancels and ends the session; the close below then finds no running feature
        // and must not cancel again.
        window.cancelClicked();
        EXPECT_FALSE(image->isFeaturing());
        window.close();
    }
    EXPECT_EQ(CancelCountingFeature::cancels, 1);
    TavDocumentControllerInterface::setSharedDocumentController(previous);
}

}  // namespace
