#pragma once
// A tool as the preset libraries see it: a preset item with a type number that says whether it
// paints with a brush. The tool framework's base class (TavPresetTool, engine/tools) derives from it;
// the libraries hold and activate tools through this view.

#include "engine/presets/TavPresetItem.h"

class TavImageHelper;
class TavImageHelperDelegate;

class TavPresetTool : public TavPresetItem {
public:
    // Every tool kind answers.
    virtual bool needsBrush() const = 0;
    virtual QString iconName() const { return {}; }
    // Whether the tool paints or fills with a colour, or fills with a gradient.
    virtual bool needsColor() const { return false; }
    virtual bool needsGradient() const { return false; }
    // Whether the tool offers blend modes (Clear among them).
    virtual bool supportsBlending() const { return false; }
    // Whether the tool's state may be saved now (no handle dragged, no gesture running).
    virtual bool saveAllowed() const { return true; }
    // The tool-bar slot of the tool; 1 holds the tools without icon.
    virtual qint64 toolpack() const { return 1; }
    // The one-letter key of the tool in the tool bar; the library stores it on new tools.
    virtual QString shortcut() const { return m_shortcut; }
    void setShortcut(const QString& shortcut) { m_shortcut = shortcut; }
    // The tools library calls them when the tool becomes, and stops being, the active tool.
    // Whether the tool may become active now.
    virtual bool canActivate() const { return true; }
    virtual void activate() {}
    virtual void deactivate() {}
    // The colour the tool paints or fills with; null for a tool without one.
    virtual std::shared_ptr<TavPresetItem> colorItem() const { return nullptr; }
    virtual void setColorItem(const std::shared_ptr<TavPresetItem>&) {}
    // The brush the tool paints with; null for a tool without one.
    virtual std::shared_ptr<TavPresetItem> brushItem() const { return nullptr; }
    virtual void setBrushItem(const std::shared_ptr<TavPresetItem>&) {}
    // Whether the tool paints or fills with a pattern, and the pattern it holds.
    virtual bool needsPattern() const { return false; }
    virtual std::shared_ptr<TavPresetItem> patternItem() const { return nullptr; }
    virtual void setPatternItem(const std::shared_ptr<TavPresetItem>&) {}
    // The gradient the tool fills with (a TavGradientPresetItem), held as given.
    std::shared_ptr<TavPresetItem> gradientItem() const { return m_gradient; }
    void setGradientItem(const std::shared_ptr<TavPresetItem>& gradient) { m_gradient = gradient; }
    // A new movable dot or pivot handle on the canvas, hosted by the tool, whose drags reach the
    // delegate; none from a tool that hosts no handles.
    virtual std::shared_ptr<TavImageHelper> addMovableDotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>&) { return nullptr; }
    virtual std::shared_ptr<TavImageHelper> addMovablePivotHelperWithDelegate(const std::weak_ptr<TavImageHelperDelegate>&)
    {
        return nullptr;
    }
    // Told YES while the brushes library activates the tool for a chosen brush, NO after.
    virtual void setBrushWillBeSet(bool) {}
    // The built-in brush group opened for the tool when it remembers none; empty: the brushes
    // library's default group.
    virtual QString defaultBuiltinBrushGroupName() const { return {}; }
    // Has the brushes library remember the brush group now shown as this tool's; nothing for a
    // tool that keeps none.
    virtual void savePresetBrushGroupIfNecessary() {}

    // The run-time identifier of the favourite the tool's values were last taken from; 0 for none.
    qint64 favouritePresetIdentifier() const { return m_favouritePresetIdentifier; }
    void setFavouritePresetIdentifier(qint64 identifier) { m_favouritePresetIdentifier = identifier; }

    // The item form plus the brush, colour, pattern and gradient of a tool that takes them, each
    // in its own item form under "brush", "color", "pattern" and "gradient". A tool that needs a
    // gradient and holds none gets the default gradient first.
    QVariantMap dictionaryValue() override;
    // A copy holding copies of the brush, colour, pattern and gradient.
    std::shared_ptr<TavPresetItem> copy() const override;

protected:
    TavPresetTool() = default;
    // Declares "storeFavoritePresetColor": whether a favourite made from the tool brings its colour.
    void buildProperties() override;
    // Reads the brush, colour, pattern and gradient back, as items of their registered classes; a
    // tool that needs a gradient and read none gets the default gradient.
    void readDictionary(const QVariantMap& dictionary) override;

private:
    void giveDefaultGradientIfMissing();

    QString m_shortcut;
    std::shared_ptr<TavPresetItem> m_gradient;
    qint64 m_favouritePresetIdentifier = 0;
};
