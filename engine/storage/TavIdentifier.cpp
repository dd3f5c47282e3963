/*
 * Looks the storage up once, at creation, and only for undo.
 */
#include "engine/storage/TavIdentifier.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"

std::shared_ptr<TavIdentifier> TavIdentifier::createWithIdentifierUndo(int64_t identifier, bool undo)
{
    std::shared_ptr<TavStorage2> storage;
    if (undo) storage = TavStorageManager::sharedInstance().storageByIdentifier(identifier);
    // std::make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<TavIdentifier>(new TavIdentifier(identifier, std::move(storage)));
}
