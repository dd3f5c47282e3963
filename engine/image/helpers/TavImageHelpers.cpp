// Whether guides, grids and the perspective grid are drawn and snapped to, from the document's
// switches, the active tool's own snap switch and the suspension of guide snapping; the display
// mipmap level; the helpers' settings sheets.

#include "engine/image/helpers/TavImageHelpers.h"

#include "engine/image/TavDocumentProperties.h"
#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperty.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/TavImageAppController.h"
#include "engine/properties/TavProperties.h"

namespace {

using namespace TavImage3Internals;

// Compared with the class name of the running feature, so it must stay equal to the name
// viewPerspectiveGridSettings starts.
const QString kPerspectiveGridFeature = QStringLiteral("TavPerspectiveGridFeature");

// The perspective grid settings a document copied, for pasting into any document.
std::optional<QVariantMap>& savedPerspectiveGridSettings()
{
    // Lives in memory for the length of the process and is shared by each instance of the class.
    // It stays empty until the first copy, which is how pasting knows there is nothing to apply.
    static std::optional<QVariantMap> settings;
    return settings;
}


// Looked up both in the active tool's property set and in the document's.
const QString kSnap = QStringLiteral("snap");
const QString kShowHelpers = QStringLiteral("showHelpers");

// Does nothing when there is no shared controller.
void startHelperSettingsFeature(const char* className)
{
    if (const auto controller = TavImageAppController::shared()) controller->startFeatureAsSheetModal(QString::fromLatin1(className), true, true);
}

}  // namespace

// ---- Drawing ------------------------------------------------------------------------------------

bool TavImageHelpers::drawGuidelines() const
{
    return m_image.properties()->boolForKey(kShowHelpers) && m_image.properties()->boolForKey(QStringLiteral("showGuidelines"));
}

bool TavImageHelpers::drawGrid() const
{
    // The grid gives way without its switch being touched. With showHelpers, showGrid and
    // showPerspectiveGrid all on, this answers false; once showPerspectiveGrid goes off, it
    // answers true again.
    return m_image.properties()->boolForKey(kShowHelpers) && m_image.properties()->boolForKey(QStringLiteral("showGrid")) && !drawPerspectiveGrid();
}

bool TavImageHelpers::drawPixelGrid() const
{
    // Unlike the ordinary grid, the pixel grid stays visible together with the perspective grid.
    return m_image.properties()->boolForKey(kShowHelpers) && m_image.properties()->boolForKey(QStringLiteral("showPixelGrid"));
}

bool TavImageHelpers::drawPerspectiveGrid() const
{
    return m_image.properties()->boolForKey(kShowHelpers) && m_image.properties()->boolForKey(QStringLiteral("showPerspectiveGrid"));
}

bool TavImageHelpers::drawPerspectiveHorizon() const
{
    // Going through drawPerspectiveGrid makes the horizon depend on three switches: showHelpers,
    // showPerspectiveGrid and persShowHorizon.
    return drawPerspectiveGrid() && m_image.properties()->boolForKey(QStringLiteral("persShowHorizon"));
}

// ---- Snapping -----------------------------------------------------------------------------------

bool TavImageHelpers::snap() const
{
    const auto tool = TavImageActiveTool::activeTool();
    // A tool that has its own "snap" property decides in both directions: with the tool's off and
    // the document's on, the answer is false. With no tool, no properties or no such property, the
    // document's switch decides.
    const auto toolProperties = tool ? tool->properties() : nullptr;
    if (toolProperties && toolProperties->hasPropertyForKey(kSnap)) return toolProperties->boolForKey(kSnap);
    return masterSnapEnabled();
}

bool TavImageHelpers::snapToPerspectiveAssist() const
{
    // The assist needs the perspective grid to be drawn, so turning showHelpers off also ends the
    // assist and lets the bounds and centre snapping below work again.
    return drawPerspectiveGrid() && m_image.properties()->boolForKey(QStringLiteral("perspectiveGridAssist")) && snap();
}

bool TavImageHelpers::snapToGuidelines() const
{
    // Guides must be visible to be snapped to. The suspension flag is read only here, so the other
    // kinds of snapping go on while it is set.
    return m_image.properties()->boolForKey(QStringLiteral("snapToGuidelines")) && snap() && drawGuidelines() && !m_snappingToGuidelinesDisabled &&
           !snapToPerspectiveAssist();
}

