/*
 * Fills a property set with the helpers, resolution and view switches of a document, from tables
 * of specs that one function turns into properties. The symmetry group is built from the canvas
 * size, and its axis is then placed by the same code that later resets use. The key lists at the
 * end name the properties that belong together in a sub-dictionary, and must match the keys in the
 * tables.
 */
#include "engine/image/TavDocumentProperties.h"

#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavLocalization.h"

#include <numbers>

namespace {

// One table row. The trailing fields have defaults, so a switch written as 0, 1, 0 is off at
// first, has no unit, steps by 0.01, converts by 1 and is saved.
struct PropertySpec {
    const char* key;
    QString title;
    float minimum;
    float maximum;
    float defaultValue;
    qint64 unit = TavUnitNone;
    float step = 0.01f;
    float conversionFactor = 1;
    bool saved = true;
};

// Turns one row into a property and adds it under its key. The unit serves both as default and as
// display unit, and the value starts out equal to the default.
void addProperty(TavProperties& properties, const PropertySpec& spec)
{
    auto property = TavProperty::property();
    property->setTitle(spec.title);
    property->setMinimumValue(spec.minimum);
    property->setMaximumValue(spec.maximum);
    property->setConversionFactor(spec.conversionFactor);
    property->setDefaultUnit(spec.unit);
    property->setDisplayUnit(spec.unit);
    property->setIncrementStep(spec.step);
    property->setSave(spec.saved);
    property->setDefaultValue(spec.defaultValue);
    property->setValueQuiet(spec.defaultValue);
    properties.addPropertyWithKey(property, QString::fromLatin1(spec.key));
}

// Titles of switches come from the "Menu" localization table by key, while the other rows carry
// literal titles.
QString menuTitle(const char* key)
{
    return TavLocalization::tr("Menu", key);
}

// Adds the symmetry properties, then moves the axis to its starting place. The size matters here
// because the points are held in pixels.
void buildSymmetryProperties(TavProperties& properties, const TavSize& size)
{
    const float width = float(size.width);
    const float height = float(size.height);
    const PropertySpec switches[] = {
        {"symmEnabled", QStringLiteral("Symm Enabled"), 0, 1, 0},
        {"symmVisible", QStringLiteral("Symm Visible"), 0, 1, 1},
        {"symmEditable", QStringLiteral("Symm Editable"), 0, 1, 1},
        {"symmMultilineSymmetry", QStringLiteral("Symm Multiline Symmetry"), 0, 1, 0},
        {"symmCount", QStringLiteral("Symm Count"), 2, 10, 2, TavUnitNone, 1},
    };
    // The loop copies the row, since the table is const and the saved flag has to be turned off.
    for (PropertySpec spec : switches) {
        spec.saved = false;
        addProperty(properties, spec);
    }
    // The defaults reach a tenth of the height past both edges: a 1000 x 800 canvas gives (500,
    // -80) and (500, 880). The wide range lets the points lie far outside the canvas.
    const PropertySpec points[] = {
        {"symmP1X", QStringLiteral("Symm Point 1 X"), -99999, 99999, width * 0.5f},
        {"symmP1Y", QStringLiteral("Symm Point 1 Y"), -99999, 99999, height * -0.1f},
        {"symmP2X", QStringLiteral("Symm Point 2 X"), -99999, 99999, width * 0.5f},
        {"symmP2Y", QStringLiteral("Symm Point 2 Y"), -99999, 99999, height * 1.1f},
    };
    for (PropertySpec spec : points) {
        spec.unit = TavUnitPixels;
        spec.step = 1;
        spec.saved = false;
        addProperty(properties, spec);
        // The property can be looked up only after addProperty has put it into the set; the unit
        // processor and the decimal places are not part of a spec row.
        const auto property = properties.propertyForKey(QString::fromLatin1(spec.key));
        property->setUnitProcessor(TavUnitProcessor::createWithType(1));
        property->setPxUnitDecimalPlaces(1);
    }
    // This sets the values and leaves the defaults above as they are: on a 1000 x 800 canvas the
    // axis starts at (500, 0) and ends at (500, 800).
    TavDocumentProperties::resetSymmetryToVertical(properties, size);
}

// Adds the perspective grid's numbers and switches, then the settings that a row can't hold, and
// last the colour slots. The canvas size is not needed, because the vanishing points are
// fractions.
void buildPerspectiveProperties(TavProperties& properties)
{
    constexpr float pi = std::numbers::pi_v<float>;
    // Angles are kept in radians and shown in degrees: the factor 180 / pi turns pi / 2 into 90,
    // and a step of pi / 180 is one degree. Points and opacity are fractions shown as percent, so
    // 0.1 reads as 10, and the range -10 to 11 lets a vanishing point lie up to ten picture sizes
    // outside.
    const PropertySpec specs[] = {
        {"showPerspectiveGrid", QStringLiteral("Show Perspective Grid"), 0, 1, 0},
        {"persPointsCount", QStringLiteral("Perspective Points Count"), 1, 3, 1, TavUnitNone, 1},
        {"persP1Density", QStringLiteral("Perspective P1 Density"), 1, 20, 3, TavUnitNone, 1},
        {"persP2Density", QStringLiteral("Perspective P2 Density"), 1, 20, 3, TavUnitNone, 1},
        {"persP3Density", QStringLiteral("Perspective P3 Density"), 1, 20, 3, TavUnitNone, 1},
        {"persAngle", QStringLiteral("Perspective Angle"), -pi, pi, 0, TavUnitDegrees, pi / 180, 180 / pi},
        {"persShowHorizon", QStringLiteral("Perspective Show Horizon"), 0, 1, 1},
        {"persHorizonAssist", QStringLiteral("Perspective Horizon Assist"), 0, 1, 1},
        {"persOpacity", QStringLiteral("Perspective Opacity"), 0, 1, 1, TavUnitPercent, 0.01f, 100},
        {"persP1X", QStringLiteral("Perspective Point 1 X"), -10, 11, 0.1f, TavUnitPercent, 0.01f, 100},
        {"persP1Y", QStringLiteral("Perspective Point 1 Y"), -10, 11, 0.5f, TavUnitPercent, 0.01f, 100},
        {"persP2X", QStringLiteral("Perspective Point 2 X"), -10, 11, 0.9f, TavUnitPercent, 0.01f, 100},
        {"persP2Y", QStringLiteral("Perspective Point 2 Y"), -10, 11, 0.5f, TavUnitPercent, 0.01f, 100},
        {"persP3X", QStringLiteral("Perspective Point 3 X"), -10, 11, 0.5f, TavUnitPercent, 0.01f, 100},
        {"persP3Y", QStringLiteral("Perspective Point 3 Y"), -10, 11, 0.1f, TavUnitPercent, 0.01f, 100},
    };
    for (const PropertySpec& spec : specs) addProperty(properties, spec);
    // The count from 1 to 3 also gets a container of options, which is attached after the property
    // exists.
    properties.propertyForKey(QStringLiteral("persPointsCount"))
        ->setDataObj(TavOptionLists::containerWithName(QStringLiteral("numbersContainer")));
    // Shown with 2 decimals (of a degree, of a percent); without a unit processor the pixel
    // places are the ones values round to, so both are set: a dragged vanishing point or horizon
    // handle must not jump by whole percents of the picture or whole degrees.
    for (const char* key : {"persAngle", "persP1X", "persP1Y", "persP2X", "persP2Y", "persP3X", "persP3Y"}) {
        properties.propertyForKey(QString::fromLatin1(key))->setOtherUnitsDecimalPlaces(2);
        properties.propertyForKey(QString::fromLatin1(key))->setPxUnitDecimalPlaces(2);
    }
    // The helper colours are object slots; resetting the set puts a copy of each slot's default in.
    for (const auto& [slot, defaultObject] : {std::pair{"persColor1", "defaultPersColor"}, std::pair{"persColor2", "defaultPersColor"},
                                              std::pair{"persColor3", "defaultPersColor"}, std::pair{"gridColor1", "defaultGridColor1"},
                                              std::pair{"gridColor2", "defaultGridColor2"},
                                              std::pair{"guidelinesColor", "defaultGuidelinesColor"}})
        properties.addObjectNamedDefaultObjectNameNilAllowed(QString::fromLatin1(slot), QString::fromLatin1(defaultObject), false);
}

// Adds the guides, grid, snapping, resolution and perspective assist properties, which are saved,
// and the mirror switch, which is not.
void buildRemainingProperties(TavProperties& properties)
{
    const PropertySpec specs[] = {
        {"showHelpers", menuTitle("ShowHelpers"), 0, 1, 1},
        {"showGuidelines", menuTitle("ShowGuides"), 0, 1, 1},
        {"showGrid", menuTitle("ShowGrid"), 0, 1, 0},
        {"gridSpacing", QStringLiteral("Grid Spacing"), 1, 10000, 100, TavUnitPixels, 1},
        {"gridSubdivisions", QStringLiteral("Grid Subdivisions"), 1, 100, 4, TavUnitNone, 1},
        {"showPixelGrid", menuTitle("ShowPixelGrid"), 0, 1, 0},
        {"snap", menuTitle("Snap"), 0, 1, 1},
        {"snapToGuidelines", menuTitle("SnapToGuidelines"), 0, 1, 1},
        {"snapToGrid", menuTitle("SnapToGrid"), 0, 1, 1},
        {"snapToImageBounds", menuTitle("SnapToImageBounds"), 0, 1, 1},
        {"snapToImageCenter", menuTitle("SnapToImageCenter"), 0, 1, 1},
        {"snapToLayerBounds", menuTitle("SnapToLayerBounds"), 0, 1, 1},
        {"snapToLayerCenter", menuTitle("SnapToLayerCenter"), 0, 1, 1},
        {"resolution", QStringLiteral("Resolution"), 1, 5000, 72},
        {"perspectiveGridAssist", QStringLiteral("Perspective Grid Assist"), 0, 1, 0},
    };
    for (const PropertySpec& spec : specs) addProperty(properties, spec);
    // Kept out of the table because the rows above keep the saved flag at its default of true.
    PropertySpec mirrorView{"mirrorView", QStringLiteral("Mirror View"), 0, 1, 0};
    mirrorView.saved = false;
    addProperty(properties, mirrorView);
}

// The axis through the two points, as a mirror.
void placeSymmetryAxis(TavProperties& properties, const TavPoint& p1, const TavPoint& p2)
{
    // The symmetry properties must be in the set by now, since the lookups are used directly.
    // Coordinates are narrowed to float, the type that the properties hold.
    properties.propertyForKey(QStringLiteral("symmP1X"))->setValueQuiet(float(p1.x));
    properties.propertyForKey(QStringLiteral("symmP1Y"))->setValueQuiet(float(p1.y));
    properties.propertyForKey(QStringLiteral("symmP2X"))->setValueQuiet(float(p2.x));
    properties.propertyForKey(QStringLiteral("symmP2Y"))->setValueQuiet(float(p2.y));
    // A reset also drops a higher count: an axis set to 6 goes back to a plain mirror.
    properties.propertyForKey(QStringLiteral("symmCount"))->setValueQuiet(2);
}

}  // namespace

