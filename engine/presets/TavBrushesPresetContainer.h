#pragma once
// The brushes library: the library of brush groups, plus the brush group each brush tool
// remembers, the Recent group of the brushes last painted with, and the brush of the active tool
// chosen from the current group.
//
// Per tool, keyed by the tool's type name, the library remembers the source identifier of the
// tool's group ("TLSettingBrushGroupIdentForToolKey") and the loaded group object (the keyed
// group cache). A tool going away records the current group for itself; a tool becoming active
// opens its group again, else the built-in group it names. While the library itself activates a
// tool for a chosen brush (toolActivating), the per-tool logic stands still.
//
// The Recent group holds at most 20 brushes with distinct names, newest first.
//
// Groups loaded from files stay in a cache by file, bounded by the bytes their brushes take; the
// least recently touched groups that nothing else holds are dropped first, so that one file is
// never live as two group objects.
//
// The brushes themselves live on a higher floor: the quick changes, the default brush and the
// readers of foreign brush files are installed here from above (Services, ForeignBrushFormats).
//
// Choosing a brush gives the active tool a copy that keeps the brush's stored identifier, so the
// group can mark which of its brushes the tool holds; a brush may first switch to its preferred
// tool. The painting tools' previous and next brush commands step through the current group from
// the selected brush, without wrapping around. Main thread only.

#include "engine/presets/TavLibraryPresetContainer.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <variant>

class TavPresetTool;

class TavBrushesPresetContainer : public TavLibraryPresetContainer {
public:
    static constexpr qsizetype kMaxRecentBrushes = 20;
    // The "preferredTool" of a brush that suits any tool.
    static constexpr qint64 kAnyTool = 1002;

    // The group cache keeps at most this many bytes of brushes.
    static constexpr quint64 kGroupCacheBound = 150'000'000;

    static std::shared_ptr<TavBrushesPresetContainer> create();

    // The Recent group is listed first among the groups.
    bool supportsRecentGroup() const override { return true; }
    QString itemName() const override { return QStringLiteral("Brush"); }
    // The painting tool's group is the first current group.
    QString defaultBuiltintGroupName() const override { return QStringLiteral("Pencils"); }
    // Group file names are looked up in the string table "BrushGroups".
    QString localizedGroupNameFromName(const QString& name) const override;
    // The 34 built-in groups, in the order kept until the user reorders the groups.
    std::optional<QStringList> defaultSortedGroupFilenames() const override;

