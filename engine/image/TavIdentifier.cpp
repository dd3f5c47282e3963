/*
 * Ties a storage's cleanup to the lifetime of a handle that holds just its number.
 */
#include "engine/image/TavIdentifier.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"

std::shared_ptr<TavIdentifier> TavIdentifier::createWithIdentifierUndo(int64_t identifier, bool undo)
{
    return std::shared_ptr<TavIdentifier>(new TavIdentifier(identifier, undo));
}

TavIdentifier::~TavIdentifier()
{
    if (!m_undo) return;
    // The lookup may find nothing, for instance when the storage is already gone; then there is
    // nothing to do.
    if (const auto storage = TavStorageManager::sharedInstance().storageByIdentifier(m_identifier)) storage->cleanup();
}
