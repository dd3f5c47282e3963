#include "ui/dialogs/TLProgressController.h"

#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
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
    m_cancel = new QPushButton(TavLocalization::tr("Alerts", "Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The block may close this window: it runs from a copy.
        if (const auto block = m_cancelBlock) block();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setProgressTitle(QString());
    setCancelBlock(nullptr);
}

TLProgressController::~TLProgressController()
{
    if (m_observerToken) TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
}

void TLProgressController::setProgressTitle(const QString& title)
{
    m_title->setText(title.isNull() ? QStringLiteral("Tavlora") : title);
}

void TLProgressController::setProgressDescription(const QString& description)
{
    if (!description.isNull()) m_description->setText(description);
}

void TLProgressController::useIndeterminateIndicator()
{
    m_bar->setRange(0, 0);
}

void TLProgressController::setCancelBlock(std::function<void()> block)
{
    m_cancelBlock = std::move(block);
    m_cancel->setVisible(bool(m_cancelBlock));
    updateHeight();
}

void TLProgressController::updateHeight()
{
    setFixedSize(kWidth, m_cancelBlock ? kHeight : kHeight - kCancelRowHeight);
}

void TLProgressController::startAnimating()
{
    if (m_observerToken) return;
    m_observerToken = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_observerToken),
        [this](const TavNotification& update) {
            const double done = std::clamp(update.objectValue().toDouble(), 0.0, 1.0);
            m_bar->setValue(int(std::lround(done * kBarSteps)));
        },
        TLProgressUpdate);
}

QString TLProgressController::progressTitle() const { return m_title->text(); }

QString TLProgressController::progressDescription() const { return m_description->text(); }

bool TLProgressController::isIndeterminate() const { return m_bar->maximum() == 0; }

double TLProgressController::fraction() const { return isIndeterminate() ? 0.0 : double(m_bar->value()) / kBarSteps; }
