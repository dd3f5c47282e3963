#pragma once
// The base of every tool: painting, view and sampling tools, the pseudo-tools that host dialogs,
// and the selection, fill, move, transform, crop, text and guide tools. A tool is a preset item
// with a type number; at most one tool is active at a time (the tools library's active tool).
//
// The base class holds the type table, the overridable answers with their defaults, activation
// and deactivation, the event pipeline from the canvas to the begin, move and end hooks (press,
// drags, release or cancellation, hover, long press, right press), the layer check with its
// alert, key and modifier handling, and the hosting of on-canvas handles. A kind must answer
// toolpack, drawableMode, drawableClass, requiredLayerMode, needsBrush and needsColor; the base
// throws TavUnimplemented for them. Main thread only.

#include "engine/presets/TavPresetTool.h"
#include "engine/tools/TavToolCursor.h"
#include "platform/TavGeometry.h"
#include "platform/TavInputEvent.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TavBrushPresetItem;
class TavColorPresetItem;
class TavEvent;
class TavToolImageLink;
class TavImageHelper;
class TavLineHelper;
class TavMerger;
class TavNotification;
class TavProperties;
class TavTimer;
class TavToolKeyMonitor;
class TavUndoManager;

inline const QString TavToolContextMenuRequest = QStringLiteral("TavToolContextMenuRequest");
inline const QString TavToolUpdateControlsRequest = QStringLiteral("TavToolUpdateControlsRequest");

class TavTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // --- Types -----------------------------------------------------------------------------------
    static constexpr qint64 kPaintType = 2;
    static constexpr qint64 kEraserType = 4;
    static constexpr qint64 kNullType = 1002;

    // The registered class of a type number; null for retired and unknown numbers, and for
    // classes not built into this program.
    static const TavPresetItemClass* classFromType(qint64 type);
    // The type number of a type name; 0 for an unknown name.
    static qint64 typeFromName(const QString& name);
    // The type name of a number; null for an unknown number.
    static QString typeNameForType(qint64 type);
    QString typeName() const override { return typeNameForType(type()); }
    QString toolTipName() const { return name(); }
    // The same object; else a tool of the same class with equal parameters and, when the other
    // has a name, the same name.
    bool isEqual(const TavPresetItem& other) const override;

    // --- Layer check ----------------------------------------------------------------------------
    enum LayerCheck : int {
        kLayerFine = 0,
        kNeedsRasterLayer = 1,
        kNeedsRasterOrTextLayer = 2,
        kLayerHidden = 3,
        kLayerRefused = 4,
        kNeedsAdjustmentLayer = 5,
        kPixelsLocked = 6,
        kLayerNotInGraph = 100,
    };
    // Required layer modes.
    enum RequiredLayerMode : int { kAnyLayer = 0, kRasterLayer = 1, kRasterOrTextLayer = 2, kAdjustmentLayer = 4 };
    // What the layer check reads of the active image's active layer.
    struct ActiveLayerState {
        bool hasActiveLayer = false;
        bool isReallyVisible = true;
        bool isPixelsLockedInSelfOrParent = false;
        bool isLoadContentType = false;
        bool isConnected = false;
        bool isTextType = false;
        bool hasActiveAdjustmentLayer = false;
    };
    using ActiveLayerQuery = std::function<std::optional<ActiveLayerState>()>;
    // Where the layer check reads the active layer (the document model installs it); without a
    // query, or when it answers nothing, there is no layer to refuse.
    static void setActiveLayerQuery(ActiveLayerQuery query);
    static int layerCheckCode(int requiredLayerMode, bool worksWithPixelsLocked, bool correctForTool, const ActiveLayerState& layer);
    // The layer check of this tool on the active layer (a LayerCheck code).
    virtual int isCorrectLayerSelected() const;
    // YES when the tool refuses the layer; with show, the alert of the code is posted.
    bool showlayerErrorAlertIfNecessary(bool show);

    // --- What every kind answers ----------------------------------------------------------------
    qint64 toolpack() const override;
    virtual int drawableMode() const;
    virtual QString drawableClass() const;
    virtual int requiredLayerMode() const;
    bool needsBrush() const override;
    bool needsColor() const override;

    // --- The painting drawable -----------------------------------------------------------------
    // Called once the active raster layer got, or got back, the drawable this tool needs, and
    // when the pointer enters the canvas: the cursor is rebuilt when it was marked invalid (tools
    // with a drawable also refresh its parameters).
    virtual void prepare();
    // Pushes the tool's settings into a stroke drawable; tools without stroke settings push none.
    virtual void updateParametersOfDrawable(const std::shared_ptr<TavMerger>& /*drawable*/) {}
    // YES while the brushes library activates the tool for a chosen brush.
    bool brushWillBeSet() const { return m_brushWillBeSet; }
    void setBrushWillBeSet(bool willBeSet) override { m_brushWillBeSet = willBeSet; }

    // --- Overridable answers, with the defaults of the base -------------------------------------
    QString defaultBuiltinBrushGroupName() const override { return QStringLiteral("Basic"); }
    virtual float lastStrokeStampAngle() const { return 0; }
    virtual float lastStrokeEventAngle() const { return 0; }
    virtual int cursorType() const;
    // No icon: not offered in the tool bar and no tool cursor.
    QString iconName() const override { return {}; }
    // The application's picture named by iconName; null without one.
    TavBitmapImage icon() const;
    virtual QString controllerName() const { return {}; }
    // The named picture the tool's cursor is drawn from and the kind of its options interface;
    // none in the base.
    virtual QString cursorName() const { return {}; }
    virtual int interfaceType() const { return 0; }
    virtual int smoothingEnablingMode() const { return 1; }
    bool canActivate() const override { return true; }
    virtual float maxStampSize() const { return 4000; }
    virtual int smoothingMode() const { return 1; }
    virtual bool receiveBeginEventWithoutMoving() const { return false; }
    virtual bool usesLongTap() const { return needsColor(); }
    virtual bool longTapEyedropper() const { return needsColor(); }
    // YES while a tool that allows symmetry drags one of its symmetry handles.
    virtual bool snapToDynamicGuides() const { return symmetryAllowed() && m_movingSymmetryHelper; }
    bool needsGradient() const override { return false; }
    // NO while a handle is dragged; else YES when no gesture runs and the tool may save while
    // active or is not active.
    bool saveAllowed() const override;
    virtual bool saveAllowedWhenActive() const { return true; }
    virtual bool hardEdge() const { return false; }
    virtual bool allowsAuxStamp() const { return true; }
    virtual bool allowsAuxStampWithoutEachStrokeEnabled() const { return true; }
    virtual bool separatedColor() const { return false; }
    virtual bool forceBrushCursor() const { return false; }
    virtual bool forceShowingDynamicGuidelines() const { return false; }
    virtual bool worksWithPixelsLocked() const { return true; }
    virtual bool allowPredicting() const { return false; }
    virtual bool forceSinglePixelSpacing() const { return false; }
    virtual bool forceSingleJitterCount() const { return false; }
    virtual bool allowEventWhenInactive() const { return true; }
    virtual bool symmetryAllowed() const { return false; }
    // YES when the tool's own parameters have "flow".
    virtual bool supportsFlow() const;
    virtual bool supportsSizeOpacityFingerGesture() const { return needsBrush(); }
    virtual QString opacityKeyForFingerAction() const { return {}; }
    bool supportsBlending() const override { return false; }
    virtual bool isCorrectLayerSelectedForTool() const { return true; }
    virtual bool doubleTapAction() { return false; }
    // The tool's hint line for the canvas status area, as rich text; none in the base tool.
    virtual QString descriptionAttributedString() const { return {}; }
    // A hint line styled for the status area: the text in 11-point white at 80 %, and every match
    // of every regular expression in `boldPatterns` in bold pure white.
    static QString addAttributesToDescription(const QString& text, const QStringList& boldPatterns);

    // --- Activation -----------------------------------------------------------------------------
    void activate() override;
    void deactivate() override;
    bool isActive() const { return m_active; }

    // --- Cursor (TavToolCursors.cpp) -----------------------------------------------------------
    // The cursor is rebuilt lazily: it is valid until a change marks it otherwise. In order: a
    // special cursor (a platform shape or a named picture), the brush cursor of a tool that needs
    // a brush or forces one, no cursor for a tool without icon, else the standard cross with the
    // icon and the tool's label. The brush cursor is kept while its size, tip angle and icon
    // setting hold and the view turns less than kCursorRotationTolerance degrees.
    static constexpr float kBrushInfinityLimit = 250;
    static constexpr float kMaxOutlineMagnification = 10;
    static constexpr double kCursorRotationTolerance = 5;
    virtual void updateCursor();
    // Back to the tool's own cursor at activation and at the end of every gesture: the brush
    // cursor is built afresh, the special cursor and the label are dropped.
    void resetCursor();
    // A dot cursor takes the current colour, so it is dropped as well.
    void invalidateCursor();
    bool cursorValid() const { return m_cursorValid; }
    // The cursor built last; none for a tool without icon.
    const std::optional<TavToolCursor>& cursor() const { return m_cursor; }
    const QString& specialCursorName() const { return m_specialCursorName; }
    // Equal names (or none over none) change nothing; else the cursor is rebuilt.
    void setSpecialCursorName(const QString& name);
    const QString& toolCursorLabel() const { return m_toolCursorLabel; }
    void setToolCursorLabel(const QString& label);
    // A cursor the tool composed itself (the eyedropper's loupe), valid until a change.
    void setCursor(TavToolCursor cursor)
    {
        m_cursor = std::move(cursor);
        m_cursorValid = true;
    }
    // The brush cursor shape a tool forces; none follows the setting.
    virtual std::optional<int> requiredCursorType() const { return std::nullopt; }
    // The brush tip on screen in whole points (at least 2 each way), within brushInfinityLimit.
    virtual TavSize cursorScreenSize() const;
    float brushInfinityLimit() const { return kBrushInfinityLimit; }
    // Within brushInfinityLimit, keeping the aspect ratio.
    TavSize limitedCursorSizeFromSize(const TavSize& size) const;
    bool isCursorSizeLimited() const;
    // The picture of a brush cursor shape at the angle (radians) and size; null for other shapes.
    TavBitmapImage cursorImageForTypeAngleSize(int type, float angle, const TavSize& size) const;
    TavToolCursor standardToolCursor();
    TavToolCursor standardToolCursorWithLabel(const QString& label);
    TavToolCursor standardToolWithBrushCursor();
    // The brush circle on screen, turned with the tip: the canvas's brush preview.
    TavBitmapImage circleCursorImage() const;

    // --- Sub-objects and persistence (TavToolOptions.cpp) -------------------------------------
    // A tool read from its dictionary, or written to it, holds every sub-object it needs: the
    // default brush, black, the default pattern and gradient stand in for missing ones. A read
    // brush keeps its stored values (only its slider stops come from the quick changes), within
    // the tool's limits. Copies and reads hand sub-objects over without the setters' reactions.
    void attachNecessaryObjects();
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    // A different pattern or gradient forgets the favourite the tool came from, then reports the
    // change; the colour setters keep it.
    void setPattern(const std::shared_ptr<TavPresetItem>& pattern);
    void setGradient(const std::shared_ptr<TavPresetItem>& gradient);
    void resetFavouritePresetIdentifier() { setFavouritePresetIdentifier(kNoFavourite); }
    // The inherited report; a dot cursor is rebuilt for the new colour.
    void objectChanged(const QString& key) override;
    // The brush's flow within its "maxFlow"; the tip's size within min(maxStampSize, "maxSize").
    // Quiet changes leave the properties' delegate and notifications off meanwhile.
    void updateFlowPropertyMaximumValueWithQuiet(bool quiet);
    void updateSizePropertyMaximumValueWithQuiet(bool quiet);
    // The brush, colour and pattern the tool holds; their changes count as changes of the tool.
    bool changedAfterLastLoadOrSave() const override;
    void resetChangedAfterLastLoadOrSave() override;
    // While active: a changed item that is one of the tool's sub-objects marks the tool changed
    // (and reaches childObjectOrPropertyChanged); a changed brush tip, or a colour under a dot
    // cursor, rebuilds the cursor; every changed item reaches presetItemDidChange.
    virtual void presetItemChanged(const TavNotification& notification);
    virtual void childObjectOrPropertyChanged(const TavNotification&) {}
    virtual void presetItemDidChange(const std::shared_ptr<TavPropertyObject>&) {}
    // Rebuilds the cursor for the brush tip, or for a colour while the cursor is a coloured dot.
    void updateCursorIfNecessaryForPresetItem(const std::shared_ptr<TavPropertyObject>& item);
    // The brush group the brushes library remembers for this tool (the paint tool's for a tool
    // without brush): saved when the tool goes, opened when it comes.
    void savePresetBrushGroupIfNecessary() override;
    void loadPresetBrushGroupIfNecessary();

    // --- Symmetry handles (TavToolSymmetry.cpp) ------------------------------------------------
    // While the active image's symmetry is enabled and visible (and its count not 0), a tool that
    // allows symmetry shows a handle on each axis point and a pivot on the axis centre; the user
    // drags them to move the axis. Not editable: the handles are hidden and cannot be dragged.
    void addSymmetryHelpersIfNecessary();
    // Places the handles at the image's axis points and their midpoint.
    void updateSymmHelpersFromProperties();
    void removeSymmHelpersIfExist();
    // Writes the point handles' document locations into the image's axis points.
    void updateSymmPointsPropertiesFromPointsHelpers();
    bool isSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper) const;
    void beginSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper);
    // The pivot moves both points by its travel since the press; a point handle moves itself.
    void moveSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper);
    void endSymmetryHelper(const std::shared_ptr<TavImageHelper>& helper);
    // The info bar during a drag: "Delta: %d,%d Angle: %.1f°" for the pivot, "Point: %.1f,%.1f
    // Angle: %.1f°" for a point.
    void updateInfoAfterMovingSymmCenterHelper();
    void updateInfoAfterMovingSymmPointHelper(const std::shared_ptr<TavImageHelper>& helper);
    bool movingSymmetryHelper() const { return m_movingSymmetryHelper; }

    // The image's symmetry commands of the options bar: each toggles its switch, or puts the axis
    // through the canvas centre and shows it, then rebuilds the handles and refreshes the canvas.
    void symmEnable();
    void symmVisible();
    void symmEditable();
    void symmHorizontal();
    void symmVertical();
    void updateSymmFromSwitch();
    const QList<std::shared_ptr<TavLineHelper>>& symmLineHelpers() const { return m_symmLineHelpers; }

    // --- Input from the canvas ------------------------------------------------------------------
    void mouseDownInCanvasTime(const TavInputEvent& event, QWidget* view, double time);
    void mouseDraggedInCanvas(const TavInputEvent& event, QWidget* view);
    void mouseUpInCanvas(const TavInputEvent& event, QWidget* view);
    // Cancels the gesture; with endToolGesture NO it keeps running.
    void mouseRevokeInCanvasEndToolGesture(const TavInputEvent& event, QWidget* view, bool endToolGesture);
    void mouseMovedInCanvas(const TavInputEvent& event, QWidget* view);
    void mouseLongPressInCanvas(const TavInputEvent& event, QWidget* view);
    void rightMouseDownInCanvas(const TavInputEvent& event, QWidget* view);
    void flagsChanged(uint64_t flags);

    // --- Hooks of the kinds ---------------------------------------------------------------------
    virtual void beginWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void moveWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void endWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void longTapBeginWithEvent(const std::shared_ptr<TavEvent>&) {}
    // The answer is not used.
    virtual bool revokeWithEvent(const std::shared_ptr<TavEvent>&) { return false; }
    virtual void mouseMovedWithEvent(const std::shared_ptr<TavEvent>&) {}
    virtual void rightMouseEvent(const std::shared_ptr<TavEvent>& event);
    // A key code of the input mapping table; YES when the tool handled (swallows) the key.
    virtual bool keyDown(int keyCode);
    virtual void keyCommandFlagChanged() {}
    virtual void keyOptionFlagChanged() {}
    virtual void keyShiftFlagChanged() {}
    virtual void eventsWillStart() { m_layerErrorDisplayed = 0; }

    // --- Handles --------------------------------------------------------------------------------
    void addHelper(const std::shared_ptr<TavImageHelper>& helper);
    void removeHelper(const std::shared_ptr<TavImageHelper>& helper);
    void removeAllHelpers();
    std::shared_ptr<TavImageHelper> addDotHelper();
    std::shared_ptr<TavImageHelper> addMovableDotHelper();
    std::shared_ptr<TavImageHelper> addMovablePivotHelper();
    std::shared_ptr<TavImageHelper> addMovableDotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate) override;
    std::shared_ptr<TavImageHelper> addMovablePivotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>& delegate) override;
    std::shared_ptr<TavImageHelper> addEmptyHelper();
    void updateHelpersInitialLocations();
    // The movable handle whose view location is nearest (the earlier one on equal distances).
    std::shared_ptr<TavImageHelper> nearestMovabletHelperAtScreenLocation(const TavPoint& location) const;
    std::shared_ptr<TavImageHelper> helperBelowMouseWithEvent(const std::shared_ptr<TavEvent>& event) const;
    bool isDraggingHelper() const { return m_draggedHelper != nullptr; }
    // Forward a handle's drag to its delegate.
    virtual void beginHelper(const std::shared_ptr<TavImageHelper>& helper);
    virtual void moveHelper(const std::shared_ptr<TavImageHelper>& helper);
    virtual void endHelper(const std::shared_ptr<TavImageHelper>& helper);
    const QList<std::shared_ptr<TavImageHelper>>& helpersArr() const { return m_helpers; }

    // --- Services -------------------------------------------------------------------------------
    // The modifiers of the application's current event.
    static bool isShiftKeyDown();
    static bool isControlKeyDown();
    static bool isOptionKeyDown();
    static bool isCommandKeyDown();
    // The left button (or pen tip) held in the last input sample.
    static bool isFingerOrLeftMouseButtonDown();
    // Painting clears while the grave key is held.
    static bool useClearBlendingMode();
    static bool useBehindBlendingMode() { return false; }
    static bool mouseOverCanvasViewLeftToRight(const std::shared_ptr<TavEvent>& event);
    static bool mouseOverCanvasViewBottomToTop(const std::shared_ptr<TavEvent>& event);
    float dragScreenDistanceWithEvent(const std::shared_ptr<TavEvent>& event) const;
    void updateEventDirectionForEvent(const std::shared_ptr<TavEvent>& event);
    void activateToolAfterFinishingGesture(const std::shared_ptr<TavTool>& tool) { m_toolAfterFinishingGesture = tool; }
    // Posts "TavToolContextMenuRequest" with {"event", "layerPicker", "object" (when given)}.
    void showContextMenuWithEventObjectLayerPicker(const std::shared_ptr<TavEvent>& event, const QVariant& object, bool layerPicker);
    // Posts "TavToolUpdateControlsRequest": the options bar reloads its controls.
    void updateControls();
    // Adds the gesture's horizontal travel to the draw-distance settings.
    void updateDrawDistance();
    // The layers picker: the context-menu request with the active image's visible layers at the
    // event's document location (the move tool).
    void showLayersPickerWithEvent(const std::shared_ptr<TavEvent>& event);
    // Clears the dynamic guides 0.1 s later, with a full refresh, unless a tool gesture started
    // by then.
    void hideDynamicGuidelines();

    // --- Temporary undo manager ----------------------------------------------------------------
    // A tool's interactive edit records into an undo manager of its own, handed to the active
    // document, until it ends.
    void startTempUndoManager();
    void endTempUndoManager();
    // Ends it when the active document (with an image) still uses one.
    void endTempUndoManagerIfNeeded();
    const std::shared_ptr<TavUndoManager>& tempUndoManager() const { return m_tempUndoManager; }

    // --- State ----------------------------------------------------------------------------------
    bool eventsSinceActivate() const { return m_eventsSinceActivate; }
    bool gestureStarted() const { return m_gestureStarted; }
    bool moved() const { return m_moved; }
    bool longTap() const { return m_longTap; }
    bool cancelled() const { return false; }
    float eventDirection() const { return m_eventDirection; }
    const std::shared_ptr<TavEvent>& initialEvent() const { return m_initialEvent; }
    const std::shared_ptr<TavEvent>& previousEvent() const { return m_previousEvent; }
    qint32 layerErrorDisplayed() const { return m_layerErrorDisplayed; }
    const std::shared_ptr<TavImageHelper>& draggedHelper() const { return m_draggedHelper; }
    uint64_t previousKeyboardFlags() const { return m_previousKeyboardFlags; }
    float drawDistance() const { return m_drawDistance; }
    bool isTextFieldActive() const { return m_isTextFieldActive; }
    void setTextFieldActive(bool active) { m_isTextFieldActive = active; }
    const QVariantMap& activateData() const { return m_activateData; }
    void setActivateData(const QVariantMap& data) { m_activateData = data; }
    // The view location of the release that ended the last freehand stroke; none before one.
    const std::optional<TavPoint>& lastPaintLocation() const { return m_lastPaintLocation; }
    void setLastPaintLocation(const TavPoint& location) { m_lastPaintLocation = location; }

    // The key monitor's handling of one key-down (a Qt key); YES swallows it.
    bool handleKeyDown(int qtKey);

    ~TavTool() override;

