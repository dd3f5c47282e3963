/*
 * Passes typed reads and writes through to the one standard settings store, casting integers to 32
 * bits and doubles to float on the way out. Two tables of defaults are registered there, the
 * common one first. The run-once handlers rest on the common table, which makes their flags start
 * as true, so the defaults must be registered before a handler asks. The instance itself holds
 * only the property object, built on request by a builder that is registered separately.
 */
#include "platform/TLSettings.h"

#include "platform/TavSettingsStore.h"

namespace {

TavSettingsStore& store() { return *TavSettingsStore::standard(); }

// A function-local static is constructed at its first use, so a builder can be registered even
// while the statics of other source files are still being initialized.
std::function<std::shared_ptr<TavProperties>()>& propertiesBuilder()
{
    static std::function<std::shared_ptr<TavProperties>()> builder;
    return builder;
}

}  // namespace

QString TLSettings::basicSettingsKey(const QString& name) { return QStringLiteral("BasicSettings_") + name; }

bool TLSettings::boolForKey(const QString& key) { return store().boolForKey(key); }
void TLSettings::setBoolForKey(bool value, const QString& key) { store().setObjectForKey(value, key); }
qint32 TLSettings::integerForKey(const QString& key) { return static_cast<qint32>(store().integerForKey(key)); }
void TLSettings::setIntegerForKey(qint32 value, const QString& key) { store().setObjectForKey(qint64(value), key); }
float TLSettings::floatForKey(const QString& key) { return static_cast<float>(store().doubleForKey(key)); }
void TLSettings::setFloatForKey(float value, const QString& key) { store().setObjectForKey(value, key); }
std::optional<QVariantList> TLSettings::arrayForKey(const QString& key) { return store().arrayForKey(key); }
std::optional<QVariantMap> TLSettings::dictionaryForKey(const QString& key) { return store().dictionaryForKey(key); }
std::optional<QVariantList> TLSettings::mutableArrayForKey(const QString& key) { return arrayForKey(key); }
std::optional<QVariantMap> TLSettings::mutableDictionaryForKey(const QString& key) { return dictionaryForKey(key); }

void TLSettings::setArrayForKey(const std::optional<QVariantList>& array, const QString& key)
{
    // An empty list is still a valid variant and is stored as such; only an absent one becomes the
    // null variant that removes the key.
    setObjectForKey(array ? QVariant(*array) : QVariant(), key);
}

void TLSettings::setDictionaryForKey(const std::optional<QVariantMap>& dictionary, const QString& key)
{
    // As with lists, an empty dictionary is stored and only an absent one removes the key.
    setObjectForKey(dictionary ? QVariant(*dictionary) : QVariant(), key);
}

void TLSettings::setObjectForKey(const QVariant& object, const QString& key) { store().setObjectForKey(object, key); }
QVariant TLSettings::objectForKey(const QString& key) { return store().objectForKey(key); }
void TLSettings::removeObjectForKey(const QString& key) { store().removeObjectForKey(key); }
void TLSettings::synchronize() { store().synchronize(); }

void TLSettings::registerDefaults()
{
    // The two tables share no key as they stand, so the order matters only once a key is added to
    // both.
    registerDefaultsALL();
    registerDefaultsOSX();
}

void TLSettings::registerDefaultsALL() { store().registerDefaults(commonSettings()); }
void TLSettings::registerDefaultsOSX() { store().registerDefaults(platformSettings()); }

