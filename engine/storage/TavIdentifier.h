#pragma once
// The handle an undo step keeps for one storage. A handle made for undo owns its storage: it holds
// a reference to it, so the storage lives as long as the step and ends with the step unless
// somebody else still holds it. A handle made without undo only names the storage.

#include <cstdint>
#include <memory>

class TavStorage2;

class TavIdentifier {
public:
    // For undo, the storage registered under the identifier is held from now on; an identifier
    // without a live storage holds nothing.
    static std::shared_ptr<TavIdentifier> createWithIdentifierUndo(int64_t identifier, bool undo);
    TavIdentifier(const TavIdentifier&) = delete;
    TavIdentifier& operator=(const TavIdentifier&) = delete;

    int64_t identifier() const { return m_identifier; }

private:
    TavIdentifier(int64_t identifier, std::shared_ptr<TavStorage2> storage)
        : m_identifier(identifier), m_storage(std::move(storage))
    {
    }

    int64_t m_identifier;
    std::shared_ptr<TavStorage2> m_storage;
};
