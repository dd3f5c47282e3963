#pragma once
// The document's helpers: guides, grid, pixel grid, perspective grid and symmetry axis, whether
// they are drawn and snapped to, their colours, the settings that carry over between documents,
// and the helpers a layer carries with it. Its rules:
// - Every answer about drawing and snapping reads the document's switches afresh. Drawing needs
//   "showHelpers" too; the grid gives way to the perspective grid; while the perspective assist
//   runs, every other kind of snapping is off; the active tool's own "snap" wins over the
//   document's, and guide snapping is suspended while a guide itself is dragged.
// - The helper colours (colour items) are made with their defaults on first use; a colour setter
//   reports the change of its slot to the document's property observers.
// - Helper settings carry over from document to document and through the settings store without
//   undo; only the guide lines of an attached snapshot register undo.
// - A layer stores the document's snapshot of a helper whenever its attach property changes, and
//   the helpers that apply to it are restored whenever it is selected or deselected.
// - Helper actions act on the running feature of their kind and do nothing while another one or
//   none runs.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavImage3;
class TavImageFeature;
class TavImageGuides;
class TavMerger;
class TavPropertyObject;

class TavImageHelpers {
public:
    using MergerPtr = std::shared_ptr<TavMerger>;
    using MergerList = QList<MergerPtr>;

    explicit TavImageHelpers(TavImage3& image) : m_image(image) {}
    TavImageHelpers(const TavImageHelpers&) = delete;
    TavImageHelpers& operator=(const TavImageHelpers&) = delete;

    // The guides; null while no floor provides them.
    const std::shared_ptr<TavImageGuides>& guides() const { return m_guides; }
    // Replaces the guides the floor that owns them made.
    void setGuides(const std::shared_ptr<TavImageGuides>& guides) { m_guides = guides; }
    // Every tool activation lifts the suspension.
    void disableSnappingToGuidelines() { m_snappingToGuidelinesDisabled = true; }
    void enableSnappingToGuidelines() { m_snappingToGuidelinesDisabled = false; }
    bool isSnappingToGuidelinesDisabled() const { return m_snappingToGuidelinesDisabled; }

    // ---- Visibility and snapping switches (TavImageHelpers.cpp) --------------------------------
    bool drawGuidelines() const;
    bool drawGrid() const;
    bool drawPixelGrid() const;
    bool drawPerspectiveGrid() const;
    bool drawPerspectiveHorizon() const;
    bool snap() const;
    bool snapToPerspectiveAssist() const;
    bool snapToGuidelines() const;
    bool snapToGrid() const;
    bool snapToImageBounds() const;
    bool snapToImageCenter() const;
    bool snapToLayerBounds() const;
    bool snapToLayerCenter() const;
    // The menu's master switches: the document's own values, whatever the active tool says.
    bool masterSnapEnabled() const;
    bool masterShowHelpersEnabled() const;
    // The settings sheets of the grid, the guides and the perspective grid, modal.
    void viewGridSettings();
    void viewGuidelinesSettings();
    void viewPerspectiveGridSettings();

    // The property values (and colours) of one helper each, for attaching it to a layer.
    QVariantMap guidesDictionaryValue();
    QVariantMap gridDictionaryValue();
    QVariantMap perspectiveGridDictionaryValue();

    // ---- Helper actions: the buttons of the helper windows call them by name -------------------
    // Registers the actions under their names with the document's property set.
    void addHelperActions();
    void resetPerspectiveAngle();
    void updatePerspectiveHelpers();
    void resetPerspectiveGrid();
    void copyPerspectiveGrid();
    void pastePerspectiveGrid();
    void resetGrid();
    void resetGuidelines();
    // Deletes every guide and redraws the canvas.
    void removeAllGuidelines();
    // One copy of the perspective grid settings, shared by all documents: kept from this document
    // and applied to it (nothing before a copy was kept).
    void saveCurrentPerspectiveGridSettings();
    void loadSavedPerspectiveGridSettings();
    // Applies perspective settings quietly and without undo, colours included, and redraws.
    void updatePerspectiveGridFromDictionary(const QVariantMap& dictionary);
    // Puts the symmetry axis back at its defaults.
    void resetSymmetryToDefaults();

