/*
 * Runs one image feature from a dialog with rows above a strip of reset, cancel and done buttons.
 * setFeaturable binds the feature's properties to the views; done then processes the feature and
 * ends the image's session, while cancel and Escape cancel the feature before ending it, as does a
 * tool change outside a modal run. A modal run is finished once, by closeModalWithCode; a
 * non-modal window depends on the end of the session to be closed. While the feature works, a flag
 * makes the window refuse to close.
 */
#include "app/shell/TLFeatureController.h"

#include "engine/features/TavFeaturable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageFeature.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldWideBox.h"
#include "ui/dialogs/TLDialogStrip.h"
#include "ui/dialogs/TLFeatureMainView.h"
#include "ui/dialogs/TLWindowController.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

TLFeatureController::TLFeatureController(QWidget* parent) : QDialog(parent), m_mainView(new TLFeatureMainView(this))
{
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_mainView);
    auto* column = new QVBoxLayout(m_mainView);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rowsView = new QWidget(m_mainView);
    column->addWidget(m_rowsView, 1);
    m_strip = new TLDialogStrip(m_mainView);
    column->addWidget(m_strip);

    using Edge = TLDialogStrip::Edge;
    m_resetButton = m_strip->addButton(QStringLiteral("R"), Edge::Left, 18, 30);
    m_cancelButton = m_strip->addButton(TavLocalization::tr("Alerts", "Cancel"), Edge::Right, 188, 80);
    m_doneButton = m_strip->addButton(TavLocalization::tr("Alerts", "Done"), Edge::Right, 98, 80);
    m_doneButton->setImportant(true);
    connect(m_resetButton, &QAbstractButton::clicked, this, [this] { resetClicked(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelClicked(); });
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { applyClicked(); });

    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken), [this](const TavNotification&) { activeToolDidChange(); }, TavActiveToolDidChange);
}

// The registered closure captures this, so it has to leave the notification center before the
// object goes.
TLFeatureController::~TLFeatureController() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken)); }

QString TLFeatureController::windowTitleForFeature() const
{
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(m_featurable);
    // The feature's own name wins unless it is the no-name marker; then the image feature's name
    // serves, and without a feature the title is empty.
    if (feature && feature->featureName() != TavFeaturable::kNoFeatureName) return feature->featureName();
    return m_featurable ? m_featurable->name() : QString();
}

void TLFeatureController::setFeaturable(std::shared_ptr<TavImageFeature> featurable)
{
    m_featurable = std::move(featurable);
    const QString title = doneButtonTitle();
    m_doneButton->setText(title.isEmpty() ? TavLocalization::tr("Alerts", "Done") : title);
    setWindowTitle(windowTitleForFeature());
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(m_featurable);
    if (const auto properties = feature ? feature->properties() : nullptr) {
        properties->configureView(m_mainView);
        properties->configureObjectView(m_mainView);
        properties->configureActionView(m_mainView);
    }
    // Runs each time a feature is set, after its properties are bound, and also when the feature
    // is null or has no properties.
    windowDidLoad();
}

QString TLFeatureController::menuText(const char* text) { return TavLocalization::tr("Menu", text); }

QVBoxLayout* TLFeatureController::rowsLayout()
{
    if (auto* rows = qobject_cast<QVBoxLayout*>(m_rowsView->layout())) return rows;
    auto* rows = new QVBoxLayout(m_rowsView);
    constexpr int kMargin = 10;
    rows->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The rows keep the width they were made with, captions whole.
    m_rowsView->setMinimumWidth(kRowWidth + 2 * kMargin);
    return rows;
}

bool TLFeatureController::imageIsFeaturing()
{
    // True for a session of any feature, which is why endImageFeature also compares the owner.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->isFeaturing();
}

void TLFeatureController::endImageFeature() const
{
    // The image tells the application controller, which closes a window not run modally. A
    // session of another feature is not this window's to end.
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without a feature of its own the window ends whatever session is active; with one, only the
    // session that holds that same object.
    if (image && image->isFeaturing() && (!m_featurable || image->sessions().featurable() == m_featurable)) image->sessions().endFeature();
}

void TLFeatureController::resetClicked()
{
    if (m_featurable) m_featurable->reset();
}

void TLFeatureController::clearFirstResponder()
{
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TLFeatureController::applyClicked()
{
    // A field being edited commits its text first.
    clearFirstResponder();
    if (!m_runsModally) {
        // Nothing may close the window while the feature works.
        const bool shown = isVisible();
        // Changing a window flag hides a visible window in Qt, hence the show() afterwards;
        // m_shownOnce keeps that from moving the focus to the first field again.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        if (shown) show();
    }
    if (m_featurable) {
        // If process() lets events run, closeEvent finds the flag set and refuses to close, so
        // closing cannot cancel the feature or end its session midway.
        m_processing = true;
        m_featurable->process();
        m_processing = false;
    }
    endImageFeature();
    closeModalWithCode(QDialog::Accepted);
}

void TLFeatureController::cancelClicked()
{
    if (m_featurable) m_featurable->cancel();
    endImageFeature();
    closeModalWithCode(QDialog::Rejected);
}

void TLFeatureController::closeModalWithCode(int code)
{
    // Outside a modal run this does nothing. The flag goes up before done(), so a close that
    // follows from it cannot end the run twice.
    if (!m_runsModally || m_modalClosed) return;
    m_modalClosed = true;
    done(code);
}

// Replaces QDialog's own handling, so Escape cancels the feature and ends its session instead of
// merely hiding the dialog.
void TLFeatureController::reject() { cancelClicked(); }

void TLFeatureController::saveWindowPosition()
{
    // Windows without an object name share one stored position.
    const QString key = objectName().isEmpty() ? QStringLiteral("TLFeatureController") : objectName();
    TLSettings::setObjectForKey(TLWindowController::stringFromFrameOfWindow(*this), key);
}

void TLFeatureController::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches reject() through the dialog's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Handled before QDialog sees the key, as it would press its default button instead.
        applyClicked();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLFeatureController::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    focusFirstTextField();
}

void TLFeatureController::focusFirstTextField()
{
    // The boxes declare no meta-object of their own: found by their C++ type.
    for (QWidget* view : m_rowsView->findChildren<QWidget*>()) {
        // The first match in the order of the child objects gets the focus, whatever its place on
        // screen.
        if (auto* box = dynamic_cast<TLTextFieldWideBox*>(view)) {
            box->textField()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void TLFeatureController::closeEvent(QCloseEvent* event)
{
    if (m_processing) {
        event->ignore();
        return;
    }
    saveWindowPosition();
    // Once done or cancel has ended the session this is skipped, so the feature is not cancelled a
    // second time.
    if (imageIsFeaturing()) {
        if (!m_runsModally && m_featurable) m_featurable->cancel();
        endImageFeature();
    }
    closeModalWithCode(QDialog::Rejected);
    // Not QDialog's handling, which would cancel a second time through reject().
    event->accept();
}

void TLFeatureController::activeToolDidChange()
{
    // A modal run is left alone, and without a running session there is nothing to cancel.
    if (m_runsModally || !imageIsFeaturing()) return;
    if (m_featurable) m_featurable->cancel();
    endImageFeature();
}
