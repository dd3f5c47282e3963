// The settings store: registered defaults, typed reads and their coercions, the INI round trip
// across a restart, and the run-once handlers.

#include "platform/TLSettings.h"
#include "platform/TavSettings.h"
#include "platform/TavSettingsStore.h"
#include "tests/support/TemporarySettings.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Gives every test a settings store of its own with the defaults registered. The member m_settings
// is constructed before SetUp runs, so registration already goes to the temporary store.
class TLSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }
    // Also called by tests after a reopen, because registered defaults live in memory and are gone
    // once the store is opened again.
    static void registerAll()
    {
        TLSettings::registerDefaults();
        TavSettings::registerDefaults();
    }
    QByteArray fileText()
    {
        // Pushes pending changes to disk first; otherwise the file could lag behind what was just
        // set. A file that cannot be opened reads as empty.
        TLSettings::synchronize();
        QFile file(m_settings.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TemporarySettings m_settings;
};

}  // namespace

TEST_F(TLSettingsTest, FreshStoreAnswersTheRegisteredDefaults)
{
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 100);
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingEyedropperDelayKey), 0.4f);
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingNonLinearSliderskKey));
    EXPECT_EQ(TLSettings::integerForKey(TLSettingDefaultColorProfileKey), 2);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingRulerUnitKey), 0);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingsAnimationEditorFPS), 15);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageWidth), 1024);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageHeight), 768);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageResolution), 72);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingNewImageBackground), 5);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingQVStarsKey), -1);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor), (QVariantList{1, 1, 1}));
    EXPECT_EQ(TLSettings::dictionaryForKey(TLSettingPresetGroupSortedNamesKey2), QVariantMap());
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingBrushQuickChanges2Key), QVariantList());
    for (const QString& flag : {TLSettingFirstLaunchKey, TLSettingFirstLaunch223Key, TLSettingFirstLaunch41Key, TLSettingFirstLaunch42Key})
        EXPECT_TRUE(TLSettings::boolForKey(flag)) << flag.toStdString();
    EXPECT_EQ(TavSettings::objectForKey(TavSettingRecentColorsKey), QVariant(QVariantList()));
    EXPECT_EQ(TavSettings::objectForKey(TavSettingRecentColorsListKey), QVariant(QVariantList()));
    // Keys without a registered default.
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingLayerFlashingKey));
    // An unregistered, unset key gives an invalid QVariant, while the typed bool read turns the
    // same absence into false.
    EXPECT_FALSE(TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).isValid());
    // The spellings are the texts.
    EXPECT_EQ(TLSettingNonLinearSliderskKey, QStringLiteral("TLSettingNonLinearSliderskKey"));
    EXPECT_EQ(TLSettingsExportCount, QStringLiteral("TLSettingsExportCount"));
}

TEST_F(TLSettingsTest, PlatformTableWinsOverTheCommonOne)
{
    const QVariantMap common = TLSettings::commonSettings();
    const QVariantMap platform = TLSettings::platformSettings();
    // The sizes are fixed on purpose of the comparison: adding or removing a default in either
    // table means changing the number here.
    EXPECT_EQ(common.size(), 73);
    EXPECT_EQ(platform.size(), 7);
    // Replaces the default of 100 by 3 in the store. Registering the platform table afterwards
    // must bring back 100, so a later registration overrides an earlier one for the same key.
    TavSettingsStore::standard()->registerDefaults({{TLSettingUndoStepsKey, 3}});
    TLSettings::registerDefaultsOSX();
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 100);
}

TEST_F(TLSettingsTest, MutableArraysAndNilRemoval)
{
    const auto presets = TLSettings::mutableArrayForKey(TLSettingNewImageRecentPresetsKey);
    // A registered empty array is present but empty. A key that was never registered gives no
    // value at all, so callers can tell the two apart.
    ASSERT_TRUE(presets.has_value());
    EXPECT_TRUE(presets->isEmpty());
    EXPECT_FALSE(TLSettings::mutableArrayForKey(QStringLiteral("NeverRegisteredKey")).has_value());
    EXPECT_FALSE(TLSettings::mutableDictionaryForKey(QStringLiteral("NeverRegisteredKey")).has_value());

    TLSettings::setIntegerForKey(250, TLSettingUndoStepsKey);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 250);
    // Setting an invalid QVariant removes the stored 250 rather than storing a blank, and the
    // registered 100 shows through again.
    TLSettings::setObjectForKey(QVariant(), TLSettingUndoStepsKey);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 100);
    TLSettings::setArrayForKey(QVariantList{QStringLiteral("A4")}, TLSettingNewImageRecentPresetsKey);
    // nullopt does the same for arrays: the stored "A4" goes and the registered empty list
    // answers.
    TLSettings::setArrayForKey(std::nullopt, TLSettingNewImageRecentPresetsKey);
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey), QVariantList());
}

