#pragma once
// The colours library: swatch groups of colour items, and the place where a colour is given to
// the tools. Every tool that paints with a colour holds the same colour item, and the swatch
// that matches it is marked in the current group.
//
// The application group is made in code: 22 crayon colours, then a pastel and a dark variant of
// each of the 17 chromatic ones. Swatches come in from colour swatch (ACO) and swatch exchange
// (ASE) files through readers installed per extension; a file that cannot be read or has no
// reader makes no group.
//
// Two lists of past colours live in the settings, newest first: the previous colours (at most
// 10 colours that were current, the newest never entered twice) and the recent colours (the
// last 32 distinct colours used). Each change of either posts
// "TavRecentlyUsedColorChangedNotification" with the library as object. Main thread only.

#include "engine/presets/TavLibraryPresetContainer.h"
#include "engine/presets/TavToolsPresetContainer.h"

#include <QVariantList>

#include <functional>
#include <variant>

class TavColorPresetItem;
class TavPresetGroup;

inline const QString TavRecentlyUsedColorChangedNotification = QStringLiteral("TavRecentlyUsedColorChangedNotification");

class TavColorsPresetContainer : public TavLibraryPresetContainer {
public:
    static constexpr qsizetype kMaxPreviousColors = 10;
    static constexpr qsizetype kMaxRecentColors = 32;

    static std::shared_ptr<TavColorsPresetContainer> create();

    // --- Groups and import ----------------------------------------------------------------------
    QString itemName() const override { return QStringLiteral("Color"); }
    QString importLabel() const override;
    QString localizedGroupNameFromName(const QString& name) const override;
    bool canCacheAllGroups() const override { return true; }
    std::optional<QStringList> defaultSortedGroupFilenames() const override;
    void createDefaultGroupAtURL(const QString& url) override;
    // The 56 colours of the application group, written to the URL.
    void createTavloraCrayonsAtURL(const QString& url);
    // The swatch dictionaries of a file (the readers' documented form), or the error that stopped
    // reading it.
    using SwatchReader = std::function<std::variant<QVariantList, TavError>(const QString& url)>;
    // Installs the reader of a lower-case extension ("aco", "ase"); null removes it.
    static void setSwatchReader(const QString& extension, SwatchReader reader);
    // The own format through the framework. Other files are read before any group is touched: a
    // file that cannot be read, or of an extension without reader (error 259), makes no group and
    // the completion gets the error.
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;
    // Appends a colour for every swatch that makes one, quietly, and marks the group changed when any
    // was added, so that it is saved; answers how many were added.
    static qsizetype addItemsFromArrayACOorASE(TavPresetGroup& group, const QVariantList& swatches);

    // --- The current colour and the tools ---------------------------------------------------------
    std::shared_ptr<TavColorPresetItem> currentColor();
    std::shared_ptr<TavColorPresetItem> setColorInCurrentTool(const std::shared_ptr<TavColorPresetItem>& color) { return setColorInAllTools(color); }
    // Every tool that takes colour gets the same copy (the tools library's setColorInAllTools) and
    // the matching swatch is marked for it. The copy; null while a tool gesture runs or when no
    // tool took it.
    std::shared_ptr<TavColorPresetItem> setColorInAllTools(const std::shared_ptr<TavColorPresetItem>& color);
    // After an in-place edit of the tools' colour: shares it again when the paint tool and the
    // eraser no longer hold the same item. The item the tools hold.
    std::shared_ptr<TavColorPresetItem> updateColorInOtherToolsIfNecessary(const std::shared_ptr<TavColorPresetItem>& color);
    // The first item of the current group equal to it, else the first of the same colour.
    std::shared_ptr<TavColorPresetItem> findColorItemInCurrentGroupEqualTo(const TavColorPresetItem& color);
    void updateSelection() override;
    bool canAddCurrent() override;
    void addCurrentAfterSelectedItem() override;
    void overwriteSelected() override;

    // --- Past colours ------------------------------------------------------------------------------
    QVariantList previousColors() const;
    QVariantList recentColors() const;
    // Black when the list is empty.
    std::shared_ptr<TavColorPresetItem> previousColor() const;
    // previousColor when the list holds fewer than two.
    std::shared_ptr<TavColorPresetItem> prePreviousColor() const;
    // The colour used before the current one.
    std::shared_ptr<TavColorPresetItem> previouslyUsedColor();
    void addPreviousColor(const TavColorPresetItem& color);
    void addRecentColor(const TavColorPresetItem& color);
    // The current tool's colour joins a list when the active tool takes colour.
    void updatePreviousColor();
    void addRecentColorToList();
    // The colour used before becomes current again.
    void toggleOldNewColor();

private:
    TavColorsPresetContainer();
    void postRecentlyUsedColorChanged();
    bool activeToolNeedsColor();
    std::shared_ptr<TavColorPresetItem> currentToolColor();
};