protected:
    static constexpr qint64 kNoFavourite = -1;

    TavTool();
    void commonInit() override;
    void buildProperties() override;
    // The brush as the object slot "brush" of the options, for the options bar's brush button:
    // its editor edits the tool's brush itself, and a brush picked there becomes the tool's. For
    // the kinds that paint with a brush, from their buildProperties.
    void addBrushSlot();
    // The colour likewise, as the object slot "color", for the colour buttons of the options bar
    // and the Colors panel; for the kinds that take a colour.
    void addColorSlot();
    void readDictionary(const QVariantMap& dictionary) override;
    // Registers symmHorizontal and symmVertical as actions of the options bar.
    void buildSymmetryProperties();
    // YES while sub-objects are handed over by a read or a copy: setters only store them.
    static bool isTransferringSubObjects();
    // The kinds' colour setter: stores a colour other than the held one and, unless it is handed
    // over, tells of the replaced "color", so that colour buttons and the bar follow. A null
    // colour changes nothing.
    void replaceColorItem(std::shared_ptr<TavColorPresetItem>& held, std::shared_ptr<TavColorPresetItem> color);
    // The brushes library's "recent brush" of a brush the tool stops using.
    static void handOverRecentBrush(const std::shared_ptr<TavPresetItem>& brush);

