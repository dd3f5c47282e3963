#pragma once
// The tools library and the application's one registry of the active tool.
//
// The library holds one configured tool of every registered tool class in its application group
// ("AppGroupOSX.tavlora_tools"), completed from the default tool table at every load, so tools
// built later are appended then and users' files never gain tools that do nothing. Tools may also
// be installed directly (setTools), which replaces the group's tools for the registry.
//
// The registry keeps the active and the previous tool weakly (the group owns the tools), the type
// of the most recently used paint tool, and across launches the class of the last user-facing
// tool ("defaultToolClassName"). Every change of the active tool posts "TavActiveToolDidChange"
// (no object). While a tool without a brush is active the brushes panel shows the paint tool's
// brush group, so a brush group chosen then is remembered as the paint tool's. The library also
// answers the tool packs of the tool bar and remembers the last-used tool of each pack. Main
// thread only.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QList>
#include <QVariantList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class TavNotification;
class TavObserver;
class TavPresetTool;

inline const QString TavActiveToolDidChange = QStringLiteral("TavActiveToolDidChange");

class TavToolsPresetContainer : public TavLibraryPresetContainer {
public:
    using Tools = QList<std::shared_ptr<TavPresetTool>>;

    static std::shared_ptr<TavToolsPresetContainer> create();

    static constexpr qint64 kMoveType = 1;
    static constexpr qint64 kPaintType = 2;
    static constexpr qint64 kPencilType = 3;
    static constexpr qint64 kEraserType = 4;
    static constexpr qint64 kSmudgeType = 5;
    static constexpr qint64 kBucketFillType = 7;
    static constexpr qint64 kZoomType = 9;
    static constexpr qint64 kPanType = 10;
    static constexpr qint64 kEyedropperType = 18;
    static constexpr qint64 kWetPaintType = 27;
    static constexpr qint64 kElastifyType = 35;
    static constexpr qint64 kNullType = 1002;
    static constexpr qint32 kNormalBlending = 1;
    static constexpr qint32 kClearBlending = 33;
    static constexpr qsizetype kNotFound = std::numeric_limits<qint64>::max();

    // --- Table and completion -----------------------------------------------------------------
    // The default tool table: 37 dictionaries with "class", "name" and, in the first 26, "shortcut".
    static QVariantList serializedItems();
    // Writes a group of one new tool per table row whose class is registered, in table order.
    void createDefaultGroupAtURL(const QString& url) override;
    // Appends a new tool for every registered table class the application group lacks (exact
    // class), in table order; the group is written later by saveTools.
    void addMissingItemsToCurrentAppGroupIfNecessary() override;

    // --- Lookups ------------------------------------------------------------------------------
    // The installed tools, else the application group's, in file order.
    Tools tools();
    void setTools(const Tools& tools) { m_tools = tools; }
    // The first tool of exactly the class, or null.
    std::shared_ptr<TavPresetTool> toolByClass(const QString& className);
    // The first tool of the type, or null.
    std::shared_ptr<TavPresetTool> toolByType(qint64 type);
    Tools toolsWithIcon();
    // The canvas's temporary tools. Each type number belongs to one tool class, so the type finds
    // the class's tool.
    std::shared_ptr<TavPresetTool> eyedropperTool() { return toolByType(kEyedropperType); }
    std::shared_ptr<TavPresetTool> panTool() { return toolByType(kPanType); }
    std::shared_ptr<TavPresetTool> zoomTool() { return toolByType(kZoomType); }
    // Writes the application group when it or one of its tools changed and the active tool allows
    // saving now.
    std::optional<TavError> saveTools();