    // ---- Colours (TavImageHelpers.cpp, TavImageHelperColorSlots.cpp) ---------------------------
    std::shared_ptr<TavPropertyObject> persColor1();
    std::shared_ptr<TavPropertyObject> persColor2();
    std::shared_ptr<TavPropertyObject> persColor3();
    std::shared_ptr<TavPropertyObject> gridColor1();
    std::shared_ptr<TavPropertyObject> gridColor2();
    std::shared_ptr<TavPropertyObject> guidelinesColor();
    void setPersColor1(std::shared_ptr<TavPropertyObject> color);
    void setPersColor2(std::shared_ptr<TavPropertyObject> color);
    void setPersColor3(std::shared_ptr<TavPropertyObject> color);
    void setGridColor1(std::shared_ptr<TavPropertyObject> color);
    void setGridColor2(std::shared_ptr<TavPropertyObject> color);
    void setGuidelinesColor(std::shared_ptr<TavPropertyObject> color);
    // The colours the slots go back to when the property set is reset; each is made on first use.
    // The setters are plain.
    std::shared_ptr<TavPropertyObject> defaultPersColor();
    std::shared_ptr<TavPropertyObject> defaultGridColor1();
    std::shared_ptr<TavPropertyObject> defaultGridColor2();
    std::shared_ptr<TavPropertyObject> defaultGuidelinesColor();
    void setDefaultPersColor(std::shared_ptr<TavPropertyObject> color) { m_defaultPersColor = std::move(color); }
    void setDefaultGridColor1(std::shared_ptr<TavPropertyObject> color) { m_defaultGridColor1 = std::move(color); }
    void setDefaultGridColor2(std::shared_ptr<TavPropertyObject> color) { m_defaultGridColor2 = std::move(color); }
    void setDefaultGuidelinesColor(std::shared_ptr<TavPropertyObject> color) { m_defaultGuidelinesColor = std::move(color); }
    // A colour of the document's dictionary form: its JSON key and its slot.
    struct HelperColor {
        QString key;
        std::shared_ptr<TavPropertyObject> TavImageHelpers::*field;
        double red, green, blue;
    };
    static const QList<HelperColor>& helperColors();
    // A helper colour by its settings name, with its getter (which makes the default) and setter.
    struct HelperColorAccess {
        QString name;
        std::shared_ptr<TavPropertyObject> (TavImageHelpers::*get)();
        void (TavImageHelpers::*set)(std::shared_ptr<TavPropertyObject>);
    };
    static const QList<HelperColorAccess>& helperColorAccessors();
    // The colour made so far in the slot; null before first use.
    const std::shared_ptr<TavPropertyObject>& colorInSlot(const HelperColor& color) const { return this->*color.field; }
    void setColorInSlot(const HelperColor& color, std::shared_ptr<TavPropertyObject> object) { this->*color.field = std::move(object); }
    // The colours of the keys that were made so far, as dictionaries.
    void addHelperColorsToDictionary(QVariantMap& dictionary, const QStringList& keys) const;
    // Whether the item is one of the perspective colours / the grid and guide colours made so far.
    bool isPerspectiveColor(const std::shared_ptr<TavPropertyObject>& item) const;
    bool isGridOrGuidesColor(const std::shared_ptr<TavPropertyObject>& item) const;

    // ---- Helper settings (TavImageHelperSettings.cpp) ------------------------------------------
    // The helper colours and switches, grid and perspective grid (not symmetry, "resolution" or
    // "mirrorView") carry over from the other document; without one, from the settings store
    // when settings were stored there. The property values change without notifying; only the
    // colour setters report their change.
    void updateBasicSettingsFromTavImage(const std::shared_ptr<TavImage3>& other);
    // The store holds "BasicSettings_showHelpers".
    static bool hasStoredBasicSettings();
    // Writes every helper setting under "BasicSettings_<name>" with its type.
    void storeBasicSettings();
    // Missing colours stay; a missing number reads as 0 (NO), clamped into its property's range.
    void restoreBasicSettings();

