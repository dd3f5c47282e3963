/*
 * Shows a long operation's progress in a fixed-size dialog that is fed by notifications.
 * startAnimating subscribes to TLProgressUpdate, every update goes through progressAction, and the
 * destructor unsubscribes. Whether the spinner is hidden is the only record of the mode, so
 * useIndeterminateIndicator has to come before startAnimating for the spinner to turn.
 */
#include "ui/dialogs/TLProgressController.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/dialogs/TLSpinningProgressIndicator.h"
#include "util/TavRequests.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// The bar's steps: fine enough that every update moves it.
constexpr int kBarSteps = 1000;
}  // namespace

TLProgressController::TLProgressController(QWidget* parent) : QDialog(parent)
{
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_spinner = new TLSpinningProgressIndicator(this);
    m_spinner->hide();
    m_cancel = new QPushButton(TavLocalization::tr("Alerts", "Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelClicked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    auto* indicators = new QHBoxLayout;
    indicators->addWidget(m_bar);
    indicators->addWidget(m_spinner);
    layout->addLayout(indicators);
    layout->addLayout(buttons);
    // These run last because they write to the widgets built above. The null block also gives the
    // window its first fixed size.
    setProgressTitle(QString());
    setCancelBlock(nullptr);
}

TLProgressController::~TLProgressController()
{
    // The registered callback holds a bare this, so the registration must not outlive the object.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
}

void TLProgressController::setProgressTitle(const QString& title)
{
    // Only a null string falls back; an empty but non-null title is shown empty.
    const QString shown = title.isNull() ? QStringLiteral("Tavlora") : title;
    setWindowTitle(shown);
    m_title->setText(shown);
}

void TLProgressController::setProgressDescription(const QString& description)
{
    if (!description.isNull()) m_description->setText(description);
}

void TLProgressController::useIndeterminateIndicator()
{
    m_bar->hide();
    m_spinner->show();
}

void TLProgressController::setCancelBlock(std::function<void()> block)
{
    m_cancelBlock = std::move(block);
    m_cancel->setVisible(bool(m_cancelBlock));
    updateHeight();
}

void TLProgressController::hideCancelButton()
{
    // The block and the height stay as they are: updateHeight goes by the block, not by the
    // button.
    m_cancel->hide();
}

void TLProgressController::cancelClicked()
{
    // The block may close this window: it runs from a copy.
    if (const auto block = m_cancelBlock) block();
}

void TLProgressController::updateHeight()
{
    // 118 with a cancel block, 118 - 26 = 92 without one.
    setFixedSize(kWidth, m_cancelBlock ? kHeight : kHeight - kCancelRowHeight);
}

void TLProgressController::startAnimating()
{
    if (isIndeterminate())
        m_spinner->startAnimation();
    // A second registration would handle each update twice. The spinner is started before this
    // test, so a later call can still start it.
    if (m_observing) return;
    m_observing = true;
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& update) { progressAction(update); }, TLProgressUpdate);
}

void TLProgressController::progressAction(const TavNotification& notification)
{
    if (isIndeterminate()) return;
    const double done = std::clamp(notification.objectValue().toDouble(), 0.0, 1.0);
    m_bar->setValue(int(std::lround(done * kBarSteps)));
    // Cut down, not rounded: 0.4567 puts the bar at 457 but counts as 45 percent. Coming from 39,
    // that is a new tenth (4 > 3); a following 48 is not (4 > 4 fails).
    const int percentage = int(done * 100);
    // What the operation drew so far reaches the screen once per tenth, not on every update.
    if (percentage / 10 > m_previousPercentage / 10) TavGPUContext::sharedGL().glFinish();
    // Kept on falling values too, so progress that starts again from 0 passes its tenths anew.
    m_previousPercentage = percentage;
}

QString TLProgressController::progressTitle() const { return m_title->text(); }

QString TLProgressController::progressDescription() const { return m_description->text(); }

// isHidden reports the spinner's own flag, so the answer holds even before the dialog is on
// screen, when isVisible would still be false.
bool TLProgressController::isIndeterminate() const { return !m_spinner->isHidden(); }

double TLProgressController::fraction() const { return isIndeterminate() ? 0.0 : double(m_bar->value()) / kBarSteps; }
