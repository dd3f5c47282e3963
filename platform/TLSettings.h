#pragma once
// The application's typed settings: one key per value, the registered defaults of every key that
// has one, and run-once handlers for the first launch of a given version. Keys are constant
// strings whose text equals their name. All class operations work on the standard settings store.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TavProperties;

#define TL_SETTINGS_KEY(name) inline const QString name = QStringLiteral(#name);

// Registered in the common table.
TL_SETTINGS_KEY(TLSettingFirstLaunchKey)
TL_SETTINGS_KEY(TLSettingFirstLaunch223Key)
TL_SETTINGS_KEY(TLSettingFirstLaunch41Key)
TL_SETTINGS_KEY(TLSettingFirstLaunch42Key)
TL_SETTINGS_KEY(TLSettingLastActiveDocumentBeingOpenedKey)
TL_SETTINGS_KEY(TLSettingToolsContainerBeingOpenedKey)
TL_SETTINGS_KEY(TLSettingBrushesBeingOpenedKey)
TL_SETTINGS_KEY(TLSettingShowDraggingInfoKey)
TL_SETTINGS_KEY(TLSettingCountDraggingInfoKey)
TL_SETTINGS_KEY(TLSettingAutoVideoRecordingKey)
TL_SETTINGS_KEY(TLSettingVideoRecordingQualityKey)
TL_SETTINGS_KEY(TLSettingNewImageWidth)
TL_SETTINGS_KEY(TLSettingNewImageHeight)
TL_SETTINGS_KEY(TLSettingNewImageResolution)
TL_SETTINGS_KEY(TLSettingNewImageBackground)
TL_SETTINGS_KEY(TLSettingNewImageRecentPresetsKey)
TL_SETTINGS_KEY(TLSettingExportCompressionQualityKey)
TL_SETTINGS_KEY(TLSettingShowMidPointsInGradientEditor)
TL_SETTINGS_KEY(TLSettingCurrentIndexInToolPacksKey)
TL_SETTINGS_KEY(TLSettingPresetGroupSourceIdentsKey)
TL_SETTINGS_KEY(TLSettingBrushGroupIdentForToolKey)
TL_SETTINGS_KEY(TLSettingPresetGroupSortedNamesKey2)
TL_SETTINGS_KEY(TLSettingBrushQuickChanges2Key)
TL_SETTINGS_KEY(TLSettingControlOptionFingerMoveKey)
TL_SETTINGS_KEY(TLSettingColorEditorViewKey)
TL_SETTINGS_KEY(TLSettingColorEditorSlidersKey)
TL_SETTINGS_KEY(TLSettingBrushEditorViewKey)
TL_SETTINGS_KEY(TLSettingBrushEditorThumbnailKey)
TL_SETTINGS_KEY(TLSettingGradientEditorViewKey)
TL_SETTINGS_KEY(TLSettingImageEditorViewKey)
TL_SETTINGS_KEY(TLSettingShowRGBAValuesWhenUsingEyedropper)
TL_SETTINGS_KEY(TLSettingSelectionMovingKey)
TL_SETTINGS_KEY(TLSettingActivateTransformingAfterPhotoImport)
TL_SETTINGS_KEY(TLSettingRememberBrushSizeOpacity)
TL_SETTINGS_KEY(TLSettingRememberResizeInterpolation)
TL_SETTINGS_KEY(TLSettingStoredResizeInterpolation)
TL_SETTINGS_KEY(TLSettingStoredResizeUseExtensionColor)
TL_SETTINGS_KEY(TLSettingStoredResizeExtensionColor)
TL_SETTINGS_KEY(TLSettingRememberTransformInterpolation)
TL_SETTINGS_KEY(TLSettingColorPickActivatesPaintToolKey)
TL_SETTINGS_KEY(TLSettingActivateBrushPreferredToolKey)
TL_SETTINGS_KEY(TLSettingShowSmoothingRopeKey)
TL_SETTINGS_KEY(TLSettingDragGuidesFromRulersKey)
TL_SETTINGS_KEY(TLSettingCurveClipboardKey)
TL_SETTINGS_KEY(TLSettingNonLinearSliderskKey)
TL_SETTINGS_KEY(TLSettingViewLockZoomKey)
TL_SETTINGS_KEY(TLSettingViewLockRotationKey)
TL_SETTINGS_KEY(TLSettingDocumentAutosavingPeriod)
TL_SETTINGS_KEY(TLSettingDocumentAutosavingInteractionBased)
TL_SETTINGS_KEY(TLSettingDocumentVersionsKeptKey)
TL_SETTINGS_KEY(TLSettingSquareLayerThumbnailsKey)
TL_SETTINGS_KEY(TLSettingClipThumbnailsToDocBoundsKey)
TL_SETTINGS_KEY(TLSettingEyedropperDelayKey)
TL_SETTINGS_KEY(TLSettingEyedropperPencilDelayKey)
TL_SETTINGS_KEY(TLSettingAutoshapeDelayKey)
TL_SETTINGS_KEY(TLSettingQVStarsKey)
TL_SETTINGS_KEY(TLSettingDrawDistance1Key)
TL_SETTINGS_KEY(TLSettingDrawDistance2Key)
TL_SETTINGS_KEY(TLSettingWriteReviewKey)
TL_SETTINGS_KEY(TLSettingsExportCount)
TL_SETTINGS_KEY(TLSettingFirstDateReviewKey)
TL_SETTINGS_KEY(TLSettingQVRateActionDateKey)
TL_SETTINGS_KEY(TLSettingQVRateCancelDateKey)
TL_SETTINGS_KEY(TLSettingDefaultColorProfileKey)
TL_SETTINGS_KEY(TLSettingRulerUnitKey)
TL_SETTINGS_KEY(TLSettingImageResizeUnitKey)
TL_SETTINGS_KEY(TLSettingResizeCanvasUnitKey)
TL_SETTINGS_KEY(TLSettingNewImageUnitKey)
TL_SETTINGS_KEY(TLSettingCurveSnappingKey)
TL_SETTINGS_KEY(TLSettingAutoAddAdjustmentMaskKey)
TL_SETTINGS_KEY(TLSettingMaxVelocityKey)
TL_SETTINGS_KEY(TLSettingSelectedBrushesKey)
TL_SETTINGS_KEY(TLSettingPDFImportDPIKey)
TL_SETTINGS_KEY(TLSettingsAnimationEditorFPS)
TL_SETTINGS_KEY(TLSettingsAnimationEditorAutoreverse)
TL_SETTINGS_KEY(TLSettingsOnionSkinEnabled)
TL_SETTINGS_KEY(TLSettingsAnimationNumberOfOnionSkinFrames)
TL_SETTINGS_KEY(TLSettingsAnimationSkinOnionFramesOpacity)
// Registered in the platform table.
TL_SETTINGS_KEY(TLSettingRulersVisibleKey)
TL_SETTINGS_KEY(TLSettingToolIconInCursorKey)
TL_SETTINGS_KEY(TLSettingCursorShapeKey)
TL_SETTINGS_KEY(TLSettingUndoStepsKey)
TL_SETTINGS_KEY(TLSettingZoomedEyedropperKey)
TL_SETTINGS_KEY(TLSettingJPGExportCompressionQualityKey)
TL_SETTINGS_KEY(TLSettingPDFExportCompressionQualityKey)
// Without a registered default: off, 0 or nothing until written.
TL_SETTINGS_KEY(TLSettingLayerFlashingKey)
// The identifier of the preferences pane shown last.
TL_SETTINGS_KEY(TLSettingPreferencesSelectedItemKey)
// The folder the layer export writes into, as the Base64 text of its bookmark.
TL_SETTINGS_KEY(TLSettingLayersExportURL)
TL_SETTINGS_KEY(TLSettingMaskWarningShowedKey)