    // ---- Attached guides and grids (TavImageAttachedHelpers.cpp) -------------------------------
    enum class Helper { Guides, Grid, PerspectiveGrid };
    // The layer stores the document's current snapshot of the helper.
    void attachHelperForMerger(Helper helper, const MergerPtr& merger);
    // The helpers that apply to the layer are restored from their sources' snapshots.
    void autosetGridAndGuidesForMerger(const MergerPtr& merger);
    // The layer itself when its property of the key ("attachGuides", "attachGrid",
    // "attachPerspectiveGrid") is on, else the nearest enclosing user group with it on, else null.
    MergerPtr autosetSourceMergerForMergerAutosetKey(const MergerPtr& merger, const QString& key) const;
    // Restore from the layer's snapshot; nothing for null or a layer without one.
    void autosetGuidesFromMerger(const MergerPtr& merger);
    void autosetGridFromMerger(const MergerPtr& merger);
    void autosetPerspectiveGridFromInMerger(const MergerPtr& merger);
    // Apply a snapshot: properties and colours without undo; the guide lines with undo. (The
    // perspective grid's is updatePerspectiveGridFromDictionary.)
    void updateGuidesFromDictionary(const QVariantMap& snapshot);
    void updateGridFromDictionary(const QVariantMap& snapshot);
    // The menu commands on the selected layers. Every validator answers NO while typing; a
    // selection mixing layers with and without the helper can neither enable nor disable it.
    bool canEnableAutosetForMergers(Helper helper, const MergerList& mergers) const;
    bool canDisableAutosetForMergers(Helper helper, const MergerList& mergers) const;
    bool canEnableAutoset(Helper helper) const;
    bool canDisableAutoset(Helper helper) const;
    bool canEnableDisableAutoset(Helper helper) const;
    void enableAutoset(Helper helper);
    void disableAutoset(Helper helper);
    void enableDisableAutoset(Helper helper);
    void enableDisableAutosetGuides() { enableDisableAutoset(Helper::Guides); }
    void enableAutosetGuides() { enableAutoset(Helper::Guides); }
    void disableAutosetGuides() { disableAutoset(Helper::Guides); }
    bool canEnableAutosetGuides() const { return canEnableAutoset(Helper::Guides); }
    bool canDisableAutosetGuides() const { return canDisableAutoset(Helper::Guides); }
    bool canEnableDisableAutosetGuides() const { return canEnableDisableAutoset(Helper::Guides); }
    bool canEnableAutosetGuidesForMergers(const MergerList& mergers) const { return canEnableAutosetForMergers(Helper::Guides, mergers); }
    bool canDisableAutosetGuidesForMergers(const MergerList& mergers) const { return canDisableAutosetForMergers(Helper::Guides, mergers); }
    void enableDisableAutosetGrid() { enableDisableAutoset(Helper::Grid); }
    void enableAutosetGrid() { enableAutoset(Helper::Grid); }
    void disableAutosetGrid() { disableAutoset(Helper::Grid); }
    bool canEnableAutosetGrid() const { return canEnableAutoset(Helper::Grid); }
    bool canDisableAutosetGrid() const { return canDisableAutoset(Helper::Grid); }
    bool canEnableDisableAutosetGrid() const { return canEnableDisableAutoset(Helper::Grid); }
    bool canEnableAutosetGridForMergers(const MergerList& mergers) const { return canEnableAutosetForMergers(Helper::Grid, mergers); }
    bool canDisableAutosetGridForMergers(const MergerList& mergers) const { return canDisableAutosetForMergers(Helper::Grid, mergers); }
    void enableDisableAutosetPerspectiveGrid() { enableDisableAutoset(Helper::PerspectiveGrid); }
    void enableAutosetPerspectiveGrid() { enableAutoset(Helper::PerspectiveGrid); }
    void disableAutosetPerspectiveGrid() { disableAutoset(Helper::PerspectiveGrid); }
    bool canEnableAutosetPerspectiveGrid() const { return canEnableAutoset(Helper::PerspectiveGrid); }
    bool canDisableAutosetPerspectiveGrid() const { return canDisableAutoset(Helper::PerspectiveGrid); }
    bool canEnableDisableAutosetPerspectiveGrid() const { return canEnableDisableAutoset(Helper::PerspectiveGrid); }
    bool canEnableAutosetPerspectiveGridForMergers(const MergerList& mergers) const
    {
        return canEnableAutosetForMergers(Helper::PerspectiveGrid, mergers);
    }
    bool canDisableAutosetPerspectiveGridForMergers(const MergerList& mergers) const
    {
        return canDisableAutosetForMergers(Helper::PerspectiveGrid, mergers);
    }

    // Symmetry axis back to the vertical through the canvas centre, symmetry off.
    void hideAndResetSymmetry();

private:
    QVariantMap helperDictionaryValue(Helper helper);
    struct HelperColorKey {
        QString key;
        std::shared_ptr<TavPropertyObject> TavImageHelpers::*field;
    };
    void updateHelperPropertiesAndColors(const QVariantMap& snapshot, const QList<HelperColorKey>& colors);
    std::shared_ptr<TavPropertyObject> helperColor(const HelperColor& color);
    // The running feature when it is of the class, else null.
    std::shared_ptr<TavImageFeature> runningFeatureOfClass(const QString& className) const;

    TavImage3& m_image;
    std::shared_ptr<TavImageGuides> m_guides;
    bool m_snappingToGuidelinesDisabled = false;
    std::shared_ptr<TavPropertyObject> m_persColor1;
    std::shared_ptr<TavPropertyObject> m_persColor2;
    std::shared_ptr<TavPropertyObject> m_persColor3;
    std::shared_ptr<TavPropertyObject> m_gridColor1;
    std::shared_ptr<TavPropertyObject> m_gridColor2;
    std::shared_ptr<TavPropertyObject> m_guidelinesColor;
    std::shared_ptr<TavPropertyObject> m_defaultPersColor;
    std::shared_ptr<TavPropertyObject> m_defaultGridColor1;
    std::shared_ptr<TavPropertyObject> m_defaultGridColor2;
    std::shared_ptr<TavPropertyObject> m_defaultGuidelinesColor;
};
