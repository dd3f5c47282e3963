#pragma once
// The autosave timer of one document, as far as saving relies on it: whether a periodic autosave
// is armed, and whether an autosave should wait because the document is busy. The periodic timer
// and its retries come with the autosave package; here the timer is a flag.

#include <functional>

class TLDocumentAutosaver {
public:
    using BusyCheck = std::function<bool()>;
    explicit TLDocumentAutosaver(BusyCheck isDocumentInProgress) : m_isDocumentInProgress(std::move(isDocumentInProgress)) {}

    // A change was made: arm the periodic autosave unless it already is.
    void setAutosavingTimer() { m_timerArmed = true; }
    // A save ran or was skipped: the period starts again.
    void resetAutosavingTimer() { m_timerArmed = false; }
    bool isTimerArmed() const { return m_timerArmed; }

    bool isDocumentInProgress() const { return m_isDocumentInProgress && m_isDocumentInProgress(); }
    bool shouldRetryAutosaveAttempt() const { return isDocumentInProgress(); }
    void rescheduleAutosaveAttempt() { m_timerArmed = true; }
    void periodicAutosavingDelayDidChange() {}

private:
    BusyCheck m_isDocumentInProgress;
    bool m_timerArmed = false;
};
