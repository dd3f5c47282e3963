#include "app/shell/TLAdjustmentController.h"

#include "app/shell/TLDialogButtons.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/tools/TavTool.h"
#include "platform/TavLocalization.h"

#include <QCloseEvent>
#include <QVBoxLayout>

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

TLAdjustmentController::TLAdjustmentController(QWidget* parent) : QDialog(parent)
{
    (new QVBoxLayout(this))
        ->addWidget(dialog_buttons::makeCancelAndConfirm(*this, TavLocalization::tr("Menu", "Apply"), [this] { cancelClicked(); },
                                                         [this] { applyClicked(); }));
}

TLAdjustmentController::~TLAdjustmentController() = default;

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

void TLAdjustmentController::applyClicked()
{
    const auto image = adjustingImage();
    if (!image) return;
    if (image->isQuickAdjusting()) image->applyThenEndQuickAdjustment();
    else image->applyThenEndLayerAdjustment();
}

void TLAdjustmentController::cancelClicked()
{
    const auto image = adjustingImage();
    if (!image) return;
    if (image->isQuickAdjusting()) image->endQuickAdjustment();
    else image->endLayerAdjustment();
}

void TLAdjustmentController::reject() { cancelClicked(); }

void TLAdjustmentController::closeEvent(QCloseEvent* event)
{
    cancelClicked();
    QDialog::closeEvent(event);
}