bool TavImageHelpers::snapToGrid() const
{
    // Because drawGrid already yields to the perspective grid, grid snapping stops as soon as the
    // perspective grid is drawn, even with its assist off.
    return m_image.properties()->boolForKey(QStringLiteral("snapToGrid")) && snap() && drawGrid() && !snapToPerspectiveAssist();
}

bool TavImageHelpers::snapToImageBounds() const
{
    // Image and layer bounds and centres are not drawn helpers, so these four checks ignore
    // showHelpers and work while the helpers are hidden.
    return m_image.properties()->boolForKey(QStringLiteral("snapToImageBounds")) && snap() && !snapToPerspectiveAssist();
}

bool TavImageHelpers::snapToImageCenter() const
{
    return m_image.properties()->boolForKey(QStringLiteral("snapToImageCenter")) && snap() && !snapToPerspectiveAssist();
}

bool TavImageHelpers::snapToLayerBounds() const
{
    return m_image.properties()->boolForKey(QStringLiteral("snapToLayerBounds")) && snap() && !snapToPerspectiveAssist();
}

bool TavImageHelpers::snapToLayerCenter() const
{
    return m_image.properties()->boolForKey(QStringLiteral("snapToLayerCenter")) && snap() && !snapToPerspectiveAssist();
}

bool TavImageHelpers::masterSnapEnabled() const { return m_image.properties()->boolForKey(kSnap); }

bool TavImageHelpers::masterShowHelpersEnabled() const { return m_image.properties()->boolForKey(kShowHelpers); }

// ---- Settings sheets ----------------------------------------------------------------------------

void TavImageHelpers::viewGridSettings() { startHelperSettingsFeature("TavGridFeature"); }

void TavImageHelpers::viewGuidelinesSettings() { startHelperSettingsFeature("TavGuidelinesFeature"); }

void TavImageHelpers::viewPerspectiveGridSettings() { startHelperSettingsFeature("TavPerspectiveGridFeature"); }

// ---- Dictionaries and colours ------------------------------------------------------------------

QVariantMap TavImageHelpers::guidesDictionaryValue()
{
    // The dictionary joins property values with colours, which live in this class and not in the
    // property set. A guide colour not made yet is left out.
    QVariantMap dictionary = m_image.properties()->dictionaryValueForKeys(TavDocumentProperties::guidesKeys());
    addHelperColorsToDictionary(dictionary, {QStringLiteral("guidelinesColor")});
    return dictionary;
}

QVariantMap TavImageHelpers::gridDictionaryValue()
{
    QVariantMap dictionary = m_image.properties()->dictionaryValueForKeys(TavDocumentProperties::gridKeys());
    addHelperColorsToDictionary(dictionary, {QStringLiteral("gridColor1"), QStringLiteral("gridColor2")});
    return dictionary;
}

QVariantMap TavImageHelpers::perspectiveGridDictionaryValue()
{
    QVariantMap dictionary = m_image.properties()->dictionaryValueForKeys(TavDocumentProperties::perspectiveGridKeys());
    // The keys must be spelled as in helperColors(), so the first is "persColor" without a number;
    // a key that matches no entry is skipped silently.
    addHelperColorsToDictionary(dictionary, {QStringLiteral("persColor"), QStringLiteral("persColor2"), QStringLiteral("persColor3")});
    return dictionary;
}

// The order is a contract: the colour getters and the default colours pick entries by index, so a
// new colour belongs at the end. The numbers are the red, green and blue of the default, in the
// range 0 to 1; the guide colour 0, 1, 1 is cyan.
const QList<TavImageHelpers::HelperColor>& TavImageHelpers::helperColors()
{
    // The first perspective colour is stored under "persColor".
    static const QList<HelperColor> colors{
        {QStringLiteral("persColor"), &TavImageHelpers::m_persColor1, 0.7, 0.7, 0.7},
        {QStringLiteral("persColor2"), &TavImageHelpers::m_persColor2, 0.7, 0.7, 0.7},
        {QStringLiteral("persColor3"), &TavImageHelpers::m_persColor3, 0.7, 0.7, 0.7},
        {QStringLiteral("gridColor1"), &TavImageHelpers::m_gridColor1, 0.4, 0.4, 0.4},
        {QStringLiteral("gridColor2"), &TavImageHelpers::m_gridColor2, 0.8, 0.8, 0.8},
        {QStringLiteral("guidelinesColor"), &TavImageHelpers::m_guidelinesColor, 0, 1, 1},
    };
    return colors;
}