#undef TL_SETTINGS_KEY

// The class name of the tool to come back to after the null tool (written by the tools container).
inline const QString TLSettingDefaultToolClassNameKey = QStringLiteral("defaultToolClassName");

class TLSettings {
public:
    // The new-image model's defaults, registered for the new-image keys.
    static constexpr int kNewImageDefaultWidth = 1024;
    static constexpr int kNewImageDefaultHeight = 768;
    static constexpr int kNewImageDefaultResolution = 72;
    static constexpr int kNewImageDefaultBackground = 5;

    // The key of a document helper setting: "BasicSettings_" followed by its name.
    static QString basicSettingsKey(const QString& name);
    // Its presence marks that a document's helper settings were stored.
    static inline const QString kBasicSettingsShowHelpersKey = QStringLiteral("BasicSettings_showHelpers");

    static bool boolForKey(const QString& key);
    static void setBoolForKey(bool value, const QString& key);
    // 32 bits, stored widened.
    static qint32 integerForKey(const QString& key);
    static void setIntegerForKey(qint32 value, const QString& key);
    static float floatForKey(const QString& key);
    static void setFloatForKey(float value, const QString& key);
    // Nothing when absent or of another kind.
    static std::optional<QVariantList> arrayForKey(const QString& key);
    static std::optional<QVariantMap> dictionaryForKey(const QString& key);
    // Copies the caller may change (the values are copies already; kept for the callers' vocabulary).
    static std::optional<QVariantList> mutableArrayForKey(const QString& key);
    static std::optional<QVariantMap> mutableDictionaryForKey(const QString& key);
    // Nothing removes the key.
    static void setArrayForKey(const std::optional<QVariantList>& array, const QString& key);
    static void setDictionaryForKey(const std::optional<QVariantMap>& dictionary, const QString& key);
    // A null variant removes the key.
    static void setObjectForKey(const QVariant& object, const QString& key);
    static QVariant objectForKey(const QString& key);
    static void removeObjectForKey(const QString& key);
    static void synchronize();

