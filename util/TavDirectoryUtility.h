#pragma once
// Where the engine keeps its temporary files.
//
// The root is a private folder of this user (mode 0700, owned by the user, never a symlink):
// $TAVLORA_TMPDIR when set, else a folder in the user's cache location. Each running instance
// works in its own sub-folder, guarded by a lock file, so a second instance never touches the
// swap files of the first, and the start-up purge removes only folders whose owner is gone.

#include <QString>

class TavDirectoryUtility {
public:
    // This instance's folder (swap files live here); created on first use.
    static QString temporaryDirectory();
    // Where document saving makes its item-replacement folders: inside this instance's folder.
    static QString temporaryItemsDirectory();
    // The private root that the start-up purge empties.
    static QString temporaryDirectoryToPurgeAtStart();
    // Whether an item of the root is the folder of a running instance (this one included).
    static bool isLiveInstanceDirectory(const QString& path);
    // The name of the lock file inside every instance folder.
    static QString instanceLockName();
};