    // --- Favourite tools ----------------------------------------------------------------------
    // The display size of a brush's tip, which names a favourite's brush; installed by the brushes'
    // side. Without it favourites keep their brush's name.
    using BrushTipSize = std::function<std::optional<int>(const TavPresetItem& brush)>;
    static void setBrushTipSizeProvider(BrushTipSize provider);
    // Adds a copy of the active user-facing tool to the favourites, right after the favourite the
    // active tool came from, else at the end; its brush is named after the tip size and keeps the
    // active tool. The colour is kept only when asked and the tool takes one. The copy becomes
    // active on the next turn of the main queue. The index, or -1 when nothing was added.
    qsizetype addCurrentToolToFavouritesWithSaveColor(bool keepColor);
    bool isFavoriteToolSelected(const TavPresetItem& favourite) const;
    void removeFavouriteToolsAtIndexes(const QList<qsizetype>& indexes);
    // Gives the library's tool of the favourite's class the favourite's values, brush, gradient,
    // pattern and (when stored) colour, makes it active and posts the change.
    void setActiveToolFromFavouriteTool(const std::shared_ptr<TavPresetTool>& favourite);
    // Names the favourite and its brush; NO without a favourite or a name.
    bool renameFavouriteTool(const std::shared_ptr<TavPresetTool>& favourite, const QString& name);

    // --- The colours library's side of a tool change -----------------------------------------
    // After every activation the new tool's colour becomes the previous colour and joins the
    // recent colours. Until the colours library installs itself, nothing is recorded.
    class ColorListHook {
    public:
        virtual ~ColorListHook() = default;
        virtual void updatePreviousColor() = 0;
        virtual void addRecentColorToList() = 0;
    };
    static void setColorListHook(std::shared_ptr<ColorListHook> hook);

    // --- Activation ---------------------------------------------------------------------------
    std::shared_ptr<TavPresetTool> activeTool() const { return m_activeTool.lock(); }
    std::shared_ptr<TavPresetTool> previousTool() const { return m_previousTool.lock(); }
    qint64 recentPaintToolType() const { return m_recentPaintToolType; }
    // Nothing when the tool is active already. Otherwise the active tool becomes the previous one,
    // the tool is activated quietly, remembered in "defaultToolClassName" when it has an icon, and
    // the change is posted.
    void setActiveTool(const std::shared_ptr<TavPresetTool>& tool);
    // Deactivates the active tool and activates the given one (again when it is the same), and
    // notes a paint tool as the recent one. No previous tool, user default or notification.
    void setActiveToolQuiet(const std::shared_ptr<TavPresetTool>& tool);
    // Nothing when the active tool is of exactly the class or the library is empty; the library's
    // tool of the class when it can activate; the first tool when none is of the class.
    void setActiveToolWithClass(const QString& className);
    // The tool whose class "defaultToolClassName" names when it has an icon; otherwise (a missing
    // or unknown name, "TavPencilTool", a task tool) the paint tool.
    void setDefaultActiveTool();
    // Parks the application on the null tool, remembering the active tool's class; nothing when
    // the null tool or a tool without icon (a task in progress) is active.
    void deactivateAnyTool();
    // Back to the previous tool when it is a user-facing tool other than the active one; else the
    // paint tool, or the move tool when the paint tool was the previous one.
    void setActiveToolToPrevious();
    // Leaves a task tool: nothing while a user-facing tool may save; the remembered default tool
    // when the previous tool is user-facing; else the previous tool.
    void cancelToolInProgress();
    // Switches to the tool; between two brush tools the old tool's brush goes over to the new one,
    // with its saved quick changes refreshed first, and the brush group follows.
    void activateToolKeepingBrush(const std::shared_ptr<TavPresetTool>& tool);

    // --- Recent paint tool and automatic switches (none while a tool gesture runs) -------------
    static bool isPaintToolType(qint64 type);
    void activateRecentPaintTool();
    // The pen end of the stylus, or a colour pick, while an eraser is active.
    void activateRecentPaintToolWhenEraser();
    // The eraser end of the stylus while a paint tool is active.
    void activateEraserToolWhenAnyPaint();
    // A colour pick while a smudge tool is active.
    void activateRecentPaintToolWhenSmudge();
    // A brush chosen while the active tool takes none.
    void activatePaintToolWhenCurrentDoesntNeedBrush();
    // A colour pick: an eraser gives way once, a user-facing tool without colour or gradient gives
    // way to the recent paint tool, and Clear blending of the active tool is turned off.
    void activatePaintToolWhenCurrentDoesntNeedColor();

