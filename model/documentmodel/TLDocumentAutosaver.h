#pragma once
// The periodic autosave of one document. The first change after a save arms a one-shot timer of
// the user's period ("TLSettingDocumentAutosavingPeriod", minutes); when it fires, the document
// is asked once a second to autosave until the user has been idle for more than two seconds and
// nothing is in progress. A save resets both timers. Main thread only.
//
// States: Idle (no timer), Armed (period timer valid), Due (period timer fired, retry timer
// running), Fired without retry (the period fired while the autosaver was disabled). Changes made
// while Armed or Due do not restart the period. The timers run on the application's timer service;
// its tolerance only widens the firing time, so the nominal intervals are used.

#include "platform/TavClock.h"

#include <QString>

#include <memory>

class TLDocumentAutosaverProtocol;

class TLDocumentAutosaver : public std::enable_shared_from_this<TLDocumentAutosaver> {
public:
    static inline const QString TLDocumentAutosaveStateChangedNotification = QStringLiteral("TLDocumentAutosaveStateChangedNotification");
    static constexpr double kRetryInterval = 1.0;
    // More than this many seconds without input make the user idle.
    static constexpr double kIdleInterval = 2.0;

    // Keeps the document weakly; no timer runs.
    static std::shared_ptr<TLDocumentAutosaver> createWithDocument(std::weak_ptr<TLDocumentAutosaverProtocol> document);
    ~TLDocumentAutosaver();

    // The period in seconds, read from the setting on every call; 0 or less disables.
    static double autosavingDelay();
    bool isEnabled() const { return s_switchedOn && autosavingDelay() > 0; }
    // The application's switch over every document's autosave (on unless switched off).
    static void setSwitchedOn(bool on) { s_switchedOn = on; }
    static bool isSwitchedOn() { return s_switchedOn; }

    // A change was made: arms the period unless a period timer (also a fired one) is referenced.
    void setAutosavingTimer();
    // A save starts: drops the period timer, and stops a running retry timer (announced).
    void resetAutosavingTimer();
    // Starts the once-a-second retries (announced) unless they run already.
    void rescheduleAutosaveAttempt();
    // YES while the document should wait: input within the idle interval, or something in progress.
    bool shouldRetryAutosaveAttempt() const;
    // A modal window, popup menu or sheet, a tool or control gesture, an edit, a tool that forbids
    // saving, or the video being processed.
    bool isDocumentInProgress() const;
    // The period setting changed.
    void periodicAutosavingDelayDidChange();
    // The document goes away: both timers stop, silently.
    void invalidate();

    void periodicAutosavingTimerDidFire();
    void retryAutosavingTimerDidFire();

    const TavTimer* periodicAutosavingTimer() const { return m_periodicAutosavingTimer.get(); }
    const TavTimer* retryAutosavingTimer() const { return m_retryAutosavingTimer.get(); }
    bool isRetryAutosavingScheduled() const { return m_retryAutosavingTimer != nullptr; }
    bool isPeriodArmed() const { return m_periodicAutosavingTimer && m_periodicAutosavingTimer->isValid(); }

private:
    static inline bool s_switchedOn = true;
    explicit TLDocumentAutosaver(std::weak_ptr<TLDocumentAutosaverProtocol> document) : m_document(std::move(document)) {}
    void postStateChanged();

    std::weak_ptr<TLDocumentAutosaverProtocol> m_document;
    std::unique_ptr<TavTimer> m_periodicAutosavingTimer;
    std::unique_ptr<TavTimer> m_retryAutosavingTimer;
};