    // registerDefaultsALL, then registerDefaultsOSX: a key of both tables takes the platform value.
    static void registerDefaults();
    static void registerDefaultsALL();
    static void registerDefaultsOSX();
    static QVariantMap commonSettings();
    static QVariantMap platformSettings();

    // Forgets that helper settings were stored; the stored values themselves stay.
    static void resetImageBasicSettings();

    // Tags of quick-menu entries that no longer exist.
    static QList<int> deprecatedQuickMenuTags();
    // Number of quick-menu buttons -> the tags they map to.
    static QMap<int, QList<int>> quickMenuButtonsMigrationMaps();

    // The process-wide instance, created once.
    static TLSettings& sharedInstance();
    // The rulers' measurement unit under "units" (built by the property model, which registers
    // its builder; nothing when no builder is registered).
    std::shared_ptr<TavProperties> properties();
    static void setPropertiesBuilder(std::function<std::shared_ptr<TavProperties>()> builder);

    // Run-once handlers: read the flag (registered true), store false when it was true, then call
    // the handler, when given, with the flag read: true on the first launch that asks, false
    // afterwards.
    using FirstLaunchHandler = std::function<void(bool firstLaunch)>;
    void runHandlerOnFirstLaunch(const FirstLaunchHandler& handler);
    void runHandlerOnFirstLaunch2_2_3(const FirstLaunchHandler& handler);
    void runHandlerOnFirstLaunch4_1(const FirstLaunchHandler& handler);
    void runHandlerOnFirstLaunch4_2(const FirstLaunchHandler& handler);

private:
    TLSettings() = default;
    void runHandlerForFlag(const QString& flagKey, const FirstLaunchHandler& handler);

    std::shared_ptr<TavProperties> m_properties;
    bool m_propertiesBuilt = false;
};