    // --- Current brush and colour -------------------------------------------------------------
    // The active tool when it takes a brush, else the paint tool.
    std::shared_ptr<TavPresetTool> activeToolWithBrush();
    // The brush of activeToolWithBrush when it is a brush, else a new default brush. Before the
    // brushes' floor is installed, the tool's item as it is.
    std::shared_ptr<TavPresetItem> currentToolBrushItem();
    // The active tool when it takes colour and holds one, else the paint tool.
    std::shared_ptr<TavPresetTool> activeToolWithColor();
    // The colour of activeToolWithColor; null when it holds none.
    std::shared_ptr<TavPresetItem> currentToolColorItem();
    // Gives one copy of the colour to every tool that takes colour, the active tool last, with
    // the other tools' property notifications off meanwhile, so that all of them hold the very
    // same item and an edit of it reaches all at once. Each tool that took it is passed to
    // tookColor. Answers the copy; null when no tool took it, and while a tool gesture runs,
    // when nothing is changed.
    using ToolVisitor = std::function<void(const std::shared_ptr<TavPresetTool>&)>;
    std::shared_ptr<TavPresetItem> setColorInAllTools(const std::shared_ptr<TavPresetItem>& color, const ToolVisitor& tookColor = {});
    // At start-up: the current tool's colour shared by all tools. Nothing without one.
    void fixColorInAllTools();
    std::shared_ptr<TavPresetItem> setColorInCurrentTool(const std::shared_ptr<TavPresetItem>& color) { return setColorInAllTools(color); }
    // The liquify tool resets its options; other tools take the options, brush, gradient and
    // pattern of their class in the built-in application group, when it holds one.
    void resetActiveTool();

    // --- Clear blending of the active tool ----------------------------------------------------
    bool doesActiveToolSupportBehindAndClearBlending() const;
    bool canSetClearBlending() const { return doesActiveToolSupportBehindAndClearBlending(); }
    bool isClearBlending() const;
    // Clear becomes Normal, anything else Clear.
    void setClearBlending();
    // The brush's "blending" for a brush tool; else the tool's "blending", "lassoBlending" or
    // "bucketBlending", the first it has. 0 without an active tool.
    qint32 currentBlending() const;
    void setCurrentBlending(qint32 blending);

    // --- Tool packs ---------------------------------------------------------------------------
    // The packs of the tools with an icon, each once, in the order of their first tool.
    QList<qint64> toolPacks();
    Tools toolsInPack(qint64 pack);
    // kNotFound when the tool is not in the pack.
    qsizetype indexOfToolInPack(const std::shared_ptr<TavPresetTool>& tool, qint64 pack);
    // Remembers the active tool's index in its pack under "TLSettingCurrentIndexInToolPacksKey".
    void updateIndexInToolPacks();

private:
    TavToolsPresetContainer();
    // A change of the brushes library's group while a tool without a brush is active: the paint
    // tool keeps the group.
    void presetGroupChanged(const TavNotification& notification);
    template<class Predicate>
    std::shared_ptr<TavPresetTool> firstTool(Predicate predicate);
    // The properties that hold the active tool's blending; null without them.
    std::shared_ptr<TavProperties> blendingProperties(QString* key) const;
    static bool hasToolGestureStarted();
    // The name of the tool's registered class, which "exactly the class" compares.
    static QString classNameOf(const TavPresetTool& tool);
    static BrushTipSize& brushTipSizeProvider();
    static std::shared_ptr<ColorListHook>& colorListHook();
    static void rememberDefaultToolClassName(const QString& className);

    Tools m_tools;
    std::weak_ptr<TavPresetTool> m_activeTool;
    std::weak_ptr<TavPresetTool> m_previousTool;
    qint64 m_recentPaintToolType = kPaintType;
    std::shared_ptr<TavObserver> m_presetGroupChangedObserver;
};
