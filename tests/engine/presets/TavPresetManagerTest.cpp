// The preset manager: one container per getter, reached by the getter's name and by nothing else.

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

TEST(TavPresetManager, GettersAnswerTheSameContainerAndNamesReachOnlyGetters)
{
    TemporarySettings settings;
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    EXPECT_EQ(manager.unitsContainer(), manager.unitsContainer());
    EXPECT_EQ(manager.numbersContainer(), manager.numbersContainer());
    EXPECT_EQ(manager.numbersContainer()->name(), "Numbers");
    EXPECT_EQ(manager.referenceViewModePresetContainer()->name(), "Reference View Modes");

    EXPECT_EQ(manager.containerWithName("unitsContainer"), manager.unitsContainer());
    EXPECT_EQ(manager.containerWithName("canvasAnchorsPresetContainer"), manager.canvasAnchorsPresetContainer());
    EXPECT_EQ(manager.containerWithName("patternsContainer"), manager.patternsContainer());
    for (const char* notAGetter : {"saveAll", "sharedInstance", "createNecessaryContainers", "optionList", ""})
        EXPECT_EQ(manager.containerWithName(notAGetter), nullptr) << notAGetter;
}

TEST(TavPresetManager, TheColourProfileListIsReachedByItsGetterName)
{
    TemporarySettings settings;
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    EXPECT_EQ(manager.colorProfilesContainer(), manager.containerWithName("colorProfilesContainer"));
    EXPECT_EQ(manager.colorProfilesContainer()->name(), "Color Profiles");
}