TEST_F(TLSettingsTest, RegisteredDefaultsAreNeverWritten)
{
    TLSettings::setBoolForKey(true, QStringLiteral("SomeUserChoice"));
    const QByteArray text = fileText();
    // Proves that the file was written and read. Without it, an empty text would satisfy the two
    // checks that follow.
    EXPECT_TRUE(text.contains("SomeUserChoice"));
    EXPECT_FALSE(text.contains("TLSettingUndoStepsKey"));
    EXPECT_FALSE(text.contains("TLSettingFirstLaunchKey"));
}

TEST_F(TLSettingsTest, ValuesOfTheWrongKindReadAsNothingOrZero)
{
    TLSettings::setObjectForKey(QStringLiteral("not a dictionary"), TLSettingSelectedBrushesKey);
    EXPECT_FALSE(TLSettings::dictionaryForKey(TLSettingSelectedBrushesKey).has_value());
    TLSettings::setObjectForKey(QVariantMap{{QStringLiteral("k"), 1}}, TLSettingNewImageRecentPresetsKey);
    // This key has a registered empty array, yet the read gives no value: a stored value of the
    // wrong kind hides the default instead of falling back to it.
    EXPECT_FALSE(TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey).has_value());
    TLSettings::setObjectForKey(QStringLiteral("lots"), TLSettingMaxVelocityKey);
    // Text that is not a number counts as 0, 0.0 and false in the three typed reads, with no error
    // raised.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingMaxVelocityKey), 0);
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingMaxVelocityKey), 0);
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingMaxVelocityKey));
    TLSettings::setObjectForKey(QVariantList{1, 2}, TLSettingMaxVelocityKey);
    EXPECT_EQ(TLSettings::integerForKey(TLSettingMaxVelocityKey), 0);
    TLSettings::setObjectForKey(1e300, TLSettingMaxVelocityKey);
    // 1e300 is far beyond the integer range; it reads as 0 and is neither clamped nor wrapped.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingMaxVelocityKey), 0);
}

// Stores one value of each kind, opens the store again and expects both values and kinds to come
// back, although an INI file holds nothing but text.
TEST_F(TLSettingsTest, TypesSurviveARestart)
{
    const QVariantMap dictionary{{QStringLiteral("n"), 2}, {QStringLiteral("s"), QStringLiteral("x")},
                                 {QStringLiteral("l"), QVariantList{QStringLiteral("a")}}};
    TLSettings::setBoolForKey(false, TLSettingRulersVisibleKey);
    TLSettings::setBoolForKey(true, TLSettingLayerFlashingKey);
    TLSettings::setIntegerForKey(-12, TLSettingQVStarsKey);
    TLSettings::setFloatForKey(0.75f, TLSettingEyedropperDelayKey);
    TLSettings::setArrayForKey(QVariantList{0.5, 1, 0.25}, TLSettingStoredResizeExtensionColor);
    TLSettings::setArrayForKey(QVariantList{QStringLiteral("a"), QStringLiteral("b")}, TLSettingNewImageRecentPresetsKey);
    TLSettings::setArrayForKey(QVariantList(), TLSettingBrushQuickChanges2Key);
    // INI lists are separated by commas, so a list of one resembles a plain text, and the text "a,
    // b" stored below resembles a list of two. Both must return as what they were.
    TLSettings::setArrayForKey(QVariantList{QStringLiteral("only")}, QStringLiteral("OneElement"));
    TLSettings::setDictionaryForKey(dictionary, TLSettingSelectedBrushesKey);
    TLSettings::setObjectForKey(QStringLiteral("a, b"), QStringLiteral("Text"));

    m_settings.reopen();
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 0);  // nothing registered after the restart yet
    // Registration comes after loading and must not cover stored values: -12 has to win over the
    // registered -1, and 0.75 over 0.4.
    registerAll();
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingRulersVisibleKey));
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingLayerFlashingKey));
    EXPECT_EQ(TLSettings::integerForKey(TLSettingQVStarsKey), -12);
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingEyedropperDelayKey), 0.75f);
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor), (QVariantList{0.5, 1, 0.25}));
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey), (QVariantList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingBrushQuickChanges2Key), QVariantList());
    EXPECT_EQ(TLSettings::arrayForKey(QStringLiteral("OneElement")), QVariantList{QStringLiteral("only")});
    EXPECT_EQ(TLSettings::dictionaryForKey(TLSettingSelectedBrushesKey), dictionary);
    EXPECT_EQ(TLSettings::objectForKey(QStringLiteral("Text")), QVariant(QStringLiteral("a, b")));
    // The comma in the text must not turn it into an array on the way back.
    EXPECT_FALSE(TLSettings::arrayForKey(QStringLiteral("Text")).has_value());
}

