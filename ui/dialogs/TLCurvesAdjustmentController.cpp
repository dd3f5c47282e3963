/*
 * Adds a curve editor with histograms to the adjustment window and keeps it current by two paths:
 * a change of the "channel" property switches the active curve, and a notification about the
 * adjustment object repaints the editor. Both paths test m_curveBox, which stays null until
 * windowDidLoad has built the box, and for good if there is no adjustment.
 */
#include "ui/dialogs/TLCurvesAdjustmentController.h"

#include "engine/adjustments/TavAdjustment2.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLCurveWithHistogramBox.h"

namespace curveswindow {
namespace {
const QString kChannelKey = QStringLiteral("channel");
// The object slot of the adjustment's five curves.
const QString kCurvesSlot = QStringLiteral("curveMulti");

[[maybe_unused]] const bool tlCurvesAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLCurvesAdjustmentController::kControllerName, TLFilterController::factoryOf<TLCurvesAdjustmentController>());
}  // namespace
}  // namespace curveswindow

TLCurvesAdjustmentController::TLCurvesAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent)
    : TLAdjustmentController(std::move(tool), parent)
{
}

TLCurvesAdjustmentController::~TLCurvesAdjustmentController()
{
    // The callback captures this, so it must be gone before the controller is. The token
    // identifies the registration and has to be the one given to addObserverSelectorNameObject.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_adjustmentObserverToken));
}

void TLCurvesAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    const auto edited = adjustment();
    if (!edited) return;
    edited->resetHistogram();
    m_curveBox = new TLCurveWithHistogramBox(QRect(0, 0, kWindowWidth - 20, int(TLCurveWithHistogramBox::kBoxHeight)), mainView());
    m_curveBox->setObjectName(QStringLiteral("curveBox"));
    m_curveBox->setPropertyName(curveswindow::kCurvesSlot);
    m_curveBox->setMargin(kCurveMargin);
    QList<TavBitmapImage> images;
    // Histogram types count from 1 and list positions from 0, so type 1 lands at index 0 and type
    // 5 at index 4.
    for (int channel = 1; channel <= kChannelCount; ++channel) images.append(edited->histogramImageWithType(channel, false));
    m_curveBox->setHistogramImages(images);
    // Under the channel pop-up.
    insertBoundView(m_curveBox, 1);
    // The stored channel may have been chosen before the box existed, so it is applied once by
    // hand.
    showChosenCurve();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_adjustmentObserverToken), [this](const TavNotification&) { adjustmentObjectChanged(); },
        TavAdjustment2::TavAdjustmentObjectDidChangeNotification);
}

void TLCurvesAdjustmentController::showChosenCurve()
{
    const auto properties = boundProperties();
    if (m_curveBox && properties) m_curveBox->setActiveChannel(properties->integerForKey(curveswindow::kChannelKey));
}

void TLCurvesAdjustmentController::propertyValueChanged(const TavProperty& property)
{
    if (property.propertiesKey() == curveswindow::kChannelKey) showChosenCurve();
}

void TLCurvesAdjustmentController::adjustmentObjectChanged()
{
    // At once, not at the next display pass: the editor draws the curves.
    if (m_curveBox) m_curveBox->curveEditorView()->repaint();
}