// Writes the default straight into the slot, so merely reading a colour for the first time reports
// no change. Later calls return the same object, which the identity checks below rely on.
std::shared_ptr<TavPropertyObject> TavImageHelpers::helperColor(const HelperColor& color)
{
    auto& field = this->*color.field;
    if (!field) field = TavHelperColors::factory().colorWithRedGreenBlue(color.red, color.green, color.blue);
    return field;
}

void TavImageHelpers::addHelperColorsToDictionary(QVariantMap& dictionary, const QStringList& keys) const
{
    for (const HelperColor& color : helperColors()) {
        // Reads the slot and not the getter, so building a dictionary never makes a colour. A
        // reader must accept that a key can be absent.
        const auto& field = this->*color.field;
        if (field && keys.contains(color.key)) dictionary.insert(color.key, TavHelperColors::factory().dictionaryValue(*field));
    }
}

bool TavImageHelpers::isPerspectiveColor(const std::shared_ptr<TavPropertyObject>& item) const
{
    // Compares object identity, not colour values: an equal colour in another object does not
    // match. The null test comes first because a null item would otherwise equal a slot that is
    // still empty.
    return item && (item == m_persColor1 || item == m_persColor2 || item == m_persColor3);
}

bool TavImageHelpers::isGridOrGuidesColor(const std::shared_ptr<TavPropertyObject>& item) const
{
    return item && (item == m_gridColor1 || item == m_gridColor2 || item == m_guidelinesColor);
}

