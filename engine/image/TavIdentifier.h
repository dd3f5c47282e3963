#pragma once
// The handle an undo step keeps for one storage. A handle made for undo owns its storage: when
// the step is dropped, the storage it names is cleaned up.

#include <cstdint>
#include <memory>

class TavIdentifier {
public:
    static std::shared_ptr<TavIdentifier> createWithIdentifierUndo(int64_t identifier, bool undo);
    ~TavIdentifier();
    TavIdentifier(const TavIdentifier&) = delete;
    TavIdentifier& operator=(const TavIdentifier&) = delete;

    int64_t identifier() const { return m_identifier; }

private:
    TavIdentifier(int64_t identifier, bool undo) : m_identifier(identifier), m_undo(undo) {}

    int64_t m_identifier;
    bool m_undo;
};
