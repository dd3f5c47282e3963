/*
 * Splits the wind rows into an angle group and a centre group and keeps one of them showing. The
 * choice is made once on loading and again whenever the bound mode property changes.
 */
#include "ui/dialogs/TLWindFilterController.h"

#include "engine/properties/TavProperty.h"

namespace windwindow {
namespace {
const QString kModeKey = QStringLiteral("mode");
[[maybe_unused]] const bool tlWindFilterControllerRegistered =
    TLFilterController::registerControllerName(TLWindFilterController::kControllerName, TLFilterController::factoryOf<TLWindFilterController>());
}  // namespace
}  // namespace windwindow

TLWindFilterController::TLWindFilterController(std::shared_ptr<TavTool> tool, QWidget* parent) : TLFilterController(std::move(tool), parent) {}

void TLWindFilterController::windowDidLoad()
{
    TLFilterController::windowDidLoad();
    m_angleView = groupRows(QStringLiteral("angleView"), {QStringLiteral("angle")});
    m_centerView = groupRows(QStringLiteral("centerView"), {QStringLiteral("centerX"), QStringLiteral("centerY")});
    // Needs both groups, since it uses their pointers unchecked; it also sets the first state,
    // before any change is reported.
    showHideAngle();
    registerForPropertyChanges();
}

bool TLWindFilterController::isLinear() const
{
    const auto properties = boundProperties();
    // With no bound properties the wind counts as not linear, so the centre group shows.
    return properties && properties->integerForKey(windwindow::kModeKey) == 1;
}

void TLWindFilterController::showHideAngle()
{
    const bool linear = isLinear();
    m_angleView->setVisible(linear);
    m_centerView->setVisible(!linear);
}

void TLWindFilterController::propertyValueChanged(const TavProperty& property)
{
    if (property.propertiesKey() == windwindow::kModeKey) showHideAngle();
}