    // --- What the brushes' floor supplies ---------------------------------------------------
    class Services {
    public:
        virtual ~Services() = default;
        // A new brush with the default round tip.
        virtual std::shared_ptr<TavPresetItem> defaultBrush() = 0;
        virtual bool isBrush(const TavPresetItem& item) const = 0;
        // The quick changes remembered per brush (size, flow, opacity, blending).
        virtual bool hasQuickChangesForItem(const TavPresetItem& item) const = 0;
        virtual void resetQuickChangesForBrush(const TavPresetItem& brush) = 0;
        // Puts the remembered values into a brush given to a tool.
        virtual void updateQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& brush) = 0;
        // Saves again, from the brush, the values its record holds.
        virtual void updateSavedQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& brush) = 0;
    };
    static void setServices(std::shared_ptr<Services> services);
    // Null until the brushes' floor installs itself.
    static const std::shared_ptr<Services>& services();

    // Photoshop brush (ABR) and tool preset (TPL) files: their readers and the brushes made from
    // their entries. A dictionary or an error from a reader; null from a maker for an entry that
    // makes no brush.
    class ForeignBrushFormats {
    public:
        virtual ~ForeignBrushFormats() = default;
        virtual std::variant<QVariantMap, TavError> readABR(const QString& url) = 0;
        virtual std::variant<QVariantMap, TavError> readTPL(const QString& url) = 0;
        virtual std::shared_ptr<TavPresetItem> brushFromDictABR(const QVariantMap& entry, const QVariantList& samples) = 0;
        virtual std::shared_ptr<TavPresetItem> brushFromSampleDictABR(const QVariantMap& sample) = 0;
        virtual std::shared_ptr<TavPresetItem> brushFromDictTPL(const QVariantMap& entry, const QVariantList& resources) = 0;
    };
    // Without formats every foreign file fails with the unsupported-format error 259.
    static void setForeignBrushFormats(std::shared_ptr<ForeignBrushFormats> formats);
    // Null until installed; the picture libraries read the pictures of the same files with them.
    static const std::shared_ptr<ForeignBrushFormats>& foreignBrushFormats();

    // --- Groups and the group cache ------------------------------------------------------------
    std::shared_ptr<TavPresetGroup> groupWithURL(const QString& url) override;
    void removeURLFromCache(const QString& url) override;
    bool isURLCached(const QString& url) const override;
    // The bytes of brushes of the cached groups.
    quint64 groupCacheSize() const;
    std::optional<TavError> saveCurrentGroup() override;
    bool hasQuickChangesForItem(const TavPresetItem& item) const override;

    // --- Panel and editor commands ---------------------------------------------------------------
    // The brush is that of the tools library's activeToolWithBrush; nothing without one.
    bool canAddCurrent() override;
    void addCurrentAfterSelectedItem() override;
    void overwriteSelected() override;
    void addDefaultAfterSelectedItem() override;
    // The built-in version of a modified item comes back, and a brush loses its quick changes.
    void resetSelectedItem() override;

    // --- Import ----------------------------------------------------------------------------------
    // The own format through the framework. An ABR or TPL file is read and its brushes made before
    // any group is touched: a file that cannot be read or holds no brush list makes no group and
    // the completion gets the error.
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;
    // The brushes of an ABR dictionary; error 259 when its description holds no "Brushes" list.
    static std::variant<Items, TavError> brushesFromDictionaryABR(const QVariantMap& dictionary, ForeignBrushFormats& formats);
    static Items brushesFromDictionaryTPL(const QVariantMap& dictionary, ForeignBrushFormats& formats);

    // --- Per-tool brush groups -------------------------------------------------------------------
    // Records the current group as the tool's group when forced or when its selected brush is
    // the tool's brush. Nothing for a tool without brush.
    void saveBrushGroupIdentForToolForce(const TavPresetTool& tool, bool force);
    // Records the group as above, writes it, and keeps the loaded group for the tool.
    void saveGroupForToolForce(const TavPresetTool& tool, bool force);
    // YES when the current group's selected item carries the stored identifier of the tool's brush.
    bool currentGroupContainSelectedBrushForTool(const TavPresetTool& tool);
    // Opens the tool's group: the one kept for it, else the one recorded for it, else the built-in
    // group the tool names. A load that an earlier run never finished forgets every record first.
    void loadGroupForTool(const TavPresetTool& tool);
    // Marks the active tool's brush in the current group.
    void updateSelection() override;
    // YES while the library itself activates a tool for a chosen brush.
    bool toolActivating() const { return m_toolActivating; }
    void setToolActivating(bool activating) { m_toolActivating = activating; }

    // --- Recent brushes -------------------------------------------------------------------------
    // At the end of a tool gesture: the active tool's brush goes first into the Recent group,
    // unless the first recent brush has its name already; then only that name is remembered, so
    // that later changes of the same brush update the entry (updateRecentBrush).
    void addRecentBrushToList();
    // A tool hands over a brush it stops using: when it is the brush whose entry is first in the
    // Recent group, the entry takes its current state.
    void updateRecentBrush(const std::shared_ptr<TavPresetItem>& brush);
    const QString& recentNameToUpdate() const { return m_recentNameToUpdate; }

    // --- Brushes and the active tool ---------------------------------------------------------
    // The brush of the tools library's activeToolWithBrush when it takes one, else recentBrush.
    std::shared_ptr<TavPresetItem> currentBrush();
    // The first brush of the Recent group, else a new default brush (null before the brushes'
    // floor is installed).
    std::shared_ptr<TavPresetItem> recentBrush();
    // The neighbours of the current group's selected brush; the current brush at either end of
    // the group or when nothing is selected.
    std::shared_ptr<TavPresetItem> previousBrush();
    std::shared_ptr<TavPresetItem> nextBrush();
    // The painting tools' keyboard commands: the neighbour goes to the active tool (nothing
    // changes at either end, where the neighbour is the tool's own brush).
    void activatePreviousBrush();
    void activateNextBrush();
    // Gives the active tool a copy of the brush that keeps its stored identifier. With
    // activatePreferred, the brush's "preferredTool" may switch tools first (see the .cpp); with
    // select, the brush becomes the current group's selected item. Answers the brush the tool
    // now holds; null when nothing was done: no brush, the tool's own brush object, or (without
    // activatePreferred) an active tool that takes no brush.
    std::shared_ptr<TavPresetItem> setBrushInCurrentToolActivatePreferredSelect(const std::shared_ptr<TavPresetItem>& brush,
                                                                                bool activatePreferred, bool select);

private:
    TavBrushesPresetContainer();
    void addBrushToRecentGroup(const TavPresetItem& brush);
    // The tool a brush chosen with activatePreferred switches to; null to keep the active tool.
    std::shared_ptr<TavPresetTool> preferredToolForBrush(const TavPresetItem& brush, const std::shared_ptr<TavPresetTool>& active) const;

    // The brush of activeToolWithBrush; null without one.
    std::shared_ptr<TavPresetItem> activeToolsBrush() const;
    void trimGroupCache();
    std::variant<Items, TavError> readForeignBrushes(const QString& url, const QString& extension);

    // Found by the file each group is bound to now: a built-in group saved as its custom copy
    // moves to the copy's file.
    QList<std::shared_ptr<TavPresetGroup>> m_groupCache;
    bool m_toolActivating = false;
    QString m_recentNameToUpdate;
};
