#pragma once
// Small pieces shared by the document's renders of a few layers alone: changing a layer setting
// without anyone hearing of it, and switching undo registration off for a stretch of code
// without switching it on where a caller had it off.

#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include <memory>

namespace render_isolation {

// The property set's delegate and notifications are off while the scope lives, and back to what
// they were afterwards.
class QuietProperties {
public:
    explicit QuietProperties(TavProperties& properties)
        : m_properties(properties), m_delegateBlocked(properties.blockDelegate()), m_notificationsBlocked(properties.blockNotifications())
    {
        properties.disableDelegateAndNotifications();
    }
    ~QuietProperties()
    {
        if (!m_delegateBlocked) m_properties.enableDelegate();
        if (!m_notificationsBlocked) m_properties.enableNotifications();
    }
    QuietProperties(const QuietProperties&) = delete;
    QuietProperties& operator=(const QuietProperties&) = delete;

private:
    TavProperties& m_properties;
    bool m_delegateBlocked;
    bool m_notificationsBlocked;
};

// Registration off for the scope when it was on; left alone when it was off (or no manager).
class UndoRegistrationOff {
public:
    explicit UndoRegistrationOff(const std::shared_ptr<TavUndoManager>& manager)
        : m_manager(manager && manager->isUndoRegistrationEnabled() ? manager : nullptr)
    {
        if (m_manager) m_manager->disableUndoRegistration();
    }
    ~UndoRegistrationOff()
    {
        if (m_manager) m_manager->enableUndoRegistration();
    }
    UndoRegistrationOff(const UndoRegistrationOff&) = delete;
    UndoRegistrationOff& operator=(const UndoRegistrationOff&) = delete;

private:
    std::shared_ptr<TavUndoManager> m_manager;
};

inline const QString kEnabled = QStringLiteral("enabled");
inline const QString kMasking = QStringLiteral("masking");
inline const QString kOpacity = QStringLiteral("opacity");
inline const QString& kAnimationOpacity = TavMerger::kAnimationOpacityKey;

// Entries without the standard layer settings (the root, generators) count as shown.
inline bool isEntryEnabled(const TavMerger& merger)
{
    const auto& properties = *merger.properties();
    return !properties.hasPropertyForKey(kEnabled) || properties.boolForKey(kEnabled);
}

inline void setEnabledQuiet(TavMerger& merger, bool enabled)
{
    auto& properties = *merger.properties();
    if (!properties.hasPropertyForKey(kEnabled)) return;
    const QuietProperties quiet(properties);
    properties.setBoolForKey(enabled, kEnabled);
}

inline void setMaskingQuiet(TavMerger& merger, int64_t masking)
{
    auto& properties = *merger.properties();
    if (!properties.hasPropertyForKey(kMasking)) return;
    const QuietProperties quiet(properties);
    properties.setIntegerForKey(masking, kMasking);
}

inline int64_t maskingOf(const TavMerger& merger)
{
    const auto& properties = *merger.properties();
    return properties.hasPropertyForKey(kMasking) ? properties.integerForKey(kMasking) : 1;
}

}  // namespace render_isolation