private:
    class SubObjectTransfer;
    struct BrushCursorCache {
        TavToolCursor cursor;
        TavSize size;
        float tipAngle = 0;
        float viewRotation = 0;
        bool icon = false;
    };
    struct CrossCursorCache {
        TavToolCursor cursor;
        QString label;
        bool icon = false;
    };
    // Creates the missing sub-objects the tool needs.
    void attachMissingSubObjects();
    // The brush the tool holds as a brush; null without one.
    std::shared_ptr<TavBrushPresetItem> toolBrush() const;
    // The tip angle and the view's rotation against the pen that a brush cursor is turned by.
    float brushTipAngle() const;
    float brushCursorViewRotation() const;
    TavBitmapImage tipOutlineImageWithAngleSize(float angle, const TavSize& size) const;
    // The icon image for cursors; null with the icon setting off or without an icon.
    TavBitmapImage cursorIcon(bool iconSetting) const;
    std::optional<TavToolCursor> specialCursor() const;
    void dropBrushCursor() { m_cachedCursor.reset(); }
    void toggleImageSymmetrySwitch(const QString& key);
    void showSymmetryAxisResetBy(void (*reset)(TavProperties&, const TavSize&));

    std::shared_ptr<TavTool> sharedTool() { return std::static_pointer_cast<TavTool>(shared_from_this()); }
    // A sample of a running gesture, its previous values taken from the previous sample.
    std::shared_ptr<TavEvent> continuingEvent(const TavInputEvent& event, QWidget* view, unsigned phase) const;
    // The press gate: refuses (and remembers the refusal) when the layer does not suit the tool.
    bool layerGateRefuses();
    std::shared_ptr<TavImageHelper> attachNewHelper(std::shared_ptr<TavImageHelper> helper);
    bool isTheActiveTool() const;

    bool m_active = false;
    bool m_eventsSinceActivate = false;
    bool m_gestureStarted = false;
    bool m_moved = false;
    bool m_longTap = false;
    float m_eventDirection = 0;
    std::shared_ptr<TavEvent> m_initialEvent;
    std::shared_ptr<TavEvent> m_previousEvent;
    qint32 m_layerErrorDisplayed = 0;
    std::shared_ptr<TavImageHelper> m_draggedHelper;
    TavPoint m_draggedHelperInitialViewLocation;
    QList<std::shared_ptr<TavImageHelper>> m_helpers;
    std::shared_ptr<TavTool> m_toolAfterFinishingGesture;
    uint64_t m_previousKeyboardFlags = 0;
    std::unique_ptr<TavToolKeyMonitor> m_keyMonitor;
    // The lower floors' view of this tool while it is active.
    std::shared_ptr<TavToolImageLink> m_imageLink;
    float m_drawDistance = 0;
    bool m_cursorValid = false;
    std::optional<TavToolCursor> m_cursor;
    QString m_specialCursorName;
    QString m_toolCursorLabel;
    std::optional<BrushCursorCache> m_cachedCursor;
    std::optional<CrossCursorCache> m_cachedStandardToolCursor;
    std::optional<CrossCursorCache> m_cachedCursorWithLabel;
    QList<std::shared_ptr<TavLineHelper>> m_symmLineHelpers;
    std::shared_ptr<TavImageHelper> m_symmP1DotHelper;
    std::shared_ptr<TavImageHelper> m_symmP2DotHelper;
    std::shared_ptr<TavImageHelper> m_symmCenterPivotHelper;
    bool m_movingSymmetryHelper = false;
    bool m_childObjectOrPropertyChanged = false;
    // Keeps the preset-item observer registered while the tool is active.
    std::shared_ptr<int> m_presetItemObserver;
    std::shared_ptr<TavUndoManager> m_tempUndoManager;
    // Pending hides of the dynamic guides.
    std::vector<std::unique_ptr<TavTimer>> m_guidesHideTimers;
    bool m_isTextFieldActive = false;
    bool m_brushWillBeSet = false;
    QVariantMap m_activateData;
    std::optional<TavPoint> m_lastPaintLocation;
};
