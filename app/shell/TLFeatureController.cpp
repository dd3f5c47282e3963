#include "app/shell/TLFeatureController.h"

#include "app/shell/TLDialogButtons.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "platform/TavLocalization.h"

#include <QCloseEvent>
#include <QVBoxLayout>

TLFeatureController::TLFeatureController(QWidget* parent) : QDialog(parent)
{
    (new QVBoxLayout(this))
        ->addWidget(dialog_buttons::makeCancelAndConfirm(*this, TavLocalization::tr("Alerts", "OK"), [this] { cancelClicked(); },
                                                         [this] { applyClicked(); }));
}

TLFeatureController::~TLFeatureController() = default;

void TLFeatureController::applyClicked()
{
    if (m_ended) return;
    if (m_featurable) m_featurable->process();
    endFeatureWithResult(QDialog::Accepted);
}

void TLFeatureController::cancelClicked()
{
    if (m_ended) return;
    if (m_featurable) m_featurable->cancel();
    endFeatureWithResult(QDialog::Rejected);
}

void TLFeatureController::reject() { cancelClicked(); }

void TLFeatureController::closeEvent(QCloseEvent* event)
{
    cancelClicked();
    QDialog::closeEvent(event);
}

void TLFeatureController::endFeatureWithResult(int result)
{
    m_ended = true;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // The image tells the application controller, which closes a window not run modally.
    if (image && image->isFeaturing() && image->featurable() == m_featurable) image->endFeature();
    if (m_runsModally) done(result);
}
