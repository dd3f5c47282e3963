#include "app/shell/TLFeatureController.h"

#include "app/shell/TLDialogButtons.h"
#include "engine/features/TavFeaturable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString doneTitle(const QString& title) { return title.isEmpty() ? TavLocalization::tr("Alerts", "Done") : title; }
}  // namespace

TLFeatureController::TLFeatureController(QWidget* parent) : QDialog(parent), m_mainView(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_mainView);
    QDialogButtonBox* buttons =
        dialog_buttons::makeCancelAndConfirm(*this, doneTitle({}), [this] { cancelClicked(); }, [this] { applyClicked(); });
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) m_doneButton = static_cast<QPushButton*>(button);
    layout->addWidget(buttons);
}

QString TLFeatureController::windowTitleForFeature() const { return m_featurable ? m_featurable->name() : QString(); }

void TLFeatureController::setFeaturable(std::shared_ptr<TavImageFeature> featurable)
{
    m_featurable = std::move(featurable);
    m_doneButton->setText(doneTitle(doneButtonTitle()));
    setWindowTitle(windowTitleForFeature());
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(m_featurable);
    if (!feature || !feature->properties()) return;
    const auto& properties = feature->properties();
    properties->configureView(m_mainView);
    properties->configureObjectView(m_mainView);
    properties->configureActionView(m_mainView);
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
    if (image && image->isFeaturing() && image->sessions().featurable() == m_featurable) image->sessions().endFeature();
    if (m_runsModally) done(result);
}
