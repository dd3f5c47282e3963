/*
 * Adds the band groups of the hue ranges and the colorize mode to the general adjustment window.
 * windowDidLoad() lets the base build the rows, names the pages and gathers rows into groups;
 * showChosenView() then decides what is visible from "colorize" and from the page the base has
 * chosen. A change of "colorize" comes back to it through propertyValueChanged().
 */
#include "ui/dialogs/TLHueSaturationAdjustmentController.h"

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLLabel.h"

#include <QVBoxLayout>

namespace huesaturationwindow {
namespace {
const QString kColorizeKey = QStringLiteral("colorize");
const QString kRangeKey = QStringLiteral("range");
// The order is fixed: index 0 belongs to selector value kFirstHueRange (2), so "greens" at index 2
// is page 4. The names are also the prefixes of the boundary keys.
constexpr const char* kRangeNames[]{"reds", "yellows", "greens", "cyans", "blues", "magentas"};

// The four boundaries of a hue range's band, as the adjustment names them.
QStringList boundaryKeys(const char* range)
{
    // For "reds" the list runs from "redsHueOuterRangeMin" to "redsHueOuterRangeMax", the inner
    // pair between them.
    QStringList keys;
    for (const char* boundary : {"HueOuterRangeMin", "HueInnerRangeMin", "HueInnerRangeMax", "HueOuterRangeMax"})
        keys.append(QString::fromLatin1(range) + QString::fromLatin1(boundary));
    return keys;
}

// Registration is a side effect of initialising this constant, before the window can be asked for
// by name; its value is not read.
[[maybe_unused]] const bool tlHueSaturationAdjustmentControllerRegistered = TLFilterController::registerControllerName(
    TLHueSaturationAdjustmentController::kControllerName, TLFilterController::factoryOf<TLHueSaturationAdjustmentController>());
}  // namespace
}  // namespace huesaturationwindow

TLHueSaturationAdjustmentController::TLHueSaturationAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent)
    : TLAdjustmentController(std::move(tool), parent)
{
}

QStringList TLHueSaturationAdjustmentController::parameterKeys() const
{
    // The band boundaries are properties of the adjustment without a parameter row of their own.
    QStringList keys = TLAdjustmentController::parameterKeys();
    // Adds 24 keys after those of the base, four for each of the six ranges.
    for (const char* range : huesaturationwindow::kRangeNames) keys.append(huesaturationwindow::boundaryKeys(range));
    return keys;
}

void TLHueSaturationAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    // Numbered from 1: master is 1, reds to magentas are 2 to 7, and whites, neutrals and blacks
    // are 8 to 10. kFirstHueRange relies on this order.
    namePages(1, {"masterView", "redsView", "yellowsView", "greensView", "cyansView", "bluesView", "magentasView", "whitesView", "neutralsView",
                  "blacksView"});
    for (int index = 0; index < kHueRangeCount; ++index) {
        const char* range = huesaturationwindow::kRangeNames[index];
        m_rangeViews.at(index) = groupRows(QString::fromLatin1(range) + QStringLiteral("RangeView"), huesaturationwindow::boundaryKeys(range));
    }
    // Over the bands: the hidden ones between take no room.
    auto* label = new TLLabel(mainView(), TLControlSize::Small);
    label->setObjectName(QStringLiteral("hueRangeLabel"));
    label->setStringValue(TavLocalization::tr("Adjustments", "Hue Range"));
    label->setFixedHeight(20);
    // The position is that of the first band group, so the groups have to be made before the label
    // can be placed.
    insertBoundView(label, rowPosition(m_rangeViews.front()));
    m_hueRangeLabel = label;
    // Set last on purpose: showChosenView() takes a non-null m_colorizeView to mean that the range
    // views and the label exist too.
    m_colorizeView = groupRows(QStringLiteral("colorizeView"), {QStringLiteral("colorizeHue"), QStringLiteral("colorizeSaturation"),
                                                                 QStringLiteral("colorizeLightness")});
    showChosenView();
}

QWidget* TLHueSaturationAdjustmentController::rangeBox() const { return controlForKey(huesaturationwindow::kRangeKey); }

bool TLHueSaturationAdjustmentController::isColorizing() const
{
    const auto properties = boundProperties();
    return properties && properties->boolForKey(huesaturationwindow::kColorizeKey);
}

void TLHueSaturationAdjustmentController::propertyValueChanged(const TavProperty& property)
{
    if (property.propertiesKey() == huesaturationwindow::kColorizeKey) showChosenView();
    TLAdjustmentController::propertyValueChanged(property);
}

void TLHueSaturationAdjustmentController::showChosenView()
{
    // Called by the base before this class's groups exist.
    if (!m_colorizeView) return;
    const bool colorizing = isColorizing();
    if (colorizing) {
        for (QWidget* page : pages()) page->setVisible(false);
    } else {
        TLAdjustmentController::showChosenView();
    }
    bool colourPageShown = false;
    for (int index = 0; index < kHueRangeCount; ++index) {
        const QWidget* page = pageForValue(kFirstHueRange + index);
        // isHidden() tells whether the page itself was hidden. isVisible() would be false for a
        // chosen page too while the window is not on screen. With "range" at 3 the yellows bands
        // show; at 1, master, no band shows and the label goes as well. Colorizing has hidden the
        // pages above, so the bands follow.
        const bool shown = page && !page->isHidden();
        m_rangeViews.at(index)->setVisible(shown);
        colourPageShown = colourPageShown || shown;
    }
    m_hueRangeLabel->setVisible(colourPageShown);
    m_colorizeView->setVisible(colorizing);
    if (QWidget* popUp = rangeBox()) popUp->setVisible(!colorizing);
}
