#pragma once
// A development aid: writes the settings out for inspection, as the settings file itself and as a
// JSON dump of every key with its current value. Nothing in the application calls it.

#include <QString>

class NSUserDefaultsDebugger {
public:
    // Into the application's temporary folder.
    static void writeUserDefaults();
    // Into the folder: the settings file under its own name and "NSUserDefaults-Runtime.json";
    // errors are ignored.
    static void writeUserDefaultsToDirectory(const QString& folder);
};