QVariantMap TLSettings::commonSettings()
{
    // Registered as empty containers, so that a reader of these keys finds an empty dictionary or
    // list instead of nothing before the first write.
    const QVariantMap emptyDictionary;
    const QVariantList emptyArray;
    // The order of the rows carries no meaning, since the map sorts by key; of two rows with the
    // same key the later would win. The literal sets the type of the default: 5 registers an int,
    // 0.9 a double, true a bool. The first-launch flags have to be true here, because
    // runHandlerForFlag takes a false flag to mean that the launch was already used up.
    return {
        {TLSettingFirstLaunchKey, true},
        {TLSettingFirstLaunch223Key, true},
        {TLSettingFirstLaunch41Key, true},
        {TLSettingFirstLaunch42Key, true},
        {TLSettingLastActiveDocumentBeingOpenedKey, false},
        {TLSettingToolsContainerBeingOpenedKey, false},
        {TLSettingBrushesBeingOpenedKey, false},
        {TLSettingShowDraggingInfoKey, true},
        {TLSettingCountDraggingInfoKey, 5},
        {TLSettingAutoVideoRecordingKey, false},
        {TLSettingVideoRecordingQualityKey, 0},
        {TLSettingNewImageWidth, kNewImageDefaultWidth},
        {TLSettingNewImageHeight, kNewImageDefaultHeight},
        {TLSettingNewImageResolution, kNewImageDefaultResolution},
        {TLSettingNewImageBackground, kNewImageDefaultBackground},
        {TLSettingNewImageRecentPresetsKey, emptyArray},
        {TLSettingExportCompressionQualityKey, 0.9},
        {TLSettingShowMidPointsInGradientEditor, true},
        {TLSettingCurrentIndexInToolPacksKey, emptyDictionary},
        {TLSettingPresetGroupSourceIdentsKey, emptyDictionary},
        {TLSettingBrushGroupIdentForToolKey, emptyDictionary},
        {TLSettingPresetGroupSortedNamesKey2, emptyDictionary},
        {TLSettingBrushQuickChanges2Key, emptyArray},
        {TLSettingControlOptionFingerMoveKey, 0},
        {TLSettingColorEditorViewKey, 0},
        {TLSettingColorEditorSlidersKey, 3},
        {TLSettingBrushEditorViewKey, 0},
        {TLSettingBrushEditorThumbnailKey, 1},
        {TLSettingGradientEditorViewKey, 0},
        {TLSettingImageEditorViewKey, 0},
        {TLSettingShowRGBAValuesWhenUsingEyedropper, true},
        {TLSettingSelectionMovingKey, true},
        {TLSettingActivateTransformingAfterPhotoImport, true},
        {TLSettingRememberBrushSizeOpacity, true},
        {TLSettingRememberResizeInterpolation, false},
        {TLSettingStoredResizeInterpolation, 2},
        {TLSettingStoredResizeUseExtensionColor, true},
        {TLSettingStoredResizeExtensionColor, QVariantList{1, 1, 1}},
        {TLSettingRememberTransformInterpolation, false},
        {TLSettingColorPickActivatesPaintToolKey, true},
        {TLSettingActivateBrushPreferredToolKey, true},
        {TLSettingShowSmoothingRopeKey, true},
        {TLSettingDragGuidesFromRulersKey, true},
        {TLSettingCurveClipboardKey, 0},
        {TLSettingNonLinearSliderskKey, true},
        {TLSettingViewLockZoomKey, false},
        {TLSettingViewLockRotationKey, false},
        {TLSettingDocumentAutosavingPeriod, 5},
        {TLSettingDocumentAutosavingInteractionBased, true},
        {TLSettingDocumentVersionsKeptKey, 20},
        {TLSettingSquareLayerThumbnailsKey, false},
        // Layer thumbnails show the document's area, as the canvas shows the layer.
        {TLSettingClipThumbnailsToDocBoundsKey, true},
        {TLSettingEyedropperDelayKey, 0.4},
        {TLSettingEyedropperPencilDelayKey, 0.5},
        {TLSettingAutoshapeDelayKey, 0.5},
        {TLSettingQVStarsKey, -1},
        {TLSettingDrawDistance1Key, 0},
        {TLSettingDrawDistance2Key, 0},
        {TLSettingWriteReviewKey, false},
        {TLSettingsExportCount, 0},
        {TLSettingDefaultColorProfileKey, 2},
        {TLSettingRulerUnitKey, 0},
        {TLSettingImageResizeUnitKey, 0},
        {TLSettingCurveSnappingKey, true},
        {TLSettingAutoAddAdjustmentMaskKey, false},
        {TLSettingMaxVelocityKey, 50},
        {TLSettingSelectedBrushesKey, emptyDictionary},
        {TLSettingPDFImportDPIKey, 200},
        {TLSettingsAnimationEditorFPS, 15},
        {TLSettingsAnimationEditorAutoreverse, false},
        {TLSettingsOnionSkinEnabled, false},
        {TLSettingsAnimationNumberOfOnionSkinFrames, 3},
        {TLSettingsAnimationSkinOnionFramesOpacity, 0.3},
    };
}

