#pragma once
// The temporary items a save makes beside its document (the package folder or the zip being
// written) are named ".<name>.saving-<pid>-XXXXXX", with the id of the saving process, so that
// what an interrupted save left behind (a killed process, a lost power supply) can be told from
// a save still in progress, and removed the next time a document there is opened or saved.

#include <QString>

class TLSaveLeftovers {
public:
    // The template (for QTemporaryDir or QTemporaryFile) of a temporary item beside the item.
    static QString temporaryTemplateBesideItemAtPath(const QString& destination);
    // Removes every item of the folder that a save of a process no longer running left behind.
    static void removeStaleLeftoversInFolder(const QString& folder);
    // The same for the folder that holds the item.
    static void removeStaleLeftoversBesideItemAtPath(const QString& item);
};