namespace TavDocumentProperties {

// The three groups use separate keys and none reads another's, but inside the symmetry group the
// properties must exist before the axis is placed.
void buildPropertiesForSize(TavProperties& properties, const TavSize& size)
{
    buildSymmetryProperties(properties, size);
    buildPerspectiveProperties(properties);
    buildRemainingProperties(properties);
}

// An odd width keeps its half pixel: 1001 wide puts the axis at x = 500.5.
void resetSymmetryToVertical(TavProperties& properties, const TavSize& size)
{
    const float middle = float(size.width) * 0.5f;
    placeSymmetryAxis(properties, {middle, 0}, {middle, size.height});
}

// For a 1000 x 800 canvas the axis runs from (0, 400) to (1000, 400).
void resetSymmetryToHorizontal(TavProperties& properties, const TavSize& size)
{
    const float middle = float(size.height) * 0.5f;
    placeSymmetryAxis(properties, {0, middle}, {size.width, middle});
}

// The list is built on the first call and lives until the program ends, so callers may hold on to
// the reference. The same goes for the two lists below.
const QStringList& guidesKeys()
{
    static const QStringList keys{QStringLiteral("showGuidelines")};
    return keys;
}

// Grid keys cover spacing, subdivisions and visibility; the pixel grid and the snapping switches
// are in none of the three lists.
const QStringList& gridKeys()
{
    static const QStringList keys{QStringLiteral("gridSpacing"), QStringLiteral("gridSubdivisions"), QStringLiteral("showGrid")};
    return keys;
}

// A new perspective property has to be added here as well as in the table to belong to this group.
// The colour slots are not listed, as they hold objects rather than numbers, and
// "perspectiveGridAssist" is left out too.
const QStringList& perspectiveGridKeys()
{
    static const QStringList keys{
        QStringLiteral("persPointsCount"), QStringLiteral("persAngle"),     QStringLiteral("persShowHorizon"),
        QStringLiteral("persHorizonAssist"), QStringLiteral("persOpacity"), QStringLiteral("persP1X"),
        QStringLiteral("persP1Y"),         QStringLiteral("persP2X"),       QStringLiteral("persP2Y"),
        QStringLiteral("persP3X"),         QStringLiteral("persP3Y"),       QStringLiteral("persP1Density"),
        QStringLiteral("persP2Density"),   QStringLiteral("persP3Density"), QStringLiteral("showPerspectiveGrid")};
    return keys;
}

}  // namespace TavDocumentProperties