std::shared_ptr<TavPropertyObject> TavImageHelpers::persColor1() { return helperColor(helperColors()[0]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::persColor2() { return helperColor(helperColors()[1]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::persColor3() { return helperColor(helperColors()[2]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::gridColor1() { return helperColor(helperColors()[3]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::gridColor2() { return helperColor(helperColors()[4]); }
std::shared_ptr<TavPropertyObject> TavImageHelpers::guidelinesColor() { return helperColor(helperColors()[5]); }

// ---- Helper actions ---------------------------------------------------------------------------

void TavImageHelpers::addHelperActions()
{
    using Action = void (TavImageHelpers::*)();
    // The names are what the buttons call, so renaming a method is harmless but renaming a string
    // breaks its button.
    static const std::pair<const char*, Action> actions[] = {
        {"resetPerspectiveAngle", &TavImageHelpers::resetPerspectiveAngle},
        {"resetPerspectiveGrid", &TavImageHelpers::resetPerspectiveGrid},
        {"copyPerspectiveGrid", &TavImageHelpers::copyPerspectiveGrid},
        {"pastePerspectiveGrid", &TavImageHelpers::pastePerspectiveGrid},
        {"resetGrid", &TavImageHelpers::resetGrid},
        {"resetGuidelines", &TavImageHelpers::resetGuidelines},
        {"removeAllGuidelines", &TavImageHelpers::removeAllGuidelines},
    };
    // The target is the document, which owns this part.
    for (const auto& [name, action] : actions) {
        // Taking shared_from_this requires that the document is already owned by a shared pointer,
        // so this cannot run from its constructor. The cast back from void is unchecked and relies
        // on the target being the document registered here. The action is copied into the lambda,
        // which outlives the loop.
        m_image.properties()->addActionTarget(QString::fromLatin1(name), TavObjectRef(m_image.shared_from_this()),
                                              [action = action](const std::shared_ptr<void>& target) {
                                                  (static_cast<TavImage3*>(target.get())->helpers().*action)();
                                              });
    }
}

// Returns a shared pointer of its own, so the feature stays alive while the caller works on it,
// even if the session lets go of it meanwhile.
std::shared_ptr<TavImageFeature> TavImageHelpers::runningFeatureOfClass(const QString& className) const
{
    const auto& feature = m_image.sessions().featurable();
    return feature && feature->featureClassName() == className ? feature : nullptr;
}

void TavImageHelpers::resetPerspectiveAngle()
{
    if (const auto feature = runningFeatureOfClass(kPerspectiveGridFeature)) feature->resetAngle();
}

void TavImageHelpers::updatePerspectiveHelpers()
{
    // Also reached from updatePerspectiveGridFromDictionary, where it is normal that no
    // perspective feature runs.
    if (const auto feature = runningFeatureOfClass(kPerspectiveGridFeature)) feature->updatePersHelpers();
}

void TavImageHelpers::resetPerspectiveGrid()
{
    if (const auto feature = runningFeatureOfClass(kPerspectiveGridFeature)) feature->reset();
}

void TavImageHelpers::copyPerspectiveGrid()
{
    // The feature is only a condition here; the values copied come from the document itself.
    if (runningFeatureOfClass(kPerspectiveGridFeature)) saveCurrentPerspectiveGridSettings();
}

void TavImageHelpers::pastePerspectiveGrid()
{
    if (runningFeatureOfClass(kPerspectiveGridFeature)) loadSavedPerspectiveGridSettings();
}

void TavImageHelpers::resetGrid()
{
    if (const auto feature = runningFeatureOfClass(QStringLiteral("TavGridFeature"))) feature->reset();
}

void TavImageHelpers::resetGuidelines()
{
    if (const auto feature = runningFeatureOfClass(QStringLiteral("TavGuidelinesFeature"))) feature->reset();
}

void TavImageHelpers::removeAllGuidelines()
{
    // The redraw follows in any case, even when there were no guides to delete from.
    if (m_guides) m_guides->deleteAllGuidelines();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavImageHelpers::saveCurrentPerspectiveGridSettings()
{
    // Replaces the earlier copy. Perspective colours not made yet are missing from it, so pasting
    // leaves those slots of the receiving document alone.
    savedPerspectiveGridSettings() = perspectiveGridDictionaryValue();
}

void TavImageHelpers::loadSavedPerspectiveGridSettings()
{
    if (const auto& saved = savedPerspectiveGridSettings()) updatePerspectiveGridFromDictionary(*saved);
}

void TavImageHelpers::updatePerspectiveGridFromDictionary(const QVariantMap& dictionary)
{
    // The update is quiet and registers no undo, hence the empty undo title; the steps after the
    // colours therefore do the refreshing by hand.
    m_image.properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(dictionary, false, QString(), true);
    for (const HelperColor& color : helperColors()) {
        // The prefix matches "persColor", "persColor2" and "persColor3", and leaves the grid and
        // guide colours untouched.
        if (!color.key.startsWith(QLatin1String("persColor"))) continue;
        // A colour missing from the dictionary keeps its slot. The slot is written directly, so no
        // change is reported as the public setters would do.
        if (const auto colorDictionary = dictionaryForKey(dictionary, color.key))
            this->*color.field = TavHelperColors::factory().colorWithDictionary(*colorDictionary);
    }
    // The order matters: the running feature and the guides' perspective points are brought up to
    // date before the synchronous redraw, which would otherwise still use the old points.
    updatePerspectiveHelpers();
    if (m_guides) m_guides->invalidatePerspectivePoints();
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavImageHelpers::resetSymmetryToDefaults()
{
    // Only the two end points of the axis go back; whether symmetry is enabled stays as it was.
    // The property set must hold all four keys.
    for (const char* key : {"symmP1X", "symmP1Y", "symmP2X", "symmP2Y"}) {
        const auto property = m_image.properties()->propertyForKey(QString::fromLatin1(key));
        property->setValueQuiet(property->defaultValue());
    }
}

void TavImageHelpers::hideAndResetSymmetry()
{
    // Here the axis is computed from the current canvas size, whereas resetSymmetryToDefaults uses
    // the stored default of each property. Symmetry is switched off after the axis is in place.
    TavDocumentProperties::resetSymmetryToVertical(*m_image.properties(), m_image.size());
    m_image.properties()->setBoolForKey(false, QStringLiteral("symmEnabled"));
}
