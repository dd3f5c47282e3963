// Whether guides, grids and the perspective grid are drawn and snapped to, from the document's
// switches, the active tool's own snap switch and the suspension of guide snapping; the display
// mipmap level; the helpers' settings sheets.

#include "engine/image/TavImage3.h"

#include "engine/image/TavImageActiveTool.h"
#include "engine/image/TavImageAppController.h"
#include "engine/properties/TavProperties.h"

namespace {

// setMipmapLevel keeps the level within these two bounds: 0 and negative values become 1, 7
// becomes 4, and 3 stays 3.
constexpr int kMinMipmapLevel = 1;
constexpr int kMaxMipmapLevel = 4;

const QString kSnap = QStringLiteral("snap");
const QString kShowHelpers = QStringLiteral("showHelpers");

// The feature is looked up by its class name as text, so the strings passed below must match the
// class names exactly. Without a shared controller the request is dropped silently.
void startHelperSettingsFeature(const char* className)
{
    if (const auto controller = TavImageAppController::shared()) controller->startFeatureAsSheetModal(QString::fromLatin1(className), true, true);
}

}  // namespace

void TavImage3::setMipmapLevel(int level)
{
    // Compared in single precision, as the canvas computes its levels.
    if (level <= 0) m_mipmapLevel = kMinMipmapLevel;
    else m_mipmapLevel = float(level) > float(kMaxMipmapLevel) ? kMaxMipmapLevel : level;
}

// ---- Drawing ------------------------------------------------------------------------------------

bool TavImage3::drawGuidelines() const
{
    // showHelpers is the master switch: turning it off hides every helper while each one's own
    // switch keeps its value for later.
    return m_properties->boolForKey(kShowHelpers) && m_properties->boolForKey(QStringLiteral("showGuidelines"));
}

bool TavImage3::drawGrid() const
{
    // The perspective grid takes the place of the flat one. With both switches on, only the
    // perspective grid is drawn, and snapToGrid goes off too because it asks this method.
    return m_properties->boolForKey(kShowHelpers) && m_properties->boolForKey(QStringLiteral("showGrid")) && !drawPerspectiveGrid();
}

bool TavImage3::drawPixelGrid() const
{
    // Unlike the flat grid, the pixel grid may be drawn together with the perspective grid.
    return m_properties->boolForKey(kShowHelpers) && m_properties->boolForKey(QStringLiteral("showPixelGrid"));
}

bool TavImage3::drawPerspectiveGrid() const
{
    return m_properties->boolForKey(kShowHelpers) && m_properties->boolForKey(QStringLiteral("showPerspectiveGrid"));
}

bool TavImage3::drawPerspectiveHorizon() const
{
    return drawPerspectiveGrid() && m_properties->boolForKey(QStringLiteral("persShowHorizon"));
}

// ---- Snapping -----------------------------------------------------------------------------------

bool TavImage3::snap() const
{
    // A tool that has its own snap property overrides the document in both directions: with the
    // tool's switch off and the document's on, the result is false. The document's switch decides
    // when there is no active tool, no property set or no such key.
    const auto tool = TavImageActiveTool::activeTool();
    const auto toolProperties = tool ? tool->properties() : nullptr;
    if (toolProperties && toolProperties->hasPropertyForKey(kSnap)) return toolProperties->boolForKey(kSnap);
    return masterSnapEnabled();
}

bool TavImage3::snapToPerspectiveAssist() const
{
    // While this holds, every other snap target below is off, so a point is never pulled to two
    // targets at once. It needs the perspective grid to be drawn, so hiding the helpers hands
    // snapping back to the other targets.
    return drawPerspectiveGrid() && m_properties->boolForKey(QStringLiteral("perspectiveGridAssist")) && snap();
}

bool TavImage3::snapToGuidelines() const
{
    // Hidden guides never attract. The suspension flag is read here alone, so suspending guide
    // snapping leaves the grid, image and layer targets working.
    return m_properties->boolForKey(QStringLiteral("snapToGuidelines")) && snap() && drawGuidelines() && !m_snappingToGuidelinesDisabled &&
           !snapToPerspectiveAssist();
}

bool TavImage3::snapToGrid() const
{
    return m_properties->boolForKey(QStringLiteral("snapToGrid")) && snap() && drawGrid() && !snapToPerspectiveAssist();
}

bool TavImage3::snapToImageBounds() const
{
    // Image and layer targets have no drawn helper behind them, so these four methods do not look
    // at showHelpers and keep working while the helpers are hidden.
    return m_properties->boolForKey(QStringLiteral("snapToImageBounds")) && snap() && !snapToPerspectiveAssist();
}

bool TavImage3::snapToImageCenter() const
{
    return m_properties->boolForKey(QStringLiteral("snapToImageCenter")) && snap() && !snapToPerspectiveAssist();
}

bool TavImage3::snapToLayerBounds() const
{
    return m_properties->boolForKey(QStringLiteral("snapToLayerBounds")) && snap() && !snapToPerspectiveAssist();
}

bool TavImage3::snapToLayerCenter() const
{
    return m_properties->boolForKey(QStringLiteral("snapToLayerCenter")) && snap() && !snapToPerspectiveAssist();
}

// The document's own switch, without the tool's override; ask snap() for the value in effect.
bool TavImage3::masterSnapEnabled() const { return m_properties->boolForKey(kSnap); }

bool TavImage3::masterShowHelpersEnabled() const { return m_properties->boolForKey(kShowHelpers); }

// ---- Settings sheets ----------------------------------------------------------------------------

void TavImage3::viewGridSettings() { startHelperSettingsFeature("TavGridFeature"); }

void TavImage3::viewGuidelinesSettings() { startHelperSettingsFeature("TavGuidelinesFeature"); }

void TavImage3::viewPerspectiveGridSettings() { startHelperSettingsFeature("TavPerspectiveGridFeature"); }