TEST_F(TLSettingsTest, RunOnceHandlersSeeTheFirstLaunchOnce)
{
    QList<bool> seen;
    const auto record = [&seen](bool firstLaunch) { seen.append(firstLaunch); };
    // The first call sees the registered true and clears the flag, so the second call gets false.
    // The handler runs both times; only its argument changes.
    TLSettings::sharedInstance().runHandlerOnFirstLaunch2_2_3(record);
    TLSettings::sharedInstance().runHandlerOnFirstLaunch2_2_3(record);
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    TLSettings::sharedInstance().runHandlerOnFirstLaunch4_1(nullptr);  // no handler: the flag still flips
    m_settings.reopen();
    // Brings the flags' default of true back. The two flags cleared earlier are stored as false
    // and keep that value.
    registerAll();
    TLSettings::sharedInstance().runHandlerOnFirstLaunch2_2_3(record);
    TLSettings::sharedInstance().runHandlerOnFirstLaunch4_1(record);
    TLSettings::sharedInstance().runHandlerOnFirstLaunch4_2(record);
    // The last three entries come after the restart: 2_2_3 and 4_1 were already used up and give
    // false, while 4_2 had not run yet and gives true.
    EXPECT_EQ(seen, (QList<bool>{true, false, false, false, true}));
}

TEST_F(TLSettingsTest, ResetImageBasicSettingsForgetsOnlyTheMarker)
{
    // basicSettingsKey puts "BasicSettings_" in front of the name, so this writes the key that the
    // constant below spells out.
    TLSettings::setBoolForKey(true, TLSettings::basicSettingsKey(QStringLiteral("showHelpers")));
    TLSettings::setIntegerForKey(16, TLSettings::basicSettingsKey(QStringLiteral("gridSpacing")));
    EXPECT_EQ(TLSettings::kBasicSettingsShowHelpersKey, QStringLiteral("BasicSettings_showHelpers"));
    TLSettings::resetImageBasicSettings();
    // Asks the store directly, because a read through boolForKey could not tell a removed value
    // from a stored false.
    EXPECT_FALSE(TavSettingsStore::standard()->hasStoredValueForKey(TLSettings::kBasicSettingsShowHelpersKey));
    // The grid spacing survives: the reset removes the marker and leaves the other basic settings
    // stored.
    EXPECT_EQ(TLSettings::integerForKey(QStringLiteral("BasicSettings_gridSpacing")), 16);
}

// Needs no fixture, as the tables are fixed data and do not touch the store. The lists are
// compared in order, so moving an entry fails the test as surely as changing one.
TEST(TLSettings, QuickMenuTables)
{
    EXPECT_EQ(TLSettings::deprecatedQuickMenuTags(), (QList<int>{500, 210, 203, 514, 200, 202}));
    const auto maps = TLSettings::quickMenuButtonsMigrationMaps();
    EXPECT_EQ(maps.size(), 8);
    EXPECT_EQ(maps.value(1), QList<int>{7});
    EXPECT_EQ(maps.value(8), (QList<int>{11, 12, 6, 15, 17, 16, 8, 7}));
}
