#pragma once
// Breadcrumbs for diagnosing crashes: short lines appended to a rotating text log in the
// application's data folder. Nothing leaves the machine.

#include <QString>
#include <QStringList>
#include <functional>

class TavBreadcrumbs {
public:
    // Records one line: to the log file, to Qt's "tavlora.breadcrumbs" logging category,
    // and to the observer when one is installed.
    static void leave(const QString& line);

    // Tests install an observer to see the lines; pass an empty function to remove it.
    static void setObserver(std::function<void(const QString&)> observer);

    // The log file; the previous one is kept beside it with the suffix ".1".
    static QString logPath();
};