QVariantMap TLSettings::platformSettings()
{
    // JPEG and PDF export have quality keys of their own, separate from the general export quality
    // in the common table; all three start at 0.9.
    return {
        {TLSettingRulersVisibleKey, true},
        {TLSettingToolIconInCursorKey, true},
        {TLSettingCursorShapeKey, 1},
        {TLSettingUndoStepsKey, 100},
        {TLSettingZoomedEyedropperKey, true},
        {TLSettingJPGExportCompressionQualityKey, 0.9},
        {TLSettingPDFExportCompressionQualityKey, 0.9},
    };
}

// Neither table registers a default for this marker, so removing it makes it absent rather than
// resetting it to a value.
void TLSettings::resetImageBasicSettings() { removeObjectForKey(kBasicSettingsShowHelpersKey); }

QList<int> TLSettings::deprecatedQuickMenuTags() { return {500, 210, 203, 514, 200, 202}; }

QMap<int, QList<int>> TLSettings::quickMenuButtonsMigrationMaps()
{
    // Row n lists exactly n tags. A row is not always the shorter one with a tag appended: row 4
    // ends in 16, row 5 has 15 and 17 there instead, and row 7 puts 6 in the third place, where
    // row 6 has 7, which returns at the end of row 8. Edit each row on its own.
    return {
        {1, {7}},
        {2, {11, 12}},
        {3, {11, 12, 7}},
        {4, {11, 12, 7, 16}},
        {5, {11, 12, 7, 15, 17}},
        {6, {11, 12, 7, 15, 17, 16}},
        {7, {11, 12, 6, 15, 17, 16, 8}},
        {8, {11, 12, 6, 15, 17, 16, 8, 7}},
    };
}

TLSettings& TLSettings::sharedInstance()
{
    static TLSettings instance;
    return instance;
}

std::shared_ptr<TavProperties> TLSettings::properties()
{
    // The flag, not the pointer, tells whether building is done. A call before a builder is
    // registered returns null and leaves the flag false, so a later call can still build. Once a
    // builder has run, its result is kept, even when it is null.
    if (!m_propertiesBuilt && propertiesBuilder()) {
        m_properties = propertiesBuilder()();
        m_propertiesBuilt = true;
    }
    return m_properties;
}

void TLSettings::setPropertiesBuilder(std::function<std::shared_ptr<TavProperties>()> builder)
{
    // Has to happen before the first properties() call that finds a builder: a builder set after
    // that is never run, as the result is already kept.
    propertiesBuilder() = std::move(builder);
}

void TLSettings::runHandlerForFlag(const QString& flagKey, const FirstLaunchHandler& handler)
{
    const bool firstLaunch = boolForKey(flagKey);
    // Stored before the handler runs, so a handler that asks for the same flag again gets false.
    // For example, the first call reads true, stores false and passes true; the second reads
    // false, writes nothing and passes false.
    if (firstLaunch) setBoolForKey(false, flagKey);
    // The flag is used up even when no handler is given: a later call with a handler then receives
    // false.
    if (handler) handler(firstLaunch);
}

// Each of these handlers has its own flag, so using up one leaves the others true: after this one
// has run, the 4.2 handler still gets true on its own first call.
void TLSettings::runHandlerOnFirstLaunch(const FirstLaunchHandler& handler) { runHandlerForFlag(TLSettingFirstLaunchKey, handler); }
void TLSettings::runHandlerOnFirstLaunch2_2_3(const FirstLaunchHandler& handler)
{
    runHandlerForFlag(TLSettingFirstLaunch223Key, handler);
}
void TLSettings::runHandlerOnFirstLaunch4_1(const FirstLaunchHandler& handler) { runHandlerForFlag(TLSettingFirstLaunch41Key, handler); }
void TLSettings::runHandlerOnFirstLaunch4_2(const FirstLaunchHandler& handler) { runHandlerForFlag(TLSettingFirstLaunch42Key, handler); }
