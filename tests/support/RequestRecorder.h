#pragma once
// Records every notification of one name posted on the default centre, for tests that check what
// a request carried.

#include "platform/TavNotificationCenter.h"

#include <memory>
#include <vector>

class RequestRecorder {
public:
    explicit RequestRecorder(const QString& name) : m_token(std::make_shared<int>(0))
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification& n) { received.push_back(n); }, name);
    }
    ~RequestRecorder() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;

    std::vector<TavNotification> received;

private:
    std::shared_ptr<int> m_token;
};
