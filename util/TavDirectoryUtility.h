#pragma once
// Where the application keeps its files.
//
// The user's folders come from QStandardPaths: Documents, the application's data folder (in place
// of Application Support, and holding the user's resources), its cache folder, Downloads, and the
// generic data folder for "Library". Nothing is written into Documents unasked.
// Folders the application owns are created on first use; each folder is remembered for the life
// of the process once it is known (a folder that could not be created is an empty path, and is
// tried again on the next call).
//
// Temporary files never go to the shared /tmp: the root is a private folder of this user (mode
// 0700, owned by the user, never a symlink): $TAVLORA_TMPDIR when set, else a folder in the
// user's cache location. Each running instance works in its own sub-folder, guarded by a lock
// file, so a second instance never touches the swap files of the first, and the start-up purge
// removes only folders whose owner is gone. That instance folder is this process's temporary
// folder (rootTemporaryDirectory).

#include <QString>

class TavDirectoryUtility {
public:
    // The user's Documents folder (not created).
    static QString localDocumentsDirectory();
    // The application's data folder/"User Resources", created. At the first call, a "User
    // Resources" folder that earlier versions kept in Documents is moved there, when nothing is
    // there yet; should that move fail, it is left whole where it is and used there.
    static QString userResourcesDirectory();
    // The same for the given data and Documents folders, worked out anew on every call.
    static QString userResourcesDirectoryIn(const QString& dataFolder, const QString& documentsFolder);
    // The user's generic data folder (not created).
    static QString libraryDirectory();
    // The application's data folder, created.
    static QString applicationSupportDirectory();
    // The application's cache folder, created.
    static QString cachesDirectory();
    // This instance's private folder (not created by the caller's request: it always exists).
    static QString rootTemporaryDirectory();
    // rootTemporaryDirectory/appName, created private; the root itself when that fails.
    static QString temporaryTavloraDirectory();
    // The same as temporaryTavloraDirectory: swap files and exports live here.
    static QString temporaryDirectory();
    // The private root that the start-up purge empties.
    static QString temporaryDirectoryToPurgeAtStart();
    // temporaryTavloraDirectory/"Outbox" (a failed creation is ignored).
    static QString outboxDirectory();
    // The user's Downloads folder (not created).
    static QString downloadsDirectory();
    static QString appName();
    static QString bundleIdentifier();

    // Where document saving makes its item-replacement folders: inside this instance's folder.
    static QString temporaryItemsDirectory();
    // A new, empty, uniquely named folder on the file system of the given path, for replacing
    // items there by rename: inside this instance's folder when that is on the same file system,
    // else a hidden folder beside the path. An empty path when none could be made (reported as
    // a breadcrumb and to TLRecordError).
    static QString uniqueTemporarySubdirectory();
    static QString uniqueTemporarySubdirectory(const QString& volumePath);

    // The sum of the sizes of every item below the path, folders included, without following
    // symbolic links; an item that cannot be read counts 0.
    static quint64 directoryCalculatedSize(const QString& path);
    static quint64 documentFolderSize();
    static quint64 cachesFolderSize();
    static quint64 tempFolderSize();

    // Whether an item of the root is the folder of a running instance (this one included).
    static bool isLiveInstanceDirectory(const QString& path);
    // The name of the lock file inside every instance folder.
    static QString instanceLockName();
};
