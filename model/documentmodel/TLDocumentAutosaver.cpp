#include "model/documentmodel/TLDocumentAutosaver.h"

#include "model/documentmodel/TLDocumentAutosaverProtocol.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "engine/gpu/TavProcessingManager.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

std::shared_ptr<TLDocumentAutosaver> TLDocumentAutosaver::createWithDocument(std::weak_ptr<TLDocumentAutosaverProtocol> document)
{
    return std::shared_ptr<TLDocumentAutosaver>(new TLDocumentAutosaver(std::move(document)));
}

TLDocumentAutosaver::~TLDocumentAutosaver()
{
    invalidate();
}

double TLDocumentAutosaver::autosavingDelay()
{
    return double(TLSettings::integerForKey(TLSettingDocumentAutosavingPeriod)) * 60.0;
}

void TLDocumentAutosaver::setAutosavingTimer()
{
    if (!isEnabled() || m_periodicAutosavingTimer) return;
    std::weak_ptr<TLDocumentAutosaver> weak = weak_from_this();
    m_periodicAutosavingTimer = TavTimerService::shared().scheduleTimer(autosavingDelay(), false, [weak] {
        if (const auto self = weak.lock()) self->periodicAutosavingTimerDidFire();
    });
}

void TLDocumentAutosaver::resetAutosavingTimer()
{
    if (m_periodicAutosavingTimer) m_periodicAutosavingTimer->invalidate();
    m_periodicAutosavingTimer.reset();
    if (!m_retryAutosavingTimer) return;
    m_retryAutosavingTimer->invalidate();
    m_retryAutosavingTimer.reset();
    postStateChanged();
}

void TLDocumentAutosaver::rescheduleAutosaveAttempt()
{
    if (!isEnabled() || m_retryAutosavingTimer) return;
    std::weak_ptr<TLDocumentAutosaver> weak = weak_from_this();
    m_retryAutosavingTimer = TavTimerService::shared().scheduleTimer(kRetryInterval, true, [weak] {
        if (const auto self = weak.lock()) self->retryAutosavingTimerDidFire();
    });
    postStateChanged();
}

bool TLDocumentAutosaver::shouldRetryAutosaveAttempt() const
{
    return !TavProcessingManager::sharedInstance().hasTimeIntervalPassedSinceLastInputEvent(kIdleInterval) || isDocumentInProgress();
}

bool TLDocumentAutosaver::isDocumentInProgress() const
{
    const TLDocumentHost& host = TLDocumentHost::shared();
    const TavProcessingManager& processing = TavProcessingManager::sharedInstance();
    if (host.isPresentingModalWindowControllers() || host.isMenuOrModalLoopRunning()) return true;
    if (processing.hasToolGestureStarted() || processing.hasControlGestureStarted()) return true;
    const auto document = m_document.lock();
    if (document && document->isDocumentApplyingAnEffectInProgress()) return true;
    if (!host.activeToolAllowsSaving()) return true;
    return document && document->isDocumentVideoProcessingInProgress();
}

void TLDocumentAutosaver::periodicAutosavingDelayDidChange()
{
    if (!isEnabled()) {
        resetAutosavingTimer();
    } else if (isPeriodArmed()) {
        resetAutosavingTimer();
        setAutosavingTimer();
    } else if (m_retryAutosavingTimer) {
        resetAutosavingTimer();
    }
}

void TLDocumentAutosaver::invalidate()
{
    if (m_periodicAutosavingTimer) m_periodicAutosavingTimer->invalidate();
    if (m_retryAutosavingTimer) m_retryAutosavingTimer->invalidate();
    m_periodicAutosavingTimer.reset();
    m_retryAutosavingTimer.reset();
}

void TLDocumentAutosaver::periodicAutosavingTimerDidFire()
{
    rescheduleAutosaveAttempt();
}

void TLDocumentAutosaver::retryAutosavingTimerDidFire()
{
    if (const auto document = m_document.lock()) document->documentShouldAutosave();
}

void TLDocumentAutosaver::postStateChanged()
{
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TLDocumentAutosaveStateChangedNotification, shared_from_this());
}
