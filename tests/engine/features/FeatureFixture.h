#pragma once
// A small document for the features: the layer-tree fixture with the settings defaults registered,
// helpers to start a feature by class name as the application does and to read colour items.

#include "engine/image/sessions/TavImageSessions.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include "engine/features/TavFeaturable.h"
#include "engine/image/TavHelperColors.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TLSettings.h"

class FeatureTest : public LayerTreeTest {
protected:
    FeatureTest() { TLSettings::registerDefaults(); }
    ~FeatureTest() override
    {
        if (image->isFeaturing()) image->sessions().endFeature();
    }

    // The image's running feature of the class, started by name.
    template <class Feature>
    std::shared_ptr<Feature> start(const QString& className)
    {
        image->sessions().startFeatureWithClass(className);
        return std::dynamic_pointer_cast<Feature>(image->sessions().featurable());
    }
    static TavColor colorOfItem(const std::shared_ptr<TavPropertyObject>& item)
    {
        const auto p = std::dynamic_pointer_cast<TavPresetItem>(item)->properties();
        return TavColor(p->floatForKey("red"), p->floatForKey("green"), p->floatForKey("blue"), 1);
    }
    // Colours compared to an 8-bit step.
    static void expectNear(const TavColor& actual, const TavColor& expected, const char* what = "")
    {
        EXPECT_NEAR(actual.red(), expected.red(), 1.0 / 255) << what;
        EXPECT_NEAR(actual.green(), expected.green(), 1.0 / 255) << what;
        EXPECT_NEAR(actual.blue(), expected.blue(), 1.0 / 255) << what;
        EXPECT_NEAR(actual.alpha(), expected.alpha(), 1.0 / 255) << what;
    }
};
