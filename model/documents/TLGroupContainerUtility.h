#pragma once
// The folder the application shares between its parts: AppDataLocation/"GroupContainer".

#include <QString>

class TLGroupContainerUtility {
public:
    static QString baseBundleIdentifier();
    static QString sharedApplicationGroupIdentifierForBaseBundleIdentifier(const QString& identifier) { return identifier; }
    // Created on first use; empty when it cannot be.
    static QString sharedApplicationGroupContainerURL();
    // Removes every item directly inside the container (errors ignored): links are removed, never
    // followed, so nothing outside the container goes.
    static void clearGroupContainer();
    static void clearGroupContainerIfNecessary() { clearGroupContainer(); }
};
