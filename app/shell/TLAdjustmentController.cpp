/*
 * Builds one dialog form that serves each listed adjustment window name, filled with rows for the
 * adjustment being edited when the dialog is made. The names are registered with a factory during
 * static initialisation, so that a window can later be made by name. The rows are bound to the
 * adjustment's properties, while Apply and Cancel look up the active image afresh and end
 * whichever session it is in. A session must therefore be running before the dialog is
 * constructed, or it shows only its buttons.
 */
#include "app/shell/TLAdjustmentController.h"

#include "app/shell/TLDialogButtons.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/adjustments/TavAdjustment2.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/dialogs/TLBoundControls.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// Inside a namespace of its own: the shell's files compile in batches.
namespace adjustmentwindow {
namespace {
bool registerGenericForm()
{
    for (const QString& name : TLAdjustmentController::adjustmentControllerNames())
        TLWindowControllerRegistry::registerControllerName(name, [](QWidget* parent) { return std::make_unique<TLAdjustmentController>(parent); });
    return true;
}
[[maybe_unused]] const bool tlAdjustmentControllersRegistered = registerGenericForm();
}  // namespace
}  // namespace adjustmentwindow

// The list is a static inside the function, so it exists as soon as the registration asks for it
// during static initialisation, whichever file's statics are set up first.
const QStringList& TLAdjustmentController::adjustmentControllerNames()
{
    static const QStringList names{
        QStringLiteral("TLBrightnessContrastAdjustmentController"), QStringLiteral("TLHueSaturationAdjustmentController"),
        QStringLiteral("TLVibranceAdjustmentController"),           QStringLiteral("TLPosterizeAdjustmentController"),
        QStringLiteral("TLGradientMapAdjustmentController"),        QStringLiteral("TLShadowsHighlightsAdjustmentController"),
        QStringLiteral("TLTemperatureTintAdjustmentController"),    QStringLiteral("TLExposureGammaAdjustmentController"),
        QStringLiteral("TLColorBalanceAdjustmentController"),       QStringLiteral("TLSelectiveColorAdjustmentController"),
        QStringLiteral("TLSelectiveHSLAdjustmentController"),       QStringLiteral("TLBlackAndWhiteAdjustmentController"),
        QStringLiteral("TLLevelsAdjustmentController"),             QStringLiteral("TLCurvesAdjustmentController"),
        QStringLiteral("TLThresholdAdjustmentController"),          QStringLiteral("TLColorToTransparencyAdjustmentController"),
    };
    return names;
}

TLAdjustmentController::TLAdjustmentController(QWidget* parent) : QDialog(parent), m_adjustment(editedAdjustment())
{
    auto* layout = new QVBoxLayout(this);
    if (m_adjustment) {
        setWindowTitle(m_adjustment->adjustmentName());
        addParameterRows(*layout);
    }
    m_resetButton = new QPushButton(TavLocalization::tr("Adjustments", "Reset"), this);
    // Push buttons in a QDialog are auto-default, so Return could otherwise press Reset.
    m_resetButton->setAutoDefault(false);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetClicked(); });
    layout->addWidget(m_resetButton, 0, Qt::AlignLeft);
    layout->addWidget(dialog_buttons::makeCancelAndConfirm(*this, TavLocalization::tr("Menu", "Apply"), [this] { cancelClicked(); },
                                                           [this] { applyClicked(); }));
}

// The observer's lambda holds this, so it has to be removed before the dialog is gone.
TLAdjustmentController::~TLAdjustmentController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

void TLAdjustmentController::addParameterRows(QVBoxLayout& layout)
{
    const auto& properties = m_adjustment->properties();
    m_rows = new QFormLayout;
    for (const TavAdjustmentParameter& row : m_adjustment->parameterRows()) {
        const QString key = QString::fromLatin1(row.key);
        const auto property = properties->propertyForKey(key);
        // A parameter without a property gets neither a row nor a group entry, which keeps an
        // index into m_rowGroups equal to the row number in the form.
        if (!property) continue;
        // The panel-only pop-up chooses which group of rows is shown.
        if (row.conversion == TavParameterConversion::PanelOnly) m_groupChooser = property;
        m_rowGroups.append(row.group);
        m_rows->addRow(property->title(), boundcontrol::makeControlForProperty(key, *property, this));
    }
    layout.addLayout(m_rows);
    properties->configureView(this);
    showChosenGroup();
    if (!m_groupChooser) return;
    // Value changes of any property arrive here, so the handler compares the sender with the
    // chooser before it switches rows.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification& notification) {
            if (notification.object<TavProperty>() == m_groupChooser) showChosenGroup();
        },
        TavPropertyValueChangedNotification);
}

void TLAdjustmentController::showChosenGroup()
{
    // The value is rounded, not truncated: 1.9999 becomes 2 and shows the rows of groups 0 and 2.
    // Without a chooser only group 0 is visible.
    const int chosen = m_groupChooser ? int(std::lround(m_groupChooser->value())) : 0;
    for (int row = 0; row < m_rowGroups.size(); ++row) m_rows->setRowVisible(row, m_rowGroups[row] == 0 || m_rowGroups[row] == chosen);
}

void TLAdjustmentController::setTool(std::shared_ptr<TavTool> tool)
{
    m_tool = std::move(tool);
    setWindowTitle(m_tool ? m_tool->name() : QString());
}

std::shared_ptr<TavImage3> TLAdjustmentController::adjustingImage()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && (image->isQuickAdjusting() || image->isLayerAdjusting()) ? image : nullptr;
}

std::shared_ptr<TavAdjustment2> TLAdjustmentController::editedAdjustment()
{
    const auto image = adjustingImage();
    if (!image) return nullptr;
    // A quick adjustment takes precedence over a layer adjustment. The cast gives null for
    // anything that is not a TavAdjustment2, and the constructor then leaves the rows out.
    return std::dynamic_pointer_cast<TavAdjustment2>(image->isQuickAdjusting() ? image->sessions().activeQuickAdjustment() : image->layers().adjustmentTypeActiveLayer());
}

void TLAdjustmentController::resetClicked()
{
    // Only while the session the rows belong to still runs.
    if (m_adjustment && editedAdjustment() == m_adjustment) m_adjustment->resetAdjustments();
}

// The session may have ended since the dialog opened, and then nothing is applied.
void TLAdjustmentController::applyClicked()
{
    const auto image = adjustingImage();
    if (!image) return;
    if (image->isQuickAdjusting()) image->sessions().applyThenEndQuickAdjustment();
    else image->sessions().applyThenEndLayerAdjustment();
}

void TLAdjustmentController::cancelClicked()
{
    const auto image = adjustingImage();
    if (!image) return;
    if (image->isQuickAdjusting()) image->sessions().endQuickAdjustment();
    else image->sessions().endLayerAdjustment();
}

// QDialog::reject is not called, so Escape by itself does not hide the dialog; it only ends the
// session.
void TLAdjustmentController::reject() { cancelClicked(); }

void TLAdjustmentController::closeEvent(QCloseEvent* event)
{
    // After Apply the session is already over, so this cancel finds nothing to end.
    cancelClicked();
    QDialog::closeEvent(event);
}
